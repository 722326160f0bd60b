// Group m00017: export price ratios, world output and use values, the set Rnwcomm of commodities
// with positive world use, world income, trade balances, export and import shares with the totals
// they rest on, and regional exports (s00192 to s00207); the allocation, on post-simulation pass 2,
// of the coefficients of the account tables that the next groups fill.
#include "model/formulas/formula_forms.hpp"
#include "model/formulas/share_groups.hpp"
#include "model/store/coef_views.hpp"

namespace share_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using kernel::Positions;
using kernel::View;
using formula_forms::d;
using formula_forms::f;
using formula_forms::nest;
using formula_forms::quotient;
using store_views::coef;

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET4 = 4, SET5 = 5, FLOWS = 35, SET101 = 101;
// Subsets 1 and 2 place the margin and the non-margin commodities (sets 3, 4) in COMM; subsets 193
// and 196 place set 101 in COMM and in set 35.
constexpr std::int32_t SET3_IN_COMM = 1, SET4_IN_COMM = 2, SET101_IN_COMM = 193, SET101_IN_FLOWS = 196;
constexpr arith::Index c_{"c", COMM, 0}, m_{"m", SET3, 0}, n_{"n", SET4, 0}, r_{"r", REG, 0}, s_{"s", REG, 0};

// SUM(m of set 3 placed at commodity c: x(m, ...)).
template <typename X>
double margins_at(std::int32_t c, X&& x) {
  return kernel::sum(SET3, [&](std::int32_t m) { return kernel::map(SET3_IN_COMM, m) == c ? x(m) : 0.0; });
}
// SUM(s: VFOB(c, r, s)), the exports of c from r.
double exports_of(const View<float, 3>& vfob, std::int64_t c, std::int32_t r) {
  return kernel::sum(REG, [&](std::int32_t s) { return d(vfob(c, r, s)); });
}
// SUM(s: SUM(c: VFOB(c, r, s))) and SUM(m: VST(m, r)).
double all_exports(const View<float, 3>& vfob, std::int32_t r) {
  return kernel::sum(REG, [&](std::int32_t s) { return kernel::sum(COMM, [&](std::int32_t c) { return d(vfob(c, r, s)); }); });
}
double transport_sales(const View<float, 2>& vst, std::int32_t r) {
  return kernel::sum(SET3, [&](std::int32_t m) { return d(vst(m, r)); });
}

void s00192(Call& c) {
  const auto fob = coef<2>(190);
  const auto xsb = coef<2>(201);
  quotient(
      c, coef<2>(202), [&](const Positions& p) { return d(fob.at(p)); },
      [&](const Positions& p) { return d(xsb.at(p)); }, Division::standard);
}
// VOW(c, r) = VDB PW_PM + VXDFOB (single) + the VST of the margins at c.
void s00193(Call&) {
  const auto o = coef<2>(203);
  const auto vst = coef<2>(62);
  const auto vdb = coef<2>(68);
  const auto fob = coef<2>(190);
  const auto pw = coef<2>(202);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
      o(cc, r) = f(d(vdb(cc, r) * pw(cc, r) + fob(cc, r)) + margins_at(cc, [&](std::int32_t m) { return d(vst(m, r)); }));
}
void s00194(Call&) { formula_forms::total_over_last(coef<1>(204), coef<2>(203)); }
// VWOU(k) = SUM(r: VPP + VGP + SUM(j: VFP)), each term added to the one accumulator in turn.
void s00195(Call&) {
  const auto o = coef<1>(205);
  const auto vfp = coef<3>(63);
  const auto vgp = coef<2>(70);
  const auto vpp = coef<2>(72);
  for (std::int32_t k = 1; k <= kernel::size(SET101); ++k) {
    const std::int64_t ck = kernel::map(SET101_IN_COMM, k), dk = kernel::map(SET101_IN_FLOWS, k);
    double acc = 0.0;
    for (std::int32_t r = 1; r <= kernel::size(REG); ++r) {
      acc += d(vpp(ck, r));
      acc += d(vgp(ck, r));
      acc += kernel::sum(SET5, [&](std::int32_t j) { return d(vfp(dk, j, r)); });
    }
    o(k) = f(acc);
  }
}
void s00196(Call& c) {
  const auto v = coef<1>(205);
  c.members([&](std::int32_t k) { return arith::gt(v(k), 0.0F); });
}
void s00197(Call&) {
  const auto x = coef<1>(75);
  coef<0>(206)() = f(kernel::sum(REG, [&](std::int32_t r) { return d(x(r)); }));
}
void s00198(Call&) {
  const auto o = coef<1>(207);
  const auto x = coef<1>(192);
  const auto m = coef<1>(194);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r) = x(r) - m(r);
}
// SX_CR at the margins: (their exports + VST) / (VST + all exports), zero over zero forbidden.
void s00199(Call& c) {
  const auto o = coef<2>(208);
  const auto vfob = coef<3>(59);
  const auto vst = coef<2>(62);
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    const std::int32_t r = static_cast<std::int32_t>(p[1]);
    const std::int64_t at = kernel::map(SET3_IN_COMM, p[0]);
    const double num = exports_of(vfob, at, r) + d(vst(p[0], r));
    const double den = transport_sales(vst, r) + all_exports(vfob, r);
    o(at, r) = f(c.guard.divide(num, den, Division::no_zero_by_zero, 1));
  });
}
// SX_CR at the other commodities: their exports / (all exports + VST).
void s00200(Call& c) {
  const auto o = coef<2>(208);
  const auto vfob = coef<3>(59);
  const auto vst = coef<2>(62);
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    const std::int32_t r = static_cast<std::int32_t>(p[1]);
    const std::int64_t at = kernel::map(SET4_IN_COMM, p[0]);
    const double den = all_exports(vfob, r) + transport_sales(vst, r);
    o(at, r) = f(c.guard.divide(exports_of(vfob, at, r), den, Division::no_zero_by_zero, 1));
  });
}
void s00201(Call&) {
  const auto o = coef<2>(209);
  const auto v = coef<4>(156);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    for (std::int32_t m = 1; m <= kernel::size(SET3); ++m)
      o(m, s) = f(kernel::sum(REG, [&](std::int32_t r) {
        return kernel::sum(COMM, [&](std::int32_t cc) { return d(v(m, cc, r, s)); });
      }));
}
// VMWDCRALL(c, s) = SUM(r: VFOB(c, r, s)) + the VTMCOMM of the margins at c.
void s00202(Call&) {
  const auto o = coef<2>(210);
  const auto vfob = coef<3>(59);
  const auto t = coef<2>(209);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
      o(cc, s) = f(kernel::sum(REG, [&](std::int32_t r) { return d(vfob(cc, r, s)); }) +
                   margins_at(cc, [&](std::int32_t m) { return d(t(m, s)); }));
}
void s00203(Call&) { formula_forms::total_over_first(coef<1>(211), coef<2>(210)); }
void s00204(Call& c) {
  const auto v = coef<2>(210);
  const auto t = coef<1>(211);
  quotient(
      c, coef<2>(212), [&](const Positions& p) { return d(v.at(p)); },
      [&](const Positions& p) { return d(t(p[1])); }, Division::no_zero_by_zero);
}
void s00205(Call& c) {
  const auto vfob = coef<3>(59);
  const auto v = coef<2>(210);
  quotient(
      c, coef<3>(213), [&](const Positions& p) { return d(vfob.at(p)); },
      [&](const Positions& p) { return d(v(p[0], p[2])); }, Division::standard);
}
void s00206(Call& c) {
  const auto t = coef<2>(209);
  const auto v = coef<2>(210);
  quotient(
      c, coef<2>(214), [&](const Positions& p) { return d(t.at(p)); },
      [&](const Positions& p) { return d(v(kernel::map(SET3_IN_COMM, p[0]), p[1])); }, Division::no_zero_by_zero);
}
// VEXPORTS(r) = SUM(s: SUM(n: VFOB(n', r, s))) + SUM(m: SUM(s: VFOB(m', r, s)) + VST(m, r)).
void s00207(Call&) {
  const auto o = coef<1>(215);
  const auto vfob = coef<3>(59);
  const auto vst = coef<2>(62);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(REG, [&](std::int32_t s) {
               return kernel::sum(SET4, [&](std::int32_t n) { return d(vfob(kernel::map(SET4_IN_COMM, n), r, s)); });
             }) +
             kernel::sum(SET3, [&](std::int32_t m) {
               return exports_of(vfob, kernel::map(SET3_IN_COMM, m), r) + d(vst(m, r));
             }));
}

constexpr Bound bodies[] = {
    {192, &s00192, true, nest({c_, r_})}, {193, &s00193}, {194, &s00194}, {195, &s00195}, {196, &s00196},
    {197, &s00197}, {198, &s00198}, {199, &s00199, true, nest({m_, r_})}, {200, &s00200, true, nest({n_, r_})},
    {201, &s00201}, {202, &s00202}, {203, &s00203}, {204, &s00204, true, nest({c_, s_})},
    {205, &s00205, true, nest({c_, r_, s_})}, {206, &s00206, true, nest({m_, s_})}, {207, &s00207},
};

}  // namespace
std::span<const Bound> trade_bodies() { return bodies; }
const group_runner::Group& m00017_table() { return m00017_group; }
void m00017(model_program::FormulaArgs& a) { group_runner::run(m00017_group, a); }

}  // namespace share_groups
