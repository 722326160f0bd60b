// Tests of the main program's step-solver phases: the memory plan sizes the condensed system and prints
// the model report; install() points the run frame at both phases.
#include "model/main/step_phases.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lu/hooks.hpp"
#include "lu/xqmnz.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/memory_plan.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "model/main/xqprog.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc4.hpp"
#include "tables/vqinc5.hpp"
#include "tests/support/run_capture.hpp"

namespace {

class StepPhases : public test_support::RunCapture {
 protected:
  // The main program's error buffer, loop state and phases as at its start: a text left in the
  // buffer by an earlier stop makes the size services return early, with sizes of 0.
  static void fresh_main_program() {
    xqprog::reset_for_tests();
    run_frame::reset_for_tests();
  }
  void SetUp() override {
    RunCapture::SetUp();
    fresh_main_program();
  }
  void TearDown() override {
    fresh_main_program();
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

// ---- The memory plan's sizes and its left-hand side ----

TEST_F(StepPhases, AModelWithoutSimulationGetsSizeOneSolutionArrays) {
  struct Case {
    const char* name;
    bool pgdoeq;
    std::int32_t mmnrow;  // 10 as the fixture leaves it when no condensed system is needed
  };
  for (const Case& c : {Case{"with equations", true, 5}, Case{"data manipulation", false, 10}}) {
    tables();
    vqinc1::prelim = true;
    vqinc1::pgdsim = false;
    run_frame::ls.pgdoeq = c.pgdoeq;
    EXPECT_EQ(memory_plan::plan(), run_frame::Next::on) << c.name;
    EXPECT_EQ(vqinc5::mmnrow, c.mmnrow) << c.name;
    EXPECT_EQ(vqinc5::mbncol, 1) << c.name;
    TearDown();
    SetUp();
  }
}

TEST_F(StepPhases, EquationsFileSizesAreDoubledInEightBytesAndChecked) {
  struct Case {
    std::int32_t eqnz, stmnz;
    bool simulates;
    std::int32_t size;  // 0: the run stops
  };
  const Case cases[] = {
      {10, 0, true, 20},           {10, 50, true, 50}, {10, 0, false, 10}, {1073741823, 0, true, 2147483646},
      {1073741824, 0, true, 0},    // twice this is past 4 bytes: the file cannot be this model's
      {2000000000, 0, false, 2000000000}, {-1, 0, true, 0}, {-1, 0, false, 0},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    std::int32_t size = 0;
    const int status = status_of([&] { size = memory_plan::lhs_size_for_equations_file(c.eqnz, c.stmnz, c.simulates); });
    if (c.size == 0) {
      EXPECT_EQ(status, 1) << c.eqnz;
      EXPECT_TRUE(has_line(" (E-Eq file not compatible with Auxiliary files)")) << c.eqnz;
      continue;
    }
    EXPECT_EQ(status, -1) << c.eqnz;
    EXPECT_EQ(size, c.size) << c.eqnz;
  }
}

std::vector<std::int32_t> reported_sizes;
void record_xqtmem(bool, std::int32_t, bool, bool, std::int32_t mmnz, std::int32_t mmnz1, std::int32_t mmnz2,
                   std::int32_t, std::int32_t, std::int32_t, bool, std::int32_t, std::int32_t,
                   FArrayView<const std::int32_t, 1>, ErrorText&) {
  reported_sizes = {mmnz, mmnz1, mmnz2};
}

TEST_F(StepPhases, AFailedLeftHandSideAllocationIsReportedAndStopsWithItsText) {
  lu_hooks::xqtmem = &record_xqtmem;
  reported_sizes.clear();
  memory_plan::lhs_allocators.allmnz2 = [](std::string_view, std::int32_t, std::int32_t, std::int32_t,
                                           ErrorText& e) { e = "E-Insufficient memory"; };
  EXPECT_EQ(status_of([] { memory_plan::allocate_lhs(100, 200, 300, false); }), 1);
  EXPECT_EQ(reported_sizes, (std::vector<std::int32_t>{100, 200, 300}));
  EXPECT_TRUE(has_line(" (E-Insufficient memory)"));
  // The allocator that succeeds leaves the sizes it was given and no text behind.
  TearDown();
  SetUp();
  kqmain1::errmes.clear();
  EXPECT_EQ(status_of([] { memory_plan::allocate_lhs(100, 200, 300, false); }), -1);
  EXPECT_EQ(xqmnz::mmnz, 100);
  EXPECT_EQ(xqmnz::mmnz1, 200);
  EXPECT_EQ(xqmnz::mmnz2, 300);
  EXPECT_TRUE(kqmain1::errmes.blank());
}

}  // namespace
