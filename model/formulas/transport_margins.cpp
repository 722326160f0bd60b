// The routines of the transport totals and shares, the FOB shares and the domestic shares
// (s00149 to s00161): the bodies that m00015's generated rows bind, and those rows for tests.
#include <vector>

#include "model/formulas/formula_forms.hpp"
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
using formula_forms::quotient;
using store_views::coef;

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5;
constexpr arith::Index m_{"m", SET3, 0}, c_{"c", COMM, 0}, s_{"s", REG, 0}, d_{"d", REG, 0}, r_{"r", REG, 0},
    a_{"a", SET5, 0};

void s00149(Call&) {
  const auto o = coef<1>(162);
  const auto vst = coef<2>(62);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(SET3, [&](std::int32_t m) { return d(vst(m, r)); }));
}
void s00150(Call&) {
  const auto vst = coef<2>(62);
  coef<0>(163)() = f(kernel::sum(REG, [&](std::int32_t r) {
    return kernel::sum(SET3, [&](std::int32_t m) { return d(vst(m, r)); });
  }));
}
// VTMUSESHR(m, c, s, d) = VTFSD(c, s, d) / VT, zero over zero forbidden.
void s00151(Call& c) {
  const auto t = coef<3>(157);
  const auto vt = coef<0>(163);
  quotient(
      c, coef<4>(164),
      [&](const Positions& p) { return d(t(p[1], p[2], p[3])); }, [&](const Positions&) { return d(vt()); },
      Division::no_zero_by_zero);
}
// Where VTMUSE(m) is not 0 (a NaN included): VTMFSD(m, c, s, d) / VTMUSE(m).
void s00152(Call&) {
  const auto o = coef<4>(164);
  const auto v = coef<4>(156);
  const auto u = coef<1>(159);
  for (std::int32_t dd = 1; dd <= kernel::size(REG); ++dd)
    for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
        for (std::int32_t m = 1; m <= kernel::size(SET3); ++m)
          if (arith::ne(u(m), 0.0F)) o(m, cc, s, dd) = f(d(v(m, cc, s, dd)) / d(u(m)));
}
void s00153(Call& c) { formula_forms::non_negative(c, coef<1>(165)); }
// VTSUPPSHR(m, r) = VTRPROV(r) / VT, zero over zero forbidden.
void s00154(Call& c) {
  const auto t = coef<1>(162);
  const auto vt = coef<0>(163);
  quotient(
      c, coef<2>(166), [&](const Positions& p) { return d(t(p[1])); },
      [&](const Positions&) { return d(vt()); }, Division::no_zero_by_zero);
}
// Where VTMPROV(m) is not 0 (a NaN included): VST(m, r) / VTMPROV(m).
void s00155(Call&) {
  const auto o = coef<2>(166);
  const auto vst = coef<2>(62);
  const auto pr = coef<1>(161);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t m = 1; m <= kernel::size(SET3); ++m)
      if (arith::ne(pr(m), 0.0F)) o(m, r) = f(d(vst(m, r)) / d(pr(m)));
}
void s00156(Call&) {
  formula_forms::elementwise(coef<3>(167), [](float fob, float t) { return fob + t; }, coef<3>(59), coef<3>(157));
}
void s00157(Call& c) {
  const auto fob = coef<3>(59);
  const auto cif = coef<3>(167);
  quotient(
      c, coef<3>(168), [&](const Positions& p) { return d(fob.at(p)); },
      [&](const Positions& p) { return d(cif.at(p)); }, Division::standard);
}
void s00158(Call&) {
  formula_forms::elementwise(coef<3>(169), [](float sh) { return 1.0F - sh; }, coef<3>(168));
}
// A domestic share: x / ID01(VDB(c, r)), under the zero-over-zero guard that never takes effect.
void s00159(Call& c) {
  const auto n = coef<3>(32);
  const auto vdb = coef<2>(68);
  quotient(
      c, coef<3>(170), [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return arith::id01(d(vdb(p[0], p[2]))); }, Division::no_zero_by_zero);
}
void domestic_share(Call& c, const View<float, 2>& out, const View<float, 2>& n) {
  const auto vdb = coef<2>(68);
  quotient(
      c, out, [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return arith::id01(d(vdb.at(p))); }, Division::no_zero_by_zero);
}
void s00160(Call& c) { domestic_share(c, coef<2>(171), coef<2>(45)); }
void s00161(Call& c) { domestic_share(c, coef<2>(172), coef<2>(41)); }

constexpr Bound bodies[] = {
    {149, &s00149},
    {150, &s00150},
    {151, &s00151, true, nest({m_, c_, s_, d_})},
    {152, &s00152, true},
    {153, &s00153, false, nest({m_})},
    {154, &s00154, true, nest({m_, r_})},
    {155, &s00155, true},
    {156, &s00156},
    {157, &s00157, true, nest({c_, s_, d_})},
    {158, &s00158},
    {159, &s00159, true, nest({c_, a_, r_})},
    {160, &s00160, true, nest({c_, r_})},
    {161, &s00161, true, nest({c_, r_})},
};

}  // namespace

std::span<const Bound> margin_bodies() { return bodies; }
std::span<const formula_frame::Row> margin_share_rows() {
  static const std::vector<formula_frame::Row> rows = group_rows(m00015_group, 149, 161);
  return rows;
}

}  // namespace share_groups
