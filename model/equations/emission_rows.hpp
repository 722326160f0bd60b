// The row bodies of the compiled submatrices of equation groups m00233 to m00235 (the Tup
// quantities and prices, the output splits, the greenhouse-gas emissions with their shifters,
// totals and shares, d_EI and the abatement cost); the routine's row in the group tables gives its
// equation, variable, index sets, subset maps and coefficients.
#pragma once

#include "model/frames/row_builder.hpp"

namespace emission_rows {

using submatrix_frame::RowBuilder;

// ---- m00233: E_qdsTup .. E_bresTup ----
void qxs_pair(RowBuilder& b);         // -1 at qxs(pair of c01047, c01048, a2)
void tup_qc(RowBuilder& b);           // -1 at qc(map 3415 of c01042(c01047(t)), map 38 of c01048(t))
void tup_pgdp(RowBuilder& b);         // RESELAST2(t) at pgdp(map 38 of c01048(t))
void tup_minus_elasticity(RowBuilder& b);  // -RESELAST2(t) at pdsTup(t)
// ---- E_qca2, E_qca3 ----
void qca2_bres(RowBuilder& b);        // -1 where MAKES > 0
void qca3_qca(RowBuilder& b);         // -MAKEBACTSHR(k) for the k c00006 gives the row's a where MAKES > 0; own 1 where not
void qca3_qo(RowBuilder& b);          // 1 where MAKES > 0
// ---- E_xghgtot .. E_xghgmA ----
void ghg_total(RowBuilder& b);        // QGHGX over all its elements, four nested sums
void ghg_id01(RowBuilder& b);         // ID01(QGHGX)
void ghg_where_aghg(RowBuilder& b);   // -1 at aghg(i, u, r) where the emissions are positive
void ghg_where_input(RowBuilder& b);  // -1 at the input (map 174, map 184, r) where positive
void ghg_where_own(RowBuilder& b);    // -1 at the row's own gas element where positive
void ghg_where_fx(RowBuilder& b);     // -1 at aghg_fx(a3, r) where positive
// ---- m00234: E_actghg .. E_xghgmC ----
void actghg_qo(RowBuilder& b);        // -1 at qo(map 184, r) where the total over 86 and 91 is positive
void ghg_where_demand(RowBuilder& b);  // -1 at the demand (map 174, r) where positive
// ---- m00235: E_xghg_g .. E_aomac_D ----
void ghg_share(RowBuilder& b);        // per k of set 86: -C(k, ...) / T where T > 0
void dei_zero2one(RowBuilder& b);     // (EI 0.01) c01062 where DUM > 0
void dei_macctax0(RowBuilder& b);     // per k of set 20: (EI 0.01) c01063 where DUM > 0 and map 38 of k is r
void aghgg_dei(RowBuilder& b);        // -100 / EI where QGHGX > 0, division 1
void afall1_aomac_g(RowBuilder& b);   // -1 where CSINPTOP_G over the j of set 27 at r adds up to > 0
void afall1_aomac_d(RowBuilder& b);   // the same with CSINPTOP_D
void cemac_aghgg(RowBuilder& b);      // QGHGX 0.01
void cmacctax_macctax0(RowBuilder& b);  // per k of set 20: -1 where map 38 of k is r
void macc_cemac(RowBuilder& b);       // per (i1, i2): -(MACCtax times the k of set 20 at r, 0.5)
void macc_macctax(RowBuilder& b);     // per (i1, i2, k): -((CEMAC + intercept) 0.5) where map 38 of k is r
void aomac_cmacc_g(RowBuilder& b);    // 100 / (VFP_TOP_G + MACC) where the DUM total is positive
void aomac_cmacc_d(RowBuilder& b);    // the same with VFP_TOP_D

}  // namespace emission_rows
