// The row bodies of the compiled submatrices of equation groups m00195 to m00199: one body per kind
// of row, shared by every routine whose rows compute the same entries; the routine's row in the
// group tables gives its equation, variable, index sets, subset maps and coefficients.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "model/frames/kernel.hpp"
#include "model/frames/row_builder.hpp"

namespace production_rows {

using submatrix_frame::RowBuilder;

// Set numbers the bodies index coefficients and columns over.
inline constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6, DEMD = 12, FLOWS = 35, SET96 = 96;
// Subset maps the bodies read themselves: COMM and ENDW in DEMD, COMM and ENDW in FLOWS, set 96 in set 5.
inline constexpr std::int32_t COMM_IN_DEMD = 12, ENDW_IN_DEMD = 11, COMM_IN_FLOWS = 77, ENDW_IN_FLOWS = 80,
                              SET96_IN_SET5 = 184;


inline double d(float x) { return static_cast<double>(x); }
inline float f(double x) { return static_cast<float>(x); }

// ---- m00195: ZEROUPDATE1, E_qintA, E_qvaA, E_qo1, E_qfa1 ----
void minus_share(RowBuilder& b);        // -c00106(j, R)
void share(RowBuilder& b);              // c00106(j, R)
void share_less_one(RowBuilder& b);     // -(c00106(j, R) - 1)
void qo1_pfe(RowBuilder& b);            // per f of ENDW: -STC(e(f), i, r') where D > 0
void qo1_one(RowBuilder& b);            // 1 where D > 0
void qo1_qo(RowBuilder& b);             // 1 where D <= 0
void qo1_aint(RowBuilder& b);           // SUM(k, COMM: STC(c(k), i, r')) where D > 0
void qo1_ava(RowBuilder& b);            // SUM(f, ENDW: STC(e(f), i, r')) where D > 0
void qo1_pfa(RowBuilder& b);            // per k of COMM: -STC(c(k), i, r') where D > 0
void qo1_afa(RowBuilder& b);            // per k of COMM: STC(c(k), i, r') where D > 0
void qo1_afe(RowBuilder& b);            // per f of ENDW: STC(e(f), i, r') where D > 0
void qo1_slack(RowBuilder& b);          // -1 where D > 0
void qfa1_qfe(RowBuilder& b);           // per f of ENDW: -1 where q(f) = j
void qfa1_pint(RowBuilder& b);          // minus the sum of s over the k with p(k) = j
void qfa1_qint(RowBuilder& b);          // minus the number of k with p(k) = j
void qfa1_pfa(RowBuilder& b);           // per k of COMM: s where p(k) = j
void qfa1_afa(RowBuilder& b);           // per k of COMM: -(s - 1) where p(k) = j

// ---- m00196: E_pint, E_qfeA, E_qfdA, E_qfmA, E_pfa3 ----
void pint_pfa(RowBuilder& b);           // per c of COMM at p(c): -INTSHR(c, a, r)
void pint_afa(RowBuilder& b);           // per c of COMM at p(c): INTSHR(c, a, r)
void qfe_share(RowBuilder& b);          // c00111(a, R)
void qfe_minus_share(RowBuilder& b);    // -c00111(a, R)
void qfe_share_less_one(RowBuilder& b); // -(c00111(a, R) - 1)
void elasticity3(RowBuilder& b);        // c00104(c, R), rows (c, a, R)
void minus_elasticity3(RowBuilder& b);  // -c00104(c, R), rows (c, a, R)
void pfa3_pfd(RowBuilder& b);           // -(1 - FMSHR(c, a, r))

// ---- m00197: E_qca1, E_psA, E_pca, E_y1 ----
void qca1_ps(RowBuilder& b);            // c00116(a, r) where MAKES(i, a, r) > 0
void qca1_po(RowBuilder& b);            // -c00116(a, r) where MAKES(i, a, r) > 0
void qca1_qo(RowBuilder& b);            // -(P + Z)
void psa_toghg(RowBuilder& b);          // per k of set 96: -1 where g(k) = a
void pca_pds(RowBuilder& b);            // -1 where MAKEB(i, a, r) > 0
void pca_qca(RowBuilder& b);            // ESUBQ(i, r) where MAKEB(i, a, r) > 0
void pca_qc(RowBuilder& b);             // -ESUBQ(i, r) where MAKEB(i, a, r) > 0
void y1_y(RowBuilder& b);               // INCOME(R) - INDTAX(R)
void y1_indtax(RowBuilder& b);          // -(100 INCOME(R))

// ---- over REG alone: E_y1, E_dpsumA, E_upA ----
void value(RowBuilder& b);              // C(j)
void minus_value(RowBuilder& b);        // -C(j)

// ---- m00198: E_uA, E_qpaA ----
void ua_y(RowBuilder& b);               // -1 / UTILELAS(j), division 1
void ua_pop(RowBuilder& b);             // 1 / UTILELAS(j), division 3
void ua_p(RowBuilder& b);               // 1 / UTILELAS(j), division 5
void ua_log(RowBuilder& b);             // -(DPAR(j) LOGE(UTIL(j))), LOGE 1
void qpa_pop(RowBuilder& b);            // EY(c, j) - 1
void qpa_yp(RowBuilder& b);             // -EY(c, j)
void qpa_ppa(RowBuilder& b);            // per k of COMM: -EP(c, k, j)

// ---- m00199: E_ueprivA, E_qpd1, E_qpm1, E_ppa1, E_qga, E_pgov ----
void uep_yp(RowBuilder& b);             // SUM(c, COMM: XWCONSHR(c, j)), subtracted from 0 and negated
void uep_share(RowBuilder& b);          // per c of COMM: -XWCONSHR(c, j)
void elasticity2(RowBuilder& b);        // C(c, j), rows (c, j)
void minus_elasticity2(RowBuilder& b);  // -C(c, j), rows (c, j)
void ppa1_ppd(RowBuilder& b);           // -(1 - PMSHR(c, j))
void qga_pgov(RowBuilder& b);           // -(c00145(r) - 1)
void pgov_pga(RowBuilder& b);           // per c of COMM: -VGP(c, r) / GOVEXP(r), division 1

}  // namespace production_rows
