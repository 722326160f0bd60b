// The nest groups on the synthetic database, in process: the tree's statement table with the nest
// stretch and FENMOR's own program. The run goes through every formula group up to m00171 on the
// library's own set, subset and mapping services, and on through the groups after them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/main/fenmor_model.hpp"
#include "tests/model/model_run.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

class FensynNestRun : public model_run::ModelRun {};

TEST_F(FensynNestRun, TheNestGroupsRunOnThePreliminaryPass) {
  const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  const fensyn::Database db =
      fensyn::invent(p, fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"));
  fensyn::check(db);
  fensyn::generate(p, db, dir.path());

  platform::ProgramPathOverride path(dir.file("fenmor"));
  std::vector<std::string> words = {"fenmor", "-cmf", "syn.cmf"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  program_main(static_cast<int>(argv.size()), argv.data(), fenmor_model::model());
  // The preliminary pass ends without an error, and so does the first pass after it.
  const std::size_t first = out().find("Beginning the reads, formulas (etc)");
  ASSERT_NE(first, std::string::npos) << out();
  EXPECT_EQ(out().find("(E-"), std::string::npos) << out().substr(first);
  // The trees of the three sectors: A nests p2 in p1 and p1 at the top, B both at the top, C has no
  // nest below the top; blocks D to T have no sector. m00171 ends with INP3_T.
  for (const auto& [set, size] : std::vector<std::pair<std::string, int>>{
           {"SECT_A", 1}, {"SECT_D", 0}, {"SECTORS_A", 1}, {"SUBP_A", 2}, {"SUB2_A", 1}, {"SUB3_A", 0},
           {"INP2_A", 1}, {"INP1_A", 3}, {"INPTOP_A", 3}, {"INP1_B", 2}, {"INPTOP_B", 4}, {"SUBP_C", 0},
           {"INPTOP_C", 7}, {"SECTORS_T", 0}, {"INP3_T", 0}})
    EXPECT_TRUE(said(" Set '" + set + "'\n   [Set has size " + std::to_string(size) + ".]")) << set;
  // The preliminary pass runs the set formulas and what they need (TEST3_X); the values and shares
  // wait for a pass that needs them.
  EXPECT_TRUE(said(" Formula for 'TEST3_T'"));
  EXPECT_LT(out().find(" Set 'INP2_T'"), first);  // m00172's
  EXPECT_GT(out().find(" Formula for 'VFP_TOP_A'"), first);
}

}  // namespace
