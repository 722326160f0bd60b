// The run frame: the loop counters through whole simulations of fake phases, the redo and servant
// paths, the post-simulation job, the LOOP driver and what groups pass back through their records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <tuple>
#include <vector>

#include "base/output/kq_files_end.hpp"
#include "base/run/shared_state.hpp"
#include "base/run/xqdebg.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/main_standins.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/step_solve.hpp"
#include "model/main/xqprog.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using run_frame::Next;
using Pass = std::tuple<int, int, int, int, int, bool>;  // ksint, ksinta, kmstsl, kstep, kstepa, prelim

std::vector<Pass> passes;
int redo_at_ksint = 0;  // the end of this subinterval asks for a redo, once
std::vector<std::string> job_flags;

Next record_pass() {
  using namespace xqrun1;
  passes.emplace_back(ksint, ksinta, kmstsl, kstep, kstepa, vqinc1::prelim);
  if (psimmod1::postsimjob)
    job_flags.push_back(std::string(psimmod1::postsimpass1 ? "1" : "") + (psimmod1::postsimpass2 ? "2" : "") +
                        (psimmod1::postsimpass3 ? "3" : ""));
  run_frame::trace.emplace_back("pass_start");
  return Next::on;
}
Next end_of_subinterval_with_redo() {
  if (xqrun1::ksint == redo_at_ksint) {
    redo_at_ksint = 0;
    return Next::redo;
  }
  run_frame::ls.sidone = run_frame::ls.sitot;
  return Next::on;
}

class Frame : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    fresh();
  }
  // The frame's state as a test starts it.
  void fresh() {
    xqprog::reset_for_tests();
    run_frame::reset_for_tests();
    passes.clear();
    job_flags.clear();
    redo_at_ksint = 0;
    run_frame::phases.pass_start = &record_pass;
    run_frame::phases.end_of_subinterval = &end_of_subinterval_with_redo;
    step_solve::services.xqssim = [](std::string_view action, ErrorText&) { run_frame::trace.emplace_back("xqssim " + std::string(action)); };
    model_program::current = nullptr;
  }
  void TearDown() override {
    run_frame::reset_for_tests();
    xqprog::reset_for_tests();
    step_solve::services = step_solve::default_services();
    psimmod1::postsimjob = psimmod1::dopostsimpass1 = psimmod1::dopostsimpass3 = false;
    mslave::isslave = false;
    RunCapture::TearDown();
  }
  std::vector<std::string> lines_with(std::string_view part) const {
    std::vector<std::string> out;
    for (const auto& l : cap.terminal)
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }
  int simulate() { return status_of([] { run_frame::run_simulation(); }); }
};

void setup(const char* method, std::vector<int> steps, bool extrap, int nsint) {
  vqinc1::method = method;
  vqinc1::pgdsim = true;
  vqinc5::nmstsl = static_cast<int>(steps.size());
  if (!vqinc5::mstsl.allocated()) vqinc5::mstsl.allocate(3);
  for (std::size_t k = 0; k < steps.size(); ++k) vqinc5::mstsl(static_cast<std::int64_t>(k) + 1) = steps[k];
  xqprog::mv.extrap = extrap;
  run_frame::ls.nmstps = vqinc5::nmstsl + 1;
  xqrun1::nsint = nsint;
}

// The passes of each calculation, in order: {ksint, kmstsl, number of passes}.
std::vector<std::tuple<int, int, int>> per_calculation(const std::vector<Pass>& ps) {
  std::vector<std::tuple<int, int, int>> out;
  for (const auto& p : ps) {
    if (std::get<5>(p)) continue;
    const int s = std::get<0>(p), c = std::get<2>(p);
    if (!out.empty() && std::get<0>(out.back()) == s && std::get<1>(out.back()) == c)
      ++std::get<2>(out.back());
    else
      out.emplace_back(s, c, 1);
  }
  return out;
}

TEST_F(Frame, OneSubintervalEulerWithItsClosingCalculation) {
  setup("euler", {2}, false, 1);
  EXPECT_EQ(simulate(), 0);
  EXPECT_EQ(passes, (std::vector<Pass>{{1, 1, 1, 0, 0, true}, {1, 1, 1, 1, 1, false}, {1, 1, 1, 2, 2, false},
                                       {1, 1, 2, 1, 1, false}}));
  EXPECT_TRUE(lines_with("Beginning subinterval").empty());
  EXPECT_DOUBLE_EQ(run_frame::ls.sidone, 1.0);
  EXPECT_EQ(run_frame::trace.back(), "end_of_run");
}

TEST_F(Frame, ThreeSubintervals) {
  setup("euler", {1}, false, 3);
  EXPECT_EQ(simulate(), 0);
  EXPECT_EQ(passes, (std::vector<Pass>{{1, 1, 1, 0, 0, true}, {1, 1, 1, 1, 1, false}, {1, 1, 2, 1, 1, false},
                                       {2, 2, 1, 1, 1, false}, {2, 2, 2, 1, 1, false}, {3, 3, 1, 1, 1, false},
                                       {3, 3, 2, 1, 1, false}}));
  const auto headings = lines_with("Beginning subinterval number");
  ASSERT_EQ(headings.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NE(headings[k].find("number " + std::to_string(k + 1) + "."), std::string::npos);
}

TEST_F(Frame, GraggWithExtrapolation) {
  setup("gragg", {2, 4, 6}, true, 1);
  EXPECT_EQ(run_frame::ls.nmstps, 4);
  EXPECT_EQ(simulate(), 0);
  EXPECT_EQ(per_calculation(passes),
            (std::vector<std::tuple<int, int, int>>{{1, 1, 3}, {1, 2, 5}, {1, 3, 7}, {1, 4, 1}}));
  EXPECT_TRUE(std::get<5>(passes.front()));
}

TEST_F(Frame, RedoKeepsTheNumberAndSkipsThePreliminaryPass) {
  setup("euler", {1}, false, 2);
  redo_at_ksint = 2;
  EXPECT_EQ(simulate(), 0);
  EXPECT_EQ(passes, (std::vector<Pass>{{1, 1, 1, 0, 0, true}, {1, 1, 1, 1, 1, false}, {1, 1, 2, 1, 1, false},
                                       {2, 2, 1, 1, 1, false}, {2, 2, 2, 1, 1, false}, {2, 3, 1, 1, 1, false},
                                       {2, 3, 2, 1, 1, false}}));
  const auto redo = lines_with("Redoing subinterval number");
  ASSERT_EQ(redo.size(), 1u);
  EXPECT_NE(redo[0].find("Redoing subinterval number 2."), std::string::npos);
}

TEST_F(Frame, PostSimulationJobMakesThreePasses) {
  setup("euler", {1}, false, 1);
  psimmod1::dopostsimpass1 = psimmod1::dopostsimpass3 = true;
  EXPECT_EQ(simulate(), 0);
  EXPECT_EQ(job_flags, (std::vector<std::string>{"1", "2", "3"}));
  // The third pass writes the sets group of the Solution file, once.
  EXPECT_EQ(std::count(run_frame::trace.begin(), run_frame::trace.end(), "xqssim juststss"), 1);
  EXPECT_EQ(std::get<0>(passes.back()), 2);  // one more iteration of the subinterval loop
  EXPECT_EQ(lines_with("Beginning subinterval").size(), 0u);
}

// A complementarity run makes each subinterval twice, approximately and then accurately; the
// subtotals and their work files belong to one of the two runs only, as the Command file chose.
TEST_F(Frame, SubtotalsBelongToOneOfTheTwoComplementarityRuns) {
  struct Case {
    bool on_approximate;
    std::vector<std::string> want;  // per run: run, nsubto, pnsop, ensop
  } cases[] = {{true, {"approx 2 1 1", "accurate 0 0 0"}}, {false, {"approx 0 0 0", "accurate 2 1 1"}}};
  static std::vector<std::string> runs;
  for (const Case& c : cases) {
    fresh();
    setup("euler", {1}, false, 1);
    run_frame::ls.pgdocp = true;
    xqdebg::debg[182] = 1;
    cplog8::flag = c.on_approximate;
    xqsubt1::nsubtoac = 2;
    run_config::cfg.pnsop_kept = run_config::cfg.ensop_kept = true;
    xqlg1::pnsop = xqlg1::ensop = true;
    runs.clear();
    run_frame::phases.pass_start = [] {
      if (xqrun1::kstep == 1 && xqrun1::kmstsl == 1)
        runs.push_back(std::string(cplog1::cpdoap ? "approx " : "accurate ") + std::to_string(vqinc5::nsubto) +
                       " " + std::to_string(xqlg1::pnsop) + " " + std::to_string(xqlg1::ensop));
      return record_pass();
    };
    EXPECT_EQ(simulate(), 0);
    EXPECT_EQ(runs, c.want) << c.on_approximate;
    xqdebg::debg[182] = 0;
    cplog1::cpdoap = cplog1::cpdoac = false;
    cplog8::flag = false;
    xqsubt1::nsubtoac = 0;
    vqinc5::nsubto = 0;
    xqlg1::pnsop = xqlg1::ensop = false;
    run_config::cfg.pnsop_kept = run_config::cfg.ensop_kept = false;
  }
}

// Under automatic accuracy a subinterval is the last when the share done by its end reaches the
// single-precision constant 0.9999995; a share just below it is not rounded up to it.
TEST_F(Frame, AutomaticAccuracyLastSubintervalThreshold) {
  struct Case {
    double sitot;
    int nsint;  // as the attempt head leaves it
    double sitot_after;
  } cases[] = {{0.99999951, 2, 0.99999951}, {static_cast<double>(0.9999995f), 1, 1.0}, {0.5, 2, 0.5}};
  static int nsint_seen = 0;
  static double sitot_seen = 0.0;
  for (const Case& c : cases) {
    fresh();
    setup("euler", {1}, false, 1);
    xqrcw1::autacc = true;
    run_frame::ls.sitot = c.sitot;
    run_frame::phases.end_of_subinterval = [] {
      nsint_seen = xqrun1::nsint;
      sitot_seen = run_frame::ls.sitot;
      run_frame::ls.sidone = 1.0;
      return Next::on;
    };
    EXPECT_EQ(simulate(), 0);
    EXPECT_EQ(nsint_seen, c.nsint) << c.sitot;
    EXPECT_EQ(sitot_seen, c.sitot_after) << c.sitot;
    xqrcw1::autacc = false;
  }
}

TEST_F(Frame, UnexpectedPostSimulationSettingsStop) {
  setup("euler", {1}, false, 1);
  psimmod1::postsimjob = true;
  EXPECT_EQ(simulate(), 4);
  EXPECT_EQ(kqmain1::errmes.trimmed(), "E-Unexpected DoPostsim values");
}

TEST_F(Frame, ServantForCalculationTwoOfSubintervalThree) {
  setup("euler", {2, 4}, true, 3);
  mslave::isslave = true;
  mslave::thisslavekmstsl = 2;
  run_frame::ls.thisslaveksint = 3;
  EXPECT_EQ(simulate(), 0);
  // The servant leaves a foreign subinterval or calculation before the pass start: these are the passes made.
  EXPECT_EQ(passes, (std::vector<Pass>{{1, 1, 1, 0, 0, true}, {3, 3, 2, 1, 1, false}, {3, 3, 2, 2, 2, false},
                                       {3, 3, 2, 3, 3, false}, {3, 3, 2, 4, 4, false}}));
  const auto skips = lines_with("Is a servant, only doing subinterval number 3.");
  ASSERT_EQ(skips.size(), 2u);
  EXPECT_NE(skips[0].find("So are skipping rest of subinterval number 1."), std::string::npos);
  EXPECT_NE(skips[1].find("So are skipping subinterval number 2."), std::string::npos);
  EXPECT_NE(std::find(run_frame::trace.begin(), run_frame::trace.end(), "xqwslo"), run_frame::trace.end());
}

// A servant whose subinterval lies behind it (a job file read wrongly, or not at all) stops at the
// next subinterval instead of skipping subintervals without end.
TEST_F(Frame, ServantPastItsOwnSubintervalStops) {
  setup("euler", {2, 4}, true, 1);
  mslave::isslave = true;
  mslave::thisslavekmstsl = 2;
  run_frame::ls.thisslaveksint = 0;
  EXPECT_EQ(simulate(), 4);
  EXPECT_EQ(kqmain1::errmes.trimmed(), "E-Servant has passed its own subinterval");
  EXPECT_EQ(xqrun1::ksint, 2);
  EXPECT_EQ(lines_with("So are skipping subinterval number").size(), 0u);
}

TEST_F(Frame, MasterJumpsToTheEndOfTheStepOrStops) {
  run_frame::ls.mastermuststop = true;
  run_frame::ls.masterjumpsto = "8260";
  EXPECT_EQ(run_frame::master_jump(), Next::on);
  EXPECT_FALSE(run_frame::ls.mastermuststop);
  run_frame::ls.mastermuststop = true;
  run_frame::ls.masterjumpsto = "9999";
  EXPECT_EQ(status_of([] { run_frame::master_jump(); }), 4);
  EXPECT_EQ(kqmain1::errmes.trimmed(), "E-Unexpected MasterJumpsTo:9999");
}

// The main program's stops cannot go on: a handling under which error_stop returns has its say, and
// the run still ends with the error text and the closing lines of the end of the run.
TEST_F(Frame, StopUnderTheClosureOnlyHandlingStillEndsTheRun) {
  run_frame::ls.mastermuststop = true;
  run_frame::ls.masterjumpsto = "9999";
  termination_types::activate_error_handling("xqvqen1clos");
  const int status = status_of([] { run_frame::master_jump(); });
  termination_types::deactivate_error_handling("xqvqen1clos");
  EXPECT_EQ(status, 4);
  EXPECT_EQ(lines_with("will ignore the above errors and continue to write").size(), 1u);
  EXPECT_EQ(lines_with("(E-Unexpected MasterJumpsTo:9999)").size(), 1u);
  EXPECT_EQ(lines_with("(The program terminated with an error.)").size(), 1u);
}

// ---- the LOOP driver and the group records ----

std::vector<std::string> calls;
int break_at = 0, cycle_at = 0;

void group_a(model_program::FormulaArgs& a) {
  calls.emplace_back("a");
  a.rangetested = true;
}
void group_b(model_program::FormulaArgs&) { calls.emplace_back("b"); }
void body(model_program::LoopBodyArgs& a) {
  calls.push_back("body " + std::to_string(a.indexvalue));
  if (a.indexvalue == break_at) a.is_break = true;
  if (a.indexvalue == cycle_at) a.is_cycle = true;
}
void recording_xqloop(std::int32_t&, std::int32_t igno, std::int32_t&, bool& is_cycle, bool& is_break, ErrorText&) {
  calls.push_back("xqloop " + std::to_string(igno));
  is_cycle = is_break = false;
}
void update_1(model_program::UpdateArgs&) { calls.emplace_back("u1"); }
void update_clears(model_program::UpdateArgs& a) {
  calls.emplace_back("u2");
  a.contsi = false;
}
void update_3(model_program::UpdateArgs&) { calls.emplace_back("u3"); }

const model_program::Loop test_loop{10, 12, 1, &body};
const model_program::FormulaEntry test_formulas[] = {{&group_a, nullptr}, {nullptr, &test_loop}, {&group_b, nullptr}};
const model_program::UpdateGroup test_updates[] = {&update_1, &update_clears, &update_3};
model_program::Model test_model() {
  model_program::Model m;
  m.name = "TINY";
  m.formulas = test_formulas;
  m.updates = test_updates;
  return m;
}

TEST_F(Frame, LoopDriver) {
  struct Case {
    int set_size;
    bool head_done;
    int brk, cyc;
    std::vector<std::string> want;
    int index_after;
  };
  const Case cases[] = {
      {0, true, 0, 0, {"a", "b"}, 1},
      {2, false, 0, 0, {"a", "xqloop 10", "b"}, 1},
      {1, true, 0, 0, {"a", "xqloop 10", "body 1", "xqloop 12", "b"}, 2},
      {3, true, 2, 0, {"a", "xqloop 10", "body 1", "xqloop 12", "xqloop 10", "body 2", "xqloop 10", "b"}, 2},
      {3, true, 0, 2,
       {"a", "xqloop 10", "body 1", "xqloop 12", "xqloop 10", "body 2", "xqloop 10", "xqloop 10", "body 3",
        "xqloop 12", "b"},
       4},
  };
  const model_program::Model m = test_model();
  for (const auto& c : cases) {
    calls.clear();
    break_at = c.brk;
    cycle_at = c.cyc;
    run_frame::xqloop_service = &recording_xqloop;
    jqxqcom1::ssz.allocate(1);
    jqxqcom1::ssz(1) = c.set_size;
    jqxqcom1::doig.allocate(12);
    for (int k = 1; k <= 12; ++k) jqxqcom1::doig(k) = "y";
    if (!c.head_done) jqxqcom1::doig(10) = "n";
    run_frame::ls.rangetested = false;
    run_frame::run_formulas(m, run_frame::formula_args());
    EXPECT_EQ(calls, c.want) << c.set_size << c.brk << c.cyc;
    EXPECT_EQ(run_frame::ls.indexvalue, c.index_after);
    EXPECT_TRUE(run_frame::ls.rangetested);  // set by a group through its record
    jqxqcom1::ssz.deallocate();
    jqxqcom1::doig.deallocate();
  }
}

TEST_F(Frame, UpdatePassEndsWhenAGroupClearsContsi) {
  const model_program::Model m = test_model();
  model_program::current = &m;
  calls.clear();
  EXPECT_EQ(run_frame::phases.updates(), Next::on);
  EXPECT_EQ(calls, (std::vector<std::string>{"u1", "u2"}));
  EXPECT_FALSE(xqprog::mv.contsi);
  model_program::current = nullptr;
}

}  // namespace

#include <algorithm>
#include <filesystem>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// The tiny model's program and fenmor take the same road through the main program: the tiny model's
// run ends after its pass, fenmor's stops at its missing auxiliary files.
TEST(ModelPrograms, TinyAndFenmorRunTheSameMain) {
  for (const char* program : {FENMOR_BINARY, TINYMODEL_BINARY}) {
    ScratchDir dir;
    // The tiny model's data file lies beside its program, written with its auxiliary files; its name in
    // double quotes, as the build tree's path may hold blanks.
    const std::string base = std::filesystem::path(TINYMODEL_BINARY).parent_path().string() + "/base.har";
    make_file(dir.file("run.cmf"), "method = euler ;\nsteps = 2 ;\nfile base = \"" + base + "\" ;\nfile out = out.har ;\n");
    const auto r = test_support::run_program(program, dir.path(), {"-cmf", "run.cmf"});
    const bool tiny = std::string_view(program) == TINYMODEL_BINARY;
    EXPECT_EQ(r.status, tiny ? 0 : 1) << program << "\n" << r.out;
    EXPECT_NE(r.out.find(tiny ? "<TINY.for 26-DEC-2026 (a test model)>" : "<FENMOR.for 07-AUG-2023"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("(Finished reading the command file.)"), std::string::npos) << r.out;
    // The tiny model's auxiliary files lie beside it, FENMOR's not in the build tree.
    EXPECT_NE(r.out.find(tiny ? "(The program has completed without error.)" : "(E-Unable to open Auxiliary Statement file)"),
              std::string::npos)
        << r.out;
  }
}

}  // namespace
