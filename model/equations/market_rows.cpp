// The row bodies of the compiled submatrices of equation groups m00200 to m00204. Slots are the
// equation's indices in the order of its table row (first fastest); i(k) is a slot's position in
// its own set, j(k) its position in the set its subset map leads to.
#include "model/equations/market_rows.hpp"

namespace market_rows {

using production_rows::d;
using production_rows::f;

namespace {

using arith::gt;
using arith::le;

std::int32_t pos(std::int32_t subset, std::int32_t k) { return static_cast<std::int32_t>(kernel::map(subset, k)); }

// One guarded quotient entry per member of a summation index (slot 2 of a row over REG alone):
// the member joins the failure record, a zero divisor gives 1.0 past the zero test.
void quotient(RowBuilder& b, std::int32_t member, float numerator, float divisor, std::int32_t col) {
  b.sum_index(2, member);
  const double q = b.divide(1, d(numerator), d(divisor));
  b.add_guarded(col, f(q));
}

// ---- E_pds1: rows (j, i), c = map_144(j), m = map_205(i); coefficient 1 MAKES ----
double total_make(const RowBuilder& b) {
  double s = 0.0;
  for (std::int32_t k = 1; k <= kernel::size(SET5); ++k) s += d(b.coef<3>(1)(b.j(1), k, b.j(2)));
  return s;
}
bool selling(const RowBuilder& b) { return gt(total_make(b), 0.0); }

// Per member k of a set whose map leads into REG, at (c, m(k)): -1 where m(k) is the row's region,
// else the constant 0; the whole map is scanned.
void member(RowBuilder& b, std::int32_t set, std::int32_t subset) {
  for (std::int32_t k = 1; k <= kernel::size(set); ++k) {
    const std::int64_t m = kernel::map(subset, k);
    b.add_if(m == b.i(2), b.column(b.i(1), static_cast<std::int32_t>(m)), -1.0F);
  }
}

// ---- EVFB(n, y, z) at the row's endowment n, rows (x, y, z) over (set 8 or 6, set 5, REG or a subset) ----
float evfb(const RowBuilder& b, std::int32_t n) { return b.coef<3>(1)(n, b.i(2), b.j(3)); }
float evfb_set8(const RowBuilder& b) { return evfb(b, pos(SET8_IN_ENDW, b.i(1))); }

// ---- E_qes2A: rows (x, y, z), C = c00179(map_5(x), m) ----
float qes2_c(const RowBuilder& b) { return b.coef<2>(1)(pos(SET9_IN_ENDW, b.i(1)), b.j(3)); }

}  // namespace

// ---- m00200 ----
void pinv_pia(RowBuilder& b) {
  const std::int32_t r = b.j(1);
  for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
    quotient(b, c, -b.coef<2>(1)(c, r), b.coef<1>(2)(r), b.column(c, r));
}
void minus_less_one3(RowBuilder& b) {
  b.add(b.default_column(), -(b.coef<2>(1)(b.i(1), b.j(3)) - 1.0F));
}

// ---- m00201 ----
void qst_pds(RowBuilder& b) { b.add(b.default_column(), b.coef<1>(1)(b.i(1))); }
void pt_pds(RowBuilder& b) {
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    b.add(b.column(b.j(1), r), -b.coef<2>(1)(b.i(1), r));
}
void qds1_qfd(RowBuilder& b) {
  for (std::int32_t k = 1; k <= kernel::size(SET5); ++k)
    b.add(b.column(b.i(1), k, b.j(2)), -b.coef<3>(1)(b.i(1), k, b.j(2)));
}

// ---- m00202 ----
void pds1_pds(RowBuilder& b) { b.add_if(le(total_make(b), 0.0), b.default_column(), 1.0F); }
void pds1_qxs(RowBuilder& b) {
  const bool active = selling(b);
  const std::int32_t c = b.j(1), m = b.j(2);
  for (std::int32_t t = 1; t <= kernel::size(REG); ++t)
    b.add_if(active, b.column(c, m, t), -b.coef<3>(2)(c, m, t));
}
void pds_qst(RowBuilder& b, std::int32_t set, std::int32_t in_marg, std::int32_t in_rows) {
  const bool active = selling(b);
  const std::int32_t m = b.j(2);
  for (std::int32_t t = 1; t <= kernel::size(set); ++t) {
    const std::int32_t u = pos(in_marg, t);
    b.add_if(active && kernel::map(in_rows, t) == b.i(1), b.column(u, m), -b.coef<2>(2)(u, m));
  }
}
void pds1_qst(RowBuilder& b) { pds_qst(b, SET111, SET111_IN_MARG, SET111_IN_SET67); }
void pds1_qds(RowBuilder& b) {
  b.add_if(selling(b), b.default_column(), -b.coef<2>(2)(b.j(1), b.j(2)));
}
void pds1_one(RowBuilder& b) { b.add_if(selling(b), b.default_column(), 1.0F); }
void pds1_minus_one(RowBuilder& b) { b.add_if(selling(b), b.default_column(), -1.0F); }

void ghg_member(RowBuilder& b) {
  for (std::int32_t t = 1; t <= kernel::size(SET96); ++t)
    b.add_if(kernel::map(SET96_IN_SET5, t) == b.i(2), b.column(b.i(1), t, b.j(3)), -1.0F);
}
void member_set104(RowBuilder& b) { member(b, SET104, SET104_IN_REG); }
void member_set103(RowBuilder& b) { member(b, SET103, SET103_IN_REG); }

// ---- m00203, m00204 ----
void minus_share_per_set5(RowBuilder& b) {
  for (std::int32_t e = 1; e <= kernel::size(SET5); ++e)
    b.add(b.column(b.j(1), e, b.j(2)), -b.coef<3>(1)(b.j(1), e, b.j(2)));
}
void qes1_pes(RowBuilder& b) { b.add_if(gt(evfb_set8(b), 0.0F), b.default_column(), 1.0F); }
void qes1_qes(RowBuilder& b) { b.add_if(le(evfb_set8(b), 0.0F), b.default_column(), 1.0F); }
void qes1_pe(RowBuilder& b) { b.add_if(gt(evfb_set8(b), 0.0F), b.default_column(), -1.0F); }
void qes2_pes(RowBuilder& b) { b.add(b.default_column(), qes2_c(b)); }
void qes2_pe(RowBuilder& b) { b.add(b.default_column(), -qes2_c(b)); }

void peb_qes(RowBuilder& b) { b.add_if(gt(evfb(b, b.j(1)), 0.0F), b.default_column(), -1.0F); }
void peb_peb(RowBuilder& b) { b.add_if(le(evfb(b, b.j(1)), 0.0F), b.default_column(), 1.0F); }
void peb_qfe(RowBuilder& b) { b.add_if(gt(evfb(b, b.j(1)), 0.0F), b.default_column(), 1.0F); }
void ke_kb(RowBuilder& b) { b.add(b.default_column(), -(1.0F - b.coef<1>(1)(b.j(1)))); }
void rental_pe(RowBuilder& b) {
  const std::int32_t r = b.j(1);
  for (std::int32_t e = 1; e <= kernel::size(SET7); ++e)
    quotient(b, e, -b.coef<2>(1)(pos(SET7_IN_ENDW, e), r), b.coef<1>(2)(r),
             b.column(pos(SET7_IN_SET10, e), r));
}

}  // namespace market_rows
