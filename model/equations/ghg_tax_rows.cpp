// The row bodies of the compiled submatrices of equation groups m00236 to m00239. Slots are the
// equation's indices in the order of its table row (first fastest); i(k) is a slot's position in
// its own set, j(k) its position in the set its subset map leads to. Coefficient k is the k-th of
// the routine's row.
#include "model/equations/ghg_tax_rows.hpp"

#include <string>

#include "lu/simulation_standins.hpp"
#include "model/equations/production_rows.hpp"
#include "model/frames/kernel.hpp"
#include "tables/jqxqcom1_variables.hpp"

namespace ghg_tax_rows {
namespace {

using arith::gt;
using arith::id01;
using production_rows::d;
using production_rows::f;

std::int32_t n(std::int32_t set) { return kernel::size(set); }
std::int32_t pos(const RowBuilder& b, std::int32_t subset, std::int32_t k) { return b.map(subset, k); }

// A conditional guarded quotient: where the condition fails the constant 0 (kept only with kzc) and
// no division; where it holds a / d, 1.0 after a zero divisor.
void guarded_if(RowBuilder& b, bool holds, std::int32_t col, std::int32_t divno, float a, float den) {
  if (!holds) return b.add_constant(col, 0.0F);
  b.add_guarded(col, f(b.divide(divno, d(a), d(den))));
}

// QGHGX(g, f, s, r') of coefficient 1 and c01068(g, s, r) of coefficient 2.
float qghgx(const RowBuilder& b, std::int32_t g, std::int32_t fl, std::int32_t s, std::int32_t rp) {
  return b.coef<4>(1)(g, fl, s, rp);
}
float share68(const RowBuilder& b, std::int32_t g, std::int32_t s, std::int32_t r) {
  return b.coef<3>(2)(g, s, r);
}

// E_p_EMISR_T: per j of `set` at (j, I): -(C(j, I) target(j, I)) / ID01(EMISR_T(i)).
void emisr(RowBuilder& b, std::int32_t set) {
  const std::int32_t i = b.i(1), big = b.j(1);
  const double den = id01(d(b.coef<1>(3)(i)));
  for (std::int32_t j = 1; j <= n(set); ++j) {
    const float a = -(b.coef<2>(1)(j, big) * b.coef<2>(2)(j, big));
    b.add(b.column(j, big), f(d(a) / den));
  }
}

// ---- the twin tax-rate equations: the weight C(s, r) of the last two slots ----
struct Twin {
  std::int32_t s, r;  // the middle index in its own set and the region
  float c;            // C(s, r), coefficient 1
};
Twin twin(const RowBuilder& b) {
  const int last = b.submatrix().neq;
  const std::int32_t s = b.i(last - 1), r = b.i(last);
  return {s, r, b.coef<2>(1)(s, r)};
}

// E_d_ghgtaxA: the gas weights (1 - c01068(g, K, r)) QGHGX(g, f, K, L) / ID01(D), D their sum
// over g' in double precision; E_d_ghgtaxB: 1 - c01068(g, K, r). Column over (g, f, K, r) or
// (g, K, r).
template <bool weighted, bool with_source>
void gas_weights(RowBuilder& b) {
  const std::int32_t fl = b.i(1), big = b.j(2), r = b.i(3);
  const int k68 = weighted ? 2 : 1;
  std::int32_t l = 0;
  double den = 1.0;
  if (weighted) {
    l = pos(b, SET20_IN_REG, r);
    double sum = 0.0;
    for (std::int32_t g = 1; g <= n(GAS); ++g) sum += d(qghgx(b, g, fl, big, l));
    den = id01(sum);
  }
  for (std::int32_t g = 1; g <= n(GAS); ++g) {
    const float w = 1.0F - b.coef<3>(k68)(g, big, r);
    const float x = weighted ? f(d(-(w * qghgx(b, g, fl, big, l))) / den) : -w;
    b.add(with_source ? b.column(g, fl, big, r) : b.column(g, big, r), x);
  }
}

// E_d_GHGTAX_GASG1 and 2: -(1 - c01068(a, q, r)) at (a, b, q, r) or (a, q, r).
template <bool with_source>
void gas_group(RowBuilder& b) {
  const std::int32_t a = b.i(1), src = b.i(2), q = b.j(3), r = b.i(4);
  const float t = 1.0F - b.coef<3>(1)(a, q, r);
  b.add(with_source ? b.column(a, src, q, r) : b.column(a, q, r), -t);
}

// Every value of c01081 (coefficient k, over set 20) a component of d_ghgtax_gas4.
void check_gas4_map(const RowBuilder& b, int k) {
  const std::int32_t ncp = jqxqcom1::ncp(GAS4);
  const auto m = b.int_coef<1>(k);
  for (std::int32_t r = 1; r <= n(SET20); ++r) {
    const std::int32_t c = m(r);
    if (c < 1 || c > ncp)
      b.fail("E-" + std::string(b.submatrix().equation) + ": c01081(" + std::to_string(r) + ") = " +
             std::to_string(c) + " outside 1.." + std::to_string(ncp) + " of d_ghgtax_gas4");
  }
}

// ---- the GHG-inclusive tax rates ----
// X > 0.001 in single precision (false for a NaN), and 1 / X in double precision.
struct Share {
  bool above;
  double q;
};
Share share(float x) {
  const bool above = gt(x, 0.001F);
  return {above, above ? 1.0 / d(x) : 0.0};
}
float revenue(double q) { return f(-(q * 100.0)); }

// E_tfdghg, E_tfmghg rows (c, a, r): X = coefficient 2, T = 1, L = 3 at (c, A(a), R(r)); the entry
// W = -((Q L) T - 1) in double precision where X > 0.001, else the constant 0.
void tf_weight(RowBuilder& b, bool price) {
  const std::int32_t c = b.i(1), big = b.j(3), a = pos(b, SET96_IN_SET5, b.i(2));
  auto at = [&](int k) { return b.coef<3>(k)(c, a, big); };
  const Share x = share(at(2));
  const std::int32_t col = price ? b.column(c, big) : b.column(c, a, big);
  if (!x.above) return b.add_constant(col, 0.0F);
  b.add(col, f(-((x.q * d(at(3))) * d(at(1)) - 1.0)));
}

// E_tpdghg, E_tpmghg rows (c, r): X = VDPP (coefficient 3) at (c, r'); where X > 0.001 the weight
// W = 1 - (S1 + S2) (D Y), S1 of VDPB over the k of set 907 in r, S2 of VDPBA over the m of set
// 103 in r, Y = coefficient 4, all in double precision.
struct Weight {
  bool above;
  double q;
  float w;
};
Weight tp_weight(const RowBuilder& b) {
  const std::int32_t c = b.i(1), r = b.i(2), rp = b.j(2);
  const Share x = share(b.coef<2>(3)(c, rp));
  if (!x.above) return {false, 0.0, 0.0F};
  double s1 = 0.0, s2 = 0.0;
  for (std::int32_t k = 1; k <= n(SET907); ++k)
    if (pos(b, SET907_IN_SET20, k) == r) s1 += d(b.coef<2>(1)(c, pos(b, SET907_IN_REG, k)));
  for (std::int32_t m = 1; m <= n(SET103); ++m)
    if (pos(b, SET103_IN_SET20, m) == r) s2 += d(b.coef<2>(2)(c, pos(b, SET103_IN_REG, m)));
  const double y = d(b.coef<2>(4)(c, rp));
  return {true, x.q, f(1.0 - (s1 + s2) * (x.q * y))};
}

// Per element of the summation set: W where its region map gives r, -0 where it does not, the
// constant 0 where X is not above 0.001; the column at (c, P(element)).
void tp_members(RowBuilder& b, std::int32_t set, std::int32_t in_set20, std::int32_t in_reg) {
  const std::int32_t c = b.i(1), r = b.i(2);
  const Weight w = tp_weight(b);
  for (std::int32_t k = 1; k <= n(set); ++k) {
    const std::int32_t col = b.column(c, pos(b, in_reg, k));
    if (!w.above)
      b.add_constant(col, 0.0F);
    else if (pos(b, in_set20, k) == r)
      b.add(col, w.w);
    else
      b.add_constant(col, -0.0F);
  }
}

}  // namespace

// ---- m00236 ----

void target_share(RowBuilder& b) {
  const std::int32_t j = b.i(1), big_j = b.j(1), i = b.i(2), big_i = b.j(2);
  const double den = id01(d(b.coef<2>(3)(j, i)));
  for (std::int32_t l = 1; l <= n(SRC); ++l)
    for (std::int32_t k = 1; k <= n(GAS); ++k) {
      const float a = -(qghgx(b, k, l, big_j, big_i) * share68(b, k, big_j, i));
      b.add(b.column(k, l, big_j, big_i), f(d(a) / den));
    }
}

void region_target_share(RowBuilder& b) {
  const std::int32_t i = b.i(1), big = b.j(1);
  const double den = id01(d(b.coef<1>(3)(i)));
  for (std::int32_t j = 1; j <= n(SECT); ++j)
    for (std::int32_t l = 1; l <= n(SRC); ++l)
      for (std::int32_t k = 1; k <= n(GAS); ++k) {
        const float a = -(qghgx(b, k, l, j, big) * share68(b, k, j, i));
        b.add(b.column(k, l, j, big), f(d(a) / den));
      }
}

void emisr_stock(RowBuilder& b) { emisr(b, SET96); }
void emisr_flow(RowBuilder& b) { emisr(b, SET95); }

void emisetr(RowBuilder& b) {
  double sum = 0.0;
  for (std::int32_t t = 1; t <= n(SET904); ++t) sum += d(b.coef<1>(1)(pos(b, SET904_IN_SET20, t)));
  const bool holds = gt(sum, 0.0);
  for (std::int32_t k = 1; k <= n(SET904); ++k) {
    b.sum_index(1, k);
    const std::int32_t big = pos(b, SET904_IN_SET20, k);
    guarded_if(b, holds, big, 1, holds ? -b.coef<1>(1)(big) : 0.0F, holds ? b.coef<0>(2)() : 0.0F);
  }
}

void emis_shk(RowBuilder& b) {
  const std::int32_t r = b.i(1);
  const auto group = b.int_coef<1>(3);
  const double den = id01(d(b.coef<1>(4)(r)));
  for (std::int32_t t = 1; t <= n(SET20); ++t) {
    const std::int32_t tp = pos(b, SET20_IN_REG, t);
    const bool holds = group(t) == r;
    for (std::int32_t s = 1; s <= n(SECT); ++s)
      for (std::int32_t fl = 1; fl <= n(SRC); ++fl)
        for (std::int32_t g = 1; g <= n(GAS); ++g) {
          const std::int32_t col = b.column(g, fl, s, tp);
          if (!holds) {
            b.add_constant(col, 0.0F);
            continue;
          }
          const float a = -(qghgx(b, g, fl, s, tp) * share68(b, g, s, t));
          b.add(col, f(d(a) / den));
        }
  }
}

// DIFF_FILT (coefficient 3) and EMIS_DF (coefficient 4) are held per region of set 20, and the
// formula that fills EMIS_DF sums this row's weights with DIFF_FILT of the same region: both are
// read at the row's own region r, like c01068.
void emis_df(RowBuilder& b) {
  const std::int32_t g = b.i(1), r = b.i(2), rp = b.j(2);
  auto filt = [&](std::int32_t u) { return b.coef<2>(3)(u, r); };
  double sum = 0.0;
  for (std::int32_t u = 1; u <= n(SET96); ++u) {
    const std::int32_t us = pos(b, SET96_IN_SECT, u);
    double inner = 0.0;
    for (std::int32_t k = 1; k <= n(SRC); ++k)
      inner += d(qghgx(b, g, k, us, rp) * ((1.0F - share68(b, g, us, r)) * filt(u)));
    sum += inner;
  }
  const bool holds = gt(sum, 0.0);
  const float den = b.coef<2>(4)(g, r);
  for (std::int32_t s = 1; s <= n(SET96); ++s) {
    const std::int32_t ss = pos(b, SET96_IN_SECT, s);
    b.sum_index(3, s);
    for (std::int32_t fl = 1; fl <= n(SRC); ++fl) {
      b.sum_index(4, fl);
      const float a = holds ? -(((1.0F - share68(b, g, ss, r)) * filt(s)) * qghgx(b, g, fl, ss, rp)) : 0.0F;
      guarded_if(b, holds, b.column(g, fl, ss, rp), 1, a, den);
    }
  }
}

void emis_g1(RowBuilder& b) {
  const std::int32_t g = b.i(1), fl = b.i(2), s = b.i(3), r = b.i(4), rp = b.j(4);
  const float x = (1.0F - share68(b, g, s, r)) * qghgx(b, g, fl, s, rp);
  const bool holds = gt(x, 0.0F);
  const float den = holds ? b.coef<4>(3)(g, fl, s, r) : 0.0F;
  guarded_if(b, holds, b.column(g, fl, s, rp), 1, -x, den);
}

void emis_g2(RowBuilder& b) {
  const std::int32_t g = b.i(1), s = b.i(2), r = b.i(3), rp = b.j(3);
  const float q = 1.0F - share68(b, g, s, r);
  double sum = 0.0;
  for (std::int32_t k = 1; k <= n(SRC); ++k) sum += d(qghgx(b, g, k, s, rp) * q);
  const bool holds = gt(sum, 0.0);
  const float den = b.coef<3>(3)(g, s, r);
  for (std::int32_t fl = 1; fl <= n(SRC); ++fl) {
    b.sum_index(4, fl);
    guarded_if(b, holds, b.column(g, fl, s, rp), 1, holds ? -(qghgx(b, g, fl, s, rp) * q) : 0.0F, den);
  }
}

void emis_g3(RowBuilder& b) {
  const std::int32_t r = b.i(1), rp = b.j(1);
  double sum = 0.0;
  for (std::int32_t w = 1; w <= n(SECT); ++w) {
    double over_k = 0.0;
    for (std::int32_t k = 1; k <= n(SRC); ++k) {
      double over_e = 0.0;
      for (std::int32_t e = 1; e <= n(GAS); ++e) over_e += d((1.0F - share68(b, e, w, r)) * qghgx(b, e, k, w, rp));
      over_k += over_e;
    }
    sum += over_k;
  }
  const bool holds = gt(sum, 0.0);
  const float den = b.coef<1>(3)(r);
  for (std::int32_t s = 1; s <= n(SECT); ++s) {
    b.sum_index(2, s);
    for (std::int32_t fl = 1; fl <= n(SRC); ++fl) {
      b.sum_index(3, fl);
      for (std::int32_t g = 1; g <= n(GAS); ++g) {
        b.sum_index(4, g);
        const float a = holds ? -((1.0F - share68(b, g, s, r)) * qghgx(b, g, fl, s, rp)) : 0.0F;
        guarded_if(b, holds, b.column(g, fl, s, rp), 1, a, den);
      }
    }
  }
}

// ---- the twin tax-rate equations ----

void gas_weighted1(RowBuilder& b) { gas_weights<true, true>(b); }
void gas_weighted2(RowBuilder& b) { gas_weights<true, false>(b); }
void gas_share1(RowBuilder& b) { gas_weights<false, true>(b); }
void gas_share2(RowBuilder& b) { gas_weights<false, false>(b); }
void gas_group1(RowBuilder& b) { gas_group<true>(b); }
void gas_group2(RowBuilder& b) { gas_group<false>(b); }

void rest_region(RowBuilder& b) {
  const Twin t = twin(b);
  b.add(t.r, -(1.0F - t.c));
}
void rest_scalar(RowBuilder& b) { b.add(1, -(1.0F - twin(b).c)); }

void gas4(RowBuilder& b) {
  if (b.row() == 1) check_gas4_map(b, 2);
  const Twin t = twin(b);
  if (t.c == 0.0F && !vqinc1::kzc) return;  // the zero test comes before the column is read
  b.add(b.int_coef<1>(2)(t.r), -t.c);
}

void domestic(RowBuilder& b) {
  const Twin t = twin(b);
  const float x = ((1.0F - b.coef<1>(2)(t.r)) * b.coef<1>(3)(t.r)) * t.c;
  b.add(t.r, -x);
}
void international(RowBuilder& b) {
  const Twin t = twin(b);
  b.add(1, -(b.coef<1>(2)(t.r) * t.c));
}

// ---- m00237 ----

namespace {
// E_p_EMISSCQ_T row r of 902: S96 + S95 > 0, each in its own accumulator.
bool emisscq_holds(const RowBuilder& b) {
  const std::int32_t r = b.i(1), m = b.j(1);
  double s96 = 0.0, s95 = 0.0;
  for (std::int32_t k = 1; k <= n(SET96); ++k) s96 += d(b.coef<2>(1)(k, m) * b.coef<2>(3)(k, r));
  for (std::int32_t k = 1; k <= n(SET95); ++k) s95 += d(b.coef<2>(2)(k, m) * b.coef<2>(4)(k, r));
  return gt(s96 + s95, 0.0);
}
// Per element of `set` (96 with coefficients 1 and 3, 95 with 2 and 4): -(C Q) / EMISSCQ_T(r).
void emisscq(RowBuilder& b, std::int32_t set, int kc, int kq, std::int32_t divno) {
  const std::int32_t r = b.i(1), m = b.j(1);
  const bool holds = emisscq_holds(b);
  const float den = b.coef<1>(5)(r);
  for (std::int32_t s = 1; s <= n(set); ++s) {
    b.sum_index(2, s);
    const float a = holds ? -(b.coef<2>(kc)(s, m) * b.coef<2>(kq)(s, r)) : 0.0F;
    guarded_if(b, holds, b.column(s, r), divno, a, den);
  }
}
}  // namespace

void emisscq_stock(RowBuilder& b) { emisscq(b, SET96, 1, 3, 1); }
void emisscq_flow(RowBuilder& b) { emisscq(b, SET95, 2, 4, 3); }

void emisrq(RowBuilder& b) {
  auto weight = [&](std::int32_t k) {
    return b.coef<1>(1)(pos(b, SET904_IN_SET20, k)) * b.coef<1>(2)(k);
  };
  double sum = 0.0;
  for (std::int32_t k = 1; k <= n(SET904); ++k) sum += d(weight(k));
  const bool holds = gt(sum, 0.0);
  const float den = b.coef<0>(3)();
  for (std::int32_t r = 1; r <= n(SET904); ++r) {
    b.sum_index(1, r);
    guarded_if(b, holds, r, 1, holds ? -weight(r) : 0.0F, den);
  }
}

void nomctax_int(RowBuilder& b) { b.add(1, -b.coef<1>(1)(pos(b, SET904_IN_SET20, b.i(1)))); }

namespace {
// E_DVCO2TRA1 row i of 904: R its position in NOMCTAX's set (the row's map), Q in set 20.
struct Permit {
  std::int32_t i, big_r, q;
};
Permit permit(const RowBuilder& b) { return {b.i(1), b.j(1), pos(b, SET904_IN_SET20, b.i(1))}; }
float nomctax(const RowBuilder& b, int k, std::int32_t big_r) { return b.coef<1>(k)(big_r); }
}  // namespace

void permit_target(RowBuilder& b) {
  const Permit p = permit(b);
  b.add(p.q, (nomctax(b, 2, p.big_r) * b.coef<1>(1)(p.q)) / 100.0F);
}
void permit_quantity(RowBuilder& b) {
  const Permit p = permit(b);
  b.add(p.i, -((nomctax(b, 2, p.big_r) * b.coef<1>(1)(p.i)) / 100.0F));
}
void permit_tax(RowBuilder& b) {
  const Permit p = permit(b);
  b.add(p.big_r, -(b.coef<1>(2)(p.i) - b.coef<1>(1)(p.q)));
}

// ---- m00238 ----

void etax_emissions(RowBuilder& b) {
  const std::int32_t fl = b.i(1), s = b.i(2), r = b.i(3);
  for (std::int32_t g = 1; g <= n(GAS); ++g) {
    auto at = [&](int k) { return b.coef<4>(k)(g, fl, s, r); };
    b.add(b.column(g, fl, s, r), -((at(2) * 0.01F) * at(1)));
  }
}

void etax_gasg(RowBuilder& b) {
  const std::int32_t fl = b.i(1), s = b.i(2), r = b.i(3);
  for (std::int32_t g = 1; g <= n(GAS); ++g) {
    const float q = b.coef<4>(1)(g, fl, s, r);
    for (std::int32_t k = 1; k <= n(SET20); ++k) {
      const std::int32_t col = b.column(g, fl, s, k);
      if (pos(b, SET20_IN_REG, k) == r)
        b.add(col, -q);
      else
        b.add_constant(col, 0.0F);
    }
  }
}

// ---- m00239 ----

void subslack(RowBuilder& b) {
  const std::int32_t p = b.i(1), q = b.i(2);
  for (std::int32_t j = 1; j <= n(SET898); ++j)
    b.add_constant(b.column(j, q), pos(b, SET898_IN_SET96, j) == p ? -1.0F : 0.0F);
}

void tf_price(RowBuilder& b) { tf_weight(b, true); }
void tf_quantity(RowBuilder& b) { tf_weight(b, false); }

void tf_revenue(RowBuilder& b) {
  const std::int32_t c = b.i(1), big = b.j(3), a = pos(b, SET96_IN_SECT, b.i(2));
  const Share x = share(b.coef<3>(1)(c, pos(b, SET96_IN_SET5, b.i(2)), big));
  for (std::int32_t fl = 1; fl <= n(SET90); ++fl) {
    const std::int32_t col = b.column(pos(b, SET90_IN_SRC, fl), a, big);
    if (!x.above)
      b.add_constant(col, 0.0F);
    else if (pos(b, SET90_IN_COMM, fl) == c)
      b.add(col, revenue(x.q));
    else
      b.add_constant(col, -0.0F);
  }
}

void tp_stock(RowBuilder& b) { tp_members(b, SET907, SET907_IN_SET20, SET907_IN_REG); }
void tp_flow(RowBuilder& b) { tp_members(b, SET103, SET103_IN_SET20, SET103_IN_REG); }

void tp_rate(RowBuilder& b) {
  const Weight w = tp_weight(b);
  const std::int32_t col = b.column(b.i(1), b.j(2));
  if (!w.above) return b.add_constant(col, 0.0F);
  b.add(col, w.w);
}

void tp_revenue(RowBuilder& b) {
  const std::int32_t c = b.i(1), rp = b.j(2);
  const Share x = share(b.coef<2>(1)(c, rp));
  for (std::int32_t fl = 1; fl <= n(SET90); ++fl) {
    const std::int32_t big_f = pos(b, SET90_IN_SRC, fl);
    const bool own = pos(b, SET90_IN_COMM, fl) == c;
    for (std::int32_t a = 1; a <= n(SET93); ++a) {
      const std::int32_t col = b.column(big_f, pos(b, SET93_IN_SECT, a), rp);
      if (!x.above)
        b.add_constant(col, 0.0F);
      else if (own)
        b.add(col, revenue(x.q));
      else
        b.add_constant(col, -0.0F);
    }
  }
}

}  // namespace ghg_tax_rows
