// The row bodies of the compiled submatrices of equation groups m00240 to m00246. Slots are the equation's
// indices in the order of its table row (first fastest); i(k) is a slot's position in its own
// set, j(k) its position in the set its subset map leads to.
#include "model/equations/retail_rows.hpp"

#include "model/equations/market_rows.hpp"
#include "model/equations/production_rows.hpp"
#include "model/frames/kernel.hpp"

namespace retail_rows {
namespace {

using arith::gt;
using production_rows::d;
using production_rows::f;

std::int32_t pos(std::int32_t subset, std::int32_t k) { return static_cast<std::int32_t>(kernel::map(subset, k)); }

// The coefficient k of E_toghg's row at (c', a', r').
float at_output(const RowBuilder& b, int k) { return b.coef<3>(k)(b.j(1), b.j(2), b.j(3)); }

// E_toghg's share entry: q = 1/MAKEB, then -(MAKES (q TO_L) - 1), rounded once; 0 where MAKES
// is not above the threshold.
void output_tax_share(RowBuilder& b, std::int32_t divno) {
  const std::int32_t col = b.default_column();
  const float makes = at_output(b, 1);
  if (!gt(makes, threshold)) return b.add_constant(col, 0.0F);
  const double q = b.divide(divno, 1.0, d(at_output(b, 2)));
  b.add(col, f(-(d(makes) * (q * d(at_output(b, 3))) - 1.0)));
}

// Column (a1, a2, a3, a4) of a variable over COMM, set 99, set 98 and set 103.
std::int32_t margin_column(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4) {
  return a1 + kernel::size(COMM) * ((a2 - 1) + kernel::size(SET99) * ((a3 - 1) + kernel::size(SET98) * (a4 - 1)));
}

// The condition of the rows of E_qrpm and E_qrpd: coefficient 1 at (i', j, k') above 0.
bool margin_base_positive(const RowBuilder& b) {
  return gt(b.coef<3>(1)(b.j(1), b.i(2), b.j(3)), 0.0F);
}
float share_at_source(const RowBuilder& b) { return b.coef<1>(2)(b.j(1)); }

// The condition of E_qmargm and E_qmargd: coefficient 1 at (i', j, m, k) above 0.
bool margin_value_positive(const RowBuilder& b) {
  return gt(b.coef<4>(1)(b.j(1), b.i(2), b.i(3), b.i(4)), 0.0F);
}

// Coefficient 1 over (set 101, set 99, set 98, set 103) at (i, j, m, k), the row's own indices.
float mix_share(const RowBuilder& b, std::int32_t m) {
  return b.coef<4>(1)(b.i(1), b.i(2), m, b.i(3));
}

// Rows (i, j) of COMM and set 103: per n of set 101 the candidate of the element n' = i at
// (n', j'), a constant 0 for every other n.
template <typename Entry>
void per_member(RowBuilder& b, Entry entry) {
  const std::int32_t i = b.i(1), jp = b.j(2);
  for (std::int32_t n = 1; n <= kernel::size(SET101); ++n) {
    const std::int32_t np = pos(SET101_IN_COMM, n), col = b.column(np, jp);
    if (np == i)
      entry(col);
    else
      b.add_constant(col, 0.0F);
  }
}
float member_coef(const RowBuilder& b) { return b.coef<1>(1)(b.i(1)); }

// E_ppmb and E_ppdb: M at the row's own (i, j), T at (i', k, j).
float own_share(const RowBuilder& b) { return b.coef<2>(1)(b.i(1), b.i(2)); }
float type_product(const RowBuilder& b, std::int32_t k) {
  return b.coef<3>(2)(b.j(1), k, b.i(2)) * own_share(b);
}
// E_qpma and E_qpda: the purchases above 0 at (i', j').
bool purchases_positive(const RowBuilder& b) { return gt(b.coef<2>(1)(b.j(1), b.j(2)), 0.0F); }
float elasticity(const RowBuilder& b) { return b.coef<2>(2)(b.j(1), b.j(2)); }

// The trade flows of row j of REG in double: per s the inner sum over COMM of coefficient 1 at
// (c, j, s) (the row the source) or at (c, s, j) (the row the destination) from 0, added to a
// running total from 0; the margins of the export weight come after, from 0.
double trade_total(const RowBuilder& b, bool source) {
  const std::int32_t j = b.i(1);
  double flows = 0.0;
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s) {
    double inner = 0.0;
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
      inner += d(b.coef<3>(1)(c, source ? j : s, source ? s : j));
    flows += inner;
  }
  return flows;
}

// ---- the tax-revenue decomposition: rows i of REG ----
float at_row(const RowBuilder& b, int k, std::int32_t j) { return b.coef<2>(k)(j, b.i(1)); }

// Per (j, k) of `first` and set 5, j inner, at (j, k, i): value(j, k).
template <typename Value>
void per_block(RowBuilder& b, std::int32_t first, Value value) {
  const std::int32_t i = b.i(1);
  for (std::int32_t k = 1; k <= kernel::size(SET5); ++k)
    for (std::int32_t j = 1; j <= kernel::size(first); ++j) b.add(b.column(j, k, i), value(j, k));
}
float block(const RowBuilder& b, int c, std::int32_t j, std::int32_t k) {
  return b.coef<3>(c)(j, k, b.i(1));
}

// Per (p, j) of the subset and COMM, j inner, at (j, m(p)): value(j) where m(p) = i, else the
// constant 0.
template <typename Value>
void per_region(RowBuilder& b, std::int32_t set, std::int32_t subset, Value value) {
  const std::int32_t i = b.i(1);
  for (std::int32_t p = 1; p <= kernel::size(set); ++p) {
    const std::int32_t m = pos(subset, p);
    for (std::int32_t j = 1; j <= kernel::size(COMM); ++j) {
      const std::int32_t col = b.column(j, m);
      if (m == i)
        b.add(col, value(j));
      else
        b.add_constant(col, 0.0F);
    }
  }
}
void difference_over(RowBuilder& b, std::int32_t set, std::int32_t subset) {
  per_region(b, set, subset, [&b](std::int32_t j) { return -(at_row(b, 2, j) - at_row(b, 1, j)); });
}
void minus_value_over(RowBuilder& b, std::int32_t set, std::int32_t subset) {
  per_region(b, set, subset, [&b](std::int32_t j) { return -at_row(b, 1, j); });
}

// The set-104 part of pds and pms, coefficient 3; then per j the merged value at (j, i).
template <typename Value>
void purchases_then_total(RowBuilder& b, Value total) {
  per_region(b, SET104, SET104_IN_REG, [&b](std::int32_t j) { return at_row(b, 3, j); });
  for (std::int32_t j = 1; j <= kernel::size(COMM); ++j) b.add(b.column(j, b.i(1)), total(j));
}
// The total of pds or pms at (j, i) in double, converted once: the terms of coefficient 4 over t
// (pds only), then those of coefficient 1 over set 5, each from 0, and coefficient 2, the sums
// joined as D2 + (D1 + C2). The value part adds the terms (sign +1) and enters the total; the price
// part subtracts each from 0 (sign -1) and enters minus the result, so that the two agree but for
// the sign of a kept zero: +0.0 in the value part, -0.0 in the price part.
float tax_total(const RowBuilder& b, std::int32_t j, double sign, bool with_exports) {
  const std::int32_t i = b.i(1);
  double firms = 0.0;
  for (std::int32_t k = 1; k <= kernel::size(SET5); ++k) firms += sign * d(block(b, 1, j, k));
  double total = firms + sign * d(at_row(b, 2, j));
  if (with_exports) {
    double exports = 0.0;
    for (std::int32_t t = 1; t <= kernel::size(REG); ++t)
      exports += sign * d(b.coef<3>(4)(j, i, t));
    total = exports + total;
  }
  const float s = f(total);
  return sign > 0.0 ? s : -s;
}
void tax_totals(RowBuilder& b, double sign, bool with_exports) {
  purchases_then_total(b, [&b, sign, with_exports](std::int32_t j) { return tax_total(b, j, sign, with_exports); });
}

}  // namespace

void gov_tax_share(RowBuilder& b) {
  const std::int32_t col = b.default_column(), c = b.i(1), r = b.j(2);
  const float purchases = b.coef<2>(2)(c, r);
  if (!gt(purchases, threshold)) return b.add_constant(col, 0.0F);
  const double q = b.divide(1, 1.0, d(purchases));
  b.add(col, f(-((q * d(b.coef<2>(3)(c, r))) * d(b.coef<2>(1)(c, r)) - 1.0)));
}

// The coefficient is the purchases (the routine's only one). A failing map test gives -0.0, a
// failing threshold +0.0; both are zeros of the keep rule.
void gov_tax_revenue(RowBuilder& b) {
  const std::int32_t c = b.i(1), r = b.j(2);
  const float purchases = b.coef<2>(1)(c, r);
  const bool above = gt(purchases, threshold);
  const double q = above ? b.divide(1, 1.0, d(purchases)) : 0.0;
  for (std::int32_t fi = 1; fi <= kernel::size(SET90); ++fi) {
    const bool own = pos(SET90_IN_COMM, fi) == c;
    const float x = !above ? 0.0F : own ? f(-(q * 100.0)) : -0.0F;
    for (std::int32_t a = 1; a <= kernel::size(SET94); ++a)
      b.add(b.column(pos(SET90_IN_SET89, fi), pos(SET94_IN_SET92, a), r), x);
  }
}

void output_tax_ps(RowBuilder& b) { output_tax_share(b, 1); }
void output_tax_qca(RowBuilder& b) { output_tax_share(b, 3); }
void output_tax_to(RowBuilder& b) { output_tax_share(b, 5); }

// Coefficients 1 MAKES, 2 MAKEB; slot 4 the summation index fx, part of the failure record.
void output_tax_revenue(RowBuilder& b) {
  const std::int32_t a2 = pos(SET96_IN_SET92, b.i(2)), r = b.j(3);
  const bool above = gt(at_output(b, 1), threshold);
  for (std::int32_t fx = 1; fx <= kernel::size(SET91); ++fx) {
    const std::int32_t col = b.column(pos(SET91_IN_SET89, fx), a2, r);
    if (!above) {
      b.add_constant(col, 0.0F);
      continue;
    }
    b.sum_index(4, fx);
    const double q = b.divide(7, -1.0, d(at_output(b, 2)));
    b.add(col, f(q * 100.0));
  }
}

void output_tax_subsidy(RowBuilder& b) {
  const std::int32_t col = b.column(b.i(2), b.j(3));
  if (!gt(at_output(b, 1), threshold)) return b.add_constant(col, 0.0F);
  const double q = b.divide(9, 1.0, d(at_output(b, 2)));
  b.add(col, f(q * 100.0));
}

void retail_shares(RowBuilder& b) {
  const std::int32_t k = b.j(1);
  for (std::int32_t j = 1; j <= kernel::size(SET99); ++j)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
      b.add(b.column(c, j, k), -b.coef<3>(1)(c, j, k));
}

void retail_margin_shares(RowBuilder& b) {
  const std::int32_t j = b.i(1), k = b.j(2);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    b.add(b.column(c, j, k), -b.coef<3>(1)(c, j, k));
}

void margin_demand_shares(RowBuilder& b) {
  const std::int32_t j = b.i(1), m = b.i(2), k = b.i(3);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    b.add(margin_column(c, j, m, k), -b.coef<4>(1)(c, j, m, b.j(3)));
}

// The first term and every term of l fall on pds columns at k'; the term of l = m meets the first
// and is merged into it by the row builder. A failing condition makes every term 0.
void margin_prices(RowBuilder& b) {
  const std::int32_t k = b.j(4);
  const bool holds = margin_value_positive(b);
  const float s = b.coef<1>(2)(b.j(1));
  b.add_if(holds, b.column(b.j(3), k), s);
  for (std::int32_t l = 1; l <= kernel::size(SET98); ++l) {
    const std::int32_t col = b.column(pos(SET98_IN_COMM, l), k);
    if (!holds) {
      b.add_constant(col, 0.0F);
      continue;
    }
    b.add(col, -(s * b.coef<4>(3)(b.i(1), b.i(2), l, b.i(4))));
  }
}

void margin_source_quantity(RowBuilder& b) {
  b.add_constant(b.column(b.j(1), b.i(2), b.j(4)), margin_value_positive(b) ? -1.0F : 0.0F);
}

void margin_own(RowBuilder& b) { b.add_constant(margin_column(b.j(1), b.i(2), b.i(3), b.i(4)), 1.0F); }

void conditional_share(RowBuilder& b) {
  b.add_if(margin_base_positive(b), b.default_column(), share_at_source(b));
}
void conditional_minus_one(RowBuilder& b) {
  b.add_constant(b.default_column(), margin_base_positive(b) ? -1.0F : 0.0F);
}
void conditional_minus_share(RowBuilder& b) {
  b.add_if(margin_base_positive(b), b.default_column(), -share_at_source(b));
}
// arpd runs over set 103 itself: its third argument is the row's k, unmapped.
void conditional_one_less(RowBuilder& b) {
  b.add_if(margin_base_positive(b), b.column(b.j(1), b.i(2), b.i(3)), -(share_at_source(b) - 1.0F));
}

void margin_mix_prices(RowBuilder& b) {
  for (std::int32_t m = 1; m <= kernel::size(SET98); ++m) b.add(b.column(pos(SET98_IN_COMM, m), b.j(3)), -mix_share(b, m));
}
void margin_mix_margins(RowBuilder& b) {
  for (std::int32_t m = 1; m <= kernel::size(SET98); ++m)
    b.add(margin_column(b.j(1), b.i(2), m, b.i(3)), -mix_share(b, m));
}

void member_share(RowBuilder& b) {
  per_member(b, [&b](std::int32_t col) { b.add(col, member_coef(b)); });
}
void member_minus_one(RowBuilder& b) {
  per_member(b, [&b](std::int32_t col) { b.add_constant(col, -1.0F); });
}
void member_minus_share(RowBuilder& b) {
  per_member(b, [&b](std::int32_t col) { b.add(col, -member_coef(b)); });
}

void own_price_share(RowBuilder& b) { b.add(b.default_column(), -(1.0F - own_share(b))); }
void type_price_shares(RowBuilder& b) {
  for (std::int32_t k = 1; k <= kernel::size(SET99); ++k) b.add(b.column(b.j(1), k, b.j(2)), -type_product(b, k));
}
void type_margin_shares(RowBuilder& b) {
  for (std::int32_t k = 1; k <= kernel::size(SET99); ++k) b.add(b.column(b.j(1), k, b.i(2)), type_product(b, k));
}

void purchase_elasticity(RowBuilder& b) { b.add_if(purchases_positive(b), b.default_column(), elasticity(b)); }
void purchase_minus_elasticity(RowBuilder& b) {
  b.add_if(purchases_positive(b), b.default_column(), -elasticity(b));
}

void purchase_minus_one(RowBuilder& b) { b.add_constant(b.default_column(), purchases_positive(b) ? -1.0F : 0.0F); }

float import_share(const RowBuilder& b) { return b.coef<2>(1)(b.i(1), b.j(2)); }
void domestic_share(RowBuilder& b) {
  per_member(b, [&b](std::int32_t col) { b.add(col, -(1.0F - import_share(b))); });
}
void imported_share(RowBuilder& b) {
  per_member(b, [&b](std::int32_t col) { b.add(col, -import_share(b)); });
}

void minus_at_source(RowBuilder& b) { b.add(b.default_column(), -b.coef<2>(1)(b.j(1), b.j(2))); }
void minus_by_purpose(RowBuilder& b) {
  const std::int32_t i = b.j(1), j = b.j(2);
  for (std::int32_t k = 1; k <= kernel::size(SET5); ++k)
    b.add(b.column(i, k, j), -b.coef<3>(1)(i, k, j));
}

void pds3_qst(RowBuilder& b) { market_rows::pds_qst(b, SET912, SET912_IN_MARG, SET912_IN_SET911); }

void margin_price_terms(RowBuilder& b) {
  const std::int32_t j = b.i(1);
  for (std::int32_t k = 1; k <= kernel::size(MARG); ++k)
    b.add(b.column(pos(MARG_IN_COMM, k), j), -b.coef<2>(1)(k, j));
}

void export_weight(RowBuilder& b) {
  const std::int32_t j = b.i(1);
  double margins = 0.0;
  for (std::int32_t k = 1; k <= kernel::size(MARG); ++k) margins += d(b.coef<2>(2)(k, j));
  b.add(b.column(j), f(trade_total(b, true) + margins));
}
void import_weight(RowBuilder& b) { b.add(b.column(b.i(1)), f(trade_total(b, false))); }

void block_difference(RowBuilder& b) {
  per_block(b, COMM, [&b](std::int32_t j, std::int32_t k) { return -(block(b, 2, j, k) - block(b, 1, j, k)); });
}
void endowment_self(RowBuilder& b) {
  per_block(b, ENDW, [&b](std::int32_t j, std::int32_t k) { return -(block(b, 1, j, k) - block(b, 1, j, k)); });
}
void endowment_difference(RowBuilder& b) {
  per_block(b, ENDW, [&b](std::int32_t j, std::int32_t k) {
    const float e = block(b, 1, j, k);
    return -((block(b, 2, j, k) + e) - e);
  });
}
void vector_difference(RowBuilder& b) {
  for (std::int32_t j = 1; j <= kernel::size(COMM); ++j)
    b.add(b.column(j, b.i(1)), -(at_row(b, 2, j) - at_row(b, 1, j)));
}

void difference_set103(RowBuilder& b) { difference_over(b, SET103, SET103_IN_REG); }
void difference_set104(RowBuilder& b) { difference_over(b, SET104, SET104_IN_REG); }
void value_set103(RowBuilder& b) {
  per_region(b, SET103, SET103_IN_REG, [&b](std::int32_t j) { return at_row(b, 1, j); });
}
void minus_value_set103(RowBuilder& b) { minus_value_over(b, SET103, SET103_IN_REG); }
void minus_value_set104(RowBuilder& b) { minus_value_over(b, SET104, SET104_IN_REG); }

// Coefficients 1 VDFB, 2 VDGB, 3 VDPB, 4 VXSB.
void domestic_tax_value(RowBuilder& b) { tax_totals(b, 1.0, true); }
void domestic_tax_price(RowBuilder& b) { tax_totals(b, -1.0, true); }
// Coefficients 1 VMFB, 2 VMGB, 3 VMPB.
void imported_tax_value(RowBuilder& b) { tax_totals(b, 1.0, false); }
void imported_tax_price(RowBuilder& b) { tax_totals(b, -1.0, false); }
// Coefficients 1 VXSB, 2 VFOB, 3 VCIF, 4 VMSB.
void trade_tax_value(RowBuilder& b) {
  const std::int32_t i = b.i(1);
  const auto flow = [&b](int c, std::int32_t j, std::int32_t s, std::int32_t t) {
    return b.coef<3>(c)(j, s, t);
  };
  for (std::int32_t t = 1; t <= kernel::size(REG); ++t)
    for (std::int32_t j = 1; j <= kernel::size(COMM); ++j)
      b.add(b.column(j, i, t), -(flow(2, j, i, t) - flow(1, j, i, t)));
  for (std::int32_t t = 1; t <= kernel::size(REG); ++t)
    for (std::int32_t j = 1; j <= kernel::size(COMM); ++j)
      b.add(b.column(j, t, i), -(flow(4, j, t, i) - flow(3, j, t, i)));
}

}  // namespace retail_rows
