// Group m00020: the slices of NVFP, NVPP, NVGP and NVIP (s00248 to s00261, bodies in
// dispositions.cpp), the last slice of NVIP and the trade balances and volumes TBAL_s, TBAL_r,
// Eext, Mext, TVOL (s00262 to s00267); its table is generated.
#include "model/formulas/rate_forms.hpp"
#include "model/formulas/rate_groups.hpp"
#include "model/store/coef_views.hpp"

namespace rate_groups {
namespace {

using formula_frame::Call;
using rate_forms::d;
using rate_forms::f;

constexpr std::int32_t REG = 1, COMM = 2;

// NVIP(c, r, 2, 2) = MITAX(c, r): the slice after the three of the earlier rows.
void s00262(Call&) {
  const auto o = store_views::coef<4>(234);
  const auto mitax = store_views::coef<2>(86);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, r, 2, 2) = mitax(c, r);
}
// TBAL_s(c, r) = SUM(d: VFOB(c, r, d)) - SUM(s: VFOB(c, s, r)), both sums in double precision.
void s00263(Call&) {
  const auto o = store_views::coef<2>(235);
  const auto vfob = store_views::coef<3>(59);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) {
      const double out = kernel::sum(REG, [&](std::int32_t t) { return d(vfob(c, r, t)); });
      const double in = kernel::sum(REG, [&](std::int32_t s) { return d(vfob(c, s, r)); });
      o(c, r) = f(out - in);
    }
}
// o(c, s, t) = VFOB(c, s, t) -/+ VFOB(c, t, s) in single precision.
void pairwise(std::int32_t out, bool sum) {
  const auto o = store_views::coef<3>(out);
  const auto vfob = store_views::coef<3>(59);
  for (std::int32_t t = 1; t <= kernel::size(REG); ++t)
    for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
        o(c, s, t) = sum ? vfob(c, s, t) + vfob(c, t, s) : vfob(c, s, t) - vfob(c, t, s);
}
void s00264(Call&) { pairwise(236, false); }
void s00267(Call&) { pairwise(239, true); }
// o(c, r) = SUM(t, t /= r: x(c, r, t)) (from r) or SUM(t, t /= r: x(c, t, r)) (into r).
void external(std::int32_t out, std::int32_t from, bool outgoing) {
  const auto o = store_views::coef<2>(out);
  const auto x = store_views::coef<3>(from);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
      o(c, r) = f(kernel::sum(REG, [&](std::int32_t t) {
        if (t == r) return 0.0;
        return d(outgoing ? x(c, r, t) : x(c, t, r));
      }));
}
void s00265(Call&) { external(237, 59, true); }
void s00266(Call&) { external(238, 60, false); }

constexpr Bound bodies[] = {{262, &s00262}, {263, &s00263}, {264, &s00264},
                        {265, &s00265}, {266, &s00266}, {267, &s00267}};

}  // namespace

std::span<const Bound> trade_bodies() { return bodies; }
const group_runner::Group& m00020_table() { return m00020_group; }
void m00020(model_program::FormulaArgs& a) { group_runner::run(m00020_group, a); }

}  // namespace rate_groups
