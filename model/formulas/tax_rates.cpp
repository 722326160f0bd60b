// Groups m00021 and m00022: the four slices of the wedge dist, the percentage rates of output,
// endowment, income, private, government, intermediate, export and import taxes (each 100 (q - 1)
// of a quotient under the standard division), COMPDEM, and the assertions that every rate lies
// above -100 (s00268 to s00297); their tables are generated.
#include "model/formulas/rate_forms.hpp"
#include "model/formulas/rate_groups.hpp"
#include "model/store/coef_views.hpp"

namespace rate_groups {
namespace {

using formula_frame::Call;
using kernel::Positions;
using formula_forms::nest;
using rate_forms::d;
using rate_forms::f;
using rate_forms::Limit;
using rate_forms::rate;

constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6, WREG = 103, SET104 = 104;
// Subset 80 places ENDW in set 35; subsets 202 and 205 place sets 103 and 104 in set 1.
constexpr std::int32_t ENDW_IN_FLOWS = 80, WREG_IN_REG = 202, SET104_IN_REG = 205;
constexpr arith::Index c_{"c", COMM, 0}, a_{"a", SET5, 0}, r_{"r", REG, 0}, e_{"e", ENDW, 0}, s_{"s", REG, 0},
    d_{"d", REG, 0}, r104_{"r", SET104, SET104_IN_REG}, r103_{"r", WREG, WREG_IN_REG};

// ---- m00021: dist ----

// dist(a, 1, r) = S2 + S1, S1 = SUM(c: VDFP - VDFB) complete before S2 = SUM(c: VMFP - VMFB); each
// term adds the first value to the accumulator, then subtracts the second.
void s00268(Call&) {
  const auto o = store_views::coef<3>(240);
  const auto vdfb = store_views::coef<3>(32);
  const auto vmfb = store_views::coef<3>(33);
  const auto vdfp = store_views::coef<3>(34);
  const auto vmfp = store_views::coef<3>(35);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a) {
      double s1 = 0.0, s2 = 0.0;
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) {
        s1 += d(vdfp(c, a, r));
        s1 -= d(vdfb(c, a, r));
      }
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) {
        s2 += d(vmfp(c, a, r));
        s2 -= d(vmfb(c, a, r));
      }
      o(a, 1, r) = f(s2 + s1);
    }
}
// dist(a, 2, r) = SUM(e: VFP(e', a, r) - EVFB(e, a, r)), e' the place of e in set 35.
void s00269(Call&) {
  const auto o = store_views::coef<3>(240);
  const auto evfb = store_views::coef<3>(37);
  const auto vfp = store_views::coef<3>(63);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a) {
      double s = 0.0;
      for (std::int32_t e = 1; e <= kernel::size(ENDW); ++e) {
        s += d(vfp(kernel::map(ENDW_IN_FLOWS, e), a, r));
        s -= d(evfb(e, a, r));
      }
      o(a, 2, r) = f(s);
    }
}
// dist(a, k, r) = the accumulator after step(acc, c, r) for each c with c00006(c) = a, in order.
template <typename Step>
void owned_slice(std::int32_t k, Step&& step) {
  const auto o = store_views::coef<3>(240);
  const auto owner = store_views::int_coef<1>(6);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a) {
      double acc = 0.0;
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
        if (owner(c) == a) step(acc, c, a, r);
      o(a, k, r) = f(acc);
    }
}
// dist(a, 3, r) = SUM(c with c00006(c) = a: MAKEB - MAKES).
void s00270(Call&) {
  const auto makes = store_views::coef<3>(39);
  const auto makeb = store_views::coef<3>(40);
  owned_slice(3, [&](double& acc, std::int32_t c, std::int32_t a, std::int32_t r) {
    acc += d(makeb(c, a, r));
    acc -= d(makes(c, a, r));
  });
}
// dist(a, 4, r) = T, T := T - SUM(t: VXSB(c, r, t) - VFOB(c, r, t)) for each c with c00006(c) = a.
void s00271(Call&) {
  const auto vxsb = store_views::coef<3>(58);
  const auto vfob = store_views::coef<3>(59);
  owned_slice(4, [&](double& acc, std::int32_t c, std::int32_t, std::int32_t r) {
    double s = 0.0;
    for (std::int32_t k = 1; k <= kernel::size(REG); ++k) {
      s += d(vxsb(c, r, k));
      s -= d(vfob(c, r, k));
    }
    acc -= s;
  });
}

// ---- the rates ----

// out = 100 (num / den - 1) with both arrays read at the nest's positions.
void rate_of(Call& c, std::int32_t out, std::int32_t num, std::int32_t den) {
  store_views::with_coef(out, [&]<typename V>(const V& o) {
    const auto n = store_views::coef<V::rank>(num), m = store_views::coef<V::rank>(den);
    rate(c, o, [&](const Positions& p) { return d(n.at(p)); }, [&](const Positions& p) { return d(m.at(p)); });
  });
}
void s00272(Call& c) { rate_of(c, 241, 40, 39); }  // rTO = MAKEB / MAKES
// rTFE(e, a, r) = 100 (VFP(e', a, r) / ID01(EVFB(e, a, r)) - 1).
void s00274(Call& c) {
  const auto evfb = store_views::coef<3>(37);
  const auto vfp = store_views::coef<3>(63);
  rate(c, store_views::coef<3>(242), [&](const Positions& p) { return d(vfp(kernel::map(ENDW_IN_FLOWS, p[0]), p[1], p[2])); },
       [&](const Positions& p) { return arith::id01(d(evfb.at(p))); });
}
void s00276(Call& c) { rate_of(c, 243, 37, 36); }  // rTINC = EVFB / EVOS
void s00277(Call& c) { rate_of(c, 244, 50, 45); }  // rTPD = VDPP / VDPB on set 104
void s00278(Call& c) { rate_of(c, 244, 50, 46); }  // rTPD = VDPP / VDPBA on set 103
void s00280(Call& c) { rate_of(c, 245, 51, 47); }  // rTPM = VMPP / VMPB on set 104
void s00281(Call& c) { rate_of(c, 245, 51, 49); }  // rTPM = VMPP / VMPBA on set 103
void s00283(Call& c) { rate_of(c, 246, 43, 41); }  // rTGD = VDGP / VDGB
void s00285(Call& c) { rate_of(c, 247, 44, 42); }  // rTGM = VMGP / VMGB
void s00287(Call& c) { rate_of(c, 248, 34, 32); }  // rTFD = VDFP / VDFB
void s00289(Call& c) { rate_of(c, 249, 35, 33); }  // rTFM = VMFP / VMFB
void s00291(Call& c) { rate_of(c, 250, 59, 58); }  // rTXS = VFOB / VXSB
// rTMS = 100 (VMSB / ID01(VCIF) - 1).
void s00293(Call& c) {
  const auto vcif = store_views::coef<3>(60);
  const auto vmsb = store_views::coef<3>(61);
  rate(c, store_views::coef<3>(251), [&](const Positions& p) { return d(vmsb.at(p)); },
       [&](const Positions& p) { return arith::id01(d(vcif.at(p))); });
}
// 100 (N / D - 1) with N, D the sums of VMSB and VCIF over the partners t /= the member itself:
// by destination (x(c, t, p1)) or by source (x(c, p1, t)).
void partner_rate(Call& c, std::int32_t out, bool by_destination) {
  const auto vcif = store_views::coef<3>(60);
  const auto vmsb = store_views::coef<3>(61);
  auto partners = [&](const auto& x, const Positions& p) {
    const auto self = static_cast<std::int32_t>(p[1]);
    return kernel::sum(REG, [&](std::int32_t t) {
      if (t == self) return 0.0;
      return d(by_destination ? x(p[0], t, self) : x(p[0], self, t));
    });
  };
  rate(c, store_views::coef<2>(out), [&](const Positions& p) { return partners(vmsb, p); },
       [&](const Positions& p) { return partners(vcif, p); });
}
void s00295(Call& c) { partner_rate(c, 252, true); }   // rTM_r(c, d)
void s00296(Call& c) { partner_rate(c, 253, false); }  // rTM_s(c, s)
// COMPDEM(c, r) = CONSHR(c, r) APE(c, c, r) in single precision.
void s00297(Call&) {
  const auto o = store_views::coef<2>(254);
  const auto conshr = store_views::coef<2>(101);
  const auto ape = store_views::coef<3>(140);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, r) = conshr(c, r) * ape(c, c, r);
}

// ---- the assertions ----
template <std::int32_t N, Limit B = Limit::above>
void above(Call& c) {
  store_views::with_coef(N, [&](const auto& x) { rate_forms::above_minus_100(c, x, B); });
}

constexpr kernel::Nest car = nest({c_, a_, r_}), ear = nest({e_, a_, r_}), cr = nest({c_, r_}),
                       csd = nest({c_, s_, d_});

constexpr Bound bodies[] = {
    {268, &s00268},
    {269, &s00269},
    {270, &s00270},
    {271, &s00271},
    {272, &s00272, true, car},
    {273, &above<241>, false, car},
    {274, &s00274, true, ear},
    {275, &above<242, Limit::at_or_above>, false, ear},
    {276, &s00276, true, ear},
    {277, &s00277, true, nest({c_, r104_})},
    {278, &s00278, true, nest({c_, r103_})},
    {279, &above<244>, false, cr},
    {280, &s00280, true, nest({c_, r104_})},
    {281, &s00281, true, nest({c_, r103_})},
    {282, &above<245>, false, cr},
    {283, &s00283, true, cr},
    {284, &above<246>, false, cr},
    {285, &s00285, true, cr},
    {286, &above<247>, false, cr},
    {287, &s00287, true, car},
    {288, &above<248>, false, car},
    {289, &s00289, true, car},
    {290, &above<249>, false, car},
    {291, &s00291, true, csd},
    {292, &above<250>, false, csd},
    {293, &s00293, true, csd},
    {294, &above<251, Limit::at_or_above>, false, csd},
    {295, &s00295, true, nest({c_, d_})},
    {296, &s00296, true, nest({c_, s_})},
    {297, &s00297},
};

}  // namespace

std::span<const Bound> rate_bodies() { return bodies; }
const group_runner::Group& m00021_table() { return m00021_group; }
const group_runner::Group& m00022_table() { return m00022_group; }
void m00021(model_program::FormulaArgs& a) { group_runner::run(m00021_group, a); }
void m00022(model_program::FormulaArgs& a) { group_runner::run(m00022_group, a); }

}  // namespace rate_groups
