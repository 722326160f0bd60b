// The routines of the transport totals and shares, the FOB shares and the domestic shares
// (s00149 to s00161): rows and bodies for the group that runs them, m00015.
#include "model/formulas/pass1_forms.hpp"
#include "model/formulas/pass1_groups.hpp"
#include "model/store/coef_views.hpp"

namespace pass1_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using kernel::Positions;
using pass1_forms::d;
using pass1_forms::f;
using pass1_forms::fm;
using pass1_forms::nest;
using pass1_forms::quotient;

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5;
// s_, d_ and r_ all run over REG; separate indices let one nest hold two regions, as {c_, s_, d_}
// does. A body finds each index at its place in the nest list, counted from p[0].
constexpr arith::Index m_{"m", SET3, 0}, c_{"c", COMM, 0}, s_{"s", REG, 0}, d_{"d", REG, 0}, r_{"r", REG, 0},
    a_{"a", SET5, 0};

// Sums out the first index of VST, leaving one total for each region; s00154 uses it as its
// numerator.
void s00149(Call&) {
  const auto o = kernel::bind(store_views::coefficient_array<float, 1>(162), {REG}, "VTRPROV");
  const auto vst = kernel::bind(store_views::coefficient_array<float, 2>(62), {SET3, REG}, "VST");
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(SET3, [&](std::int32_t m) { return d(vst(m, r)); }));
}
void s00150(Call&) {
  const auto vst = kernel::bind(store_views::coefficient_array<float, 2>(62), {SET3, REG}, "VST");
  // VT is a scalar, bound with no sets and addressed as element 1. The total is taken from VST
  // itself rather than from the rounded VTRPROV values, and each region's inner sum is completed
  // in double before it joins the outer one.
  kernel::bind(store_views::coefficient_array<float, 1>(163), {}, "VT")(1) = f(kernel::sum(REG, [&](std::int32_t r) {
    return kernel::sum(SET3, [&](std::int32_t m) { return d(vst(m, r)); });
  }));
}
// VTMUSESHR(m, c, s, d) = VTFSD(c, s, d) / VT, zero over zero forbidden.
void s00151(Call& c) {
  // p[0], the index m, is not used in the numerator, so every m gets the same share at a given c,
  // s and d. This is the starting value that s00152 then replaces where it can: VTFSD 6 over VT
  // 120 gives 0.05 for each m.
  const auto t = kernel::bind(store_views::coefficient_array<float, 3>(157), {COMM, REG, REG}, "VTFSD");
  const auto vt = kernel::bind(store_views::coefficient_array<float, 1>(163), {}, "VT");
  quotient(
      c, kernel::bind(store_views::coefficient_array<float, 4>(164), {SET3, COMM, REG, REG}, "VTMUSESHR"),
      [&](const Positions& p) { return d(t(p[1], p[2], p[3])); }, [&](const Positions&) { return d(vt(1)); },
      Division::no_zero_by_zero);
}
// Where VTMUSE(m) is not 0 (a NaN included): VTMFSD(m, c, s, d) / VTMUSE(m).
void s00152(Call&) {
  // Has to run after s00151, which writes the whole array; the other order would overwrite these
  // shares. With VTMFSD 10 and VTMUSE(m) 40 the element becomes 0.25, while an m whose VTMUSE is 0
  // keeps the value from s00151.
  const auto o = kernel::bind(store_views::coefficient_array<float, 4>(164), {SET3, COMM, REG, REG}, "VTMUSESHR");
  const auto v = kernel::bind(store_views::coefficient_array<float, 4>(156), {SET3, COMM, REG, REG}, "VTMFSD");
  const auto u = kernel::bind(store_views::coefficient_array<float, 1>(159), {SET3}, "VTMUSE");
  // The division does not go through the call's guard, so the test on u(m) is what keeps a zero
  // divisor out.
  for (std::int32_t dd = 1; dd <= kernel::size(REG); ++dd)
    for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
        for (std::int32_t m = 1; m <= kernel::size(SET3); ++m)
          if (arith::ne(u(m), 0.0F)) o(m, cc, s, dd) = f(d(v(m, cc, s, dd)) / d(u(m)));
}
// The elements checked come from the nest {m_} in this formula's row, one test for each element of
// SET3.
void s00153(Call& c) { pass1_forms::non_negative(c, store_views::coefficient_array<float, 1>(165), {SET3}, "c00165"); }
// VTSUPPSHR(m, r) = VTRPROV(r) / VT, zero over zero forbidden.
void s00154(Call& c) {
  // Only p[1], the region, picks the numerator, so each m starts with the region's overall share.
  // s00155 then refines it, in the same two-step way as s00151 and s00152.
  const auto t = kernel::bind(store_views::coefficient_array<float, 1>(162), {REG}, "VTRPROV");
  const auto vt = kernel::bind(store_views::coefficient_array<float, 1>(163), {}, "VT");
  quotient(
      c, kernel::bind(store_views::coefficient_array<float, 2>(166), {SET3, REG}, "VTSUPPSHR"), [&](const Positions& p) { return d(t(p[1])); },
      [&](const Positions&) { return d(vt(1)); }, Division::no_zero_by_zero);
}
// Where VTMPROV(m) is not 0 (a NaN included): VST(m, r) / VTMPROV(m).
void s00155(Call&) {
  // Has to follow s00154, whose value stays where VTMPROV(m) is 0. Elsewhere VST 5 over VTMPROV 20
  // gives 0.25.
  const auto o = kernel::bind(store_views::coefficient_array<float, 2>(166), {SET3, REG}, "VTSUPPSHR");
  const auto vst = kernel::bind(store_views::coefficient_array<float, 2>(62), {SET3, REG}, "VST");
  const auto pr = kernel::bind(store_views::coefficient_array<float, 1>(161), {SET3}, "VTMPROV");
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t m = 1; m <= kernel::size(SET3); ++m)
      if (arith::ne(pr(m), 0.0F)) o(m, r) = f(d(vst(m, r)) / d(pr(m)));
}
void s00156(Call&) {
  const auto o = kernel::bind(store_views::coefficient_array<float, 3>(167), {COMM, REG, REG}, "VCIFCOST");
  const auto fob = kernel::bind(store_views::coefficient_array<float, 3>(59), {COMM, REG, REG}, "VFOB");
  const auto t = kernel::bind(store_views::coefficient_array<float, 3>(157), {COMM, REG, REG}, "VTFSD");
  // Casting the first factor makes the whole product 64-bit. One flat index can serve the three
  // arrays because they are bound to the same sets in the same order.
  const std::int64_t n = static_cast<std::int64_t>(kernel::size(COMM)) * kernel::size(REG) * kernel::size(REG);
  for (std::int64_t k = 0; k < n; ++k) o.data()[k] = fob.data()[k] + t.data()[k];
}
// Reads the VCIFCOST that s00156 writes, so it has to come after it. With VFOB 90 and VTFSD 10 the
// divisor is 100 and the share 0.9.
void s00157(Call& c) {
  const auto fob = kernel::bind(store_views::coefficient_array<float, 3>(59), {COMM, REG, REG}, "VFOB");
  const auto cif = kernel::bind(store_views::coefficient_array<float, 3>(167), {COMM, REG, REG}, "VCIFCOST");
  quotient(
      c, kernel::bind(store_views::coefficient_array<float, 3>(168), {COMM, REG, REG}, "FOBSHR"), [&](const Positions& p) { return d(fob.at(p)); },
      [&](const Positions& p) { return d(cif.at(p)); }, Division::standard);
}
// Takes the complement of FOBSHR rather than dividing again, so it needs s00157 to have run; a
// share of 0.9 leaves about 0.1.
void s00158(Call&) {
  const auto o = kernel::bind(store_views::coefficient_array<float, 3>(169), {COMM, REG, REG}, "TRNSHR");
  const auto sh = kernel::bind(store_views::coefficient_array<float, 3>(168), {COMM, REG, REG}, "FOBSHR");
  const std::int64_t n = static_cast<std::int64_t>(kernel::size(COMM)) * kernel::size(REG) * kernel::size(REG);
  for (std::int64_t k = 0; k < n; ++k) o.data()[k] = 1.0F - sh.data()[k];
}
// A domestic share: x / ID01(VDB(c, r)), under the zero-over-zero guard that never takes effect.
void s00159(Call& c) {
  // The numerator has three indices and VDB only two, so the divisor takes p[0] and p[2] and is
  // the same for every element of SET5.
  const auto n = kernel::bind(store_views::coefficient_array<float, 3>(32), {COMM, SET5, REG}, "VDFB");
  const auto vdb = kernel::bind(store_views::coefficient_array<float, 2>(68), {COMM, REG}, "VDB");
  quotient(
      c, kernel::bind(store_views::coefficient_array<float, 3>(170), {COMM, SET5, REG}, "FDCSHR"), [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return arith::id01(d(vdb(p[0], p[2]))); }, Division::no_zero_by_zero);
}
// Shared by s00160 and s00161. Numerator and divisor both run over (c, r) here, so p serves them
// unchanged; name labels the views of both out and num.
void domestic_share(Call& c, FArray<float, 2>& out, FArray<float, 2>& num, std::string_view name) {
  const auto n = kernel::bind(num, {COMM, REG}, name);
  const auto vdb = kernel::bind(store_views::coefficient_array<float, 2>(68), {COMM, REG}, "VDB");
  quotient(
      c, kernel::bind(out, {COMM, REG}, name), [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return arith::id01(d(vdb.at(p))); }, Division::no_zero_by_zero);
}
void s00160(Call& c) { domestic_share(c, store_views::coefficient_array<float, 2>(171), store_views::coefficient_array<float, 2>(45), "PDCSHR"); }
void s00161(Call& c) { domestic_share(c, store_views::coefficient_array<float, 2>(172), store_views::coefficient_array<float, 2>(41), "GDCSHR"); }

// The order carries dependencies: 149 and 150 supply the totals for 151 and 154, 152 and 155
// overwrite what 151 and 154 wrote, and 156, 157 and 158 form a chain. Rows 152 and 155 are marked
// as dividing but have no nest, since their bodies loop themselves.
const formula_frame::Row rows[] = {
    fm(149, 1013, 3385, "VTRPROV", &s00149),
    fm(150, 1015, 3389, "VT", &s00150),
    fm(151, 1017, 3394, "VTMUSESHR", &s00151, true, nest({m_, c_, s_, d_})),
    fm(152, 1018, 3396, "VTMUSESHR", &s00152, true),
    pass1_forms::as(153, 1022, 3412, &s00153, nest({m_})),
    fm(154, 1025, 3425, "VTSUPPSHR", &s00154, true, nest({m_, r_})),
    fm(155, 1026, 3427, "VTSUPPSHR", &s00155, true),
    fm(156, 1038, 3507, "VCIFCOST", &s00156),
    fm(157, 1041, 3513, "FOBSHR", &s00157, true, nest({c_, s_, d_})),
    fm(158, 1044, 3519, "TRNSHR", &s00158),
    fm(159, 1052, 3585, "FDCSHR", &s00159, true, nest({c_, a_, r_})),
    fm(160, 1054, 3589, "PDCSHR", &s00160, true, nest({c_, r_})),
    fm(161, 1056, 3593, "GDCSHR", &s00161, true, nest({c_, r_})),
};

}  // namespace

// Whoever runs these rows has to keep their order, as later bodies read coefficients that earlier
// ones write.
std::span<const formula_frame::Row> margin_share_rows() { return rows; }

}  // namespace pass1_groups
