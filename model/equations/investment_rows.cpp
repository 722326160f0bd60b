// The row bodies of the compiled submatrices of equation groups m00205 to m00210. Slots are the
// equation's indices in the order of its table row (first fastest); i(k) is a slot's position in
// its own set, j(k) its position in the set its subset map leads to.
#include "model/equations/investment_rows.hpp"

#include "base/numbers/kq_intcheck.hpp"
#include "model/equations/production_rows.hpp"
#include "model/frames/kernel.hpp"

namespace investment_rows {

std::int32_t one_less(std::int32_t c) {
  constexpr std::int32_t limit = 1000000000;
  if (c >= -limit && c <= limit) return 1 - c;
  return kqintop("-", 1, c);
}

namespace {

using arith::gt;
using production_rows::d;
using production_rows::f;

std::int32_t pos(std::int32_t subset, std::int32_t k) { return static_cast<std::int32_t>(kernel::map(subset, k)); }
// An integer negation in wrapping 32-bit arithmetic.
std::int32_t negated(std::int32_t v) { return static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(v)); }
float real(std::int32_t v) { return static_cast<float>(v); }

// The integer switch, the row's last coefficient k.
std::int32_t switch_of(const RowBuilder& b, int k) { return b.int_coef<0>(k)(); }
float at_region(const RowBuilder& b, int k) { return b.coef<1>(k)(b.j(1)); }

// A guarded quotient entry: the numerator as computed, the divisor, in double precision.
void quotient(RowBuilder& b, std::int32_t col, std::int32_t divno, float numerator, float divisor) {
  b.add_guarded(col, f(b.divide(divno, d(numerator), d(divisor))));
}

// E_qinvA, rows (r, w) with r's position in REG: coefficient 1 the numerator, 2 NETINV, 3 c00186.
void qinv_share(RowBuilder& b, float sign, std::int32_t divno) {
  const float num = real(one_less(switch_of(b, 3))) * at_region(b, 1);
  quotient(b, b.default_column(), divno, sign * num, at_region(b, 2));
}

// E_globalcgdsA, rows w, summed over r: coefficient 1 per region, 2 GLOBINV, 3 c00186.
template <typename Numerator>
void global_share(RowBuilder& b, std::int32_t divno, Numerator numerator) {
  const float globinv = b.coef<0>(2)();
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) {
    b.sum_index(2, r);
    quotient(b, b.column(r), divno, numerator(b.coef<1>(1)(r), switch_of(b, 3)), globinv);
  }
}

// The sum in double precision over k of set `set` of term(k), kept in single precision.
template <typename Term>
float sum(std::int32_t set, Term term) {
  double s = 0.0;
  for (std::int32_t k = 1; k <= kernel::size(set); ++k) s += d(term(k));
  return f(s);
}

// Per (x, y) over sets `inner` (fastest) and `outer`: -C(p(x), y, s) at (x, y, s), s the row's
// position in REG, p the map of the coefficient's first index (0: none).
void minus_cube(RowBuilder& b, std::int32_t inner, std::int32_t outer, std::int32_t map) {
  const std::int32_t s = b.j(1);
  for (std::int32_t y = 1; y <= kernel::size(outer); ++y)
    for (std::int32_t x = 1; x <= kernel::size(inner); ++x)
      b.add(b.column(x, y, s), -b.coef<3>(1)(map ? pos(map, x) : x, y, s));
}

// Rows (i, r): per j of set 3 the margin VST(j, r) negated where p1(j) = i (and `holds`), in the
// column of the price (p1(j), r) or of the quantity (j, r). Where the condition fails the entry
// is +0.0, where only p1(j) = i fails it is -0.0.
void margin_terms(RowBuilder& b, bool conditioned, bool quantity) {
  const std::int32_t i = b.i(1), r = b.i(2);
  const bool holds = !conditioned || gt(b.coef<2>(2)(i, r), 0.0F);
  for (std::int32_t j = 1; j <= kernel::size(MARG); ++j) {
    const std::int32_t p = pos(MARG_IN_COMM, j);
    const std::int32_t col = quantity ? b.column(j, r) : b.column(p, r);
    if (!holds)
      b.add(col, 0.0F);
    else if (conditioned)
      b.add(col, -(p == i ? b.coef<2>(1)(j, r) : 0.0F));
    else
      b.add(col, p == i ? -b.coef<2>(1)(j, r) : 0.0F);
  }
}

}  // namespace

// ---- m00205 ----
void kb_qe(RowBuilder& b) {
  const std::int32_t r = b.i(1);
  for (std::int32_t e = 1; e <= kernel::size(SET7); ++e) {
    b.sum_index(2, e);
    quotient(b, b.column(pos(SET7_IN_SET10, e), r), 1, -b.coef<2>(1)(pos(SET7_IN_ENDW, e), r),
             b.coef<1>(2)(r));
  }
}
void qinv_kb(RowBuilder& b) { qinv_share(b, -1.0F, 1); }
void qinv_qinv(RowBuilder& b) { qinv_share(b, 1.0F, 3); }
void qinv_globalcgds(RowBuilder& b) { b.add(b.default_column(), real(negated(one_less(switch_of(b, 1))))); }
void switch_value(RowBuilder& b) { b.add(b.default_column(), real(switch_of(b, 1))); }
void minus_switch(RowBuilder& b) { b.add(b.default_column(), real(negated(switch_of(b, 1)))); }
void one_less_switch(RowBuilder& b) { b.add(b.default_column(), real(one_less(switch_of(b, 1)))); }
void global_kb(RowBuilder& b) {
  global_share(b, 1, [](float vdep, std::int32_t c) { return vdep * real(c); });
}
void global_qinv(RowBuilder& b) {
  global_share(b, 3, [](float reginv, std::int32_t c) { return -(reginv * real(c)); });
}
void global_rore(RowBuilder& b) {
  global_share(b, 5, [](float netinv, std::int32_t c) { return -(real(one_less(c)) * netinv); });
}
// Coefficients 1 SAVE, 2 NETINV, 3 GLOBINV.
void psave_pinv(RowBuilder& b) {
  const std::int32_t r = b.i(1);
  b.add_constant(b.column(r), -1.0F);
  const float globinv = b.coef<0>(3)();
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s) {
    b.sum_index(2, s);
    quotient(b, b.column(s), 1, -(b.coef<1>(2)(s) - b.coef<1>(1)(s)), globinv);
  }
}
// Coefficients 1 NETINV, 2 GLOBINV; the single row sums over r.
void pcgdswld_pinv(RowBuilder& b) {
  const float globinv = b.coef<0>(2)();
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) {
    b.sum_index(1, r);
    quotient(b, b.column(r), 1, -b.coef<1>(1)(r), globinv);
  }
}
void selected_sum(RowBuilder& b) {
  const std::int32_t r = b.j(1);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    for (std::int32_t g = 1; g <= kernel::size(SET96); ++g) {
      const std::int32_t n0 = pos(SET96_IN_SET5, g);
      b.add(b.column(c, g, r),
            -sum(SET5, [&](std::int32_t n) { return n == n0 ? b.coef<3>(1)(c, n, r) : 0.0F; }));
    }
}
void hundred_value(RowBuilder& b) { b.add(b.default_column(), 100.0F * at_region(b, 1)); }

// ---- m00206 ----
void use_tax(RowBuilder& b) { minus_cube(b, ENDW, SET5, 0); }
void use_value(RowBuilder& b) { minus_cube(b, ENDW, SET5, ENDW_IN_FLOWS); }
void sum_over_set5(RowBuilder& b) {
  const std::int32_t r = b.j(1);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    b.add(b.column(c, r), -sum(SET5, [&](std::int32_t k) { return b.coef<3>(1)(c, k, r); }));
}
void minus_by_commodity(RowBuilder& b) {
  const std::int32_t s = b.j(1);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) b.add(b.column(c, s), -b.coef<2>(1)(c, s));
}

// ---- m00207 ----
void sum_over_destination(RowBuilder& b) {
  const std::int32_t r = b.j(1);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    b.add(b.column(c, r), -sum(REG, [&](std::int32_t k) { return b.coef<3>(1)(c, r, k); }));
}
void sum_over_source(RowBuilder& b) {
  const std::int32_t s = b.j(1);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    b.add(b.column(c, s), -sum(REG, [&](std::int32_t a) { return b.coef<3>(1)(c, a, s); }));
}
void minus_by_source(RowBuilder& b) { minus_cube(b, COMM, REG, 0); }

// ---- m00208, m00209 ----
void margin_prices(RowBuilder& b) {
  const std::int32_t r = b.j(1);
  for (std::int32_t j = 1; j <= kernel::size(MARG); ++j)
    b.add(b.column(pos(MARG_IN_COMM, j), r), -b.coef<2>(1)(j, r));
}
void minus_total(RowBuilder& b) {
  const std::int32_t r = b.j(1);
  b.add(b.default_column(), -sum(COMM, [&](std::int32_t k) { return b.coef<2>(1)(k, r); }));
}
// Coefficients 1 VFOB, 2 VCIF; column (c, r, r) meets both passes.
void exports_imports(RowBuilder& b) {
  const std::int32_t r = b.j(1), n1 = kernel::size(REG), n2 = kernel::size(COMM);
  for (std::int32_t s = 1; s <= n1; ++s)
    for (std::int32_t c = 1; c <= n2; ++c) b.add(b.column(c, r, s), -b.coef<3>(1)(c, r, s));
  for (std::int32_t s = 1; s <= n1; ++s)
    for (std::int32_t c = 1; c <= n2; ++c) b.add(b.column(c, s, r), b.coef<3>(2)(c, s, r));
}
void gdp_total(RowBuilder& b) {
  b.add(b.default_column(), sum(REG, [&](std::int32_t r) { return b.coef<1>(1)(r); }));
}

// ---- rows (i, r) ----
void fob_margin_price(RowBuilder& b) { margin_terms(b, true, false); }
void fob_margin_quantity(RowBuilder& b) { margin_terms(b, true, true); }
// Coefficients 1 VFOB, 2 VXW.
void fob_flow(RowBuilder& b) {
  const std::int32_t i = b.i(1), r = b.i(2);
  const bool holds = gt(b.coef<2>(2)(i, r), 0.0F);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    b.add(b.column(i, r, s), holds ? -b.coef<3>(1)(i, r, s) : 0.0F);
}
void margin_price(RowBuilder& b) { margin_terms(b, false, false); }
void margin_quantity(RowBuilder& b) { margin_terms(b, false, true); }

// The coefficient over the equation's own sets (COMM, or COMM and REG), at the row's element.
void own_id01(RowBuilder& b) {
  const float x = b.submatrix().neq == 1 ? b.coef<1>(1)(b.i(1)) : b.coef<2>(1)(b.i(1), b.i(2));
  b.add(b.default_column(), f(arith::id01(d(x))));
}

// ---- rows c of set 113 ----
void world_use_flow(RowBuilder& b) {
  const std::int32_t p = pos(SET113_IN_FLOWS, b.i(1));
  for (std::int32_t k = 1; k <= kernel::size(REG); ++k)
    for (std::int32_t m = 1; m <= kernel::size(SET5); ++m)
      b.add(b.column(p, m, k), -b.coef<3>(1)(p, m, k));
}
void world_use_final(RowBuilder& b) {
  const std::int32_t p = pos(SET113_IN_COMM, b.i(1));
  for (std::int32_t k = 1; k <= kernel::size(REG); ++k) b.add(b.column(p, k), -b.coef<2>(1)(p, k));
}
void world_use_investment(RowBuilder& b) {
  const std::int32_t p = pos(SET113_IN_COMM, b.i(1));
  for (std::int32_t k = 1; k <= kernel::size(REG); ++k) b.add(b.column(k), -b.coef<2>(1)(p, k));
}
void world_use_value(RowBuilder& b) {
  b.add(b.default_column(), b.coef<1>(1)(pos(SET113_IN_SET101, b.i(1))));
}

}  // namespace investment_rows
