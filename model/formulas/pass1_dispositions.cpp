// Group m00019: the report tables of trade and sales — the CIF decomposition, output, domestic and
// import sales dispositions, output values, the sufficiency ratio — and the first slices of NVFP
// (s00228 to s00247); the allocations of its tables on post-simulation pass 2 and the reset of the
// zero-divide values on post-simulation passes 2 and 3. Also the rows of the remaining NVFP slices
// and of NVPP, NVGP and NVIP (s00248 to s00261), which the next group runs.
#include "model/formulas/pass1_forms.hpp"
#include "model/formulas/pass1_groups.hpp"
#include "model/store/coef_views.hpp"

namespace pass1_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using group_runner::Op;
using kernel::Positions;
using kernel::View;
using pass1_forms::d;
using pass1_forms::f;
using pass1_forms::fm;
using pass1_forms::nest;
using store_views::coef;

// Set numbers as kernel::size, kernel::sum and the row nests take them. SET3, ENDW and COMM are
// also walked as parts of a larger set and then reach its places through kernel::map.
constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6, DEMD = 12;
// Subset 1 places set 3 in COMM; subsets 11 and 12 place ENDW and COMM in DEMD.
constexpr std::int32_t SET3_IN_COMM = 1, ENDW_IN_DEMD = 11, COMM_IN_DEMD = 12;
// Their order inside nest() fixes the positions a body sees: with {c_, r_}, p[0] is the commodity
// and p[1] the region, which s00242 relies on.
constexpr arith::Index c_{"c", COMM, 0}, r_{"r", REG, 0};

// Column 1 takes the FOB value and s00229 puts CIF minus FOB in column 2, so the two add up to the
// CIF value apart from single-precision rounding.
void s00228(Call&) {
  const auto o = coef<4>(225);
  const auto fob = coef<3>(59);
  for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
    for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, r, s, 1) = fob(c, r, s);
}
// Reads coefficients 59 and 60 rather than column 1, so it does not depend on s00228 having run.
// With CIF 108 and FOB 100, column 2 gets 8.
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
  // v is called with (c, r) while the table has its column between them. Only column pos is
  // written, so rows for different columns do not disturb each other.
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, pos, r) = v(c, r);
}
void copy_disposition(const View<float, 3>& table, std::int32_t pos, const View<float, 2>& xv) {
  disposition(table, pos, [&](std::int32_t c, std::int32_t r) { return xv(c, r); });
}
// table(c, pos, r) = SUM(a: x(c, a, r)).
void summed_disposition(const View<float, 3>& table, std::int32_t pos, const View<float, 3>& xv) {
  // Each cell is summed in double and f() rounds it to single once, after the last element of
  // SET5.
  disposition(table, pos, [&](std::int32_t c, std::int32_t r) {
    return f(kernel::sum(SET5, [&](std::int32_t a) { return d(xv(c, a, r)); }));
  });
}
// Clears all three columns first because s00232 reaches only the commodities that SET3 maps to;
// the others keep this zero in column 2. Run after s00231 to s00233, it would wipe their results.
void s00230(Call&) {
  for (std::int32_t k = 1; k <= 3; ++k) disposition(coef<3>(226), k, [](std::int32_t, std::int32_t) { return 0.0F; });
}
void s00231(Call&) { copy_disposition(coef<3>(226), 1, coef<2>(68)); }
void s00232(Call&) {
  const auto o = coef<3>(226);
  const auto vst = coef<2>(62);
  // m counts within SET3, so the row is addressed by its mapped COMM place: if the map gives 4 for
  // m = 1, vst(1, r) lands in o(4, 2, r).
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t m = 1; m <= kernel::size(SET3); ++m) o(kernel::map(SET3_IN_COMM, m), 2, r) = vst(m, r);
}
void s00233(Call&) {
  const auto v = coef<3>(58);
  // The table's region is the middle index of coefficient 58 and the sum runs over its last one, s
  // = r included.
  disposition(coef<3>(226), 3, [&](std::int32_t c, std::int32_t r) {
    return f(kernel::sum(REG, [&](std::int32_t s) { return d(v(c, r, s)); }));
  });
}
// Each of the three rows for table 227 fills one column over the whole of COMM and REG, so unlike
// table 226 it needs no clearing row. Table 228 is built the same way.
void s00234(Call&) { summed_disposition(coef<3>(227), 1, coef<3>(32)); }
void s00235(Call&) { copy_disposition(coef<3>(227), 2, coef<2>(45)); }
void s00236(Call&) { copy_disposition(coef<3>(227), 3, coef<2>(41)); }
void s00237(Call&) { summed_disposition(coef<3>(228), 1, coef<3>(33)); }
void s00238(Call&) { copy_disposition(coef<3>(228), 2, coef<2>(47)); }
void s00239(Call&) { copy_disposition(coef<3>(228), 3, coef<2>(42)); }
void s00240(Call&) {
  // Here the column is the last index and SET5 the first, so the disposition helpers, which put
  // the column in the middle over COMM, do not fit.
  const auto o = coef<3>(229);
  const auto vos = coef<2>(64);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a) o(a, r, 1) = vos(a, r);
}
// Column 2 sums out the commodity index of coefficient 77: values 2, 3 and -1 for one a and r give
// 4.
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
  pass1_forms::quotient(
      c, coef<2>(230), [&](const Positions& p) { return d(vcb.at(p)); },
      [&](const Positions& p) {
        // p is (c, r), but vmsb has the summed region in the middle, hence p[0], s, p[1]. The
        // divisor stays in double and only the quotient is rounded: a sum of 30, a vdb of 70 and a
        // vcb of 80 give 0.8.
        return kernel::sum(REG, [&](std::int32_t s) { return d(vmsb(p[0], s, p[1])); }) + d(vdb.at(p));
      },
      Division::standard);
}
// NVFP(d, a, r, i, j) = v(e, a, r) at the DEMD place d of each element e of ENDW or COMM.
template <typename V>
void nvfp_slice(std::int32_t part, std::int32_t subset, std::int32_t i, std::int32_t j, V&& v) {
  // A call writes one (i, j) slice, and in it only the places the subset maps to, so ENDW and COMM
  // rows can share a slice, as s00243 and s00245 do for (1, 1). v receives the place e within the
  // part, not the DEMD place.
  const auto o = coef<5>(231);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      for (std::int32_t e = 1; e <= kernel::size(part); ++e) o(kernel::map(subset, e), a, r, i, j) = v(e, a, r);
}
// xv is read with three subscripts, so the view has to be of rank 3 although R is a template
// parameter.
template <std::size_t R>
void nvfp_copy(std::int32_t part, std::int32_t subset, std::int32_t i, std::int32_t j, const View<float, R>& xv) {
  nvfp_slice(part, subset, i, j, [&](std::int32_t e, std::int32_t a, std::int32_t r) { return xv(e, a, r); });
}
void s00243(Call&) { nvfp_copy(ENDW, ENDW_IN_DEMD, 1, 1, coef<3>(37)); }
// The zeros are written out because no row in these tables clears coefficient 231 first; the ENDW
// places of slice (2, 1) get their value only here.
void s00244(Call&) {
  nvfp_slice(ENDW, ENDW_IN_DEMD, 2, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 0.0F; });
}
// Coefficients 32 and 33, copied to i = 1 and i = 2, are the arrays that s00234 and s00237 sum
// over SET5.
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
// i picks the source within a pair and j the pair: 45 and 47 for j = 1, 82 and 83 for j = 2. The
// first pair also fills column 2 of tables 227 and 228.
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

const formula_frame::Row cifdecomp[] = {
    fm(228, 1435, 5629, "CIFDECOMP", &s00228),
    fm(229, 1436, 5631, "CIFDECOMP", &s00229),
};
const formula_frame::Row outdisp[] = {
    fm(230, 1442, 5657, "OUTDISP", &s00230), fm(231, 1443, 5659, "OUTDISP", &s00231),
    fm(232, 1444, 5661, "OUTDISP", &s00232), fm(233, 1445, 5663, "OUTDISP", &s00233),
};
const formula_frame::Row domsalesdisp[] = {
    fm(234, 1448, 5675, "DOMSALESDISP", &s00234),
    fm(235, 1449, 5677, "DOMSALESDISP", &s00235),
    fm(236, 1450, 5679, "DOMSALESDISP", &s00236),
};
const formula_frame::Row impsalesdisp[] = {
    fm(237, 1453, 5690, "IMPSALESDISP", &s00237),
    fm(238, 1454, 5692, "IMPSALESDISP", &s00238),
    fm(239, 1455, 5694, "IMPSALESDISP", &s00239),
};
const formula_frame::Row valoutput[] = {
    fm(240, 1458, 5708, "VALOUTPUT", &s00240),
    fm(241, 1459, 5710, "VALOUTPUT", &s00241),
};
// quotient walks the nest stored in this row, so {c_, r_} has to match the subscripts in s00242.
// The other rows leave the nest empty because their bodies loop themselves.
const formula_frame::Row sufficiency[] = {fm(242, 1464, 5722, "SUFFICIENCY", &s00242, true, nest({c_, r_}))};
const formula_frame::Row nvfp[] = {
    fm(243, 1469, 5746, "NVFP", &s00243), fm(244, 1470, 5748, "NVFP", &s00244),
    fm(245, 1471, 5750, "NVFP", &s00245), fm(246, 1472, 5752, "NVFP", &s00246),
    fm(247, 1473, 5755, "NVFP", &s00247),
};

// These rows are not among the steps of group 19; they are handed out through nv_slice_rows().
const formula_frame::Row nv_slices[] = {
    fm(248, 1474, 5757, "NVFP", &s00248), fm(249, 1475, 5759, "NVFP", &s00249),
    fm(250, 1476, 5761, "NVFP", &s00250), fm(251, 1479, 5771, "NVPP", &s00251),
    fm(252, 1480, 5773, "NVPP", &s00252), fm(253, 1481, 5775, "NVPP", &s00253),
    fm(254, 1482, 5777, "NVPP", &s00254), fm(255, 1485, 5786, "NVGP", &s00255),
    fm(256, 1486, 5788, "NVGP", &s00256), fm(257, 1487, 5790, "NVGP", &s00257),
    fm(258, 1488, 5792, "NVGP", &s00258), fm(259, 1491, 5802, "NVIP", &s00259),
    fm(260, 1492, 5804, "NVIP", &s00260), fm(261, 1493, 5806, "NVIP", &s00261),
};

// The steps stand in ascending statement order, with formulas placed by their second number: 1464
// falls between 1460 and 1465. Tables 226 to 229 are allocated ahead of the formulas that write
// them, and zero_reset comes just before the sufficiency row, the only one here that divides.
const group_runner::Step steps19[] = {
    group_runner::statements(Op::rwd, 1433),
    group_runner::formulas(cifdecomp),
    group_runner::statements(Op::rwd, 1437),
    group_runner::statements(Op::set, 1438),
    group_runner::coefficients(Op::allocate, 226),
    group_runner::statements(Op::set, 1439),
    group_runner::coefficients(Op::allocate, 227, 228),
    group_runner::statements(Op::set, 1440),
    group_runner::coefficients(Op::allocate, 229),
    group_runner::formulas(outdisp),
    group_runner::statements(Op::rwd, 1446),
    group_runner::formulas(domsalesdisp),
    group_runner::statements(Op::rwd, 1451),
    group_runner::formulas(impsalesdisp),
    group_runner::statements(Op::rwd, 1456),
    group_runner::formulas(valoutput),
    group_runner::statements(Op::rwd, 1460),
    group_runner::zero_reset(),
    group_runner::formulas(sufficiency),
    group_runner::statements(Op::rwd, 1465),
    group_runner::formulas(nvfp),
};
const group_runner::Group group19{19, steps19};

}  // namespace

// The span views a constant array of static storage, so it stays valid while the program runs.
std::span<const formula_frame::Row> nv_slice_rows() { return nv_slices; }
const group_runner::Group& m00019_table() { return group19; }
void m00019(model_program::FormulaArgs& a) { group_runner::run(group19, a); }

}  // namespace pass1_groups
