// Group m00016: the regional capital ratios, the income-tax total, endowment values by region and
// for the world, export and import values with their world totals, and the expenditure components
// of regional GDP with their total (s00170 to s00191).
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

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6, SET7 = 7, GDPCOMP = 112;
// Subset 1 places set 3 in COMM; subset 3 places set 7 in ENDW.
constexpr std::int32_t SET3_IN_COMM = 1, SET7_IN_ENDW = 3;
constexpr arith::Index r_{"r", REG, 0};

// INVKERATIO(r) = REGINV(r) / (VKB(r) + NETINV(r)), zero over zero forbidden.
void s00170(Call& c) {
  const auto reginv = coef<1>(98);
  const auto netinv = coef<1>(99);
  const auto vkb = coef<1>(181);
  quotient(
      c, coef<1>(182), [&](const Positions& p) { return d(reginv(p[0])); },
      [&](const Positions& p) { return d(vkb(p[0]) + netinv(p[0])); }, Division::no_zero_by_zero);
}
void s00171(Call&) {
  const auto o = coef<1>(183);
  const auto ves = coef<2>(65);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(SET7, [&](std::int32_t k) { return d(ves(kernel::map(SET7_IN_ENDW, k), r)); }));
}
// GRNETRATIO(r) = GROSSCAP(r) / (GROSSCAP(r) - VDEP(r)), zero over zero forbidden.
void s00172(Call& c) {
  const auto vdep = coef<1>(57);
  const auto gross = coef<1>(183);
  quotient(
      c, coef<1>(184), [&](const Positions& p) { return d(gross(p[0])); },
      [&](const Positions& p) { return d(gross(p[0]) - vdep(p[0])); }, Division::no_zero_by_zero);
}
// out(r) = SUM(j, set 5: SUM(e, ENDW: x(e, j, r))).
void s00173(Call&) { formula_forms::total_over_two(coef<1>(187), coef<3>(93)); }
void s00174(Call&) { formula_forms::total_over_two(coef<1>(188), coef<3>(37)); }
// out = SUM(r, x(r)), a scalar.
void world_total(const View<float, 0>& out, const View<float, 1>& xv) {
  out() = f(kernel::sum(REG, [&](std::int32_t r) { return d(xv(r)); }));
}
void s00175(Call&) { world_total(coef<0>(189), coef<1>(188)); }
// out(c, r) = SUM(s, x(c, r, s)): the sum over the last index.
void sum_over_last(const View<float, 2>& o, const View<float, 3>& xv) {
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
      o(cc, r) = f(kernel::sum(REG, [&](std::int32_t s) { return d(xv(cc, r, s)); }));
}
void s00176(Call&) { sum_over_last(coef<2>(190), coef<3>(59)); }
// VXW(c, r) = VXDFOB(c, r) + the VST of the margins placed at c.
void s00177(Call&) {
  const auto o = coef<2>(191);
  const auto vst = coef<2>(62);
  const auto x = coef<2>(190);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
      o(cc, r) = f(d(x(cc, r)) + kernel::sum(SET3, [&](std::int32_t m) {
                     return kernel::map(SET3_IN_COMM, m) == cc ? d(vst(m, r)) : 0.0;
                   }));
}
void s00178(Call&) { formula_forms::total_over_first(coef<1>(192), coef<2>(191)); }
// VMCIF(c, s) = SUM(r, VCIF(c, r, s)): the sum over the source.
void s00179(Call&) {
  const auto o = coef<2>(193);
  const auto v = coef<3>(60);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
      o(cc, s) = f(kernel::sum(REG, [&](std::int32_t r) { return d(v(cc, r, s)); }));
}
void s00180(Call&) { formula_forms::total_over_first(coef<1>(194), coef<2>(193)); }
// GDPEXP(r, g) = v(r) for every region: one component, the others untouched.
template <typename V>
void gdp_component(std::int32_t g, V&& v) {
  const auto o = coef<2>(195);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r, g) = v(r);
}
void over_commodities(std::int32_t g, const View<float, 2>& xv) {
  gdp_component(g, [&](std::int32_t r) { return f(kernel::sum(COMM, [&](std::int32_t cc) { return d(xv(cc, r)); })); });
}
void s00181(Call&) { over_commodities(1, coef<2>(72)); }
void s00182(Call&) { over_commodities(2, coef<2>(74)); }
void s00183(Call&) { over_commodities(3, coef<2>(70)); }
void s00184(Call&) {
  const auto v = coef<3>(59);
  gdp_component(4, [&](std::int32_t r) {
    return f(kernel::sum(REG, [&](std::int32_t s) {
      return kernel::sum(COMM, [&](std::int32_t cc) { return d(v(cc, r, s)); });
    }));
  });
}
void s00185(Call&) {
  const auto vst = coef<2>(62);
  gdp_component(5, [&](std::int32_t r) { return f(kernel::sum(SET3, [&](std::int32_t m) { return d(vst(m, r)); })); });
}
// GDPEXP(s, 6) = -(the imports into s), negated after the sum is stored in single precision.
void s00186(Call&) {
  const auto v = coef<3>(60);
  gdp_component(6, [&](std::int32_t s) {
    return -f(kernel::sum(REG, [&](std::int32_t r) {
      return kernel::sum(COMM, [&](std::int32_t cc) { return d(v(cc, r, s)); });
    }));
  });
}
void s00187(Call&) {
  const auto o = coef<1>(196);
  const auto g = coef<2>(195);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(GDPCOMP, [&](std::int32_t k) { return d(g(r, k)); }));
}
void s00188(Call&) { formula_forms::total_over_last(coef<1>(198), coef<2>(191)); }
void s00189(Call&) { world_total(coef<0>(199), coef<1>(192)); }
void s00190(Call&) { formula_forms::total_over_last(coef<1>(200), coef<2>(193)); }
void s00191(Call&) { sum_over_last(coef<2>(201), coef<3>(58)); }

constexpr Bound bodies[] = {
    {170, &s00170, true, nest({r_})}, {171, &s00171}, {172, &s00172, true, nest({r_})}, {173, &s00173},
    {174, &s00174}, {175, &s00175}, {176, &s00176}, {177, &s00177}, {178, &s00178}, {179, &s00179}, {180, &s00180},
    {181, &s00181}, {182, &s00182}, {183, &s00183}, {184, &s00184}, {185, &s00185}, {186, &s00186}, {187, &s00187},
    {188, &s00188}, {189, &s00189}, {190, &s00190}, {191, &s00191},
};

}  // namespace
std::span<const Bound> world_bodies() { return bodies; }
const group_runner::Group& m00016_table() { return m00016_group; }
void m00016(model_program::FormulaArgs& a) { group_runner::run(m00016_group, a); }

}  // namespace share_groups
