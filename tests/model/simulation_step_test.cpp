// Tests of the phases of one simulation step on the multi-step fixture model (y = 2 x with x a
// percentage change shocked by 10%): the equation pass and the backsolve against the closed form of
// Euler's method, the order of the columns, the extrapolation of two calculations, the singular
// system, the update groups and contsi, the versions of the updated data, the end of the step, the
// report placement over the extra actions, and the servant files of an earlier run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/platform/platform.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "model/main/main_standins.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/solve_records.hpp"
#include "lu/xqmnz.hpp"
#include "model/main/backsolve.hpp"
#include "model/main/equation_pass.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/step_common.hpp"
#include "model/main/step_end.hpp"
#include "model/main/step_reports.hpp"
#include "model/main/step_solve.hpp"
#include "model/main/update_step.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/extra/extra_driver.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "solver/organiser_records.hpp"
#include "solver/servants/mslave.hpp"
#include "tables/simulation_work.hpp"
#include "tests/solver/subinterval_run.hpp"

namespace {

using run_frame::Next;

// Euler's method with n steps on y = 2 x, x shocked by 10%.
double euler(std::int32_t n) { return 21.0 - 11.0 / (10.0 * n + 1.0); }

// Fixture for the phase tests. The phases work on namespace-level records, so state outlives a
// test unless it is reset. A test calls model() first, then changes single switches, then runs a
// phase or a whole calculation; changes made before model() can be overwritten by it.
class SimulationStep : public solver_test::SubintervalRun {
 protected:
  // The base fixture is set up before the reset, and TearDown runs the reset before the base is
  // taken down, so the reset happens while the base fixture is still in place.
  void SetUp() override {
    SubintervalRun::SetUp();
    reset_all();
  }
  void TearDown() override {
    reset_all();
    SubintervalRun::TearDown();
  }
  // Runs before and after each test. It covers just the records named here: a test that sets
  // another global, such as orsng::orsing or the arrays of mslave, has to put it back itself.
  static void reset_all() {
    simulation_step::reset_for_tests();
    pass_phases::reset_for_tests();
    run_frame::reset_for_tests();
    run_config::reset_for_tests();
    xqprog::reset_for_tests();
    // Tests point this at a Model on their own stack, so it must not keep its value past the end
    // of the test.
    model_program::current = nullptr;
    mslave::ismaster = mslave::isslave = false;
    vqinc1::pgdsim = vqinc1::isextp = false;
    xqrcw1::autacc = false;
    xqsin1::lhsing = false;
    vqinc1::docbc = true;
    vqinc1::fmrhsc = false;
  }

  // The fixture model (with subtotals over x1 when asked), ready for the phases: the statement file
  // with its three block headers, the results arrays, the run position of a simulation.
  void model(std::int32_t nsubtotals = 0) {
    // Every subtotal gets the same list, element 1 alone: model(2) makes two subtotals that both
    // hold x1.
    std::vector<std::vector<std::int32_t>> subtotals(static_cast<std::size_t>(nsubtotals), {1});
    setup(subtotals);
    make_file("tiny.axs", har_test::framed("BEQS") + har_test::framed("BBSL") + har_test::framed("BUPD"));
    xqun1::axsun = open_unit("tiny.axs", fio::Status::old, fio::Access::sequential);
    xqun1::swkun = swkun;
    xqun1::sbtun = sbtun;
    vqinc1::mmncvc = vqinc1::mmnbvc = vqinc1::numcvc;
    simres0::dsmres = vqinc5::mbncol;
    simres0::simres.allocate(vqinc5::mbncol);
    simres0::simres.fill(0.0F);
    // Room for one calculation and one in use. A test with two calculations raises both after
    // model() and allocates mstsol again with a third extent of 2.
    vqinc5::dmstsl = 1;
    vqinc5::nmstsl = 1;
    vqinc5::mmcomp = 1;
    vqinc1::fmrhsc = true;  // the shock columns of the right-hand side come from the shocks
    vqinc1::pgdsim = true;
    run_frame::ls.pgdoeq = true;
    pass_phases::ps.newtan = 'u';
    xqrun1::ksint = xqrun1::ksinta = xqrun1::nsint = xqrun1::kmstsl = 1;
    xqpf1::rcpu = false;
  }

  // One pass of calculation kmstsl: the equation pass, the stand-in solve (y's step change from the
  // step's shocks of each column), the backsolve.
  Next pass(const std::string& method, std::int32_t kstep, std::int32_t nstep, std::int32_t kmstsl = 1) {
    // The run position is set by hand before the phases read it. Pass and step numbers agree here
    // (kstepa = kstep, npassa = nstep), which means no extra correction passes.
    vqinc1::method = method;
    vqinc5::mstsl(kmstsl) = nstep;
    xqrun1::kmstsl = kmstsl;
    xqrun1::kstep = xqrun1::kstepa = kstep;
    xqrun1::nstep = xqrun1::npass = xqrun1::npassa = nstep;
    // True for step 1 of calculation 1 alone; step 1 of calculation 2 is not a first pass.
    xqrun1::fstpas = kstep == 1 && kmstsl == 1;
    // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
    // function that returns Next.
    EXPECT_EQ(equation_pass::phase(), Next::on);
    // Stands in for the linear solve, so it has to come between the two phases: the backsolve
    // takes y from cumcol. Column 1 is the cumulative one and sums over every shocked element;
    // column g > 1 adds just the elements marked "s" for it in shenv. With coefficient 2 and a
    // step shock of 5, y becomes 10.
    for (std::int32_t g = 1; g <= vqinc5::nsubto + 1; ++g) {
      double y = 0.0;
      for (std::int32_t i = 1; i <= nx; ++i)
        if (g == 1 || vqinc5::shenv(i, g) == "s") y += coef[static_cast<std::size_t>(i - 1)] * vqinc5::xshock(i);
      vqinc5::cumcol(1, g) = static_cast<float>(y);
    }
    const Next n = backsolve::phase();
    return n;
  }
  // Steps 1 to n in order, since each builds on the results the one before accumulated. A failed
  // ASSERT leaves this helper but not the calling test, which goes on to its own checks.
  void calculation(const std::string& method, std::int32_t n, std::int32_t kmstsl = 1) {
    for (std::int32_t k = 1; k <= n; ++k) ASSERT_EQ(pass(method, k, n, kmstsl), Next::on);
  }
  bool has_line(std::string_view text) const { return out().find(text) != std::string::npos; }
  // Row 2 of mstsol is y and row 1 is x, so a shock of 10 shows up as mstsol(1, 1, 1) = 10. Column
  // 1 is the cumulative result, column 2 the first subtotal.
  float y(std::int32_t column = 1, std::int32_t kmstsl = 1) const { return vqinc5::mstsol(2, column, kmstsl); }
};

// The cumulative column has number 1 but comes last in the order: two subtotals give 2, 3, 1, and
// no subtotals leave 1 alone.
TEST_F(SimulationStep, ColumnsAreTheSubtotalsFirstAndTheCumulativeLast) {
  struct Case {
    std::int32_t nsubto;
    std::vector<std::int32_t> order;
  } cases[] = {{0, {1}}, {1, {2, 1}}, {2, {2, 3, 1}}};
  for (const Case& c : cases) EXPECT_EQ(backsolve::column_order(c.nsubto), c.order) << c.nsubto;
}

TEST_F(SimulationStep, JohansenAndEulerRunsGiveTheClosedForm) {
  struct Case {
    std::int32_t steps;
    std::int32_t nsubto;
  } cases[] = {{1, 0}, {2, 0}, {4, 0}, {1, 1}, {2, 1}, {4, 1}};
  for (const Case& c : cases) {
    model(c.nsubto);
    calculation("euler", c.steps);
    // The expected values are 20 for one step, 20.47619 for two and 20.73171 for four. In two
    // steps y grows by 10%, then by 2 x 5/1.05 = 9.5238%, and 1.1 x 1.095238 = 1.204762. The
    // tolerance allows for single precision, as the step change is stored as a float.
    EXPECT_NEAR(y(), euler(c.steps), 2e-5) << c.steps << " steps";
    EXPECT_NEAR(vqinc5::mstsol(1, 1, 1), 10.0, 2e-5) << c.steps;
    // The one subtotal is the shock of x1, the whole shock: it carries the whole result.
    if (c.nsubto == 1) {
      EXPECT_NEAR(y(2), euler(c.steps), 2e-5) << c.steps << " steps, subtotal";
    }
    EXPECT_TRUE(has_line("(Beginning the backsolve after pass " + std::to_string(c.steps) + " of this " +
                         std::to_string(c.steps) + "-pass calculation.)"))
        << c.steps;
    // Each case needs fresh records, so the fixture is taken down and set up again by hand. The
    // SetUp after the last case is matched by the TearDown that the test framework calls itself.
    TearDown();
    SetUp();
  }
}

TEST_F(SimulationStep, ExtrapolatedTwoAndFourStepRunsAreTheExtrapolationOfTheSeparateRuns) {
  model();
  vqinc5::nmstsl = vqinc5::dmstsl = 2;
  // One slice for each calculation, so that the four-step run does not overwrite the two-step
  // results the extrapolation needs. The zero fill gives both calculations a defined start.
  vqinc5::mstsol.allocate(vqinc5::mbncol, vqinc5::mmsbt + 1, 2);
  vqinc5::mstsol.fill(0.0F);
  vqinc5::mstsl(1) = 2;
  vqinc5::mstsl(2) = 4;
  calculation("euler", 2, 1);
  calculation("euler", 4, 2);
  EXPECT_NEAR(y(1, 1), euler(2), 2e-5);
  EXPECT_NEAR(y(1, 2), euler(4), 2e-5);
  // The extrapolation calculation: the results of both calculations, extrapolated.
  bool written = false;
  // The lambda captures nothing, so it reaches the local variable through a pointer with static
  // storage.
  static bool* flag = nullptr;
  flag = &written;
  backsolve::services.xqcmst = [](ErrorText&) { *flag = true; };
  ErrorText e;
  // Gives the phase matrix memory to release; the message checked at the end of the test reports
  // that release.
  xqmnz::allmnz2("p", 1, 1, 1, e);
  vqinc1::isextp = true;
  // One past the two real calculations: number 3 with isextp set is the extrapolation itself,
  // which has no passes of its own. It therefore calls the backsolve directly and not through
  // pass().
  xqrun1::kmstsl = 3;
  EXPECT_EQ(backsolve::phase(), Next::end_of_pass);
  // Euler's error falls roughly as 1/n, so twice the four-step result less the two-step result
  // cancels its leading term: 2 x 20.73171 - 20.47619 = 20.98722, against the exact 21. The
  // tolerance is wider because the errors of both runs enter.
  EXPECT_NEAR(vqinc5::endsol(2), 2.0 * euler(4) - euler(2), 1e-4);
  EXPECT_TRUE(written) << "the last subinterval's results go to the Solution file";
  EXPECT_TRUE(has_line("[Deallocated MMNZ memory before XQCMST call (XQVQBS1).]"));
}

// With two subtotals the backsolve handles three columns, in the order 2, 3, 1. The count must
// still be one, so the read belongs to whichever column is handled first, not to column 1.
TEST_F(SimulationStep, BaseCoefficientValuesAreReadOnTheFirstColumnWithOrWithoutSubtotals) {
  static int reads = 0;
  for (std::int32_t nsubto : {0, 2}) {
    model(nsubto);
    backsolve::services.read_base_values = [](ErrorText&) { ++reads; };
    reads = 0;
    vqinc1::docbc = false;  // the pass took its formulas from the work file
    ASSERT_EQ(pass("euler", 1, 1), Next::on);
    EXPECT_EQ(reads, 1) << nsubto << " subtotals";
    // A pass that evaluated its formulas has its base values already.
    reads = 0;
    vqinc1::docbc = true;
    ASSERT_EQ(pass("euler", 1, 1), Next::on);
    EXPECT_EQ(reads, 0) << nsubto << " subtotals";
    TearDown();
    SetUp();
  }
}

// model() leaves the run at calculation 1, the one marked here for a servant. The backsolve then
// returns next_calculation and the master does no further work on it.
TEST_F(SimulationStep, MasterSkipsTheCalculationItsServantDoes) {
  model();
  mslave::ismaster = true;
  mslave::dokmstslbyslave[1] = true;
  EXPECT_EQ(backsolve::phase(), Next::next_calculation);
  EXPECT_TRUE(has_line(" [Skipping rest of first multi-step calc since will be done by a servant.]"));
  // reset_all clears ismaster but not this array, so the mark is removed here.
  mslave::dokmstslbyslave[1] = false;
}

// ---- the equation pass ----

std::string equation_log;
// Logs the entry count it finds on being called. "one 0" in the expected log therefore proves that
// the count was set to zero before the first group ran.
void equations_one(model_program::EquationArgs& a) { equation_log += cat_text("one ", std::to_string(a.eqnz), ";"); }
void equations_two(model_program::EquationArgs&) { equation_log += "two;"; }

// Both switches suppress the groups, each with its own message. When both are set, the
// analyse-closure message wins and the other must not appear.
TEST_F(SimulationStep, EquationGroupsRunInOrderUnlessTheRunOnlyAnalysesAClosure) {
  struct Case {
    bool analyse, policy;
    std::string log, line;
  } cases[] = {
      {false, false, "one 0;two;", "[Starting XQCSM2W submatrices]"},
      {true, false, "", " [This is \"simulation = analyse-closure ;\" run so skipping submatrices.]"},
      {false, true, "", " [This is \"simulation = policy-closure-analyse ;\" run so skipping submatrices.]"},
      {true, true, "", " [This is \"simulation = analyse-closure ;\" run so skipping submatrices.]"},
  };
  const model_program::EquationGroup groups[] = {&equations_one, &equations_two};
  model_program::Model m;
  m.equations = groups;
  for (const Case& c : cases) {
    model();
    model_program::current = &m;
    equation_log.clear();
    // Any value but zero would do: a normal pass must reset it before the groups run, and a
    // skipped pass must leave it at 7.
    xqmnz::eqnz = 7;
    xqclospluszeros::solnisclosurepluszeros = c.analyse;
    xqanalpolclosure::analysepolclosure = c.policy;
    xqrun1::kstep = xqrun1::kstepa = xqrun1::nstep = xqrun1::npassa = 1;
    vqinc1::method = "euler";
    // The output text keeps growing over the cases, so the checks look just at what this phase
    // call added. Otherwise a line from an earlier case could satisfy or spoil them.
    const std::size_t from = out().size();
    EXPECT_EQ(equation_pass::phase(), Next::on);
    const std::string said = out().substr(from);
    EXPECT_EQ(equation_log, c.log) << c.analyse << c.policy;
    EXPECT_NE(said.find(c.line), std::string::npos) << c.analyse << c.policy << said;
    if (c.analyse || c.policy) {
      EXPECT_EQ(xqmnz::eqnz, 7) << "the matrix keeps its entries";
      EXPECT_EQ(said.find("Starting XQCSM2W"), std::string::npos);
      if (c.analyse) {
        EXPECT_EQ(said.find("policy-closure-analyse"), std::string::npos) << "only one skip line";
      }
    }
    // These two switches are not part of reset_all and would carry over into the next case.
    xqclospluszeros::solnisclosurepluszeros = xqanalpolclosure::analysepolclosure = false;
    model_program::current = nullptr;
    TearDown();
    SetUp();
  }
}

// ---- the step solve ----

TEST_F(SimulationStep, StructurallySingularSystemLeavesOneSinglePassCalculation) {
  model();
  step_solve::services.xqeqb = [](ErrorText&) { orsng::orsing = true; };
  step_solve::services.xqssim = [](std::string_view, ErrorText&) {};
  xqprog::mv.extrap = true;
  vqinc5::mstsl(2) = 4;
  xqrun1::kstep = xqrun1::kstepa = 1;
  xqrun1::fstpas = true;
  // A 4-step Newton run whose first pass planned two correction steps.
  xqrun1::npass = 4;
  // The 4 planned passes plus the 2 correction steps.
  xqrun1::npassa = 6;
  pass_phases::ps.usenwt = true;
  pass_phases::ps.newtan = 'u';
  pass_phases::ps.newtca = 2;
  EXPECT_EQ(step_solve::phase(), Next::on);
  EXPECT_EQ(xqrun1::npass, 1);
  // The one pass is the last: it keeps the updated values, and no correction step follows it.
  EXPECT_EQ(xqrun1::npassa, 1);
  EXPECT_FALSE(pass_phases::ps.usenwt);
  EXPECT_EQ(pass_phases::ps.newtca, 0);
  EXPECT_EQ(run_frame::ls.nmstps, 2);
  EXPECT_FALSE(xqprog::mv.extrap);
  EXPECT_EQ(run_frame::ls.sidone, 1.0);
  // The planned second calculation of 4 steps is dropped together with the extrapolation that
  // would have used it.
  EXPECT_EQ(vqinc5::mstsl(2), 0);
  // Cleared so that the second half of the test sees the pending enlargement alone.
  orsng::orsing = false;
  // An enlargement of the matrix still pending after the solve is a program error.
  step_solve::services.xqeqb = [](ErrorText&) { nwnz::nwalnz = true; };
  EXPECT_EQ(stops([] { step_solve::phase(); }), 4);
  EXPECT_TRUE(has_line("E-NWALNZ should never be set now"));
  nwnz::nwalnz = false;
}

// A redo needs both a step after the first and automatic accuracy. Step 1 stops with status 1 even
// with automatic accuracy on, and step 2 stops without it.
TEST_F(SimulationStep, SingularSystemStopsInStepOneAndRedoesLaterWithAutomaticAccuracy) {
  struct Case {
    std::int32_t kstep;
    bool autacc;
    int status;  // -1: the phase returns
  } cases[] = {{1, true, 1}, {2, false, 1}, {2, true, -1}, {3, true, -1}};
  for (const Case& c : cases) {
    model();
    // The failing solve gives both signs of a singular matrix: the error text and the lhsing flag.
    // On a redo the phase must use up the error, which is why errmes is checked to be clear
    // afterwards.
    step_solve::services.xqeqb = [](ErrorText& e) {
      e = "E-Singular LHS matrix";
      xqsin1::lhsing = true;
    };
    step_solve::services.xqssim = [](std::string_view, ErrorText&) {};
    xqrun1::kstep = xqrun1::kstepa = c.kstep;
    xqrcw1::autacc = c.autacc;
    xqprog::mv.contsi = true;
    Next n = Next::on;
    const std::size_t from = out().size();
    // stops() gives -1 when the call returns normally, and only then does n hold the outcome of
    // the phase.
    EXPECT_EQ(stops([&] { n = step_solve::phase(); }), c.status) << c.kstep << c.autacc;
    const std::string said = out().substr(from);
    if (c.status == -1) {
      EXPECT_EQ(n, Next::to_end_of_step);
      // Turned off by the phase, which is how the end of the step learns that this subinterval has
      // to be repeated.
      EXPECT_FALSE(xqprog::mv.contsi);
      EXPECT_NE(said.find("(Will redo this subinterval to try to avoid this singularity.)"), std::string::npos);
      EXPECT_FALSE(is_error(kqmain1::errmes));
    } else {
      EXPECT_NE(said.find("E-Singular LHS matrix"), std::string::npos) << c.kstep << c.autacc;
      EXPECT_EQ(said.find("Will redo"), std::string::npos);
    }
    TearDown();
    SetUp();
  }
}

// The write needs kstepa and nmnzal both at 1; raising either to 2 leaves the action blank. With
// dopostsim set the write still happens, but with the action "notstss" instead of "all".
TEST_F(SimulationStep, TopOfTheSolutionFileIsWrittenBeforeTheVeryFirstSolveOnly) {
  struct Case {
    std::int32_t kstepa, nmnzal;
    bool dopostsim;
    std::string action;  // blank: not written
  } cases[] = {{1, 1, false, "all"}, {1, 1, true, "notstss"}, {2, 1, false, ""}, {1, 2, false, ""}};
  for (const Case& c : cases) {
    model();
    // Static so that the captureless lambda can write to it. It therefore keeps its text between
    // cases and must be cleared in each one.
    static std::string action;
    action.clear();
    step_solve::services.xqssim = [](std::string_view a, ErrorText&) { action = a; };
    step_solve::services.xqeqb = [](ErrorText&) {};
    xqrun1::kstep = xqrun1::kstepa = c.kstepa;
    nwnz::nmnzal = c.nmnzal;
    psimmod1::dopostsim = c.dopostsim;
    EXPECT_EQ(step_solve::phase(), Next::on);
    EXPECT_EQ(action, c.action) << c.kstepa << " " << c.nmnzal;
    psimmod1::dopostsim = false;
    nwnz::nmnzal = 0;
    TearDown();
    SetUp();
  }
}

// The servant work directory of an earlier run keeps its files: they go before new ones are written.
TEST_F(SimulationStep, ServantFilesOfAnEarlierRunAreDeletedBeforeTheNewOnes) {
  const std::string work = dir.file("run-ms1");
  std::filesystem::create_directories(work);
  mslave::slaverunningfile[1] = work + "/running";
  mslave::slavefinishedfile[1] = work + "/finished";
  mslave::slaveoutputfile[1] = work + "/output";
  for (const char* f : {"/running", "/finished", "/output"}) std::ofstream(work + f) << "old";
  step_solve::clear_servant_files(1);
  for (const char* f : {"/running", "/finished", "/output"}) EXPECT_FALSE(std::filesystem::exists(work + f)) << f;
  // One that cannot go (a kernel file) stops the run.
  mslave::slaverunningfile[1] = "/proc/self/comm";
  // The path exists just on systems with a proc file system; elsewhere this half of the test is
  // skipped.
  if (std::filesystem::exists("/proc/self/comm")) {
    platform::InstantSleep instant;
    EXPECT_EQ(stops([] { step_solve::clear_servant_files(1); }), 1);
    EXPECT_NE(out().find("E-Unable to delete file"), std::string::npos);
  }
  // The paths are global and are not covered by reset_all; blanking them keeps later tests from
  // acting on these files.
  for (auto* names : {&mslave::slaverunningfile, &mslave::slavefinishedfile, &mslave::slaveoutputfile})
    (*names)[1] = "";
}

// Expected order on the very first solve: solve, delete the old files, write the new ones, start
// the servant. A later pass or a later calculation does the solve alone.
TEST_F(SimulationStep, MasterStartsItsServantsAfterTheFirstSolveOnly) {
  static std::string log;
  struct Case {
    std::int32_t kstepa, kmstsl;
    std::string log;
  } cases[] = {{1, 1, "solve;files;start 2;"}, {2, 1, "solve;"}, {1, 2, "solve;"}};
  for (const Case& c : cases) {
    model();
    log.clear();
    // A real leftover file, named as the running file of servant 2, which the phase has to delete
    // before it calls servant_files.
    const std::string old = dir.file("old-running");
    std::ofstream(old) << "old";
    mslave::ismaster = true;
    mslave::dokmstslbyslave[2] = true;
    mslave::slaverunningfile[2] = old;
    step_solve::services.xqeqb = [](ErrorText&) { log += "solve;"; };
    step_solve::services.xqssim = [](std::string_view, ErrorText&) {};
    step_solve::services.servant_files = [](ErrorText&) {
      // Looks at the disk at the moment of the call: a leftover file would turn the log entry into
      // "files over old;" and fail the comparison.
      log += std::filesystem::exists(mslave::slaverunningfile[2].trimmed()) ? "files over old;" : "files;";
    };
    step_solve::services.xqstsl = [](std::int32_t j, ErrorText&) { log += cat_text("start ", std::to_string(j), ";"); };
    xqrun1::kstep = xqrun1::kstepa = c.kstepa;
    xqrun1::kmstsl = c.kmstsl;
    vqinc5::nmstsl = 2;  // calculation 2 is an ordinary one
    EXPECT_EQ(step_solve::phase(), Next::on);
    EXPECT_EQ(log, c.log) << c.kstepa << " " << c.kmstsl;
    // The mark that a servant is at work must be set exactly in the case where one was started.
    EXPECT_EQ(mslave::doingkmstslbyslave[2], c.log.find("start") != std::string::npos);
    mslave::dokmstslbyslave[2] = mslave::doingkmstslbyslave[2] = false;
    mslave::slaverunningfile[2] = "";
    TearDown();
    SetUp();
  }
}

// ---- the update pass ----

TEST_F(SimulationStep, UpdatedDataVersionsOverThePasses) {
  std::vector<std::int32_t> four;
  // Of four passes, the first three alternate between versions 3 and 4, so a pass does not write
  // over the version written just before it; the last pass writes version 2.
  for (std::int32_t k = 1; k <= 4; ++k) four.push_back(update_step::updated_version(k, 4, 1, false));
  EXPECT_EQ(four, (std::vector<std::int32_t>{3, 4, 3, 2}));
  // The last pass of calculation 2 gets a version of its own, 6 in place of 2, while pass 2 below
  // keeps the ordinary 4.
  EXPECT_EQ(update_step::updated_version(4, 4, 2, true), 6) << "calculation 2 with extrapolation";
  EXPECT_EQ(update_step::updated_version(2, 4, 2, true), 4);
}

std::string group_log;
void group_a(model_program::UpdateArgs&) { group_log += "a;"; }
// Reports a failed range test by clearing contsi in its arguments. It stands between two groups
// that just log, so the log shows where the phase stopped.
void group_out_of_range(model_program::UpdateArgs& a) {
  group_log += "range;";
  a.contsi = false;
}
void group_c(model_program::UpdateArgs&) { group_log += "c;"; }

TEST_F(SimulationStep, FailedRangeTestInAnUpdateGroupEndsTheUpdatePass) {
  const model_program::UpdateGroup groups[] = {&group_a, &group_out_of_range, &group_c};
  model_program::Model m;
  m.updates = groups;
  model();
  model_program::current = &m;
  run_config::cfg.doud = true;
  group_log.clear();
  xqrun1::kstep = xqrun1::kstepa = 1;
  // Pass 1 of 2, so this is not the last pass; the file number 3 checked below is the version that
  // a first pass gets.
  xqrun1::npassa = 2;
  EXPECT_EQ(update_step::phase(), Next::to_end_of_step);
  EXPECT_EQ(group_log, "a;range;") << "no later group runs";
  EXPECT_EQ(xqrun1::wrfsno, 3);
  model_program::current = nullptr;
}

TEST_F(SimulationStep, CommandLineFailureSwitchFiresOnce) {
  model();
  run_config::cfg.doud = true;
  cplog4::autac0 = true;
  xqprog::mv.csifludset = true;
  // The switch names subinterval 1 and calculation 1, the position model() sets, so it applies at
  // once.
  xqprog::mv.csifludksint = 1;
  xqprog::mv.csifludkmstsl = 1;
  xqrun1::kstep = xqrun1::kstepa = xqrun1::npassa = 2;
  std::vector<Next> outcomes;
  // The same position is run twice. The first call takes the forced failure and leaves for the end
  // of the step; the second must carry on as usual.
  for (int k = 0; k < 2; ++k) outcomes.push_back(update_step::phase());
  EXPECT_EQ(outcomes, (std::vector<Next>{Next::to_end_of_step, Next::on}));
  std::size_t lines = 0;
  // Counts the occurrences in the whole output; searching on from p + 1 moves past the match just
  // found.
  for (std::size_t p = out().find("[CONTSI,RTSIOK set false"); p != std::string::npos;
       p = out().find("[CONTSI,RTSIOK set false", p + 1))
    ++lines;
  EXPECT_EQ(lines, 1U);
  cplog4::autac0 = false;
}

// With one calculation, no updates asked for and kstepa equal to npassa, the updated values have
// no further use, so the phase returns end_of_pass.
TEST_F(SimulationStep, NoUpdateOnTheLastPassOfAOneCalculationRunWithoutUpdates) {
  model();
  run_config::cfg.doud = false;
  xqrun1::kstepa = xqrun1::npassa = 1;
  EXPECT_EQ(update_step::phase(), Next::end_of_pass);
}

// ---- the end of a step ----

TEST_F(SimulationStep, EndOfStepDecisions) {
  // A failed range test normally clears both flags and leads to a redo. If contsi still holds
  // while rtsiok is false, the run stops with status 1; the next value of that case is not
  // compared.
  struct Case {
    bool contsi, rtsiok;
    int status;  // -1: returns
    Next next;
  } cases[] = {{true, true, -1, Next::on}, {false, false, -1, Next::redo}, {true, false, 1, Next::on}};
  for (const Case& c : cases) {
    model();
    xqrun1::kstep = xqrun1::kstepa = xqrun1::npassa = xqrun1::npass = 1;
    xqprog::mv.contsi = c.contsi;
    xqprog::mv.rtsiok = c.rtsiok;
    static int kept = 0;
    kept = 0;
    step_end::services.keep_updated_values = [](ErrorText&) { ++kept; };
    // Starts at a value that no case expects, so a phase that returned nothing useful could not
    // pass by chance.
    Next n = Next::end;
    EXPECT_EQ(stops([&] { n = step_end::phase(); }), c.status) << c.contsi << c.rtsiok;
    if (c.status == -1) {
      EXPECT_EQ(n, c.next);
    } else {
      EXPECT_NE(out().find("E-Updated value out of range"), std::string::npos);
      EXPECT_NE(out().find("test that updated value"), std::string::npos);
    }
    // Checked in the stopping case too: the values are kept before the decision to go on, redo or
    // stop is made.
    EXPECT_EQ(kept, 1) << "the last pass keeps its updated values";
    TearDown();
    SetUp();
  }
}

// ---- the reports ----

std::string report_log;
void record_service(ErrorText&) {}

// Replaces the report services by ones that add a word to report_log, so that a test can compare
// the order of reports and extra actions as one string. Services that do not matter for the order
// do nothing.
class Reports : public SimulationStep {
 protected:
  void SetUp() override {
    SimulationStep::SetUp();
    report_log.clear();
    step_reports::Services& s = step_reports::services;
    s.xqpreq = [](ErrorText&) { report_log += "sizes;"; };
    s.xqcnsi = &record_service;
    s.xqcvc = &record_service;
    s.write_svi = &record_service;
    s.xqen = [](ErrorText&) { report_log += "closure;"; };
    s.write_cli = &record_service;
    s.xqshk = [](ErrorText&) { report_log += "shocks;"; };
    // Returns the count the run already holds, so the consistency check on the subtotal columns
    // passes unless a test replaces this service.
    s.wquist = [](std::int32_t& n, ErrorText&) { n = vqinc5::nsubto; };
    // Besides logging, it hands back the action just done through lsactp and lsacno.
    s.xqdeac = [](std::string_view actp, std::int32_t igno, FixedText<2>& lsactp, std::int32_t& lsacno, ErrorText&) {
      report_log += cat_text(actp, " ", std::to_string(igno), ";");
      lsactp = actp;
      lsacno = igno;
    };
    step_reports::start_of_simulation();
    vqinc1::pgdsim = true;
    run_frame::ls.pgdoeq = true;
    xqrun1::fstpas = true;
    xqrun1::ksinta = 1;
  }
  // An EXS file of the actions given.
  void exs(const std::vector<std::pair<std::string, std::int32_t>>& actions) {
    std::int32_t unit = new_seq("run.exs");
    ErrorText e;
    for (const auto& [actp, igno] : actions) write_exs_record(unit, actp, igno, "TEST", e);
    xqun1::exsun = unit;
    run_config::cfg.exsuse = true;
  }
  // The end of a formula pass as the pass phases run it: copy 1, m00193, the shocks after it, the
  // extra actions.
  void end_of_formula_pass() {
    // The order of these calls is what the tests rely on: each of the three points may make the
    // reports that are due there, and "m00193;" marks the gap between the first two.
    step_reports::after_formula_groups();
    report_log += "m00193;";
    step_reports::after_m00193();
    step_reports::extra_actions();
  }
};

// Without an extra write, sizes and closure come before m00193, and the shocks join them unless
// isfnlv moves them behind it. With an extra write, all three wait until that action has been
// done.
TEST_F(Reports, PlacementFollowsTheLastExtraWriteToANewFile) {
  struct Case {
    const char* name;
    bool extra_write, isfnlv;
    std::string log;
  } cases[] = {
      {"no extra write", false, false, "sizes;closure;shocks;m00193;wr 5;ds 6;"},
      {"extra write", true, false, "m00193;wr 5;sizes;closure;shocks;ds 6;"},
      {"final levels, no extra write", false, true, "sizes;closure;m00193;shocks;wr 5;ds 6;"},
      {"final levels, extra write", true, true, "m00193;wr 5;sizes;closure;shocks;ds 6;"},
  };
  for (const Case& c : cases) {
    // The "dn" record closes the list and is not carried out, so "dn 0" appears in none of the
    // expected logs.
    exs({{"wr", 5}, {"ds", 6}, {"dn", 0}});
    xqprog::mv.isfnlv = c.isfnlv;
    if (c.extra_write) {
      pass_phases::ps.noxssw = {false, false};
      // Names wr 5 as the action to wait for, in both entries. The reports therefore come right
      // after "wr 5;" and before "ds 6;".
      pass_phases::ps.shactp = {FixedText<2>("wr"), FixedText<2>("wr")};
      pass_phases::ps.shacno = {5, 5};
    }
    end_of_formula_pass();
    EXPECT_EQ(report_log, c.log) << c.name;
    EXPECT_TRUE(run_config::cfg.szendn && run_config::cfg.shdone) << c.name;
    // A second formula pass makes no report.
    report_log.clear();
    xqrun1::fstpas = false;
    // The first pass has read its action file, so the second gets a new one with the closing
    // record alone. Just the m00193 marker may then appear in the log.
    exs({{"dn", 0}});
    end_of_formula_pass();
    EXPECT_EQ(report_log, "m00193;") << c.name;
    TearDown();
    SetUp();
  }
}

TEST_F(Reports, SubtotalColumnsAreCounted) {
  vqinc5::nsubto = 2;
  step_reports::shock_reports();
  EXPECT_TRUE(has_line(" (Number of subtotal columns is 2.)"));
  // The service now counts 1 column while nsubto still says 2; the mismatch is treated as a
  // program error and stops with status 4.
  step_reports::services.wquist = [](std::int32_t& n, ErrorText&) { n = 1; };
  EXPECT_EQ(stops([] { step_reports::shock_reports(); }), 4);
  EXPECT_NE(out().find("E - Inconsistent NSUBTO"), std::string::npos);
  vqinc5::nsubto = 0;
}

// An action code the routine does not know ends the run with status 4, and the message repeats the
// code.
TEST_F(Reports, UnexpectedExtraActionStops) {
  exs({{"zz", 1}});
  EXPECT_EQ(stops([] { step_reports::extra_actions(); }), 4);
  EXPECT_NE(out().find("E-Unexpected ThisACTP on extra (EXS) file: zz"), std::string::npos);
}

}  // namespace
