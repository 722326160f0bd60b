// The forms that the bodies of groups m00020 to m00031 share: a percentage rate 100 (q - 1) of a quotient
// under the standard division, the labelled assertion that a rate lies above (or at) -100, fills
// of a whole coefficient or of the positions of a subset, the count of a set's members, and the
// row maker of labelled assertions.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/formulas/formula_forms.hpp"
#include "model/frames/formula_frame.hpp"
#include "model/frames/kernel.hpp"
#include "model/store/coef_views.hpp"

namespace rate_forms {

using formula_forms::d;
using formula_forms::f;

// out at every element of the row's nest = 100 (q - 1) in double precision, q = num(p) / den(p)
// under the standard division: a zero denominator (tested in the precision den returns) gives
// zdzval or ndzval in place of q, counted.
template <typename Out, typename Num, typename Den>
void rate(formula_frame::Call& c, const Out& out, Num&& num, Den&& den) {
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    const double q = c.guard.divide(num(p), den(p), arith::Division::standard, 1);
    out.at(p) = f(100.0 * (q - 1.0));
  });
}

// Whether an assertion's -100 is a bound it may reach.
enum class Limit : std::uint8_t { above, at_or_above };

// The assertion that x > -100 (or x >= -100) at every element of the row's nest, x read at the
// nest's positions; a NaN fails.
template <typename X>
void above_minus_100(formula_frame::Call& c, const X& x, Limit b) {
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    const float v = x.at(p);
    const bool holds = b == Limit::above ? arith::gt(v, -100.0F) : arith::ge(v, -100.0F);
    if (!holds) c.fails_here();
  });
}

// Every element of coefficient n = v.
inline void fill_all(std::int32_t n, float v) { formula_forms::fill(store_views::elements(n), v); }

// The number of members of set n, counted up by one per member with the checked integer addition.
inline float member_count(std::int32_t set) {
  return static_cast<float>(kernel::int_sum(set, [](std::int32_t) { return 1; }));
}

// A labelled assertion.
constexpr formula_frame::Row as(std::int32_t formula, std::int32_t igno, std::int32_t line, std::string_view label,
                                formula_frame::Body body, kernel::Nest n = {}) {
  return formula_forms::row(formula_frame::Kind::as, formula, igno, line, label, body, false, n);
}

// SUM(r, set 1: SUM(k, small: x(map(subset, k), a, r))) > 0 in double precision, the inner sum
// complete before it joins the outer one: whether activity a joins a set formula's set.
inline bool positive_total(const kernel::View<float, 3>& x, std::int32_t small, std::int32_t subset, std::int32_t a) {
  const double t = kernel::sum(1, [&](std::int32_t r) {
    return kernel::sum(small, [&](std::int32_t k) { return d(x(kernel::map(subset, k), a, r)); });
  });
  return arith::gt(t, 0.0);
}

}  // namespace rate_forms
