// Newton correction steps through the run frame: the Newton decision of the pass prologue, the end
// of a step that starts a correction step, and the correction step's re-entry into the prologue at
// its updated values, with the pass counter raised and the Euler step count kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/shared_state.hpp"
#include "base/run/xqdebg.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/step_common.hpp"
#include "model/main/step_end.hpp"
#include "model/main/xqprog.hpp"
#include "solver/newton_standins.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using run_frame::Next;

// One phase call: its name with the Euler step and the pass counter ("prologue 2/3").
std::vector<std::string> calls;
void note(const char* name) {
  calls.push_back(cat_text(name, " ", std::to_string(xqrun1::kstep), "/", std::to_string(xqrun1::kstepa)));
}

Next pass_start() {
  note("start");
  return Next::on;
}
Next prologue() {
  note("prologue");
  return pass_phases::pass_prologue();
}
Next correction() {
  note("correction");
  return pass_phases::newton_correction_entry();
}
Next formula_start() {
  note("formulas");
  return Next::on;
}
// The solver's count of consecutive Newton corrections, as the step solve keeps it.
Next step_solve() {
  note("solve");
  step_common::st.newtcn = pass_phases::ps.newtan == 'n' ? step_common::st.newtcn + 1 : 0;
  return Next::on;
}
// The extrapolation and closing calculations end their pass after the backsolve.
Next backsolve() { return step_common::extrapolation_or_closing() ? Next::end_of_pass : Next::on; }
Next end_of_step() {
  note("end");
  return step_end::phase();
}

class NewtonFrame : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    fresh();
    calls.clear();
    run_frame::Phases& p = run_frame::phases;
    p.pass_start = &pass_start;
    p.pass_prologue = &prologue;
    p.newton_correction = &correction;
    p.formula_start = &formula_start;
    p.step_solve = &step_solve;
    p.backsolve = &backsolve;
    p.end_of_step = &end_of_step;
    step_end::services.keep_updated_values = [](ErrorText&) { calls.push_back("keep updated values"); };
    // A one-calculation Euler run with Newton's method, no preliminary pass.
    vqinc1::method = "euler";
    vqinc1::pgdsim = true;
    vqinc1::dopre = false;
    vqinc5::nmstsl = 1;
    if (!vqinc5::mstsl.allocated()) vqinc5::mstsl.allocate(3);
    run_frame::ls.nmstps = 2;
    run_frame::ls.pgdoeq = true;
    xqrun1::nsint = 1;
    pass_phases::ps.usenwt = true;
  }
  void TearDown() override {
    fresh();
    RunCapture::TearDown();
  }
  static void fresh() {
    xqprog::reset_for_tests();
    run_frame::reset_for_tests();
    simulation_step::reset_for_tests();
    main_standins_reset_for_tests();
    for (auto& d : xqdebg::debg) d = 0;
    // The Newton settings as the program starts.
    newtl::nwtask = false;
    newtc::nwtucd = 'c';
    newti::nwtcad = 2;
    newti::nwtext = 4;
  }
  std::vector<std::string> lines_with(std::string_view part) const {
    std::vector<std::string> out;
    for (const auto& l : cap.terminal)
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }
};

TEST_F(NewtonFrame, CorrectionStepsFollowTheirEulerStepsAndCountAsPasses) {
  struct Case {
    const char* what;
    int steps, nwtcad, nwtext;
    std::vector<std::string> calls;
    std::vector<std::string> lines;  // the announcements of the correction steps
  };
  // The calls of one pass from its first phase ("start" for an Euler step, "correction" for a
  // correction step); keep: the last pass, which keeps the updated values.
  const auto pass = [](const char* first, int kstep, int kstepa, bool keep = false) {
    const std::string at = std::to_string(kstep) + "/" + std::to_string(kstepa);
    std::vector<std::string> v = {std::string(first) + " " + at};
    if (std::string_view(first) == "start") v.push_back("prologue " + at);
    for (const char* phase : {"formulas ", "solve ", "end "}) v.push_back(phase + at);
    if (keep) v.push_back("keep updated values");
    return v;
  };
  const auto euler = [&](int kstep, int kstepa, bool keep = false) { return pass("start", kstep, kstepa, keep); };
  const auto correction = [&](int kstep, int kstepa, bool keep = false) {
    return pass("correction", kstep, kstepa, keep);
  };
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    // The closing calculation: its one pass goes from the prologue to the solve.
    for (const char* c : {"start 1/1", "prologue 1/1", "solve 1/1"}) v.emplace_back(c);
    return v;
  };
  const std::string line = "  --->  Beginning Newton correction step number ";
  const Case cases[] = {
      {"one correction after the last of 2 Euler steps", 2, 0, 1,
       join({euler(1, 1), euler(2, 2), correction(2, 3, true)}),
       {line + "1 after 2 Euler steps."}},
      {"one correction after each of 2 Euler steps", 2, 1, 0,
       join({euler(1, 1), correction(1, 2), euler(2, 3), correction(2, 4, true)}),
       {line + "1 after 1 Euler steps.", line + "1 after 2 Euler steps."}},
      {"two corrections after the Euler step, one more at the end", 1, 2, 1,
       join({euler(1, 1), correction(1, 2), correction(1, 3), correction(1, 4, true)}),
       {line + "1 after 1 Euler steps.", line + "2 after 1 Euler steps.", line + "3 after 1 Euler steps."}},
      {"no corrections", 2, 0, 0, join({euler(1, 1), euler(2, 2, true)}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vqinc5::mstsl(1) = c.steps;
    newti::nwtcad = c.nwtcad;
    newti::nwtext = c.nwtext;
    calls.clear();
    cap.terminal.clear();
    xqrun1::ksint = xqrun1::ksinta = 0;
    step_common::st.newtcn = 0;
    run_frame::ls.sidone = 0.0;
    EXPECT_EQ(status_of([] { run_frame::run_simulation(); }), 0);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(lines_with("Beginning Newton correction"), c.lines);
    // Each correction step is a pass of the calculation: the last one ends it.
    EXPECT_EQ(pass_phases::ps.newtca, 0);
  }
}

// A correction step that ends while none is outstanding is a program fault.
TEST_F(NewtonFrame, ACorrectionStepWithNoneOutstandingStops) {
  xqrun1::kstep = xqrun1::npass = 1;
  xqrun1::kstepa = xqrun1::npassa = 2;
  xqprog::mv.contsi = xqprog::mv.rtsiok = true;
  pass_phases::ps.newtan = 'n';
  pass_phases::ps.newtca = 0;
  EXPECT_EQ(status_of([] { step_end::phase(); }), 4);
  EXPECT_FALSE(lines_with("E-Expect NEWTCA > 0").empty());
}

}  // namespace
