// The row bodies of the compiled submatrices of equation groups m00195 to m00199. Slots are the
// equation's indices in the order of its table row (first fastest); i(k) is a slot's position in
// its own set, j(k) its position in the set its subset map leads to.
#include "model/equations/production_rows.hpp"

namespace production_rows {

namespace {

using arith::eq;
using arith::gt;
using arith::le;

std::int32_t pos(std::int32_t subset, std::int32_t k) { return static_cast<std::int32_t>(kernel::map(subset, k)); }

// ---- E_qintA, E_qvaA: rows (j, r), c = c00106(j, R) ----
float share_of(const RowBuilder& b) { return b.coef<2>(1)(b.j(1), b.j(2)); }

// ---- E_qo1: rows (i, r); coefficient 1 MAKES, 2 STC ----
// D, the sum of MAKES over COMM at (i, r'), in double precision.
double qo1_total(const RowBuilder& b) {
  double s = 0.0;
  for (std::int32_t k = 1; k <= kernel::size(COMM); ++k) s += d(b.coef<3>(1)(k, b.i(1), b.j(2)));
  return s;
}
float stc(const RowBuilder& b, std::int32_t demd) { return b.coef<3>(2)(demd, b.i(1), b.j(2)); }
// Per element of the set (COMM or ENDW, placed in DEMD and in the variable's first set by the maps):
// sign STC where D > 0, else the constant 0.
void qo1_per_element(RowBuilder& b, std::int32_t set, std::int32_t in_demd, std::int32_t in_var, float sign) {
  const bool active = gt(qo1_total(b), 0.0);
  for (std::int32_t k = 1; k <= kernel::size(set); ++k) {
    const std::int32_t col = b.column(in_var ? pos(in_var, k) : k, b.i(1), b.j(2));
    if (active)
      b.add(col, sign * stc(b, pos(in_demd, k)));
    else
      b.add_constant(col, 0.0F);
  }
}
void qo1_stc_total(RowBuilder& b, std::int32_t set, std::int32_t in_demd) {
  if (!gt(qo1_total(b), 0.0)) return b.add_constant(b.default_column(), 0.0F);
  double s = 0.0;
  for (std::int32_t k = 1; k <= kernel::size(set); ++k) s += d(stc(b, pos(in_demd, k)));
  b.add(b.default_column(), f(s));
}

// ---- E_qfa1: rows (j, i, r), s = c00108(i, r') ----
float qfa1_share(const RowBuilder& b) { return b.coef<2>(1)(b.i(2), b.j(3)); }
// Per k of COMM in the column of pfa or afa (p(k), i, r'): x where p(k) = j, else the constant 0.
void qfa1_per_commodity(RowBuilder& b, float x) {
  for (std::int32_t k = 1; k <= kernel::size(COMM); ++k) {
    const std::int32_t p = pos(COMM_IN_FLOWS, k);
    b.add_if(p == b.i(1), b.column(p, b.i(2), b.j(3)), x);
  }
}

// ---- E_pint: rows (a, r), INTSHR(c, a, r) per c in the column (p(c), a, r) ----
void pint_per_commodity(RowBuilder& b, float sign) {
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    b.add(b.column(pos(COMM_IN_FLOWS, c), b.i(1), b.j(2)), sign * b.coef<3>(1)(c, b.i(1), b.j(2)));
}

// ---- E_qfeA: rows (e, a, k), s = c00111(a, R) ----
float qfe_s(const RowBuilder& b) { return b.coef<2>(1)(b.i(2), b.j(3)); }

// ---- E_qca1: rows (i, b, r), a = the set-5 position of b; coefficient 1 MAKES, 2 c00116 ----
bool qca1_made(const RowBuilder& b) { return gt(b.coef<3>(1)(b.i(1), b.j(2), b.j(3)), 0.0F); }
float qca1_g(const RowBuilder& b) { return b.coef<2>(2)(b.j(2), b.j(3)); }

// ---- E_pca: rows (i, a, r); coefficient 1 MAKEB, 2 ESUBQ ----
bool pca_made(const RowBuilder& b) { return gt(b.coef<3>(1)(b.i(1), b.i(2), b.j(3)), 0.0F); }
float pca_e(const RowBuilder& b) { return b.coef<2>(2)(b.i(1), b.j(3)); }

// ---- rows over a subset of REG: the coefficient at the row's position j ----
float at_region(const RowBuilder& b, int k) { return b.coef<1>(k)(b.j(1)); }

// ---- E_uA: rows r, j its REG position; coefficient 1 UTILELAS ----
void ua_division(RowBuilder& b, std::int32_t divno, double numerator) {
  const double q = b.divide(divno, numerator, d(at_region(b, 1)));
  b.add_guarded(b.default_column(), f(q));
}

// ---- rows (c, j) with j a REG position ----
float commodity_region(const RowBuilder& b, int k) { return b.coef<2>(k)(b.i(1), b.j(2)); }

}  // namespace

// ---- m00195 ----
void minus_share(RowBuilder& b) { b.add(b.default_column(), -share_of(b)); }
void share(RowBuilder& b) { b.add(b.default_column(), share_of(b)); }
void share_less_one(RowBuilder& b) { b.add(b.default_column(), -(share_of(b) - 1.0F)); }

void qo1_pfe(RowBuilder& b) { qo1_per_element(b, ENDW, ENDW_IN_DEMD, 0, -1.0F); }
void qo1_afe(RowBuilder& b) { qo1_per_element(b, ENDW, ENDW_IN_DEMD, 0, 1.0F); }
void qo1_pfa(RowBuilder& b) { qo1_per_element(b, COMM, COMM_IN_DEMD, COMM_IN_FLOWS, -1.0F); }
void qo1_afa(RowBuilder& b) { qo1_per_element(b, COMM, COMM_IN_DEMD, COMM_IN_FLOWS, 1.0F); }
void qo1_one(RowBuilder& b) { b.add_if(gt(qo1_total(b), 0.0), b.default_column(), 1.0F); }
void qo1_slack(RowBuilder& b) { b.add_if(gt(qo1_total(b), 0.0), b.default_column(), -1.0F); }
void qo1_qo(RowBuilder& b) { b.add_if(le(qo1_total(b), 0.0), b.default_column(), 1.0F); }
void qo1_aint(RowBuilder& b) { qo1_stc_total(b, COMM, COMM_IN_DEMD); }
void qo1_ava(RowBuilder& b) { qo1_stc_total(b, ENDW, ENDW_IN_DEMD); }

void qfa1_qfe(RowBuilder& b) {
  for (std::int32_t e = 1; e <= kernel::size(ENDW); ++e)
    b.add_if(pos(ENDW_IN_FLOWS, e) == b.i(1), b.column(e, b.i(2), b.j(3)), -1.0F);
}
void qfa1_pint(RowBuilder& b) {
  const float s = qfa1_share(b);
  double sum = 0.0;
  for (std::int32_t k = 1; k <= kernel::size(COMM); ++k)
    if (pos(COMM_IN_FLOWS, k) == b.i(1)) sum += d(s);
  b.add(b.default_column(), -f(sum));
}
void qfa1_qint(RowBuilder& b) {
  double n = 0.0;
  for (std::int32_t k = 1; k <= kernel::size(COMM); ++k)
    if (pos(COMM_IN_FLOWS, k) == b.i(1)) n += 1.0;
  b.add(b.default_column(), -f(n));
}
void qfa1_pfa(RowBuilder& b) { qfa1_per_commodity(b, qfa1_share(b)); }
void qfa1_afa(RowBuilder& b) { qfa1_per_commodity(b, -(qfa1_share(b) - 1.0F)); }

// ---- m00196 ----
void pint_pfa(RowBuilder& b) { pint_per_commodity(b, -1.0F); }
void pint_afa(RowBuilder& b) { pint_per_commodity(b, 1.0F); }
void qfe_share(RowBuilder& b) { b.add(b.default_column(), qfe_s(b)); }
void qfe_minus_share(RowBuilder& b) { b.add(b.default_column(), -qfe_s(b)); }
void qfe_share_less_one(RowBuilder& b) { b.add(b.default_column(), -(qfe_s(b) - 1.0F)); }
void elasticity3(RowBuilder& b) { b.add(b.default_column(), b.coef<2>(1)(b.i(1), b.j(3))); }
void minus_elasticity3(RowBuilder& b) { b.add(b.default_column(), -b.coef<2>(1)(b.i(1), b.j(3))); }
void pfa3_pfd(RowBuilder& b) {
  b.add(b.default_column(), -(1.0F - b.coef<3>(1)(b.i(1), b.i(2), b.j(3))));
}

// ---- m00197 ----
void qca1_ps(RowBuilder& b) { b.add_if(qca1_made(b), b.default_column(), qca1_g(b)); }
void qca1_po(RowBuilder& b) { b.add_if(qca1_made(b), b.default_column(), -qca1_g(b)); }
void qca1_qo(RowBuilder& b) {
  double s = 0.0;
  for (std::int32_t k = 1; k <= kernel::size(COMM); ++k) s += d(b.coef<3>(1)(k, b.j(2), b.j(3)));
  const double pz = (qca1_made(b) ? 1.0 : 0.0) + (eq(s, 0.0) ? 1.0 : 0.0);
  b.add(b.default_column(), -f(pz));
}
void psa_toghg(RowBuilder& b) {
  for (std::int32_t k = 1; k <= kernel::size(SET96); ++k)
    b.add_if(pos(SET96_IN_SET5, k) == b.i(2), b.column(b.i(1), k, b.j(3)), -1.0F);
}
void pca_pds(RowBuilder& b) { b.add_if(pca_made(b), b.default_column(), -1.0F); }
void pca_qca(RowBuilder& b) { b.add_if(pca_made(b), b.default_column(), pca_e(b)); }
void pca_qc(RowBuilder& b) { b.add_if(pca_made(b), b.default_column(), -pca_e(b)); }
void y1_y(RowBuilder& b) { b.add(b.default_column(), at_region(b, 1) - at_region(b, 2)); }
void y1_indtax(RowBuilder& b) { b.add(b.default_column(), -(100.0F * at_region(b, 1))); }
void value(RowBuilder& b) { b.add(b.default_column(), at_region(b, 1)); }
void minus_value(RowBuilder& b) { b.add(b.default_column(), -at_region(b, 1)); }

// ---- m00198 ----
void ua_y(RowBuilder& b) { ua_division(b, 1, -1.0); }
void ua_pop(RowBuilder& b) { ua_division(b, 3, 1.0); }
void ua_p(RowBuilder& b) { ua_division(b, 5, 1.0); }
void ua_log(RowBuilder& b) {
  const double x = d(at_region(b, 1)) * b.loge(1, d(at_region(b, 2)));
  b.add(b.default_column(), -f(x));
}
void qpa_pop(RowBuilder& b) { b.add(b.default_column(), commodity_region(b, 1) - 1.0F); }
void qpa_yp(RowBuilder& b) { b.add(b.default_column(), -commodity_region(b, 1)); }
void qpa_ppa(RowBuilder& b) {
  for (std::int32_t k = 1; k <= kernel::size(COMM); ++k)
    b.add(b.column(k, b.j(2)), -b.coef<3>(1)(b.i(1), k, b.j(2)));
}

// ---- m00199 ----
void uep_yp(RowBuilder& b) {
  double s = 0.0;
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) s -= d(b.coef<2>(1)(c, b.j(1)));
  b.add(b.default_column(), -f(s));
}
void uep_share(RowBuilder& b) {
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    b.add(b.column(c, b.j(1)), -b.coef<2>(1)(c, b.j(1)));
}
void elasticity2(RowBuilder& b) { b.add(b.default_column(), commodity_region(b, 1)); }
void minus_elasticity2(RowBuilder& b) { b.add(b.default_column(), -commodity_region(b, 1)); }
void ppa1_ppd(RowBuilder& b) { b.add(b.default_column(), -(1.0F - commodity_region(b, 1))); }
void qga_pgov(RowBuilder& b) { b.add(b.default_column(), -(b.coef<1>(1)(b.j(2)) - 1.0F)); }
void pgov_pga(RowBuilder& b) {
  const std::int32_t r = b.j(1);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) {
    b.sum_index(2, c);
    const double q = b.divide(1, -d(b.coef<2>(1)(c, r)), d(b.coef<1>(2)(r)));
    b.add_guarded(b.column(c, r), f(q));
  }
}

}  // namespace production_rows
