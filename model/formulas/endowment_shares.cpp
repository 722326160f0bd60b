// Group m00015: the transport, FOB and domestic shares (bodies in transport_margins.cpp), then the sales
// shares IDCSHR, DSSHR, STSHR and XSSHR, the endowment totals VENDW with ENDWSHR and REVSHR, and
// the assertion that c00179 is negative over set 9 (s00162 to s00169); its table is generated.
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

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6, SET9 = 9;
// Subset 1 places set 3 in COMM; subset 5 places set 9 in ENDW.
constexpr std::int32_t SET3_IN_COMM = 1, SET9_IN_ENDW = 5;
constexpr arith::Index c_{"c", COMM, 0}, m_{"m", SET3, 0}, s_{"s", REG, 0}, d_{"d", REG, 0}, r_{"r", REG, 0},
    a_{"a", SET5, 0}, e_{"e", ENDW, 0}, j_{"j", SET9, SET9_IN_ENDW};

// out(c, r) = num(c, r) / ID01(VDB or VCB at (c, r)), under the zero-over-zero guard that never takes effect.
void sales_share(Call& c, const View<float, 2>& out, const View<float, 2>& n, const View<float, 2>& t) {
  quotient(
      c, out, [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return arith::id01(d(t.at(p))); }, Division::no_zero_by_zero);
}
void s00162(Call& c) { sales_share(c, coef<2>(173), coef<2>(52), coef<2>(68)); }
void s00163(Call& c) { sales_share(c, coef<2>(174), coef<2>(68), coef<2>(69)); }
// STSHR(m, r) = VST(m, r) / ID01(VCB(m', r)), m' the place of margin m in COMM.
void s00164(Call& c) {
  const auto vst = coef<2>(62);
  const auto vcb = coef<2>(69);
  quotient(
      c, coef<2>(175), [&](const Positions& p) { return d(vst.at(p)); },
      [&](const Positions& p) { return arith::id01(d(vcb(kernel::map(SET3_IN_COMM, p[0]), p[1]))); },
      Division::no_zero_by_zero);
}
// XSSHR(c, s, d) = VXSB(c, s, d) / ID01(VCB(c, s)): the supplier's sales.
void s00165(Call& c) {
  const auto v = coef<3>(58);
  const auto vcb = coef<2>(69);
  quotient(
      c, coef<3>(176), [&](const Positions& p) { return d(v.at(p)); },
      [&](const Positions& p) { return arith::id01(d(vcb(p[0], p[1]))); }, Division::no_zero_by_zero);
}
void s00166(Call&) {
  const auto o = coef<2>(177);
  const auto evfb = coef<3>(37);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t e = 1; e <= kernel::size(ENDW); ++e)
      o(e, r) = f(kernel::sum(SET5, [&](std::int32_t a) { return d(evfb(e, a, r)); }));
}
// out(e, a, r) = num(e, a, r) / den(e, r), the standard rule.
void endowment_share(Call& c, const View<float, 3>& out, const View<float, 3>& n, const View<float, 2>& t) {
  quotient(
      c, out, [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return d(t(p[0], p[2])); }, Division::standard);
}
void s00167(Call& c) { endowment_share(c, coef<3>(178), coef<3>(37), coef<2>(177)); }
// c00179(j', r) < 0 for j of set 9 at its place j' in ENDW: 0, -0 and a NaN fail.
void s00168(Call& c) {
  const auto x = coef<2>(179);
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    if (!arith::lt(x(p[0], p[1]), 0.0F)) c.fails_here();
  });
}
void s00169(Call& c) { endowment_share(c, coef<3>(180), coef<3>(36), coef<2>(65)); }

constexpr Bound bodies[] = {
    {162, &s00162, true, nest({c_, r_})},   {163, &s00163, true, nest({c_, r_})},
    {164, &s00164, true, nest({m_, r_})},   {165, &s00165, true, nest({c_, s_, d_})},
    {166, &s00166},                         {167, &s00167, true, nest({e_, a_, r_})},
    {168, &s00168, false, nest({j_, r_})}, {169, &s00169, true, nest({e_, a_, r_})},
};

}  // namespace

std::span<const Bound> endowment_bodies() { return bodies; }
const group_runner::Group& m00015_table() { return m00015_group; }
void m00015(model_program::FormulaArgs& a) { group_runner::run(m00015_group, a); }

}  // namespace share_groups
