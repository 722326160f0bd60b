// Groups m00189 and m00190: the rest of the base values (copies, BINCTAX, the rates BMTAX, BXTAX and
// BETAX, BSAVE and ISBAL; s02254 to s02274), and the quantity changes DQ = base value x percentage
// change / 100 with their total DTOT (s02275 to s02286).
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

constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6;

// Base values "B" + name: (formula, base, data).
constexpr pass4_forms::Copy bases[] = {
    {2254, 1165, 36}, {2256, 1167, 33}, {2257, 1168, 47}, {2258, 1169, 51}, {2259, 1170, 50},
    {2260, 1171, 42}, {2261, 1172, 44}, {2262, 1173, 43}, {2263, 1174, 53}, {2264, 1175, 55},
    {2265, 1176, 54}, {2266, 1177, 52}, {2267, 1178, 61}, {2268, 1179, 60}, {2270, 1181, 59},
    {2273, 1184, 56},
};
void base(Call& c) { pass4_forms::copy(pass4_forms::find<pass4_forms::Copy>(bases, c.row.formula)); }

// The rates in percent: (formula, out, a, b, divisor), 100 (a - b) / divisor.
constexpr pass4_forms::Rate rates[] = {
    {2269, 1180, 1178, 1179, 1179},  // BMTAX: BVMSB over BVCIF
    {2271, 1182, 1181, 1154, 1181},  // BXTAX: BVFOB over BVXSB
    {2272, 1183, 1150, 1158, 1158},  // BETAX: BEVFP over BEVFB
};
void rate(Call& c) { pass4_forms::rate(c, pass4_forms::find<pass4_forms::Rate>(rates, c.row.formula)); }

// BINCTAX(e, r) = SUM(a, set 5: 100 (BVEB - BEVOS) / BVEB at (e, a, r)), each quotient under the
// standard form.
void s02255(Call& c) {
  const auto bveb = store_views::coef<3>(1162);
  const auto bevos = store_views::coef<3>(1165);
  const auto o = store_views::coef<2>(1166);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t e = 1; e <= kernel::size(ENDW); ++e)
      o(e, r) = f(kernel::sum(SET5, [&](std::int32_t a) {
        const float g = bveb(e, a, r);
        return c.guard.percent_change(g, bevos(e, a, r), g, 1);
      }));
}

// ISBAL = NETINV - BSAVE, in single precision.
void s02274(Call&) {
  const auto netinv = store_views::coef<1>(99);
  const auto bsave = store_views::coef<1>(1184);
  const auto o = store_views::coef<1>(1185);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r) = netinv(r) - bsave(r);
}

// The quantity changes: (formula, out, base, variable).
constexpr pass4_forms::Change changes[] = {
    {2275, 1186, 1154, 46},  {2276, 1187, 1159, 148}, {2277, 1188, 1158, 15}, {2278, 1189, 1167, 9},
    {2279, 1190, 1157, 7},   {2280, 1191, 1168, 29},  {2281, 1192, 1155, 24}, {2282, 1193, 1171, 21},
    {2283, 1194, 1156, 20},  {2284, 1195, 1161, 110}, {2285, 1196, 64, 75},
};
void change(Call& c) { pass4_forms::change(pass4_forms::find<pass4_forms::Change>(changes, c.row.formula)); }

// DTOT(x, y) = SUM(w, set 2: DQXS(w, x, y)).
void s02286(Call&) {
  const auto dqxs = store_views::coef<3>(1186);
  const auto o = store_views::coef<2>(1197);
  for (std::int32_t y = 1; y <= kernel::size(REG); ++y)
    for (std::int32_t x = 1; x <= kernel::size(REG); ++x)
      o(x, y) = f(kernel::sum(COMM, [&](std::int32_t w) { return d(dqxs(w, x, y)); }));
}

const formula_frame::Row base_values[] = {
    fm(2254, 11432, 25103, "BEVOS", &base),    fm(2255, 11434, 25108, "BINCTAX", &s02255, true),
    fm(2256, 11436, 25114, "BVMFB", &base),    fm(2257, 11438, 25119, "BVMPB", &base),
    fm(2258, 11440, 25124, "BVMPP", &base),    fm(2259, 11442, 25129, "BVDPP", &base),
    fm(2260, 11444, 25134, "BVMGB", &base),    fm(2261, 11446, 25139, "BVMGP", &base),
    fm(2262, 11448, 25144, "BVDGP", &base),    fm(2263, 11450, 25149, "BVMIB", &base),
    fm(2264, 11452, 25154, "BVMIP", &base),    fm(2265, 11454, 25159, "BVDIP", &base),
    fm(2266, 11456, 25164, "BVDIB", &base),    fm(2267, 11458, 25169, "BVMSB", &base),
    fm(2268, 11460, 25174, "BVCIF", &base),    fm(2269, 11462, 25179, "BMTAX", &rate, true),
    fm(2270, 11464, 25184, "BVFOB", &base),    fm(2271, 11466, 25189, "BXTAX", &rate, true),
    fm(2272, 11468, 25194, "BETAX", &rate, true), fm(2273, 11470, 25199, "BSAVE", &base),
    fm(2274, 11472, 25204, "ISBAL", &s02274),
};
const formula_frame::Row first_changes[] = {
    fm(2275, 11476, 25225, "DQXS", &change),
    fm(2276, 11478, 25233, "DQDS", &change),
    fm(2277, 11480, 25241, "DQFE", &change),
    fm(2278, 11482, 25249, "DQFM", &change),
};
const formula_frame::Row more_changes[] = {
    fm(2279, 11484, 25257, "DQFD", &change), fm(2280, 11486, 25266, "DQPM", &change),
    fm(2281, 11488, 25275, "DQPD", &change), fm(2282, 11490, 25284, "DQGM", &change),
    fm(2283, 11492, 25293, "DQGD", &change), fm(2284, 11494, 25301, "DQC", &change),
    fm(2285, 11496, 25309, "DQO", &change),  fm(2286, 11498, 25318, "DTOT", &s02286),
};

const group_runner::Step steps189[] = {
    group_runner::formulas(base_values, true),
    group_runner::formulas(first_changes),
};
const group_runner::Group group189{189, steps189};

const group_runner::Step steps190[] = {
    group_runner::formulas(more_changes),
    group_runner::statements(Op::rwd, 11500, 11511),
    group_runner::statements(Op::set, 11513),
    group_runner::statements(Op::subset, 11514, 11531),
    group_runner::statements(Op::set, 11532),
    group_runner::statements(Op::subset, 11533, 11534),
};
const group_runner::Group group190{190, steps190};

}  // namespace

const group_runner::Group& m00189_table() { return group189; }
const group_runner::Group& m00190_table() { return group190; }
void m00189(model_program::FormulaArgs& a) { group_runner::run(group189, a); }
void m00190(model_program::FormulaArgs& a) { group_runner::run(group190, a); }

}  // namespace pass4_groups
