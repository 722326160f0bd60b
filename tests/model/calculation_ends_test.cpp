// Tests of the ends of calculations and subintervals through whole simulations of the multi-step
// fixture model (y = 2 x with x a percentage change shocked by 10%) in the run frame: Euler,
// midpoint and Gragg with extrapolation against the closed form, three subintervals, the
// automatic-accuracy redo and the command-line failure words, the debug extra pass, the servant's
// hand-over, and the accurate complementarity rerun with recording services.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/solve_records.hpp"
#include "lu/xqmnz.hpp"
#include "model/main/backsolve.hpp"
#include "model/main/calculation_end.hpp"
#include "model/main/complementarity_rerun.hpp"
#include "model/main/main_standins.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/step_common.hpp"
#include "model/main/step_end.hpp"
#include "model/main/subinterval_end.hpp"
#include "model/main/update_step.hpp"
#include "model/main/xqprog.hpp"
#include "results/solution_records.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/servants/mslave.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tests/solver/subinterval_run.hpp"

namespace {

using run_frame::Next;

// Euler's method with n steps on the fixture: the level of y after x grows by 10%.
double euler(std::int32_t n) { return 21.0 - 11.0 / (10.0 * n + 1.0); }

std::vector<std::string> log_;  // what the recording services saw, in order
std::vector<double> sidone_at_end;  // sidone after each end of a subinterval

void note(std::string s) { log_.push_back(std::move(s)); }

// The step solve of the fixture: y's step change from the step's shocks of each column.
std::int32_t fixture_nx = 0;
std::vector<float> fixture_coef;
Next fixture_solve() {
  if (vqinc1::isextp || (vqinc5::nmstsl == 1 && xqrun1::kmstsl == 2)) return Next::on;
  for (std::int32_t g = 1; g <= vqinc5::nsubto + 1; ++g) {
    double y = 0.0;
    for (std::int32_t i = 1; i <= fixture_nx; ++i)
      if (g == 1 || vqinc5::shenv(i, g) == "s") y += fixture_coef[static_cast<std::size_t>(i - 1)] * vqinc5::xshock(i);
    vqinc5::cumcol(1, g) = static_cast<float>(y);
  }
  return Next::on;
}
Next fixture_pass_start() {
  using namespace xqrun1;
  fstpas = kstepa == 1 && kmstsl == 1 && ksint == 1;
  return Next::on;
}
Next fixture_updates() {
  xqprog::mv.contsi = true;
  return Next::on;
}
Next recorded_end_of_subinterval() {
  const Next n = subinterval_end::phase();
  sidone_at_end.push_back(run_frame::ls.sidone);
  return n;
}

class Ends : public solver_test::SubintervalRun {
 protected:
  void SetUp() override {
    SubintervalRun::SetUp();
    reset_all();
  }
  void TearDown() override {
    reset_all();
    SubintervalRun::TearDown();
  }
  static void reset_all() {
    subinterval_end::reset_for_tests();
    simulation_step::reset_for_tests();
    pass_phases::reset_for_tests();
    run_frame::reset_for_tests();
    run_config::reset_for_tests();
    xqprog::reset_for_tests();
    model_program::current = nullptr;
    mslave::ismaster = mslave::isslave = false;
    mslave::thisslavekmstsl = 0;
    vqinc1::pgdsim = vqinc1::isextp = false;
    xqrcw1::autacc = cplog4::autac0 = false;
    cplog1::cpdoap = cplog1::cpdoac = false;
    cplog7::cpskac = false;
    cplog8::flag = true;
    xqsubt1::nsubtoac = 0;
    xqsin1::lhsing = false;
    orsng::orsing = false;
    vqinc1::docbc = true;
    vqinc1::fmrhsc = false;
    vqinc1::dopre = false;
    xqdebg::debg[161] = 0;
    xqdebg::debg[132] = 0;
    xqdebg::debg[182] = 0;
    log_.clear();
    sidone_at_end.clear();
  }

  // The fixture model with the run frame's phases: the real equation pass, backsolve, end of step
  // and ends of calculations and subintervals; the fixture's solve; recorders for the services
  // outside the simulation.
  void model(const std::string& method, const std::vector<std::int32_t>& steps, bool extrap, std::int32_t nsint) {
    setup();
    fixture_nx = nx;
    fixture_coef = coef;
    make_file("tiny.axs", har_test::framed("BEQS") + har_test::framed("BBSL") + har_test::framed("BUPD"));
    xqun1::axsun = open_unit("tiny.axs", fio::Status::old, fio::Access::sequential);
    xqun1::swkun = swkun;
    xqun1::sbtun = sbtun;
    vqinc1::mmncvc = vqinc1::mmnbvc = vqinc1::numcvc;
    simres0::dsmres = vqinc5::mbncol;
    simres0::simres.allocate(vqinc5::mbncol);
    simres0::simres.fill(0.0F);
    const auto nm = static_cast<std::int32_t>(steps.size());
    vqinc5::dmstsl = vqinc5::nmstsl = nm;
    vqinc5::mstsol.allocate(vqinc5::mbncol, vqinc5::mmsbt + 1, nm);
    vqinc5::mstsol.fill(0.0F);
    for (std::int32_t k = 1; k <= 3; ++k) vqinc5::mstsl(k) = k <= nm ? steps[static_cast<std::size_t>(k - 1)] : 0;
    vqinc5::mmcomp = 1;
    vqinc1::fmrhsc = true;
    vqinc1::pgdsim = true;
    vqinc1::method = method;
    cpch1::meth0 = method;
    run_frame::ls.pgdoeq = true;
    run_frame::ls.nmstps = nm + 1;
    pass_phases::ps.newtan = 'u';
    xqprog::mv.extrap = extrap;
    xqrun1::ksint = xqrun1::ksinta = 0;
    xqrun1::nsint = nsint;
    xqpf1::rcpu = false;
    ErrorText e;
    xqmnz::allmnz2("p", 1, 1, 1, e);
    // The moving-value statistics of the convergence check.
    vqinc5::dimmv = vqinc5::mbncol;
    for (auto* a : {&vqinc5::mvmaxp, &vqinc5::mvmaxc, &vqinc5::mvmeap, &vqinc5::mvmeac}) {
      a->allocate(vqinc5::mbncol);
      a->fill(0.0F);
    }
    vqinc5::mvsint.allocate(vqinc5::mbncol);
    vqinc5::mvsint.fill(0);

    simulation_step::install();
    subinterval_end::install();
    run_frame::Phases& p = run_frame::phases;
    p.pass_start = &fixture_pass_start;
    p.step_solve = &fixture_solve;
    p.updates = &fixture_updates;
    p.end_of_subinterval = &recorded_end_of_subinterval;
    p.allmnz2 = [](std::string_view a, std::int64_t, std::int64_t, std::int64_t) { note(cat_text("allmnz2 ", a)); };
    step_end::services.keep_updated_values = [](ErrorText&) {};
    backsolve::services.xqcmst = [](ErrorText&) { note("xqcmst"); };
    calculation_end::services.xqcshs = [](std::string_view w, ErrorText&) {
      note(cat_text("xqcshs ", w, " ", std::to_string(xqrun1::kmstsl)));
    };
    calculation_end::services.xqwslo = [](ErrorText&) { note("xqwslo"); };
    subinterval_end::Services& s = subinterval_end::services;
    s.xqextdat = [](ErrorText&) { note(cat_text("xqextdat ", std::to_string(xqrun1::ksint))); };
    s.xqwuval = [](ErrorText&) { note("xqwuval"); };
    s.xqwfudf = [](ErrorText&) { note("xqwfudf"); };
    s.xqface = [](ErrorText&) { note(cat_text("xqface ", std::to_string(xqrun1::ksint))); };
    s.xqcdf = [](ErrorText&) { note("xqcdf e"); };
    s.xqtmem = [](ErrorText&) { note("xqtmem"); };
    s.wrvctp = [](ErrorText&) { note("wrvctp"); };
    s.xqthsim = [](ErrorText&) { note("xqthsim"); };
  }
  // Automatic accuracy as the start-up leaves it: the subinterval lengths come from the accuracy test.
  void automatic_accuracy() {
    xqrcw1::autacc = cplog4::autac0 = true;
    run_frame::ls.sidone = 0.0;
    run_frame::ls.silen = run_frame::ls.sitot = 1.0 / xqrun1::nsint;
  }
  int simulate() {
    from_ = out().size();
    return stops([] { run_frame::run_simulation(); });
  }
  // The lines of the last simulation with text.
  std::size_t lines_with(std::string_view text) const {
    const std::string said = out().substr(from_);
    std::size_t n = 0;
    for (std::size_t p = said.find(text); p != std::string::npos; p = said.find(text, p + 1)) ++n;
    return n;
  }
  std::size_t from_ = 0;
  std::size_t logged(std::string_view entry) const {
    std::size_t n = 0;
    for (const auto& l : log_) n += l == entry;
    return n;
  }
  double y() const { return vqinc5::endsol(2); }
};

// Richardson extrapolation of Euler over step counts n (the closed form's error is near 1/n).
TEST_F(Ends, MethodsWithAndWithoutExtrapolationAgainstTheClosedForm) {
  struct Case {
    const char* method;
    std::vector<std::int32_t> steps;
    bool extrap;
    std::int32_t nsint;
    double want, tolerance;
  } cases[] = {
      {"euler", {2}, false, 1, euler(2), 2e-5},
      {"euler", {2, 4}, true, 1, 2.0 * euler(4) - euler(2), 1e-4},
      {"euler", {1, 2, 4}, true, 3, 21.0, 2e-3},
      {"midpt", {2, 4}, true, 1, 21.0, 2e-3},
      {"gragg", {2, 4, 6}, true, 1, 21.0, 1e-4},
      {"gragg", {2, 4, 6}, true, 3, 21.0, 1e-4},
  };
  for (const Case& c : cases) {
    model(c.method, c.steps, c.extrap, c.nsint);
    EXPECT_EQ(simulate(), 0) << c.method << " " << c.nsint << "\n" << out();
    EXPECT_NEAR(y(), c.want, c.tolerance) << c.method << " " << c.steps.size() << " in " << c.nsint;
    EXPECT_NEAR(vqinc5::endsol(1), 10.0, 2e-5) << c.method;
    // Every calculation but the extrapolation checks its shocks; the results end in the Solution file.
    EXPECT_EQ(logged("xqcshs endmstsl 1"), static_cast<std::size_t>(c.nsint)) << c.method;
    std::size_t endmstsl = 0;
    for (const auto& l : log_) endmstsl += l.starts_with("xqcshs endmstsl");
    EXPECT_EQ(endmstsl, c.steps.size() * static_cast<std::size_t>(c.nsint)) << c.method << " " << c.steps.size();
    EXPECT_EQ(logged("xqcmst"), 1u) << c.method;
    EXPECT_EQ(logged("wrvctp"), 1u) << c.method;
    EXPECT_EQ(sidone_at_end.size(), static_cast<std::size_t>(c.nsint));
    // Three calculations check the shocks of the subinterval too; an extrapolation after the first
    // subinterval closes its data files.
    std::size_t endint = 0;
    for (const auto& l : log_) endint += l.starts_with("xqcshs endint");
    EXPECT_EQ(endint, c.steps.size() == 3 ? static_cast<std::size_t>(c.nsint) : 0u) << c.method;
    EXPECT_EQ(logged("xqcdf e"), c.extrap ? static_cast<std::size_t>(c.nsint - 1) : 0u) << c.method;
    EXPECT_DOUBLE_EQ(run_frame::ls.sidone, 1.0);
    TearDown();
    SetUp();
  }
}

TEST_F(Ends, ExtrapolationIsNearerTheClosedFormThanItsBestCalculation) {
  model("euler", {2, 4}, true, 1);
  ASSERT_EQ(simulate(), 0) << out();
  EXPECT_LT(std::fabs(y() - 21.0), std::fabs(euler(4) - 21.0) / 10.0);
}

TEST_F(Ends, ThreeSubintervalsEndAtAThirdTwoThirdsAndTheWhole) {
  model("euler", {2}, false, 3);
  ASSERT_EQ(simulate(), 0) << out();
  ASSERT_EQ(sidone_at_end.size(), 3u);
  EXPECT_DOUBLE_EQ(sidone_at_end[0], 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(sidone_at_end[1], 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(sidone_at_end[2], 1.0);
  EXPECT_EQ(lines_with("Redoing subinterval"), 0u);
  // One calculation without extrapolation and without updated data: no updated-data step.
  EXPECT_EQ(logged("xqextdat 1") + logged("xqwfudf"), 0u);
  EXPECT_EQ(logged("xqface 3"), 1u) << "the summaries of each subinterval";
  EXPECT_EQ(run_frame::trace.back(), "end_of_run");
}

TEST_F(Ends, UpdatedDataStepAndFinalFiles) {
  struct Case {
    std::vector<std::int32_t> steps;
    bool extrap, doud;
    std::int32_t nsint;
    std::vector<std::string> want;  // the updated-data entries of the log
  } cases[] = {
      {{2}, false, true, 1, {"xqextdat 1", "xqwuval", "xqwfudf"}},
      {{2}, false, false, 1, {}},
      {{2, 4}, true, false, 1, {}},
      {{2, 4}, true, false, 2, {"xqextdat 1", "xqwuval"}},
      {{2, 4}, true, true, 2, {"xqextdat 1", "xqwuval", "xqextdat 2", "xqwuval", "xqwfudf"}},
  };
  for (const Case& c : cases) {
    model("euler", c.steps, c.extrap, c.nsint);
    run_config::cfg.doud = c.doud;
    ASSERT_EQ(simulate(), 0) << out();
    std::vector<std::string> got;
    for (const auto& l : log_)
      if (l.starts_with("xqextdat") || l == "xqwuval" || l == "xqwfudf") got.push_back(l);
    EXPECT_EQ(got, c.want) << c.steps.size() << c.extrap << c.doud << c.nsint;
    TearDown();
    SetUp();
  }
}

TEST_F(Ends, AutomaticAccuracyRedoesTheSubintervalTheCommandLineNames) {
  struct Case {
    bool autacc;
    char word;  // 'x' csifludexsi=2, 'f' csiflud=2,1 (in the update pass), ' ' neither
    std::size_t redo_lines;
    const char* method;  // the real update pass (csiflud) keeps no midpoint work file here: Euler
  } cases[] = {{true, 'x', 1, "gragg"}, {true, 'f', 1, "euler"}, {true, ' ', 0, "gragg"}, {false, 'x', 0, "gragg"},
               {false, 'f', 0, "euler"}};
  for (const Case& c : cases) {
    const bool gragg = std::string_view(c.method) == "gragg";
    model(c.method, gragg ? std::vector<std::int32_t>{2, 4, 6} : std::vector<std::int32_t>{2, 4, 8}, true, 2);
    run_config::cfg.doud = true;
    if (c.autacc) automatic_accuracy();
    if (c.word == 'x') {
      xqprog::mv.csifludexsiset = true;
      xqprog::mv.csifludexsiksint = 2;
    }
    if (c.word == 'f') {
      run_frame::phases.updates = &update_step::phase;
      xqprog::mv.csifludset = true;
      xqprog::mv.csifludksint = 2;
      xqprog::mv.csifludkmstsl = 1;
    }
    ASSERT_EQ(simulate(), 0) << out();
    EXPECT_EQ(lines_with("+++>  Redoing subinterval number "), c.redo_lines) << c.autacc << c.word;
    EXPECT_EQ(lines_with("+++>  Redoing subinterval number 2."), c.redo_lines);
    EXPECT_EQ(lines_with("[CONTSI,RTSIOK set false"), c.redo_lines) << c.autacc << c.word;
    EXPECT_NEAR(y(), 21.0, gragg ? 1e-4 : 1e-3) << c.autacc << c.word;
    EXPECT_DOUBLE_EQ(run_frame::ls.sidone, 1.0);
    if (c.autacc) {
      // Each attempt counts; the redone one skips its summaries; the Solution file is written at the end.
      EXPECT_EQ(xqrun1::ksinta, xqrun1::ksint + static_cast<std::int32_t>(c.redo_lines));
      EXPECT_EQ(logged("xqface 2"), 1u) << "only the accepted attempt of subinterval 2";
      EXPECT_EQ(logged("xqcmst"), 1u);
      EXPECT_EQ(logged("xqtmem"), 1u);
      EXPECT_GE(lines_with("Accuracy for subinterval 2 is sufficient"), 1u);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(Ends, EquationWarningsOfRejectedAttemptsAreNotCounted) {
  model("gragg", {2, 4, 6}, true, 2);
  run_config::cfg.doud = true;
  automatic_accuracy();
  xqprog::mv.csifludexsiset = true;
  xqprog::mv.csifludexsiksint = 1;
  // Two warnings in every attempt: the first attempt of subinterval 1 is rejected.
  subinterval_end::services.xqextdat = [](ErrorText&) { wqwens::nwens += 2; };
  wqwens::nwens = 0;
  ASSERT_EQ(simulate(), 0) << out();
  EXPECT_EQ(lines_with("+++>  Redoing subinterval number 1."), 1u);
  EXPECT_EQ(wqwens::nwens, 2 * (xqrun1::ksinta));
  EXPECT_EQ(calculation_end::es.nwensalloksubint, 2 * xqrun1::ksint);
  wqwens::nwens = 0;
}

TEST_F(Ends, StepThatGivesTheSubintervalUpIsJudgedByTheAccuracyTest) {
  model("gragg", {2, 4, 6}, true, 2);
  automatic_accuracy();
  // The first update pass of subinterval 1 finds a value out of range.
  static bool failed = false;
  failed = false;
  run_frame::phases.updates = [] {
    xqprog::mv.contsi = true;
    if (!failed && xqrun1::ksint == 1 && xqrun1::kstep == 2) {
      failed = true;
      xqprog::mv.contsi = xqprog::mv.rtsiok = false;
      return Next::to_end_of_step;
    }
    return Next::on;
  };
  ASSERT_EQ(simulate(), 0) << out();
  EXPECT_EQ(lines_with("+++>  Redoing subinterval number 1."), 1u);
  EXPECT_EQ(logged("xqface 1"), 1u) << "the given-up attempt makes no summaries";
  // The accuracy test shortened the redone subinterval (a failed range test: to 0.6 of its length).
  ASSERT_FALSE(sidone_at_end.empty());
  EXPECT_DOUBLE_EQ(sidone_at_end[0], 0.0);
  EXPECT_NEAR(sidone_at_end[1], 0.3, 1e-6);
  EXPECT_NEAR(y(), 21.0, 1e-4);
}

// Debug switch 161: one extra pass at the end of each calculation, after which the calculation ends.
TEST_F(Ends, DebugExtraPassIsMadeOncePerCalculation) {
  struct Case {
    std::vector<std::int32_t> steps;
    bool extrap;
    std::vector<std::int32_t> passes;  // per calculation, the extra pass included
    std::size_t extra;                 // calculations with an extra pass (not the extrapolation)
    double want;                       // the extra passes make no step
  } cases[] = {{{2}, false, {3, 2}, 2, euler(2)}, {{2, 4}, true, {3, 5, 1}, 2, 2.0 * euler(4) - euler(2)}};
  static std::vector<std::int32_t> counted;
  for (const Case& c : cases) {
    model("euler", c.steps, c.extrap, 1);
    xqdebg::debg[161] = 1;
    counted.assign(4, 0);
    run_frame::phases.pass_start = [] {
      ++counted[static_cast<std::size_t>(xqrun1::kmstsl - 1)];
      return fixture_pass_start();
    };
    ASSERT_EQ(simulate(), 0) << out();
    counted.resize(c.passes.size());
    EXPECT_EQ(counted, c.passes) << c.steps.size();
    EXPECT_EQ(lines_with("[Doing extra pass to get updated coefficient values"), c.extra);
    EXPECT_NEAR(y(), c.want, 1e-4) << c.steps.size();
    EXPECT_EQ(lines_with("(Beginning the backsolve after pass 3 of this 2-pass calculation.)"), 0u);
    TearDown();
    SetUp();
  }
}

TEST_F(Ends, ServantHandsOverAfterItsOwnCalculation) {
  model("euler", {2, 4}, true, 1);
  mslave::isslave = true;
  mslave::thisslavekmstsl = 2;
  run_frame::ls.thisslaveksint = 1;
  static std::vector<std::int32_t> calcs;
  calcs.clear();
  run_frame::phases.pass_start = [] {
    calcs.push_back(xqrun1::kmstsl);
    return fixture_pass_start();
  };
  run_frame::phases.xqrjsl = [](std::string_view) {};
  ASSERT_EQ(simulate(), 0) << out();
  EXPECT_EQ(calcs, (std::vector<std::int32_t>{2, 2, 2, 2}));
  EXPECT_EQ(logged("xqwslo"), 1u);
  EXPECT_DOUBLE_EQ(run_frame::ls.sidone, 1.0);
  EXPECT_DOUBLE_EQ(run_frame::ls.sitot, 1.0);
  EXPECT_EQ(logged("xqcmst"), 0u) << "the servant's result goes to its master";
  EXPECT_EQ(lines_with("after-first-LU-decomp part"), 0u);
}

TEST_F(Ends, ElapsedLinesNameTheMaster) {
  struct Case {
    bool master;
    const char* line;
  } cases[] = {{true, "Elapsed time for master to do after-first-LU-decomp part"},
               {false, "Elapsed time to do after-first-LU-decomp part"}};
  for (const Case& c : cases) {
    model("euler", {2}, false, 1);
    mslave::ismaster = c.master;
    ASSERT_EQ(simulate(), 0) << out();
    EXPECT_EQ(lines_with(c.line), 2u) << "both calculations";
    EXPECT_EQ(lines_with(" of this 2-pass calculation is:"), 1u);
    EXPECT_EQ(lines_with(" of this 1-pass calculation is:"), 1u);
    if (!c.master) {
      EXPECT_EQ(lines_with("for master"), 0u);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(Ends, CpuLinesOfCalculationsAndSubintervals) {
  struct Case {
    std::int32_t nsint;
    bool autacc;
    bool per_subinterval;  // the subinterval lines: more than one subinterval, or automatic accuracy
  } cases[] = {{1, false, false}, {2, false, true}, {1, true, true}};
  for (const Case& c : cases) {
    model("euler", {2, 4}, true, c.nsint);
    if (c.autacc) automatic_accuracy();
    xqpf1::rcpu = true;
    ASSERT_EQ(simulate(), 0) << out();
    const auto n = static_cast<std::size_t>(c.nsint);
    // The extrapolation has no calculation lines of its own.
    EXPECT_EQ(lines_with("[CPU for all of this 2-step calculation is "), n);
    EXPECT_EQ(lines_with("[CPU for all of this 4-step calculation is "), n);
    EXPECT_EQ(lines_with("Elapsed time for all this 4-step calculation is:"), n);
    EXPECT_EQ(lines_with("[CPU for all of this"), 2 * n);
    EXPECT_EQ(lines_with("[CPU for subinterval number "), c.per_subinterval ? n : 0u) << c.nsint << c.autacc;
    EXPECT_EQ(lines_with("Elapsed time for subinterval number "), c.per_subinterval ? n : 0u) << c.nsint << c.autacc;
    if (c.per_subinterval) {
      EXPECT_EQ(lines_with("[CPU for subinterval number 1 is "), 1u);
    }
    TearDown();
    SetUp();
  }
}

// The closing calculation of a one-calculation run makes no step: it checks no shocks and has no
// calculation lines of its own.
TEST_F(Ends, ClosingCalculationOfOneCalculationRunIsNotACalculationOfItsOwn) {
  for (const std::int32_t nsint : {1, 2}) {
    model("euler", {2}, false, nsint);
    xqpf1::rcpu = true;
    ASSERT_EQ(simulate(), 0) << out();
    const auto n = static_cast<std::size_t>(nsint);
    EXPECT_EQ(logged("xqcshs endmstsl 1"), n);
    EXPECT_EQ(logged("xqcshs endmstsl 2"), 0u);
    EXPECT_EQ(lines_with("[CPU for all of this 2-step calculation is "), n);
    EXPECT_EQ(lines_with("[CPU for all of this"), n) << out();
    EXPECT_EQ(lines_with("Elapsed time for all this"), n);
    EXPECT_DOUBLE_EQ(run_frame::ls.sidone, 1.0);
    TearDown();
    SetUp();
  }
}

TEST_F(Ends, HomogeneityCheckFollowsTheResultsUnlessAPostSimulationJobFollows) {
  struct Case {
    char todo;
    bool dopostsim;
    std::size_t checks;
  } cases[] = {{' ', false, 0}, {'r', false, 1}, {'n', true, 0}};
  for (const Case& c : cases) {
    model("euler", {2}, false, 1);
    xqbas1::autohomosimtodo = c.todo;
    psimmod1::dopostsim = c.dopostsim;
    ASSERT_EQ(simulate(), 0) << out();
    EXPECT_EQ(logged("xqthsim"), c.checks) << c.todo << c.dopostsim;
    xqbas1::autohomosimtodo = ' ';
    psimmod1::dopostsim = false;
    TearDown();
    SetUp();
  }
}

// ---- the accurate complementarity rerun ----

class Rerun : public Ends {
 protected:
  void SetUp() override {
    Ends::SetUp();
    rerun_model("euler", {2}, false);
    run_frame::phases.xqcppr = [](std::string_view w) { note(cat_text("xqcppr ", w)); };
  }
  // The fixture model over one subinterval, with recorders for the services of the rerun.
  void rerun_model(const std::string& method, const std::vector<std::int32_t>& steps, bool extrap) {
    model(method, steps, extrap, 1);
    complementarity_rerun::Services& s = complementarity_rerun::services;
    s.xqarmstsol = [](ErrorText&) { note("xqarmstsol"); };
    s.xqpext = [](std::int32_t k, ErrorText&) { note(cat_text("xqpext ", std::to_string(k))); };
    s.xqcpsi = [](ErrorText&) { note("xqcpsi"); };
    s.xqcpsc = [](ErrorText&) { note(cat_text("xqcpsc acc ", std::to_string(xqrun1::kstep))); };
    s.wquist = [](std::int32_t& n, ErrorText&) {
      note("wquist");
      n = wquist_count;
    };
    s.xqalanpcv2 = [](ErrorText&) { note("xqalanpcv2"); };
    cplog2::cpvrsl = true;
  }
  static inline std::int32_t wquist_count = 0;
};

TEST_F(Rerun, OrderOfTheRerunAndItsLines) {
  struct Case {
    std::int32_t ksint, nsubtoac;
    bool on_approx;  // subtotals computed on the approximate run
    std::vector<std::string> log;
    bool reinitialise;
  } cases[] = {
      {1, 0, true, {"xqcpsi", "xqcppr accurate", "xqcpsc acc 0"}, true},
      {3, 0, true, {"xqcpsi", "xqcppr accurate", "xqcpsc acc 0"}, false},
      {1, 2, true, {"xqarmstsol", "xqpext 2", "xqpext 3", "xqcpsi", "xqcppr accurate", "xqcpsc acc 0"}, true},
      {2, 2, false, {"xqcpsi", "xqcppr accurate", "xqcpsc acc 0", "wquist"}, false},
  };
  for (const Case& c : cases) {
    log_.clear();
    xqrun1::ksint = c.ksint;
    xqrun1::kstep = 5;
    xqsubt1::nsubtoac = wquist_count = c.nsubtoac;
    cplog8::flag = c.on_approx;
    cplog2::cpvrsl = true;
    jqxqcom1::smnd.fill("n");
    const std::size_t from = out().size();
    EXPECT_EQ(complementarity_rerun::phase(), Next::on);
    const std::string said = out().substr(from);
    std::vector<std::string> want = c.log;
    if (c.reinitialise) want.emplace_back("xqalanpcv2");
    EXPECT_EQ(log_, want) << c.ksint << " " << c.nsubtoac;
    EXPECT_NE(said.find("KSINT=" + std::to_string(c.ksint)), std::string::npos) << said;
    EXPECT_EQ(said.find("Calling XQALANPCV2 to re-initialise coeffs") != std::string::npos, c.reinitialise) << said;
    EXPECT_EQ(said.find("Called XQALANPCV2 to re-initialise coeffs") != std::string::npos, c.reinitialise);
    EXPECT_FALSE(cplog2::cpvrsl);
    EXPECT_EQ(xqrun1::kstep, 5) << "the judgment at step 0 leaves the step count";
    for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) EXPECT_EQ(jqxqcom1::smnd(v), "y");
    if (!c.on_approx) {
      EXPECT_EQ(vqinc5::nsubto, c.nsubtoac);
      EXPECT_NE(said.find(" (Number of subtotal columns is 2.)"), std::string::npos) << said;
    }
  }
}

TEST_F(Rerun, StopsOfTheRerun) {
  struct Case {
    bool isextp;
    std::int32_t count;
    const char* text;
  } cases[] = {{true, 2, "E-Do not expect ISEXPT to be true"}, {false, 1, "E - Inconsistent NSUBTO"}};
  for (const Case& c : cases) {
    xqsubt1::nsubtoac = 2;
    wquist_count = c.count;
    cplog8::flag = c.isextp;  // the extrapolation test belongs to subtotals of the approximate run
    vqinc1::isextp = c.isextp;
    EXPECT_EQ(stops([] { complementarity_rerun::phase(); }), 4) << c.text;
    EXPECT_NE(out().find(c.text), std::string::npos) << c.text;
    vqinc1::isextp = false;
  }
}

// A complementarity run of one subinterval: the approximate run, then the rerun and the accurate run
// of the same subinterval; the results only after the accurate one.
TEST_F(Rerun, SubintervalIsSolvedAgainAccurately) {
  run_frame::ls.pgdocp = true;
  static std::vector<std::string> runs;
  runs.clear();
  run_frame::phases.pass_start = [] {
    if (xqrun1::kstep == 1 && xqrun1::kmstsl == 1)
      runs.push_back(cat_text(cplog1::cpdoap ? "approx " : "accurate ", std::to_string(xqrun1::ksint), " ",
                              std::to_string(xqrun1::ksinta)));
    return fixture_pass_start();
  };
  xqdebg::debg[182] = 1;  // fixed step lengths in the approximate run
  // The accurate run reads the shocks its partition wrote.
  make_file("tiny-ci.swk", file_bytes("tiny.swk") + har_test::framed("SHCI") +
                               har_test::array_rec(1, 1, 1, solver_test::floats({10.0F})));
  xqun1::swkun = open_unit("tiny-ci.swk", fio::Status::old, fio::Access::sequential);
  step_end::services.xqcpsc = [](ErrorText&) { note("xqcpsc end-step"); };
  subinterval_end::services.levels_and_states = [](ErrorText&) {
    note(cat_text("states end-subint ", cplog1::cpdoac ? "accurate" : "approx"));
  };
  ASSERT_EQ(simulate(), 0) << out();
  EXPECT_EQ(runs, (std::vector<std::string>{"approx 1 1", "accurate 1 1"}));
  // The approximate run goes straight to its rerun; the accurate run's end checks the states.
  EXPECT_EQ(logged("states end-subint accurate"), 1u);
  EXPECT_EQ(logged("states end-subint approx"), 0u);
  EXPECT_EQ(logged("xqcppr approx") + logged("xqcppr accurate"), 2u);
  EXPECT_EQ(logged("xqface 1"), 1u) << "only the accurate run makes the summaries";
  EXPECT_EQ(lines_with("KSINT=1"), 1u);
  EXPECT_EQ(lines_with("Calling XQALANPCV2 to re-initialise coeffs"), 1u);
  EXPECT_NEAR(y(), euler(2), 2e-5);
}

// The program's settings of the two runs: the approximate run is one Euler calculation of the
// Command file's step count without extrapolation; the accurate run has the user's Gragg
// calculations and their extrapolation back, and ends at the closed form.
TEST_F(Rerun, ApproximateRunIsEulerAndTheAccurateRunHasTheUsersSettingsBack) {
  TearDown();
  Ends::SetUp();
  rerun_model("gragg", {2, 4, 6}, true);
  ASSERT_EQ(run_frame::phases.xqcppr, &complementarity_rerun::run_settings);
  run_frame::ls.pgdocp = true;
  xqprog::mv.cpstar = 5;
  cpin1::nmsts0 = 3;
  for (std::int32_t k = 1; k <= 3; ++k) cpin1::mstsl0_at(k) = 2 * k;
  static std::vector<std::string> runs;
  runs.clear();
  run_frame::phases.pass_start = [] {
    if (xqrun1::kstep == 1 && xqrun1::kmstsl == 1)
      runs.push_back(cat_text(cplog1::cpdoap ? "approx " : "accurate ", vqinc1::method.trimmed(), " ",
                              std::to_string(vqinc5::nmstsl), " ", std::to_string(vqinc5::mstsl(1)),
                              xqprog::mv.extrap ? " extrapolated" : ""));
    return fixture_pass_start();
  };
  xqdebg::debg[182] = 1;
  make_file("tiny-ci.swk", file_bytes("tiny.swk") + har_test::framed("SHCI") +
                               har_test::array_rec(1, 1, 1, solver_test::floats({10.0F})));
  xqun1::swkun = open_unit("tiny-ci.swk", fio::Status::old, fio::Access::sequential);
  step_end::services.xqcpsc = [](ErrorText&) {};
  subinterval_end::services.levels_and_states = [](ErrorText&) {};
  ASSERT_EQ(simulate(), 0) << out();
  EXPECT_EQ(runs, (std::vector<std::string>{"approx euler 1 5", "accurate gragg 3 2 extrapolated"}));
  EXPECT_EQ(lines_with("===> Beginning approximate complementarity run (5-step Euler)."), 1u) << out();
  EXPECT_EQ(lines_with("===> Beginning accurate complementarity calculation."), 1u) << out();
  EXPECT_NEAR(y(), 21.0, 1e-4);
}

// Before the approximate run of a later subinterval the program rebuilds the closure and shock
// counts and lists from the copies of the Command file's closure: here the last variable becomes
// the only exogenous and shocked one.
TEST_F(Rerun, LaterSubintervalTakesTheClosureOfTheCommandFileCopies) {
  ASSERT_EQ(run_frame::phases.xqcpep, &complementarity_rerun::closure_lists);
  const std::int32_t nv = vqinc1::numcvc;
  ASSERT_GE(nv, 2);
  vqinc5::cpxnap.allocate(vqinc5::mmncol);
  vqinc5::cpshap.allocate(vqinc5::mmncol);
  for (std::int32_t j = 1; j <= vqinc5::mmncol; ++j) {
    vqinc5::cpxnap(j) = j == nv ? "x" : "n";
    vqinc5::cpshap(j) = j == nv ? "y" : "n";
  }
  vqinc5::texlst = vqinc5::tndlst = vqinc5::tshlst = 3;
  run_frame::phases.xqcpep();
  for (std::int32_t v = 1; v <= nv; ++v) {
    EXPECT_EQ(vqinc1::excmp(v), v == nv ? 1 : 0) << v;
    EXPECT_EQ(vqinc1::endcmp(v), v == nv ? 0 : 1) << v;
    EXPECT_EQ(vqinc1::shcomp(v), v == nv ? 1 : 0) << v;
  }
  // Each variable (of one component) is wholly of its kind: the lists name no single components.
  EXPECT_EQ(vqinc5::texlst, 0);
  EXPECT_EQ(vqinc5::tndlst, 0);
  EXPECT_EQ(vqinc5::tshlst, 0);
}

}  // namespace
