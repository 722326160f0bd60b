// FENMOR's formula and equation groups are stand-ins until their passes are built: the first
// formula group not built (m00020) stops the run with "E-Group m00020 not built yet", the LOOP
// body and the first equation group likewise with their own numbers.
#include <gtest/gtest.h>

#include "model/main/fenmor_model.hpp"
#include "model/main/run_frame.hpp"
#include "tests/support/run_capture.hpp"

namespace {

class FenmorGroups : public test_support::RunCapture {
 protected:
  bool said(std::string_view text) const {
    for (const auto& l : cap.terminal)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(FenmorGroups, FormulaGroupsStopAsNotBuilt) {
  const auto& m = fenmor_model::model();
  ASSERT_EQ(m.formulas.size(), 192U);
  EXPECT_NE(status_of([&] { m.formulas[19].group(run_frame::formula_args()); }), 0);
  EXPECT_TRUE(said("E-Group m00020 not built yet"));
  ASSERT_NE(m.formulas[180].loop, nullptr);
  std::int32_t index = 1;
  bool brk = false, cyc = false;
  model_program::LoopBodyArgs loop{run_frame::formula_args(), index, brk, cyc};
  EXPECT_NE(status_of([&] { m.formulas[180].loop->body(loop); }), 0);
  EXPECT_TRUE(said("E-Group m00181 not built yet"));
  EXPECT_NE(status_of([&] { m.equations[0](run_frame::equation_args()); }), 0);
  EXPECT_TRUE(said("E-Group m00195 not built yet"));
}

}  // namespace
