// Group m00012: the remaining tax totals, investment totals, consumption, input and value-added
// shares, and the four non-negativity checks between them; sets the zero-divide values (0, then 0.5).
#include "model/formulas/formula_forms.hpp"
#include "model/formulas/share_groups.hpp"
#include "model/store/coef_views.hpp"

namespace share_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using kernel::View;
using formula_forms::d;
using formula_forms::f;
using store_views::coef;

constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6, DEMD = 12, FLOWS = 35;
constexpr std::int32_t demd_in_flows = 75, comm_in_flows = 77, endw_in_flows = 80;

void s00080(Call&) { formula_forms::total_over_two(coef<1>(92), coef<3>(91)); }
void s00081(Call&) { formula_forms::difference(coef<3>(93), coef<3>(37), coef<3>(36)); }
void s00082(Call&) { formula_forms::difference(coef<3>(94), coef<3>(59), coef<3>(58)); }
// TAXREXP(s) = SUM(d, SUM(c, XTAXD(c, s, d))); TAXRIMP(d) = SUM(s, SUM(c, MTAX(c, s, d))).
void s00083(Call&) {
  const auto o = coef<1>(95);
  const auto x = coef<3>(94);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    o(s) = f(kernel::sum(REG, [&](std::int32_t dd) {
      return kernel::sum(COMM, [&](std::int32_t c) { return d(x(c, s, dd)); });
    }));
}
void s00084(Call&) { formula_forms::difference(coef<3>(96), coef<3>(61), coef<3>(60)); }
void s00085(Call&) { formula_forms::total_over_two(coef<1>(97), coef<3>(96)); }
void s00086(Call&) { formula_forms::total_over_first(coef<1>(98), coef<2>(74)); }
void s00087(Call&) {
  const auto o = coef<1>(99);
  const auto vdep = coef<1>(57);
  const auto reginv = coef<1>(98);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r) = reginv(r) - vdep(r);
}
void s00088(Call&) {
  const auto netinv = coef<1>(99);
  coef<0>(100)() = f(kernel::sum(REG, [&](std::int32_t r) { return d(netinv(r)); }));
}
// CONSHR(c, r) = VPP(c, r) / PRIVEXP(r), a nonzero over zero forbidden.
void s00089(Call& c) {
  const auto o = coef<2>(101);
  const auto vpp = coef<2>(72);
  const auto priv = coef<1>(73);
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    o.at(p) = f(c.guard.divide(d(vpp.at(p)), d(priv(p[1])), Division::no_nonzero_by_zero, 1));
  });
}
void s00090(Call&) {
  const auto o = coef<1>(103);
  const auto sh = coef<2>(101);
  const auto el = coef<2>(102);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(COMM, [&](std::int32_t c) { return d(sh(c, r) * el(c, r)); }));
}
void s00091(Call& c) { formula_forms::non_negative(c, coef<2>(104)); }
void s00092(Call& c) { formula_forms::non_negative(c, coef<2>(106)); }
// out(k, a, r) = VFP(k', a, r) / den(a, r) under the standard rule, k' the position of k in set 35.
void flow_share(Call& c, const View<float, 3>& o, std::int32_t subset, const View<float, 2>& dn) {
  const auto vfp = coef<3>(63);
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    const std::int64_t k = kernel::map(subset, p[0]);
    o.at(p) = f(c.guard.divide(d(vfp(k, p[1], p[2])), d(dn(p[1], p[2])), Division::standard, 1));
  });
}
void s00093(Call& c) { flow_share(c, coef<3>(107), demd_in_flows, coef<2>(64)); }
void s00094(Call& c) { formula_forms::non_negative(c, coef<2>(108)); }
// out(a, r) = SUM(x, set: VFP(x', a, r)), x' the position of x in set 35.
void flow_total(const View<float, 2>& o, std::int32_t set, std::int32_t subset) {
  const auto vfp = coef<3>(63);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      o(a, r) = f(kernel::sum(set, [&](std::int32_t x) { return d(vfp(kernel::map(subset, x), a, r)); }));
}
void s00095(Call&) { flow_total(coef<2>(109), COMM, comm_in_flows); }
void s00096(Call& c) { flow_share(c, coef<3>(110), comm_in_flows, coef<2>(109)); }
void s00097(Call& c) { formula_forms::non_negative(c, coef<2>(111)); }
void s00098(Call&) { flow_total(coef<2>(112), ENDW, endw_in_flows); }
// DEFAULTVASHR(e) = SUM(a, SUM(r, VFP(e', a, r))) / SUM(a, SUM(r, VVA(a, r))), zero over zero
// forbidden, both sums divided as they are.
void s00099(Call& c) {
  const auto o = coef<1>(113);
  const auto vfp = coef<3>(63);
  const auto vva = coef<2>(112);
  const double den = kernel::sum(SET5, [&](std::int32_t a) {
    return kernel::sum(REG, [&](std::int32_t r) { return d(vva(a, r)); });
  });
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    const std::int64_t e = kernel::map(endw_in_flows, p[0]);
    const double num = kernel::sum(SET5, [&](std::int32_t a) {
      return kernel::sum(REG, [&](std::int32_t r) { return d(vfp(e, a, r)); });
    });
    o.at(p) = f(c.guard.divide(num, den, Division::no_zero_by_zero, 1));
  });
}
// VASHR where VVA(a, r) is not 0 (a NaN included): VFP(e', a, r) / VVA(a, r).
void s00100(Call&) {
  const auto o = coef<3>(114);
  const auto vfp = coef<3>(63);
  const auto vva = coef<2>(112);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      for (std::int32_t e = 1; e <= kernel::size(ENDW); ++e)
        if (arith::ne(vva(a, r), 0.0F)) o(e, a, r) = f(d(vfp(kernel::map(endw_in_flows, e), a, r)) / d(vva(a, r)));
}
// VASHR where VVA(a, r) is 0: DEFAULTVASHR(e).
void s00101(Call&) {
  const auto o = coef<3>(114);
  const auto vva = coef<2>(112);
  const auto def = coef<1>(113);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      for (std::int32_t e = 1; e <= kernel::size(ENDW); ++e)
        if (arith::eq(vva(a, r), 0.0F)) o(e, a, r) = def(e);
}

constexpr arith::Index c_{"c", COMM, 0}, r_{"r", REG, 0}, a_{"a", SET5, 0}, e_{"e", ENDW, 0}, k_{"k", DEMD, 0};

constexpr Bound bodies[] = {
    {80, &s00080}, {81, &s00081}, {82, &s00082}, {83, &s00083}, {84, &s00084}, {85, &s00085}, {86, &s00086},
    {87, &s00087}, {88, &s00088}, {89, &s00089, true, formula_forms::nest({c_, r_})}, {90, &s00090},
    {91, &s00091, false, formula_forms::nest({c_, r_})}, {92, &s00092, false, formula_forms::nest({a_, r_})},
    {93, &s00093, true, formula_forms::nest({k_, a_, r_})}, {94, &s00094, false, formula_forms::nest({a_, r_})},
    {95, &s00095}, {96, &s00096, true, formula_forms::nest({c_, a_, r_})},
    {97, &s00097, false, formula_forms::nest({a_, r_})}, {98, &s00098}, {99, &s00099, true, formula_forms::nest({e_})},
    {100, &s00100, true}, {101, &s00101},
};

}  // namespace
std::span<const Bound> shares_bodies() { return bodies; }
const group_runner::Group& m00012_table() { return m00012_group; }
void m00012(model_program::FormulaArgs& a) { group_runner::run(m00012_group, a); }

}  // namespace share_groups
