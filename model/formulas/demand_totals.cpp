// Group m00011: the value totals of FENMOR's final demands (VCB, VGP, VPP, VIP and the regional
// totals GOVEXP, PRIVEXP, TRANSFR, SAVE) and the tax value of each flow with its regional totals.
#include "model/formulas/formula_forms.hpp"
#include "model/formulas/share_groups.hpp"
#include "model/store/coef_views.hpp"

namespace share_groups {
namespace {

using formula_frame::Call;
using kernel::View;
using formula_forms::d;
using formula_forms::f;
using store_views::coef;

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6, MARG = 99, VCB_COMM = 101;
constexpr std::int32_t VCB_ST = 110, WREG = 103, SET104 = 104;
constexpr std::int32_t vcb_in_comm = 193, wreg_in_reg = 202, set104_in_reg = 205, st_in_set3 = 221,
                       st_in_vcb = 222;

// VCB(c, r) for c in set 101: (VDB + SUM(s, VXSB(c, r, s))) + the VST of c where set 110 holds it.
// The scan over set 110 runs to its end.
void s00057(Call&) {
  const auto vxsb = coef<3>(58);
  const auto vst = coef<2>(62);
  const auto vdb = coef<2>(68);
  const auto vcb = coef<2>(69);
  const std::int32_t nr = kernel::size(REG), nj = kernel::size(VCB_COMM), nk = kernel::size(VCB_ST);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t j = 1; j <= nj; ++j) {
      const std::int64_t p = kernel::map(vcb_in_comm, j);
      const double s1 = kernel::sum(REG, [&](std::int32_t s) { return d(vxsb(p, r, s)); });
      double s2 = 0.0;
      for (std::int32_t k = 1; k <= nk; ++k)
        if (kernel::map(st_in_vcb, k) == j) s2 += d(vst(kernel::map(st_in_set3, k), r));
      vcb(p, r) = f((d(vdb(p, r)) + s1) + s2);
    }
}

// out(c, r) = a(c, r) + b(c, r), single precision.
void flow_sum(const View<float, 2>& o, const View<float, 2>& av, const View<float, 2>& bv) {
  formula_forms::elementwise(o, [](float a, float b) { return a + b; }, av, bv);
}

void s00058(Call&) { flow_sum(coef<2>(70), coef<2>(43), coef<2>(44)); }
void s00059(Call&) { formula_forms::total_over_first(coef<1>(71), coef<2>(70)); }
void s00060(Call&) { flow_sum(coef<2>(72), coef<2>(50), coef<2>(51)); }
void s00061(Call&) { formula_forms::total_over_first(coef<1>(73), coef<2>(72)); }
void s00062(Call&) { flow_sum(coef<2>(74), coef<2>(54), coef<2>(55)); }
void s00063(Call&) {
  const auto t = coef<1>(76);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) t(r) = 0.0F;
}
// SAVE(r) = ((INCOME - PRIVEXP) - GOVEXP) - TRANSFR, single precision.
void s00064(Call&) {
  const auto save = coef<1>(56);
  const auto gov = coef<1>(71);
  const auto priv = coef<1>(73);
  const auto inc = coef<1>(75);
  const auto tr = coef<1>(76);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) save(r) = ((inc(r) - priv(r)) - gov(r)) - tr(r);
}
void s00065(Call&) { formula_forms::difference(coef<3>(77), coef<3>(40), coef<3>(39)); }
void s00066(Call&) { formula_forms::total_over_two(coef<1>(78), coef<3>(77)); }
void s00067(Call&) { formula_forms::difference(coef<2>(79), coef<2>(43), coef<2>(41)); }
void s00068(Call&) { formula_forms::difference(coef<2>(80), coef<2>(44), coef<2>(42)); }
void s00069(Call&) { formula_forms::total_over_first(coef<1>(81), coef<2>(79), coef<2>(80)); }

// The tax value of a private purchase less margins: T1 over the elements of set 104 at r, T2 over
// those of WREG at r with the margins; both scans run to their end.
void purchase_tax(const View<float, 2>& o, const View<float, 2>& p, const View<float, 2>& b, const View<float, 3>& m) {
  const std::int32_t nr = kernel::size(REG), nc = kernel::size(COMM);
  const std::int32_t n104 = kernel::size(SET104), nw = kernel::size(WREG);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t c = 1; c <= nc; ++c) {
      double t1 = 0.0, t2 = 0.0;
      for (std::int32_t k = 1; k <= n104; ++k)
        if (kernel::map(set104_in_reg, k) == r) t1 = (t1 + d(p(c, r))) - d(b(c, r));
      for (std::int32_t k = 1; k <= nw; ++k)
        if (kernel::map(wreg_in_reg, k) == r)
          t2 = ((t2 + d(p(c, r))) - d(b(c, r))) - kernel::sum(MARG, [&](std::int32_t q) { return d(m(c, q, r)); });
      o(c, r) = f(t1 + t2);
    }
}
void s00070(Call&) { purchase_tax(coef<2>(82), coef<2>(50), coef<2>(45), coef<3>(30)); }
void s00071(Call&) { purchase_tax(coef<2>(83), coef<2>(51), coef<2>(47), coef<3>(48)); }
void s00072(Call&) { formula_forms::total_over_first(coef<1>(84), coef<2>(82), coef<2>(83)); }
void s00073(Call&) { formula_forms::difference(coef<2>(85), coef<2>(54), coef<2>(52)); }
void s00074(Call&) { formula_forms::difference(coef<2>(86), coef<2>(55), coef<2>(53)); }
void s00075(Call&) { formula_forms::total_over_first(coef<1>(87), coef<2>(85), coef<2>(86)); }
void s00076(Call&) { formula_forms::difference(coef<3>(88), coef<3>(34), coef<3>(32)); }
void s00077(Call&) { formula_forms::difference(coef<3>(89), coef<3>(35), coef<3>(33)); }
void s00078(Call&) { formula_forms::total_over_two(coef<1>(90), coef<3>(88), coef<3>(89)); }
void s00079(Call&) { formula_forms::difference(coef<3>(91), coef<3>(38), coef<3>(37)); }

constexpr Bound bodies[] = {
    {57, &s00057}, {58, &s00058}, {59, &s00059}, {60, &s00060}, {61, &s00061}, {62, &s00062},
    {63, &s00063}, {64, &s00064}, {65, &s00065}, {66, &s00066}, {67, &s00067}, {68, &s00068},
    {69, &s00069}, {70, &s00070}, {71, &s00071}, {72, &s00072}, {73, &s00073}, {74, &s00074},
    {75, &s00075}, {76, &s00076}, {77, &s00077}, {78, &s00078}, {79, &s00079},
};

}  // namespace
std::span<const Bound> totals_bodies() { return bodies; }
const group_runner::Group& m00011_table() { return m00011_group; }
void m00011(model_program::FormulaArgs& a) { group_runner::run(m00011_group, a); }

}  // namespace share_groups
