// Group m00183: the second half of the tax-rate paths (cTPML, cTGDL, cTGML, cTOL and their copies),
// the domestic and imported margin value VDP and the set FnG of the set-99 elements whose VDP, at
// one element of set 98, sums above 0 (s02170 to s02180).
#include "model/formulas/report_forms.hpp"
#include "model/formulas/report_groups.hpp"
#include "model/store/coef_views.hpp"

namespace report_groups {
namespace {

using formula_frame::Call;
using report_forms::d;

constexpr std::int32_t COMM = 2, WREG = 103, SET104 = 104;
constexpr std::int32_t wreg_in_reg = 202, set104_in_reg = 205;
constexpr std::int32_t fng_element = 3447;  // FnG's element of set 98

constexpr report_forms::Path paths[] = {
    {2170, 1107, 51, 47, SET104, set104_in_reg},
    {2171, 1107, 51, 49, WREG, wreg_in_reg},
    {2173, 1109, 43, 41},
    {2175, 1111, 44, 42},
    {2177, 1113, 40, 39},
};
constexpr report_forms::Copy copies[] = {{2172, 1108, 1107}, {2174, 1110, 1109}, {2176, 1112, 1111}, {2178, 1114, 1113}};

void path_member(Call& c) { report_forms::path(c, report_forms::find<report_forms::Path>(paths, c.row.formula)); }
void path_copy(Call& c) { report_forms::copy(report_forms::find<report_forms::Copy>(copies, c.row.formula)); }

// VDP = VMARGMB + VMARGDB, in single precision.
void s02179(Call&) {
  formula_forms::elementwise(store_views::coef<4>(1117), [](float m, float dm) { return m + dm; },
                           store_views::coef<4>(1115), store_views::coef<4>(1116));
}

// FnG: x of set 99 where SUM(k, set 103: SUM(c, COMM: VDP(c, x, e, k))) > 0, e the element of set 98
// that map 3447 names first.
void s02180(Call& c) {
  const auto vdp = store_views::coef<4>(1117);
  const std::int64_t e = kernel::map(fng_element, 1);
  c.members([&](std::int32_t x) {
    const double s = kernel::sum(WREG, [&](std::int32_t k) {
      return kernel::sum(COMM, [&](std::int32_t cc) { return d(vdp(cc, x, e, k)); });
    });
    return arith::gt(s, 0.0);
  });
}

constexpr Bound bodies[] = {
    {2170, &path_member, true}, {2171, &path_member, true}, {2172, &path_copy}, {2173, &path_member, true},
    {2174, &path_copy}, {2175, &path_member, true}, {2176, &path_copy}, {2177, &path_member, true},
    {2178, &path_copy}, {2179, &s02179}, {2180, &s02180},
};

}  // namespace

std::span<const Bound> path_bodies() { return bodies; }
const group_runner::Group& m00183_table() { return m00183_group; }
void m00183(model_program::FormulaArgs& a) { group_runner::run(m00183_group, a); }

}  // namespace report_groups
