// Tests of the main program's step-solver phases: the memory plan sizes the condensed system and prints
// the model report; install() points the run frame at both phases.
#include "model/main/step_phases.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/main/frame_standins.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc4.hpp"
#include "tables/vqinc5.hpp"
#include "tests/support/run_capture.hpp"

namespace {

class StepPhases : public test_support::RunCapture {
 protected:
  void TearDown() override {
    run_frame::phases = run_frame::default_phases();
    RunCapture::TearDown();
  }
  // Variables x(COM) and y condensed, a substituted; equations E(COM) and F condensed.
  void tables() {
    using namespace jqxqcom1;
    numst = mmnst = 1;
    ssz.allocate(1);
    ssz(1) = 3;
    numss = 0;
    ssmpst.allocate(1);
    numcs = 0;
    numig = nummf = 0;
    mfvaluesarray.allocate(1);
    numvc = mmnvc = 3;
    for (auto* a : {&vcnind, &vcstnp, &ncp, &colbf}) a->allocate(3);
    for (auto* a : {&vcstat, &vcpgch}) a->allocate(3);
    vcnam.allocate(3);
    vcdim.allocate(3, 7);
    vcmult.allocate(3, 7);
    vcstn.allocate(2);
    vcstn(1) = vcstn(2) = 1;
    vcnind(1) = 1;
    vcnind(2) = 0;
    vcnind(3) = 1;
    vcstnp(1) = 1;
    vcstnp(2) = 2;
    vcstnp(3) = 2;
    vcstat(1) = vcstat(2) = "c";
    vcstat(3) = "s";
    vcpgch.fill(FixedText<1>("y"));
    vqinc1::dvcstn = 2;
    numeq = mmneq = 2;
    for (auto* a : {&eqnind, &eqstnp, &neq, &rowbf}) a->allocate(2);
    for (auto* a : {&eqstat, &eqpgch}) a->allocate(2);
    eqstn.allocate(1);
    eqstn(1) = 1;
    deqstn = 1;
    eqnind(1) = 1;
    eqnind(2) = 0;
    eqstnp(1) = eqstnp(2) = 1;
    eqstat.fill(FixedText<1>("c"));
    eqpgch.fill(FixedText<1>("y"));
    vqinc5::mmncol = vqinc5::mmnrow = 10;
    // The memory plan's other tables, as the table allocation and the pass start leave them.
    vcwkst.allocate(4);
    ErrorText e;
    vqinc4::allchcsmem("p", 1, e);
  }
};

TEST_F(StepPhases, MemoryPlanSizesTheCondensedSystem) {
  tables();
  vqinc1::prelim = true;
  run_frame::ls.pgdoeq = true;
  step_phases::install();
  EXPECT_EQ(run_frame::phases.memory_plan(), run_frame::Next::on);
  EXPECT_EQ(vqinc1::totcol, 4);
  EXPECT_EQ(vqinc1::totrow, 4);
  EXPECT_EQ(jqxqcom1::colbf(2), 3);
  EXPECT_EQ(jqxqcom1::rowbf(2), 3);
  EXPECT_TRUE(has_line("      2 variables comprising 4 components")) << [&] {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }();
  EXPECT_TRUE(has_line("      1 variables (comprising 3 components) were substituted out."));
  EXPECT_EQ(run_frame::phases.step_solve, &step_phases::step_solve);
}

}  // namespace
