// The routines of the nest blocks: the frame row of member `offset` in block `b`, built from the block
// template, with one body per family that binds the store's arrays and subset maps and runs the nest
// arithmetic. A body finds its block and member from its row's formula number.
#pragma once

#include <cstdint>

#include "model/formulas/nest/nest_bodies.hpp"
#include "model/frames/formula_frame.hpp"

namespace nest {

// The frame row of member `offset` of block `b` (names live as long as the program).
const formula_frame::Row& row(int b, int offset);

// The frame row of the sector-type set SECT_X of block b (formula 349 + b, statement 2220 + 3b, MRV line
// 7959 + b): the (b + 1)-th element of set 32, or none.
const formula_frame::Row& sect_row(int b);

// The map of subset `subset` of set `small` into set `big`, checked once: the elements of `small` are
// elements of the subset's small set (E-Element J outside subset K where not), its stretch lies inside the
// subset map and every entry is a position of `big`. The run stops otherwise.
Map stretch(std::int32_t subset, std::int32_t small, std::int32_t big);

}  // namespace nest
