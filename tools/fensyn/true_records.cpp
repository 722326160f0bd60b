// The generic records that carry FENMOR's own terms: the accounting identities of the world and
// regional totals, GDP, the import balance, the trade prices, the government's demand and the real
// factor price, each record the variable the identity sums with the
// coefficient that weighs it (or a constant of -1 where a price equals another), so that these
// rows are homogeneous and keep the data's totals on updated data.
#include <algorithm>

#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/homogeneity_types.hpp"

namespace fensyn {

namespace {

constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, ACTS = 5, ENDW = 6;
// Coefficients.
constexpr std::int32_t VMFB = 33, VMGB = 42, VMPB = 47, VMIB = 53, VMSB = 61;
constexpr std::int32_t FMCSHR = 149, PMCSHR = 150, GMCSHR = 151, IMCSHR = 152, FOBSHR = 168, TRNSHR = 169;
constexpr std::int32_t VTMUSE = 159, ESUBT = 165, ESUBD = 104, FMSHR = 115, GMSHR = 146, IMSHR = 147;
constexpr std::int32_t VFOB = 59, VCIF = 60, VST = 62, MSHRS = 155, VGP = 70, VPP = 72, VIP = 74, VTMFSD = 156, VXW = 191, VXWREGION = 192,
                       VMCIF = 193, VMWREGION = 194, GDP = 196, VXWLD = 199, VOW = 203, SM_CRS = 213;
constexpr std::int32_t VASHR = 114;
constexpr std::int32_t GOVEXP = 71, PRIVEXP = 73, EVFB = 37, VDEP = 57, FY = 122, INVKERATIO = 182, GRNETRATIO = 184;
constexpr std::int32_t MAKEB = 40, MAKEBCOM = 67, MAKES = 39, MAKESCOM = 117;
constexpr std::int32_t ESUBG = 145, GHGTAXREVD = 1096, GHGTAXREVM = 1097;
constexpr std::int32_t QGHGX = 1054, QGHGXD = 1055, QGHGXM = 1056;
constexpr std::int32_t ROUTES = 99, SHRDMR = 1124, SHRMMR = 1125;
constexpr std::int32_t XSHRPRIV = 126, XSHRGOV = 127, XSHRSAVE = 128;

// The generic records that enter nothing (on the scalar v3 with the constant 0): no term of their
// equation stands for them. The reasons stand with the other records of their equations below.
constexpr std::int32_t kSilent[] = {
    // The import and export nests' first records, the land rows, the emissions of use, the
    // abatement's productivity and two emission targets.
    2999, 3005, 3018, 3029, 3033, 3491, 3522, 3535, 3537, 3566, 3573, 3589, 3595, 3601, 3607, 3642, 3645, 3665,
    3708,
    // E_qsave's records after its own, the last of E_xghg_g, E_xghgd_g and E_xghgm_g, the first of
    // E_p_EMIS_G1 and E_p_EMIS_G2; E_d_EI's last (d_EI changes by the compiled blocks' terms: its
    // record on the invented v342 tied d_EI to a column that only this row held).
    2432, 2433, 2434, 2435, 3615, 3618, 3621, 3675, 3678, 3625,
    // E_atmfsd's shifts by commodity, source and destination (their variables are other rows' own).
    2559, 2560, 2561,
    // The activities' own emissions' first record (below).
    3580,
    // E_ao's and E_vdepr's last records, on v306, which is E_p_tldemA's land demand total (below):
    // held, a shift of neither row.
    2378, 3972,
    // E_pes's last record, E_tfdB's after its part, E_tfmB's and E_toB's (below).
    2665, 3110, 3111, 3114, 3115, 3116, 3135, 3136, 3137, 3138,
    // E_del_tbalry's record on the private imports by source qpms (a quantity in a row of tax
    // rates and shifts).
    2931,
    // E_tot2's records on the government's tax tgd and the private imports by source qpms: they tied
    // its own variable, the route's export tax power txs of E_pfob, to a tax and a quantity of other
    // blocks by invented constants (the government's tax left free by E_tgdB's invented part), the
    // largest column of the inverse at scale 2 running through them. Its row holds txs alone. So
    // E_pdswrite's record on the government's import tax tgm, which tied that tax to its invented
    // own variable.
    2952, 2953, 2955,
    // E_tpdB(c,r) over MREG: the private domestic purchase tax power is its base, tpd = tpd_b, as
    // E_tfmB's and E_toB's are (E_ppd's compiled block adds the greenhouse-gas part tpdghg to the
    // price itself). Before, tpd by the invented v295 and v296, each held by this row alone.
    3119, 3120,
    // The government's purchase tax powers (E_tgdB, E_tgmB) and the household's preference shift
    // (E_ap) share no invented term: v271, which E_tgdB, E_tgmB and E_ap each weighed by an invented
    // constant, enters none of them, nor E_ap's v272 (E_tgmB's too). Each row keeps one invented part
    // of its own (E_tgdB v299, E_tgmB v272, E_ap v276; E_tpmB v297, below): with the rate its base
    // (tgd = tgd_b and the like) or ap its groups' shifts alone the condition rests on c3's double
    // market and the mobile endowment's allocation, which these free columns take up (README, "Tried
    // on main 929787e").
    3127, 3131, 3064, 3065,
    // E_qxsB's first record: its compiled blocks hold the whole of the import demand by source
    // (qxs = qms - ESUBM (pmds - pms) - (ESUBM - 1) ams); before, time by an invented constant.
    3023,
    // E_ffap(c,r) over MREG: the shift follows the commodity's technical change, ffap = afcom (the
    // record before, the invented v288); its second record enters nothing (before, the invented v289,
    // held by this row alone).
    3072,
    // E_pms's record on the government's imports qgm: the price of imports is the sources'
    // MSHRS-weighted price alone (below), so that the agents' imports, which move with pms, and VMSB,
    // which moves with pmds, keep CHKMKClIMP on updated data.
    2540,
    // The invented record of E_vpriv that rests on the world block's own variable vxwwld: no term of
    // that row stands for the world's trade.
    3902,
    // Invented terms that only their own row holds beside the row's own variable, so that no row
    // determines them: E_yp's on the shares v239 and v240 (the private spending follows income and
    // the preferences, not the food shares; v239 stays E_slackfood's), E_pr's v244 and v245, E_c3_cr's
    // v300, and E_tpmB's second (the private import tax power is its base and one shift, v297).
    2442, 2443, 2574, 2575, 2943, 3124,
    // The land demand totals E_p_agrildem, E_p_grassldem and E_p_aglandsupply: their compiled blocks
    // hold the whole total, AGRILDEM p_agrildem = sum(a, l, LDEM p_ldem) over the activities of the
    // group; the record before them tied each total to E_uelas's own v42 by an invented 1.3 to 1.5.
    3482, 3485, 3488,
    // E_c2_cr's record on the quota total v377 (an invented constant in each of its rows, a
    // column as wide as the endowments by activities and regions).
    2940,
    // E_arpd's record on the route's quantity per head v394 (E_qrppc's, below): the route's
    // preference shift does not follow a quantity.
    3805,
    // E_psave's last record, the government's real spending per head (E_ug's v54) by an invented 1.6:
    // with the price of saving v417 held, the row made the government's spending from the investment
    // prices. The row makes its own v417 now, and v54 is held (closure.cpp, kRowShifts).
    2702,
    2880,
    // E_AFALL1_G's and E_AFALL1_D's records on E_uelas's v42 (by invented 1.5 and 1.6): with them a
    // region's abatement rows fixed the households' index, which E_uelas and E_dpav pass to uepriv.
    3629, 3632};

// Rows "own coefficient x own variable - sum of the parts' coefficients x their variables"; the
// compiled blocks give the terms they hold (E_pxw: -VST pds and VXW pxw).
const std::vector<TrueRecord>& true_records() {
  static const std::vector<TrueRecord> t = [] {
    std::vector<TrueRecord> r;
    for (std::int32_t place : kSilent) r.push_back({place, "v3", {}, {}, 0, {}, '+', 0.0F});
    const std::vector<TrueRecord> terms = {
        // E_qfdA(c,a,r): qfd = qfa - ESUBD (pfd - pfa).
        {2360, "pfd", {}, {}, ESUBD, {1, 3}, '+'},
        // E_qga(c,r): qga = yg - pgov - ESUBG (pga - pgov), the government's spending yg the invented
        // variable 286 (E_ug's); the compiled block holds (1 - ESUBG) pgov.
        {2495, "pga", {}, {}, ESUBG, {2}, '+'},
        {2496, "v286", {2}, {}, 0, {}, '+', -1.0F},
        // E_xghgdB(g,e,a,r): the emissions of an endowment the activity uses follow the activity's own
        // emissions, xghgd = aghgg + aghgge + v335 (E_actghg's, qo where the activity emits; the
        // compiled blocks the shifts), as the data's emissions of an endowment are in proportion to
        // the activity's output. Before, the invented v336 (a held shift), the abatement subsidy's
        // slack v387 and E_vpriv's v401 by invented constants: under a uniform change of quantities the
        // emission moved and nothing else in its row.
        {3586, "v335", {1, 3, 4}, {}, 0, {}, '+', -1.0F},
        {3587, "v3", {}, {}, 0, {}, '+', 0.0F},
        {3588, "v3", {}, {}, 0, {}, '+', 0.0F},
        // E_pva(a,r): the price of value added is the cost-share average of the firms' endowment
        // prices net of their factor-augmenting change, pva = sum(e, VASHR (pfe - afe)), as E_qfeA's
        // demands weigh it. Before, pva and the invented v306 alone (v306 a shift held exogenous, and
        // a record on qva entering nothing): the endowments' demands were relative to a fixed price.
        {2357, "afe", {3, 1, 2}, {ENDW}, VASHR, {3, 1, 2}, '+'},
        {2358, "pfe", {3, 1, 2}, {ENDW}, VASHR, {3, 1, 2}, '-'},
        // E_ao(a,r): the output-augmenting shift is a technology, the sum of its shifter aIr by 1, ao =
        // aIr (its records on qint, qo and v306 enter nothing; before, aIr by an invented 1.2 with the
        // sign that made ao = -1.2 aIr). Before, ao + 1.6 (qint - qo): with E_po (po = pint)
        // the top nest then held qint - qo at aint / 2.6 whatever the output, so that an activity's
        // output moved none of its inputs and no row set it (README, "The supply clearing the
        // markets"); before that, ao + 1.6 qint and the slack profitslack by 1.1.
        {2375, "v3", {}, {}, 0, {}, '+', 0.0F},
        {2376, "v3", {}, {}, 0, {}, '+', 0.0F},
        {2377, "aIr", {}, {}, 0, {}, '+', -1.0F},
        // E_afaA(d,a,r): the input-augmenting change is the sum of its shifters by 1, the compiled
        // blocks afreg, afall, afall1, afall2 and afcomreg, the two records the store's shifters before
        // them, afcom (by input) and afsec (by activity). Before, E_atpd's own v88 by an invented 1.4 and
        // afcom by 1.5, with the sign that lowered afa.
        {2380, "afcom", {1}, {}, 0, {}, '+', -1.0F},
        {2381, "afsec", {2}, {}, 0, {}, '+', -1.0F},
        // E_p_tldemA(a,r): the activity's land demand total over the land uses, p_tldem = sum(l, LDEM
        // / S p_ldem), the compiled block the parts; the total v306 (held, a quantity) by 1. Its
        // second record keeps the invented v90 (E_del_ttaxr's own) by 1.6, which holds each
        // activity's land demand: without it the parts' sum is held at the total's 0. Before, v90
        // by 1.6 and v306 by 1.1, v306 a shift that E_ao and E_vdepr held too, so that a uniform
        // change of quantities moved the parts and nothing else.
        {3474, "v306", {}, {}, 0, {}, '+', 1.0F},
        {3476, "v90", {}, {}, 0, {}, '+', 1.6F},
        // E_p_EMISETR_T: the regions' emission total under the target, its total v355 (a quantity) by
        // 1 against the regions' shares (the compiled block, summing to 1). Before, v355 by an
        // invented 1.1, typed none.
        {3667, "v355", {}, {}, 0, {}, '+', 1.0F},
        // E_xghgtot: the world's emissions, QGHGX's total xghgtot = sum(g, f, u, r, QGHGX xghg) (the
        // compiled block the total); its second record, on the held v356, enters nothing. Before,
        // v355 and v356 by invented constants, which tied the world's total to the target's.
        {3561, "xghg", {1, 2, 3, 4}, {86, 89, 92, REG}, QGHGX, {1, 2, 3, 4}, '-'},
        {3562, "v3", {}, {}, 0, {}, '+', 0.0F},
        // E_p_EMISTW_slck: the world target's slack v192 by its change of the gas tax; its record on
        // the world's emissions xghgtot (an invented 1.4) enters nothing.
        {3712, "v3", {}, {}, 0, {}, '+', 0.0F},
        // E_afaB(k,j,r): the input-augmenting change afa is its compiled technology shifters'; the
        // record on E_af_food_ser's own variable v253 (the food-service term, DUM_SER af_food_ser in
        // the model) enters nothing. By an invented 1.4 at every input it tied each activity's afa of
        // a commodity to the households' purchase of it (E_af_food_ser: qpa - qo + 1.3 v253), so that
        // the households' purchases moved every firm's inputs; weighed by DUM_SER it still reaches
        // every activity's food input, since the traces of c2 make every activity a food-service one
        // (FOODSERVACTS), and scale 4 was 1.7 times worse.
        {2979, "v3", {}, {}, 0, {}, '+', 0.0F},
        // E_pes(e,a,r): the endowment's supply price is its basic price, pes = peb (no income tax
        // wedge here; before, an invented supply term 1.6 qes stood between them, and the third
        // record enters nothing).
        {2664, "peb", {}, {}, 0, {}, '+', -1.0F},
        // E_psA(i,a,r): the price of the commodity of activity a (v19, E_pca's) is its supply price
        // with the output tax and its greenhouse-gas part, v19 = ps + to + toghg (the compiled block
        // -toghg).
        {2408, "ps", {}, {}, 0, {}, '+', -1.0F},
        {2409, "v19", {}, {}, 0, {}, '+', 1.0F},
        {2410, "to", {}, {}, 0, {}, '+', -1.0F},
        // E_tfdB(c,a,r): the tax power is its base and the part the greenhouse-gas taxes add, tfd =
        // tfd_b + v291, an invented variable (tfdghg lies over FUELSECT, which rows over all
        // activities cannot index); its other records enter nothing. E_toB(c,a,r) is to = to_b:
        // the output tax's greenhouse-gas part is toghg, which E_psA adds to the price and E_toghg
        // determines, so a part of its own in to (the invented v292, which no row determined) left
        // ps, qca and to free by one component each.
        {3109, "v291", {}, {}, 0, {}, '+', -1.0F},
        // E_tgdB(c,r), E_tgmB(c,r): the government's purchase tax powers are their bases and a part,
        // tgd = tgd_b + v299 and tgm = tgm_b + v272, as E_tfdB's power is (before, each part by an
        // invented 1.2 and 1.4; the part's own weight cannot be told from the data, its other record
        // enters nothing).
        {3128, "v299", {}, {}, 0, {}, '+', -1.0F},
        // E_tfeB(e,a,r): the factor tax power is its base and a part, tfe = tfe_b + v290, by 1 as in
        // E_tfdB, E_tgdB and E_tgmB. Before, the part by an invented +1.2, tfe = tfe_b - 1.2 v290.
        {3106, "v290", {}, {}, 0, {}, '+', -1.0F},
        // E_tpmB(c,r): the households' import tax power is its base and a part, tpm = tpm_b + v297, by 1
        // (its second record enters nothing). Before, the part by an invented +1.5.
        {3123, "v297", {}, {}, 0, {}, '+', -1.0F},
        {3132, "v272", {}, {}, 0, {}, '+', -1.0F},
        // E_tfmB(c,a,r) is tfm = tfm_b, its records entering nothing: E_pfm's compiled block adds the
        // greenhouse-gas part tfmghg to the firms' price of imports itself (pfm = pms + tfmghg), so a
        // part of it in tfm counts it twice. Before, tfm summed the invented v287, v293 and v294 by
        // invented constants, three columns no row determined.
        // E_pfactreal(e,a,r): the real factor price, pfactreal = pes - pgdp.
        {2807, "pgdp", {3}, {}, 0, {}, '+', 1.0F},
        {2808, "pes", {}, {}, 0, {}, '+', -1.0F},
        // E_pm_cr(i,s): the cif price of the imports into s (the invented variable 261), pm_cr =
        // sum(r, SM_CRS(i,r,s) pfob(i,r,s)) + SMT_CR pt, the compiled block the margins' term.
        {2932, "v261", {}, {}, 0, {}, '+', 1.0F},
        {2934, "pfob", {1, 3, 2}, {REG}, SM_CRS, {1, 3, 2}, '-'},
        // E_pfa1(e,a,r): pfa = pfe.
        {2367, "pfe", {}, {}, 0, {}, '+', -1.0F},
        // E_pfa3(c,a,r): pfa = (1 - FMSHR) pfd + FMSHR pfm.
        {2370, "pfm", {}, {}, FMSHR, {}, '-'},
        // E_pca(i,a,r): the price of the commodity of activity a (the invented variable 19) = pds.
        {2416, "v19", {}, {}, 0, {}, '+', 1.0F},
        // E_pga(i,r) and E_pia(i,r): the imported part of the Armington price.
        {2513, "pgm", {}, {}, GMSHR, {}, '-'},
        {2528, "pim", {}, {}, IMSHR, {}, '-'},
        // E_pfd(i,a,r) and E_pfm(i,a,r): the firms' prices, the market prices with their taxes.
        // E_pfd: pfd = pds + tfd_b + tfdghg, the base power by 1 beside the greenhouse-gas part the
        // compiled block holds: tfd = tfd_b + v291 (E_tfdB), and v291, a free invented part, in the
        // firms' domestic price left scale 3 at 1.1e6 (README). Before, tfd_b by an invented 1.2 with
        // the sign that lowered the price.
        {2592, "pds", {1, 3}, {}, 0, {}, '+', -1.0F},
        {2594, "tfd_b", {}, {}, 0, {}, '+', -1.0F},
        // E_pfm: pfm = pms + tfm + tfmghg, the tax power tfm (E_tfmB's, its base) beside the
        // greenhouse-gas part the compiled block holds, as E_ppm's compiled blocks make ppm = pms +
        // tpm + tpmghg, so that VMFP / VMFB stays the power on updated data. Before, the base power
        // tfm_b by an invented 1.5 with the wrong sign (a tax that lowered the price).
        {2596, "pms", {1, 3}, {}, 0, {}, '+', -1.0F},
        {2598, "tfm", {}, {}, 0, {}, '+', -1.0F},
        // E_pfob(i,r,s): pfob = pds(i,r) + tx(i,r) + txs(i,r,s), the export tax powers (VFOB = TXS
        // VXSB; txs is the store's variable 144, after tx, invented by name); before, ams and txs by
        // invented constants.
        {2563, "tx", {1, 2}, {}, 0, {}, '+', -1.0F},
        {2564, "pds", {1, 2}, {}, 0, {}, '+', -1.0F},
        {2565, "v144", {}, {}, 0, {}, '+', -1.0F},
        // E_pcif(i,r,s): VCIF pcif = VFOB pfob + sum(m, VTMFSD(m,i,r,s) pt(m)).
        {2566, "pcif", {}, {}, VCIF, {}, '+'},
        {2567, "pfob", {}, {}, VFOB, {}, '-'},
        {2568, "pt", {4}, {MARG}, VTMFSD, {4, 1, 2, 3}, '-'},
        // E_qtm(m): the world's demand for a margin (its own variable, qtm, own_variables()) is its
        // routes' demands, VTMUSE qtm = sum(i, r, s, VTMFSD qtmfsd); before, an invented record.
        {2548, "qtm", {}, {}, VTMUSE, {}, '+'},
        {2549, "qtmfsd", {1, 2, 3, 4}, {COMM, REG, REG}, VTMFSD, {1, 2, 3, 4}, '-'},
        // E_pmds(i,r,s): pmds = pcif + tm(i,s) + tms(i,r,s), the import tax powers (VMSB = TMS VCIF);
        // before, the export tax txs and tms by invented constants.
        {2570, "pcif", {}, {}, 0, {}, '+', -1.0F},
        {2571, "tm", {1, 3}, {}, 0, {}, '+', -1.0F},
        {2572, "tms", {}, {}, 0, {}, '+', -1.0F},
        // E_atmfsd(m,i,r,s): the technical change of a route's transport, atmfsd = atm(m) + the
        // route's own shift (the store's variable 142, over the route's four indices); the compiled
        // block holds atm. The shifts by commodity, source and destination (the store's 139 to 141)
        // are the own variables of other wholly generic equations here, so their records enter
        // nothing (kSilent); before, v142, v144, tms and qds by invented constants.
        {2558, "v142", {}, {}, 0, {}, '+', -1.0F},
        // E_qms(i,s): the imports by source at basic prices move as the agents' imports,
        // sum(r, VMSB(i,r,s) qxs(i,r,s)) = sum(a, VMFB qfm) + VMPB qpm + VMGB qgm + VMIB qim. This keeps
        // CHKMKClIMP on updated data (VMSB moves with qxs and pmds, the agents' flows with pms and
        // their quantities, and pms is the MSHRS average of pmds). The sources' quantities stand for
        // the total's qms, which no coefficient weighs: qms summed over the sources would put one
        // entry per source at one position, duplicates that the LU's analyse does not accept.
        {2529, "qxs", {1, 3, 2}, {REG}, VMSB, {1, 3, 2}, '+'},
        {2530, "qfm", {1, 3, 2}, {ACTS}, VMFB, {1, 3, 2}, '-'},
        {2531, "qpm", {}, {}, VMPB, {}, '-'},
        {2532, "qgm", {}, {}, VMGB, {}, '-'},
        {2533, "qim", {}, {}, VMIB, {}, '-'},
        // E_pms(i,r): pms = sum(s, MSHRS(i,s,r) pmds(i,s,r)).
        {2541, "pmds", {1, 3, 2}, {REG}, MSHRS, {1, 3, 2}, '-'},
        // E_psave(r): psave = pinv + sum(s, (NETINV - SAVE) / GLOBINV pinv(s)), the compiled block the
        // investment prices; the price of saving is the invented variable 417, which only E_rorc's
        // last record held before (that record takes variable 42, E_psave's first record's before).
        {2700, "v417", {}, {}, 0, {}, '+', 1.0F},
        // E_rorc(r): the current rate of return on capital, rorc = GRNETRATIO (rental - pinv), the
        // rental E_rental's price of the capital's services, GRNETRATIO =
        // GROSSCAP / (GROSSCAP - VDEP) gross over net. Before, the invented v418 and v42 by invented
        // constants (v42 E_psave's first record's before).
        {2678, "rental", {}, {}, GRNETRATIO, {}, '-'},
        {2679, "pinv", {}, {}, GRNETRATIO, {}, '+'},
        // E_slackprag(r) and E_slacksvces(r): W V(r) (pop - yp) + V(r) times a price index + 1.2 v277,
        // W (c00294, c00297) 1 in the data and V(r) the regional weight (c00295, c00298). The two rows
        // take different indices (ppriv, pgdp): their compiled entries and weights are the same in the
        // data, so one price in both would leave the pair nearly dependent (and the step at scale 2
        // too ill-conditioned for the balance checks on the updated data). The groups' slack, the
        // invented v277 that no other row reads, weighs alike in both, so that their difference ties
        // the two indices alone. It was E_ava's regional technical change v100, so that a 2 percent
        // population shock lowered every activity's value-added productivity by 3 to 5 percent, the
        // government's purchases of the margin rising 78 percent at scale 2 (v100 now held,
        // closure.cpp; the same conditions). With v100 by 1.1 and 1.4 it
        // tied them to the income per head, yp - pop, and a population shock moved relative prices
        // by thousands of percent from scale 2 on. The government's index pgov in pgdp's place was
        // as good for the shocks but 2.6 times worse conditioned at scale 4; v100 by 2.1 in both
        // better on the role closure (5.7e5 / 3.7e6 at scales 1 / 2) but 1.6 times worse on the
        // closure with one numeraire.
        {3088, "ppriv", {}, {}, 295, {}, '+'},
        {3096, "pgdp", {}, {}, 298, {}, '+'},
        {3089, "v277", {}, {}, 0, {}, '+', 1.2F},
        {3097, "v277", {}, {}, 0, {}, '+', 1.2F},
        // E_slackfood(r) with the make matrix (the default database's: place_true_records): the
        // food share's slack is the share's change (the invented v239, which
        // E_shrfoodexp's record leaves free) less the change its real private spending per head
        // makes, v166 = v239 + yp - pop - ppriv, as the other two groups' rows weigh pop and yp;
        // before, v166 by the changes of four tax ratios (del_taxric to del_taxrinc) with invented
        // constants, so that the food block tied the regions' tax revenues together.
        {3078, "v239", {}, {}, 0, {}, '+', -1.0F},
        {3079, "yp", {}, {}, 0, {}, '+', -1.0F},
        {3080, "pop", {}, {}, 0, {}, '+', 1.0F},
        {3081, "ppriv", {}, {}, 0, {}, '+', 1.0F},
        // E_pfa2(m,a,k): the price of a subproduct in the regions of GPROD_REG (set 24, which no
        // variable lies over) is the world's price index, pfa = pgdpwrld (on the make supply and the
        // make record; else the numeraire's, place_true_records()).
        {2372, "pgdpwrld", {}, {}, 0, {}, '+', -1.0F},
        // E_rental(r): rental = sum(e, VES / GROSSCAP pe), the compiled block the capital's prices.
        // E_pcgdswld: the invented variable that the compiled shares price (the world price of
        // capital goods), at 1.
        {2676, "rental", {}, {}, 0, {}, '+', 1.0F},
        {2704, "v257", {}, {}, 0, {}, '+', 1.0F},
        // E_qst(m,r): qst = sum(i, r, s, VTMUSESHR qtmfsd) - ESUBT (pds(m,r) - pt(m)), the world's
        // demand for the margin, the routes' demands weighted by their shares of the transport
        // (VTMUSESHR, c00164), in place of an invented exogenous term: VST then moves with VTMFSD,
        // so that VTMCHK holds on updated data.
        {2552, "qtmfsd", {1, 3, 4, 5}, {COMM, REG, REG}, 164, {1, 3, 4, 5}, '-'},
        {2553, "pt", {1}, {}, ESUBT, {1}, '-'},
        // E_qe3(l,r): p_lprice = the land rents' shares of pfactreal.
        {3473, "p_lprice", {2}, {}, 0, {}, '+', 1.0F},
        // E_ppriag(r) and E_ppriaf(r): the private price indices of agricultural goods and of food,
        // each an invented variable of its own (409, 285) that the compiled shares of ppa price.
        {3099, "v409", {}, {}, 0, {}, '+', 1.0F},
        {3101, "v285", {}, {}, 0, {}, '+', 1.0F},
        // E_pgdpwrld: sum(r, GDP(r)) pgdpwrld = sum(r, GDP(r) pgdp(r)).
        {2845, "pgdp", {1}, {REG}, GDP, {1}, '-'},
        // E_psw(r): the price of the region's supplies to the world (the invented variable 284),
        // VXWREGION psw = sum(i, s, VFOB pfob) + sum(m, VST pds), the compiled block the margins' term.
        {2810, "v284", {}, {}, VXWREGION, {}, '+'},
        {2811, "pfob", {2, 1, 3}, {COMM, REG}, VFOB, {2, 1, 3}, '-'},
        // E_pdw(r): the price of the region's demands from the world (pdw, the store's variable 283),
        // VMWREGION pdw = sum(i, s, VCIF pcif), the CIF prices of its imports. Before, the row lay over
        // the endowments as afecom's (102) and held it at an invented 1.5 times the shift v260.
        {2812, "pdw", {}, {}, VMWREGION, {}, '+'},
        {2813, "pcif", {2, 3, 1}, {COMM, REG}, VCIF, {2, 3, 1}, '-'},
        // E_vgdp(r): GDP at current prices (the invented variable 241), GDP vgdp = sum(i, VPP (ppa + qpa)
        // + VGP (pga + qga) + VIP (pinv + qinv)) + sum(m, VST (pds + qst)) + sum(i, s, VFOB (pfob +
        // qxs) - VCIF (pcif + qxs)); the compiled blocks hold pinv, qinv, pds and qxs.
        {2820, "v241", {}, {}, GDP, {}, '+'},
        {2821, "ppa", {2, 1}, {COMM}, VPP, {2, 1}, '-'},
        {2822, "qpa", {2, 1}, {COMM}, VPP, {2, 1}, '-'},
        {2823, "pga", {2, 1}, {COMM}, VGP, {2, 1}, '-'},
        {2824, "qga", {2, 1}, {COMM}, VGP, {2, 1}, '-'},
        {2825, "qst", {2, 1}, {MARG}, VST, {2, 1}, '-'},
        {2826, "pfob", {2, 1, 3}, {COMM, REG}, VFOB, {2, 1, 3}, '-'},
        {2828, "pcif", {2, 3, 1}, {COMM, REG}, VCIF, {2, 3, 1}, '+'},
        // E_pgdp(r): GDP pgdp = VPP ppa + VIP pia + VGP pga + VFOB pfob + VST pds - VCIF pcif.
        {2830, "pfob", {2, 1, 3}, {COMM, REG}, VFOB, {2, 1, 3}, '-'},
        {2831, "pcif", {2, 3, 1}, {COMM, REG}, VCIF, {2, 3, 1}, '+'},
        {2832, "ppa", {2, 1}, {COMM}, VPP, {2, 1}, '-'},
        {2833, "pga", {2, 1}, {COMM}, VGP, {2, 1}, '-'},
        {2834, "pia", {2, 1}, {COMM}, VIP, {2, 1}, '-'},
        {2835, "pgdp", {}, {}, GDP, {}, '+'},
        // E_ke(r): the capital at the end of the year, ke = (1 - INVKERATIO) kb + INVKERATIO qinv,
        // the compiled block the stock's term; its record on the region's investment. Before, an
        // invented constant on kb, beside the compiled entry on kb itself.
        {2674, "qinv", {}, {}, INVKERATIO, {}, '-'},
        // E_fincome(r): factor income net of depreciation, FY fincome = sum(e, a, EVFB (peb + qfe)) -
        // VDEP (pinv + kb), FY = sum(e, a, EVFB) - VDEP as the formula pass makes it.
        {2420, "fincome", {}, {}, FY, {}, '+'},
        {2421, "peb", {2, 3, 1}, {ENDW, ACTS}, EVFB, {2, 3, 1}, '-'},
        {2422, "qfe", {2, 3, 1}, {ENDW, ACTS}, EVFB, {2, 3, 1}, '-'},
        {2423, "pinv", {}, {}, VDEP, {}, '+'},
        {2424, "kb", {}, {}, VDEP, {}, '+'},
        // E_vfactinc(r), E_pfactinc(r), E_qfactinc(r): that income's value, price and quantity,
        // FY vfactinc = sum(e, a, EVFB (peb + qfe)) - VDEP (pinv + kb), FY pfactinc = sum(e, a, EVFB peb)
        // - VDEP pinv, FY qfactinc = sum(e, a, EVFB qfe) - VDEP kb, so that vfactinc = pfactinc +
        // qfactinc. Before, E_vfactinc held GDP's quantity index, and it and E_qfactinc tied two
        // invented columns by invented constants (a determinant of 1.3 - 1.2 x 1.1 = -0.02).
        {3932, "vfactinc", {}, {}, FY, {}, '+'},
        {3933, "peb", {2, 3, 1}, {ENDW, ACTS}, EVFB, {2, 3, 1}, '-'},
        {3934, "qfe", {2, 3, 1}, {ENDW, ACTS}, EVFB, {2, 3, 1}, '-'},
        {3935, "pinv", {}, {}, VDEP, {}, '+'},
        {3936, "kb", {}, {}, VDEP, {}, '+'},
        {3973, "pfactinc", {}, {}, FY, {}, '+'},
        {3974, "peb", {2, 3, 1}, {ENDW, ACTS}, EVFB, {2, 3, 1}, '-'},
        {3975, "pinv", {}, {}, VDEP, {}, '+'},
        {3997, "qfactinc", {}, {}, FY, {}, '+'},
        {3998, "qfe", {2, 3, 1}, {ENDW, ACTS}, EVFB, {2, 3, 1}, '-'},
        {3999, "kb", {}, {}, VDEP, {}, '+'},
        // E_vxwreg(r): VXWREGION vxwreg = sum(i, VXW vxwfob).
        {2853, "vxwreg", {}, {}, VXWREGION, {}, '+'},
        {2854, "vxwfob", {2, 1}, {COMM}, VXW, {2, 1}, '-'},
        // E_vxwwld: the world's export value, VXWLD vxwwld = sum(r, VXWREGION vxwreg).
        {2857, "vxwwld", {}, {}, VXWLD, {}, '+'},
        {2858, "vxwreg", {1}, {REG}, VXWREGION, {1}, '-'},
        // E_vxwcom(i): VXWCOMMOD vxwcom = sum(r, VXW vxwfob).
        {2855, "vxwfob", {1, 2}, {REG}, VXW, {1, 2}, '-'},
        // E_vmwcif(i,s): VMCIF vmwcif = sum(r, VCIF (qxs + pcif)).
        {2859, "qxs", {1, 3, 2}, {REG}, VCIF, {1, 3, 2}, '-'},
        {2860, "pcif", {1, 3, 2}, {REG}, VCIF, {1, 3, 2}, '-'},
        // E_vmwreg(s): VMWREGION vmwreg = sum(i, VMCIF vmwcif).
        {2862, "vmwreg", {}, {}, VMWREGION, {}, '+'},
        {2863, "vmwcif", {2, 1}, {COMM}, VMCIF, {2, 1}, '-'},
        // E_vmwcom(i): VMWCOMMOD vmwcom = sum(s, VMCIF vmwcif).
        {2864, "vmwcif", {1, 2}, {REG}, VMCIF, {1, 2}, '-'},
        // E_valuew(i): VWOW valuew = sum(r, VOW (pds + qc)).
        {2866, "pds", {1, 2}, {REG}, VOW, {1, 2}, '-'},
        {2867, "qc", {1, 2}, {REG}, VOW, {1, 2}, '-'},
        // E_pxw(i,r): VXW pxw = VST pds + sum(s, VFOB pfob).
        {2877, "pfob", {1, 2, 3}, {REG}, VFOB, {1, 2, 3}, '-'},
        // E_pxwcom(i): VXWCOMMOD pxwcom = sum(r, VXW pxw).
        {2881, "pxw", {1, 2}, {REG}, VXW, {1, 2}, '-'},
        // E_pxwwld: VXWLD pxwwld = sum(i, r, VXW pxw).
        {2883, "pxwwld", {}, {}, VXWLD, {}, '+'},
        {2884, "pxw", {1, 2}, {COMM, REG}, VXW, {1, 2}, '-'},
        // E_pmwreg(r), E_qmwreg(r): the region's import price and quantity indexes, VMWREGION pmwreg =
        // sum(i, VMCIF pmw), VMWREGION qmwreg = sum(i, VMCIF qmw).
        {2887, "pmwreg", {}, {}, VMWREGION, {}, '+'},
        {2888, "pmw", {2, 1}, {COMM}, VMCIF, {2, 1}, '-'},
        {2909, "qmwreg", {}, {}, VMWREGION, {}, '+'},
        {2910, "qmw", {2, 1}, {COMM}, VMCIF, {2, 1}, '-'},
        // E_pmw(i,s): VMCIF pmw = sum(r, VCIF pcif).
        {2885, "pcif", {1, 3, 2}, {REG}, VCIF, {1, 3, 2}, '-'},
        // E_pmwcom(i): VMWCOMMOD pmwcom = sum(s, VMCIF pmw).
        {2889, "pmw", {1, 2}, {REG}, VMCIF, {1, 2}, '-'},
        // E_pw(i): VWOW pw = sum(r, VOW pds).
        {2891, "pds", {1, 2}, {REG}, VOW, {1, 2}, '-'},
        // The world totals of quantities by commodity: E_qxwcom(i), VXWCOMMOD qxwcom = sum(r, VXW
        // qxw); E_qow(i), VWOW qow = sum(r, VOW qc); E_qmwcom(i), VMWCOMMOD qmwcom = sum(s, VMCIF
        // qmw). Before, each weighed the invented v139 by an invented constant and its own quantity
        // by nothing.
        {2903, "qxw", {1, 2}, {REG}, VXW, {1, 2}, '-'},
        {2913, "qc", {1, 2}, {REG}, VOW, {1, 2}, '-'},
        {2911, "qmw", {1, 2}, {REG}, VMCIF, {1, 2}, '-'},
        // E_qpc(c,r): the private consumption per head (its own invented variable 165), qpc = qpa -
        // pop; before, qxw and qmw by invented constants.
        {3041, "qpa", {}, {}, 0, {}, '+', -1.0F},
        {3042, "pop", {2}, {}, 0, {}, '+', 1.0F},
        // E_qxw(i,r): VXW qxw = VST qst + sum(s, VFOB qxs).
        {2898, "qxs", {1, 2, 3}, {REG}, VFOB, {1, 2, 3}, '-'},
        // The Armington split of the government's and investment's purchases (E_qgd, E_qid, as
        // E_qgmA and E_qimA make the imported parts): qgd = qga - ESUBD (pgd - pga), qid = qia -
        // ESUBD (pid - pia); the investment demand of each commodity in fixed proportions to the
        // region's investment, qia = qinv (E_qia).
        {2504, "qga", {}, {}, 0, {}, '+', -1.0F},
        {2505, "pgd", {}, {}, ESUBD, {}, '+'},
        {2506, "pga", {}, {}, ESUBD, {}, '-'},
        {2519, "qia", {}, {}, 0, {}, '+', -1.0F},
        {2520, "pid", {}, {}, ESUBD, {}, '+'},
        {2521, "pia", {}, {}, ESUBD, {}, '-'},
        {2515, "qinv", {2}, {}, 0, {}, '+', -1.0F},
        // The purchasers' prices of the government's and investment's purchases: the market price with
        // the tax. E_pgd, E_pgm: pgd = pds + tgd + tgdghg, pgm = pms + tgm + tgmghg, the tax power and
        // its greenhouse-gas part, as E_ppda and E_ppma add tpdghg and tpmghg to the household's: E_tgdghg
        // makes the part from the gas-tax revenue of the purchase, 100 dREV / VDGP = (1 - TGD_L VDGB /
        // VDGP) (pds + qgd + tgd) + tgdghg, which is the change of VDGP - TGD_L VDGB at this price, tgd
        // the power without the gas taxes. Before, invented shifters (variables 243 and 236) in the
        // parts' place, so that the government's gas taxes reached no price. E_pid, E_pim: pid = pds +
        // tid, pim = pms + tim, the investment's tax rates.
        {2618, "pds", {}, {}, 0, {}, '+', -1.0F},
        {2619, "tgd", {}, {}, 0, {}, '+', -1.0F},
        {2620, "tgdghg", {}, {}, 0, {}, '+', -1.0F},
        {2622, "pms", {}, {}, 0, {}, '+', -1.0F},
        {2623, "tgm", {}, {}, 0, {}, '+', -1.0F},
        {2624, "tgmghg", {}, {}, 0, {}, '+', -1.0F},
        {2626, "tid", {}, {}, 0, {}, '+', -1.0F},
        {2629, "tim", {}, {}, 0, {}, '+', -1.0F},
        {2630, "pms", {}, {}, 0, {}, '+', -1.0F},
        // E_anpd: its invented scalar (variable 193) weighed the change of the international carbon
        // tax d_ghgINTtax (money per unit of emissions) by an invented constant, a percentage against
        // a change in money that no change of the money unit leaves in proportion; it takes the
        // invented scalar 356, which no equation explains, in its place.
        {3808, "v356", {}, {}, 0, {}, '+', 1.4F},
        // E_afe(e,a,r): the factor-augmenting technical change is the sum of its parts by endowment,
        // activity, region and all three (the invented variables 102 to 105 that follow afe's
        // shifters in the store), afe = afecom + afesec + afereg + afeall; before, it summed an
        // endowment tax, its base and the real factor price with invented constants.
        {2392, "afeall", {}, {}, 0, {}, '+', -1.0F},
        {2393, "afecom", {1}, {}, 0, {}, '+', -1.0F},
        {2394, "v103", {2}, {}, 0, {}, '+', -1.0F},
        {2395, "v104", {3}, {}, 0, {}, '+', -1.0F},
        // The generic records that the equations of the import and export nests (E_qes4, E_qgmB,
        // E_qfmB, E_qtmfsdB, E_qimB), the land rows (E_p_lprice, E_qes2B, E_pcetlandB, E_qcetland), the
        // emissions of use (E_xghgdA to E_xghgmC), the abatement's productivity (E_aomac_G, E_aomac_D)
        // and two emission targets place first rest on the scalar v3, E_pb's own variable: a column
        // that weighs in thousands of rows where no term of these equations stands for it, so that
        // rows left without another endogenous entry all depended on it alone. They enter nothing
        // (kSilent).
        // E_p_lprice(l,r): the land price's own row holds p_lprice (before, no block of it did: its
        // rows rested on the land demands and supply alone, which other rows explain).
        {3491, "p_lprice", {2}, {}, 0, {}, '+', 1.0F},
        // E_ava(a,r) and E_aint(a,r): the technical change of value added and of the intermediate
        // inputs is the sum of its parts by activity, region and both (the invented variables 99 to
        // 101 and 106 to 108 that follow the shifters in the store), as afe's (E_afe).
        {2388, "v99", {1}, {}, 0, {}, '+', -1.0F},
        {2389, "v100", {2}, {}, 0, {}, '+', -1.0F},
        {2390, "v101", {}, {}, 0, {}, '+', -1.0F},
        {2397, "v106", {1}, {}, 0, {}, '+', -1.0F},
        {2398, "v107", {2}, {}, 0, {}, '+', -1.0F},
        {2399, "v108", {}, {}, 0, {}, '+', -1.0F},
        // E_pfactor(a,r): the price of the activity's factors (its own variable 91) is the price of its
        // value added.
        {2794, "pva", {}, {}, 0, {}, '+', -1.0F},
        // E_vexp(r): VEXP vexp = sum(i, s, VFOB (qxs + pfob)) + VST (pds + qst).
        {3911, "qxs", {2, 1, 3}, {COMM, REG}, VFOB, {2, 1, 3}, '-'},
        {3912, "pfob", {2, 1, 3}, {COMM, REG}, VFOB, {2, 1, 3}, '-'},
        {3913, "qst", {2, 1}, {MARG}, VST, {2, 1}, '-'},
        // E_vimp(r): VIMP vimp = sum(i, s, VCIF (qxs + pcif)).
        {3915, "qxs", {2, 3, 1}, {COMM, REG}, VCIF, {2, 3, 1}, '-'},
        {3916, "pcif", {2, 3, 1}, {COMM, REG}, VCIF, {2, 3, 1}, '-'},
        // E_pexp(r): PEXP pexp = sum(i, s, VFOB pfob) + VST pds.
        {3919, "pfob", {2, 1, 3}, {COMM, REG}, VFOB, {2, 1, 3}, '-'},
        // E_pimp(r): VIMP pimp = sum(i, s, VCIF pcif).
        {3921, "pcif", {2, 3, 1}, {COMM, REG}, VCIF, {2, 3, 1}, '-'},
        // The emissions of use. E_xghg(g,f,u,r): QGHGX xghg = QGHGXD xghgd + QGHGXM xghgm, the
        // emissions from domestic and imported purchases (the compiled block weighs xghg by QGHGX).
        {3564, "xghgd", {}, {}, QGHGXD, {}, '-'},
        {3565, "xghgm", {}, {}, QGHGXM, {}, '-'},
        // E_xghg_g(f,u,r), E_xghgd_g, E_xghgm_g: the emissions summed over the gases (the store's
        // variables 337 to 339, which follow the emission variables), the compiled blocks the gases'
        // shares; E_qsave's records, which summed them with invented constants, enter nothing but its
        // own variable.
        {3613, "v337", {}, {}, 0, {}, '+', 1.0F},
        {3616, "v338", {}, {}, 0, {}, '+', 1.0F},
        {3619, "v339", {}, {}, 0, {}, '+', 1.0F},
        // E_aghgg(g,f,u,r): the shift of emissions per unit of use is its exogenous part and the change
        // of the emission intensity (the compiled block, 100 / EI d_EI): aghgg = aghgge + ...
        {3627, "aghgge", {}, {}, 0, {}, '+', -1.0F},
        // E_actghg(g,a,r): the activity's own emissions (the store's variable 335 over the gases, the
        // fuel sectors and the regions) move with its output, v335 = qo (the compiled block); before,
        // v335 by an invented constant with the invented v42 (E_psave's) by another.
        {3582, "v335", {}, {}, 0, {}, '+', 1.0F},
        // E_labgap(e,r): the labour force is the employment and the gap (the invented v302, which
        // weighs nothing), labforce = qe + v302 (the compiled block -qe); before, labforce by an
        // invented 1.3, so that a real change moved the row by 0.3 of itself.
        {3142, "labforce", {}, {}, 0, {}, '+', 1.0F},
        // The regional household's shares of income (XSHRPRIV = PRIVEXP / INCOME and the like, the
        // formula pass's), with UTILELAS = 1 / (DPARPRIV / UELASPRIV + DPARGOV + DPARSAVE):
        // E_uelas(r): the change of UTILELAS, uelas = XSHRPRIV uepriv - dpav (dpav the invented v43,
        // E_dpav's).
        {2446, "uepriv", {}, {}, XSHRPRIV, {}, '-'},
        {2447, "v43", {}, {}, 0, {}, '+', 1.0F},
        // E_dpav(r): the income-weighted change of the preferences, dpav = XSHRPRIV dppriv + XSHRGOV
        // dpgov + XSHRSAVE dpsave.
        {2449, "dppriv", {}, {}, XSHRPRIV, {}, '-'},
        {2450, "dpgov", {}, {}, XSHRGOV, {}, '-'},
        {2451, "dpsave", {}, {}, XSHRSAVE, {}, '-'},
        // E_p(r): the household's price index, p = XSHRPRIV ppriv + XSHRGOV pgov + XSHRSAVE psave (psave
        // the invented v417, E_psave's), the deflator E_uA divides income by.
        {2453, "ppriv", {}, {}, XSHRPRIV, {}, '-'},
        {2454, "pgov", {}, {}, XSHRGOV, {}, '-'},
        {2455, "v417", {}, {}, XSHRSAVE, {}, '-'},
        // E_ffap(c,r): ffap = afcom (ffap the invented v288; the compiled block afcom).
        {3071, "v288", {}, {}, 0, {}, '+', -1.0F},
        // E_ug(r): the government's utility (its own invented v54) is its spending per head deflated
        // by the price of its purchases, v54 = yg - pgov - pop (yg the invented v286, E_qga's). Before,
        // v54 = 1.6 (yg - v285 - pop), an invented constant and the households' price index of food
        // (the invented v285, E_ppriaf's) in pgov's place.
        {2500, "pgov", {}, {}, 0, {}, '+', 1.0F},
        {2501, "v286", {}, {}, 0, {}, '+', -1.0F},
        {2502, "pop", {}, {}, 0, {}, '+', 1.0F},
        // E_expand(j,r): the capital endowment moves with the capital stock at the start of the period
        // and its own growth beyond it, qe = kb + expand (the compiled block qe; the first record, the
        // invented v42's, on kb; the last on expand, before the invented v418 by 1.4). Before the
        // first, qe by an invented v42, which conditioned worse at every scale (1.17e6 against 9.81e5
        // at scale 1, 1.87e10 against 7.95e9 at scale 5).
        {2692, "kb", {2}, {}, 0, {}, '+', -1.0F},
        {2694, "expand", {2}, {}, 0, {}, '+', -1.0F},
        // E_CEMAC(g,f,m,r): the change of the emissions abated is the shift of emissions per unit
        // weighed by the emissions, c_CEMAC = 0.01 QGHGX aghgg (the compiled block). E_MACC(m,r): the
        // change of the abatement's cost, c_MACC = 0.5 sum(g, f, MACCtax c_CEMAC + (CEMAC + intercept)
        // c_MACCtax) (the compiled blocks). E_c_SUBSLACK(a,r): the subsidy's slack (the store's
        // variable 387) is the subsidy less the abatement's cost, v387 = c_SUBSIDY - c_MACC. Before,
        // each row's own variable stood by an invented constant.
        {3636, "c_CEMAC", {}, {}, 0, {}, '+', -1.0F},
        {3641, "c_MACC", {}, {}, 0, {}, '+', 1.0F},
        {3754, "c_SUBSIDY", {}, {}, 0, {}, '+', 1.0F},
        {3755, "v387", {}, {}, 0, {}, '+', -1.0F},
        // E_p_EMIS_DF(g,r), E_p_EMIS_G1(g,f,u,r), E_p_EMIS_G2(g,u,r): the emission levels the rows
        // make (the store's variables 358 to 360, in the order of their equations) on their own
        // rows; the other records of E_p_EMIS_G1 and 2 enter nothing.
        {3674, "v358", {}, {}, 0, {}, '+', 1.0F},
        {3677, "v359", {}, {}, 0, {}, '+', 1.0F},
        {3680, "v360", {}, {}, 0, {}, '+', 1.0F},
        // E_stayzero: the row holds zero2one at the constant 0 (no entry unless zero entries are
        // kept) and its own v378 by 1, which it holds at 0. E_p_EMISRQ_T: the quota total (the
        // invented v377) is the compiled block's weighted quotas, by 1 (before, by 1.2).
        // E_qrppc(j,k): the route's quantity per head (its own v394) is the route's quantity less
        // the population, qrppc = qrp - pop (the compiled block pop; qrp E_qrp's total, the invented
        // v399). Before, the second record entered nothing, so that a real change moved v394 by pop,
        // and E_arpd's shift with it (its record on v394 enters nothing now: with the qrp record
        // alone the repair gives up E_qnp's total v395 in place of v399 and the default database's
        // condition at scale 1 is 1.05e6 against 5.94e5).
        {3039, "v378", {}, {}, 0, {}, '+', 1.0F},
        {3710, "v377", {}, {}, 0, {}, '+', 1.0F},
        {3817, "v394", {}, {}, 0, {}, '+', 1.0F},
        {3818, "v399", {}, {}, 0, {}, '+', -1.0F},
        // E_qds4(m,r): the domestic sales of a route margin are the margins its routes demand,
        // qds = sum(c, j, SHRDMR qmargd(c,j,m,r)) + sum(c, j, SHRMMR qmargm(c,j,m,r)), the shares of the
        // margin flows on domestic and on imported purchases in the margin's flows (the formula
        // pass's, summing to 1); before, the invented scalars 392 and 397 by invented constants.
        {3885, "qmargd", {3, 4, 1, 2}, {COMM, ROUTES}, SHRDMR, {3, 4, 1, 2}, '-'},
        {3886, "qmargm", {3, 4, 1, 2}, {COMM, ROUTES}, SHRMMR, {3, 4, 1, 2}, '-'},
        // GDP's parts by expenditure (the invented variables 200 to 203, named so): E_vINV(r) the
        // value of investment, vINV = pinv + qinv; E_vgov(r) the government's, vgov = pgov + qgovt;
        // E_qpriv(r) and E_qgovt(r) the private and the government's quantity indices, PRIVEXP qpriv
        // = sum(i, VPP qpa) and GOVEXP qgovt = sum(i, VGP qga). Before, each row chained into the
        // next one's own variable by invented constants.
        {3905, "pinv", {}, {}, 0, {}, '+', -1.0F},
        {3906, "qinv", {}, {}, 0, {}, '+', -1.0F},
        {3908, "pgov", {}, {}, 0, {}, '+', -1.0F},
        {3909, "qgovt", {}, {}, 0, {}, '+', -1.0F},
        {3923, "qpriv", {}, {}, PRIVEXP, {}, '+'},
        {3924, "qpa", {2, 1}, {COMM}, VPP, {2, 1}, '-'},
        {3925, "qgovt", {}, {}, GOVEXP, {}, '+'},
        {3926, "qga", {2, 1}, {COMM}, VGP, {2, 1}, '-'},
        // E_del_indtaxr(r): the change of the indirect tax ratio is the sum of the changes of the
        // eight ratios whose revenues INDTAX sums (each 100 INCOME del_taxr = the revenue's change less
        // its ratio times the income's), so that E_y1 counts the taxes' revenue in the region's income.
        // Before, the invented dpsave, dpgov, dppriv, au and dpsum by 1.1 to 1.6 (held, or 0 whatever
        // the shocks): the income was the factor income alone, and the technical change, which the
        // factor tax's wedge takes up, raised none. Before that, records on u (E_y1 then held u near 0
        // whatever the income), qinv and rore.
        {2782, "del_taxrout", {}, {}, 0, {}, '+', -1.0F},
        {2783, "del_taxrgc", {}, {}, 0, {}, '+', -1.0F},
        {2784, "del_taxric", {}, {}, 0, {}, '+', -1.0F},
        {2785, "del_taxrexp", {}, {}, 0, {}, '+', -1.0F},
        {2786, "del_taxrfu", {}, {}, 0, {}, '+', -1.0F},
        {2787, "del_taxriu", {}, {}, 0, {}, '+', -1.0F},
        {2788, "del_taxrpc", {}, {}, 0, {}, '+', -1.0F},
        {2789, "del_taxrimp", {}, {}, 0, {}, '+', -1.0F},
        // E_c1_r(r): its own variable 140 is the households' food quantity that E_qpfoopriv weighs by
        // PFOODEXP; it is E_slackfood's v166, v140 = v166, whose shift v239 (endogenous) takes up what
        // the food rows hold beside the purchases' demands. Before, v140 = u: the food rows then set
        // the utility per head, E_uA turned it into the income (y = p + pop when u stayed 0) and the
        // welfare result was 0 in every region whatever the shocks; before that, v140 + 1.1
        // del_taxrpc, which leaned through E_del_taxrpc1b on y by TAXRPC alone.
        {2945, "v166", {}, {}, 0, {}, '+', -1.0F},
    };
    r.insert(r.end(), terms.begin(), terms.end());
    return r;
  }();
  return t;
}

// With a route margin of its own, which is not traded, the records of E_qms and E_pcif in the
// shares' forms, whose rows hold at zero flows (they replace the value-weighted ones).
const std::vector<TrueRecord>& zero_flow_records() {
  static const std::vector<TrueRecord> t = {
        // E_qms(i,s): the region's imports of a commodity are its agents' imports, qms = sum(a,
        // FMCSHR qfm) + PMCSHR qpm + GMCSHR qgm + IMCSHR qim, the formula pass's shares of the agents
        // in the imports at basic prices (VMFB / ID01(VMB) and the like: 0 where nothing is imported,
        // so that the row holds qms alone there). E_qxsB splits qms between the sources (qxs = qms -
        // ESUBM (pmds - pms)), so that on updated data the imports by source (VMSB moving with qxs and
        // pmds) sum to the agents' imports (CHKMKClIMP). The value-weighted form
        // (true_records()) is empty at a commodity without imports.
        {2529, "qms", {}, {}, 0, {}, '+', 1.0F},
        {2530, "qfm", {1, 3, 2}, {ACTS}, FMCSHR, {1, 3, 2}, '-'},
        {2531, "qpm", {}, {}, PMCSHR, {}, '-'},
        {2532, "qgm", {}, {}, GMCSHR, {}, '-'},
        {2533, "qim", {}, {}, IMCSHR, {}, '-'},
        // E_pcif(i,r,s): the cif price is the fob price and the transport's by their shares in the
        // cif value, pcif = FOBSHR pfob + TRNSHR pt(m) (with the one international margin of set 3,
        // whose share of every route's transport is 1: the generator refuses a second; with more,
        // the transport's price is the VTFSD_MSH average of pt, a variable over the route that the
        // store's 133, E_ptrans's in FENMOR's order, would be). The formula pass's shares hold where
        // nothing is shipped (FOBSHR and TRNSHR 0.5), so that the rows of an untraded commodity are
        // not empty. The value-weighted form is empty at zero flows.
        {2566, "pcif", {}, {}, 0, {}, '+', 1.0F},
        {2567, "pfob", {}, {}, FOBSHR, {}, '-'},
        {2568, "pt", {4}, {MARG}, TRNSHR, {}, '-'},
  };
  return t;
}

}  // namespace

void place_records(Simulation& s, const std::vector<TrueRecord>& table) {
  for (const TrueRecord& t : table) {
    BlockData* b = nullptr;
    for (EquationData& e : s.equations)
      for (BlockData& x : e.blocks)
        if (x.place == t.place) b = &x;
    const auto v = std::find_if(s.variables.begin(), s.variables.end(), [&](const VariableData& x) { return x.name == t.variable; });
    if (b == nullptr || !b->generic || v == s.variables.end())
      throw Error("E-No generic record " + std::to_string(t.place) + " on " + t.variable);
    b->variable = v->number;
    b->var_pos = t.var_pos;
    b->extra_sets = t.extra_sets;
    b->coef = t.coef;
    b->coef_pos = t.coef_pos;
    b->sign = t.sign;
    b->constant = t.coef > 0 ? 0.0F : t.constant;
    b->own = false;
  }
}

namespace {

// Variable `number`, which a record is to name or retype: one of the invented ones, or the store's
// numbering has moved under the records.
VariableData& invented_variable(Simulation& s, std::int32_t number) {
  VariableData& v = s.variables.at(static_cast<std::size_t>(number - 1));
  if (!invented(v.name)) throw Error("E-Variable " + std::to_string(number) + " is " + v.name + ", not an invented one");
  return v;
}

// The greenhouse-gas block's standard closure (Sizes::standard_emissions). The variables its
// equations make, named by them: the activities' own emissions (E_actghg), the emissions summed over
// the gases (E_xghg_g, E_xghgd_g, E_xghgm_g), the emission levels of the targets' groups and totals
// (E_p_EMISR_T, E_p_EMISETR_T, E_p_EMIS_SHK to E_p_EMIS_G3, E_p_EMISSCQ_T, E_p_EMISRQ_T) and the
// abatement subsidy's slack (E_c_SUBSLACK); each level on its own row by 1, the compiled blocks the
// weighted emissions or targets: E_p_EMIS_G3's on p_EMIS_G3 (before, the invented v352 by 1.6),
// E_p_EMISETR_T's and E_p_EMISRQ_T's on their totals (before, by invented constants). The records
// of technology shifters and of the invented v354 by invented constants (E_p_EMIS_DF's first,
// E_p_EMIS_G3's first, E_p_EMISSCQ_T's first) enter nothing.
void place_standard_emissions(Simulation& s) {
  for (const auto& [number, name] :
       {std::pair{335, "actghg"}, {337, "xghg_g"}, {338, "xghgd_g"}, {339, "xghgm_g"}, {353, "p_EMISR_T"}, {355, "p_EMISETR_T"},
        {357, "p_EMIS_SHK"}, {358, "p_EMIS_DF"}, {359, "p_EMIS_G1"}, {360, "p_EMIS_G2"}, {361, "p_EMIS_G3"},
        {374, "p_EMISSCQ_T"}, {377, "p_EMISRQ_T"}, {387, "c_SUBSLACK"}}) {
    invented_variable(s, number).name = name;
  }
  static const std::vector<TrueRecord> records = {
      {3683, "p_EMIS_G3", {}, {}, 0, {}, '+', 1.0F},   {3667, "p_EMISETR_T", {}, {}, 0, {}, '+', 1.0F},
      {3710, "p_EMISRQ_T", {}, {}, 0, {}, '+', 1.0F},  {3672, "v3", {}, {}, 0, {}, '+', 0.0F},
      {3681, "v3", {}, {}, 0, {}, '+', 0.0F},          {3701, "v3", {}, {}, 0, {}, '+', 0.0F},
      {3629, "v3", {}, {}, 0, {}, '+', 0.0F},          {3632, "v3", {}, {}, 0, {}, '+', 0.0F},
      // E_xghgdB(g,e,a,r): the emissions of an endowment the activity uses follow the activity's own
      // emissions, xghgd = aghgg + aghgge + actghg (the compiled blocks the shifts; the data's
      // emissions of an endowment are in proportion to the activity's output); before, the invented
      // v336, c_SUBSLACK and v401 (E_vpriv's) by invented constants.
      {3586, "actghg", {1, 3, 4}, {}, 0, {}, '+', -1.0F}, {3587, "v3", {}, {}, 0, {}, '+', 0.0F},
      {3588, "v3", {}, {}, 0, {}, '+', 0.0F},
  };
  place_records(s, records);
}

// The table on the make supply (--make-supply): the records under which its technology gain raises
// the households' income, as they were before inputs followed output. E_ao is ao + 1.6 (qint - qo),
// E_afaB keeps its generic record on v253, E_pxwreg its record on the emission bloc's total, and
// E_AFALL1_G and E_AFALL1_D theirs on E_uelas's v42, and E_po keeps its invented records (po =
// pint; its dual form on MAKES beside these records left the revenue falling, -0.019), and the
// emission totals E_xghgtot, E_p_EMISETR_T and E_p_EMISTW_slck keep theirs, on which E_pxwreg's
// record on v355 rests, and E_xghgdB its invented records (on the activity's emissions the make
// supply's first step at scale 1 was twice as badly conditioned). With the
// other databases' table a 1 percent technology gain lowered r1's income at scale 1 (y -0.05, the
// indirect tax revenue -0.001): the free parts of E_ao and E_aint no longer moved with output. The
// closure's rules that go with them are closure.cpp's on db.make_supply (the emission shift, afall1,
// the nest regions' capital); the scaled conditions at scales 1 to 3 are then those before.
const std::vector<TrueRecord>& make_supply_records() {
  static const std::vector<TrueRecord> t = [] {
    constexpr std::int32_t kept[] = {2375, 2376, 2979, 2880, 3629, 3632, 3561, 3562, 3667, 3712, 3586, 3587, 3588};
    std::vector<TrueRecord> r;
    for (const TrueRecord& x : true_records())
      if (std::find(std::begin(kept), std::end(kept), x.place) == std::end(kept)) r.push_back(x);
    r.push_back({2376, "qo", {}, {}, 0, {}, '+', -1.6F});
    return r;
  }();
  return t;
}

// E_po(a,r) as the dual of the activity's output mix (--make-price): its price the make matrix's
// average of its commodities' supply prices, MAKESCOM po = sum(c, MAKES ps). ps is the market price
// less the output tax and its greenhouse-gas part (E_psA), so an output tax lowers po and, through
// the zero profit, the returns of the activity's inputs. On the invented records (po = pint) ps
// enters no cost: the tax's revenue is income that no one pays.
void place_make_price_records(Simulation& s) {
  place_records(s, {{2406, "po", {}, {}, MAKESCOM, {}, '+'}, {2407, "ps", {3, 1, 2}, {COMM}, MAKES, {3, 1, 2}, '-'}});
}

}  // namespace

bool food_on_real_spending(const Database& db) { return !db.make_supply && !db.make_record && !db.income_share; }

bool makers_emit(const Database& db) { return db.zero_profit && !db.make_supply && !db.make_record; }

void place_true_records(Simulation& s, const Database& db) {
  // The invented variables that the purchasers' prices of investment take as their tax wedges,
  // named by their roles (the store names none). So are the routes' totals and preference shifts
  // and GDP's parts by expenditure.
  for (const auto& [number, name] : {std::pair{237, "tid"}, {238, "tim"},
                                     {200, "vINV"}, {201, "vgov"}, {202, "qpriv"}, {203, "qgovt"}}) {
    invented_variable(s, number).name = name;
  }
  // The invented variable of the gas taxes' equations (E_d_ghgtaxA, E_d_GHGTAX_GASG1, variable 368
  // as the emission equations place it) sums with the changes of the taxes per unit of emissions: an
  // ordinary change in money per unit, as they are.
  invented_variable(s, 368).kind = 'c';
  // So are the invented own variables of the equations named as changes (E_d_EMISSR_T and the
  // like: the changes of the emission targets, which the changes of the carbon tax move).
  for (const EquationData& e : s.equations)
    for (const BlockData& b : e.blocks)
      if (b.generic && b.own && e.name.rfind("E_d_", 0) == 0) {
        VariableData& v = s.variables.at(static_cast<std::size_t>(b.variable - 1));
        if (invented(v.name)) v.kind = 'c';
      }
  place_records(s, db.make_supply ? make_supply_records() : true_records());
  if (db.make_price) place_make_price_records(s);
  if (s.standard_emissions) place_standard_emissions(s);
  // E_qc(c,r): the commodity's supply is its activities' outputs, MAKEBCOM qc = sum(a, MAKEB qca),
  // so that VCB, which moves with pds and the uses that E_pds3 sums to qc, and MAKEB, which moves
  // with v19 (= pds, E_pca) and qca, keep VDBCHK on updated data. Before, on the default database,
  // qc = v236, an invented quantity held as an endowment, while E_qca1's transformation moved the
  // makers' qca with their prices: VDBCHK failed after every tariff and technology shock (2.8 to 25
  // percent). There the makers' output mix is fixed (elasticities.cpp) and their outputs held by
  // role (closure.cpp's held_output()), so that the supply stays where the held outputs put it.
  place_records(s, {{2418, "qc", {}, {}, MAKEBCOM, {}, '+'}, {2419, "qca", {1, 3, 2}, {ACTS}, MAKEB, {1, 3, 2}, '-'}});
  // E_pfa2(m,a,k): the price of a subproduct in the regions of GPROD_REG, which no nest there uses
  // (its pfa enters no other row), follows the world margin price, the role closure's numeraire:
  // pfa = pt (the one international margin of set 3, summed over it). The rows run over set 24, which
  // no variable lies over, so only a variable without a region fits; the world's price index
  // pgdpwrld, endogenous, took one entry a row before, the scaled matrix's widest column from scale 4
  // on (301.0 against pds(c3,r)'s 236.0 at scale 5). Not on the make supply (there its first step at
  // scale 1 conditions 4.4e5, above its test's 3.0e5) nor on the make record (its zero-profit
  // tariff cut by Gragg then stops).
  if (!db.make_supply && !db.make_record) place_records(s, {{2372, "pt", {4}, {MARG}, 0, {}, '+', -1.0F}});
  // E_qpms(c,s,r) where the makers emit: the households' imports by source follow their imports of the
  // commodity, qpms = qpm (the row's first record its own qpms), so that a real change balances every
  // route. Else bres by an invented 1.3, typed none: each route off by 1 under the real check (on the
  // make supply the first step's condition was 3 to 12 percent better so).
  if (makers_emit(db)) place_records(s, {{3044, "qpm", {1, 3}, {}, 0, {}, '+', -1.0F}});
  // E_slackfood(r) on the default database: the households' food quantity (E_c1_r's v140 = v166,
  // which E_qpfoopriv weighs by PFOODEXP) follows their real spending, v166 = yp - ppriv, a
  // quantity; its records on the food share's shift v239 and on pop enter nothing. With v239 free
  // the food rows held the food purchases beside E_qpaB's demand by nothing: the repair held 3 pds
  // at 3 regions, 10 ppa at 6 and 42 at 9 (none, 4, 33 now; condition the same at 2 and 4 regions
  // by the estimate, 15 % better at 2 exactly, 17 % at 3, 47 % at 5). On the make matrix the freed pds(c3,r1) sets the 1-norm at 3
  // regions (1.8 times worse), so not there; nor with yp = y (--income-share), which the food rows
  // then hold twice (2.65e6 against 1.42e6 at 3 regions).
  if (food_on_real_spending(db))
    place_records(s, {{3078, "v3", {}, {}, 0, {}, '+', 0.0F}, {3080, "v3", {}, {}, 0, {}, '+', 0.0F}});
  // E_shrfoodexp(r), E_shrpragexp(r), E_shrsvcesexp(r): the group's share of the households' spending,
  // S yp - sum(SHR (ppa + qpa)) + k up, its change an Engel term on the utility per head (k 1.5, 1.5,
  // 1.2), which neither a uniform price change nor a uniform quantity change moves, so that each row
  // balances under both checks; before (--food-quantity-shares), on the food quantity v140 by the same
  // constants, which the real check moves (a miss of 5.4 at scale 1, 5.3 at scale 2).
  if (food_on_real_spending(db) && !db.food_quantity_shares)
    place_records(s, {{3076, "up", {}, {}, 0, {}, '+', 1.5F}, {3085, "up", {}, {}, 0, {}, '+', 1.5F}, {3093, "up", {}, {}, 0, {}, '+', 1.2F}});
  // E_yp(r) with the households' spending a fixed share of income (--income-share): yp = y, its
  // record on the invented v234 entering nothing. Without it yp = v241 - 1.2 v234, GDP's value less
  // a shift that no other row holds, so that v234 takes up the row and the food rows set yp.
  if (db.income_share)
    place_records(s, {{2441, "v3", {}, {}, 0, {}, '+', 0.0F}, {2444, "y", {}, {}, 0, {}, '+', -1.0F}});
  // E_ppriv(r) as the households' price index (--households-price-index): ppriv = sum(c, CONSHR
  // ppa), CONSHR (c00143) the budget shares E_ueprivA weighs. By default ppriv = v284, the price of
  // the region's supplies to the world.
  if (db.households_price_index)
    place_records(s, {{2476, "ppriv", {}, {}, 0, {}, '+', 1.0F}, {2477, "ppa", {2, 1}, {COMM}, 143, {2, 1}, '-'}});
  // A route margin outside set 101 (the commodities the routes carry) is not traded.
  const std::vector<std::string>& carried = db.set(101).elements;
  for (const std::string& m : db.set(98).elements)
    if (std::find(carried.begin(), carried.end(), m) == carried.end()) {
      place_records(s, zero_flow_records());
      break;
    }
}

void place_walras_records(Simulation& s) {
  constexpr std::int32_t SAVE = 56, GLOBINV = 100;
  // E_walras_sup: the world's net investment in value, walras_sup = pcgdswld + globalcgds (the
  // capital goods' world price v257, E_pcgdswld's NETINV-weighted pinv, and E_globalcgdsB's net
  // investment). E_walras_dem: the world's saving in value, GLOBINV walras_dem = sum(r, SAVE (psave +
  // qsave)), the households' saving a fixed share of income moved by its preference, psave + qsave =
  // y + dpsave. E_walraslack: walras_sup = walras_dem + walraslack, the gap the accounts leave. The
  // own records of E_walras_sup and E_walraslack stay at 1. walraslack is the scalar 371, on which
  // E_c2_cr's and E_anpd's invented records rested (held, by 1.1 and 1.5): they enter nothing, or
  // the gap's column would reach every row of E_c2_cr.
  place_records(s, {{2939, "v3", {}, {}, 0, {}, '+', 0.0F},
                    {3809, "v3", {}, {}, 0, {}, '+', 0.0F},
                    {2798, "v257", {}, {}, 0, {}, '+', -1.0F},
                    {2799, "globalcgds", {}, {}, 0, {}, '+', -1.0F},
                    {2800, "walras_dem", {}, {}, GLOBINV, {}, '+'},
                    {2801, "y", {1}, {REG}, SAVE, {1}, '-'},
                    {2802, "dpsave", {1}, {REG}, SAVE, {1}, '-'},
                    {2804, "walras_sup", {}, {}, 0, {}, '+', -1.0F},
                    {2805, "walras_dem", {}, {}, 0, {}, '+', 1.0F}});
  // E_ava's parts by activity and over activities and regions, which these rows made before, are
  // technical change that no row makes now: named as the store's shifters, the closure holds them.
  for (const auto& [number, name] : {std::pair{99, "avasec"}, {101, "avaall"}}) {
    invented_variable(s, number).name = name;
  }
}

void place_revenue_links(Simulation& s) {
  // E_c_GHGTAXREVD(fx,fu,r) and E_c_GHGTAXREVM: the change of the greenhouse-gas tax revenue that
  // the tax rows (E_tfdghg, E_tfmghg and the like) turn into tax powers is the emission tax's,
  // c_GHGTAXREV = ETAXREV, the change of E_ETAXREVD (E_ETAXREVM); beside it the revenue levels
  // GHGTAXREVD and GHGTAXREVM on v385 and qimp, which are 0 at base (the rows hold no entry there).
  static const std::vector<TrueRecord> links = {
      {3748, "ETAXREVD", {}, {}, 0, {}, '+', -1.0F},
      {3749, "v385", {}, {}, GHGTAXREVD, {}, '-'},
      {3751, "ETAXREVM", {}, {}, 0, {}, '+', -1.0F},
      {3752, "qimp", {3}, {}, GHGTAXREVM, {}, '-'},
  };
  place_records(s, links);
}

void place_share_totals(Simulation& s) {
  // The rows whose compiled blocks weigh the parts of a total of quantities by their shares (summing
  // to 1) and whose generic record stands for the total itself: the emission totals by region
  // (E_p_EMISR_T), of the emissions that EMIS_SHK weighs (E_p_EMIS_SHK) and by sources and users
  // (E_p_EMISSCQ_T's second record; its first weighs nothing), and the routes' quantities (E_tqrp,
  // E_qrp, E_qnp). The total is a quantity at 1, as its parts are; before, an invented constant on a
  // variable that weighs nothing, so that a real change left the row off by the whole shock. A
  // record's variable that another equation holds keeps its type (the real check then names the row),
  // but where a record reads it as the quantity it is (E_qrppc's qrp, place 3818).
  static const std::int32_t places[] = {3662, 3671, 3704, 3812, 3815, 3821};
  static const std::int32_t readers[] = {3818};
  for (std::int32_t place : places) {
    BlockData& b = generic_block(s, place);
    b.constant = 1.0F;
    std::int32_t holders = 0;
    for (const EquationData& e : s.equations)
      holders += static_cast<std::int32_t>(std::count_if(e.blocks.begin(), e.blocks.end(), [&](const BlockData& x) {
        return x.variable == b.variable && std::find(std::begin(readers), std::end(readers), x.place) == std::end(readers);
      }));
    if (holders == 1) s.variables.at(static_cast<std::size_t>(b.variable - 1)).vpq = 'q';
  }
}

}  // namespace fensyn
