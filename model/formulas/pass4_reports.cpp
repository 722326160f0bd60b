// Groups m00187 and m00188: the GDP decompositions by expenditure and by income, each component row
// a variable's results (s02208 to s02237), and the first base values, copies of the data as they
// stand on the first pass with BVOS, the second BVCB and BOUTAX (s02238 to s02253).
#include "model/formulas/pass4_forms.hpp"
#include "model/formulas/pass4_groups.hpp"
#include "model/store/coef_views.hpp"

namespace pass4_groups {
namespace {

using formula_frame::Call;
using group_runner::Op;
using pass4_forms::d;
using pass4_forms::f;
using pass4_forms::fm;

// These are set numbers. Map numbers are a separate series, so set3_in_comm and REG are both 1
// without being related.
constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6;
constexpr std::int32_t set3_in_comm = 1;
// The first three tables take six components each and the last three take four. Component 1 of an
// expenditure table and of its income counterpart come from the same variable: 203 for the v
// tables, 204 for p, 205 for q.
constexpr std::int32_t vGDPExp = 1144, pGDPExp = 1145, qGDPExp = 1146, vGDPInc = 1147, pGDPInc = 1148,
                       qGDPInc = 1149;

// The copy family: (formula, table, component, variable).
constexpr pass4_forms::RowCopy components[] = {
    {2208, vGDPExp, 1, 203}, {2209, vGDPExp, 2, 401}, {2210, vGDPExp, 3, 402}, {2211, vGDPExp, 4, 403},
    {2212, vGDPExp, 5, 404}, {2213, vGDPExp, 6, 405}, {2214, pGDPExp, 1, 204}, {2215, pGDPExp, 2, 56},
    {2216, pGDPExp, 3, 44},  {2217, pGDPExp, 4, 53},  {2218, pGDPExp, 5, 406}, {2219, pGDPExp, 6, 407},
    {2220, qGDPExp, 1, 205}, {2221, qGDPExp, 2, 408}, {2222, qGDPExp, 3, 131}, {2223, qGDPExp, 4, 409},
    {2224, qGDPExp, 5, 410}, {2225, qGDPExp, 6, 411}, {2226, vGDPInc, 1, 203}, {2227, vGDPInc, 2, 412},
    {2228, vGDPInc, 3, 413}, {2229, vGDPInc, 4, 414}, {2230, pGDPInc, 1, 204}, {2231, pGDPInc, 2, 415},
    {2232, pGDPInc, 3, 416}, {2233, pGDPInc, 4, 44},  {2234, qGDPInc, 1, 205}, {2235, qGDPInc, 2, 417},
    {2236, qGDPInc, 3, 418}, {2237, qGDPInc, 4, 45},
};
// One function serves all the component rows and tells them apart by the formula number of the
// running row, so a new row needs an entry in components under the same number. Row 2215, for
// example, finds {2215, pGDPExp, 2, 56} and puts variable 56 into component 2 of table 1145.
void component(Call& c) { pass4_forms::copy_row(pass4_forms::find<pass4_forms::RowCopy>(components, c.row.formula)); }

// Base values "B" + name: (formula, base, data).
constexpr pass4_forms::Copy bases[] = {
    {2238, 1150, 38}, {2239, 1151, 35}, {2240, 1152, 34}, {2242, 1154, 58}, {2243, 1155, 45},
    {2244, 1156, 41}, {2245, 1157, 32}, {2246, 1158, 37}, {2247, 1159, 68}, {2248, 1160, 62},
    {2249, 1161, 69}, {2251, 1162, 37}, {2252, 1163, 66},
};
// The entry is looked up by formula number, as for the components. Numbers 2241, 2250 and 2253 are
// absent from bases because those rows compute their values in functions of their own.
void base(Call& c) { pass4_forms::copy(pass4_forms::find<pass4_forms::Copy>(bases, c.row.formula)); }

// BVOS(a, r) = S1 + S2: S1 takes BVMFP(c, a, r) and then BVDFP(c, a, r) for each c of set 2, S2 =
// SUM(e, set 6: BEVFP(e, a, r)).
void s02241(Call&) {
  // The inputs are the base copies 1150 to 1152, not the data they came from, so rows 2238 to 2240
  // have to run first.
  const auto bevfp = store_views::coef<3>(1150);
  const auto bvmfp = store_views::coef<3>(1151);
  const auto bvdfp = store_views::coef<3>(1152);
  const auto o = store_views::coef<2>(1153);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a) {
      // Both flows go into one double accumulator in turn, for two commodities ((m1 + d1) + m2) +
      // d2. Two separate sums could round differently in the last digits.
      double s1 = 0.0;
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) {
        s1 += d(bvmfp(cc, a, r));
        s1 += d(bvdfp(cc, a, r));
      }
      // The endowment part is totalled on its own and joined to s1 only at the end, which keeps
      // the order of additions fixed.
      const double s2 = kernel::sum(ENDW, [&](std::int32_t e) { return d(bevfp(e, a, r)); });
      o(a, r) = f(s1 + s2);
    }
}

// BVCB(c, r) = [SUM(s, set 1: BVXSB(c, r, s)) + BVDB(c, r)] + the BVST of the margins that map 1
// sends to c.
void s02250(Call&) {
  // Rows 2242, 2247 and 2248 fill these three inputs beforehand.
  const auto bvxsb = store_views::coef<3>(1154);
  const auto bvdb = store_views::coef<2>(1159);
  const auto bvst = store_views::coef<2>(1160);
  // Row 2249 has already copied data 69 into this same coefficient. This formula overwrites every
  // element without reading the old value, so swapping the two rows would leave the copy in place.
  const auto o = store_views::coef<2>(1161);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) {
      const double sales = kernel::sum(REG, [&](std::int32_t s) { return d(bvxsb(cc, r, s)); });
      // The whole of set 3 is scanned for each commodity. If map 1 sends margins 1 and 2 to
      // commodity 4, commodity 4 gets bvst(1, r) + bvst(2, r), and a commodity that no margin maps
      // to gets 0.
      const double t = kernel::sum(SET3, [&](std::int32_t m) {
        return kernel::map(set3_in_comm, m) == cc ? d(bvst(m, r)) : 0.0;
      });
      o(cc, r) = f((sales + d(bvdb(cc, r))) + t);
    }
}

// BOUTAX = 100 (BMAKEACT - BVOS) / BMAKEACT, a percentage rate.
constexpr pass4_forms::Rate boutax{2253, 1164, 1163, 1153, 1163};
// The rate is a share of BMAKEACT, which is both minuend and divisor: 200 against a BVOS of 180
// gives 100 * 20 / 200 = 10. It needs the results of rows 2241 and 2252.
void s02253(Call& c) { pass4_forms::rate(c, boutax); }

// Each table has its own row array because a separate statement follows its last component in the
// steps.
const formula_frame::Row vgdpexp[] = {
    fm(2208, 11353, 24870, "vGDPExp", &component), fm(2209, 11354, 24871, "vGDPExp", &component),
    fm(2210, 11355, 24872, "vGDPExp", &component), fm(2211, 11356, 24873, "vGDPExp", &component),
    fm(2212, 11357, 24874, "vGDPExp", &component), fm(2213, 11358, 24875, "vGDPExp", &component),
};
const formula_frame::Row pgdpexp[] = {
    fm(2214, 11361, 24883, "pGDPExp", &component), fm(2215, 11362, 24884, "pGDPExp", &component),
    fm(2216, 11363, 24885, "pGDPExp", &component), fm(2217, 11364, 24886, "pGDPExp", &component),
    fm(2218, 11365, 24887, "pGDPExp", &component), fm(2219, 11366, 24888, "pGDPExp", &component),
};
const formula_frame::Row qgdpexp[] = {
    fm(2220, 11369, 24896, "qGDPExp", &component), fm(2221, 11370, 24897, "qGDPExp", &component),
    fm(2222, 11371, 24898, "qGDPExp", &component), fm(2223, 11372, 24899, "qGDPExp", &component),
    fm(2224, 11373, 24900, "qGDPExp", &component), fm(2225, 11374, 24901, "qGDPExp", &component),
};
// These rows end m00187, while statement 11384, which follows them in number, opens m00188.
const formula_frame::Row vgdpinc[] = {
    fm(2226, 11380, 24920, "vGDPInc", &component), fm(2227, 11381, 24921, "vGDPInc", &component),
    fm(2228, 11382, 24922, "vGDPInc", &component), fm(2229, 11383, 24923, "vGDPInc", &component),
};
const formula_frame::Row pgdpinc[] = {
    fm(2230, 11386, 24931, "pGDPInc", &component), fm(2231, 11387, 24932, "pGDPInc", &component),
    fm(2232, 11388, 24933, "pGDPInc", &component), fm(2233, 11389, 24934, "pGDPInc", &component),
};
const formula_frame::Row qgdpinc[] = {
    fm(2234, 11392, 24942, "qGDPInc", &component), fm(2235, 11393, 24943, "qGDPInc", &component),
    fm(2236, 11394, 24944, "qGDPInc", &component), fm(2237, 11395, 24945, "qGDPInc", &component),
};
// The order matters here: BVOS, the second BVCB and BOUTAX read coefficients that earlier rows of
// this array fill.
const formula_frame::Row base_values[] = {
    fm(2238, 11401, 25021, "BEVFP", &base),    fm(2239, 11403, 25026, "BVMFP", &base),
    fm(2240, 11405, 25031, "BVDFP", &base),    fm(2241, 11407, 25036, "BVOS", &s02241),
    fm(2242, 11409, 25044, "BVXSB", &base),    fm(2243, 11411, 25049, "BVDPB", &base),
    fm(2244, 11413, 25054, "BVDGB", &base),    fm(2245, 11415, 25059, "BVDFB", &base),
    fm(2246, 11417, 25064, "BEVFB", &base),    fm(2247, 11419, 25069, "BVDB", &base),
    fm(2248, 11421, 25075, "BVST", &base),     fm(2249, 11423, 25080, "BVCB", &base),
    fm(2250, 11424, 25082, "BVCB", &s02250),   fm(2251, 11426, 25088, "BVEB", &base),
    fm(2252, 11428, 25093, "BMAKEACT", &base), fm(2253, 11430, 25098, "BOUTAX", &s02253, true),
};

// The three income tables are allocated here before any income row writes to them. Two of them are
// filled only in m00188, so this group has to run first.
const group_runner::Step steps187[] = {
    group_runner::formulas(vgdpexp),
    group_runner::statements(Op::rwd, 11359),
    group_runner::formulas(pgdpexp),
    group_runner::statements(Op::rwd, 11367),
    group_runner::formulas(qgdpexp),
    group_runner::statements(Op::rwd, 11375),
    group_runner::statements(Op::set, 11376),
    group_runner::coefficients(Op::allocate, vGDPInc),
    group_runner::statements(Op::set, 11377),
    group_runner::coefficients(Op::allocate, pGDPInc),
    group_runner::statements(Op::set, 11378),
    group_runner::coefficients(Op::allocate, qGDPInc),
    group_runner::formulas(vgdpinc),
};
const group_runner::Group group187{187, steps187};

// The zero_divide step stands ahead of the base values so that its setting is in place when
// BOUTAX, the one rate among them, divides by BMAKEACT.
const group_runner::Step steps188[] = {
    group_runner::statements(Op::rwd, 11384),
    group_runner::formulas(pgdpinc),
    group_runner::statements(Op::rwd, 11390),
    group_runner::formulas(qgdpinc),
    group_runner::statements(Op::rwd, 11396),
    group_runner::zero_divide(true, 0.0F, true, 0.0F),
    group_runner::formulas(base_values, true),
};
const group_runner::Group group188{188, steps188};

}  // namespace

// The accessor returns the same group object that m00187 runs, so a caller that inspects the table
// sees exactly the steps that are executed.
const group_runner::Group& m00187_table() { return group187; }
const group_runner::Group& m00188_table() { return group188; }
void m00187(model_program::FormulaArgs& a) { group_runner::run(group187, a); }
void m00188(model_program::FormulaArgs& a) { group_runner::run(group188, a); }

}  // namespace pass4_groups
