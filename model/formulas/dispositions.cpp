// Group m00019: the report tables of trade and sales — the CIF decomposition, output, domestic and
// import sales dispositions, output values, the sufficiency ratio — and the first slices of NVFP
// (s00228 to s00247), whose table is generated. Also the bodies of the remaining NVFP slices
// and of NVPP, NVGP and NVIP (s00248 to s00261), which the next group runs.
#include <vector>

#include "model/formulas/formula_forms.hpp"
#include "model/formulas/rate_groups.hpp"
#include "model/formulas/share_groups.hpp"
#include "model/store/coef_views.hpp"

namespace share_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using kernel::Positions;
using kernel::View;
using formula_forms::d;
using formula_forms::f;
using formula_forms::nest;
using store_views::coef;

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6, DEMD = 12;
// Subset 1 places set 3 in COMM; subsets 11 and 12 place ENDW and COMM in DEMD.
constexpr std::int32_t SET3_IN_COMM = 1, ENDW_IN_DEMD = 11, COMM_IN_DEMD = 12;
constexpr arith::Index c_{"c", COMM, 0}, r_{"r", REG, 0};

void s00228(Call&) {
  const auto o = coef<4>(225);
  const auto fob = coef<3>(59);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, r, s, 1) = fob(c, r, s);
}
void s00229(Call&) {
  const auto o = coef<4>(225);
  const auto fob = coef<3>(59);
  const auto cif = coef<3>(60);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, r, s, 2) = cif(c, r, s) - fob(c, r, s);
}
// table(c, pos, r) = v(c, r) for every commodity and region (a disposition table of three columns).
template <typename V>
void disposition(const View<float, 3>& o, std::int32_t pos, V&& v) {
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, pos, r) = v(c, r);
}
void copy_disposition(const View<float, 3>& table, std::int32_t pos, const View<float, 2>& xv) {
  disposition(table, pos, [&](std::int32_t c, std::int32_t r) { return xv(c, r); });
}
// table(c, pos, r) = SUM(a: x(c, a, r)).
void summed_disposition(const View<float, 3>& table, std::int32_t pos, const View<float, 3>& xv) {
  disposition(table, pos, [&](std::int32_t c, std::int32_t r) {
    return f(kernel::sum(SET5, [&](std::int32_t a) { return d(xv(c, a, r)); }));
  });
}
void s00230(Call&) {
  for (std::int32_t k = 1; k <= 3; ++k) disposition(coef<3>(226), k, [](std::int32_t, std::int32_t) { return 0.0F; });
}
void s00231(Call&) { copy_disposition(coef<3>(226), 1, coef<2>(68)); }
void s00232(Call&) {
  const auto o = coef<3>(226);
  const auto vst = coef<2>(62);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t m = 1; m <= kernel::size(SET3); ++m) o(kernel::map(SET3_IN_COMM, m), 2, r) = vst(m, r);
}
void s00233(Call&) {
  const auto v = coef<3>(58);
  disposition(coef<3>(226), 3, [&](std::int32_t c, std::int32_t r) {
    return f(kernel::sum(REG, [&](std::int32_t s) { return d(v(c, r, s)); }));
  });
}
void s00234(Call&) { summed_disposition(coef<3>(227), 1, coef<3>(32)); }
void s00235(Call&) { copy_disposition(coef<3>(227), 2, coef<2>(45)); }
void s00236(Call&) { copy_disposition(coef<3>(227), 3, coef<2>(41)); }
void s00237(Call&) { summed_disposition(coef<3>(228), 1, coef<3>(33)); }
void s00238(Call&) { copy_disposition(coef<3>(228), 2, coef<2>(47)); }
void s00239(Call&) { copy_disposition(coef<3>(228), 3, coef<2>(42)); }
void s00240(Call&) {
  const auto o = coef<3>(229);
  const auto vos = coef<2>(64);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a) o(a, r, 1) = vos(a, r);
}
void s00241(Call&) {
  const auto o = coef<3>(229);
  const auto ptax = coef<3>(77);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      o(a, r, 2) = f(kernel::sum(COMM, [&](std::int32_t c) { return d(ptax(c, a, r)); }));
}
// SUFFICIENCY(c, r) = VCB(c, r) / (SUM(s: VMSB(c, s, r)) + VDB(c, r)), the standard rule.
void s00242(Call& c) {
  const auto vmsb = coef<3>(61);
  const auto vdb = coef<2>(68);
  const auto vcb = coef<2>(69);
  formula_forms::quotient(
      c, coef<2>(230), [&](const Positions& p) { return d(vcb.at(p)); },
      [&](const Positions& p) {
        return kernel::sum(REG, [&](std::int32_t s) { return d(vmsb(p[0], s, p[1])); }) + d(vdb.at(p));
      },
      Division::standard);
}
// NVFP(d, a, r, i, j) = v(e, a, r) at the DEMD place d of each element e of ENDW or COMM.
template <typename V>
void nvfp_slice(std::int32_t part, std::int32_t subset, std::int32_t i, std::int32_t j, V&& v) {
  const auto o = coef<5>(231);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      for (std::int32_t e = 1; e <= kernel::size(part); ++e) o(kernel::map(subset, e), a, r, i, j) = v(e, a, r);
}
template <std::size_t R>
void nvfp_copy(std::int32_t part, std::int32_t subset, std::int32_t i, std::int32_t j, const View<float, R>& xv) {
  nvfp_slice(part, subset, i, j, [&](std::int32_t e, std::int32_t a, std::int32_t r) { return xv(e, a, r); });
}
void s00243(Call&) { nvfp_copy(ENDW, ENDW_IN_DEMD, 1, 1, coef<3>(37)); }
void s00244(Call&) {
  nvfp_slice(ENDW, ENDW_IN_DEMD, 2, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 0.0F; });
}
void s00245(Call&) { nvfp_copy(COMM, COMM_IN_DEMD, 1, 1, coef<3>(32)); }
void s00246(Call&) { nvfp_copy(COMM, COMM_IN_DEMD, 2, 1, coef<3>(33)); }
void s00247(Call&) { nvfp_copy(ENDW, ENDW_IN_DEMD, 1, 2, coef<3>(91)); }
void s00248(Call&) {
  nvfp_slice(ENDW, ENDW_IN_DEMD, 2, 2, [](std::int32_t, std::int32_t, std::int32_t) { return 0.0F; });
}
void s00249(Call&) { nvfp_copy(COMM, COMM_IN_DEMD, 1, 2, coef<3>(88)); }
void s00250(Call&) { nvfp_copy(COMM, COMM_IN_DEMD, 2, 2, coef<3>(89)); }
// out(c, r, i, j) = x(c, r): one slice of the value-and-tax tables of private, government and
// investment purchases.
void nv_slice(const View<float, 4>& o, std::int32_t i, std::int32_t j, const View<float, 2>& xv) {
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, r, i, j) = xv(c, r);
}
void s00251(Call&) { nv_slice(coef<4>(232), 1, 1, coef<2>(45)); }
void s00252(Call&) { nv_slice(coef<4>(232), 2, 1, coef<2>(47)); }
void s00253(Call&) { nv_slice(coef<4>(232), 1, 2, coef<2>(82)); }
void s00254(Call&) { nv_slice(coef<4>(232), 2, 2, coef<2>(83)); }
void s00255(Call&) { nv_slice(coef<4>(233), 1, 1, coef<2>(41)); }
void s00256(Call&) { nv_slice(coef<4>(233), 2, 1, coef<2>(42)); }
void s00257(Call&) { nv_slice(coef<4>(233), 1, 2, coef<2>(79)); }
void s00258(Call&) { nv_slice(coef<4>(233), 2, 2, coef<2>(80)); }
void s00259(Call&) { nv_slice(coef<4>(234), 1, 1, coef<2>(52)); }
void s00260(Call&) { nv_slice(coef<4>(234), 2, 1, coef<2>(53)); }
void s00261(Call&) { nv_slice(coef<4>(234), 1, 2, coef<2>(85)); }

constexpr Bound bodies[] = {
    {228, &s00228}, {229, &s00229}, {230, &s00230}, {231, &s00231}, {232, &s00232}, {233, &s00233},
    {234, &s00234}, {235, &s00235}, {236, &s00236}, {237, &s00237}, {238, &s00238}, {239, &s00239},
    {240, &s00240}, {241, &s00241}, {242, &s00242, true, nest({c_, r_})}, {243, &s00243}, {244, &s00244},
    {245, &s00245}, {246, &s00246}, {247, &s00247}, {248, &s00248}, {249, &s00249}, {250, &s00250},
    {251, &s00251}, {252, &s00252}, {253, &s00253}, {254, &s00254}, {255, &s00255}, {256, &s00256},
    {257, &s00257}, {258, &s00258}, {259, &s00259}, {260, &s00260}, {261, &s00261},
};

}  // namespace

std::span<const Bound> disposition_bodies() { return bodies; }
std::span<const formula_frame::Row> nv_slice_rows() {
  static const std::vector<formula_frame::Row> rows = group_rows(rate_groups::m00020_group, 248, 261);
  return rows;
}
const group_runner::Group& m00019_table() { return m00019_group; }
void m00019(model_program::FormulaArgs& a) { group_runner::run(m00019_group, a); }

}  // namespace share_groups
