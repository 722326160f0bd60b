// The row bodies of the compiled submatrices of equation groups m00230 to m00232 (land demand and
// supply, the land supply curve, endowment supply and the land-transformation tree); the routine's
// row in the group tables gives its equation, variable, index sets, subset maps and coefficients.
#pragma once

#include <cstdint>

#include "model/equations/production_rows.hpp"
#include "model/frames/row_builder.hpp"

namespace land_rows {

using submatrix_frame::RowBuilder;

// Sets the bodies index coefficients and columns over.
inline constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6, SET10 = 10, SET17 = 17, SET41 = 41, SET43 = 43,
                              SET45 = 45, SET134 = 134, SET135 = 135, SET872 = 872, SET873 = 873, SET874 = 874,
                              SET895 = 895;

// The guarded power of the land supply curve: a positive base takes the real power; a zero base
// gives 0 for a positive exponent and fails otherwise (11 for 0, 12 below 0, 14 for a NaN); a
// negative or NaN base fails for the exponent 0 (13), takes the integer power for a whole exponent
// within 32 bits and fails otherwise (14). A failure records the first one and gives 1.0.
double curve_power(RowBuilder& b, std::int32_t powno, double base, float exponent);

// ---- m00230: E_qe3, E_p_tldemA, E_p_landsupplyA, E_p_ldem, E_p_agrildem, E_p_grassldem ----
void qe3_pfactreal(RowBuilder& b);       // per k of set 5: -SHRLAND(a1, k, R)
void tldem_share(RowBuilder& b);         // per l of set 17: -LDEM(a1, l, a2) / S where S > 0
void landsupply_asymptote(RowBuilder& b);  // -ASYMPTOTE(map 94) / LANDSUPPLY(map 98), division 1
void landsupply_elasticity(RowBuilder& b);  // -LANDELAST(a1)
void agrildem_ldem(RowBuilder& b);       // per l, m of set 134: -LDEM where AGRILDEM > 0
void grassldem_ldem(RowBuilder& b);      // per l, m of set 135: -LDEM where GRASSLDEM > 0
void aglandsupply_ldem(RowBuilder& b);   // per l, m of set 5: -LDEM where AGLANDSUPPLY > 0
void own_total(RowBuilder& b);           // A where A > 0, 1 where A = 0

// ---- m00231: E_p_lprice, E_d_z1 .. E_d_b1, E_pebB ----
void lprice_pe(RowBuilder& b);           // 1 where LANDTYPES = 0
void lprice_ldem(RowBuilder& b);         // per k of set 5: -LDEM(k, a1, R) where LANDTYPES > 0
void lprice_lfor(RowBuilder& b);         // -(AGLANDL_sh(a1, R) 100) where LANDTYPES > 0
void lprice_landsupply(RowBuilder& b);   // LANDTYPES where LANDTYPES > 0
void z1_b1(RowBuilder& b);               // -(G - (G / GI)^H)(Z1 + 1)
void z1_g1(RowBuilder& b);               // -(B - (G / GI)^H B H / G)(Z1 + 1)
void z2_b1(RowBuilder& b);               // -(G - 0.5)(Z2 + 1)
void minus_b_z(RowBuilder& b);           // -(Z + 1) B, Z the row's second coefficient
void z3_landsupply(RowBuilder& b);       // (Z3 + 1) LANDSUPPLY / LANDSUPPLYI B 0.01, division 1
void z3_b1(RowBuilder& b);               // -(G - LANDSUPPLY / LANDSUPPLYI)(Z3 + 1), division 3
void landsupplyb_lprice(RowBuilder& b);  // LPRICE 0.01 / LPRICEI, division 1
void landsupplyb_a1(RowBuilder& b);      // -1 / Z3, division 3
void landsupplyb_z3(RowBuilder& b);      // A1 / Z3^2, division 5
void minus_a_over_z(RowBuilder& b);      // -A1 / Z, division 1
void peb_peb(RowBuilder& b);             // 1 where EVFB > 0
void peb_qfe(RowBuilder& b);             // 1 where EVFB <= 0
void peb_pe(RowBuilder& b);              // -1 where EVFB > 0

// ---- m00232: E_qesX .. E_pds6 ----
void minus_evfb(RowBuilder& b);          // per k of set 5: -EVFB(j1, k, j2)
void evfb_total(RowBuilder& b);          // the sum of EVFB over set 5
void evfb_total_id01(RowBuilder& b);     // ID01 of that sum
void qes2b_pes(RowBuilder& b);           // c00179 where REVSHR > 0
void qes2b_slack(RowBuilder& b);         // 1 where REVSHR > 0
void qes2b_pe(RowBuilder& b);            // -c00179 where REVSHR > 0
void qes2b_qe(RowBuilder& b);            // -1 where REVSHR > 0
void cetland_minus_one(RowBuilder& b);   // -1 at the node of map 3370
void cetland_one(RowBuilder& b);         // 1 at the node of map 3370
void pcetlandb_pcetland(RowBuilder& b);  // 1 at the own node, minus the nine terms' shares
void qcetland_qe(RowBuilder& b);         // per k of set 17: minus the membership in set 874
void qcetland_qcetland(RowBuilder& b);   // 1 at the node, minus the parent counts at the children
void qcetland_pcetland(RowBuilder& b);   // the nest sums at the parents, minus them at the children
void pair_minus_one(RowBuilder& b);      // -1 at the pair named by c01047, c01048

}  // namespace land_rows
