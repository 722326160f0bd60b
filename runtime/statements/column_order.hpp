// A coefficient written as one array of a text data file in column order, restricted to the sets
// and elements of a write statement (xqwctxa), and the position of a subset's element in a bigger
// set (xqss2bs).
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"

// Coefficient CSNO as a "how much data" line and one value per line, each with "!" and its
// element label, on OUTUNIT (0 the terminal). Argument k: a positive THISWRARG(k) with
// THISWRSETELTISIN(k) 0 ranges over set THISWRARG(k); a positive THISWRARG(k) with a positive
// THISWRSETELTISIN(k) stands at the current element of LOOP record THISWRARG(k), numbered in set
// THISWRSETELTISIN(k); otherwise it is fixed at element -THISWRARG(k) of set THISWRSETELTISIN(k).
// DIMARGARRAYS is the length of both arrays (at most 15); NUMSSTOUSE the subset relations in force.
void xqwctxa(std::int32_t csno,
             std::int32_t dimargarrays,
             std::span<const std::int32_t> thiswrarg,          // dimargarrays
             std::span<const std::int32_t> thiswrseteltisin,  // dimargarrays
             std::int32_t outunit,
             std::int32_t numsstouse,
             ErrorText& errmes);

// BIGSETPOSNO: the position in set BIGSETNO of the element at position SMALLSETPOSNO of set
// SMALLSETNO (the same set, or a subset through one recorded relation among the first NUMSSTOUSE).
// Not a subset: a terminal line naming both sets and the stop "E-Not a subset".
void xqss2bs(std::int32_t smallsetposno,
             std::int32_t smallsetno,
             std::int32_t bigsetno,
             std::int32_t numsstouse,
             std::int32_t& bigsetposno,
             ErrorText& errmes);
