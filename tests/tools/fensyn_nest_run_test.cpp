// The nest groups on the synthetic database, in process: the tree's statement table with the nest
// stretch and FENMOR's own program. The run goes through every formula group up to m00171 on the
// library's own set, subset and mapping services, and on through the groups after them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/tools/fensyn_run.hpp"

namespace {

class FensynNestRun : public fensyn_run::SyntheticRun {};

TEST_F(FensynNestRun, TheNestGroupsRunOnThePreliminaryPass) {
  run_synthetic();
  // The preliminary pass ends without an error, and so does the first pass after it.
  const std::size_t first = out().find("Beginning the reads, formulas (etc)");
  ASSERT_NE(first, std::string::npos) << out();
  EXPECT_EQ(out().find("(E-"), std::string::npos) << out().substr(first);
  // The trees of the three sectors: A nests p2 in p1 and p1 at the top, B and C both at the top (C
  // with c1 and e1 in p1, c3 in p2); blocks D to T have no sector. m00171 ends with INP3_T.
  for (const auto& [set, size] : std::vector<std::pair<std::string, int>>{
           {"SECT_A", 1}, {"SECT_D", 0}, {"SECTORS_A", 1}, {"SUBP_A", 2}, {"SUB2_A", 1}, {"SUB3_A", 0},
           {"INP2_A", 1}, {"INP1_A", 3}, {"INPTOP_A", 3}, {"INP1_B", 2}, {"INPTOP_B", 4}, {"SUBP_C", 2},
           {"INP1_C", 2}, {"INP2_C", 1}, {"INPTOP_C", 4}, {"SECTORS_T", 0}, {"INP3_T", 0}})
    EXPECT_TRUE(said(" Set '" + set + "'\n   [Set has size " + std::to_string(size) + ".]")) << set;
  // The preliminary pass runs the set formulas and what they need (TEST3_X); the values and shares
  // wait for a pass that needs them.
  EXPECT_TRUE(said(" Formula for 'TEST3_T'"));
  EXPECT_LT(out().find(" Set 'INP2_T'"), first);  // m00172's
  EXPECT_GT(out().find(" Formula for 'VFP_TOP_A'"), first);
}

}  // namespace
