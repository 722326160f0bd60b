// Groups m00187 and m00188: the GDP decompositions by expenditure and by income, each component row
// a variable's results (s02208 to s02237), and the first base values, copies of the data as they
// stand on the first pass with BVOS, the second BVCB and BOUTAX (s02238 to s02253).
#include "model/formulas/report_forms.hpp"
#include "model/formulas/report_groups.hpp"
#include "model/store/coef_views.hpp"

namespace report_groups {
namespace {

using formula_frame::Call;
using report_forms::d;
using report_forms::f;

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6;
constexpr std::int32_t set3_in_comm = 1;
constexpr std::int32_t vGDPExp = 1144, pGDPExp = 1145, qGDPExp = 1146, vGDPInc = 1147, pGDPInc = 1148,
                       qGDPInc = 1149;

// The copy family: (formula, table, component, variable).
constexpr report_forms::RowCopy components[] = {
    {2208, vGDPExp, 1, 203}, {2209, vGDPExp, 2, 401}, {2210, vGDPExp, 3, 402}, {2211, vGDPExp, 4, 403},
    {2212, vGDPExp, 5, 404}, {2213, vGDPExp, 6, 405}, {2214, pGDPExp, 1, 204}, {2215, pGDPExp, 2, 56},
    {2216, pGDPExp, 3, 44},  {2217, pGDPExp, 4, 53},  {2218, pGDPExp, 5, 406}, {2219, pGDPExp, 6, 407},
    {2220, qGDPExp, 1, 205}, {2221, qGDPExp, 2, 408}, {2222, qGDPExp, 3, 131}, {2223, qGDPExp, 4, 409},
    {2224, qGDPExp, 5, 410}, {2225, qGDPExp, 6, 411}, {2226, vGDPInc, 1, 203}, {2227, vGDPInc, 2, 412},
    {2228, vGDPInc, 3, 413}, {2229, vGDPInc, 4, 414}, {2230, pGDPInc, 1, 204}, {2231, pGDPInc, 2, 415},
    {2232, pGDPInc, 3, 416}, {2233, pGDPInc, 4, 44},  {2234, qGDPInc, 1, 205}, {2235, qGDPInc, 2, 417},
    {2236, qGDPInc, 3, 418}, {2237, qGDPInc, 4, 45},
};
void component(Call& c) { report_forms::copy_row(report_forms::find<report_forms::RowCopy>(components, c.row.formula)); }

// Base values "B" + name: (formula, base, data).
constexpr report_forms::Copy bases[] = {
    {2238, 1150, 38}, {2239, 1151, 35}, {2240, 1152, 34}, {2242, 1154, 58}, {2243, 1155, 45},
    {2244, 1156, 41}, {2245, 1157, 32}, {2246, 1158, 37}, {2247, 1159, 68}, {2248, 1160, 62},
    {2249, 1161, 69}, {2251, 1162, 37}, {2252, 1163, 66},
};
void base(Call& c) { report_forms::copy(report_forms::find<report_forms::Copy>(bases, c.row.formula)); }

// BVOS(a, r) = S1 + S2: S1 takes BVMFP(c, a, r) and then BVDFP(c, a, r) for each c of set 2, S2 =
// SUM(e, set 6: BEVFP(e, a, r)).
void s02241(Call&) {
  const auto bevfp = store_views::coef<3>(1150);
  const auto bvmfp = store_views::coef<3>(1151);
  const auto bvdfp = store_views::coef<3>(1152);
  const auto o = store_views::coef<2>(1153);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a) {
      double s1 = 0.0;
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) {
        s1 += d(bvmfp(cc, a, r));
        s1 += d(bvdfp(cc, a, r));
      }
      const double s2 = kernel::sum(ENDW, [&](std::int32_t e) { return d(bevfp(e, a, r)); });
      o(a, r) = f(s1 + s2);
    }
}

// BVCB(c, r) = [SUM(s, set 1: BVXSB(c, r, s)) + BVDB(c, r)] + the BVST of the margins that map 1
// sends to c.
void s02250(Call&) {
  const auto bvxsb = store_views::coef<3>(1154);
  const auto bvdb = store_views::coef<2>(1159);
  const auto bvst = store_views::coef<2>(1160);
  const auto o = store_views::coef<2>(1161);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) {
      const double sales = kernel::sum(REG, [&](std::int32_t s) { return d(bvxsb(cc, r, s)); });
      const double t = kernel::sum(SET3, [&](std::int32_t m) {
        return kernel::map(set3_in_comm, m) == cc ? d(bvst(m, r)) : 0.0;
      });
      o(cc, r) = f((sales + d(bvdb(cc, r))) + t);
    }
}

// BOUTAX = 100 (BMAKEACT - BVOS) / BMAKEACT, a percentage rate.
constexpr report_forms::Rate boutax{2253, 1164, 1163, 1153, 1163};
void s02253(Call& c) { report_forms::rate(c, boutax); }

constexpr Bound bodies[] = {
    {2208, &component}, {2209, &component}, {2210, &component}, {2211, &component}, {2212, &component},
    {2213, &component}, {2214, &component}, {2215, &component}, {2216, &component}, {2217, &component},
    {2218, &component}, {2219, &component}, {2220, &component}, {2221, &component}, {2222, &component},
    {2223, &component}, {2224, &component}, {2225, &component}, {2226, &component}, {2227, &component},
    {2228, &component}, {2229, &component}, {2230, &component}, {2231, &component}, {2232, &component},
    {2233, &component}, {2234, &component}, {2235, &component}, {2236, &component}, {2237, &component},
    {2238, &base}, {2239, &base}, {2240, &base}, {2241, &s02241}, {2242, &base}, {2243, &base}, {2244, &base},
    {2245, &base}, {2246, &base}, {2247, &base}, {2248, &base}, {2249, &base}, {2250, &s02250}, {2251, &base},
    {2252, &base}, {2253, &s02253, true},
};

}  // namespace

std::span<const Bound> report_bodies() { return bodies; }
const group_runner::Group& m00187_table() { return m00187_group; }
const group_runner::Group& m00188_table() { return m00188_group; }
void m00187(model_program::FormulaArgs& a) { group_runner::run(m00187_group, a); }
void m00188(model_program::FormulaArgs& a) { group_runner::run(m00188_group, a); }

}  // namespace report_groups
