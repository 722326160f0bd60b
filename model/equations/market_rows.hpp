// The row bodies of the compiled submatrices of equation groups m00200 to m00204 that the bodies
// of m00195 to m00199 do not already compute (those are reused: the commodity-by-region
// elasticities and 1 - share forms); the routine's row in the group tables gives its equation,
// variable, index sets, subset maps and coefficients.
#pragma once

#include <cstdint>

#include "model/equations/production_rows.hpp"

namespace market_rows {

using submatrix_frame::RowBuilder;

// Set numbers the bodies index coefficients and columns over.
inline constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, SET5 = 5, ENDW = 6, SET7 = 7, SET96 = 96, SET103 = 103,
                              SET104 = 104, SET111 = 111;
// Subset maps the bodies read themselves.
inline constexpr std::int32_t SET7_IN_ENDW = 3, SET8_IN_ENDW = 4, SET9_IN_ENDW = 5, SET7_IN_SET10 = 9,
                              SET96_IN_SET5 = 184, SET103_IN_REG = 202, SET104_IN_REG = 205, SET111_IN_MARG = 227,
                              SET111_IN_SET67 = 228;

// ---- m00200: E_pinv, E_qxsA (with the forms of m00199 for E_qgmA, E_pga, E_qimA, E_pia) ----
void pinv_pia(RowBuilder& b);          // per c of COMM: -VIP(c, r) / REGINV(r), division 1
void minus_less_one3(RowBuilder& b);   // -(C(i, S) - 1), rows (i, r, k), S the last row index's position

// ---- m00201: E_qst, E_pt, E_qds1 ----
void qst_pds(RowBuilder& b);           // c00165(m), m the margin of the row
void pt_pds(RowBuilder& b);            // per r of REG at (c, r): -VTSUPPSHR(m, r)
void qds1_qfd(RowBuilder& b);          // per k of set 5: -FDCSHR(j, k, m)

// ---- m00202: E_pds1 (S = the sum of MAKES(c, ., m) over set 5 in double precision) ----
void pds1_pds(RowBuilder& b);          // 1 where S <= 0
void pds1_qxs(RowBuilder& b);          // per t of REG: -XSSHR(c, m, t) where S > 0
void pds1_qst(RowBuilder& b);          // per t of set 111: -STSHR(u(t), m) where S > 0 and t is the row's j
// The same per t of `set`, whose maps lead into MARG and into the rows' first set (E_pds3 too).
void pds_qst(RowBuilder& b, std::int32_t set, std::int32_t in_marg, std::int32_t in_rows);
void pds1_qds(RowBuilder& b);          // -DSSHR(c, m) where S > 0
void pds1_one(RowBuilder& b);          // 1 where S > 0
void pds1_minus_one(RowBuilder& b);    // -1 where S > 0

// ---- m00202: the membership forms of E_pfd, E_pfm, E_ppd, E_ppm ----
void ghg_member(RowBuilder& b);        // per t of set 96 at (c, t, r): -1 where t is the row's set-5 element
void member_set104(RowBuilder& b);     // per k of set 104 at (c, m(k)): -1 where m(k) is the row's region
void member_set103(RowBuilder& b);     // per k of set 103 at (c, m(k)): -1 where m(k) is the row's region

// ---- m00203, m00204: endowment supply ----
void minus_share_per_set5(RowBuilder& b);  // per e of set 5 at (n, e, m): -C(n, e, m)
void qes1_pes(RowBuilder& b);          // 1 where EVFB(n, y, z) > 0, n through set 8's map into ENDW
void qes1_qes(RowBuilder& b);          // 1 where EVFB(n, y, z) <= 0
void qes1_pe(RowBuilder& b);           // -1 where EVFB(n, y, z) > 0
void qes2_pes(RowBuilder& b);          // C(n, m), n through set 9's map into ENDW
void qes2_pe(RowBuilder& b);           // -C(n, m)

// ---- m00204: E_peb1, E_peb3, E_ke, E_rental ----
void peb_qes(RowBuilder& b);           // -1 where EVFB(e, a, m) > 0
void peb_peb(RowBuilder& b);           // 1 where EVFB(e, a, m) <= 0
void peb_qfe(RowBuilder& b);           // 1 where EVFB(e, a, m) > 0
void ke_kb(RowBuilder& b);             // -(1 - INVKERATIO(r))
void rental_pe(RowBuilder& b);         // per e of set 7: -VES(e, r) / GROSSCAP(r), division 1

}  // namespace market_rows
