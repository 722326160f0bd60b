// Groups m00021 and m00022: the four slices of the wedge dist, the percentage rates of output,
// endowment, income, private, government, intermediate, export and import taxes (each 100 (q - 1)
// of a quotient under the standard division), COMPDEM, and the assertions that every rate lies
// above -100 (s00268 to s00297); the zero-divide values 1 and 0 of post-simulation passes 2 and 3.
#include "model/formulas/pass2_forms.hpp"
#include "model/formulas/pass2_groups.hpp"
#include "model/store/coef_views.hpp"

namespace pass2_groups {
namespace {

using formula_frame::Call;
using group_runner::Op;
using kernel::Positions;
using pass1_forms::fm;
using pass1_forms::nest;
using pass2_forms::as;
using pass2_forms::Bound;
using pass2_forms::d;
using pass2_forms::f;
using pass2_forms::rate;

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
template <std::int32_t N, Bound B = Bound::above>
void above(Call& c) {
  store_views::with_coef(N, [&](const auto& x) { pass2_forms::above_minus_100(c, x, B); });
}

constexpr kernel::Nest car = nest({c_, a_, r_}), ear = nest({e_, a_, r_}), cr = nest({c_, r_}),
                       csd = nest({c_, s_, d_});
constexpr char voa[] = "VOA and VOM are not consistent", vfa[] = "VFA and VFM are not consistent",
               vdpa[] = "VDPA and VDPM are not consistent", vipa[] = "VIPA and VIPM are not consistent";

const formula_frame::Row dist_rows[] = {
    fm(268, 1513, 5896, "dist", &s00268), fm(269, 1514, 5901, "dist", &s00269),
    fm(270, 1515, 5904, "dist", &s00270), fm(271, 1516, 5908, "dist", &s00271),
};
const formula_frame::Row rto[] = {fm(272, 1521, 5948, "rTO", &s00272, true, car)};
const formula_frame::Row rto_check[] = {as(273, 1524, 5954, voa, &above<241>, car)};
const formula_frame::Row rtfe[] = {fm(274, 1526, 5962, "rTFE", &s00274, true, ear)};
const formula_frame::Row rtfe_check[] = {as(275, 1529, 5969, vfa, &above<242, Bound::at_or_above>, ear)};
const formula_frame::Row rtinc[] = {fm(276, 1531, 5974, "rTINC", &s00276, true, ear)};
const formula_frame::Row rtpd[] = {
    fm(277, 1539, 6000, "rTPD", &s00277, true, nest({c_, r104_})),
    fm(278, 1540, 6002, "rTPD", &s00278, true, nest({c_, r103_})),
};
const formula_frame::Row rtpd_check[] = {as(279, 1543, 6009, vdpa, &above<244>, cr)};
const formula_frame::Row rtpm[] = {
    fm(280, 1545, 6016, "rTPM", &s00280, true, nest({c_, r104_})),
    fm(281, 1546, 6018, "rTPM", &s00281, true, nest({c_, r103_})),
};
const formula_frame::Row rtpm_check[] = {as(282, 1549, 6024, vipa, &above<245>, cr)};
const formula_frame::Row rtgd[] = {fm(283, 1555, 6047, "rTGD", &s00283, true, cr)};
// The label repeats that of s00279 although the rate tested is rTGD.
const formula_frame::Row rtgd_check[] = {as(284, 1558, 6054, vdpa, &above<246>, cr)};
const formula_frame::Row rtgm[] = {fm(285, 1560, 6060, "rTGM", &s00285, true, cr)};

const formula_frame::Row rtgm_check[] = {as(286, 1563, 6066, vipa, &above<247>, cr)};
const formula_frame::Row rtfd[] = {fm(287, 1569, 6091, "rTFD", &s00287, true, car)};
const formula_frame::Row rtfd_check[] = {as(288, 1572, 6097, "VDFA and VDFM are not consistent", &above<248>, car)};
const formula_frame::Row rtfm[] = {fm(289, 1574, 6104, "rTFM", &s00289, true, car)};
const formula_frame::Row rtfm_check[] = {as(290, 1577, 6111, "VMFP and VIFM are not consistent", &above<249>, car)};
const formula_frame::Row rtxs[] = {fm(291, 1583, 6135, "rTXS", &s00291, true, csd)};
const formula_frame::Row rtxs_check[] = {as(292, 1586, 6141, "VXMD and VXWD are not consistent", &above<250>, csd)};
const formula_frame::Row rtms[] = {fm(293, 1588, 6148, "rTMS", &s00293, true, csd)};
const formula_frame::Row rtms_check[] = {
    as(294, 1591, 6154, "VIMS and VIWS are not consistent", &above<251, Bound::at_or_above>, csd)};
const formula_frame::Row rtm_r[] = {fm(295, 1593, 6161, "rTM_r", &s00295, true, nest({c_, d_}))};
const formula_frame::Row rtm_s[] = {fm(296, 1597, 6173, "rTM_s", &s00296, true, nest({c_, s_}))};
const formula_frame::Row compdem[] = {fm(297, 1603, 6203, "COMPDEM", &s00297)};

// zdzval := 1 and ndzval := 0 on post-simulation passes 2 and 3 only.
constexpr group_runner::Step postsim_defaults() {
  group_runner::Step s = group_runner::zero_divide(true, 1.0F, true, 0.0F);
  s.on_postsim = true;
  return s;
}
constexpr group_runner::Step zd = postsim_defaults();
using group_runner::formulas;
using group_runner::statements;

const group_runner::Step steps21[] = {
    formulas(dist_rows),        statements(Op::rwd, 1517),       zd,
    formulas(rto),              statements(Op::rwd, 1522, 1523), formulas(rto_check),
    formulas(rtfe),             statements(Op::rwd, 1527, 1528), formulas(rtfe_check),
    formulas(rtinc),            statements(Op::rwd, 1532, 1533), zd,
    formulas(rtpd),             statements(Op::rwd, 1541, 1542), formulas(rtpd_check),
    formulas(rtpm),             statements(Op::rwd, 1547, 1548), formulas(rtpm_check),
    zd,                         formulas(rtgd),                  statements(Op::rwd, 1556, 1557),
    formulas(rtgd_check),       formulas(rtgm),                  statements(Op::rwd, 1561),
};
const group_runner::Group group21{21, steps21};

const group_runner::Step steps22[] = {
    statements(Op::rwd, 1562),       formulas(rtgm_check),            zd,
    formulas(rtfd),                  statements(Op::rwd, 1570, 1571), formulas(rtfd_check),
    formulas(rtfm),                  statements(Op::rwd, 1575, 1576), formulas(rtfm_check),
    zd,                              formulas(rtxs),                  statements(Op::rwd, 1584, 1585),
    formulas(rtxs_check),            formulas(rtms),                  statements(Op::rwd, 1589, 1590),
    formulas(rtms_check),            formulas(rtm_r),                 statements(Op::rwd, 1594, 1595),
    formulas(rtm_s),                 statements(Op::rwd, 1598, 1599), formulas(compdem),
    statements(Op::rwd, 1604, 1605), statements(Op::rwd, 1610, 1620),
};
const group_runner::Group group22{22, steps22};

}  // namespace

const group_runner::Group& m00021_table() { return group21; }
const group_runner::Group& m00022_table() { return group22; }
void m00021(model_program::FormulaArgs& a) { group_runner::run(group21, a); }
void m00022(model_program::FormulaArgs& a) { group_runner::run(group22, a); }

}  // namespace pass2_groups
