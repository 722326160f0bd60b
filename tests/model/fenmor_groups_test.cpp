// FENMOR's model table: every formula group is built and listed in its place (m00172 to m00192
// from the third and fourth formula passes, the LOOP of m00181 between m00180 and m00182, the late
// groups m00193 and m00194), and every equation group m00195 to m00246 in order.
#include <gtest/gtest.h>

#include "model/equations/food_trade_equations.hpp"
#include "model/equations/land_equations.hpp"
#include "model/equations/nests/nest_equation_groups.hpp"
#include "model/equations/nests/nest_group_ranges.hpp"
#include "model/equations/production_equations.hpp"
#include "model/equations/retail_equations.hpp"
#include "model/formulas/environment_groups.hpp"
#include "model/formulas/nest/nest_groups.hpp"
#include "model/formulas/rate_groups.hpp"
#include "model/formulas/report_groups.hpp"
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

TEST_F(FenmorGroups, FormulaGroupsOfTheLastPassesAreListed) {
  const auto& m = fenmor_model::model();
  ASSERT_EQ(m.formulas.size(), 192U);
  const std::pair<std::size_t, model_program::FormulaGroup> listed[] = {
      {171, &environment_groups::m00172}, {172, &environment_groups::m00173}, {173, &environment_groups::m00174},
      {174, &environment_groups::m00175}, {175, &environment_groups::m00176}, {176, &environment_groups::m00177},
      {177, &environment_groups::m00178}, {178, &environment_groups::m00179}, {179, &environment_groups::m00180},
      {181, &environment_groups::m00182}, {182, &report_groups::m00183}, {183, &report_groups::m00184},
      {184, &report_groups::m00185}, {185, &report_groups::m00186}, {186, &report_groups::m00187},
      {187, &report_groups::m00188}, {188, &report_groups::m00189}, {189, &report_groups::m00190},
      {190, &report_groups::m00191}, {191, &report_groups::m00192}};
  for (const auto& [k, g] : listed) {
    EXPECT_EQ(m.formulas[k].group, g) << "entry " << k;
    EXPECT_EQ(m.formulas[k].loop, nullptr) << "entry " << k;
  }
  // Every entry is a group or the LOOP.
  for (std::size_t k = 0; k < m.formulas.size(); ++k)
    EXPECT_TRUE((m.formulas[k].group != nullptr) != (m.formulas[k].loop != nullptr)) << "entry " << k;
  // The LOOP of m00181 over set 20, between m00180 and m00182.
  ASSERT_NE(m.formulas[180].loop, nullptr);
  EXPECT_EQ(m.formulas[180].loop->head_igno, 10912);
  EXPECT_EQ(m.formulas[180].loop->end_igno, 10914);
  EXPECT_EQ(m.formulas[180].loop->loop_set, 20);
  EXPECT_EQ(m.formulas[180].loop->body, &environment_groups::m00181);
  ASSERT_EQ(m.late_formulas.size(), 2U);
  EXPECT_EQ(m.late_formulas[0], &report_groups::m00193);
  EXPECT_EQ(m.late_formulas[1], &report_groups::m00194);
}

TEST_F(FenmorGroups, EquationGroupsAreListedInOrder) {
  const auto& m = fenmor_model::model();
  ASSERT_EQ(m.equations.size(), 52U);
  EXPECT_EQ(m.equations[0], production_equations::routines[0]);
  EXPECT_EQ(m.equations[23], nest_equation_groups::routines[0]);
  EXPECT_EQ(m.equations[35], land_equations::routines[0]);
  EXPECT_EQ(m.equations[51], retail_equations::routines[6]);
  for (const auto g : m.equations) EXPECT_NE(g, nullptr);
}

}  // namespace

namespace {

// The main program allocates and releases FENMOR's variable and updated-coefficient arrays through
// the model's store hooks: without them the backsolve finds no storage for the solution.
// The groups that build another part's equations or run another pass's rows reach them directly, before and
// without any reading of the model's list: m00218 equations 218 to 222, m00230 the nest equations 281 and 282,
// the nest formula groups SIZE_CESACTS and its assertion from formula pass 2.
TEST(FenmorParts, JoinedWithoutTheModelList) {
  EXPECT_EQ(nest_equation_groups::head_218_222().data(), food_trade_equations::equations_218_222().data());
  EXPECT_EQ(nest_equation_groups::head_218_222().size(), 5U);
  EXPECT_EQ(land_equations::nest_281_282().data(), nest_equation_groups::head_230().data());
  ASSERT_EQ(land_equations::nest_281_282().size(), 2U);
  EXPECT_EQ(land_equations::nest_281_282()[0].number, 281);
  const auto pass2 = rate_groups::cestree_rows();
  for (const std::int32_t f : {347, 348}) {
    const formula_frame::Row& r = nest_formula_groups::formula_row(f);
    EXPECT_EQ(r.formula, f);
    EXPECT_EQ(r.body, pass2[static_cast<std::size_t>(f - 347)].body) << f;
    EXPECT_EQ(&r, &pass2[static_cast<std::size_t>(f - 347)]) << f;
  }
  // Reading the model's lists leaves them as they were: the same lists, made before the first reading.
  const model_program::Model& m = fenmor_model::model();
  EXPECT_EQ(&fenmor_model::model(), &m);
  EXPECT_EQ(fenmor_model::model().formulas.data(), m.formulas.data());
  EXPECT_EQ(fenmor_model::model().equations.data(), m.equations.data());
  EXPECT_EQ(nest_equation_groups::head_218_222().data(), food_trade_equations::equations_218_222().data());
  EXPECT_EQ(land_equations::nest_281_282().data(), nest_equation_groups::head_230().data());
}

// m00172's table is built once: reading it twice gives the same steps.
TEST(FenmorParts, M00172TableIsBuiltOnce) {
  const group_runner::Group& first = environment_groups::m00172_table();
  const auto* steps = first.steps.data();
  EXPECT_EQ(&environment_groups::m00172_table(), &first);
  EXPECT_EQ(environment_groups::m00172_table().steps.data(), steps);
}

TEST(FenmorStoreHooks, EveryStoreHookIsSet) {
  const auto& s = fenmor_model::model().store;
  EXPECT_NE(s.ssalvc, nullptr);
  EXPECT_NE(s.ssaluc, nullptr);
  EXPECT_NE(s.ssdauc, nullptr);
  EXPECT_NE(s.ssdavc, nullptr);
}

}  // namespace
