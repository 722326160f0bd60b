// The bodies of the formula routines s00001 to s00056 of FENMOR's formula groups m00001 to
// m00010, by routine number: the standard set-formula forms as rows of numbers, the others
// written out, one theme file each (region and land sets; commodity, activity and quota sets;
// switch- and data-defined sets and the first value totals).
#pragma once

#include <cstdint>
#include <span>

#include "model/formulas/set_forms.hpp"
#include "model/frames/formula_frame.hpp"

namespace set_groups {

// A written-out body and its routine's number.
struct Bespoke {
  std::int32_t formula;
  formula_frame::Body body;
};
inline formula_frame::Body find(std::span<const Bespoke> table, std::int32_t formula) {
  for (const Bespoke& b : table)
    if (b.formula == formula) return b.body;
  return nullptr;
}

// The body of routine sNNNNN, N = formula; the run stops for a number without one.
formula_frame::Body body(std::int32_t formula);
// Stops the run for a routine number without a body (a fault of the program's tables).
[[noreturn]] void no_body(std::int32_t formula);

// The routines that take a standard set-formula form, one table per form (read also by tools that
// work out the sets from data of their own).
std::span<const set_forms::Switch> switch_forms();
std::span<const set_forms::FixedOne> fixed_forms();
std::span<const set_forms::PositiveSum> sum_forms();

// Each theme's bodies (nullptr for a number it does not hold).
formula_frame::Body region_body(std::int32_t formula);     // s00001 to s00019
formula_frame::Body commodity_body(std::int32_t formula);  // s00020 to s00043
formula_frame::Body total_body(std::int32_t formula);      // s00044 to s00056

}  // namespace set_groups
