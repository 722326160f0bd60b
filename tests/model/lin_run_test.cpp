// Whole runs of the linear test model through the main program: a Johansen and an Euler run, each
// ending with status 0 and a Solution file, the results against the model's closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/model/lin/lin_run_fixture.hpp"

namespace {

using lin_run::LinRun;
using lin_run::closed;
using lin_run::closure;
using lin_run::lin_description;

TEST_F(LinRun, JohansenAndEulerRunsEndWithTheClosedForm) {
  struct Case {
    const char* what;
    const char* statements;      // method and steps
    double (*p)(double a);       // the expected change of p for elasticity a
  };
  const Case cases[] = {
      {"Johansen", "method = johansen ;\n", [](double a) { return closed(a, 0); }},
      {"Euler 1", "method = euler ;\nsteps = 1 ;\n", [](double a) { return closed(a, 1); }},
      {"Euler 2", "method = euler ;\nsteps = 2 ;\n", [](double a) { return closed(a, 2); }},
      {"Euler 4", "method = euler ;\nsteps = 4 ;\n", [](double a) { return closed(a, 4); }},
      // Euler's error falls as 1/n: the extrapolation of the 2- and 4-step runs is 2 S4 - S2.
      {"Euler 2 4 extrapolated", "method = euler ;\nsteps = 2 4 ;\n",
       [](double a) { return 2.0 * closed(a, 4) - closed(a, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    const int status = run_program(c.statements + closure);
    ASSERT_EQ(status, 0) << out();
    ASSERT_TRUE(std::filesystem::exists(dir.file("lin.sl4"))) << out();
    // The cumulative solution holds the endogenous p, region by region; the updated copy of V is
    // V moved by p (with extrapolation, the end of the subinterval extrapolates the updated data too).
    const double p1 = c.p(2.0), p2 = c.p(3.0);
    const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
    ASSERT_EQ(cums.size(), 2u) << out();
    EXPECT_NEAR(cums[0], p1, 1e-5 * p1);
    EXPECT_NEAR(cums[1], p2, 1e-5 * p2);
    const std::vector<float>& v = test_support::stored_updates[1].r;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 1.5 * (1.0 + p1 / 100.0), 1e-5 * 1.5);
    EXPECT_NEAR(v[1], 4.0 * (1.0 + p2 / 100.0), 1e-5 * 4.0);
  }
}

// A subtotal of the shock to x in region 1: p in region 1 moves with it alone, p in region 2 not
// at all; the cumulative solution is that of the run without it.
TEST_F(LinRun, ASubtotalOfOneShockHoldsItsOwnEffect) {
  for (const char* method : {"method = johansen ;\n", "method = euler ;\nsteps = 2 ;\n"}) {
    SCOPED_TRACE(method);
    fresh_row();
    fresh();
    const int status = run_program(std::string(method) + closure + "subtotal x 1 = North shock ;\n");
    ASSERT_EQ(status, 0) << out();
    const std::int32_t n = std::string(method).find("euler") != std::string::npos ? 2 : 0;
    const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
    const std::vector<float> sub = header_values(dir.file("lin.sl4"), "001S");
    ASSERT_EQ(cums.size(), 2u) << out();
    ASSERT_EQ(sub.size(), 2u) << out();
    EXPECT_NEAR(cums[0], closed(2.0, n), 1e-5 * closed(2.0, n));
    EXPECT_NEAR(cums[1], closed(3.0, n), 1e-5 * closed(3.0, n));
    EXPECT_NEAR(sub[0], cums[0], 1e-5 * cums[0]);
    EXPECT_NEAR(sub[1], 0.0f, 1e-6);
  }
}

// The classic solver with the equations matrix sharing memory with the simulation arrays (with and
// without the coefficients sharing it too): the solve work arrays take their full size for each
// factorisation, and the results are those of the closed form, as without sharing.
TEST_F(LinRun, TheClassicSolverSharingMemoryGivesTheClosedForm) {
  for (const char* sharing : {"", "share_memory yes ;\n", "share_memory yes ;\nshare_memory no_coeff ;\n"}) {
    for (const char* method : {"method = euler ;\nsteps = 3 ;\n", "method = gragg ;\nsteps = 2 4 6 ;\n"}) {
      SCOPED_TRACE(std::string(sharing) + method);
      fresh_row();
      fresh();
      ASSERT_EQ(run_program(std::string("KestralLU = no ;\n") + sharing + method + closure), 0) << out();
      // Three Euler steps, or the levels solution that the extrapolation reaches.
      const bool euler = std::string(method).find("euler") != std::string::npos;
      const auto want = [&](double a) { return euler ? closed(a, 3) : 100.0 * (std::pow(1.1, a) - 1.0); };
      const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
      ASSERT_EQ(cums.size(), 2u) << out();
      EXPECT_NEAR(cums[0], want(2.0), 1e-4 * want(2.0));
      EXPECT_NEAR(cums[1], want(3.0), 1e-4 * want(3.0));
    }
  }
}

// The model with p's own entries from a coefficient that is zero in region 2: the left-hand side has
// an empty column.
std::string singular_description() {
  std::string d = lin_description();
  d.replace(d.find("term E_P p const 1"), 18, "term E_P p coef A");
  d.replace(d.find("AVAL real 2 2 3"), 15, "AVAL real 2 2 0");
  return d;
}

// The singular left-hand side: the first step stops with the solver's text, passed on by the main
// program, before any results are written.
TEST_F(LinRun, ASingularLeftHandSideStopsTheFirstStep) {
  const int status = run_program("method = johansen ;\n" + closure, singular_description());
  EXPECT_EQ(status, 1) << out();
  const std::string o = out();
  const std::size_t solver = o.find("(ERROR RETURN FROM ROUTINE:XQSIM)\n (E-One row or column of LHS Matrix has no entries)");
  const std::size_t main = o.find("(ERROR RETURN FROM ROUTINE:XQPROG)\n (E-One row or column of LHS Matrix has no entries)");
  EXPECT_NE(solver, std::string::npos) << o;
  EXPECT_TRUE(main != std::string::npos && main > solver) << o;
  EXPECT_EQ(o.find("Final cumulative solution written"), std::string::npos) << o;
}

// The same singular system solved by the classic solver with memory shared: the first step has
// written the update work file when the factorisation fails, and the failed run leaves no such file.
TEST_F(LinRun, ASingularLeftHandSideSharingMemoryLeavesNoUpdateWorkFile) {
  const int status = run_program("KestralLU = no ;\nshare_memory yes ;\nmethod = euler ;\nsteps = 2 ;\n" + closure,
                                 singular_description());
  EXPECT_EQ(status, 1) << out();
  EXPECT_TRUE(said("(Writing the Update Work file.)")) << out();
  EXPECT_TRUE(said("(E-One row or column of LHS Matrix has no entries)")) << out();
  EXPECT_FALSE(std::filesystem::exists(dir.file("lin.uwk"))) << out();
}

// A shock that takes V below its range: with the range test of updated values the run stops with
// "E-Updated value out of range"; with warnings it ends with status 0.
TEST_F(LinRun, AnUpdatedValueOutOfRangeStopsTheRunUnlessOnlyWarned) {
  struct Case {
    const char* setting;
    int status;
  };
  const Case cases[] = {{"range test updated values = updated ;\n", 1}, {"range test updated values = warn ;\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    fresh_row();
    fresh();
    std::string cmf = "method = johansen ;\n" + closure + c.setting;
    cmf.replace(cmf.find("uniform 10"), 10, "uniform -60");
    const int status = run_program(cmf);
    EXPECT_EQ(status, c.status) << out();
    EXPECT_NE(out().find("%% Test that updated values of V GE 0 fails since"), std::string::npos) << out();
    EXPECT_EQ(out().find("(E-Updated value out of range)") != std::string::npos, c.status != 0) << out();
  }
}

}  // namespace

namespace {

// A run that writes the UDC file: the post-simulation job's pass 1 writes the updated values of
// the coefficients, V among them moved by p, to lin.udc.
TEST_F(LinRun, AUdcFileHoldsTheUpdatedCoefficients) {
  fresh_row();
  fresh();
  const int status = run_program("method = johansen ;\n" + closure + "udc file = yes ;\n");
  ASSERT_EQ(status, 0) << out();
  ASSERT_TRUE(std::filesystem::exists(dir.file("lin.udc"))) << out();
  // Johansen: p = A x, 20% and 30%; V is 1.5 and 4 moved by p.
  const std::vector<float> v = header_values(dir.file("lin.udc"), "0001");
  ASSERT_EQ(v.size(), 2u) << out();
  EXPECT_NEAR(v[0], 1.5 * 1.2, 1e-5 * 1.5);
  EXPECT_NEAR(v[1], 4.0 * 1.3, 1e-5 * 4.0);
}

}  // namespace

namespace {

// A run that does not simulate keeps a blank method and no step counts: it makes its one pass and
// ends with status 0, without a Solution file and without writing the final updated data (whose
// history would name the method).
TEST_F(LinRun, ARunThatDoesNotSimulateEndsWithoutSolutionOrUpdatedData) {
  fresh_row();
  fresh();
  const int status = run_program(
      "simulation = no ;\nfile base = base.har ;\nupdated file base = base_upd.har ;\nsolution file = lin ;\n");
  ASSERT_EQ(status, 0) << out();
  EXPECT_NE(out().find("(Not doing a simulation.)"), std::string::npos) << out();
  EXPECT_EQ(out().find("E-Unexpected METHOD"), std::string::npos) << out();
  EXPECT_FALSE(std::filesystem::exists(dir.file("lin.sl4"))) << out();
  EXPECT_FALSE(std::filesystem::exists(dir.file("base_upd.har"))) << out();
}

// A run that does not simulate but whose Command file has a closure and shocks reads, checks and
// reports the shocks, saves nothing on the work file (none is opened) and ends with status 0.
TEST_F(LinRun, ARunThatDoesNotSimulateReportsItsShocksWithoutAWorkFile) {
  fresh_row();
  fresh();
  const int status = run_program("simulation = no ;\n" + lin_run::closure);
  ASSERT_EQ(status, 0) << out();
  EXPECT_NE(out().find("(Not doing a simulation.)"), std::string::npos) << out();
  EXPECT_NE(out().find("SHOCKS"), std::string::npos) << out();
  EXPECT_EQ(out().find("E-WRITE ERROR"), std::string::npos) << out();
  EXPECT_EQ(out().find("disk full"), std::string::npos) << out();
  EXPECT_FALSE(std::filesystem::exists(dir.file("lin.swk"))) << out();
  EXPECT_FALSE(std::filesystem::exists(dir.file("lin.sl4"))) << out();
  EXPECT_FALSE(std::filesystem::exists(dir.file("base_upd.har"))) << out();
}

// The homogeneity report file says in its creation record which program wrote it: the running
// model's, not FENMOR's.
TEST_F(LinRun, TheHomogeneityReportNamesTheRunningModel) {
  fresh_row();
  fresh();
  const int status = run_program("method = euler ;\nsteps = 2 ;\nhomogeneity check = r ;\n" + closure);
  ASSERT_EQ(status, 0) << out();
  const std::string report = file_bytes(dir.file("lin-rhomo-check.har"));
  ASSERT_FALSE(report.empty()) << out();
  EXPECT_NE(report.find(lin_model::model.banner), std::string::npos);
  EXPECT_EQ(report.find("<FENMOR.for"), std::string::npos);
}

// A double quote that is never closed on its line is reported, and the rest of the line ignored: the
// run goes on to its results.
TEST_F(LinRun, AnUnclosedQuoteInTheCommandFileIsReportedAndTheRunGoesOn) {
  fresh_row();
  fresh();
  const int status = run_program("method = johansen ;\n" + closure + "steps = 2 ; \"a note without its end ;\n");
  ASSERT_EQ(status, 0) << out();
  EXPECT_TRUE(said("%% No matching quote for quote in position 13.")) << out();
  const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
  ASSERT_EQ(cums.size(), 2u) << out();
  EXPECT_NEAR(cums[0], closed(2.0, 0), 1e-5 * closed(2.0, 0));
}

}  // namespace

namespace {

// The post-simulation statements of the Command file see the simulation's results: a WRITE of p
// after the simulation writes its cumulative solution, that of the Solution file.
TEST_F(LinRun, APostSimulationWriteOfAVariableWritesItsCumulativeResults) {
  const std::string extras = lin_description() + "flag allexs y\n";
  const std::string write_p =
      "xfile (new) out ;\nfile out = out.har ;\nxpostsim (begin) ;\nxwrite p to file out header \"PRES\" ;\n"
      "xpostsim (end) ;\n";
  struct Case {
    const char* statements;
    std::int32_t n;  // steps of the closed form (0 Johansen)
  };
  for (const Case& c : {Case{"method = johansen ;\n", 0}, Case{"method = euler ;\nsteps = 4 ;\n", 4}}) {
    SCOPED_TRACE(c.statements);
    fresh_row();
    fresh();
    const int status = run_program(c.statements + closure + write_p, extras);
    ASSERT_EQ(status, 0) << out();
    const std::vector<float> written = header_values(dir.file("out.har"), "PRES");
    const std::vector<float> cums = header_values(dir.file("lin.sl4"), "CUMS");
    ASSERT_EQ(written.size(), 2u) << out();
    EXPECT_EQ(written, cums);
    EXPECT_NEAR(written[0], closed(2.0, c.n), 1e-5 * closed(2.0, c.n));
    EXPECT_NEAR(written[1], closed(3.0, c.n), 1e-5 * closed(3.0, c.n));
  }
}

}  // namespace
