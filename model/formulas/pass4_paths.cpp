// Group m00183: the second half of the tax-rate paths (cTPML, cTGDL, cTGML, cTOL and their copies),
// the domestic and imported margin value VDP and the set FnG of the set-99 elements whose VDP, at
// one element of set 98, sums above 0 (s02170 to s02180).
#include "model/formulas/pass4_forms.hpp"
#include "model/formulas/pass4_groups.hpp"
#include "model/store/coef_views.hpp"

namespace pass4_groups {
namespace {

using formula_frame::Call;
using group_runner::Op;
using pass4_forms::d;
using pass4_forms::fm;

constexpr std::int32_t COMM = 2, SET98 = 98, SET99 = 99, WREG = 103, SET104 = 104;
constexpr std::int32_t wreg_in_reg = 202, set104_in_reg = 205;
constexpr std::int32_t fng_members = 3446, fng_element = 3447;  // FnG's membership; its element of set 98

constexpr pass4_forms::Path paths[] = {
    {2170, 1107, 51, 47, SET104, set104_in_reg},
    {2171, 1107, 51, 49, WREG, wreg_in_reg},
    {2173, 1109, 43, 41},
    {2175, 1111, 44, 42},
    {2177, 1113, 40, 39},
};
constexpr pass4_forms::Copy copies[] = {{2172, 1108, 1107}, {2174, 1110, 1109}, {2176, 1112, 1111}, {2178, 1114, 1113}};

void path_member(Call& c) { pass4_forms::path(c, pass4_forms::find<pass4_forms::Path>(paths, c.row.formula)); }
void path_copy(Call& c) { pass4_forms::copy(pass4_forms::find<pass4_forms::Copy>(copies, c.row.formula)); }

// VDP = VMARGMB + VMARGDB, in single precision.
void s02179(Call&) {
  const auto o = store_views::coef<4>(1117);
  const auto m = store_views::coef<4>(1115);
  const auto dm = store_views::coef<4>(1116);
  const std::int64_t n = pass4_forms::elements(1117);
  if (pass4_forms::elements(1115) != n || pass4_forms::elements(1116) != n) kernel::storage_stop("VDP");
  for (std::int64_t k = 0; k < n; ++k) o.data()[k] = m.data()[k] + dm.data()[k];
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

constexpr formula_frame::Row fng_row() {
  formula_frame::Row r = pass1_forms::row(formula_frame::Kind::st, 2180, 11103, 24036, "FnG", &s02180);
  r.subset = fng_members;
  r.big_set = SET99;
  return r;
}

const formula_frame::Row tpml[] = {
    fm(2170, 11045, 23744, "cTPML", &path_member, true),
    fm(2171, 11046, 23746, "cTPML", &path_member, true),
};
const formula_frame::Row tgdl[] = {
    fm(2172, 11050, 23754, "TPM_L", &path_copy),
    fm(2173, 11053, 23780, "cTGDL", &path_member, true),
};
const formula_frame::Row tgml[] = {
    fm(2174, 11057, 23788, "TGD_L", &path_copy),
    fm(2175, 11060, 23808, "cTGML", &path_member, true),
};
const formula_frame::Row tol[] = {
    fm(2176, 11064, 23816, "TGM_L", &path_copy),
    fm(2177, 11067, 23866, "cTOL", &path_member, true),
};
const formula_frame::Row tol_copy[] = {fm(2178, 11071, 23874, "TO_L", &path_copy)};
const formula_frame::Row vdp[] = {fm(2179, 11099, 24034, "VDP", &s02179)};
const formula_frame::Row fng[] = {fng_row()};

const group_runner::Step steps183[] = {
    group_runner::statements(Op::mapping, 11035),
    group_runner::statements(Op::set, 11037),
    group_runner::statements(Op::subset, 11038, 11040),
    group_runner::statements(Op::mapping, 11041),
    group_runner::formulas(tpml, true),
    group_runner::statements(Op::rwd, 11047),
    group_runner::formulas(tgdl, true),
    group_runner::statements(Op::rwd, 11054),
    group_runner::formulas(tgml, true),
    group_runner::statements(Op::rwd, 11061),
    group_runner::formulas(tol, true),
    group_runner::statements(Op::rwd, 11068),
    group_runner::formulas(tol_copy, true),
    group_runner::statements(Op::rwd, 11074, 11084),
    group_runner::statements(Op::rwd, 11091),
    group_runner::statements(Op::rwd, 11095),
    group_runner::formulas(vdp),
    group_runner::statements(Op::set, 11100),
    group_runner::statements(Op::subset, 11101),
    group_runner::set_formula(fng),  // 11103, then its set 11102 and subset 11104
    group_runner::statements(Op::subset, 11105, 11107),
};
const group_runner::Group group183{183, steps183};

}  // namespace

const group_runner::Group& m00183_table() { return group183; }
void m00183(model_program::FormulaArgs& a) { group_runner::run(group183, a); }

}  // namespace pass4_groups
