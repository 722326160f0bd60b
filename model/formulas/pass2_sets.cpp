// Groups m00023 to m00027: three runs of 50 reads each, ten more reads, the set and subset
// statements of the crop, service and food sets, and the set formulas of CRO2WF (activities of set
// 136 with a positive VFP total over set 17) and SERVICE_ACTS (activities with a positive MAKEB
// total over set 143), s00298 and s00299.
#include "model/formulas/pass2_forms.hpp"
#include "model/formulas/pass2_groups.hpp"
#include "model/store/coef_views.hpp"

namespace pass2_groups {
namespace {

using formula_frame::Call;
using group_runner::Op;
using group_runner::statements;

constexpr std::int32_t SET5 = 5, SET17 = 17, SET136 = 136, SET143 = 143;
// Subset 271 places set 136 in set 5, 89 set 17 in set 35, 290 set 143 in COMM; 272 and 294 hold
// the blocks of CRO2WF in set 136 and of SERVICE_ACTS in set 5.
constexpr std::int32_t SET136_IN_SET5 = 271, SET17_IN_FLOWS = 89, SET143_IN_COMM = 290, CRO2WF = 272,
                       SERVICE_ACTS = 294;

void s00298(Call& c) {
  const auto vfp = store_views::coef<3>(63);
  c.members([&](std::int32_t j) {
    return pass2_forms::positive_total(vfp, SET17, SET17_IN_FLOWS, static_cast<std::int32_t>(kernel::map(SET136_IN_SET5, j)));
  });
}
void s00299(Call& c) {
  const auto makeb = store_views::coef<3>(40);
  c.members([&](std::int32_t a) { return pass2_forms::positive_total(makeb, SET143, SET143_IN_COMM, a); });
}

const formula_frame::Row cro2wf[] = {pass2_forms::sf(298, 1822, 6605, "CRO2WF", &s00298, CRO2WF, SET136)};
const formula_frame::Row service_acts[] = {
    pass2_forms::sf(299, 1854, 6672, "SERVICE_ACTS", &s00299, SERVICE_ACTS, SET5)};

const group_runner::Step steps23[] = {statements(Op::rwd, 1621, 1670)};
const group_runner::Step steps24[] = {statements(Op::rwd, 1671, 1720)};
const group_runner::Step steps25[] = {statements(Op::rwd, 1721, 1770)};
const group_runner::Group group23{23, steps23}, group24{24, steps24}, group25{25, steps25};

const group_runner::Step steps26[] = {
    statements(Op::rwd, 1771, 1780),
    statements(Op::set, 1782),       statements(Op::subset, 1783, 1787),
    statements(Op::set, 1788),       statements(Op::subset, 1789, 1794),
    statements(Op::set, 1795),       statements(Op::subset, 1796, 1801),
    statements(Op::set, 1802),       statements(Op::subset, 1803, 1808),
    statements(Op::set, 1809),       statements(Op::subset, 1810),
    statements(Op::set, 1811),       statements(Op::subset, 1812, 1813),
    statements(Op::set, 1814),       statements(Op::subset, 1815),
    statements(Op::set, 1816),       statements(Op::subset, 1817),
    statements(Op::set, 1818),       statements(Op::subset, 1819),
    statements(Op::set, 1820),
    // CRO2WF's set statement comes right after its formula; its subset statement opens m00027.
    group_runner::formulas(cro2wf),  statements(Op::set, 1821),
};
const group_runner::Group group26{26, steps26};

const group_runner::Step steps27[] = {
    statements(Op::subset, 1823, 1827), statements(Op::set, 1828),
    statements(Op::subset, 1829, 1831), statements(Op::set, 1832),
    statements(Op::subset, 1833, 1834), statements(Op::set, 1835, 1836),
    statements(Op::subset, 1837, 1844), statements(Op::set, 1848),
    statements(Op::subset, 1849, 1852),
    group_runner::set_formula(service_acts),  // 1854, then its set 1853 and subset 1855
    statements(Op::set, 1856),          statements(Op::subset, 1857, 1860),
    statements(Op::set, 1861),          statements(Op::subset, 1862),
    statements(Op::set, 1863),          statements(Op::subset, 1864, 1868),
    statements(Op::set, 1869),          statements(Op::subset, 1870, 1874),
};
const group_runner::Group group27{27, steps27};

}  // namespace

const group_runner::Group& m00023_table() { return group23; }
const group_runner::Group& m00024_table() { return group24; }
const group_runner::Group& m00025_table() { return group25; }
const group_runner::Group& m00026_table() { return group26; }
const group_runner::Group& m00027_table() { return group27; }
void m00023(model_program::FormulaArgs& a) { group_runner::run(group23, a); }
void m00024(model_program::FormulaArgs& a) { group_runner::run(group24, a); }
void m00025(model_program::FormulaArgs& a) { group_runner::run(group25, a); }
void m00026(model_program::FormulaArgs& a) { group_runner::run(group26, a); }
void m00027(model_program::FormulaArgs& a) { group_runner::run(group27, a); }

}  // namespace pass2_groups
