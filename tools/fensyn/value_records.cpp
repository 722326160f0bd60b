// The generic records of the rows that the compiled blocks weigh in money: each record's entry
// scales with the values as its row does over its column (a percentage change in a row of values
// weighs by a value; a change of a value in such a row keeps its constant), so that a change of the
// money unit multiplies the first step's rows and columns and leaves every percentage result
// where it is. FENMOR's own term where the compiled rows show it (the quantity indices weigh by the
// values of GDP, exports and imports), else the value the row's own term weighs by.
#include "tools/fensyn/homogeneity_types.hpp"

namespace fensyn {

namespace {

constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, ACTS = 5, ENDW = 6;
// Coefficients: values read, and totals the formula pass sums from them.
constexpr std::int32_t VDGP = 43, VMGP = 44, VFOB = 59, VCIF = 60, VST = 62, VGP = 70, VPP = 72, VIP = 74, INCOME = 75, VXW = 191, VXWREGION = 192,
                       VMWREGION = 194, GDP = 196, PFOODEXP = 300, MAKEB = 40, PTAX = 77, TAXROUT = 78, DGTAX = 79,
                       MGTAX = 80, TAXRGC = 81, DITAX = 85, MITAX = 86, TAXRIC = 87, VDIP = 54, VMIP = 55, XTAXD = 94,
                       TAXREXP = 95, VDFP = 34, VMFP = 35, DFTAX = 88, MFTAX = 89, TAXRIU = 90, EVOS = 36, EVFB = 37,
                       INCTAX = 93, TAXRINC = 187;
// The emission intensity, emissions per value of use: in money it scales inversely.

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
      // E_walras_dem(r): the change of value DVCO2TRA keeps its constant; the equation's own
      // percentage change and the expected return rore weigh by INCOME, so that rore takes up
      // E_ava's regional technical change v100 at its size (held, closure.cpp; while v100 was also
      // the households' groups' slack, a population shock moved rore by 3 to 5 percent). Before, the
      // net foreign position c_NETPOS_L by 1.6 in rore's place: E_y1 weighs it by 100, and a population shock then moved
      // the income by hundreds of percent once the food rows no longer held the utility (the net
      // position is held now: closure.cpp, kRowShifts); rore by 1.6 moved by thousands of percent.
      by_income(2800, "v100"), by_income(2802, "rore"),
      // The tax ratio equations (E_del_taxrout to E_del_taxrinc): 100 INCOME del_taxr = 100 dTAX -
      // TAX y for the ratio of a tax revenue TAX to the region's INCOME. The compiled blocks hold part
      // of the revenue's change and the records the rest, through the bases and the powers, as the
      // compiled rows of E_del_taxrpc1a and E_del_taxrimp1 hold all of theirs. Before, the records
      // summed the own variables of unrelated equations (v42, v43, v54, v55, v89, v100, v104, v107,
      // v116, v166) by INCOME, so that the ratio rows of a region leaned on the same few columns.
      // E_del_taxrout(r): the output tax's revenue PTAX = MAKEB - MAKES changes with its bases and
      // its power, 100 INCOME del_taxrout + TAXROUT y = sum(c, a, PTAX (qca + ps) + MAKEB (to +
      // toghg)), the compiled blocks the ratio and toghg (MAKEB v19 - MAKES ps with v19 = ps + to +
      // toghg, E_psA). Before, its records entered nothing: the ratio counted the rates' change alone
      // while TAXROUT moved with the output's value, and INCOME left FY + INDTAX on updated data.
      {2705, "y", {}, {}, TAXROUT, {}, '+'},
      {2706, "qca", {2, 3, 1}, {COMM, ACTS}, PTAX, {2, 3, 1}, '-'},
      {2707, "ps", {2, 3, 1}, {COMM, ACTS}, PTAX, {2, 3, 1}, '-'},
      {2708, "to", {2, 3, 1}, {COMM, ACTS}, MAKEB, {2, 3, 1}, '-'},
      // E_del_taxriu1(r): the firms' purchase taxes DFTAX = VDFP - VDFB and MFTAX = VMFP - VMFB
      // change with their bases and their powers, 100 INCOME del_taxriu + TAXRIU y = sum(c, a, DFTAX
      // (pds + qfd) + MFTAX (pms + qfm) + VDFP (tfdghg + tfd) + VMFP (tfmghg + tfm)), the compiled
      // blocks the prices' and the gas-tax parts' terms. Before, the records entered nothing: the
      // ratio missed the quantities' change, the powers' and the income's.
      {2717, "qfd", {2, 3, 1}, {COMM, ACTS}, DFTAX, {2, 3, 1}, '-'},
      {2719, "qfm", {2, 3, 1}, {COMM, ACTS}, MFTAX, {2, 3, 1}, '-'},
      {2720, "y", {}, {}, TAXRIU, {}, '+'},
      {2723, "tfd", {2, 3, 1}, {COMM, ACTS}, VDFP, {2, 3, 1}, '-'},
      {2724, "tfm", {2, 3, 1}, {COMM, ACTS}, VMFP, {2, 3, 1}, '-'},
      // E_del_taxrgc(r): the government's purchase taxes DGTAX = VDGP - VDGB and MGTAX = VMGP - VMGB
      // change with their bases and their powers, 100 INCOME del_taxrgc + TAXRGC y = sum(c, DGTAX
      // (pds + qgd) + MGTAX (pms + qgm) + VDGP (tgdghg + tgd) + VMGP (tgmghg + tgm)), as E_del_taxrpc1a's
      // compiled rows are the households' (pgd = pds + tgd + tgdghg, E_pgd). Before, the records
      // carried the powers' change alone (by VDGP and VMGP on tgd and tgm), so that TAXRGC left its
      // ratio on updated data as the purchases' values moved.
      {2746, "pds", {2, 1}, {COMM}, DGTAX, {2, 1}, '-'},
      {2747, "pms", {2, 1}, {COMM}, MGTAX, {2, 1}, '-'},
      {2748, "qgd", {2, 1}, {COMM}, DGTAX, {2, 1}, '-'},
      {2749, "qgm", {2, 1}, {COMM}, MGTAX, {2, 1}, '-'},
      {2750, "y", {}, {}, TAXRGC, {}, '+'},
      {2751, "tgdghg", {2, 1}, {COMM}, VDGP, {2, 1}, '-'},
      {2752, "tgmghg", {2, 1}, {COMM}, VMGP, {2, 1}, '-'},
      {2753, "tgd", {2, 1}, {COMM}, VDGP, {2, 1}, '-'},
      {2754, "tgm", {2, 1}, {COMM}, VMGP, {2, 1}, '-'},
      // E_del_taxric(r): the investment's purchase taxes DITAX = VDIP - VDIB and MITAX = VMIP - VMIB,
      // the same form on the investment's purchases (pid = pds + tid, E_pid). Before, the records
      // entered nothing, so that the ratio moved with no tax.
      {2756, "pds", {2, 1}, {COMM}, DITAX, {2, 1}, '-'},
      {2757, "pms", {2, 1}, {COMM}, MITAX, {2, 1}, '-'},
      {2758, "qid", {2, 1}, {COMM}, DITAX, {2, 1}, '-'},
      {2759, "qim", {2, 1}, {COMM}, MITAX, {2, 1}, '-'},
      {2760, "y", {}, {}, TAXRIC, {}, '+'},
      {2761, "tid", {2, 1}, {COMM}, VDIP, {2, 1}, '-'},
      {2762, "tim", {2, 1}, {COMM}, VMIP, {2, 1}, '-'},
      // E_del_taxrexp(r): the export taxes XTAXD = VFOB - VXSB change with their bases and their
      // powers, 100 INCOME del_taxrexp + TAXREXP y = sum(c, s, XTAXD (pds + qxs) + VFOB (tx + txs)),
      // the compiled blocks the price's and tx's terms (pfob = pds + tx + txs, E_pfob; txs is the
      // store's variable 144). Before, the records entered nothing: the ratio missed the quantities'
      // change, the route's power and the income's.
      {2765, "qxs", {2, 1, 3}, {COMM, REG}, XTAXD, {2, 1, 3}, '-'},
      {2766, "y", {}, {}, TAXREXP, {}, '+'},
      {2768, "v144", {2, 1, 3}, {COMM, REG}, VFOB, {2, 1, 3}, '-'},
      // E_del_taxrinc(r): the income tax INCTAX = EVFB - EVOS, the endowments' basic less their
      // supply values, changes with its bases and prices, 100 INCOME del_taxrinc + TAXRINC y =
      // sum(e, a, EVFB peb - EVOS pes + INCTAX qes). No variable is the tax's power (E_pes is pes =
      // peb), so the prices' terms cancel in a solution and the ratio follows INCTAX (pes + qes) -
      // TAXRINC y; where the data tax no income (INCTAX 0) the ratio stays 0 and its rows hold the two
      // prices' entries. Before, the records entered nothing.
      {2776, "y", {}, {}, TAXRINC, {}, '+'},
      {2777, "pes", {2, 3, 1}, {ENDW, ACTS}, EVOS, {2, 3, 1}, '+'},
      {2778, "qes", {2, 3, 1}, {ENDW, ACTS}, INCTAX, {2, 3, 1}, '-'},
      {2779, "peb", {2, 3, 1}, {ENDW, ACTS}, EVFB, {2, 3, 1}, '-'},
      // E_del_qtaxrev(r): E_uelas's invented v42 by INCOME beside the compiled tax-weighted
      // quantities, less the population by GDP: INCOME v42 = sum(tax q) - GDP pop, the tax bases'
      // change per head. When every quantity moves by 1 percent the compiled part moves by its
      // weights' sum and the population's term takes up all of it that GDP covers (no coefficient
      // holds that sum: its endowment part weighs EVFP whole); v42 weighs nothing. pop is held, so
      // the first step's left-hand side is the one with the held v54 in its place. Before, v54 by
      // INCOME, and the row was off by the whole sum (132 against 43 at 3 regions).
      by_income(4002, "v42"), {4012, "pop", {}, {}, GDP, {}, '+'},
  };
  return t;
}

}  // namespace

void place_value_records(Simulation& s) { place_records(s, value_records()); }

}  // namespace fensyn
