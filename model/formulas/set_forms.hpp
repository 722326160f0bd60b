// The three standard forms of FENMOR's set formulas, each a row of numbers:
// - scalar switch: every element of the big set when a scalar coefficient equals a value, none
//   otherwise (the condition is evaluated once);
// - fixed element equal to 1: element j is a member when an indicator table holds exactly 1 at
//   (j, e) or (e, j), e the one element of an element subset;
// - positive sum: element j is a member when the sum of a coefficient over its other indices is
//   above 0 (one double accumulator per summed index, the last index outermost).
// An element of a big set that is itself a subset (MREG) reaches the coefficient through its map.
#pragma once

#include <cstdint>
#include <span>

#include "model/frames/formula_frame.hpp"

namespace set_forms {

struct Switch {
  std::int32_t formula;
  std::int32_t coef;  // the scalar
  float value;        // members when the scalar equals it exactly
};

struct FixedOne {
  std::int32_t formula;
  std::int32_t coef;            // the indicator table, rank 2
  std::int32_t element;         // the element subset naming the fixed position; 0: position 1
  bool element_first;           // coef(e, j) rather than coef(j, e)
  std::int32_t via = 0;         // the subset through which j reaches its index; 0: none
};

struct PositiveSum {
  std::int32_t formula;
  std::int32_t coef;     // rank 1 to 3
  std::int32_t member;   // the index (0-based) that runs over the big set; the others are summed
  std::int32_t via = 0;  // the subset through which j reaches its index; 0: none
};

void scalar_switch(formula_frame::Call& c, const Switch& s);
void fixed_one(formula_frame::Call& c, const FixedOne& f);
void positive_sum(formula_frame::Call& c, const PositiveSum& p);

// The row of a routine in a table of one form (nullptr when it has none).
template <typename Row>
const Row* find(std::span<const Row> rows, std::int32_t formula) {
  for (const Row& r : rows)
    if (r.formula == formula) return &r;
  return nullptr;
}

}  // namespace set_forms
