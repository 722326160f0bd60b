// The row bodies of the compiled submatrices of equation groups m00230 to m00232. Slots are the
// equation's indices in the order of its table row (first fastest); i(k) is a slot's position in
// its own set, j(k) its position in the set its subset map leads to.
#include "model/equations/land_rows.hpp"

#include <cmath>
#include <limits>

#include "model/frames/kernel.hpp"
#include "model/store/nest_numbering.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"

namespace land_rows {

using arith::gt;
using arith::is_zero;
using arith::le;
using production_rows::d;
using production_rows::f;

namespace {

constexpr std::int32_t SET39 = 39, SET50 = 50;
std::int32_t n(std::int32_t set) { return kernel::size(set); }

// x^k by repeated squaring, the reciprocal for a negative k.
double integer_power(double x, std::int64_t k) {
  const bool negative = k < 0;
  std::uint64_t e = static_cast<std::uint64_t>(negative ? -k : k);
  double r = 1.0;
  while (e != 0) {
    if (e & 1U) r *= x;
    e >>= 1U;
    if (e != 0) x *= x;
  }
  return negative ? 1.0 / r : r;
}

}  // namespace

double curve_power(RowBuilder& b, std::int32_t powno, double base, float exponent) {
  const double h = d(exponent);
  if (gt(base, 0.0)) return std::pow(base, h);
  if (is_zero(base)) {
    if (gt(h, 0.0)) return 0.0;
    const std::int32_t code = is_zero(h)    ? arith::power_zero_zero
                              : arith::lt(h, 0.0) ? arith::power_zero_negative
                                                  : arith::power_negative_fraction;
    return b.power_failed(powno, code, base, h);
  }
  if (is_zero(h)) return b.power_failed(powno, arith::power_negative_zero, base, h);
  constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  if (!arith::ge(h, lo) || !arith::le(h, hi)) return b.power_failed(powno, arith::power_negative_fraction, base, h);
  const auto k = static_cast<std::int32_t>(h);
  if (!arith::eq(static_cast<double>(k), h)) return b.power_failed(powno, arith::power_negative_fraction, base, h);
  return integer_power(base, k);
}

// ---- E_qe3: rows (a1 of 17, a2 of 43), R = map(100, a2) ----
void qe3_pfactreal(RowBuilder& b) {
  for (std::int32_t k = 1; k <= n(SET5); ++k)
    b.add(b.column(b.j(1), k, b.j(2)), -b.coef<3>(1)(b.i(1), k, b.j(2)));
}

// ---- E_p_tldemA: rows (a1 of 5, a2 of 1) ----
void tldem_share(RowBuilder& b) {
  double s = 0.0;
  for (std::int32_t m = 1; m <= n(SET17); ++m) s += d(b.coef<3>(1)(b.i(1), m, b.i(2)));
  const bool positive = gt(s, 0.0);
  for (std::int32_t k = 1; k <= n(SET17); ++k) {
    const std::int32_t col = b.column(b.i(1), k, b.i(2));
    if (positive)
      b.add(col, f((-1.0 / s) * d(b.coef<3>(1)(b.i(1), k, b.i(2)))));
    else
      b.add_constant(col, 0.0F);
  }
}

// ---- E_p_landsupplyA: rows a1 of 39, j(1) = map(98, a1) ----
void landsupply_asymptote(RowBuilder& b) {
  const float num = -b.coef<1>(1)(b.map(94, b.i(1)));
  const float den = b.coef<1>(2)(b.j(1));
  b.add_guarded(b.column(b.i(1)), f(b.divide(1, d(num), d(den))));
}
void landsupply_elasticity(RowBuilder& b) { b.add(b.column(b.j(1)), -b.coef<1>(1)(b.i(1))); }

// ---- E_p_agrildem, E_p_grassldem, E_p_aglandsupply: rows a1 of 1; coefficient 1 LDEM, 2 the own total ----
namespace {
void ldem_where_total(RowBuilder& b, std::int32_t set, std::int32_t subset) {
  const bool on = gt(d(b.coef<1>(2)(b.i(1))), 0.0);
  for (std::int32_t k = 1; k <= n(SET17); ++k)
    for (std::int32_t m = 1; m <= n(set); ++m) {
      const std::int32_t j = subset != 0 ? b.map(subset, m) : m;
      const std::int32_t col = b.column(j, k, b.i(1));
      if (on)
        b.add(col, -b.coef<3>(1)(j, k, b.i(1)));
      else
        b.add_constant(col, 0.0F);
    }
}
}  // namespace
void agrildem_ldem(RowBuilder& b) { ldem_where_total(b, SET134, 269); }
void grassldem_ldem(RowBuilder& b) { ldem_where_total(b, SET135, 270); }
void aglandsupply_ldem(RowBuilder& b) { ldem_where_total(b, SET5, 0); }
void own_total(RowBuilder& b) {
  const float a = b.coef<1>(1)(b.i(1));
  const std::int32_t col = b.column(b.i(1));
  if (gt(d(a), 0.0))
    b.add(col, a);
  else
    b.add_constant(col, is_zero(d(a)) ? 1.0F : 0.0F);
}

// ---- E_p_lprice: rows (a1 of 17, a2 of 43), R = j(2) = map(100, a2); L = LANDTYPES(a1, a2) ----
namespace {
float landtypes(const RowBuilder& b, int k) { return b.coef<2>(k)(b.i(1), b.i(2)); }
}  // namespace
void lprice_pe(RowBuilder& b) {
  b.add_constant(b.column(b.map(112, b.i(1)), b.j(2)), is_zero(d(landtypes(b, 1))) ? 1.0F : 0.0F);
}
void lprice_ldem(RowBuilder& b) {
  const bool on = gt(d(landtypes(b, 2)), 0.0);
  for (std::int32_t k = 1; k <= n(SET5); ++k) {
    const std::int32_t col = b.column(k, b.i(1), b.j(2));
    if (on)
      b.add(col, -b.coef<3>(1)(k, b.i(1), b.j(2)));
    else
      b.add_constant(col, 0.0F);
  }
}
void lprice_lfor(RowBuilder& b) {
  const std::int32_t col = b.column(b.j(2));
  if (gt(d(landtypes(b, 2)), 0.0))
    b.add(col, -(b.coef<2>(1)(b.i(1), b.j(2)) * 100.0F));
  else
    b.add_constant(col, 0.0F);
}
void lprice_landsupply(RowBuilder& b) {
  const float l = landtypes(b, 1);
  if (gt(d(l), 0.0))
    b.add(b.column(b.i(2)), l);
  else
    b.add_constant(b.column(b.i(2)), 0.0F);
}

// ---- E_d_z1 .. E_d_b1: rows a1 of 41 ("r"), m = j(1) = map(96, a1), n = map(99, a1) ----
namespace {
float at_m(const RowBuilder& b, int k) { return b.coef<1>(k)(b.j(1)); }
float at_r(const RowBuilder& b, int k) { return b.coef<1>(k)(b.i(1)); }
std::int32_t land_node(const RowBuilder& b) { return b.map(99, b.i(1)); }
}  // namespace
void z1_b1(RowBuilder& b) {
  const float g = at_m(b, 1), h = at_r(b, 4);
  const double q = b.divide(1, d(g), d(at_m(b, 2)));
  const double p = curve_power(b, 1, q, h);
  b.add(b.column(b.i(1)), f(-(d(g) - p) * d(at_r(b, 3) + 1.0F)));
}
void z1_g1(RowBuilder& b) {
  const float bb = at_m(b, 1), g = at_m(b, 2), h = at_r(b, 5);
  const double r = b.divide(3, d(bb * h), d(g));
  const double q = b.divide(4, d(g), d(at_m(b, 3)));
  const double p = curve_power(b, 3, q, h);
  b.add(b.column(b.i(1)), f(-(d(bb) - p * r) * d(at_r(b, 4) + 1.0F)));
}
void z2_b1(RowBuilder& b) { b.add(b.column(b.i(1)), -(at_m(b, 1) - 0.5F) * (at_r(b, 2) + 1.0F)); }
void minus_b_z(RowBuilder& b) { b.add(b.column(b.i(1)), -(at_r(b, 2) + 1.0F) * at_m(b, 1)); }
void z3_landsupply(RowBuilder& b) {
  const std::int32_t node = land_node(b);
  const float t = (at_r(b, 4) + 1.0F) * b.coef<1>(1)(node);
  const double q = b.divide(1, d(t), d(at_m(b, 2)));
  b.add(b.column(node), f(q * d(at_m(b, 3)) * d(0.01F)));
}
void z3_b1(RowBuilder& b) {
  const double q = b.divide(3, d(b.coef<1>(1)(land_node(b))), d(at_m(b, 2)));
  b.add(b.column(b.i(1)), f(-(d(at_m(b, 3)) - q) * d(at_r(b, 4) + 1.0F)));
}
void landsupplyb_lprice(RowBuilder& b) {
  b.add_guarded(b.column(land_node(b)), f(b.divide(1, d(at_m(b, 1) * 0.01F), d(at_m(b, 2)))));
}
void landsupplyb_a1(RowBuilder& b) { b.add_guarded(b.column(b.i(1)), f(b.divide(3, -1.0, d(at_r(b, 1))))); }
void landsupplyb_z3(RowBuilder& b) {
  const double z = d(at_r(b, 2));
  b.add_guarded(b.column(b.i(1)), f(b.divide(5, d(at_m(b, 1)), z * z)));
}
void minus_a_over_z(RowBuilder& b) {
  b.add_guarded(b.column(b.i(1)), f(b.divide(1, d(-at_m(b, 1)), d(at_r(b, 2)))));
}

// ---- E_pebB: rows (a1 of 17, a2 of 5, a3 of 50), j(1) = map(35, a1), j(3) = map(109, a3) ----
namespace {
float evfb_row(const RowBuilder& b) { return b.coef<3>(1)(b.j(1), b.i(2), b.j(3)); }
}  // namespace
void peb_peb(RowBuilder& b) {
  b.add_constant(b.column(b.j(1), b.i(2), b.j(3)), gt(d(evfb_row(b)), 0.0) ? 1.0F : 0.0F);
}
void peb_qfe(RowBuilder& b) {
  b.add_constant(b.column(b.j(1), b.i(2), b.j(3)), le(d(evfb_row(b)), 0.0) ? 1.0F : 0.0F);
}
void peb_pe(RowBuilder& b) {
  b.add_constant(b.column(b.map(112, b.i(1)), b.j(3)), gt(d(evfb_row(b)), 0.0) ? -1.0F : 0.0F);
}

// ---- E_qesX, E_pe4: rows (a1 of 17, a2), j(1) = map(35, a1), j(2) the region ----
namespace {
double evfb_sum(const RowBuilder& b) {
  double s = 0.0;
  for (std::int32_t k = 1; k <= n(SET5); ++k) s += d(b.coef<3>(1)(b.j(1), k, b.j(2)));
  return s;
}
}  // namespace
void minus_evfb(RowBuilder& b) {
  for (std::int32_t k = 1; k <= n(SET5); ++k)
    b.add(b.column(b.j(1), k, b.j(2)), -b.coef<3>(1)(b.j(1), k, b.j(2)));
}
void evfb_total(RowBuilder& b) { b.add(b.column(b.map(112, b.i(1)), b.j(2)), f(evfb_sum(b))); }
void evfb_total_id01(RowBuilder& b) { b.add(b.column(b.map(112, b.i(1)), b.j(2)), f(arith::id01(evfb_sum(b)))); }

// ---- E_qes2B: rows (a1 of 52, a2 of 5, a3 of 45), j(1) = map(114, a1), j(3) = map(101, a3) ----
namespace {
bool revshr_positive(const RowBuilder& b, int k) {
  return gt(d(b.coef<3>(k)(b.j(1), b.i(2), b.j(3))), 0.0);
}
float c179(const RowBuilder& b) { return b.coef<2>(1)(b.j(1), b.j(3)); }
std::int32_t endowment_column(const RowBuilder& b) { return b.column(b.map(115, b.i(1)), b.j(3)); }
}  // namespace
void qes2b_pes(RowBuilder& b) {
  const std::int32_t col = b.column(b.j(1), b.i(2), b.j(3));
  if (revshr_positive(b, 2))
    b.add(col, c179(b));
  else
    b.add_constant(col, 0.0F);
}
void qes2b_slack(RowBuilder& b) { b.add_constant(b.column(b.j(1), b.j(3)), revshr_positive(b, 1) ? 1.0F : 0.0F); }
void qes2b_pe(RowBuilder& b) {
  if (revshr_positive(b, 2))
    b.add(endowment_column(b), -c179(b));
  else
    b.add_constant(endowment_column(b), 0.0F);
}
void qes2b_qe(RowBuilder& b) { b.add_constant(endowment_column(b), revshr_positive(b, 1) ? -1.0F : 0.0F); }

// ---- E_qes2C, E_pcetlandA: rows (a1 of 17, a2 of 870, a3 of 45) ----
void cetland_minus_one(RowBuilder& b) { b.add_constant(b.column(b.map(3370, b.i(2)), b.i(3)), -1.0F); }
void cetland_one(RowBuilder& b) { b.add_constant(b.column(b.map(3370, b.i(2)), b.i(3)), 1.0F); }

// ---- The land-transformation tree: nest p (1 to 9) is level 10 - p of the land-use nest, with children
// A(p) = 874 + 2p and parents B(p) = 875 + 2p, the maps 3371 + 4p (A into 872), 3372 + 4p (A into 873),
// 3374 + 4p (B into 873) ----
namespace {
struct Nest {
  std::int32_t children, parents, child_in_872, child_in_873, parent_in_873;
};
constexpr Nest nest(std::int32_t p) {
  const nest_numbering::LandLevel l = nest_numbering::land_level(10 - p);
  return {l.sub_set, l.inp_set, l.sub_in_872, l.sub_in_873, l.inp_in_873};
}
static_assert(nest(1).children == 876 && nest(1).parents == 877 && nest(9).child_in_872 == 3407 &&
              nest(9).child_in_873 == 3408 && nest(9).parent_in_873 == 3410);
// The number of elements of `set` that `subset` places at `node`, as a double sum of ones.
double placed_at(const RowBuilder& b, std::int32_t set, std::int32_t subset, std::int32_t node) {
  double m = 0.0;
  for (std::int32_t j = 1; j <= n(set); ++j)
    if (b.map(subset, j) == node) m += 1.0;
  return m;
}
}  // namespace

// E_pcetlandB: rows (a1 of 872, a2 of 45); the nine terms t take k over the parents B(t) and the
// rows a1 that the children's map into 872 names.
void pcetlandb_pcetland(RowBuilder& b) {
  const std::int32_t a1 = b.i(1), a2 = b.i(2);
  b.add_constant(b.column(b.map(3371, a1), a2), 1.0F);
  for (std::int32_t t = 1; t <= 9; ++t) {
    const Nest x = nest(t);
    const double hits = placed_at(b, x.children, x.child_in_872, a1);
    for (std::int32_t k = 1; k <= n(x.parents); ++k) {
      const float c = b.coef<2>(t)(k, a2);
      double s = 0.0;
      for (double h = 0.0; h < hits; h += 1.0) s += d(c);
      b.add(b.column(b.map(x.parent_in_873, k), a2), -f(s));
    }
  }
}

// E_qcetland: rows (a1 of 873, a2 of 45), j(2) = map(101, a2).
void qcetland_qe(RowBuilder& b) {
  const float m = f(placed_at(b, SET874, 3373, b.i(1)));
  for (std::int32_t k = 1; k <= n(SET17); ++k) b.add(b.column(b.map(112, k), b.j(2)), -m);
}
void qcetland_qcetland(RowBuilder& b) {
  const std::int32_t a1 = b.i(1), a2 = b.i(2);
  b.add_constant(b.column(a1, a2), 1.0F);
  for (std::int32_t p = 1; p <= 9; ++p) {
    const Nest x = nest(p);
    const float parents = f(placed_at(b, x.parents, x.parent_in_873, a1));
    for (std::int32_t k = 1; k <= n(x.children); ++k) b.add(b.column(b.map(x.child_in_873, k), a2), -parents);
  }
}
void qcetland_pcetland(RowBuilder& b) {
  const std::int32_t a1 = b.i(1), a2 = b.i(2);
  for (std::int32_t p = 1; p <= 9; ++p) {
    const Nest x = nest(p);
    double s = 0.0;
    for (std::int32_t m = 1; m <= n(x.children); ++m)
      s += d(b.coef<2>(1)(b.map(x.child_in_872, m), b.j(2)));
    double t = 0.0;
    for (std::int32_t j = 1; j <= n(x.parents); ++j) {
      const std::int32_t node = b.map(x.parent_in_873, j);
      const bool own = node == a1;
      b.add(b.column(node, a2), own && n(x.children) > 0 ? f(s) : 0.0F);
      if (own) t += s;
    }
    for (std::int32_t k = 1; k <= n(x.children); ++k) b.add(b.column(b.map(x.child_in_873, k), a2), -f(t));
  }
}

// ---- E_bres, E_pds6: rows a1 of 895; c01047 and c01048 name the pair ----
void pair_minus_one(RowBuilder& b) {
  if (b.row() == 1) {
    b.check_element_numbers(1, n(SET895), 138);
    b.check_element_numbers(2, n(SET895), 38);
  }
  const std::int32_t a1 = b.i(1);
  b.add_constant(b.column(b.map(138, b.int_coef<1>(1)(a1)), b.map(38, b.int_coef<1>(2)(a1))), -1.0F);
}

}  // namespace land_rows
