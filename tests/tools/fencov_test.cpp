// The coverage report of the compiled equation routines on the synthetic database (all twenty
// sectors, so that every nest block has an activity): what it counts, and that nothing is left
// unreached beyond the known list, each with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fencov/fencov.hpp"

namespace {

// What today's database leaves unreached, and why. A line the report no longer gives is reported
// (to be taken out); a line it gives that is not here fails. The equations over a set that a scalar
// switch fills wholly or not at all are unreachable in any one database (the switch takes one of
// the two forms); the others are what today's data leave at 0.
const std::map<std::string, std::string>& known_unreached() {
  static const std::map<std::string, std::string> known = {
    {"routine s02333 E_qo1 qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"equation E_qfmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_afaA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_toA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s02415 E_pca qca", "its weight or condition on MAKEB ESUBQ is 0 or fails where used"},
    {"routine s02417 E_pca qc", "its weight or condition on MAKEB ESUBQ is 0 or fails where used"},
    {"routine s02458 E_uA dpsave", "its weight or condition on DPARSAVE UTILSAVE is 0 or fails where used"},
    {"routine s02459 E_uA dpgov", "its weight or condition on DPARGOV UTILGOV is 0 or fails where used"},
    {"routine s02460 E_uA dppriv", "its weight or condition on DPARPRIV UTILPRIV is 0 or fails where used"},
    {"equation E_qpaA", "no rows: a scalar switch picks all or none of GCON_GREG (c00007 = 1 takes GCON_MREG), so one of the two forms is empty in any database"},
    {"equation E_qpd1", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qpm1", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_ppa1", "no rows: S104 empty in the data"},
    {"equation E_qgmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qimA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qxsA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qtmfsdA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_qds1", "no rows: S104 empty in the data"},
    {"equation E_pds1", "no rows: S104 empty in the data"},
    {"equation E_tfdA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_tfmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_tpdA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_tpmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s02603 E_ppd pds", "its condition fails or its weight is 0 in every row"},
    {"routine s02606 E_ppd tpdghg", "its condition fails or its weight is 0 in every row"},
    {"routine s02607 E_ppd tpd", "its condition fails or its weight is 0 in every row"},
    {"routine s02608 E_ppm pms", "its condition fails or its weight is 0 in every row"},
    {"routine s02611 E_ppm tpmghg", "its condition fails or its weight is 0 in every row"},
    {"routine s02612 E_ppm tpm", "its condition fails or its weight is 0 in every row"},
    {"equation E_tgdA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_tgmA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s02641 E_qes1 qes", "its weight or condition on EVFB is 0 or fails where used"},
    {"equation E_qes2A", "no rows: a scalar switch picks all or none of GLNDALL_GREG (c00007 = 1 takes GLNDALL_MREG), so one of the two forms is empty in any database"},
    {"equation E_qes3", "no rows: S011 empty in the data"},
    {"equation E_tfeA", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"equation E_pfe3", "no rows: S011 empty in the data"},
    {"equation E_peb1", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s02670 E_peb3 peb", "its weight or condition on EVFB is 0 or fails where used"},
    {"routine s02672 E_ke kb", "its weight or condition on INVKERATIO is 0 or fails where used"},
    {"equation E_roreA", "no rows: a scalar switch picks all or none of GTPINV_REG (DIXONFIX (c00023) = 1 takes DIXINV_REG), so one of the two forms is empty in any database"},
    {"equation E_qinvA", "no rows: a scalar switch picks all or none of GTPINV_REG GWorld (DIXONFIX (c00023) = 1 takes DIXINV_REG; c00007 = 1 takes MWorld), so one of the two forms is empty in any database"},
    {"equation E_globalcgdsA", "no rows: a scalar switch picks all or none of GWorld (c00007 = 1 takes MWorld), so one of the two forms is empty in any database"},
    {"routine s02711 E_del_taxrfu1 peb", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s02712 E_del_taxrfu1 qfe", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s02713 E_del_taxrfu1 y", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s02716 E_del_taxriu1 pds", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s02718 E_del_taxriu1 pms", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"equation E_del_taxrpc1a", "no rows: S104 empty in the data"},
    {"routine s02764 E_del_taxrexp pds", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"equation E_qinvB", "no rows: a scalar switch picks all or none of GTPINV_REG (DIXONFIX (c00023) = 1 takes DIXINV_REG), so one of the two forms is empty in any database"},
    {"equation E_qpd2", "no rows: S105 empty in the data"},
    {"equation E_qpm2", "no rows: S105 empty in the data"},
    {"routine s03163 E_qoA qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03179 E_qoB qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03195 E_qoC qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03211 E_qoD qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03227 E_qoE qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03243 E_qoF qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03259 E_qoG qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03275 E_qoH qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03291 E_qoI qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03307 E_qoJ qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03323 E_qoK qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03339 E_qoL qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03355 E_qoM qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03371 E_qoN qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03387 E_qoO qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03403 E_qoP qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03419 E_qoQ qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03435 E_qoR qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03451 E_qoS qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03467 E_qoT qo", "its condition (the output total of MAKES not above 0) fails everywhere"},
    {"routine s03478 E_p_landsupplyA p_lprice", "its weight or condition on LANDELAST is 0 or fails where used"},
    {"routine s03492 E_p_lprice pe", "its weight or condition on LANDTYPES is 0 or fails where used"},
    {"routine s03502 E_d_z3 p_landsupply", "its weight or condition on LANDSUPPLY LANDSUPPLYI COEF_B1 COEF_Z3 is 0 or fails where used"},
    {"routine s03503 E_d_z3 d_b1", "its weight or condition on LANDSUPPLY LANDSUPPLYI COEF_G1 COEF_Z3 is 0 or fails where used"},
    {"routine s03504 E_d_z3 d_g1", "its weight or condition on COEF_B1 COEF_Z3 is 0 or fails where used"},
    {"routine s03516 E_pebB qfe", "its weight or condition on EVFB is 0 or fails where used"},
    {"routine s03538 E_qcetland qe", "its condition fails or its weight is 0 in every row"},
    {"equation E_bres", "no rows: S895 empty in the data"},
    {"equation E_pds6", "no rows: S895 empty in the data"},
    {"equation E_qdsTup", "no rows: S895 empty in the data"},
    {"equation E_qxsTup", "no rows: S895 empty in the data"},
    {"equation E_pdsTup", "no rows: res_Mreg2 empty in the data"},
    {"equation E_bresTup", "no rows: res_Mreg2 empty in the data"},
    {"equation E_qca2", "no rows: RES_COMM ACTS_AGRI empty in the data"},
    {"equation E_qca3", "no rows: ACTS_AGRI empty in the data"},
    {"routine s03623 E_d_EI zero2one", "its weight or condition on EI DUM c01062 is 0 or fails where used"},
    {"routine s03624 E_d_EI MACCtax0", "its weight or condition on EI DUM c01063 is 0 or fails where used"},
    {"routine s03639 E_MACC c_CEMAC", "its weight or condition on MACCtax is 0 or fails where used"},
    {"routine s03644 E_aomac_G c_MACC", "its weight or condition on VFP_TOP_G DUM MACC is 0 or fails where used"},
    {"routine s03647 E_aomac_D c_MACC", "its weight or condition on VFP_TOP_D DUM MACC is 0 or fails where used"},
    {"routine s03673 E_p_EMIS_DF xghg", "the emission condition fails everywhere"},
    {"routine s03676 E_p_EMIS_G1 xghg", "the emission condition fails everywhere"},
    {"routine s03679 E_p_EMIS_G2 xghg", "the emission condition fails everywhere"},
    {"routine s03682 E_p_EMIS_G3 xghg", "the emission condition fails everywhere"},
    {"equation E_d_NOMCTAX3", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s03721 E_DVCO2TRA1 d_NOMCTAX", "its weight or condition on EMISREG_T EMISRQ is 0 or fails where used"},
    {"equation E_DVCO2TRA3", "no rows: a scalar switch picks all or none of GREG (c00007 = 1 puts every region in MREG), so one of the two forms is empty in any database"},
    {"routine s03741 E_ETAXREVD xghgd", "its weight or condition on QGHGXD ETAXRATE is 0 or fails where used"},
    {"routine s03744 E_ETAXREVM xghgm", "its weight or condition on QGHGXM ETAXRATE is 0 or fails where used"},
    {"routine s03757 E_tfdghg pds", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03758 E_tfdghg qfd", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03760 E_tfdghg tfd", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03763 E_tfmghg pms", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03764 E_tfmghg qfm", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03766 E_tfmghg tfm", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03769 E_tpdghg pds", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03770 E_tpdghg qpd", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03771 E_tpdghg qpda", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03772 E_tpdghg ppdb", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03774 E_tpdghg tpd", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03777 E_tpmghg pms", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03778 E_tpmghg qpm", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03779 E_tpmghg qpma", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03780 E_tpmghg ppmb", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03782 E_tpmghg tpm", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03785 E_tgdghg pds", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03786 E_tgdghg qgd", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03788 E_tgdghg tgd", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03791 E_tgmghg pms", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03792 E_tgmghg qgm", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03794 E_tgmghg tgm", "greenhouse-gas tax weights 0 in the data"},
    {"routine s03822 E_qmargm pds", "its weight or condition on VMARGMB c01118 QMRMSHR is 0 or fails where used"},
    {"routine s03825 E_qmargd pds", "its weight or condition on VMARGDB c01118 QMRDSHR is 0 or fails where used"},
    {"routine s03892 E_pds3 pds", "its weight or condition on MAKES is 0 or fails where used"},
    {"routine s03938 E_del_vtaxrev qfd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03940 E_del_vtaxrev qfm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03945 E_del_vtaxrev peb", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03951 E_del_vtaxrev qgd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03952 E_del_vtaxrev qgm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03955 E_del_vtaxrev qpd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03956 E_del_vtaxrev qpda", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03958 E_del_vtaxrev qpm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03959 E_del_vtaxrev qpma", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03961 E_del_vtaxrev ppd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03963 E_del_vtaxrev ppm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03981 E_DEL_ptaxrev peb", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03989 E_DEL_ptaxrev ppd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s03991 E_DEL_ptaxrev ppm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04000 E_del_qtaxrev qfd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04001 E_del_qtaxrev qfm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04005 E_del_qtaxrev qgd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04006 E_del_qtaxrev qgm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04007 E_del_qtaxrev qpd", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04008 E_del_qtaxrev qpda", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04009 E_del_qtaxrev qpm", "tax values 0 in the base data (purchasers' and basic prices equal)"},
    {"routine s04010 E_del_qtaxrev qpma", "tax values 0 in the base data (purchasers' and basic prices equal)"},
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
  EXPECT_EQ(r.generic_records, 545);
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

TEST_F(FencovReady, NothingUnreachedBeyondTheKnownList) {
  const fencov::Report r = report();
  std::string fresh, gone;
  for (const std::string& u : r.unreached)
    if (!known_unreached().count(u)) fresh += "  " + u + "\n";
  for (const auto& [key, why] : known_unreached())
    if (std::find(r.unreached.begin(), r.unreached.end(), key) == r.unreached.end()) gone += "  " + key + "\n";
  EXPECT_EQ(fresh, "") << "unreached and not in the known list";
  if (!gone.empty()) std::cout << "reached now, to be taken out of the known list:\n" << gone;
}

}  // namespace
