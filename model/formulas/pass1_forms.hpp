// The forms that most of FENMOR's first-pass formula bodies share: a difference of two valuations
// of one flow, totals over leading indices, a share with one division, and the row of a
// coefficient formula or assertion over the usual nesting.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/core/farray.hpp"
#include "model/frames/formula_frame.hpp"
#include "model/frames/kernel.hpp"

namespace pass1_forms {

using Sets = std::array<std::int32_t, kernel::max_rank>;

inline float f(double v) { return static_cast<float>(v); }
inline double d(float v) { return static_cast<double>(v); }

// A checked view of an array whose dimensions are sets or fixed lengths: sets[k] > 0 a set number,
// sets[k] < 0 a dimension of -sets[k] positions.
template <std::size_t R>
kernel::Array<float> bind_fixed(FArray<float, R>& a, const Sets& sets, std::string_view name) {
  std::array<std::int64_t, kernel::max_rank> ext{};
  std::int32_t rank = 0;
  std::int64_t need = 1;
  for (std::size_t k = 0; k < kernel::max_rank && sets[k] != 0; ++k, ++rank) {
    ext[k] = sets[k] < 0 ? -static_cast<std::int64_t>(sets[k]) : kernel::size(sets[k]);
    need *= ext[k];
  }
  if (need > 0 && (!a.allocated() || need > a.size())) kernel::storage_stop(name);
  return kernel::Array<float>(a.data(), ext, rank, name);
}

// out = p - b at every element of the sets, in single precision (the tax value of a flow).
template <std::size_t R>
void difference(FArray<float, R>& out, FArray<float, R>& p, FArray<float, R>& b, const Sets& sets,
                std::string_view name) {
  const auto o = kernel::bind(out, sets, name);
  const auto pv = kernel::bind(p, sets, name);
  const auto bv = kernel::bind(b, sets, name);
  std::int64_t n = 1;
  for (const auto s : sets)
    if (s != 0) n *= kernel::size(s);
  for (std::int64_t k = 0; k < n; ++k) o.data()[k] = pv.data()[k] - bv.data()[k];
}

// out(r) = SUM(c, first: a(c, r) [+ b(c, r)]), the terms added to the one accumulator in turn.
inline void total_over_first(FArray<float, 1>& out, std::int32_t first, std::int32_t last, FArray<float, 2>& a,
                             FArray<float, 2>* b, std::string_view name) {
  const auto o = kernel::bind(out, {last}, name);
  const auto av = kernel::bind(a, {first, last}, name);
  kernel::Array<float> bv;
  if (b != nullptr) bv = kernel::bind(*b, {first, last}, name);
  const std::int32_t nr = kernel::size(last), nc = kernel::size(first);
  for (std::int32_t r = 1; r <= nr; ++r) {
    double acc = 0.0;
    for (std::int32_t c = 1; c <= nc; ++c) {
      acc += d(av(c, r));
      if (b != nullptr) acc += d(bv(c, r));
    }
    o(r) = f(acc);
  }
}

// out(c) = SUM(r, last: x(c, r)).
inline void total_over_last(FArray<float, 1>& out, std::int32_t first, std::int32_t last, FArray<float, 2>& x,
                            std::string_view name) {
  const auto o = kernel::bind(out, {first}, name);
  const auto xv = kernel::bind(x, {first, last}, name);
  for (std::int32_t c = 1; c <= kernel::size(first); ++c)
    o(c) = f(kernel::sum(last, [&](std::int32_t r) { return d(xv(c, r)); }));
}

// out(r) = SUM(a, mid: SUM(c, first: x(c, a, r) [+ y(c, a, r)])), the inner sum in its own accumulator.
inline void total_over_two(FArray<float, 1>& out, const Sets& sets, FArray<float, 3>& x, FArray<float, 3>* y,
                           std::string_view name) {
  const auto o = kernel::bind(out, {sets[2]}, name);
  const auto xv = kernel::bind(x, sets, name);
  kernel::Array<float> yv;
  if (y != nullptr) yv = kernel::bind(*y, sets, name);
  const std::int32_t nr = kernel::size(sets[2]), na = kernel::size(sets[1]), nc = kernel::size(sets[0]);
  for (std::int32_t r = 1; r <= nr; ++r) {
    double outer = 0.0;
    for (std::int32_t a = 1; a <= na; ++a) {
      double inner = 0.0;
      for (std::int32_t c = 1; c <= nc; ++c) {
        inner += d(xv(c, a, r));
        if (y != nullptr) inner += d(yv(c, a, r));
      }
      outer += inner;
    }
    o(r) = f(outer);
  }
}

// out at every element of the row's nest = num(p) / den(p) under the form (the shares).
template <typename Num, typename Den>
void quotient(formula_frame::Call& c, const kernel::Array<float>& out, Num&& num, Den&& den, arith::Division form) {
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    out.at(p) = f(c.guard.divide(num(p), den(p), form, 1));
  });
}

// out at every element of the sets = v (a starting value).
template <std::size_t R>
void fill(FArray<float, R>& out, const Sets& sets, float v, std::string_view name) {
  const auto o = kernel::bind(out, sets, name);
  std::int64_t n = 1;
  for (const auto s : sets)
    if (s != 0) n *= kernel::size(s);
  for (std::int64_t k = 0; k < n; ++k) o.data()[k] = v;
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
template <std::size_t R>
void non_negative(formula_frame::Call& c, FArray<float, R>& x, const Sets& sets, std::string_view name) {
  const auto xv = kernel::bind(x, sets, name);
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    if (!arith::ge(xv.at(p), 0.0F)) c.fails_here();
  });
}

}  // namespace pass1_forms
