// Groups m00189 and m00190: the rest of the base values (copies, BINCTAX, the rates BMTAX, BXTAX and
// BETAX, BSAVE and ISBAL; s02254 to s02274), and the quantity changes DQ = base value x percentage
// change / 100 with their total DTOT (s02275 to s02286).
#include "model/formulas/report_forms.hpp"
#include "model/formulas/report_groups.hpp"
#include "model/store/coef_views.hpp"

namespace report_groups {
namespace {

using formula_frame::Call;
using report_forms::d;
using report_forms::f;

constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6;

// Base values "B" + name: (formula, base, data).
constexpr report_forms::Copy bases[] = {
    {2254, 1165, 36}, {2256, 1167, 33}, {2257, 1168, 47}, {2258, 1169, 51}, {2259, 1170, 50},
    {2260, 1171, 42}, {2261, 1172, 44}, {2262, 1173, 43}, {2263, 1174, 53}, {2264, 1175, 55},
    {2265, 1176, 54}, {2266, 1177, 52}, {2267, 1178, 61}, {2268, 1179, 60}, {2270, 1181, 59},
    {2273, 1184, 56},
};
void base(Call& c) { report_forms::copy(report_forms::find<report_forms::Copy>(bases, c.row.formula)); }

// The rates in percent: (formula, out, a, b, divisor), 100 (a - b) / divisor.
constexpr report_forms::Rate rates[] = {
    {2269, 1180, 1178, 1179, 1179},  // BMTAX: BVMSB over BVCIF
    {2271, 1182, 1181, 1154, 1181},  // BXTAX: BVFOB over BVXSB
    {2272, 1183, 1150, 1158, 1158},  // BETAX: BEVFP over BEVFB
};
void rate(Call& c) { report_forms::rate(c, report_forms::find<report_forms::Rate>(rates, c.row.formula)); }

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
constexpr report_forms::Change changes[] = {
    {2275, 1186, 1154, 46},  {2276, 1187, 1159, 148}, {2277, 1188, 1158, 15}, {2278, 1189, 1167, 9},
    {2279, 1190, 1157, 7},   {2280, 1191, 1168, 29},  {2281, 1192, 1155, 24}, {2282, 1193, 1171, 21},
    {2283, 1194, 1156, 20},  {2284, 1195, 1161, 110}, {2285, 1196, 64, 75},
};
void change(Call& c) { report_forms::change(report_forms::find<report_forms::Change>(changes, c.row.formula)); }

// DTOT(x, y) = SUM(w, set 2: DQXS(w, x, y)).
void s02286(Call&) {
  const auto dqxs = store_views::coef<3>(1186);
  const auto o = store_views::coef<2>(1197);
  for (std::int32_t y = 1; y <= kernel::size(REG); ++y)
    for (std::int32_t x = 1; x <= kernel::size(REG); ++x)
      o(x, y) = f(kernel::sum(COMM, [&](std::int32_t w) { return d(dqxs(w, x, y)); }));
}

constexpr Bound bodies[] = {
    {2254, &base}, {2255, &s02255, true}, {2256, &base}, {2257, &base}, {2258, &base}, {2259, &base}, {2260, &base},
    {2261, &base}, {2262, &base}, {2263, &base}, {2264, &base}, {2265, &base}, {2266, &base}, {2267, &base},
    {2268, &base}, {2269, &rate, true}, {2270, &base}, {2271, &rate, true}, {2272, &rate, true}, {2273, &base},
    {2274, &s02274}, {2275, &change}, {2276, &change}, {2277, &change}, {2278, &change}, {2279, &change},
    {2280, &change}, {2281, &change}, {2282, &change}, {2283, &change}, {2284, &change}, {2285, &change},
    {2286, &s02286},
};

}  // namespace

std::span<const Bound> quantity_bodies() { return bodies; }
const group_runner::Group& m00189_table() { return m00189_group; }
const group_runner::Group& m00190_table() { return m00190_group; }
void m00189(model_program::FormulaArgs& a) { group_runner::run(m00189_group, a); }
void m00190(model_program::FormulaArgs& a) { group_runner::run(m00190_group, a); }

}  // namespace report_groups
