// Group m00011: the value totals of FENMOR's final demands (VCB, VGP, VPP, VIP and the regional
// totals GOVEXP, PRIVEXP, TRANSFR, SAVE) and the tax value of each flow with its regional totals.
#include "model/formulas/pass1_forms.hpp"
#include "model/formulas/pass1_groups.hpp"
#include "model/store/gen/fenmor_c11.hpp"

namespace pass1_groups {
namespace {

using namespace fenmor_c11;
using formula_frame::Call;
using group_runner::Op;
using pass1_forms::d;
using pass1_forms::f;
using pass1_forms::fm;

// Set numbers, as kernel::size and kernel::bind take them. They share no numbering with the subset
// numbers below, which go to kernel::map, so the two kinds must not be swapped even though both
// are plain int32 values.
constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6, MARG = 99, VCB_COMM = 101;
constexpr std::int32_t VCB_ST = 110, WREG = 103, SET104 = 104;
// Each map turns a 1-based place in a small set into the place of the same element in the larger
// set. The last two both start from set 110: one leads to the first index of VST, the other to a
// place in set 101.
constexpr std::int32_t vcb_in_comm = 193, wreg_in_reg = 202, set104_in_reg = 205, st_in_set3 = 221,
                       st_in_vcb = 222;

// VCB(c, r) for c in set 101: (VDB + SUM(s, VXSB(c, r, s))) + the VST of c where set 110 holds it.
// The scan over set 110 runs to its end.
void s00057(Call&) {
  const auto vxsb = kernel::bind(c00058, {COMM, REG, REG}, "VXSB");
  const auto vst = kernel::bind(c00062, {SET3, REG}, "VST");
  const auto vdb = kernel::bind(c00068, {COMM, REG}, "VDB");
  const auto vcb = kernel::bind(c00069, {COMM, REG}, "VCB");
  const std::int32_t nr = kernel::size(REG), nj = kernel::size(VCB_COMM), nk = kernel::size(VCB_ST);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t j = 1; j <= nj; ++j) {
      // j counts within set 101 while VDB, VXSB and VCB are indexed by COMM, hence the mapped p.
      // Commodities outside set 101 are not written here.
      const std::int64_t p = kernel::map(vcb_in_comm, j);
      // The sum over s is finished before VDB joins it; adding VDB to a running total instead
      // could change the rounding.
      const double s1 = kernel::sum(REG, [&](std::int32_t s) { return d(vxsb(p, r, s)); });
      double s2 = 0.0;
      // The match is against j, the place in set 101, not against p. If st_in_vcb gives 4 for k =
      // 2, VST at that element's set 3 place is added when j = 4; a commodity with no match keeps
      // s2 = 0.
      for (std::int32_t k = 1; k <= nk; ++k)
        if (kernel::map(st_in_vcb, k) == j) s2 += d(vst(kernel::map(st_in_set3, k), r));
      vcb(p, r) = f((d(vdb(p, r)) + s1) + s2);
    }
}

// out(c, r) = a(c, r) + b(c, r), single precision.
void flow_sum(FArray<float, 2>& out, FArray<float, 2>& a, FArray<float, 2>& b, std::string_view name) {
  // All three arrays are bound under the name of the result, so the name passed to bind does not
  // tell the inputs apart.
  const auto o = kernel::bind(out, {COMM, REG}, name);
  const auto av = kernel::bind(a, {COMM, REG}, name);
  const auto bv = kernel::bind(b, {COMM, REG}, name);
  // One factor is widened first so that the product is formed in 64 bits.
  const std::int64_t n = static_cast<std::int64_t>(kernel::size(COMM)) * kernel::size(REG);
  // The flat index is valid because all three arrays are bound with the same sets in the same
  // order, so k means the same (c, r) in each.
  for (std::int64_t k = 0; k < n; ++k) o.data()[k] = av.data()[k] + bv.data()[k];
}

void s00058(Call&) { flow_sum(c00070, c00043, c00044, "VGP"); }
// Reads the VGP array that s00058 fills, so it has to run after it. The null argument stands where
// s00069 passes a second array to be totalled.
void s00059(Call&) { pass1_forms::total_over_first(c00071, COMM, REG, c00070, nullptr, "GOVEXP"); }
void s00060(Call&) { flow_sum(c00072, c00050, c00051, "VPP"); }
void s00061(Call&) { pass1_forms::total_over_first(c00073, COMM, REG, c00072, nullptr, "PRIVEXP"); }
void s00062(Call&) { flow_sum(c00074, c00054, c00055, "VIP"); }
void s00063(Call&) {
  const auto t = kernel::bind(c00076, {REG}, "TRANSFR");
  // s00064 subtracts this array, so the zeros must be in place before SAVE is formed.
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) t(r) = 0.0F;
}
// SAVE(r) = ((INCOME - PRIVEXP) - GOVEXP) - TRANSFR, single precision.
void s00064(Call&) {
  const auto save = kernel::bind(c00056, {REG}, "SAVE");
  const auto gov = kernel::bind(c00071, {REG}, "GOVEXP");
  const auto priv = kernel::bind(c00073, {REG}, "PRIVEXP");
  const auto inc = kernel::bind(c00075, {REG}, "INCOME");
  const auto tr = kernel::bind(c00076, {REG}, "TRANSFR");
  // With income 100, private 60, government 15 and transfers 0 the result is 25. The grouping is
  // part of the result: regrouping single-precision subtractions can change the last bits.
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) save(r) = ((inc(r) - priv(r)) - gov(r)) - tr(r);
}
// Works on the same pair of arrays, 40 and 39, whose quotient gives rTO in pass2_rates.cpp. s00066
// then totals the result.
void s00065(Call&) { pass1_forms::difference(c00077, c00040, c00039, {COMM, SET5, REG}, "PTAX"); }
void s00066(Call&) { pass1_forms::total_over_two(c00078, {COMM, SET5, REG}, c00077, nullptr, "TAXROUT"); }
void s00067(Call&) { pass1_forms::difference(c00079, c00043, c00041, {COMM, REG}, "DGTAX"); }
void s00068(Call&) { pass1_forms::difference(c00080, c00044, c00042, {COMM, REG}, "MGTAX"); }
void s00069(Call&) { pass1_forms::total_over_first(c00081, COMM, REG, c00079, &c00080, "TAXRGC"); }

// The tax value of a private purchase less margins: T1 over the elements of set 104 at r, T2 over
// those of WREG at r with the margins; both scans run to their end.
void purchase_tax(FArray<float, 2>& out, FArray<float, 2>& pp, FArray<float, 2>& pb, FArray<float, 3>& marg,
                  std::string_view name) {
  const auto o = kernel::bind(out, {COMM, REG}, name);
  const auto p = kernel::bind(pp, {COMM, REG}, name);
  const auto b = kernel::bind(pb, {COMM, REG}, name);
  // The margin set is the middle index here, so the lambda below reads m(c, q, r), not m(c, r, q).
  const auto m = kernel::bind(marg, {COMM, MARG, REG}, name);
  const std::int32_t nr = kernel::size(REG), nc = kernel::size(COMM);
  const std::int32_t n104 = kernel::size(SET104), nw = kernel::size(WREG);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t c = 1; c <= nc; ++c) {
      // Both totals restart for each (c, r), so a region found in neither set gets a tax value of
      // 0.
      double t1 = 0.0, t2 = 0.0;
      // With p = 12 and b = 10, a region listed once in set 104 gives t1 = 2. The price value is
      // added to the accumulator before the basic value is taken off, which fixes the rounding
      // order.
      for (std::int32_t k = 1; k <= n104; ++k)
        if (kernel::map(set104_in_reg, k) == r) t1 = (t1 + d(p(c, r))) - d(b(c, r));
      // With the same 12 and 10 and margins summing to 1.5, a region listed once in WREG gives t2
      // = 0.5. The margin sum is completed before it is subtracted.
      for (std::int32_t k = 1; k <= nw; ++k)
        if (kernel::map(wreg_in_reg, k) == r)
          t2 = ((t2 + d(p(c, r))) - d(b(c, r))) - kernel::sum(MARG, [&](std::int32_t q) { return d(m(c, q, r)); });
      o(c, r) = f(t1 + t2);
    }
}
void s00070(Call&) { purchase_tax(c00082, c00050, c00045, c00030, "DPTAX"); }
void s00071(Call&) { purchase_tax(c00083, c00051, c00047, c00048, "MPTAX"); }
// Takes both the DPTAX and MPTAX arrays, so s00070 and s00071 must have run.
void s00072(Call&) { pass1_forms::total_over_first(c00084, COMM, REG, c00082, &c00083, "TAXRPC"); }
void s00073(Call&) { pass1_forms::difference(c00085, c00054, c00052, {COMM, REG}, "DITAX"); }
void s00074(Call&) { pass1_forms::difference(c00086, c00055, c00053, {COMM, REG}, "MITAX"); }
void s00075(Call&) { pass1_forms::total_over_first(c00087, COMM, REG, c00085, &c00086, "TAXRIC"); }
void s00076(Call&) { pass1_forms::difference(c00088, c00034, c00032, {COMM, SET5, REG}, "DFTAX"); }
void s00077(Call&) { pass1_forms::difference(c00089, c00035, c00033, {COMM, SET5, REG}, "MFTAX"); }
void s00078(Call&) { pass1_forms::total_over_two(c00090, {COMM, SET5, REG}, c00088, &c00089, "TAXRIU"); }
// The first index runs over ENDW here, not COMM as in the other three-index differences.
void s00079(Call&) { pass1_forms::difference(c00091, c00038, c00037, {ENDW, SET5, REG}, "ETAX"); }

// Row order matters: VGP comes before GOVEXP and VPP before PRIVEXP, since each total reads the
// array written just ahead of it.
const formula_frame::Row totals[] = {
    fm(57, 620, 1602, "VCB", &s00057),     fm(58, 622, 1651, "VGP", &s00058), fm(59, 624, 1655, "GOVEXP", &s00059),
    fm(60, 626, 1662, "VPP", &s00060),     fm(61, 628, 1666, "PRIVEXP", &s00061),
    fm(62, 630, 1673, "VIP", &s00062),
};
const formula_frame::Row transfers[] = {fm(63, 634, 1692, "TRANSFR", &s00063)};
// SAVE needs GOVEXP and PRIVEXP from the first table and TRANSFR from the second. DGTAX and MGTAX
// precede TAXRGC, which totals both.
const formula_frame::Row saving_and_taxes[] = {
    fm(64, 637, 1698, "SAVE", &s00064),  fm(65, 639, 1716, "PTAX", &s00065), fm(66, 641, 1720, "TAXROUT", &s00066),
    fm(67, 643, 1727, "DGTAX", &s00067), fm(68, 645, 1731, "MGTAX", &s00068), fm(69, 647, 1735, "TAXRGC", &s00069),
};
// Each regional total follows the two differences it adds up: 72 after 70 and 71, 75 after 73 and
// 74, 78 after 76 and 77.
const formula_frame::Row purchase_taxes[] = {
    fm(70, 653, 1742, "DPTAX", &s00070), fm(71, 655, 1752, "MPTAX", &s00071), fm(72, 657, 1763, "TAXRPC", &s00072),
    fm(73, 659, 1770, "DITAX", &s00073), fm(74, 661, 1774, "MITAX", &s00074), fm(75, 663, 1778, "TAXRIC", &s00075),
    fm(76, 665, 1785, "DFTAX", &s00076), fm(77, 667, 1789, "MFTAX", &s00077), fm(78, 669, 1793, "TAXRIU", &s00078),
    fm(79, 671, 1800, "ETAX", &s00079),
};

// The steps follow ascending statement numbers, 618 to 671, with the formula tables split wherever
// another kind of statement falls between them. A new row belongs in the table that keeps this
// order.
const group_runner::Step steps[] = {
    group_runner::statements(Op::subset, 618, 619),
    group_runner::formulas(totals),
    group_runner::statements(Op::rwd, 632),
    group_runner::formulas(transfers, true),
    group_runner::statements(Op::rwd, 635),
    group_runner::formulas(saving_and_taxes),
    group_runner::statements(Op::mapping, 649),
    group_runner::statements(Op::mapping, 651),
    group_runner::formulas(purchase_taxes),
};
const group_runner::Group group{11, steps};

}  // namespace

// Returns the same constant object that m00011 runs, so a caller inspecting the table sees the
// steps that are executed.
const group_runner::Group& m00011_table() { return group; }
void m00011(model_program::FormulaArgs& a) { group_runner::run(group, a); }

}  // namespace pass1_groups
