// The row bodies of the compiled submatrices of equation groups m00205 to m00210: one body per kind
// of row, shared by every routine whose rows compute the same entries (constant entries need
// none); the routine's row in the group tables gives its equation, variable, index sets, subset
// maps and coefficients, the integer switch c00186 among them.
#pragma once

#include <cstdint>

#include "model/frames/row_builder.hpp"

namespace investment_rows {

using submatrix_frame::RowBuilder;

// Set numbers the bodies index coefficients and columns over.
inline constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, SET5 = 5, ENDW = 6, SET7 = 7, SET10 = 10, FLOWS = 35,
                              SET96 = 96, SET101 = 101, SET113 = 113;
// Subset maps the bodies read themselves.
inline constexpr std::int32_t MARG_IN_COMM = 1, SET7_IN_ENDW = 3, SET7_IN_SET10 = 9, ENDW_IN_FLOWS = 80,
                              SET96_IN_SET5 = 184, SET113_IN_SET101 = 233, SET113_IN_COMM = 234,
                              SET113_IN_FLOWS = 237;

// 1 - c: direct within +-1,000,000,000, otherwise through kqintop (1 and the run's integer flag
// on overflow).
std::int32_t one_less(std::int32_t c);

// ---- m00205: E_kb, E_roreA, E_qinvA, E_globalcgdsA, E_psave, E_pcgdswld, E_del_taxrout ----
void kb_qe(RowBuilder& b);             // per e of set 7: -VES(p3(e), r) / GROSSCAP(r), division 1
void qinv_kb(RowBuilder& b);           // -(REAL(1 - c00186) VDEP) / NETINV, division 1
void qinv_qinv(RowBuilder& b);         // (REAL(1 - c00186) REGINV) / NETINV, division 3
void qinv_globalcgds(RowBuilder& b);   // REAL(-(1 - c00186))
void switch_value(RowBuilder& b);      // REAL(c00186)
void minus_switch(RowBuilder& b);      // REAL(-c00186)
void one_less_switch(RowBuilder& b);   // REAL(1 - c00186)
void global_kb(RowBuilder& b);         // per r: (VDEP(r) REAL(c00186)) / GLOBINV, division 1
void global_qinv(RowBuilder& b);       // per r: -(REGINV(r) REAL(c00186)) / GLOBINV, division 3
void global_rore(RowBuilder& b);       // per r: -(REAL(1 - c00186) NETINV(r)) / GLOBINV, division 5
void psave_pinv(RowBuilder& b);        // -1 at r, then per s: -(NETINV(s) - SAVE(s)) / GLOBINV, merged
void pcgdswld_pinv(RowBuilder& b);     // per r: -NETINV(r) / GLOBINV, division 1
void selected_sum(RowBuilder& b);      // per (c, g), g inner: -SUM(n, set 5: C(c, n, r) where n = p184(g))

// ---- rows over REG or a subset of it, the coefficient at the row's position in REG ----
void hundred_value(RowBuilder& b);     // 100 C(r)

// ---- m00206: E_del_taxrfu1, E_del_taxriu1, E_del_taxrpc1a, E_del_taxrpc1b ----
void use_tax(RowBuilder& b);           // per (b, a), b inner: -ETAX(b, a, s)
void use_value(RowBuilder& b);         // per (b, a), b inner: -VFP(p80(b), a, s)
void sum_over_set5(RowBuilder& b);     // per c: -SUM(k, set 5: C(c, k, r))
void minus_by_commodity(RowBuilder& b);  // per c: -C(c, s)

// ---- m00207: E_del_taxrexp, E_del_taxrimp1 ----
void sum_over_destination(RowBuilder& b);  // per c: -SUM(k, REG: C(c, r, k))
void sum_over_source(RowBuilder& b);       // per c: -SUM(a, REG: C(c, a, s))
void minus_by_source(RowBuilder& b);       // per (c, a), c inner: -C(c, a, s)

// ---- m00208, m00209: E_psw, E_vgdp, E_pgdp, E_qgdp, E_pgdpwrld ----
void margin_prices(RowBuilder& b);     // per j of set 3 at (p1(j), r): -VST(j, r)
void minus_total(RowBuilder& b);       // -SUM(k, COMM: VIP(k, r))
void exports_imports(RowBuilder& b);   // -VFOB(c, r, s) at (c, r, s), then VCIF(c, s, r) at (c, s, r), merged
void gdp_total(RowBuilder& b);         // SUM(r, REG: GDP(r))

// ---- E_vxwfob, E_pxw, E_qxw: rows (i, r) ----
void fob_margin_price(RowBuilder& b);    // per j at (p1(j), r): -VST(j, r) where VXW(i, r) > 0 and p1(j) = i
void fob_margin_quantity(RowBuilder& b); // the same at (j, r)
void fob_flow(RowBuilder& b);            // per s at (i, r, s): -VFOB(i, r, s) where VXW(i, r) > 0
void margin_price(RowBuilder& b);        // per j at (p1(j), r): -VST(j, r) where p1(j) = i
void margin_quantity(RowBuilder& b);     // the same at (j, r)

// ---- the index equations' own variables ----
void own_id01(RowBuilder& b);          // ID01(C) at the row's own element

// ---- E_valuewu, E_pwu: rows c of set 113 ----
void world_use_flow(RowBuilder& b);    // per (m, k), m inner, at (p237(c), m, k): -VFP(p237(c), m, k)
void world_use_final(RowBuilder& b);   // per k at (p234(c), k): -C(p234(c), k)
void world_use_investment(RowBuilder& b);  // per k at k: -VIP(p234(c), k)
void world_use_value(RowBuilder& b);   // VWOU(p233(c))

}  // namespace investment_rows
