// The generic records of the rows that the compiled blocks weigh in money: each record's entry
// scales with the values as its row does over its column (a percentage change in a row of values
// weighs by a value; a change of a value in such a row keeps its constant), so that a change of the
// money unit multiplies the first step's rows and columns and leaves every percentage result
// where it is. FENMOR's own term where the compiled rows show it (the quantity indices weigh by the
// values of GDP, exports and imports), else the value the row's own term weighs by.
#include "tools/fensyn/homogeneity_types.hpp"

namespace fensyn {

namespace {

constexpr std::int32_t REG = 1, COMM = 2, MARG = 3;
// Coefficients: values read, and totals the formula pass sums from them.
constexpr std::int32_t VFOB = 59, VCIF = 60, VST = 62, VGP = 70, VPP = 72, VIP = 74, INCOME = 75, VXW = 191, VXWREGION = 192,
                       VMWREGION = 194, GDP = 196, PFOODEXP = 300;
// The emission intensity, emissions per value of use: in money it scales inversely.
constexpr std::int32_t EI = 1060;

// A record on an invented variable over the regions that weighs by the region's INCOME.
TrueRecord by_income(std::int32_t place, const char* variable) { return {place, variable, {}, {}, INCOME, {}, '+'}; }

const std::vector<TrueRecord>& value_records() {
  static const std::vector<TrueRecord> t = {
      // E_qgdp(r): GDP qgdp = VPP qpa + VGP qga + VIP qia + VST qst + sum(i, s, VFOB qxs(i,r,s) -
      // VCIF qxs(i,s,r)), the compiled block the trade terms; the records follow the variables in
      // number order as E_pgdp's do. qgdp is variable 205, which the GDP decomposition reads beside
      // pgdp (204), as it reads vgdp (203) for the value.
      {2837, "qst", {2, 1}, {MARG}, VST, {2, 1}, '-'},
      {2838, "qpa", {2, 1}, {COMM}, VPP, {2, 1}, '-'},
      {2839, "qga", {2, 1}, {COMM}, VGP, {2, 1}, '-'},
      {2840, "qia", {2, 1}, {COMM}, VIP, {2, 1}, '-'},
      {2841, "v205", {}, {}, GDP, {}, '+'},
      // E_qexp(r): (sum(i, s, VFOB) + VST) qexp = sum(i, s, VFOB qxs) + sum(m, VST qst).
      {3927, "qxs", {2, 1, 3}, {COMM, REG}, VFOB, {2, 1, 3}, '-'},
      {3928, "qst", {2, 1}, {MARG}, VST, {2, 1}, '-'},
      // E_qimp(r): sum(i, s, VCIF) qimp = sum(i, s, VCIF qxs(i,s,r)).
      {3930, "qxs", {2, 3, 1}, {COMM, REG}, VCIF, {2, 3, 1}, '-'},
      // E_qmw(i,s): VMCIF qmw = sum(r, VCIF qxs(i,r,s)).
      {2907, "qxs", {1, 3, 2}, {REG}, VCIF, {1, 3, 2}, '-'},
      // E_qpfoopriv(r): the private food quantity (the invented variable 140) weighs by the food
      // expenditure PFOODEXP, the sum of the VPP that weigh qpa in the compiled block.
      {3103, "v140", {}, {}, PFOODEXP, {}, '+'},
      // E_vxwfob(i,r): the invented scalar beside the compiled terms weighs by VXW, the export value.
      {2847, "v3", {}, {}, VXW, {}, '+'},
      // E_d_EI: d_EI changes the emissions per value, and so does the percentage change beside it
      // when it weighs by EI.
      {3625, "v342", {}, {}, EI, {}, '+'},
      // E_walras_dem(r): the changes of values c_NETPOS_L and DVCO2TRA keep their constants; the
      // equation's own percentage change weighs by INCOME.
      by_income(2800, "v100"),
      // The tax revenue equations: INCOME del_taxr... (the ratio of a tax revenue to INCOME) against
      // percentage changes that weigh by values; the invented ones by INCOME, as the ratio does. So
      // the ratios are free of the money unit, as the compiled rows of E_del_taxrimp1 make
      // del_taxrimp, and E_c1_r, E_c2_r and E_slackfood sum them with constants.
      by_income(2705, "v42"), by_income(2706, "v43"), by_income(2707, "v54"), by_income(2708, "v55"),  // E_del_taxrout
      by_income(2717, "v42"), by_income(2719, "v43"), by_income(2720, "v54"), by_income(2723, "v89"),  // E_del_taxriu1
      by_income(2724, "v100"),
      by_income(2746, "v42"), by_income(2747, "v43"), by_income(2748, "v54"), by_income(2749, "v55"),  // E_del_taxrgc
      by_income(2750, "v89"), by_income(2751, "v100"), by_income(2752, "v104"), by_income(2753, "v107"),
      by_income(2754, "v116"),
      by_income(2756, "v42"), by_income(2757, "v43"), by_income(2758, "v54"), by_income(2759, "v55"),  // E_del_taxric
      by_income(2760, "v89"), by_income(2761, "v100"), by_income(2762, "v104"),
      by_income(2765, "v42"), by_income(2766, "v43"), by_income(2768, "v166"),  // E_del_taxrexp
      by_income(2776, "v42"), by_income(2777, "v43"), by_income(2778, "v54"), by_income(2779, "v55"),  // E_del_taxrinc
      by_income(4002, "v42"), by_income(4012, "v54"),  // E_del_qtaxrev
  };
  return t;
}

}  // namespace

void place_value_records(Simulation& s) { place_records(s, value_records()); }

}  // namespace fensyn
