// The row bodies of the compiled submatrices of equation groups m00236 to m00239: emission targets,
// greenhouse-gas tax rates and their gas groups, permit trade, tax revenue and the GHG-inclusive tax
// rates. One body per kind of row, shared by twin equations (the twins differ only in the index
// sets and coefficients of their table rows); constant entries need none.
#pragma once

#include <cstdint>

#include "model/frames/row_builder.hpp"

namespace ghg_tax_rows {

using submatrix_frame::RowBuilder;

// Set numbers the bodies index coefficients and columns over.
inline constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, SET19 = 19, SET20 = 20, GAS = 86, SRC = 89, SET90 = 90,
                              SECT = 92, SET93 = 93, SET95 = 95, SET96 = 96, SET103 = 103, SET898 = 898,
                              SET902 = 902, SET904 = 904, SET906 = 906, SET907 = 907;
// Subset maps the bodies read themselves.
inline constexpr std::int32_t SET20_IN_REG = 38, SET90_IN_SRC = 173, SET90_IN_COMM = 174, SET93_IN_SECT = 179,
                              SET96_IN_SET5 = 184, SET96_IN_SECT = 185, SET103_IN_REG = 202, SET103_IN_SET20 = 204,
                              SET898_IN_SET96 = 3421, SET904_IN_SET20 = 3439, SET907_IN_SET20 = 3444,
                              SET907_IN_REG = 3445;
inline constexpr std::int32_t GAS4 = 366;  // d_ghgtax_gas4, whose component c01081 gives

// ---- m00236: emission targets (rows over a target's sets) ----
void target_share(RowBuilder& b);        // rows (j, i): per (k, l), k inner: -(QGHGX c01068) / ID01(target(j, i))
void region_target_share(RowBuilder& b); // rows i: per (k, l, j), k inner: -(QGHGX c01068) / ID01(EMISREG_T(i))
void emisr_stock(RowBuilder& b);         // rows i of 902: per j of 96: -(c01069 EMISSR_T) / ID01(EMISR_T(i))
void emisr_flow(RowBuilder& b);          // the same over set 95 with c01070, EMISCR_T
void emisetr(RowBuilder& b);             // per k of 904 where SUM(EMISREG_T) > 0: -EMISREG_T / EMISETR_T, div 1
void emis_shk(RowBuilder& b);            // rows r of 906: where c01081(t) = r: -(QGHGX c01068) / ID01(EMIS_SHK(r))
void emis_df(RowBuilder& b);             // rows (g, r): where the weight over 96 > 0: / EMIS_DF(g, r), div 1
void emis_g1(RowBuilder& b);             // rows (g, f, s, r): where (1 - c01068) QGHGX > 0: / EMIS_G1, div 1
void emis_g2(RowBuilder& b);             // rows (g, s, r): where the sum over f > 0: / EMIS_G2(g, s, r), div 1
void emis_g3(RowBuilder& b);             // rows r: where the sum over (w, k, e) > 0: / EMIS_G3(r), div 1

// ---- E_d_ghgtaxA and B, rows (f, s, r); E_d_GHGTAX_GASG1 and 2, rows (a, b, e, r) ----
// The weight C of the row's last two indices (s or e of the middle set, r of set 20) is the first
// coefficient; the bodies serve both twin pairs.
void gas_weighted1(RowBuilder& b);   // per g at (g, f, K, r): -(1 - c01068) QGHGX / ID01(SUM(g': QGHGX))
void gas_weighted2(RowBuilder& b);   // the same at (g, K, r)
void gas_share1(RowBuilder& b);      // per g at (g, f, K, r): -(1 - c01068(g, K, r))
void gas_share2(RowBuilder& b);      // the same at (g, K, r)
void gas_group1(RowBuilder& b);      // rows (a, b, e, r): -(1 - c01068(a, q, r)) at (a, b, q, r)
void gas_group2(RowBuilder& b);      // the same at (a, q, r)
void rest_region(RowBuilder& b);     // -(1 - C) at r
void rest_scalar(RowBuilder& b);     // -(1 - C) at 1
void gas4(RowBuilder& b);            // -C at c01081(r), merged; c01081 checked against d_ghgtax_gas4 first
void domestic(RowBuilder& b);        // -(((1 - c01071) DOMTREG) C) at r
void international(RowBuilder& b);   // -(c01071 C) at 1

// ---- m00237: EMISSCQ_T, EMISRQ_T, NOMCTAX, DVCO2TRA1 ----
void emisscq_stock(RowBuilder& b);   // rows r of 902, per s of 96 where S96 + S95 > 0: / EMISSCQ_T(r), div 1
void emisscq_flow(RowBuilder& b);    // the same per t of 95, div 3
void emisrq(RowBuilder& b);          // per r of 904 where SUM(c01071 EMISRQ) > 0: / EMISRQ_T, div 1
void nomctax_int(RowBuilder& b);     // -c01071(p3439(r)) at 1
void permit_target(RowBuilder& b);   // (NOMCTAX(R) EMISREG_T(Q)) / 100 at Q
void permit_quantity(RowBuilder& b); // -((NOMCTAX(R) EMISRQ(i)) / 100) at i
void permit_tax(RowBuilder& b);      // -(EMISRQ(i) - EMISREG_T(Q)) at R

// ---- m00238: ETAXREVD and M, rows (f, s, r) ----
void etax_emissions(RowBuilder& b);  // per g: -((ETAXRATE 0.01) QGHGXD) at (g, f, s, r)
void etax_gasg(RowBuilder& b);       // per (g, k), k inner, where p38(k) = r: -QGHGXD at (g, f, s, k)

// ---- m00239: c_SUBSLACK, tfdghg, tfmghg, tpdghg, tpmghg ----
void subslack(RowBuilder& b);        // rows (p, q): per j of 898: -1 where p3421(j) = p at (j, q)
void tf_price(RowBuilder& b);        // rows (c, a, r): W = -((1/X L) T - 1) where X > 0.001, at (c, R)
void tf_quantity(RowBuilder& b);     // the same at (c, A(a), R)
void tf_revenue(RowBuilder& b);      // per f of 90: -(100/X) where G(f) = c, -0 elsewhere, at (F(f), B(a), R)
void tp_stock(RowBuilder& b);        // rows (c, r): per k of 907 W where M(k) = r, at (c, P(k))
void tp_flow(RowBuilder& b);         // per m of 103 W where N(m) = r, at (c, Q(m))
void tp_rate(RowBuilder& b);         // W = 1 - S (1/X Y) where X > 0.001, at (c, r')
void tp_revenue(RowBuilder& b);      // per (f, a), a inner: -(100/X) where G(f) = c, at (F(f), A(a), r')

}  // namespace ghg_tax_rows
