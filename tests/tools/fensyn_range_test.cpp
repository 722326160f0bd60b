// Required ranges on the synthetic database: the coefficients whose updated values the update groups
// test carry "GE 0" in the table file, their initial values are tested at the end of the first
// formula pass and their updated values after each update, so that a shock that drives a flow
// below zero stops the run instead of writing it into the updated data.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "model/updates/fenmor_updates.hpp"
#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"

namespace {

using fensyn_fixtures::with_shock;

std::string tail(const std::string& s) { return s.substr(s.size() > 4000 ? s.size() - 4000 : 0); }

const axgen::Header& header(const axgen::Files& f, std::string_view name) {
  const axgen::Header* h = f.header(name);
  if (h == nullptr) throw std::runtime_error("no header " + std::string(name));
  return *h;
}

// Each coefficient that an update group tests has one restriction, "GE0", at the place its "CSRP"
// entry gives; every other coefficient has none.
using FensynRanges = fensyn_fixtures::FilesTest;

TEST_F(FensynRanges, TheTableFileGivesEachRangeTestedCoefficientGeZero) {
  const fensyn_fixtures::ReadySimulation s = fensyn_fixtures::ready_simulation();
  std::filesystem::create_directories(dir.file("db"));
  const fensyn::Written w = fensyn::generate(s.program, s.db, dir.file("db"));
  const std::vector<std::int32_t>& csrp = header(w.files, "CSRP").ints;
  const std::vector<std::string>& csrt = header(w.files, "CSRT").strings;
  ASSERT_EQ(csrp.size(), s.db.coefs.size());
  ASSERT_EQ(header(w.files, "TPCR").ints, std::vector<std::int32_t>{static_cast<std::int32_t>(csrt.size())});
  int tested = 0;
  for (const update_pass::Group& g : fenmor_updates::group_tables())
    for (const update_pass::Routine& r : g.routines)
      if (r.range_test) {
        EXPECT_TRUE(fensyn::range_tested(r.csno)) << r.name;
      }
  for (std::size_t c = 0; c < csrp.size(); ++c) {
    const std::string& name = s.db.coefs[c].name;
    if (!fensyn::range_tested(static_cast<std::int32_t>(c + 1))) {
      EXPECT_EQ(csrp[c], 0) << name;
      continue;
    }
    ++tested;
    ASSERT_GT(csrp[c], 0) << name;
    ASSERT_LE(static_cast<std::size_t>(csrp[c]) + 2, csrt.size()) << name;
    const std::size_t at = static_cast<std::size_t>(csrp[c]) - 1;
    EXPECT_EQ(csrt[at] + csrt[at + 1] + csrt[at + 2], "GE0") << name;
  }
  // The groups' tests: 3 + 14 + 11 + 1 + 5 with their returns, VTMFSD and QRDP at the groups' ends.
  EXPECT_EQ(tested, 36);
  EXPECT_TRUE(fensyn::range_tested(32));   // VDFB
  EXPECT_TRUE(fensyn::range_tested(34));   // VDFP, tested at the head of the next group
  EXPECT_FALSE(fensyn::range_tested(36));  // EVOS: its update has no test
}

using FensynRangeRun = fensyn_fixtures::ReadyTest;

struct ShockCase {
  const char* name;
  const char* statements;
  const char* shock;  // empty: the Command file's own
  int status;
  const char* text;    // in the output
  const char* absent;  // not in the output
};

// The example's own shocks and a 2% population growth pass every test. A population cut of 99, 100
// or 150 percent drives flows below zero: with the updated values tested (after each step but the
// first, whose initial test stands for it) the run stops with the message; by Johansen's method, whose
// one update follows the initial test, the extrapolated values are tested and, by default, warned
// about. Under automatic accuracy each failure redoes the subinterval, shorter, down to the minimum
// (a tenth here, so that the run stays short). The multi-step cuts go in sixteenths: in eighths on the
// default data (in halves on the accounts as generated, --unbalanced-profits) the first step's cut takes a
// region's income to nothing, since E_del_qtaxrev weighs the population by GDP, and the second step's
// matrix is structurally singular ("E-LHS structurally singular") before any tested flow falls below
// zero.
const ShockCase kShocks[] = {
    {"example", "method = johansen ;\n", "", 0, " (Checking that values of 'VDFB' are in the required range.)",
     "fails since"},
    {"population2", "method = euler ;\nsteps = 4 ;\nrange test updated values = both ;\nassertions = warn ;\n",
     "shock pop = uniform 2 ;", 0, "(Will range test both updated and extrapolated values.)", "fails since"},
    {"population-99", "method = euler ;\nsteps = 16 ;\nrange test updated values = updated ;\nassertions = warn ;\n",
     "shock pop = uniform -99 ;", 1, "(E-Updated value out of range)", "completed without"},
    {"population-100", "method = euler ;\nsteps = 16 ;\nrange test updated values = both ;\nassertions = warn ;\n",
     "shock pop = uniform -100 ;", 1, "(E-Updated value out of range)", "completed without"},
    {"population-150", "method = gragg ;\nsteps = 16 ;\nrange test updated values = updated ;\nassertions = warn ;\n",
     "shock pop = uniform -150 ;", 1, "(E-Updated value out of range)", "completed without"},
    {"johansen-99", "method = johansen ;\nassertions = warn ;\n", "shock pop = uniform -99 ;", 0,
     "%% Test that extrapolated values of VDFB GE 0 fails since", "completed without warnings"},
    {"automatic-99", "method = euler ;\nsteps = 1 2 3 ;\nautomatic accuracy = yes ;\nminimum subinterval length = 0.1 ;\n"
     "assertions = warn ;\n",
     "shock pop = uniform -99 ;", 1, " Redoing this subinterval.", "completed without"},
};

TEST_F(FensynRangeRun, ShocksThatDriveAFlowBelowZeroStopWithTheRangeMessage) {
  for (const ShockCase& c : kShocks) {
    SCOPED_TRACE(c.name);
    const std::string d = dir.file(c.name);
    fensyn_fixtures::copy_ready(shared, d);
    make_file(d + "/syn.cmf", *c.shock ? with_shock(cmf, c.statements, c.shock) : fensyn_fixtures::with_method(cmf, c.statements));
    const test_support::ProgramRun r = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
    EXPECT_EQ(r.status, c.status) << tail(r.out);
    EXPECT_NE(r.out.find(c.text), std::string::npos) << tail(r.out);
    EXPECT_EQ(r.out.find(c.absent), std::string::npos) << tail(r.out);
    // The initial values pass.
    EXPECT_NE(r.out.find(" (Checking that values of 'QRDP' are in the required range.)"), std::string::npos);
    EXPECT_EQ(r.out.find("%% Test that initial values of "), std::string::npos) << tail(r.out);
    if (c.status != 0) {
      EXPECT_NE(r.out.find("%% Test that updated values of "), std::string::npos) << tail(r.out);
    }
  }
}

// A negative firms' purchase in the base data fails the test of the initial values: with the test
// asked for, the run stops at the end of the first formula pass.
TEST_F(FensynRangeRun, ANegativeInitialFlowStopsWithCoeffOutOfRange) {
  fensyn_fixtures::ReadySimulation s = fensyn_fixtures::ready_simulation();
  fensyn::CoefData& vdfb = s.db.coef(32);
  ASSERT_EQ(vdfb.name, "VDFB");
  ASSERT_GT(vdfb.reals.at(0), 0.0F);
  vdfb.reals[0] = -vdfb.reals[0];
  const std::string d = dir.file("negative");
  std::filesystem::create_directories(d);
  fensyn::generate(s.program, s.db, d);
  fensyn::place_program(FENMOR_BINARY, d);
  // The data checks that the sign breaks only warn, so that the range test is reached; by default it
  // warns too.
  const std::string own = file_bytes(d + "/syn.cmf");
  make_file(d + "/syn.cmf", fensyn_fixtures::with_method(own, "method = johansen ;\nassertions = warn ;\n"));
  const test_support::ProgramRun warned = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
  EXPECT_NE(warned.out.find("%% Test that initial values of VDFB GE 0 fails since"), std::string::npos) << tail(warned.out);
  EXPECT_EQ(warned.out.find("(E-Coeff out of range)"), std::string::npos);
  make_file(d + "/syn.cmf", fensyn_fixtures::with_method(own, "method = johansen ;\nassertions = warn ;\nrange test initial values = yes ;\n"));
  const test_support::ProgramRun r = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
  // A problem of the data, not of the program: status 1 and no report of an internal error.
  EXPECT_EQ(r.status, 1) << tail(r.out);
  EXPECT_NE(r.out.find("%% Test that initial values of VDFB GE 0 fails since"), std::string::npos) << tail(r.out);
  EXPECT_NE(r.out.find("(E-Coeff out of range)"), std::string::npos) << tail(r.out);
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << tail(r.out);
}

}  // namespace
