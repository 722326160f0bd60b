// The row bodies of the compiled submatrices of equation groups m00240 and m00241: the
// greenhouse-gas taxes on government purchases and on output (the only divisions), the retail
// purchases and their margins. The routine's row in the group table gives its equation, variable,
// index sets, subset maps and coefficients.
#pragma once

#include <cstdint>

#include "model/frames/row_builder.hpp"

namespace retail_rows {

using submatrix_frame::RowBuilder;

// Set numbers the bodies index coefficients and columns over.
inline constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, SET5 = 5, ENDW = 6, SET90 = 90, SET91 = 91, SET94 = 94, SET98 = 98, SET99 = 99,
                              SET101 = 101, SET103 = 103, SET104 = 104, SET912 = 912;
// Subset maps the bodies read themselves.
inline constexpr std::int32_t MARG_IN_COMM = 1, SET90_IN_SET89 = 173, SET90_IN_COMM = 174, SET91_IN_SET89 = 178, SET94_IN_SET92 = 180,
                              SET96_IN_SET92 = 185, SET98_IN_COMM = 191, SET101_IN_COMM = 193, SET103_IN_REG = 202,
                              SET104_IN_REG = 205,
                              SET912_IN_MARG = 3466, SET912_IN_SET911 = 3467;
// The share threshold of the tax conditions.
inline constexpr float threshold = 0.001F;

// ---- E_tgdghg, E_tgmghg: rows (c, r), r mapped into REG; coefficients 1 the base value, 2 the
// purchases, 3 the rate share ----
void gov_tax_share(RowBuilder& b);    // where P > 0.001: -((q TL) V - 1), q = 1/P
void gov_tax_revenue(RowBuilder& b);  // per (f, a) of sets 90, 94: -(q 100) where p174(f) = c and P > 0.001

// ---- E_toghg: rows (c, a, r), c into COMM, a into set 5, r into REG; coefficients 1 MAKES,
// 2 MAKEB, 3 TO_L; the condition tests MAKES and the quotient divides by MAKEB ----
void output_tax_ps(RowBuilder& b);    // -(S (q TL) - 1), q = 1/B, division 1
void output_tax_qca(RowBuilder& b);   // the same, division 3
void output_tax_to(RowBuilder& b);    // the same, division 5
void output_tax_revenue(RowBuilder& b);  // per fx of set 91: q 100, q = -1/B, division 7
void output_tax_subsidy(RowBuilder& b);  // at (a, r): q 100, q = 1/B, division 9

// ---- E_tqrp: rows k, k mapped into REG ----
void retail_shares(RowBuilder& b);    // per (c, j) of COMM and set 99, c inner: -C(c, j, k)

// ---- m00241 ----
// E_qrp, rows (j, k): per c: -C(c, j, k'); E_qnp, rows (j, m, k): per c at (c, j, m, k): -C(c, j, m, k').
void retail_margin_shares(RowBuilder& b);
void margin_demand_shares(RowBuilder& b);
// E_qmargm, E_qmargd, rows (i, j, m, k), i into COMM, m into COMM, k into REG; coefficients 1 the
// margin value x at (i', j, m, k), 2 c01118 at i', 3 the margin shares at (i, j, l, k).
void margin_prices(RowBuilder& b);        // where x > 0: S at (m', k'), then per l: -(S C(l)) at (l', k'), merged
void margin_source_quantity(RowBuilder& b);  // where x > 0: -1 at (i', j, k')
void margin_own(RowBuilder& b);           // 1 at (i', j, m, k)
// E_qrpm, E_qrpd, rows (i, j, k); coefficients 1 the margin base x at (i', j, k'), 2 c01119 at i'.
void conditional_share(RowBuilder& b);    // where x > 0: S at the default column
void conditional_minus_one(RowBuilder& b);  // where x > 0: -1
void conditional_minus_share(RowBuilder& b);  // where x > 0: -S
void conditional_one_less(RowBuilder& b);   // where x > 0: -(S - 1) at (i', j, k)
// E_mmpds, rows (i, j, k): per m of set 98: -C(i, j, m, k) at pds (m', k') or at the margins (i', j, m, k).
void margin_mix_prices(RowBuilder& b);
void margin_mix_margins(RowBuilder& b);

// ---- m00242 ----
// E_qpm3, E_qpd3, rows (i, j) of COMM and set 103 (j into REG): per n of set 101 at (n', j'), the
// entry where n' = i, else 0; coefficient 1 c01119 at i.
void member_share(RowBuilder& b);         // S(i)
void member_minus_one(RowBuilder& b);     // -1
void member_minus_share(RowBuilder& b);   // -S(i)
// E_ppmb, E_ppdb, rows (i, j) of set 101 (into COMM) and set 103 (into REG); coefficient 1 the
// margin share M(i, j), 2 the type shares T(i', k, j).
void own_price_share(RowBuilder& b);      // -(1 - M(i, j)) at (i', j')
void type_price_shares(RowBuilder& b);    // per k of set 99 at (i', k, j'): -(T M)
void type_margin_shares(RowBuilder& b);   // per k at (i', k, j), j unmapped: T M
// E_qpma, E_qpda, rows (i, j) as E_ppmb; coefficient 1 the purchases P(i', j'), 2 ESUBDS.
void purchase_elasticity(RowBuilder& b);        // where P > 0: E(i', j')
void purchase_minus_elasticity(RowBuilder& b);  // where P > 0: -E(i', j')
void purchase_minus_one(RowBuilder& b);         // where P > 0: -1

// ---- m00243 ----
// E_ppa2, rows (i, j) of COMM and set 103: per n of set 101 at (n', j') where n' = i; coefficient
// 1 PMSHR at (i, j').
void domestic_share(RowBuilder& b);     // -(1 - PMSHR)
void imported_share(RowBuilder& b);     // -PMSHR
// E_qds3, rows (i, j) of set 101 and set 103 mapped: -C(i', j') and per k of set 5 -C(i', k, j').
void minus_at_source(RowBuilder& b);
void minus_by_purpose(RowBuilder& b);
// E_pds3, rows (i, j) of set 911 (into COMM) and set 103: qst per k of set 912 (E_pds1's form).
void pds3_qst(RowBuilder& b);

// ---- m00244: rows j of REG ----
void margin_price_terms(RowBuilder& b);  // per k of set 3 at (p1(k), j): -VST(k, j)
void export_weight(RowBuilder& b);       // SUM(s, SUM(c, VFOB(c, j, s))) + SUM(k, VST(k, j)) in double
void import_weight(RowBuilder& b);       // SUM(s, SUM(c, VCIF(c, s, j))) in double

// ---- m00245, m00246: the tax-revenue decomposition, rows i of REG. The price and quantity parts
// run the bodies of the value part's routines of the same variables. Coefficients in increasing
// number; X - Y below is coefficient 2 less coefficient 1. ----
void block_difference(RowBuilder& b);      // per (j, k) of COMM and set 5, j inner, at (j, k, i): -(X - Y)
void endowment_self(RowBuilder& b);        // per (j, k) of set 6 and set 5: -(E - E)
void endowment_difference(RowBuilder& b);  // per (j, k) of set 6 and set 5: -((P + E) - E)
void vector_difference(RowBuilder& b);     // per j at (j, i): -(X - Y)
// Per (p, j), j inner, over set 103 (map 202) or set 104 (map 205), at (j, m(p)): the entry where
// m(p) = i, else the constant 0.
void difference_set103(RowBuilder& b);     // -(X - Y)
void difference_set104(RowBuilder& b);
void value_set103(RowBuilder& b);          // C(j, i)
void minus_value_set103(RowBuilder& b);    // -C(j, i)
void minus_value_set104(RowBuilder& b);
// pds: the set-104 part C3 = VDPB(j, i), then merged per j at (j, i): D2 + (D1 + VDGB) in double,
// D1 = SUM(k, VDFB(j, k, i)), D2 = SUM(t, VXSB(j, i, t)). The price part enters -S, S the same sum
// of the terms each subtracted from 0: a kept zero total is -0.0 there, +0.0 in the value part.
void domestic_tax_value(RowBuilder& b);
void domestic_tax_price(RowBuilder& b);
// pms: the set-104 part VMPB(j, i), then merged per j at (j, i): D1 + VMGB in double, D1 = SUM(k, VMFB);
// the price part as for pds.
void imported_tax_value(RowBuilder& b);
void imported_tax_price(RowBuilder& b);
// qxs: per (t, j) at (j, i, t): -(VFOB - VXSB)(j, i, t); then merged at (j, t, i): -(VMSB - VCIF)(j, t, i).
void trade_tax_value(RowBuilder& b);

}  // namespace retail_rows
