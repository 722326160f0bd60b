// FENMOR's formula and equation groups are stand-ins until their passes are built: the first
// formula group not built (m00172) stops the run with "E-Group m00172 not built yet", the LOOP
// body likewise with its own number; every equation group is built.
#include <gtest/gtest.h>

#include "model/equations/eq_groups_1.hpp"
#include "model/equations/eq_groups_5.hpp"
#include "model/equations/eq_groups_8.hpp"
#include "model/equations/nests/nest_groups.hpp"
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
  EXPECT_NE(status_of([&] { m.formulas[171].group(run_frame::formula_args()); }), 0);
  EXPECT_TRUE(said("E-Group m00172 not built yet"));
  // The LOOP of m00181 over set 20, between m00180 and m00182.
  ASSERT_NE(m.formulas[180].loop, nullptr);
  EXPECT_EQ(m.formulas[180].loop->head_igno, 10912);
  EXPECT_EQ(m.formulas[180].loop->end_igno, 10914);
  EXPECT_EQ(m.formulas[180].loop->loop_set, 20);
  std::int32_t index = 1;
  bool brk = false, cyc = false;
  model_program::LoopBodyArgs loop{run_frame::formula_args(), index, brk, cyc};
  EXPECT_NE(status_of([&] { m.formulas[180].loop->body(loop); }), 0);
  EXPECT_TRUE(said("E-Group m00181 not built yet"));
  ASSERT_EQ(m.equations.size(), 52U);
  // Every equation group is built: the list runs from m00195 to m00246 in order.
  EXPECT_EQ(m.equations[0], &eq_groups_1::m00195);
  EXPECT_EQ(m.equations[23], &nest_groups::m00218);
  EXPECT_EQ(m.equations[35], &eq_groups_5::m00230);
  EXPECT_EQ(m.equations[51], &eq_groups_8::m00246);
  for (const auto g : m.equations) EXPECT_NE(g, nullptr);
}

}  // namespace
