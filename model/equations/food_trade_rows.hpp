// The row bodies of the compiled submatrices of equation groups m00211 to m00217 and of equations
// 218 to 222: one body per kind of row, shared by every routine whose rows compute the same entries
// (constant entries need none); the routine's row in the group tables gives its equation, variable,
// index sets, subset maps and coefficients.
#pragma once

#include <cstdint>

#include "model/frames/row_builder.hpp"

namespace food_trade_rows {

using submatrix_frame::RowBuilder;

// Set numbers the bodies index coefficients and columns over.
inline constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, SET6 = 6, SET10 = 10, SET16 = 16, SET20 = 20,
                              FLOWS = 35, SET149 = 149, SET154 = 154, SET158 = 158, SET159 = 159;
// Subset maps the bodies read themselves.
inline constexpr std::int32_t SET3_IN_COMM = 1, SET9_IN_SET10 = 7, SET16_IN_SET6 = 26, SET20_IN_REG = 38,
                              COMM_IN_FLOWS = 77, ENDW_IN_FLOWS = 80, SET83_IN_SET20 = 167;

// ---- m00211: E_qmwcom, E_qow, E_qowu, E_del_tbalc, E_del_tbal, E_pm_cr, E_c1_cr ----
void id01_value(RowBuilder& b);          // ID01(C(i)), C over COMM
void qowu_qfa(RowBuilder& b);            // per r of REG, k of set 5: -VFP(c, k, r), c the row's mapped position
void qowu_use(RowBuilder& b);            // per r of REG: -C(c, r)
void qowu_own(RowBuilder& b);            // VWOU(c)
void minus_hundredth2(RowBuilder& b);    // -C(i, r) / 100
void hundredth2(RowBuilder& b);          // C(i, r) / 100
void minus_hundredth1(RowBuilder& b);    // -C(r) / 100
void hundredth1(RowBuilder& b);          // C(r) / 100
void pm_cr_pt(RowBuilder& b);            // per m of set 3: -SMT_CR(m, r) where map1(m) = i, else 0
void minus_margin(RowBuilder& b);        // -(SX_CR(i, r) - SM_CR(i, r))
void margin(RowBuilder& b);              // SX_CR(i, r) - SM_CR(i, r)

// ---- m00212: E_af_food_ser, E_afaB; rows (k, j, i), r = M_38(i) ----
void food_qo(RowBuilder& b);             // -N(k), the count of m of COMM with M_77(m) = k
void food_qpa(RowBuilder& b);            // per m of COMM, column (m, r): 1 where M_77(m) = k, else 0
void food_slack(RowBuilder& b);          // per m of COMM, column (m, j, i): -1 where M_77(m) = k, else 0
void afab_w(RowBuilder& b);              // -(1 - DUM_SER(k, j))
void afab_ascale(RowBuilder& b);         // -((1 - DUM_SER(k, j)) ASCALE(k, j, i))
void afab_iland(RowBuilder& b);          // -((1 - DUM_SER(k, j)) DUM_I_LAND(k))
void afab_gland(RowBuilder& b);          // -((1 - DUM_SER(k, j)) DUM_G_LAND(j))

// ---- m00213: E_qinvB (rows (r, w), p = M_151(r)), E_walrasshift, E_globalcgdsB, E_qes4, E_qgmB ----
void qinv_kb(RowBuilder& b);             // -D VDEP(p) / NETINV(p), division 1; D = 1 - c00186
void qinv_minus_d(RowBuilder& b);        // -D
void qinv_qinv(RowBuilder& b);           // D REGINV(p) / NETINV(p), division 3
void qinv_rore(RowBuilder& b);           // c00186
void qinv_rorg(RowBuilder& b);           // -c00186
void qinv_slack(RowBuilder& b);          // D REGINV(p) / NETINV(p) - c00186, division 5
void qinv_shift(RowBuilder& b);          // c00186 + D
void walras_rore(RowBuilder& b);         // per r of set 20: -NETINV(M_38(r)) / GLOBINV, division 1
void global_kb(RowBuilder& b);           // per r of set 20: VDEP(M_38(r)) / GLOBINV, division 1
void global_qinv(RowBuilder& b);         // per r of set 20: -REGINV(M_38(r)) / GLOBINV, division 3
void qes4_pes(RowBuilder& b);            // c00179(a, m) where REVSHR(a, j, m) > 0
void qes4_slack(RowBuilder& b);          // 1 where REVSHR(a, j, m) > 0
void qes4_pe(RowBuilder& b);             // at (b, m): -c00179(a, m) where REVSHR(a, j, m) > 0
void qes4_qe(RowBuilder& b);             // at (b, m): -1 where REVSHR(a, j, m) > 0

// ---- two-index conditions: first coefficient tested at (c, m), the second the value ----
void if2_value(RowBuilder& b);           // C2(c, m) where C1(c, m) > 0
void if2_minus_value(RowBuilder& b);     // -C2(c, m) where C1(c, m) > 0
void if2_minus_one(RowBuilder& b);       // -1 where C1(c, m) > 0

// ---- m00214: E_qpd2, E_qpm2, E_qfmB, E_qxsB, E_qtmfsdB ----
void value2(RowBuilder& b);              // C(c, k)
void minus_value2(RowBuilder& b);        // -C(c, k)
void qfm_pfm(RowBuilder& b);             // ESUBDS(c, k) where VMFB(c, a, k) > 0
void qfm_pfa(RowBuilder& b);             // at M_77(c): -ESUBDS(c, k) where VMFB(c, a, k) > 0
void qfm_qfa(RowBuilder& b);             // at M_77(c): -1 where VMFB(c, a, k) > 0
void qxs_minus_value(RowBuilder& b);     // -ESUBMS(c, k) where VXSB(c, s, k) > 0
void qxs_value(RowBuilder& b);           // ESUBMS(c, k) where VXSB(c, s, k) > 0
void qxs_minus_one(RowBuilder& b);       // -1 where VXSB(c, s, k) > 0
void qxs_ams(RowBuilder& b);             // -(ESUBMS(c, k) - 1) where VXSB(c, s, k) > 0
void tmfsd_minus_one(RowBuilder& b);     // -1 where VTMUSESHR(t, c, s, d) > 0
void tmfsd_one(RowBuilder& b);           // 1 where VTMUSESHR(t, c, s, d) > 0

// ---- m00215: E_qpcpeq, E_qfbdg, E_apfbdgs, E_tfbdgs, E_qpaB, E_ap_ave, E_ap ----
void qpcpeq_qpd(RowBuilder& b);          // -1 where SELVAR(s, r) = 0
void qpcpeq_pop(RowBuilder& b);          // 1 where SELVAR(s, r) = 0 or 1
void qpcpeq_qpms(RowBuilder& b);         // -1 where SELVAR(s, r) = 1
void qfbdg_qpcpeq(RowBuilder& b);        // per (a, b, s): -V(a, b, s)
void qfbdg_own(RowBuilder& b);           // ID01(Q_FBDG(f, r)) at (f, r)
void fbdg_parts(RowBuilder& b);          // per f of set 159, at (f, r): -U(f)
void fbdg_total(RowBuilder& b);          // ID01(T) at (M_330(k), r)
void qpa_pop(RowBuilder& b);             // EY(c, R) - 1
void qpa_yp(RowBuilder& b);              // -EY(c, R)
void qpa_ppa(RowBuilder& b);             // per c' of COMM: -EP(c, c', R)
void ap_ave_ap(RowBuilder& b);           // per c of COMM, at (c, r): -VPP(c, R)
void ap_ave_own(RowBuilder& b);          // SUM(c, COMM: VPP(c, R)) at r
void ap_dummy(RowBuilder& b);            // -C(c, R) at r

// ---- m00216: shares over the commodity set of the summation index j (its map into COMM) ----
void shares_total(RowBuilder& b);        // SUM(j: SHR(j, r))
void shares_each(RowBuilder& b);         // per j, at (M(j), r): -SHR(j, r)
void shares_vpp(RowBuilder& b);          // per j, at (M(j), r): -VPP(M(j), r)
void slack_pop(RowBuilder& b);           // V(r) W
void slack_yp(RowBuilder& b);            // -(V(r) W)

// ---- equations 218 to 222 ----
void labforce_qfe(RowBuilder& b);        // per i of set 5, at (M_26(j), i, r): -QLAB(j, i, r)
void labforce_own(RowBuilder& b);        // SUM(i, set 5: QLAB(j, i, r))
void composite_each(RowBuilder& b);      // per i of the summation set, at (M(i), j, m) or (i, j, m): -C(i, j, m)

}  // namespace food_trade_rows
