// Group m00184: shares of the margin values over set 98 and in their totals, the new VDB and VCB at
// the margin positions, and the margin quantity totals with their shares (s02181 to s02198).
#include "model/formulas/report_forms.hpp"
#include "model/formulas/report_groups.hpp"
#include "model/store/coef_views.hpp"

namespace report_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using report_forms::d;
using report_forms::f;
using report_forms::nest;
using report_forms::over_id01;

constexpr std::int32_t REG = 1, COMM = 2, SET98 = 98, SET99 = 99, SET101 = 101, WREG = 103, SET910 = 910;
constexpr std::int32_t set98_in_comm = 191, set101_in_comm = 193, wreg_in_reg = 202, set910_in_set3 = 3453,
                       set910_to_set98 = 3454;
constexpr std::int32_t VMARGMB = 1115, VMARGDB = 1116, QMARGMB = 1128, QMARGDB = 1130, QRMP = 1129, QRDP = 1131,
                       QRPR = 1132;
constexpr arith::Index c101_{"c", SET101, 0}, c_{"c", COMM, 0}, j_{"j", SET99, 0}, w_{"w", SET98, 0},
    r103_{"r", WREG, 0}, r_{"r", REG, 0};

void s02181(Call& c) { report_forms::share_over_margins(c, 1120, VMARGMB, false); }
void s02182(Call& c) { report_forms::share_over_margins(c, 1121, VMARGDB, false); }

// out(c, r) = S / id01(S + base(map 193 at c, map 202 at r)), S = SUM(j, set 99: m(map 193 at c, j,
// map 202 at r)).
void purchase_share(Call& c, std::int32_t out, std::int32_t m, std::int32_t base) {
  const auto o = store_views::coef<2>(out);
  const auto mv = store_views::coef<3>(m);
  const auto bv = store_views::coef<2>(base);
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(SET101); ++cc) {
      const std::int64_t i = kernel::map(set101_in_comm, cc), p = kernel::map(wreg_in_reg, r);
      const double s = kernel::sum(SET99, [&](std::int32_t j) { return d(mv(i, j, p)); });
      o(cc, r) = f(over_id01(c, s, s + d(bv(i, p))));
    }
}
void s02183(Call& c) { purchase_share(c, 1122, 48, 47); }
void s02184(Call& c) { purchase_share(c, 1123, 30, 45); }

// SUM(j, set 99: SUM(c, set 2: a(c, j, w, r) + b(c, j, w, r))), the inner sum its own accumulator.
double both_margins(const kernel::View<float, 4>& a, const kernel::View<float, 4>& b, std::int64_t w, std::int64_t r) {
  return kernel::sum(SET99, [&](std::int32_t j) {
    double s = 0.0;
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) {
      s += d(a(cc, j, w, r));
      s += d(b(cc, j, w, r));
    }
    return s;
  });
}

// out(c, j, w, r) = x(c, j, w, r) / id01(T(w, r)), T the total of VMARGDB and VMARGMB over set 99 and
// set 2.
void total_share(Call& c, std::int32_t out, std::int32_t x) {
  const auto o = store_views::coef<4>(out);
  const auto v = store_views::coef<4>(x);
  const auto db = store_views::coef<4>(VMARGDB);
  const auto mb = store_views::coef<4>(VMARGMB);
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r)
    for (std::int32_t w = 1; w <= kernel::size(SET98); ++w) {
      const double t = both_margins(db, mb, w, r);
      for (std::int32_t j = 1; j <= kernel::size(SET99); ++j)
        for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) o(cc, j, w, r) = f(over_id01(c, d(v(cc, j, w, r)), t));
    }
}
void s02185(Call& c) { total_share(c, 1124, VMARGDB); }
void s02186(Call& c) { total_share(c, 1125, VMARGMB); }

// out(c, j, r) = x(c, j, map 202 at r) / id01(SUM(j', set 99: x(c, j', map 202 at r))).
void type_share(Call& c, std::int32_t out, std::int32_t x) {
  const auto o = store_views::coef<3>(out);
  const auto v = store_views::coef<3>(x);
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r) {
    const std::int64_t p = kernel::map(wreg_in_reg, r);
    for (std::int32_t j = 1; j <= kernel::size(SET99); ++j)
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) {
        const double t = kernel::sum(SET99, [&](std::int32_t j2) { return d(v(cc, j2, p)); });
        o(cc, j, r) = f(over_id01(c, d(v(cc, j, p)), t));
      }
  }
}
void s02187(Call& c) { type_share(c, 1126, 30); }
void s02188(Call& c) { type_share(c, 1127, 48); }

// VDB(map 191 at w, map 202 at r) = the margin values at (w, r), both kinds.
void s02189(Call&) {
  const auto o = store_views::coef<2>(68);
  const auto mb = store_views::coef<4>(VMARGMB);
  const auto db = store_views::coef<4>(VMARGDB);
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r)
    for (std::int32_t w = 1; w <= kernel::size(SET98); ++w)
      o(kernel::map(set98_in_comm, w), kernel::map(wreg_in_reg, r)) = f(both_margins(mb, db, w, r));
}

// VCB(i, p) = (SUM(s, VXSB(i, p, s)) + VDB(i, p)) + V at i = map 191 at w, p = map 202 at r; V the
// VST of the elements k of set 910 sent to w, at map 3453 at k.
void s02190(Call&) {
  const auto vxsb = store_views::coef<3>(58);
  const auto vst = store_views::coef<2>(62);
  const auto vdb = store_views::coef<2>(68);
  const auto o = store_views::coef<2>(69);
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r)
    for (std::int32_t w = 1; w <= kernel::size(SET98); ++w) {
      const std::int64_t i = kernel::map(set98_in_comm, w), p = kernel::map(wreg_in_reg, r);
      const double v = kernel::sum(SET910, [&](std::int32_t k) {
        return kernel::map(set910_to_set98, k) == w ? d(vst(kernel::map(set910_in_set3, k), p)) : 0.0;
      });
      const double sales = kernel::sum(REG, [&](std::int32_t s) { return d(vxsb(i, p, s)); });
      o(i, p) = f((sales + d(vdb(i, p))) + v);
    }
}

// out(c, j, r) = SUM(w, set 98: x(c, j, w, r)).
void quantity_total(std::int32_t out, std::int32_t x) {
  const auto o = store_views::coef<3>(out);
  const auto v = store_views::coef<4>(x);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t j = 1; j <= kernel::size(SET99); ++j)
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
        o(cc, j, r) = f(kernel::sum(SET98, [&](std::int32_t w) { return d(v(cc, j, w, r)); }));
}
void s02191(Call&) { quantity_total(QRMP, QMARGMB); }
void s02192(Call&) { quantity_total(QRDP, QMARGDB); }

// QRPR(j, r) = SUM(c, set 2: QRDP(c, j, r) + QRMP(c, j, r)).
void s02193(Call&) {
  const auto o = store_views::coef<2>(QRPR);
  const auto dp = store_views::coef<3>(QRDP);
  const auto mp = store_views::coef<3>(QRMP);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t j = 1; j <= kernel::size(SET99); ++j) {
      double s = 0.0;
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) {
        s += d(dp(cc, j, r));
        s += d(mp(cc, j, r));
      }
      o(j, r) = f(s);
    }
}

// out(c, j, r) = x(c, j, r) / SUM(j', set 99: QRPR(j', r)), zero over zero forbidden.
void share_of_all(Call& c, std::int32_t out, std::int32_t x) {
  const auto o = store_views::coef<3>(out);
  const auto v = store_views::coef<3>(x);
  const auto qrpr = store_views::coef<2>(QRPR);
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    const double t = kernel::sum(SET99, [&](std::int32_t j) { return d(qrpr(j, p[2])); });
    o.at(p) = f(c.guard.divide(d(v.at(p)), t, Division::no_zero_by_zero, 1));
  });
}
void s02194(Call& c) { share_of_all(c, 1133, QRDP); }
void s02195(Call& c) { share_of_all(c, 1134, QRMP); }

// out(c, j, r) = x(c, j, r) / id01(QRPR(j, r)).
void share_of_type(Call& c, std::int32_t out, std::int32_t x) {
  const auto o = store_views::coef<3>(out);
  const auto v = store_views::coef<3>(x);
  const auto qrpr = store_views::coef<2>(QRPR);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t j = 1; j <= kernel::size(SET99); ++j)
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) o(cc, j, r) = f(over_id01(c, d(v(cc, j, r)), d(qrpr(j, r))));
}
void s02196(Call& c) { share_of_type(c, 1135, QRDP); }
void s02197(Call& c) { share_of_type(c, 1136, QRMP); }

// QNPt(j, w, r) = SUM(c, set 2: QMARGDB(c, j, w, r) + QMARGMB(c, j, w, r)).
void s02198(Call&) {
  const auto o = store_views::coef<3>(1137);
  const auto db = store_views::coef<4>(QMARGDB);
  const auto mb = store_views::coef<4>(QMARGMB);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t w = 1; w <= kernel::size(SET98); ++w)
      for (std::int32_t j = 1; j <= kernel::size(SET99); ++j) {
        double s = 0.0;
        for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) {
          s += d(db(cc, j, w, r));
          s += d(mb(cc, j, w, r));
        }
        o(j, w, r) = f(s);
      }
}

constexpr kernel::Nest by_type = nest({c101_, j_, w_, r103_}), by_total = nest({c_, j_, w_, r103_}),
                       by_purchase = nest({c101_, r103_}), by_margin = nest({c_, j_, r103_}),
                       by_quantity = nest({c_, j_, r_});

constexpr Bound bodies[] = {
    {2181, &s02181, true, by_type}, {2182, &s02182, true, by_type}, {2183, &s02183, true, by_purchase},
    {2184, &s02184, true, by_purchase}, {2185, &s02185, true, by_total}, {2186, &s02186, true, by_total},
    {2187, &s02187, true, by_margin}, {2188, &s02188, true, by_margin}, {2189, &s02189}, {2190, &s02190},
    {2191, &s02191}, {2192, &s02192}, {2193, &s02193}, {2194, &s02194, true, by_quantity},
    {2195, &s02195, true, by_quantity}, {2196, &s02196, true, by_quantity}, {2197, &s02197, true, by_quantity},
    {2198, &s02198},
};

}  // namespace

std::span<const Bound> sourcing_bodies() { return bodies; }
const group_runner::Group& m00184_table() { return m00184_group; }
void m00184(model_program::FormulaArgs& a) { group_runner::run(m00184_group, a); }

}  // namespace report_groups
