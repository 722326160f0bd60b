// The coverage report of the compiled equation routines on the synthetic database (all twenty
// sectors, so that every nest block has an activity): what it counts, and that nothing is left
// unreached beyond the known list, each with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fencov/fencov.hpp"

namespace {

// What today's database leaves unreached, and why. A line the report no longer gives fails (its
// reason would be wrong), as does a line it gives that is not here. Three kinds: the equations over a set
// that a scalar switch fills wholly or not at all (the switch takes one of the two forms, so one is
// empty in any database); the entries whose weight FENMOR's own formulas make 0 at base ("in any
// database": a coefficient the formula pass sets without reading data, or a power it sets to the
// ratio the weight divides by); and what the data leave at 0 or empty ("in the data"), reachable by
// other data.
const std::map<std::string, std::string>& known_unreached() {
  static const std::map<std::string, std::string> known = {
    {"routine s02402 E_qca1 ps", "the transformation's price entry, weighed by c00116: 0 on the default database, where each activity's output mix is fixed so that E_qc's make record keeps the held supply (--make-supply and --make-record transform)"},
    {"routine s02404 E_qca1 po", "the transformation's price entry, weighed by c00116: 0 on the default database, where each activity's output mix is fixed so that E_qc's make record keeps the held supply (--make-supply and --make-record transform)"},
    {"coefficient c00116", "E_qca1's transformation elasticity, 0 at every position on the default database (each activity's output mix fixed; --make-supply and --make-record transform)"},
    {"routine s02333 E_qo1 qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"equation E_qfmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_afaA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_toA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s02415 E_pca qca", "weight ESUBQ, which FENMOR's formula sets to 0 (no data read): 0 in any database"},
    {"routine s02417 E_pca qc", "weight ESUBQ, which FENMOR's formula sets to 0 (no data read): 0 in any database"},
    {"routine s02458 E_uA dpsave", "weight DPARSAVE ln UTILSAVE; the formula pass sets UTILSAVE to 1, so it is 0 on the first step in any database"},
    {"routine s02459 E_uA dpgov", "weight DPARGOV ln UTILGOV; the formula pass sets UTILGOV to 1, so it is 0 on the first step in any database"},
    {"routine s02460 E_uA dppriv", "weight DPARPRIV ln UTILPRIV; the formula pass sets UTILPRIV to 1, so it is 0 on the first step in any database"},
    {"equation E_qpaA", "no rows: a scalar switch picks all or none of GCON_GREG (c00007 = 1 takes GCON_MREG), so one of the two forms is empty in any database"},
    {"equation E_qpd1", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qpm1", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_ppa1", "no rows: S104, the regions outside WREG, empty, as every region's domestic margins sum above 0"},
    {"equation E_qgmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qimA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qxsA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qtmfsdA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qds1", "no rows: S104, the regions outside WREG, empty, as every region's domestic margins sum above 0"},
    {"equation E_pds1", "no rows: S104, the regions outside WREG, empty, as every region's domestic margins sum above 0"},
    {"equation E_tfdA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_tfmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_tpdA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_tpmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s02603 E_ppd pds", "entries over set 104, the regions outside WREG: empty, as every region's domestic margins sum above 0"},
    {"routine s02606 E_ppd tpdghg", "entries over set 104, the regions outside WREG: empty, as every region's domestic margins sum above 0"},
    {"routine s02607 E_ppd tpd", "entries over set 104, the regions outside WREG: empty, as every region's domestic margins sum above 0"},
    {"routine s02608 E_ppm pms", "entries over set 104, the regions outside WREG: empty, as every region's domestic margins sum above 0"},
    {"routine s02611 E_ppm tpmghg", "entries over set 104, the regions outside WREG: empty, as every region's domestic margins sum above 0"},
    {"routine s02612 E_ppm tpm", "entries over set 104, the regions outside WREG: empty, as every region's domestic margins sum above 0"},
    {"equation E_tgdA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_tgmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s02641 E_qes1 qes", "the entry for an endowment an activity does not use (EVFB not above 0): every EVFB is positive in the data"},
    {"equation E_qes2A", "no rows: a scalar switch picks all or none of GLNDALL_GREG (c00007 = 1 takes GLNDALL_MREG), so one of the two forms is empty in any database"},
    {"equation E_qes2B", "no rows: S052, the sluggish endowments but land, empty: the data's one sluggish endowment is the land, whose use in the CET land regions E_qes2C sets"},
    {"equation E_qes2D", "no rows: S871, the activities outside the land-use nest, empty: every activity uses land, so the nest holds them all (E_qes2D would hold the land use of an activity with a land rent at 0)"},
    {"equation E_qes3", "no rows: S011, the sector-specific endowments, empty: the data's two endowments are mobile and sluggish"},
    {"equation E_tfeA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_pfe3", "no rows: S011, the sector-specific endowments, empty: the data's two endowments are mobile and sluggish"},
    {"equation E_peb1", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s02670 E_peb3 peb", "the entry for an endowment an activity does not use (EVFB not above 0): every EVFB is positive in the data"},
    {"equation E_roreA", "no rows: GTPINV_REG empty, in the data: their c00022 of 1 makes DIXONFIX (c00023) 1, which puts every region in DIXINV_REG, and no equation lies over DIXINV_REG, so with DIXONFIX 1 neither form has rows and the closure repair fixes rore, rorg and walrasshift in their place; GTPINV_REG, DIXONFIX 0, is the only form with rows, kept out of the data since it conditioned the first step worse (3.2e6 against 9.9e5 at scale 1)"},
    {"equation E_qinvA", "no rows: a scalar switch picks all or none of GWorld (c00007 = 1 takes MWorld, E_qinvB's form), so one of the two forms is empty in any database; and GTPINV_REG empty, in the data: their c00022 of 1 makes DIXONFIX (c00023) 1, which puts every region in DIXINV_REG, and no equation lies over DIXINV_REG, so with DIXONFIX 1 neither form has rows and the closure repair fixes rore, rorg and walrasshift in their place; GTPINV_REG, DIXONFIX 0, is the only form with rows, kept out of the data since it conditioned the first step worse (3.2e6 against 9.9e5 at scale 1)"},
    {"equation E_globalcgdsA", "no rows: a scalar switch picks all or none of GWorld (c00007 = 1 takes MWorld), so one of the two forms is empty in any database"},
    {"routine s02711 E_del_taxrfu1 peb", "factor taxes 0 in the data (EVFP = EVFB); a tax of 0.5 at half the positions reaches it but takes the first step's condition 3.3 times worse at scale 2 (1.70e7 against 5.11e6), on the mobile endowment alone 21 percent worse at scale 1 of the make-supply database (2.96e5 against 2.45e5; tools/fensyn/README.md)"},
    {"routine s02712 E_del_taxrfu1 qfe", "factor taxes 0 in the data (EVFP = EVFB); a tax of 0.5 at half the positions reaches it but takes the first step's condition 3.3 times worse at scale 2 (1.70e7 against 5.11e6), on the mobile endowment alone 21 percent worse at scale 1 of the make-supply database (2.96e5 against 2.45e5; tools/fensyn/README.md)"},
    {"routine s02713 E_del_taxrfu1 y", "factor taxes 0 in the data (EVFP = EVFB); a tax of 0.5 at half the positions reaches it but takes the first step's condition 3.3 times worse at scale 2 (1.70e7 against 5.11e6), on the mobile endowment alone 21 percent worse at scale 1 of the make-supply database (2.96e5 against 2.45e5; tools/fensyn/README.md)"},
    {"routine s02716 E_del_taxriu1 pds", "firms' domestic purchase taxes 0 in the data (VDFP = VDFB); a tax of 1 at half the positions reaches it but takes the first step's condition up to 20 percent worse at scales 1, 3, 4 and 5 and 18 times at scale 2 of the make-supply database (tools/fensyn/README.md)"},
    {"routine s02718 E_del_taxriu1 pms", "firms' import purchase taxes 0 in the data (VMFP = VMFB); a tax of 1 at half the positions reaches it but takes the first step's condition up to 20 percent worse at scales 1, 3, 4 and 5 and 18 times at scale 2 of the make-supply database (tools/fensyn/README.md)"},
    {"equation E_del_taxrpc1a", "no rows: S104, the regions outside WREG, empty, as every region's domestic margins sum above 0"},
    {"routine s02764 E_del_taxrexp pds", "export taxes 0 in the data (VFOB = VXSB); a tax of 1 at half the positions reaches it but takes the first step's condition 4.6 times worse at scale 1 and 33 times at scale 4 (at every third position 5.6 times at scale 4; tools/fensyn/README.md)"},
    {"equation E_qinvB", "no rows: GTPINV_REG empty, in the data: their c00022 of 1 makes DIXONFIX (c00023) 1, which puts every region in DIXINV_REG, and no equation lies over DIXINV_REG, so with DIXONFIX 1 neither form has rows and the closure repair fixes rore, rorg and walrasshift in their place; GTPINV_REG, DIXONFIX 0, is the only form with rows, kept out of the data since it conditioned the first step worse (3.2e6 against 9.9e5 at scale 1)"},
    {"equation E_qpd2", "no rows: S105, the regions outside WREG, empty, as every region's domestic margins sum above 0"},
    {"equation E_qpm2", "no rows: S105, the regions outside WREG, empty, as every region's domestic margins sum above 0"},
    {"routine s03163 E_qoA qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03179 E_qoB qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03195 E_qoC qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03211 E_qoD qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03227 E_qoE qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03243 E_qoF qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03259 E_qoG qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03275 E_qoH qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03291 E_qoI qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03307 E_qoJ qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03323 E_qoK qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03339 E_qoL qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03355 E_qoM qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03371 E_qoN qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03387 E_qoO qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03403 E_qoP qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03419 E_qoQ qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03435 E_qoR qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03451 E_qoS qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03467 E_qoT qo", "the entry for an activity with no output (MAKES summed not above 0): every activity produces in every region of the data"},
    {"routine s03492 E_p_lprice pe", "the constant 1 where LANDTYPES is 0 (a land type with no use): LANDTYPES is positive everywhere in the data"},
    {"routine s03516 E_pebB qfe", "the entry for land an activity does not use (EVFB not above 0): every EVFB is positive in the data"},
    {"equation E_bres", "no rows: S895, the pairs of RES_COMM and MREG, empty: FENMOR's formula sets ResMax to 0 at every position (no data read; its update multiplies it by qc, so it stays 0), RCOMM sums it, and RES_COMM, the commodities whose RCOMM is above 0, is empty in any database"},
    {"equation E_pds6", "no rows: S895, the pairs of RES_COMM and MREG, empty: FENMOR's formula sets ResMax to 0 at every position (no data read; its update multiplies it by qc, so it stays 0), RCOMM sums it, and RES_COMM, the commodities whose RCOMM is above 0, is empty in any database"},
    {"equation E_qdsTup", "no rows: S895, the pairs of RES_COMM and MREG, empty: FENMOR's formula sets ResMax to 0 at every position (no data read; its update multiplies it by qc, so it stays 0), RCOMM sums it, and RES_COMM, the commodities whose RCOMM is above 0, is empty in any database"},
    {"equation E_qxsTup", "no rows: S895, the pairs of RES_COMM and MREG, empty: FENMOR's formula sets ResMax to 0 at every position (no data read; its update multiplies it by qc, so it stays 0), RCOMM sums it, and RES_COMM, the commodities whose RCOMM is above 0, is empty in any database"},
    {"equation E_pdsTup", "no rows: res_Mreg2, the pairs of S895 with ResDemTup above 0, empty as S895 is: FENMOR's formula sets ResMax to 0 at every position (no data read; its update multiplies it by qc, so it stays 0), RCOMM sums it, and RES_COMM, the commodities whose RCOMM is above 0, is empty in any database"},
    {"equation E_bresTup", "no rows: res_Mreg2, the pairs of S895 with ResDemTup above 0, empty as S895 is: FENMOR's formula sets ResMax to 0 at every position (no data read; its update multiplies it by qc, so it stays 0), RCOMM sums it, and RES_COMM, the commodities whose RCOMM is above 0, is empty in any database"},
    {"equation E_qca2", "no rows: RES_COMM and ACTS_AGRI (the activities RES_COMM's commodities map onto) empty: FENMOR's formula sets ResMax to 0 at every position (no data read; its update multiplies it by qc, so it stays 0), RCOMM sums it, and RES_COMM, the commodities whose RCOMM is above 0, is empty in any database"},
    {"equation E_qca3", "no rows: ACTS_AGRI, the activities RES_COMM's commodities map onto, empty: FENMOR's formula sets ResMax to 0 at every position (no data read; its update multiplies it by qc, so it stays 0), RCOMM sums it, and RES_COMM, the commodities whose RCOMM is above 0, is empty in any database"},
    {"routine s03623 E_d_EI zero2one", "its condition, DUM above 0, fails in any database: FENMOR's formula sets DUM to 0"},
    {"routine s03624 E_d_EI MACCtax0", "its condition, DUM above 0, fails in any database: FENMOR's formula sets DUM to 0"},
    {"routine s03639 E_MACC c_CEMAC", "weight MACCtax, which FENMOR's formula sets to 0: 0 in any database"},
    {"routine s03644 E_aomac_G c_MACC", "its condition, DUM summed above 0, fails in any database: FENMOR's formula sets DUM to 0"},
    {"routine s03647 E_aomac_D c_MACC", "its condition, DUM summed above 0, fails in any database: FENMOR's formula sets DUM to 0"},
    {"routine s03673 E_p_EMIS_DF xghg", "its condition, (1 - c01068) DIFF_FILT QGHGX above 0, fails in the data: DIFF_FILT is 1 only where c01069 is 0, which it is nowhere, and c01068, the share of the emissions the targets count, is 1.2 to 1.8 in the data; shares below 1 reach it but move the value scale test's results above its bound and give E_p_EMIS_G3's rows, which hold no variable of their own, the emissions"},
    {"routine s03676 E_p_EMIS_G1 xghg", "its condition, (1 - c01068) QGHGX above 0, fails in the data: c01068, the share of the emissions the targets count, is 1.2 to 1.8 in the data; shares below 1 reach it but move the value scale test's results above its bound and give E_p_EMIS_G3's rows, which hold no variable of their own, the emissions"},
    {"routine s03679 E_p_EMIS_G2 xghg", "its condition, (1 - c01068) QGHGX above 0, fails in the data: c01068, the share of the emissions the targets count, is 1.2 to 1.8 in the data; shares below 1 reach it but move the value scale test's results above its bound and give E_p_EMIS_G3's rows, which hold no variable of their own, the emissions"},
    {"routine s03682 E_p_EMIS_G3 xghg", "its condition, (1 - c01068) QGHGX above 0, fails in the data: c01068, the share of the emissions the targets count, is 1.2 to 1.8 in the data; shares below 1 reach it but move the value scale test's results above its bound and give E_p_EMIS_G3's rows, which hold no variable of their own, the emissions"},
    {"equation E_d_NOMCTAX3", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s03721 E_DVCO2TRA1 d_NOMCTAX", "weight EMISRQ - EMISREG_T, and the formula pass sets the quota EMISRQ to the region's EMISREG_T: 0 at base in any database"},
    {"equation E_DVCO2TRA3", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s03741 E_ETAXREVD xghgd", "weight QGHGXD ETAXRATE, and FENMOR's formula sets ETAXRATE to 0: 0 in any database"},
    {"routine s03744 E_ETAXREVM xghgm", "weight QGHGXM ETAXRATE, and FENMOR's formula sets ETAXRATE to 0: 0 in any database"},
    {"routine s03757 E_tfdghg pds", "weight 1 - VxFB TFx_L / VxFP, and the formula pass (first pass only) sets the power TFx_L to VxFP / VxFB: 0 at base in any database"},
    {"routine s03758 E_tfdghg qfd", "weight 1 - VxFB TFx_L / VxFP, and the formula pass (first pass only) sets the power TFx_L to VxFP / VxFB: 0 at base in any database"},
    {"routine s03760 E_tfdghg tfd", "weight 1 - VxFB TFx_L / VxFP, and the formula pass (first pass only) sets the power TFx_L to VxFP / VxFB: 0 at base in any database"},
    {"routine s03763 E_tfmghg pms", "weight 1 - VxFB TFx_L / VxFP, and the formula pass (first pass only) sets the power TFx_L to VxFP / VxFB: 0 at base in any database"},
    {"routine s03764 E_tfmghg qfm", "weight 1 - VxFB TFx_L / VxFP, and the formula pass (first pass only) sets the power TFx_L to VxFP / VxFB: 0 at base in any database"},
    {"routine s03766 E_tfmghg tfm", "weight 1 - VxFB TFx_L / VxFP, and the formula pass (first pass only) sets the power TFx_L to VxFP / VxFB: 0 at base in any database"},
    {"routine s03769 E_tpdghg pds", "weight 1 - (VxPB over set 907 + VxPBA over WREG) TPx_L / VxPP, and the formula pass (first pass only) sets TPx_L to VxPP over the same basic value (VxPB outside WREG, VxPBA in it): 0 at base in any database, whatever set 907 holds"},
    {"routine s03770 E_tpdghg qpd", "weight 1 - (VxPB over set 907 + VxPBA over WREG) TPx_L / VxPP, and the formula pass (first pass only) sets TPx_L to VxPP over the same basic value (VxPB outside WREG, VxPBA in it): 0 at base in any database, whatever set 907 holds"},
    {"routine s03777 E_tpmghg pms", "weight 1 - (VxPB over set 907 + VxPBA over WREG) TPx_L / VxPP, and the formula pass (first pass only) sets TPx_L to VxPP over the same basic value (VxPB outside WREG, VxPBA in it): 0 at base in any database, whatever set 907 holds"},
    {"routine s03778 E_tpmghg qpm", "weight 1 - (VxPB over set 907 + VxPBA over WREG) TPx_L / VxPP, and the formula pass (first pass only) sets TPx_L to VxPP over the same basic value (VxPB outside WREG, VxPBA in it): 0 at base in any database, whatever set 907 holds"},
    {"routine s03791 E_tgmghg pms", "weight 1 - VxGB TGx_L / VxGP, and the formula pass (first pass only) sets the power TGx_L to VxGP / VxGB: 0 at base in any database"},
    {"routine s03792 E_tgmghg qgm", "weight 1 - VxGB TGx_L / VxGP, and the formula pass (first pass only) sets the power TGx_L to VxGP / VxGB: 0 at base in any database"},
    {"routine s03794 E_tgmghg tgm", "weight 1 - VxGB TGx_L / VxGP, and the formula pass (first pass only) sets the power TGx_L to VxGP / VxGB: 0 at base in any database"},
    {"routine s03822 E_qmargm pds", "the merged entry S - S QMRMSHR on the margin's own pds: with one margin commodity in the data (set 98) its share QMRMSHR is 1 and the entry 0; two margin commodities would reach it"},
    {"routine s03825 E_qmargd pds", "the merged entry S - S QMRDSHR on the margin's own pds: with one margin commodity in the data (set 98) its share QMRDSHR is 1 and the entry 0; two margin commodities would reach it"},
    {"routine s03892 E_pds3 pds", "the entry for a commodity no activity makes (MAKES summed not above 0): every commodity is made in every region of the data"},
    {"routine s03938 E_del_vtaxrev qfd", "firms' domestic purchase taxes 0 in the data (VDFP = VDFB); a tax of 1 at half the positions reaches it but takes the first step's condition up to 20 percent worse at scales 1, 3, 4 and 5 and 18 times at scale 2 of the make-supply database (tools/fensyn/README.md)"},
    {"routine s03940 E_del_vtaxrev qfm", "firms' import purchase taxes 0 in the data (VMFP = VMFB); a tax of 1 at half the positions reaches it but takes the first step's condition up to 20 percent worse at scales 1, 3, 4 and 5 and 18 times at scale 2 of the make-supply database (tools/fensyn/README.md)"},
    {"routine s03945 E_del_vtaxrev peb", "weight -(EVFB - EVFB), FENMOR's own difference of a coefficient with itself: 0 in any database"},
    {"routine s03951 E_del_vtaxrev qgd", "the government's domestic purchase taxes 0 in the data (VDGP = VDGB); a tax of 1 at half the positions reaches it but takes the first step's condition 100 times worse at scale 5 and 1,400 times at scale 3 of the make-supply database (tools/fensyn/README.md)"},
    {"routine s03952 E_del_vtaxrev qgm", "the government's import purchase taxes 0 in the data (VMGP = VMGB); a tax of 1 at half the positions reaches it but takes the first step's condition 1.9 times worse at scale 5 (tools/fensyn/README.md)"},
    {"routine s03955 E_del_vtaxrev qpd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03958 E_del_vtaxrev qpm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03961 E_del_vtaxrev ppd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03963 E_del_vtaxrev ppm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03981 E_DEL_ptaxrev peb", "weight -(EVFB - EVFB), FENMOR's own difference of a coefficient with itself: 0 in any database"},
    {"routine s03989 E_DEL_ptaxrev ppd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03991 E_DEL_ptaxrev ppm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04000 E_del_qtaxrev qfd", "firms' domestic purchase taxes 0 in the data (VDFP = VDFB); a tax of 1 at half the positions reaches it but takes the first step's condition up to 20 percent worse at scales 1, 3, 4 and 5 and 18 times at scale 2 of the make-supply database (tools/fensyn/README.md)"},
    {"routine s04001 E_del_qtaxrev qfm", "firms' import purchase taxes 0 in the data (VMFP = VMFB); a tax of 1 at half the positions reaches it but takes the first step's condition up to 20 percent worse at scales 1, 3, 4 and 5 and 18 times at scale 2 of the make-supply database (tools/fensyn/README.md)"},
    {"routine s04005 E_del_qtaxrev qgd", "the government's domestic purchase taxes 0 in the data (VDGP = VDGB); a tax of 1 at half the positions reaches it but takes the first step's condition 100 times worse at scale 5 and 1,400 times at scale 3 of the make-supply database (tools/fensyn/README.md)"},
    {"routine s04006 E_del_qtaxrev qgm", "the government's import purchase taxes 0 in the data (VMGP = VMGB); a tax of 1 at half the positions reaches it but takes the first step's condition 1.9 times worse at scale 5 (tools/fensyn/README.md)"},
    {"routine s04007 E_del_qtaxrev qpd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04009 E_del_qtaxrev qpm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
  };
  return known;
}

TEST(FencovProgram, RefusesWhatItCannotRead) {
  std::ostringstream out, err;
  EXPECT_EQ(fencov::run({}, out, err), 1);
  EXPECT_EQ(err.str(), "E-Usage: fencov [--equations EQFILE] RUNDIR\n");
  ScratchDir dir;
  err.str("");
  EXPECT_EQ(fencov::run({dir.path()}, out, err), 1);
  EXPECT_EQ(err.str().rfind("E-", 0), 0u) << err.str();
  EXPECT_EQ(out.str(), "");
}

class FencovReady : public fensyn_fixtures::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    shared = fensyn_fixtures::ready_database("fencov-ready-20", {"--sectors", "20"});
    ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  }
  fencov::Report report() const { return fencov::coverage(shared + "/syn.eq4", shared + "/ready/fenmor", shared + "/ready"); }
  std::string shared;
};

TEST_F(FencovReady, CountsTheRowsEachRoutineReaches) {
  const fencov::Report r = report();
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  // The (equation, variable) pairs of the generic records: E_tfmB's three invented variables are one
  // record pair on v3 now, which enters nothing (539 before, 538 with tfm = tfm_b + v287). Since
  // E_ptrans and E_qtm own ptrans and qtm, E_del_tbalry owns variable 55 in place of 133 and its
  // records on 144 and 146, which do not lie over 55's sets, enter nothing (537 before); so do
  // E_tot2's records on tgd and qpms and E_pdswrite's on tgm (535 before). E_tpdB's invented terms
  // v295 and v296 went with tpd = tpd_b (534 before); E_vpriv's, E_vfactinc's and E_qfactinc's records
  // on the world block's variables enter nothing (533 before). Factor income's value, price and
  // quantity rows carry the income's own terms (peb, qfe, pinv, kb), one pair more. The invented terms
  // that only their own rows held (E_yp's v239 and v240, E_pr's v244 and v245, E_c3_cr's v300, E_tpmB's
  // v298) enter nothing, four rows' pairs on v3 in their place (533 before). E_ap's records on v271
  // and v272, which the government's tax powers' rows shared, are one pair on v3 (531 before).
  // E_del_indtaxr's records on u and rore enter nothing, beside its pair on v3 (530 before); its nine
  // records are its own variable and the eight tax ratios now, in place of five invented shifts and v3.
  // E_slackfood's records on the food share's shift v239 and on pop are one pair on v3 (530 before).
  // E_del_taxrgc's revenue through the government's tax powers adds its pairs on tgd and tgm beside
  // its pair on v3 (529 before). E_ao's records on qint and qo, E_afaB's on v253, E_pxwreg's on v355 and
  // E_AFALL1_G's and E_AFALL1_D's on v42 enter nothing, pairs on v3 in their place (531 before).
  // E_ao's record on v306, now E_p_tldemA's total alone, enters nothing beside its pairs on v3 (530
  // before). E_xghgdB's records on v336, v387 and v401 are one on the activity's emissions v335 and a
  // pair on v3 (529 before). E_del_taxrout's records carry the output tax's revenue on y, qca, ps and
  // to in place of their pair on v3 (528 before). E_del_taxrgc's carry the government's purchase
  // taxes' revenue on pds, pms, qgd, qgm, y and the gas-tax parts beside the powers, in place of its
  // pair on v3 (531 before). E_del_taxric's carry the investment's on pds, pms, qid, qim, y, tid and
  // tim in place of its pair on v3 (537 before). E_del_taxrexp's carry the export taxes' on qxs, y and
  // txs (v144) in place of its pair on v3 (543 before). E_del_taxriu1's carry the firms' purchase
  // taxes' on qfd, qfm, y, tfd and tfm in place of its pair on v3 (545 before). E_del_taxrinc's carry
  // the income tax's on y, pes, qes and peb in place of its pair on v3 (549 before).
  EXPECT_EQ(r.generic_records, 552);
  ASSERT_EQ(r.equations.size(), f.equations.size());
  std::int64_t rows = 0;
  for (const auto& [name, n] : r.equations) rows += n;
  EXPECT_EQ(rows, f.pattern.rows);
  // Each place counts its equation's rows once, taking or not; a routine of an equation without
  // rows counts none.
  bool conditional = false;
  for (const fencov::Place& p : r.places) {
    EXPECT_GE(p.taking, 0) << p.equation << " " << p.variable;
    EXPECT_LE(p.taking, p.rows) << p.equation << " " << p.variable;
    conditional = conditional || (p.taking > 0 && p.not_taking() > 0);
  }
  EXPECT_TRUE(conditional) << "no routine that some rows take and others do not";
  // E_qo1's own entry on qo, for rows whose total output is not above 0, is one the report finds
  // untaken; its entry on the slack is taken where the total is above 0.
  const auto place = [&](const std::string& eq, const std::string& var) {
    const auto p = std::find_if(r.places.begin(), r.places.end(),
                                [&](const fencov::Place& x) { return x.equation == eq && x.variable == var; });
    EXPECT_NE(p, r.places.end()) << eq << " " << var;
    return p == r.places.end() ? fencov::Place{} : *p;
  };
  EXPECT_EQ(place("E_qo1", "qo").taking, 0);
  EXPECT_GT(place("E_qo1", "qo").rows, 0);
  // The text names each line of the list.
  std::ostringstream out;
  fencov::print(r, out);
  for (const std::string& u : r.unreached) EXPECT_NE(out.str().find("  " + u), std::string::npos) << u;
}

// An Equations file of another scale than the run folder's data is refused either way round, with one
// E- line and no report; the run's own file is read.
TEST_F(FencovReady, RefusesTheEquationsFileOfAnotherScale) {
  const std::string one = fensyn_fixtures::ready_database();
  const std::string two = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  for (const auto& [eq4, ready] : {std::pair{two, one}, std::pair{one, two}}) {
    std::ostringstream out, err;
    EXPECT_EQ(fencov::run({"--equations", eq4 + "/syn.eq4", ready + "/ready"}, out, err), 1);
    EXPECT_EQ(err.str().rfind("E-The Equations file \"" + eq4 + "/syn.eq4\" is not of the run in \"" + ready +
                                  "/ready\" (its model, " + ready + "/ready/fenmor.axt, differs): set ",
                              0),
              0u)
        << err.str();
    EXPECT_NE(err.str().find(" elements in the model, "), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty()) << out.str().substr(0, 200);
  }
  std::ostringstream out, err;
  EXPECT_EQ(fencov::run({"--equations", one + "/syn.eq4", one + "/ready"}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("unreached:"), std::string::npos);
}

// A report that cannot be written (standard output on a full device) is a failure, not a success.
TEST_F(FencovReady, AReportThatCannotBeWrittenIsAFailure) {
  const std::string one = fensyn_fixtures::ready_database();
  fensyn_fixtures::RefusingStream out;
  std::ostringstream err;
  EXPECT_EQ(fencov::run({"--equations", one + "/syn.eq4", one + "/ready"}, out, err), 1);
  EXPECT_EQ(err.str(), "E-Unable to write fencov's report to standard output\n");
}

TEST_F(FencovReady, NothingUnreachedBeyondTheKnownList) {
  const fencov::Report r = report();
  std::string fresh, gone;
  for (const std::string& u : r.unreached)
    if (!known_unreached().count(u)) fresh += "  " + u + "\n";
  for (const auto& [key, why] : known_unreached())
    if (std::find(r.unreached.begin(), r.unreached.end(), key) == r.unreached.end()) gone += "  " + key + "\n";
  EXPECT_EQ(fresh, "") << "unreached and not in the known list";
  // A known line the report no longer gives is reached now: its reason no longer holds.
  EXPECT_EQ(gone, "") << "reached now, to be taken out of the known list";
}

}  // namespace
