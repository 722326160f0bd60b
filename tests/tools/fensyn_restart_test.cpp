// The step after an update against a run started from the updated data files, on the synthetic
// database: the left-hand sides that the classic step prints under debug switch 170, compared entry by
// entry (lhscond's comparison); Johansen runs chained on their updated data against Euler in as many
// steps, compared by their updated data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/har_contents.hpp"
#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace {

using FensynRestart = fensyn_fixtures::ReadyTest;

// The Command file's shocks: every exogenous component of a percentage-change price or value by
// `prices` percent (a nominal change) and the population by `population` percent (a real one, so
// that shares move too); the ready Command file's own shocks left out.
std::string shocks(const std::string& cmf, const fensyn::Simulation& sim, const char* prices, const char* population) {
  std::string out;
  std::istringstream in(cmf);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("exogenous ", 0) != 0) continue;
    std::istringstream words(line.substr(10));
    std::string name;
    words >> name;
    std::string components, w;
    while (words >> w && w != ";") components += " " + w;
    for (const fensyn::VariableData& v : sim.variables) {
      if (v.name != name || v.kind != 'p') continue;
      const char t = fensyn::homogeneity_type(sim, v.number);
      if (t == 'p' || t == 'v') out += "shock " + name + components + " = uniform " + prices + " ;\n";
    }
  }
  return out + "shock pop = uniform " + population + " ;\n";
}

// The Command file with its method, the classic LU road and the shocks given.
std::string command_file(const std::string& cmf, const std::string& method, const std::string& shock_lines) {
  std::string out;
  std::istringstream in(fensyn_fixtures::with_method(cmf, method + "KestralLU = no ;\nequations file = syn ;\n"));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("shock ", 0) != 0) out += line + "\n";
  return out + shock_lines;
}

// The equations whose rows in the second step may differ from the restarted run's first, each with
// the coefficients set on the first pass only that its entries are built from and why they differ.
// A block outside this list is a difference no first-pass coefficient accounts for.
const std::map<std::string, const char*> kFirstPassRows = {
    // EI, the emissions per value of the input that emits them, is a level moved by d_EI alone after
    // the first pass; the restarted run works it out from the updated values (1 percent lower after a
    // 1 percent rise in prices). QGHGX, the emissions, gates the entry.
    {"E_aghgg", "EI (1060), QGHGX (1054)"},
    // The region's emission quota EMISRQ starts as its emissions EMISREG_T and keeps that value (no
    // update moves it), while EMISREG_T is worked out again from the updated emissions: the gap, 0 in
    // the restarted run, weighs d_NOMCTAX.
    {"E_DVCO2TRA1", "EMISRQ (1092), EMISREG_T (1076)"},
    {"E_p_EMISRQ_T", "EMISRQ (1092), EMISRQ_T (1093)"},
    // The food quantities per head and the food budget are copied on the first pass and then
    // updated by their own changes; the restarted run copies them again from the data.
    {"E_qfbdg", "Q_FBDG (287), NQPC_PEQ (285) from QPC_PEQ (284), FLTR_FCHNL (286)"},
    {"E_apfbdgs", "QPC_PEQ (284)"},
    {"E_tfbdgs", "QPC_PEQ (284)"},
    // The abatement curve's intercept is a share of the first pass's emissions; CEMAC a level.
    {"E_MACC", "CEMAC (1064), intercept (1067)"},
    // The tax levels start as the data's tax powers (purchasers' over basic values) and then follow
    // the powers' changes, while the values follow their own updates: the entries 1 - level x basic /
    // purchasers' value part by some 1e-5 in the run and stay at 1e-8 in the restarted one.
    {"E_tgdghg", "TGD_L (1110)"},
    {"E_tgmghg", "TGM_L (1112)"},
    {"E_tpdghg", "TPD_L (1106)"},
    {"E_tpmghg", "TPM_L (1108)"},
    {"E_toghg", "TO_L (1114)"},
    // The land by type, the land supply and its curve's parameters: first-pass levels moved by the
    // supply's change.
    {"E_p_lprice", "LANDTYPES (1004)"},
    {"E_d_z3", "LANDSUPPLY (1005), COEF_A1 (1018), COEF_B1 (1019), COEF_Z3 (1025)"},
    {"E_p_landsupplyB", "LANDSUPPLY (1005), COEF_A1 (1018), COEF_B1 (1019), COEF_Z3 (1025)"},
    // The land-use nest's values, worked out on the first pass and then updated; their shares are
    // worked out from them on every pass (a rounding's difference, from scale 3 on).
    {"E_pcetlandB", "CETLANDVA (1031)"},
    // The emissions by source and user and their totals over the gases, first-pass levels updated
    // by their changes (the totals to within a rounding).
    {"E_ETAXREVD", "QGHGXD (1055)"},
    {"E_ETAXREVM", "QGHGXM (1056)"},
    {"E_xghg", "QGHGXD (1055), QGHGXM (1056)"},
    {"E_xghg_g", "QGHGX (1054), QGHGX_G (1057)"},
    {"E_xghgd_g", "QGHGXD (1055), QGHGXD_G (1058)"},
    {"E_xghgm_g", "QGHGXM (1056), QGHGXM_G (1059)"},
};

// The shocks of the restart runs: the whole shock of Euler in two steps and the first step's share
// of it (x / 2 of a percentage shock x). The nominal shock moves every exogenous price and value
// and the population a little; the real ones move the shares that a nominal shock leaves alone, so
// that an update that gets a share's weights wrong shows too.
struct RestartShock {
  const char* name;
  std::string whole, first_step;
};
std::vector<RestartShock> restart_shocks(const std::string& cmf, const fensyn::Simulation& sim) {
  return {{"nominal", shocks(cmf, sim, "2", "0.02"), shocks(cmf, sim, "1", "0.01")},
          {"technology", "shock afall = uniform 1 ;\n", "shock afall = uniform 0.5 ;\n"},
          {"tariff", "shock tms(\"c1\",\"r2\",\"r1\") = -10 ;\n", "shock tms(\"c1\",\"r2\",\"r1\") = -5 ;\n"}};
}

// Euler in two steps, one step of the first step's shock, and a run of one step started from that
// run's updated files, in folders under d. The first step's printed left-hand side is the Equations
// file's under the closure; the second step's is the restarted run's first, entry for entry as
// printed, but where the entry is built from a coefficient that the statement program sets on the
// first pass only (in the run it keeps its first value or its update, where the restarted run works
// it out again from the updated data) or from one worked out from such a coefficient, in the rows
// listed above: the updated files hold what the run holds, and every later formula pass works out
// the rest as the first pass of a new run does. Before the compiled routines' coefficients were
// worked out on every pass, the second step also kept first-pass shares and nest values.
void expect_second_step_is_restarted_first(const std::string& shared, const std::string& cmf,
                                           const fensyn::Simulation& sim, const RestartShock& shock,
                                           const std::string& d) {
  SCOPED_TRACE(shock.name);
  const std::string two = d + "/two", one = d + "/one", again = d + "/again";
  std::filesystem::create_directories(d);
  for (const std::string& f : {two, one, again}) fensyn_fixtures::copy_ready(shared, f);
  make_file(two + "/syn.cmf", command_file(cmf, "method = euler ;\nsteps = 2 ;\n", shock.whole));
  make_file(one + "/syn.cmf", command_file(cmf, "method = euler ;\nsteps = 1 ;\n", shock.first_step));
  make_file(again + "/syn.cmf", file_bytes(one + "/syn.cmf"));
  for (const std::string& f : {two, one}) {
    const test_support::ProgramRun r = test_support::run_program(f + "/fenmor", f, {"-deb=170", "-cmf", "syn.cmf"});
    ASSERT_EQ(r.status, 0) << f << ": " << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    make_file(f + "/out.txt", r.out);
  }
  for (const char* f : {"base", "switch"})
    std::filesystem::copy_file(one + "/" + f + "_upd.har", again + "/" + f + ".har", std::filesystem::copy_options::overwrite_existing);
  const test_support::ProgramRun r = test_support::run_program(again + "/fenmor", again, {"-deb=170", "-cmf", "syn.cmf"});
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  make_file(again + "/out.txt", r.out);

  const std::vector<lhscond::Matrix> steps = lhscond::read_printed_lhs(two + "/out.txt");
  ASSERT_EQ(steps.size(), 2u);
  const lhscond::Matrix first = lhscond::read_equations_file(two + "/syn.eq4", two + "/syn.cmf");
  const lhscond::Labels labels = lhscond::equations_file_labels(again + "/syn.eq4", again + "/syn.cmf");
  const lhscond::Difference same = lhscond::compare(steps[0], first, labels, 0.0);
  EXPECT_EQ(same.differing, 0) << same.blocks.front().row << " " << same.blocks.front().column;
  EXPECT_EQ(same.alone, (std::pair<std::int64_t, std::int64_t>{0, 0}));

  const std::vector<lhscond::Matrix> restarted = lhscond::read_printed_lhs(again + "/out.txt");
  ASSERT_EQ(restarted.size(), 1u);
  // The compiled routines' coefficients from the model's tables, the generic records' from the run's
  // auxiliary statement file.
  lhscond::FirstPass fp = lhscond::first_pass_coefficients(FENMOR_SOURCE_DIR);
  lhscond::add_generic_records(fp, fensyn::read_generic_records(again + "/fenmor.axs"),
                               fensyn::read_equations_file(again + "/syn.eq4"));
  std::set<std::pair<std::string, std::string>> generic_first_pass;  // the same from the description
  for (const fensyn::EquationData& e : sim.equations)
    for (const fensyn::BlockData& b : e.blocks)
      if (b.generic && b.coef > 0 && fp.origin.count(b.coef))
        generic_first_pass.insert({e.name, sim.variables.at(static_cast<std::size_t>(b.variable - 1)).name});
  // Any difference at all counts: an entry that no first-pass coefficient builds is the restarted
  // run's to the last printed digit.
  const lhscond::Difference d0 = lhscond::compare(steps[1], restarted[0], labels, 0.0);
  std::ostringstream report;
  lhscond::print_difference(d0, 0.0, report, &fp);
  // The first-pass coefficients move with the shocks: some entries differ beyond single precision.
  EXPECT_GT(lhscond::compare(steps[1], restarted[0], labels, 1e-6).differing, 0) << report.str();
  for (const lhscond::Difference::Block& b : d0.blocks) {
    EXPECT_TRUE(kFirstPassRows.count(b.equation)) << b.equation << " " << b.variable << " is not listed\n" << report.str();
    EXPECT_FALSE(fp.built_from(b.equation, b.variable).empty())
        << b.equation << " " << b.variable << " (listed for " << (kFirstPassRows.count(b.equation) ? kFirstPassRows.at(b.equation) : "nothing")
        << ")\n" << report.str();
  }
  for (const auto& [equation, variable] : generic_first_pass)
    EXPECT_FALSE(fp.built_from(equation, variable).empty()) << equation << " " << variable << " (a generic record)";
  // Every block that differs is built from one, the generic records too (E_xghg's on xghgd and xghgm
  // counted as built from none before).
  EXPECT_NE(report.str().find("\nblocks that differ built from no coefficient set on the first pass only: 0\n"),
            std::string::npos)
      << report.str();
}

TEST_F(FensynRestart, TheSecondStepsLeftHandSideIsTheRestartedRunsFirst) {
  const fensyn_fixtures::ReadySimulation ready = fensyn_fixtures::ready_simulation();
  for (const RestartShock& s : restart_shocks(cmf, ready.db.simulation))
    expect_second_step_is_restarted_first(shared, cmf, ready.db.simulation, s, dir.file(s.name));
}

// The same at scale 2: six regions, twice the commodities and activities, and the rows that
// only some of them take (the abatement curves', the land supply's).
TEST_F(FensynRestart, TheSecondStepsLeftHandSideIsTheRestartedRunsFirstAtScaleTwo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "nine runs at scale 2 run in the optimised build only";
#endif
  const std::string two = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  ASSERT_EQ(test_support::load_run(two, "step").status, 0) << test_support::load_run(two, "step").out;
  ASSERT_EQ(file_bytes(two + "/repair.status"), "0\n") << file_bytes(two + "/repair.out");
  const std::string closure = file_bytes(two + "/ready/syn.cmf");
  fensyn::Sizes sizes;
  sizes.scale = 2;
  const fensyn_fixtures::ReadySimulation ready = fensyn_fixtures::ready_simulation(sizes);
  for (const RestartShock& s : restart_shocks(closure, ready.db.simulation))
    expect_second_step_is_restarted_first(two, closure, ready.db.simulation, s, dir.file(s.name));
}

// The updated data's headers that a chain of Johansen runs may leave apart from Euler in as many
// steps, each with the coefficients set on the first pass only that part them: in the Euler run they
// keep their first-pass values moved by their own changes, where each run of the chain works them out
// again from the data it starts from.
const std::map<std::string, const char*> kFirstPassHeaders = {
    // INCOME moves by y, which the government's tax levels TGD_L (1110) and TGM_L (1112) weigh
    // (E_tgdghg, E_tgmghg: 1 - level x basic / purchasers' value, 0 at the data and some 1e-3 after
    // an update in the Euler run); 5e-6 apart since E_del_taxrgc carries the purchase taxes' revenue
    // (over 1e-5 before).
    {"C075", "INCOME (75): TGD_L (1110), TGM_L (1112)"},
    // DQGHGX moves by xghg, the emissions' domestic and imported parts weighed by QGHGXD (1055) and
    // QGHGXM (1056) (E_xghg): the Euler run moves them by their own quantities, a chained run splits
    // the emissions again by the values, whose prices the tariff cut moves apart.
    {"C0T9", "DQGHGX (1053): QGHGXD (1055), QGHGXM (1056)"},
};

// The largest difference of two values over the larger magnitude, by header, of the real headers two
// files share.
std::map<std::string, double> relative_differences(const std::string& a, const std::string& b) {
  const test_support::HarContents x = test_support::read_har_contents(a), y = test_support::read_har_contents(b);
  std::map<std::string, double> out;
  for (const auto& [name, values] : x.reals) {
    const auto other = y.reals.find(name);
    EXPECT_TRUE(other != y.reals.end()) << b << " lacks " << name;
    if (other == y.reals.end()) continue;
    EXPECT_EQ(values.size(), other->second.size()) << name;
    double worst = 0.0;
    for (std::size_t i = 0; i < std::min(values.size(), other->second.size()); ++i) {
      const double u = values[i], v = other->second[i], scale = std::max(std::fabs(u), std::fabs(v));
      if (scale > 0.0) worst = std::max(worst, std::fabs(u - v) / scale);
    }
    out[name] = worst;
  }
  return out;
}

// A tariff cut of 10 percent by Euler in three steps against three Johansen runs, each started from
// the updated data of the one before and shocked by Euler's share for its step: step k of n takes
// 100 x / ((k - 1) x + 100 n) percent, the same change of the tariff's power in every step. The
// updated data agree within single precision's rounding but in the headers listed above. A chain
// shocked by a third each (compounding to 10.03 percent), or an Euler run whose steps the program
// shared otherwise, parts from it by 1e-4 and more in many headers; before an update wrote what the
// run held, the chain parted in that update's header.
TEST_F(FensynRestart, ThreeChainedJohansenRunsAreEulerInThreeSteps) {
  constexpr float cut = -10.0F;
  const auto statement = [](float x) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "shock tms(\"c1\",\"r2\",\"r1\") = %.9g ;", static_cast<double>(x));
    return std::string(buf);
  };
  const std::string euler = dir.file("euler");
  fensyn_fixtures::copy_ready(shared, euler);
  make_file(euler + "/syn.cmf", fensyn_fixtures::with_shock(cmf, "method = euler ;\nsteps = 3 ;\n", statement(cut)));
  const test_support::ProgramRun e = test_support::run_program(euler + "/fenmor", euler, {"-cmf", "syn.cmf"});
  ASSERT_EQ(e.status, 0) << e.out.substr(e.out.size() > 3000 ? e.out.size() - 3000 : 0);
  std::string last;
  for (int k = 1; k <= 3; ++k) {
    const std::string d = dir.file("chain" + std::to_string(k));
    fensyn_fixtures::copy_ready(shared, d);
    if (!last.empty())
      for (const char* f : {"base", "switch"})
        std::filesystem::copy_file(last + "/" + f + "_upd.har", d + "/" + f + ".har",
                                   std::filesystem::copy_options::overwrite_existing);
    const double x = cut;
    const float share = static_cast<float>(100.0 * x / ((k - 1) * x + 300.0));
    make_file(d + "/syn.cmf", fensyn_fixtures::with_shock(cmf, "method = johansen ;\n", statement(share)));
    const test_support::ProgramRun r = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
    ASSERT_EQ(r.status, 0) << k << ": " << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    last = d;
  }
  for (const char* f : {"base_upd.har", "switch_upd.har"}) {
    const std::map<std::string, double> diff = relative_differences(euler + "/" + f, last + "/" + f);
    EXPECT_GT(diff.size(), 10u) << f;
    for (const auto& [name, worst] : diff) {
      if (kFirstPassHeaders.count(name)) {
        // The first-pass coefficients part the chain from Euler: the list still says why.
        EXPECT_GT(worst, 1e-6) << name << " (" << kFirstPassHeaders.at(name) << ") no longer differs";
        EXPECT_LT(worst, 1e-2) << name;
      } else {
        EXPECT_LT(worst, 1e-6) << f << " " << name << " is not listed";
      }
    }
  }
}

}  // namespace
