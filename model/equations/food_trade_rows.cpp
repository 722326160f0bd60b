// The row bodies of the compiled submatrices of equation groups m00211 to m00217 and of equations
// 218 to 222. Slots are the equation's indices in the order of its table row (first fastest), then
// a summation index where the routine has one; i(k) is a slot's position in its own set, j(k) its
// position in the set its subset map leads to.
#include "model/equations/food_trade_rows.hpp"

#include <string>

#include "base/numbers/kq_intcheck.hpp"
#include "model/equations/production_rows.hpp"
#include "model/frames/kernel.hpp"

namespace food_trade_rows {
namespace {

using arith::eq;
using arith::gt;
using production_rows::d;
using production_rows::f;

std::int32_t size(std::int32_t set) { return kernel::size(set); }

// The integer scalar that is the row's k-th coefficient.
std::int32_t int_scalar(const RowBuilder& b, int k) { return b.int_coef<0>(k)(); }

// Integer steps: direct while the operands lie within +-1,000,000,000, otherwise through kqintop.
constexpr std::int32_t int_limit = 1000000000;
bool small(std::int32_t v) { return v >= -int_limit && v <= int_limit; }
// 1 - c (the constant 1 is not tested).
std::int32_t one_less(std::int32_t c) { return small(c) ? 1 - c : kqintop("-", 1, c); }
std::int32_t plus(std::int32_t c, std::int32_t dv) { return small(c) && small(dv) ? c + dv : kqintop("+", c, dv); }
// The negated integer as a real; exact also for the most negative integer, which has no 4-byte negation.
float negated(std::int32_t v) { return static_cast<float>(-static_cast<std::int64_t>(v)); }

// ---- E_qinvB: rows (r, w); p = M_151(r) ----
void qinv_quotient(RowBuilder& b, std::int32_t divno, float sign) {
  const float dv = static_cast<float>(one_less(int_scalar(b, 3)));
  const float num = sign * dv * b.coef<1>(1)(b.j(1));
  b.add_guarded(b.default_column(), f(b.divide(divno, d(num), d(b.coef<1>(2)(b.j(1))))));
}

// ---- E_walrasshift, E_globalcgdsB: per r of set 20 (slot 2), C(M_38(r)) / GLOBINV ----
void over_global(RowBuilder& b, std::int32_t divno, float sign) {
  for (std::int32_t r = 1; r <= size(SET20); ++r) {
    b.sum_index(2, r);
    const std::int32_t m = b.map(SET20_IN_REG, r);
    const float num = sign * b.coef<1>(1)(m);
    b.add_guarded(b.column(m), f(b.divide(divno, d(num), d(b.coef<0>(2)()))));
  }
}

// ---- E_qes4: rows (i, j, r); a = M_5(i), m = M_108(r); REVSHR the k-th coefficient ----
bool revshr_positive(const RowBuilder& b, int k) {
  return gt(b.coef<3>(k)(b.j(1), b.i(2), b.j(3)), 0.0F);
}
float c179(const RowBuilder& b) { return b.coef<2>(1)(b.j(1), b.j(3)); }
std::int32_t qes4_e_column(const RowBuilder& b) { return b.column(b.map(SET9_IN_SET10, b.i(1)), b.j(3)); }

// ---- rows (c, r) over COMM and a subset of REG: the k-th coefficient at (c, m) ----
float at_cm(const RowBuilder& b, int k) { return b.coef<2>(k)(b.i(1), b.j(2)); }

// ---- E_qfmB: rows (c, a, r), k = M_38(r) ----
bool vmfb_positive(const RowBuilder& b) {
  return gt(b.coef<3>(1)(b.i(1), b.i(2), b.j(3)), 0.0F);
}
std::int32_t qfm_flows_column(const RowBuilder& b) {
  return b.column(b.map(COMM_IN_FLOWS, b.i(1)), b.i(2), b.j(3));
}

// ---- E_qxsB: rows (c, s, r), k = M_38(r) ----
bool vxsb_positive(const RowBuilder& b) {
  return gt(b.coef<3>(1)(b.i(1), b.i(2), b.j(3)), 0.0F);
}
float esubms(const RowBuilder& b) { return b.coef<2>(2)(b.i(1), b.j(3)); }

// ---- E_qtmfsdB: rows (t, c, r2, r1), s = M_38(r2), d = M_38(r1) ----
bool tmfsd_positive(const RowBuilder& b) {
  return gt(b.coef<4>(1)(b.i(1), b.i(2), b.j(3), b.j(4)), 0.0F);
}

// ---- E_qpcpeq: rows (x, k, s, r); S = SELVAR(s, r) ----
float selvar(const RowBuilder& b) { return b.coef<2>(1)(b.i(3), b.i(4)); }

// ---- E_apfbdgs, E_tfbdgs: rows (k, r), R = M_38(r); coefficient 1 c00279, 2 QPC_PEQ ----
// W(a) = SUM(t, set 20: QPC_PEQ(a, k, M_38(t), R)), in double precision.
double weight(const RowBuilder& b, std::int32_t a) {
  double w = 0.0;
  for (std::int32_t t = 1; t <= size(SET20); ++t)
    w += d(b.coef<4>(2)(a, b.i(1), b.map(SET20_IN_REG, t), b.j(2)));
  return w;
}
double c279(const RowBuilder& b, std::int32_t a, std::int32_t fb) { return d(b.coef<2>(1)(a, fb)); }

// ---- E_af_food_ser, E_afaB: rows (k, j, i) ----
float afab_weight(const RowBuilder& b, int k) { return 1.0F - b.coef<2>(k)(b.i(1), b.i(2)); }
bool food_match(const RowBuilder& b, std::int32_t m) { return b.map(COMM_IN_FLOWS, m) == b.i(1); }

// ---- summation slot k: the subset that places it (0: none) ----
std::int32_t sum_map(const RowBuilder& b, int k, std::int32_t x) {
  const std::int32_t s = b.submatrix().indices[static_cast<std::size_t>(k - 1)].subset;
  return s == 0 ? x : b.map(s, x);
}

}  // namespace

// ---- m00211 ----
void id01_value(RowBuilder& b) { b.add(b.default_column(), f(arith::id01(d(b.coef<1>(1)(b.j(1)))))); }
void qowu_qfa(RowBuilder& b) {
  const std::int32_t c = b.j(1);
  for (std::int32_t r = 1; r <= size(REG); ++r)
    for (std::int32_t k = 1; k <= size(SET5); ++k)
      b.add(b.column(c, k, r), -b.coef<3>(1)(c, k, r));
}
void qowu_use(RowBuilder& b) {
  const std::int32_t c = b.j(1);
  for (std::int32_t r = 1; r <= size(REG); ++r) b.add(b.column(c, r), -b.coef<2>(1)(c, r));
}
void qowu_own(RowBuilder& b) { b.add(b.default_column(), b.coef<1>(1)(b.j(1))); }
void minus_hundredth2(RowBuilder& b) { b.add(b.default_column(), -b.coef<2>(1)(b.i(1), b.i(2)) / 100.0F); }
void hundredth2(RowBuilder& b) { b.add(b.default_column(), b.coef<2>(1)(b.i(1), b.i(2)) / 100.0F); }
void minus_hundredth1(RowBuilder& b) { b.add(b.default_column(), -b.coef<1>(1)(b.i(1)) / 100.0F); }
void hundredth1(RowBuilder& b) { b.add(b.default_column(), b.coef<1>(1)(b.i(1)) / 100.0F); }
void pm_cr_pt(RowBuilder& b) {
  for (std::int32_t m = 1; m <= size(SET3); ++m)
    b.add_if(b.map(SET3_IN_COMM, m) == b.i(1), b.column(m), -b.coef<2>(1)(m, b.i(2)));
}
void minus_margin(RowBuilder& b) { b.add(b.default_column(), -(at_cm(b, 1) - at_cm(b, 2))); }
void margin(RowBuilder& b) { b.add(b.default_column(), at_cm(b, 1) - at_cm(b, 2)); }

// ---- m00212 ----
void food_qo(RowBuilder& b) {
  double n = 0.0;
  for (std::int32_t m = 1; m <= size(COMM); ++m)
    if (food_match(b, m)) n += 1.0;
  b.add(b.default_column(), -f(n));
}
void food_qpa(RowBuilder& b) {
  for (std::int32_t m = 1; m <= size(COMM); ++m)
    b.add_constant(b.column(m, b.j(3)), food_match(b, m) ? 1.0F : 0.0F);
}
void food_slack(RowBuilder& b) {
  for (std::int32_t m = 1; m <= size(COMM); ++m)
    b.add_constant(b.column(m, b.i(2), b.i(3)), food_match(b, m) ? -1.0F : 0.0F);
}
void afab_w(RowBuilder& b) { b.add(b.default_column(), -afab_weight(b, 1)); }
void afab_ascale(RowBuilder& b) {
  b.add(b.default_column(), -(afab_weight(b, 2) * b.coef<3>(1)(b.i(1), b.i(2), b.i(3))));
}
void afab_iland(RowBuilder& b) { b.add(b.default_column(), -(afab_weight(b, 2) * b.coef<1>(1)(b.i(1)))); }
void afab_gland(RowBuilder& b) { b.add(b.default_column(), -(afab_weight(b, 2) * b.coef<1>(1)(b.i(2)))); }

// ---- m00213 ----
void qinv_kb(RowBuilder& b) { qinv_quotient(b, 1, -1.0F); }
void qinv_qinv(RowBuilder& b) { qinv_quotient(b, 3, 1.0F); }
void qinv_minus_d(RowBuilder& b) { b.add(b.default_column(), negated(one_less(int_scalar(b, 1)))); }
void qinv_rore(RowBuilder& b) { b.add(b.default_column(), static_cast<float>(int_scalar(b, 1))); }
void qinv_rorg(RowBuilder& b) { b.add(b.default_column(), negated(int_scalar(b, 1))); }
void qinv_slack(RowBuilder& b) {
  const float dv = static_cast<float>(one_less(int_scalar(b, 3)));
  const double q = b.divide(5, d(dv * b.coef<1>(1)(b.j(1))), d(b.coef<1>(2)(b.j(1))));
  b.add(b.default_column(), f(q + -static_cast<double>(int_scalar(b, 3))));
}
void qinv_shift(RowBuilder& b) {
  const std::int32_t c = int_scalar(b, 1);
  b.add(b.default_column(), static_cast<float>(plus(c, one_less(c))));
}
void walras_rore(RowBuilder& b) { over_global(b, 1, -1.0F); }
void global_kb(RowBuilder& b) { over_global(b, 1, 1.0F); }
void global_qinv(RowBuilder& b) { over_global(b, 3, -1.0F); }
void qes4_pes(RowBuilder& b) { b.add_if(revshr_positive(b, 2), b.default_column(), c179(b)); }
void qes4_slack(RowBuilder& b) { b.add_if(revshr_positive(b, 1), b.default_column(), 1.0F); }
void qes4_pe(RowBuilder& b) { b.add_if(revshr_positive(b, 2), qes4_e_column(b), -c179(b)); }
void qes4_qe(RowBuilder& b) { b.add_if(revshr_positive(b, 1), qes4_e_column(b), -1.0F); }

void if2_value(RowBuilder& b) { b.add_if(gt(at_cm(b, 1), 0.0F), b.default_column(), at_cm(b, 2)); }
void if2_minus_value(RowBuilder& b) { b.add_if(gt(at_cm(b, 1), 0.0F), b.default_column(), -at_cm(b, 2)); }
void if2_minus_one(RowBuilder& b) { b.add_if(gt(at_cm(b, 1), 0.0F), b.default_column(), -1.0F); }

// ---- m00214 ----
void value2(RowBuilder& b) { b.add(b.default_column(), at_cm(b, 1)); }
void minus_value2(RowBuilder& b) { b.add(b.default_column(), -at_cm(b, 1)); }
void qfm_pfm(RowBuilder& b) {
  b.add_if(vmfb_positive(b), b.default_column(), b.coef<2>(2)(b.i(1), b.j(3)));
}
void qfm_pfa(RowBuilder& b) {
  b.add_if(vmfb_positive(b), qfm_flows_column(b), -b.coef<2>(2)(b.i(1), b.j(3)));
}
void qfm_qfa(RowBuilder& b) { b.add_if(vmfb_positive(b), qfm_flows_column(b), -1.0F); }
void qxs_minus_value(RowBuilder& b) { b.add_if(vxsb_positive(b), b.default_column(), -esubms(b)); }
void qxs_value(RowBuilder& b) { b.add_if(vxsb_positive(b), b.default_column(), esubms(b)); }
void qxs_minus_one(RowBuilder& b) { b.add_if(vxsb_positive(b), b.default_column(), -1.0F); }
void qxs_ams(RowBuilder& b) { b.add_if(vxsb_positive(b), b.default_column(), -(esubms(b) - 1.0F)); }
void tmfsd_minus_one(RowBuilder& b) { b.add_if(tmfsd_positive(b), b.default_column(), -1.0F); }
void tmfsd_one(RowBuilder& b) { b.add_if(tmfsd_positive(b), b.default_column(), 1.0F); }

// ---- m00215 ----
void qpcpeq_qpd(RowBuilder& b) { b.add(b.default_column(), eq(selvar(b), 0.0F) ? -1.0F : 0.0F); }
void qpcpeq_pop(RowBuilder& b) {
  const float s = selvar(b);
  b.add(b.default_column(), eq(s, 1.0F) || eq(s, 0.0F) ? 1.0F : 0.0F);
}
void qpcpeq_qpms(RowBuilder& b) { b.add(b.default_column(), eq(selvar(b), 1.0F) ? -1.0F : 0.0F); }
void qfbdg_qpcpeq(RowBuilder& b) {
  const std::int32_t fb = b.i(1), R = b.j(2);
  const std::int32_t na = size(SET149), nb = size(SET158), ns = size(REG);
  for (std::int32_t s = 1; s <= ns; ++s)
    for (std::int32_t bb = 1; bb <= nb; ++bb)
      for (std::int32_t a = 1; a <= na; ++a) {
        const float g = b.coef<1>(4)(bb) * b.coef<2>(2)(a, fb);
        double v = 0.0;
        for (std::int32_t n = 1; n <= size(SET154); ++n)
          v += d(b.coef<2>(1)(n, fb) * g *
                 b.coef<5>(3)(n, a, bb, s, R));
        b.add(a + na * ((bb - 1) + nb * ((s - 1) + ns * (R - 1))), -f(v));
      }
}
void qfbdg_own(RowBuilder& b) {
  b.add(b.column(b.i(1), b.i(2)), f(arith::id01(d(b.coef<2>(1)(b.i(1), b.i(2))))));
}
void fbdg_parts(RowBuilder& b) {
  for (std::int32_t fb = 1; fb <= size(SET159); ++fb) {
    double u = 0.0;
    for (std::int32_t a = 1; a <= size(SET149); ++a) u += weight(b, a) * c279(b, a, fb);
    b.add(b.column(fb, b.i(2)), -f(u));
  }
}
void fbdg_total(RowBuilder& b) {
  double t = 0.0;
  for (std::int32_t a = 1; a <= size(SET149); ++a) {
    const double w = weight(b, a);
    for (std::int32_t fb = 1; fb <= size(SET159); ++fb) t += c279(b, a, fb) * w;
  }
  b.add(b.column(b.j(1), b.i(2)), f(arith::id01(t)));
}
void qpa_pop(RowBuilder& b) { b.add(b.default_column(), at_cm(b, 1) - 1.0F); }
void qpa_yp(RowBuilder& b) { b.add(b.default_column(), -at_cm(b, 1)); }
void qpa_ppa(RowBuilder& b) {
  for (std::int32_t c = 1; c <= size(COMM); ++c)
    b.add(b.column(c, b.j(2)), -b.coef<3>(1)(b.i(1), c, b.j(2)));
}
void ap_ave_ap(RowBuilder& b) {
  for (std::int32_t c = 1; c <= size(COMM); ++c) b.add(b.column(c, b.i(1)), -b.coef<2>(1)(c, b.j(1)));
}
void ap_ave_own(RowBuilder& b) {
  double s = 0.0;
  for (std::int32_t c = 1; c <= size(COMM); ++c) s += d(b.coef<2>(1)(c, b.j(1)));
  b.add(b.column(b.i(1)), f(s));
}
void ap_dummy(RowBuilder& b) { b.add(b.column(b.i(2)), -at_cm(b, 1)); }

// ---- m00216 ----
void shares_total(RowBuilder& b) {
  double s = 0.0;
  for (std::int32_t j = 1; j <= b.size(2); ++j) s += d(b.coef<2>(1)(j, b.i(1)));
  b.add(b.default_column(), f(s));
}
void shares_each(RowBuilder& b) {
  for (std::int32_t j = 1; j <= b.size(2); ++j)
    b.add(b.column(sum_map(b, 2, j), b.i(1)), -b.coef<2>(1)(j, b.i(1)));
}
void shares_vpp(RowBuilder& b) {
  for (std::int32_t j = 1; j <= b.size(2); ++j) {
    const std::int32_t m = sum_map(b, 2, j);
    b.add(b.column(m, b.i(1)), -b.coef<2>(1)(m, b.i(1)));
  }
}
void slack_pop(RowBuilder& b) { b.add(b.default_column(), b.coef<1>(2)(b.i(1)) * b.coef<0>(1)()); }
void slack_yp(RowBuilder& b) { b.add(b.default_column(), -(b.coef<1>(2)(b.i(1)) * b.coef<0>(1)())); }

// ---- equations 218 to 222 ----
void labforce_qfe(RowBuilder& b) {
  const std::int32_t e = b.map(SET16_IN_SET6, b.i(1));
  for (std::int32_t i = 1; i <= size(SET5); ++i)
    b.add(b.column(e, i, b.i(2)), -b.coef<3>(1)(b.i(1), i, b.i(2)));
}
void labforce_own(RowBuilder& b) {
  double s = 0.0;
  for (std::int32_t i = 1; i <= size(SET5); ++i) s += d(b.coef<3>(1)(b.i(1), i, b.i(2)));
  b.add(b.default_column(), f(s));
}
void composite_each(RowBuilder& b) {
  for (std::int32_t i = 1; i <= b.size(3); ++i)
    b.add(b.column(sum_map(b, 3, i), b.i(1), b.j(2)), -b.coef<3>(1)(i, b.i(1), b.j(2)));
}

}  // namespace food_trade_rows
