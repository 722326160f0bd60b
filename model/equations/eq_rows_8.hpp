// The row bodies of the compiled submatrices of equation group m00240: the greenhouse-gas taxes on
// government purchases and on output, the only divisions of the group, and the retail-purchase
// totals of E_tqrp. The routine's row in the group table gives its equation, variable, index sets,
// subset maps and coefficients.
#pragma once

#include <cstdint>

#include "model/frames/row_builder.hpp"

namespace eq_rows_8 {

using submatrix_frame::RowBuilder;

// Set numbers the bodies index coefficients and columns over.
inline constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, SET90 = 90, SET91 = 91, SET94 = 94, SET99 = 99;
// Subset maps the bodies read themselves.
inline constexpr std::int32_t SET90_IN_SET89 = 173, SET90_IN_COMM = 174, SET91_IN_SET89 = 178, SET94_IN_SET92 = 180,
                              SET96_IN_SET92 = 185;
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

}  // namespace eq_rows_8
