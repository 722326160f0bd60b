// The measure of every coefficient the synthetic database reads, from how FENMOR's formulas and
// equations use it, and the scaling of the values.
#include "tools/fensyn/values.hpp"

#include <algorithm>
#include <string>

namespace fensyn {

namespace {

using M = Measure;

// By coefficient number. The uses named are those of the formula pass (the coefficients a formula
// computes from it) and of the equations' compiled rows.
const std::vector<ReadMeasure> kMeasures = {
    {2, M::parameter},    // VERNUM, the data's version (zero update)
    {6, M::mapping},      // COMM into set 5 (dist, E_qca3)
    {7, M::indicator},    // GREG/MREG switch
    {8, M::indicator},    // GPROD_REG and its land sets
    {9, M::indicator},    // the sectors' nest tree
    {10, M::indicator},   // activities in sectors
    {11, M::elasticity},  // EL_PROD, the nests' elasticities (formula 344 writes FEREL at set 162's element)
    {12, M::indicator},   // land switches by region
    {13, M::indicator},
    {14, M::quantity},    // LDEM, land demand: AGLANDSUPPLY, LANDTYPES; updated by p_ldem alone
    {15, M::parameter},   // gap, a copy of a time variable
    {16, M::indicator},   // endowment switches
    {17, M::indicator},
    {18, M::indicator},   // REG_PQOT_CH, turned into quota flags
    {22, M::indicator},   // DIXONFIX
    {24, M::indicator},   // REG_BTRQ_CH, turned into quota flags
    {25, M::indicator},
    {26, M::parameter},   // the scalar of APE
    {27, M::quantity},    // emissions by gas (set 86) from output: FUELSECT's sign test
    {28, M::quantity},    // emissions by gas from input use: FUELSECT's sign test
    {29, M::mapping},     // the sign of FUELSECT's test
    {30, M::value},       // DMARGB, domestic margins on private purchases (DPTAX, PMRDSHR)
    {31, M::indicator},   // MREG_NRS: the regions where it is above 0
    {32, M::value},       // VDFB ... VMIP: the firms', government's, households' and investment
    {33, M::value},       // purchases at basic and purchasers' prices, endowment payments (EVOS,
    {34, M::value},       // EVFB, EVFP) and the make matrices (MAKES, MAKEB); the tax values are
    {35, M::value},       // their differences, the shares their quotients, every one updated by a
    {36, M::value},       // price and a quantity
    {37, M::value},
    {38, M::value},
    {39, M::value},
    {40, M::value},
    {41, M::value},
    {42, M::value},
    {43, M::value},
    {44, M::value},
    {45, M::value},
    {46, M::value},
    {47, M::value},
    {48, M::value},       // MMARGB, import margins on private purchases
    {49, M::value},
    {50, M::value},
    {51, M::value},
    {52, M::value},
    {53, M::value},
    {54, M::value},
    {55, M::value},
    {57, M::value},       // VDEP, depreciation: NETINV = REGINV - VDEP
    {58, M::value},       // VXSB, VFOB, VCIF, VMSB: bilateral trade
    {59, M::value},
    {60, M::value},
    {61, M::value},
    {62, M::value},       // VST, margin sales
    {75, M::value},       // INCOME: the expenditure shares divide by it
    {102, M::elasticity},  // the income elasticities UELASPRIV and EY weigh by
    {104, M::elasticity},  // ESUBDS (E_qfdA, E_qgmA, ...)
    {105, M::quantity},    // POP_ABS, updated by pop
    {106, M::elasticity},  // E_qintA, E_qvaA
    {108, M::elasticity},  // E_qfa1
    {111, M::elasticity},  // E_qfeA
    {116, M::elasticity},  // the transformation elasticity of E_qca1, at most 0
    {123, M::text},
    {129, M::share},       // the distribution parameters DPARSUM copies
    {138, M::elasticity},  // the substitution parameters ALPHA is made of
    {145, M::elasticity},  // E_qga
    {153, M::elasticity},  // ESUBMS (E_qxsA)
    {156, M::value},       // VTMFSD, the margins on each route
    {165, M::elasticity},  // E_qst, the margins' substitution
    {179, M::elasticity},  // the endowments' transformation (E_qes2A, E_qes4), below 0
    {181, M::value},       // VKB, the capital stock: INVKERATIO = (REGINV - VDEP) / (VKB + NETINV)
    {185, M::elasticity},  // E_roreA, the flexibility of the rate of return
    {186, M::mapping},     // the switch of the global bank's equations (1 - c00186)
    {197, M::value},       // GDPV, summed into QGDPW
    {255, M::quantity},    // the nutrients of each commodity: NUTRI, a quotient of its sums
    {256, M::unused},
    {257, M::unused},
    {258, M::unused},
    {259, M::unused},
    {260, M::value},       // RGDP: RGDPPERCAPB = RGDP / RPOP, then FEREL
    {261, M::quantity},    // RPOP, population
    {263, M::unused},
    {264, M::unused},
    {265, M::text},
    {268, M::parameter},   // ASCALE, the technology scales
    {272, M::quantity},    // Q_VXSB, export quantities summed into QXSW
    {277, M::parameter},   // YEAR
    {278, M::quantity},    // the food budget's quantities and nutrient contents (Q_FBDG, QPC_PEQ)
    {279, M::quantity},
    {280, M::quantity},
    {291, M::unused},
    {292, M::unused},
    {294, M::share},       // the weights of pop and yp in E_slackprag (one coefficient in both)
    {295, M::share},
    {297, M::share},       // the same in E_slacksvces
    {298, M::share},
    {301, M::quantity},    // QLAB, labour: QTLAB and E_labforce's weights
    {303, M::text},
    {308, M::parameter},   // FEREL's line in per-capita GDP and its bounds
    {309, M::parameter},
    {310, M::parameter},
    {311, M::parameter},
    {995, M::indicator},   // CURASS's flags
    {997, M::quantity},    // the land asymptote by year, ASYMPTOTE blends it
    {998, M::quantity},    // ASYMPTOTE, land
    {999, M::price},       // LPRICE, the land price (E_p_landsupplyB weighs p_lprice by LPRICE / LPRICEI)
    {1001, M::quantity},   // LFOR, forest land: LANDTYPES
    {1006, M::share},      // the least share of the asymptote the land supply must reach
    {1007, M::elasticity},  // LANDELAST's data
    {1012, M::price},      // LPRICEI, the land price of the curve's base
    {1013, M::quantity},   // LANDSUPPLYI, the land supply of the curve's base (COEF_Z3)
    {1014, M::parameter},  // the land supply curve's parameters by year and their blends (COEF_A1,
    {1015, M::parameter},  // COEF_B1, COEF_G1, COEF_G1_I): exponents and ratios of land and prices
    {1016, M::parameter},
    {1017, M::parameter},
    {1018, M::parameter},
    {1019, M::parameter},
    {1020, M::parameter},
    {1021, M::parameter},
    {1022, M::parameter},  // DUM_YEAR1, the weight of the years' blend
    {1028, M::elasticity},  // E_qcetland, the land transformation
    {1029, M::indicator},  // the land-use nest's tree
    {1044, M::elasticity},  // the multiplier of RESELAST
    {1053, M::quantity},   // DQGHGX, emissions: QGHGX
    {1062, M::share},      // intercept, a percentage of QGHGX
    {1063, M::indicator},  // MACSECT's test (a sum above 0)
    {1068, M::share},      // the weights of QGHGX in the emission targets and EMIS_SHK
    {1069, M::indicator},  // DOMTREG, INTREG, DIFF_FILT (sums above 1, tests of 0 and 1); the
    {1070, M::indicator},  // weights of the targets EMISR_T and EMISSCQ_T
    {1071, M::share},      // INTREG's test and the weight of d_ghgINTtax (E_d_NOMCTAX1)
    {1072, M::indicator},  // DIFF_FILT
    {1081, M::mapping},    // the LOOP's element of set 906 for each region
    {1094, M::price},      // NOMCTAX, the carbon tax per unit of emissions (E_DVCO2TRA1)
    {1098, M::text},
    {1100, M::text},
    {1115, M::value},      // VMARGMB, VMARGDB: the margin flows (VDB at the margins, VMRMSHR)
    {1116, M::value},
    {1118, M::elasticity},  // E_qmargd, E_qmargm on pds
    {1119, M::elasticity},  // E_qpd3, E_qpm3, E_qrpd: each member's share
    {1128, M::quantity},   // QMARGMB, QMARGDB: the margin quantities (QMRMSHR, QRMP, QRDP)
    {1130, M::quantity},
};

}  // namespace

std::string_view measure_name(Measure m) {
  switch (m) {
    case M::value: return "value";
    case M::price: return "price";
    case M::quantity: return "quantity";
    case M::share: return "share";
    case M::elasticity: return "elasticity";
    case M::parameter: return "parameter";
    case M::indicator: return "indicator";
    case M::mapping: return "mapping";
    case M::text: return "text";
    case M::unused: return "unused";
  }
  return "?";
}

const std::vector<ReadMeasure>& read_measures() { return kMeasures; }

Measure measure_of(std::int32_t c) {
  const auto it = std::lower_bound(kMeasures.begin(), kMeasures.end(), c,
                                   [](const ReadMeasure& r, std::int32_t n) { return r.coef < n; });
  if (it == kMeasures.end() || it->coef != c)
    throw Error("E-Coefficient " + std::to_string(c) + " is read, but its measure is not known: say whether it is a value");
  return it->measure;
}

bool in_money(Measure m) { return m == M::value || m == M::price; }

void scale_values(Database& db, float factor) {
  std::vector<bool> read(db.coefs.size() + 1, false);
  for (const auto& [ig, c] : db.read_of) read.at(static_cast<std::size_t>(c)) = true;
  for (CoefData& c : db.coefs)
    if (read[static_cast<std::size_t>(c.number)] && in_money(measure_of(c.number)))
      for (float& v : c.reals) v *= factor;
}

}  // namespace fensyn
