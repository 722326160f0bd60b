// The forms that most of FENMOR's formula bodies share: a difference of two valuations
// of one flow, totals over leading indices, a share with one division, and the row of a
// coefficient formula or assertion over the usual nesting.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/core/farray.hpp"
#include "model/frames/formula_frame.hpp"
#include "model/frames/kernel.hpp"
#include "model/store/coef_views.hpp"

namespace formula_forms {

inline float f(double v) { return static_cast<float>(v); }
inline double d(float v) { return static_cast<double>(v); }

using kernel::View;

// out = p - b at every element, in single precision (the tax value of a flow); the three views
// must have one shape.
template <std::size_t R>
void difference(const View<float, R>& out, const View<float, R>& p, const View<float, R>& b) {
  if (p.extents() != out.extents() || b.extents() != out.extents()) kernel::storage_stop(out.name());
  for (std::int64_t k = 0; k < out.size(); ++k) out.data()[k] = p.data()[k] - b.data()[k];
}

// out = f(x...) element by element in storage order, in single precision; every view must have
// out's shape.
template <std::size_t R, typename F, typename... X>
void elementwise(const View<float, R>& out, F&& f, const X&... x) {
  if (((x.extents() != out.extents()) || ...)) kernel::storage_stop(out.name());
  for (std::int64_t k = 0; k < out.size(); ++k) out.data()[k] = f(x.data()[k]...);
}

// out(r) = SUM(c: a(c, r) [+ b(c, r)]), the terms added to the one accumulator in turn.
inline void total_over_first(const View<float, 1>& out, const View<float, 2>& a, const View<float, 2>* b) {
  const std::int64_t nr = a.extent(2), nc = a.extent(1);
  for (std::int64_t r = 1; r <= nr; ++r) {
    double acc = 0.0;
    for (std::int64_t c = 1; c <= nc; ++c) {
      acc += d(a(c, r));
      if (b != nullptr) acc += d((*b)(c, r));
    }
    out(r) = f(acc);
  }
}
inline void total_over_first(const View<float, 1>& out, const View<float, 2>& a) { total_over_first(out, a, nullptr); }
inline void total_over_first(const View<float, 1>& out, const View<float, 2>& a, const View<float, 2>& b) {
  total_over_first(out, a, &b);
}

// out(c) = SUM(r: x(c, r)).
inline void total_over_last(const View<float, 1>& out, const View<float, 2>& x) {
  for (std::int64_t c = 1; c <= x.extent(1); ++c) {
    double s = 0.0;
    for (std::int64_t r = 1; r <= x.extent(2); ++r) s += d(x(c, r));
    out(c) = f(s);
  }
}

// out(r) = SUM(a: SUM(c: x(c, a, r) [+ y(c, a, r)])), the inner sum in its own accumulator.
inline void total_over_two(const View<float, 1>& out, const View<float, 3>& x, const View<float, 3>* y) {
  const std::int64_t nr = x.extent(3), na = x.extent(2), nc = x.extent(1);
  for (std::int64_t r = 1; r <= nr; ++r) {
    double outer = 0.0;
    for (std::int64_t a = 1; a <= na; ++a) {
      double inner = 0.0;
      for (std::int64_t c = 1; c <= nc; ++c) {
        inner += d(x(c, a, r));
        if (y != nullptr) inner += d((*y)(c, a, r));
      }
      outer += inner;
    }
    out(r) = f(outer);
  }
}
inline void total_over_two(const View<float, 1>& out, const View<float, 3>& x) { total_over_two(out, x, nullptr); }
inline void total_over_two(const View<float, 1>& out, const View<float, 3>& x, const View<float, 3>& y) {
  total_over_two(out, x, &y);
}

// out at every element of the row's nest = num(p) / den(p) under the form (the shares).
template <typename Out, typename Num, typename Den>
void quotient(formula_frame::Call& c, const Out& out, Num&& num, Den&& den, arith::Division form) {
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    out.at(p) = f(c.guard.divide(num(p), den(p), form, 1));
  });
}

// out at every element = v (a starting value).
template <std::size_t R>
void fill(const View<float, R>& out, float v) {
  for (std::int64_t k = 0; k < out.size(); ++k) out.data()[k] = v;
}

// The usual nesting over the given indices, the last outermost.
constexpr kernel::Nest nest(std::initializer_list<arith::Index> indices) {
  kernel::Nest n;
  for (const auto& i : indices) n.indices[static_cast<std::size_t>(n.n++)] = i;
  return n;
}

constexpr formula_frame::Row row(formula_frame::Kind k, std::int32_t formula, std::int32_t igno, std::int32_t line,
                                 std::string_view name, formula_frame::Body body, bool divides = false,
                                 kernel::Nest n = {}) {
  formula_frame::Row r;
  r.kind = k;
  r.formula = formula;
  r.igno = igno;
  r.mrvline = line;
  r.name = name;
  r.divides = divides;
  r.nest = n;
  r.body = body;
  return r;
}
constexpr formula_frame::Row fm(std::int32_t formula, std::int32_t igno, std::int32_t line, std::string_view name,
                                formula_frame::Body body, bool divides = false, kernel::Nest n = {}) {
  return row(formula_frame::Kind::fm, formula, igno, line, name, body, divides, n);
}
// An assertion without a label.
constexpr formula_frame::Row as(std::int32_t formula, std::int32_t igno, std::int32_t line, formula_frame::Body body,
                                kernel::Nest n) {
  return row(formula_frame::Kind::as, formula, igno, line, {}, body, false, n);
}

// An assertion that x >= 0 at every element of the nest (-0 passes, a NaN fails), in loop order.
template <typename X>
void non_negative(formula_frame::Call& c, const X& x) {
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    if (!arith::ge(x.at(p), 0.0F)) c.fails_here();
  });
}

}  // namespace formula_forms
