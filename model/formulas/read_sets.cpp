// Groups m00023 to m00027: three runs of 50 reads each, ten more reads, the set and subset
// statements of the crop, service and food sets, and the set formulas of CRO2WF (activities of set
// 136 with a positive VFP total over set 17) and SERVICE_ACTS (activities with a positive MAKEB
// total over set 143), s00298 and s00299.
#include "model/formulas/rate_forms.hpp"
#include "model/formulas/rate_groups.hpp"
#include "model/store/coef_views.hpp"

namespace rate_groups {
namespace {

using formula_frame::Call;

constexpr std::int32_t SET17 = 17, SET143 = 143;
// Subset 271 places set 136 in set 5, 89 set 17 in set 35, 290 set 143 in COMM.
constexpr std::int32_t SET136_IN_SET5 = 271, SET17_IN_FLOWS = 89, SET143_IN_COMM = 290;

void s00298(Call& c) {
  const auto vfp = store_views::coef<3>(63);
  c.members([&](std::int32_t j) {
    return rate_forms::positive_total(vfp, SET17, SET17_IN_FLOWS, static_cast<std::int32_t>(kernel::map(SET136_IN_SET5, j)));
  });
}
void s00299(Call& c) {
  const auto makeb = store_views::coef<3>(40);
  c.members([&](std::int32_t a) { return rate_forms::positive_total(makeb, SET143, SET143_IN_COMM, a); });
}

constexpr Bound bodies[] = {{298, &s00298}, {299, &s00299}};

}  // namespace

std::span<const Bound> set_bodies() { return bodies; }
const group_runner::Group& m00023_table() { return m00023_group; }
const group_runner::Group& m00024_table() { return m00024_group; }
const group_runner::Group& m00025_table() { return m00025_group; }
const group_runner::Group& m00026_table() { return m00026_group; }
const group_runner::Group& m00027_table() { return m00027_group; }
void m00023(model_program::FormulaArgs& a) { group_runner::run(m00023_group, a); }
void m00024(model_program::FormulaArgs& a) { group_runner::run(m00024_group, a); }
void m00025(model_program::FormulaArgs& a) { group_runner::run(m00025_group, a); }
void m00026(model_program::FormulaArgs& a) { group_runner::run(m00026_group, a); }
void m00027(model_program::FormulaArgs& a) { group_runner::run(m00027_group, a); }

}  // namespace rate_groups
