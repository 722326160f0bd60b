// The row bodies of the compiled submatrices of equation groups m00233 to m00235. Slots are the
// equation's indices in the order of its table row (first fastest); i(k) is a slot's position in
// its own set, j(k) its position in the set its subset map leads to.
#include "model/equations/emission_rows.hpp"

#include "model/equations/land_rows.hpp"
#include "model/equations/production_rows.hpp"
#include "model/frames/kernel.hpp"
#include "tables/jqxqcom1_sets.hpp"

namespace emission_rows {

using arith::gt;
using arith::le;
using production_rows::d;
using production_rows::f;

namespace {

constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, SET20 = 20, SET27 = 27, SET86 = 86, SET89 = 89, SET91 = 91,
                       SET92 = 92, SET895 = 895, SET898 = 898;
std::int32_t n(std::int32_t set) { return kernel::size(set); }
// A constant entry that holds where `on` does, 0 otherwise.
void constant_if(RowBuilder& b, bool on, std::int32_t col, float x) { b.add_constant(col, on ? x : 0.0F); }

// The pair of element t of set 895: (map 138 of c01047(t), map 38 of c01048(t)), both checked
// against their maps' small sets before the first row.
struct Pair {
  std::int32_t commodity, region;
};
Pair pair_of(const RowBuilder& b, int k47, int k48, std::int32_t t) {
  if (b.row() == 1) {
    b.check_element_numbers(k47, n(SET895), 138);
    b.check_element_numbers(k48, n(SET895), 38);
  }
  return {b.map(138, b.int_coef<1>(k47)(t)), b.map(38, b.int_coef<1>(k48)(t))};
}

}  // namespace

// ---- E_qxsTup: rows (a1 of 895, a2 of 1) ----
void qxs_pair(RowBuilder& b) {
  const Pair p = pair_of(b, 1, 2, b.i(1));
  b.add_constant(b.column(p.commodity, p.region, b.i(2)), -1.0F);
}

// ---- E_pdsTup: rows a1 of 896, t = j(1) = map(3419, a1) ----
void tup_qc(RowBuilder& b) {
  const std::int32_t t = b.j(1);
  if (b.row() == 1) {
    b.check_element_numbers(2, n(SET895), 138);
    b.check_element_numbers(3, n(SET895), 38);
    b.check_element_numbers(1, n(jqxqcom1::ssltsn(138)), 3415);
  }
  const std::int32_t c = b.map(3415, b.int_coef<1>(1)(b.int_coef<1>(2)(t)));
  b.add_constant(b.column(c, b.map(38, b.int_coef<1>(3)(t))), -1.0F);
}
void tup_pgdp(RowBuilder& b) {
  const std::int32_t t = b.j(1);
  if (b.row() == 1) b.check_element_numbers(1, n(SET895), 38);
  b.add(b.column(b.map(38, b.int_coef<1>(1)(t))), b.coef<1>(2)(t));
}
void tup_minus_elasticity(RowBuilder& b) { b.add(b.column(b.j(1)), -b.coef<1>(1)(b.j(1))); }

// ---- E_qca2, E_qca3: rows (a1 with j(1) in set 2, a2 with j(2) in set 5, a3 of 1) ----
namespace {
float makes(const RowBuilder& b, int k) { return b.coef<3>(k)(b.j(1), b.j(2), b.i(3)); }
}  // namespace
void qca2_bres(RowBuilder& b) { constant_if(b, gt(d(makes(b, 1)), 0.0), b.column(b.j(1), b.i(3)), -1.0F); }
void qca3_qca(RowBuilder& b) {
  const float m = makes(b, 2);
  const bool on = gt(d(m), 0.0);
  const std::int32_t a = b.j(2), r = b.i(3);
  for (std::int32_t k = 1; k <= n(COMM); ++k) {
    const std::int32_t col = b.column(k, a, r);
    if (on && b.int_coef<1>(1)(k) == a)
      b.add(col, -b.coef<3>(3)(k, a, r));
    else
      b.add_constant(col, 0.0F);
  }
  b.add_constant(b.column(b.j(1), a, r), le(d(m), 0.0) ? 1.0F : 0.0F);
}
void qca3_qo(RowBuilder& b) { constant_if(b, gt(d(makes(b, 1)), 0.0), b.column(b.j(2), b.i(3)), 1.0F); }

// ---- E_xghgtot: one row; E_xghg: rows (g, i, u, r) over (86, 89, 92, 1) ----
void ghg_total(RowBuilder& b) {
  double total = 0.0;
  for (std::int32_t r = 1; r <= n(REG); ++r) {
    double s3 = 0.0;
    for (std::int32_t u = 1; u <= n(SET92); ++u) {
      double s2 = 0.0;
      for (std::int32_t i = 1; i <= n(SET89); ++i) {
        double s1 = 0.0;
        for (std::int32_t g = 1; g <= n(SET86); ++g) s1 += d(b.coef<4>(1)(g, i, u, r));
        s2 += s1;
      }
      s3 += s2;
    }
    total += s3;
  }
  b.add(b.column(1), f(total));
}
void ghg_id01(RowBuilder& b) {
  const float c = b.coef<4>(1)(b.i(1), b.i(2), b.i(3), b.i(4));
  b.add(b.column(b.i(1), b.i(2), b.i(3), b.i(4)), f(arith::id01(d(c))));
}

// ---- The emission rows (g, a2, a3, r) with i = j(2) in set 89 and u = j(3) in set 92; the
// condition is the row's element of the routine's first coefficient > 0 ----
namespace {
bool emitted(const RowBuilder& b) {
  return gt(d(b.coef<4>(1)(b.i(1), b.j(2), b.j(3), b.i(4))), 0.0);
}
}  // namespace
void ghg_where_aghg(RowBuilder& b) { constant_if(b, emitted(b), b.column(b.j(2), b.j(3), b.i(4)), -1.0F); }
void ghg_where_input(RowBuilder& b) {
  constant_if(b, emitted(b), b.column(b.map(174, b.i(2)), b.map(184, b.i(3)), b.i(4)), -1.0F);
}
void ghg_where_own(RowBuilder& b) { constant_if(b, emitted(b), b.column(b.i(1), b.j(2), b.j(3), b.i(4)), -1.0F); }
void ghg_where_fx(RowBuilder& b) { constant_if(b, emitted(b), b.column(b.i(3), b.i(4)), -1.0F); }
void ghg_where_demand(RowBuilder& b) { constant_if(b, emitted(b), b.column(b.map(174, b.i(2)), b.i(4)), -1.0F); }

// ---- E_actghg: rows (g of 86, a2 of 96 with u = j(2) in set 92, r of 1) ----
void actghg_qo(RowBuilder& b) {
  double t = 0.0;
  for (std::int32_t k = 1; k <= n(SET91); ++k) {
    double s = 0.0;
    for (std::int32_t g = 1; g <= n(SET86); ++g)
      s += d(b.coef<4>(1)(g, b.map(178, k), b.j(2), b.i(3)));
    t += s;
  }
  constant_if(b, gt(t, 0.0), b.column(b.map(184, b.i(2)), b.i(3)), -1.0F);
}

// ---- E_xghg_g, E_xghgd_g, E_xghgm_g: rows (i of 89, u of 92, r of 1); coefficient 1 C, 2 T ----
void ghg_share(RowBuilder& b) {
  const float t = b.coef<3>(2)(b.i(1), b.i(2), b.i(3));
  const bool on = gt(d(t), 0.0);
  for (std::int32_t k = 1; k <= n(SET86); ++k) {
    const std::int32_t col = b.column(k, b.i(1), b.i(2), b.i(3));
    if (on)
      b.add(col, f(d(-b.coef<4>(1)(k, b.i(1), b.i(2), b.i(3))) / d(t)));
    else
      b.add_constant(col, 0.0F);
  }
}

// ---- E_d_EI, E_aghgg: rows (g, fx, fu, r) over (86, 89, 92, 1) ----
namespace {
float at4(const RowBuilder& b, int k) { return b.coef<4>(k)(b.i(1), b.i(2), b.i(3), b.i(4)); }
float at3(const RowBuilder& b, int k) { return b.coef<3>(k)(b.i(1), b.i(3), b.i(4)); }
}  // namespace
void dei_zero2one(RowBuilder& b) {
  if (gt(d(at4(b, 2)), 0.0))
    b.add(b.column(1), (at4(b, 1) * 0.01F) * at3(b, 3));
  else
    b.add_constant(b.column(1), 0.0F);
}
void dei_macctax0(RowBuilder& b) {
  const bool on = gt(d(at4(b, 2)), 0.0);
  for (std::int32_t k = 1; k <= n(SET20); ++k) {
    const std::int32_t col = b.column(b.i(1), b.i(2), b.i(3), k);
    if (!on)
      b.add_constant(col, 0.0F);
    else if (b.map(38, k) == b.i(4))
      b.add(col, (at4(b, 1) * 0.01F) * at3(b, 3));
    else
      b.add(col, -0.0F);
  }
}
void aghgg_dei(RowBuilder& b) {
  const std::int32_t col = b.column(b.i(1), b.i(2), b.i(3), b.i(4));
  if (gt(d(at4(b, 1)), 0.0))
    b.add_guarded(col, f(b.divide(1, -100.0, d(at4(b, 2)))));
  else
    b.add_constant(col, 0.0F);
}

// ---- E_AFALL1_G, E_AFALL1_D: rows (a1 of A, a2 of B, a3 of 1), a2 outermost ----
namespace {
// CS over (A, the set of map md, 27) at (a1, map(md, a2), j) for the j of set 27 that map 48 takes to a3.
void afall1_aomac(RowBuilder& b, std::int32_t mc, std::int32_t md) {
  double s = 0.0;
  const std::int32_t x = b.map(md, b.i(2));
  for (std::int32_t j = 1; j <= n(SET27); ++j)
    if (b.map(48, j) == b.i(3)) s += d(b.coef<3>(1)(b.i(1), x, j));
  constant_if(b, gt(s, 0.0), b.column(b.map(mc, b.i(2)), b.i(3)), -1.0F);
}
}  // namespace
void afall1_aomac_g(RowBuilder& b) { afall1_aomac(b, 3425, 3426); }
void afall1_aomac_d(RowBuilder& b) { afall1_aomac(b, 3430, 3431); }

// ---- E_CEMAC, E_c_MACCtax: rows (g of 86, i of 89, m of 898 with j(3) in set 92, r of 1) ----
void cemac_aghgg(RowBuilder& b) {
  b.add(b.column(b.i(1), b.i(2), b.j(3), b.i(4)),
        b.coef<4>(1)(b.i(1), b.i(2), b.j(3), b.i(4)) * 0.01F);
}
void cmacctax_macctax0(RowBuilder& b) {
  for (std::int32_t k = 1; k <= n(SET20); ++k)
    b.add_constant(b.column(b.i(1), b.i(2), b.j(3), k), b.map(38, k) == b.i(4) ? -1.0F : 0.0F);
}

// ---- E_MACC: rows (m of 898, r of 1) ----
namespace {
float at_macc(const RowBuilder& b, int k, std::int32_t i1, std::int32_t i2) {
  return b.coef<4>(k)(i1, i2, b.i(1), b.i(2));
}
}  // namespace
void macc_cemac(RowBuilder& b) {
  for (std::int32_t i2 = 1; i2 <= n(SET89); ++i2)
    for (std::int32_t i1 = 1; i1 <= n(SET86); ++i1) {
      double s = 0.0;
      for (std::int32_t k = 1; k <= n(SET20); ++k)
        if (b.map(38, k) == b.i(2)) s += d(at_macc(b, 1, i1, i2));
      b.add(b.column(i1, i2, b.i(1), b.i(2)), -f(s * 0.5));
    }
}
void macc_macctax(RowBuilder& b) {
  for (std::int32_t i2 = 1; i2 <= n(SET89); ++i2)
    for (std::int32_t i1 = 1; i1 <= n(SET86); ++i1)
      for (std::int32_t k = 1; k <= n(SET20); ++k) {
        const std::int32_t r = b.map(38, k), col = b.column(i1, i2, b.i(1), r);
        if (r == b.i(2))
          b.add(col, -((at_macc(b, 1, i1, i2) + at_macc(b, 2, i1, i2)) * 0.5F));
        else
          b.add_constant(col, 0.0F);
      }
}

// ---- E_aomac_G, E_aomac_D: rows (j of J with j(1) in set 898, a2 of 27 with j(2) in set 1);
// coefficients 1 VT, 2 DUM, 3 MACC ----
namespace {
void aomac_cmacc(RowBuilder& b, std::int32_t md, std::int32_t mu) {
  const std::int32_t u = b.map(mu, b.i(1));
  double s = 0.0;
  for (std::int32_t i2 = 1; i2 <= n(SET89); ++i2) {
    double inner = 0.0;
    for (std::int32_t i1 = 1; i1 <= n(SET86); ++i1) inner += d(b.coef<4>(2)(i1, i2, u, b.j(2)));
    s += inner;
  }
  const std::int32_t col = b.column(b.j(1), b.j(2));
  if (!gt(s, 0.0)) return b.add_constant(col, 0.0F);
  const float den = b.coef<2>(1)(b.map(md, b.i(1)), b.i(2)) + b.coef<2>(3)(b.j(1), b.j(2));
  b.add_guarded(col, f(b.divide(1, 100.0, d(den))));
}
}  // namespace
void aomac_cmacc_g(RowBuilder& b) { aomac_cmacc(b, 3426, 3428); }
void aomac_cmacc_d(RowBuilder& b) { aomac_cmacc(b, 3431, 3433); }

}  // namespace emission_rows
