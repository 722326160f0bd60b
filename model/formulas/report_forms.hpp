// The forms that the formula groups at the end of the formula pass (m00183 to m00194) share, each
// written once and driven by a row of numbers: whole-array copies (the path copies and the base
// values "B" + name), one report row copied from a variable (the GDP decompositions), the tax-rate
// path quotient over ID01, the percentage rate of a difference, the quantity change of a base value,
// the check in percent of its base, and the assertion that a check stays within half a percent.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/formulas/formula_forms.hpp"
#include "model/frames/formula_frame.hpp"
#include "model/store/coef_views.hpp"

namespace report_forms {

using formula_forms::d;
using formula_forms::f;
using formula_forms::nest;

// The number of elements of coefficient n at the current set sizes (its extents all sets or
// constants); the run stops when a bound view of it would not hold them.
std::int64_t elements(std::int32_t n);

// n / id01(den) in double precision under the form that forbids zero over zero: the form of every
// share over ID01 of its total (ID01 never gives 0, so it never fails and counts nothing).
inline double over_id01(formula_frame::Call& c, double n, double den) {
  return c.guard.divide(n, arith::id01(den), arith::Division::no_zero_by_zero, 1);
}

// The share of each margin type in the sum over set 98: out(c, j, w, r) = x(i, j, w, p) / id01(SUM(w',
// set 98: x(i, j, w', p))), c in set 101 with i its place in set 2, j in set 99, w in set 98, r in
// set 103 with p = r, or its place in set 1 when the region is mapped.
void share_over_margins(formula_frame::Call& c, std::int32_t out, std::int32_t x, bool mapped_region);

// A whole-array copy: dst = src at every element, values unchanged (both over the same sets).
struct Copy {
  std::int32_t formula;
  std::int32_t dst, src;
};
void copy(const Copy& c);

// One report row from a variable: table(k, r) = var(r) for every r of set 1; the other rows keep
// their values.
struct RowCopy {
  std::int32_t formula;
  std::int32_t table, k, var;
};
void copy_row(const RowCopy& c);

// A tax-rate path coefficient: out = num / ID01(den) in double precision, the division of the form
// that forbids zero over zero (never met: ID01 is never 0). over == 0: every element, in storage
// order; otherwise shape (c, r) with r running over set `over` and reaching set 1 through subset
// `via` (elements no r reaches keep their values).
struct Path {
  std::int32_t formula;
  std::int32_t out, num, den;
  std::int32_t over = 0, via = 0;
};
void path(formula_frame::Call& c, const Path& p);

// A percentage rate: out = 100 (a - b) / div at every element, the difference in single precision,
// the quotient under the standard form (a zero divisor takes the zero-divide value, counted, times
// 100).
struct Rate {
  std::int32_t formula;
  std::int32_t out, a, b, div;
};
void rate(formula_frame::Call& c, const Rate& r);

// A quantity change: out = (var / 100) * base at every element, in single precision.
struct Change {
  std::int32_t formula;
  std::int32_t out, base, var;
};
void change(const Change& q);

// A check in percent of its base, in place at every element in storage order: x = (100 x) / base
// under the standard form (the factor first, in single precision; a zero base stores the
// zero-divide value itself). base(k) is the base at the element of flat position k (0-based).
template <typename Base>
void percent_of_base(formula_frame::Call& c, std::int32_t check, Base&& base) {
  const auto x = store_views::elements(check);
  for (std::int64_t k = 1; k <= x.size(); ++k) x(k) = f(c.guard.percent_of(x(k), base(k - 1), 1));
}

// The assertion that |check| <= 0.5 at every position of the row's nest (storage order; a NaN
// fails), each failing position reported.
void within_half(formula_frame::Call& c, std::int32_t check);

// The row of a form's routine in its table (the run stops when the table has none).
template <typename R>
const R& find(std::span<const R> rows, std::int32_t formula) {
  for (const R& r : rows)
    if (r.formula == formula) return r;
  kernel::storage_stop("the formula table");
}

}  // namespace report_forms
