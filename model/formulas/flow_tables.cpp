// Groups m00185 and m00186: shares of the margin quantities in their totals (s02199 to s02202), the
// four blocks of the flow table sankey_data over the nodes of set 913 (s02203 to s02206) and net
// factor income NETFACTY (s02207), with the allocations of post-simulation pass 2.
#include "model/formulas/report_forms.hpp"
#include "model/formulas/report_groups.hpp"
#include "model/store/coef_views.hpp"

namespace report_groups {
namespace {

using formula_frame::Call;
using report_forms::d;
using report_forms::f;
using report_forms::nest;
using report_forms::over_id01;

constexpr std::int32_t REG = 1, COMM = 2, ENDW = 6, SET86 = 86, SET89 = 89, SET98 = 98, SET99 = 99, SET101 = 101,
                       WREG = 103, SET115 = 115, SET116 = 116, SET914 = 914;
constexpr std::int32_t set101_in_comm = 193, wreg_in_reg = 202;
// Nodes of set 913: of set 101, 99, 98, 914 and 86; set 914 in set 12 and set 92; set 98 in set 5.
constexpr std::int32_t node101 = 3485, node99 = 3474, node98 = 3484, node914 = 3511, node86 = 3475,
                       set914_in_12 = 3512, set98_in_5 = 3515, set914_in_92 = 3518;
constexpr std::int32_t QMARGMB = 1128, QMARGDB = 1130, SANKEY = 1142;
constexpr arith::Index c_{"c", COMM, 0}, c101_{"c", SET101, 0}, j_{"j", SET99, 0}, w_{"w", SET98, 0},
    r_{"r", REG, 0}, r103_{"r", WREG, 0}, k914_{"j", SET914, 0};

// out(c, j, w, r) = x(c, j, w, r) / id01(QNPt(j, w, r)).
void in_total(Call& c, std::int32_t out, std::int32_t x) {
  const auto o = store_views::coef<4>(out);
  const auto v = store_views::coef<4>(x);
  const auto qnpt = store_views::coef<3>(1137);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t w = 1; w <= kernel::size(SET98); ++w)
      for (std::int32_t j = 1; j <= kernel::size(SET99); ++j)
        for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
          o(cc, j, w, r) = f(over_id01(c, d(v(cc, j, w, r)), d(qnpt(j, w, r))));
}
void s02199(Call& c) { in_total(c, 1138, QMARGDB); }
void s02200(Call& c) { in_total(c, 1139, QMARGMB); }

void s02201(Call& c) { report_forms::share_over_margins(c, 1140, QMARGMB, true); }
void s02202(Call& c) { report_forms::share_over_margins(c, 1141, QMARGDB, true); }

// Block 1, set 101 to set 99: QRDP + QRMP at (map 193 at c, j, map 202 at r), in single precision.
void s02203(Call&) {
  const auto o = store_views::coef<3>(SANKEY);
  const auto qrmp = store_views::coef<3>(1129);
  const auto qrdp = store_views::coef<3>(1131);
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r) {
    const std::int64_t p = kernel::map(wreg_in_reg, r);
    for (std::int32_t j = 1; j <= kernel::size(SET99); ++j)
      for (std::int32_t cc = 1; cc <= kernel::size(SET101); ++cc) {
        const std::int64_t i = kernel::map(set101_in_comm, cc);
        o(kernel::map(node101, cc), kernel::map(node99, j), r) = qrdp(i, j, p) + qrmp(i, j, p);
      }
  }
}

// Block 2, set 99 to set 98: SUM(c, set 101: QMARGMB + QMARGDB at (map 193 at c, j, w, map 202 at r)).
void s02204(Call&) {
  const auto o = store_views::coef<3>(SANKEY);
  const auto mb = store_views::coef<4>(QMARGMB);
  const auto db = store_views::coef<4>(QMARGDB);
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r) {
    const std::int64_t p = kernel::map(wreg_in_reg, r);
    for (std::int32_t w = 1; w <= kernel::size(SET98); ++w)
      for (std::int32_t j = 1; j <= kernel::size(SET99); ++j) {
        double s = 0.0;
        for (std::int32_t cc = 1; cc <= kernel::size(SET101); ++cc) {
          const std::int64_t i = kernel::map(set101_in_comm, cc);
          s += d(mb(i, j, w, p));
          s += d(db(i, j, w, p));
        }
        o(kernel::map(node99, j), kernel::map(node98, w), r) = f(s);
      }
  }
}

// Block 3, set 98 to set 914: M x N / id01(D), M the margin quantities at (w, r), N the NVFP total
// of element k of set 914, D that total over all of set 914.
void s02205(Call& c) {
  const auto o = store_views::coef<3>(SANKEY);
  const auto mb = store_views::coef<4>(QMARGMB);
  const auto db = store_views::coef<4>(QMARGDB);
  const auto nvfp = store_views::coef<5>(231);
  const auto nv = [&](std::int32_t k, std::int64_t a5, std::int64_t p) {
    return kernel::sum(SET115, [&](std::int32_t a) {
      return kernel::sum(SET116, [&](std::int32_t b) { return d(nvfp(kernel::map(set914_in_12, k), a5, p, b, a)); });
    });
  };
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r) {
    const std::int64_t p = kernel::map(wreg_in_reg, r);
    c.guard.at[2] = r;
    for (std::int32_t w = 1; w <= kernel::size(SET98); ++w) {
      c.guard.at[0] = w;
      const std::int64_t a5 = kernel::map(set98_in_5, w);
      const double m = kernel::sum(SET99, [&](std::int32_t j) {
        double s = 0.0;
        for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) {
          s += d(mb(cc, j, w, p));
          s += d(db(cc, j, w, p));
        }
        return s;
      });
      const double total = kernel::sum(SET115, [&](std::int32_t a) {
        return kernel::sum(SET116, [&](std::int32_t b) {
          return kernel::sum(SET914, [&](std::int32_t k2) { return d(nvfp(kernel::map(set914_in_12, k2), a5, p, b, a)); });
        });
      });
      for (std::int32_t k = 1; k <= kernel::size(SET914); ++k) {
        c.guard.at[1] = k;
        o(kernel::map(node98, w), kernel::map(node914, k), r) = f(over_id01(c, m * nv(k, a5, p), total));
      }
    }
  }
}

// Block 4, set 914 to set 86: 1000 x SUM(i, set 89: QGHGX(g, i, map 3518 at k, map 202 at r)).
void s02206(Call&) {
  const auto o = store_views::coef<3>(SANKEY);
  const auto q = store_views::coef<4>(1054);
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r) {
    const std::int64_t p = kernel::map(wreg_in_reg, r);
    for (std::int32_t k = 1; k <= kernel::size(SET914); ++k) {
      const std::int64_t t = kernel::map(set914_in_92, k);
      for (std::int32_t g = 1; g <= kernel::size(SET86); ++g)
        o(kernel::map(node914, k), kernel::map(node86, g), r) =
            f(1000.0 * kernel::sum(SET89, [&](std::int32_t i) { return d(q(g, i, t, p)); }));
    }
  }
}

// NETFACTY(r) = SUM(e, set 6: VES(e, r)) - VDEP(r).
void s02207(Call&) {
  const auto o = store_views::coef<1>(1143);
  const auto ves = store_views::coef<2>(65);
  const auto vdep = store_views::coef<1>(57);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(ENDW, [&](std::int32_t e) { return d(ves(e, r)); }) - d(vdep(r)));
}

constexpr kernel::Nest in_totals = nest({c_, j_, w_, r_}), over_set98 = nest({c101_, j_, w_, r103_}),
                       block3 = nest({w_, k914_, r103_});

constexpr Bound bodies[] = {
    {2199, &s02199, true, in_totals}, {2200, &s02200, true, in_totals}, {2201, &s02201, true, over_set98},
    {2202, &s02202, true, over_set98}, {2203, &s02203}, {2204, &s02204}, {2205, &s02205, true, block3},
    {2206, &s02206}, {2207, &s02207},
};

}  // namespace

std::span<const Bound> flow_bodies() { return bodies; }
const group_runner::Group& m00185_table() { return m00185_group; }
const group_runner::Group& m00186_table() { return m00186_group; }
void m00185(model_program::FormulaArgs& a) { group_runner::run(m00185_group, a); }
void m00186(model_program::FormulaArgs& a) { group_runner::run(m00186_group, a); }

}  // namespace report_groups
