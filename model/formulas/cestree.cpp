// Group m00031: the zero test arrays, the set formula of CROPS, the income elasticity FEREL bounded
// by two scalars and its copy into EL_PROD, the size of set 34 with its limit of 15 (s00337 to
// s00346); and the rows that the first nest-block group opens with: the size of set 32 and its limit
// of 20 (s00347, s00348). The set formula of SECT_A that follows them is block A's SECT_X row of the
// nest template (model/formulas/nest/nest_routines.hpp).
#include "model/formulas/rate_forms.hpp"
#include "model/formulas/rate_groups.hpp"
#include "model/store/coef_views.hpp"

namespace rate_groups {
namespace {

using formula_frame::Call;
using formula_forms::fm;
using rate_forms::d;
using rate_forms::f;
using rate_forms::fill_all;

constexpr std::int32_t REG = 1, SET5 = 5, SECTORS = 32, SUBPRODUCTS = 34, SET161 = 161, SET162 = 162, CROPS = 163;
// Subsets: 339 set 161 in set 35; 340 set 162 in set 30; 341 the block of CROPS in set 5.
constexpr std::int32_t SET161_IN_FLOWS = 339, SET162_IN_SET30 = 340, CROPS_IN_SET5 = 341;

void s00337(Call&) { fill_all(304, 0.0F); }
void s00338(Call&) { fill_all(305, 0.0F); }
void s00339(Call&) { fill_all(306, 0.0F); }
void s00340(Call&) { fill_all(307, 0.0F); }
void s00341(Call& c) {
  const auto vfp = store_views::coef<3>(63);
  c.members([&](std::int32_t a) { return rate_forms::positive_total(vfp, SET161, SET161_IN_FLOWS, a); });
}
// FEREL(r) = c00308 - RGDPPERCAPB(r) c00309 in single precision.
void s00342(Call&) {
  const auto o = store_views::coef<1>(312);
  const auto gdp = store_views::coef<1>(262);
  const float a = store_views::coef<0>(308)(), b = store_views::coef<0>(309)();
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r) = a - gdp(r) * b;
}
// FEREL(r) within [c00310, c00311]: (lo where below + hi where above) + itself where within, in
// double precision; a NaN becomes 0.
void s00343(Call&) {
  const auto o = store_views::coef<1>(312);
  const float lo = store_views::coef<0>(310)(), hi = store_views::coef<0>(311)();
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) {
    const float x = o(r);
    const double t1 = arith::lt(x, lo) ? d(lo) : 0.0;
    const double t2 = arith::gt(x, hi) ? d(hi) : 0.0;
    const double t3 = arith::le(lo, x) && arith::le(x, hi) ? d(x) : 0.0;
    o(r) = f((t1 + t2) + t3);
  }
}
// EL_PROD(j', i', r) = FEREL(r) for j of set 162 (j' in set 30) and i of CROPS (i' in set 5).
void s00344(Call&) {
  const auto o = store_views::coef<3>(11);
  const auto ferel = store_views::coef<1>(312);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t i = 1; i <= kernel::size(CROPS); ++i)
      for (std::int32_t j = 1; j <= kernel::size(SET162); ++j)
        o(kernel::map(SET162_IN_SET30, j), kernel::map(CROPS_IN_SET5, i), r) = ferel(r);
}
void s00345(Call&) { store_views::coef<0>(313)() = rate_forms::member_count(SUBPRODUCTS); }
// A size at most its limit; a NaN fails.
template <std::int32_t N, int Limit>
void at_most(Call& c) {
  if (!arith::le(store_views::coef<0>(N)(), static_cast<float>(Limit))) c.fails_here();
}
void s00347(Call&) { store_views::coef<0>(314)() = rate_forms::member_count(SECTORS); }

const formula_frame::Row cestree[] = {
    fm(347, 2217, 7952, "SIZE_CESACTS", &s00347),
    rate_forms::as(348, 2218, 7953, "Check that not more than available sectors in CESTREE", &at_most<314, 20>),
};

constexpr Bound bodies[] = {
    {337, &s00337}, {338, &s00338}, {339, &s00339}, {340, &s00340}, {341, &s00341},
    {342, &s00342}, {343, &s00343}, {344, &s00344}, {345, &s00345}, {346, &at_most<313, 15>},
};

}  // namespace

std::span<const Bound> cestree_bodies() { return bodies; }
std::span<const formula_frame::Row> cestree_rows() { return cestree; }
const group_runner::Group& m00031_table() { return m00031_group; }
void m00031(model_program::FormulaArgs& a) { group_runner::run(m00031_group, a); }

}  // namespace rate_groups
