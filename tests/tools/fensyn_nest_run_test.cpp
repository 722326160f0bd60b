// The nest groups on the synthetic database, in process: the statement table of the tree filled up
// to statement 2216, and the nest stretch; FENMOR's program with m00001-m00014, one group that
// runs the filler's set, subset and READ statements, and m00032-m00171. The run goes through every
// nest group on the library's own set, subset and mapping services and stops at m00172.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "model/formulas/coef_arrays.hpp"
#include "model/formulas/nest/nest_groups.hpp"
#include "model/main/fenmor_model.hpp"
#include "tests/model/model_run.hpp"
#include "tests/tools/fensyn_nest_filler.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

using fensyn_nest_test::filled_program;
using fensyn_nest_test::kFillerLast;
using fensyn_nest_test::store;

constexpr std::int32_t kLastBuilt = 14, kFillerFirst = 1012;

// The filler's set, subset and READ statements after m00014.
const group_runner::Group& filler() {
  static const std::vector<group_runner::Step> steps = [] {
    std::vector<group_runner::Step> v;
    const fensyn::Program p = filled_program();
    for (std::int32_t ig = kFillerFirst; ig <= kFillerLast; ++ig) {
      const std::string& k = p.rows[static_cast<std::size_t>(ig - 1)].kind;
      if (k == "st") v.push_back(group_runner::statements(group_runner::Op::set, ig));
      if (k == "ss") v.push_back(group_runner::statements(group_runner::Op::subset, ig));
      if (k == "rw") v.push_back(group_runner::statements(group_runner::Op::rwd, ig));
    }
    return v;
  }();
  static const group_runner::Group g{15, steps};
  return g;
}
void filler_group(model_program::FormulaArgs& a) { group_runner::run(filler(), a); }

// SIZE_CESACTS counts set 32; its assertion holds at 20 or less.
void size_body(formula_frame::Call&) { coef_arrays::real(314)(1) = static_cast<float>(jqxqcom1::ssz(32)); }
void size_check_body(formula_frame::Call& c) {
  if (!(coef_arrays::real(314)(1) <= 20.0F)) c.fails_here();
}

formula_frame::Row head_row(formula_frame::Kind k, std::int32_t f, std::string_view name, formula_frame::Body body) {
  formula_frame::Row r;
  r.kind = k;
  r.formula = f;
  r.igno = f + 1870;  // 2217, 2218
  r.mrvline = f + 7605;  // 7952, 7953
  r.name = name;
  r.body = body;
  return r;
}

class FensynNestRun : public model_run::ModelRun {};

TEST_F(FensynNestRun, TheNestGroupsRunAndStopAtM00172) {
  const fensyn::Program p = filled_program();
  const fensyn::Database db = fensyn::invent(p, store());
  fensyn::check(db);
  fensyn::generate(p, db, dir.path());

  nest_groups::use_head_rows(head_row(formula_frame::Kind::fm, 347, "SIZE_CESACTS", &size_body),
                              head_row(formula_frame::Kind::as, 348, "Check that not more than available sectors in CESTREE",
                                       &size_check_body));

  const model_program::Model& fenmor = fenmor_model::model();
  std::vector<model_program::FormulaEntry> list(fenmor.formulas.begin(), fenmor.formulas.begin() + kLastBuilt);
  list.push_back({&filler_group, nullptr});
  for (const model_program::FormulaGroup g : nest_groups::routines()) list.push_back({g, nullptr});
  list.insert(list.end(), fenmor.formulas.begin() + 171, fenmor.formulas.end());
  model_program::Model m = fenmor;
  m.formulas = list;

  platform::ProgramPathOverride path(dir.file("fenmor"));
  std::vector<std::string> words = {"fenmor", "-cmf", "syn.cmf"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  program_main(static_cast<int>(argv.size()), argv.data(), m);
  EXPECT_TRUE(said(" (E-Group m00172 not built yet)")) << out();
  EXPECT_EQ(out().find("(E-"), out().find(" (E-Group m00172 not built yet)") + 1) << out();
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
  EXPECT_FALSE(said(" Set 'INP2_T'"));  // m00172's
  EXPECT_FALSE(said(" Formula for 'VFP_TOP_A'"));
}

}  // namespace
