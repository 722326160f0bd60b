// FENMOR's model table: the formula groups m00001 to m00192 with the LOOP {10912, 10914, set 20,
// body m00181} in m00181's place, the late formula groups m00193 and m00194, the equation groups
// m00195 to m00246 and the update groups m00247 to m00274 (model/formulas, model/equations,
// model/updates).
#include "model/main/fenmor_model.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "model/equations/food_trade_equations.hpp"
#include "model/equations/ghg_tax_equations.hpp"
#include "model/equations/investment_equations.hpp"
#include "model/equations/land_equations.hpp"
#include "model/equations/market_equations.hpp"
#include "model/equations/nests/nest_equation_groups.hpp"
#include "model/equations/production_equations.hpp"
#include "model/equations/retail_equations.hpp"
#include "model/formulas/environment_groups.hpp"
#include "model/formulas/nest/nest_groups.hpp"
#include "model/formulas/rate_groups.hpp"
#include "model/formulas/report_groups.hpp"
#include "model/formulas/set_groups.hpp"
#include "model/formulas/share_groups.hpp"
#include "model/store/store_hooks.hpp"
#include "model/updates/fenmor_updates.hpp"

namespace fenmor_model {
namespace {

constexpr model_program::FormulaGroup late[] = {&report_groups::m00193, &report_groups::m00194};

// The equation groups m00195 to m00246, in order: each part's routines in turn.
constexpr std::array<model_program::EquationGroup, 52> equation_list() {
  const std::span<const model_program::EquationGroup> parts[] = {
      production_equations::routines, market_equations::routines, investment_equations::routines,
      food_trade_equations::routines, nest_equation_groups::routines, land_equations::routines,
      ghg_tax_equations::routines,    retail_equations::routines,
  };
  std::array<model_program::EquationGroup, 52> list{};
  auto at = list.begin();
  for (const std::span<const model_program::EquationGroup> part : parts) at = std::copy(part.begin(), part.end(), at);
  return list;
}
static_assert(production_equations::routines.size() + market_equations::routines.size() +
                  investment_equations::routines.size() + food_trade_equations::routines.size() +
                  nest_equation_groups::routines.size() + land_equations::routines.size() +
                  ghg_tax_equations::routines.size() + retail_equations::routines.size() ==
              52);

constexpr model_program::Loop the_loop{10912, 10914, 20, &environment_groups::m00181};

constexpr std::array<model_program::FormulaEntry, 192> formula_list() {
  std::array<model_program::FormulaEntry, 192> list{};
  for (std::size_t i = 0; i < set_groups::routines.size(); ++i) list[i].group = set_groups::routines[i];
  const std::pair<int, model_program::FormulaGroup> built[] = {
      {11, &share_groups::m00011},
      {12, &share_groups::m00012},
      {13, &share_groups::m00013},
      {14, &share_groups::m00014},
      {15, &share_groups::m00015},
      {16, &share_groups::m00016},
      {17, &share_groups::m00017},
      {18, &share_groups::m00018},
      {19, &share_groups::m00019},
      {20, &rate_groups::m00020},
      {21, &rate_groups::m00021},
      {22, &rate_groups::m00022},
      {23, &rate_groups::m00023},
      {24, &rate_groups::m00024},
      {25, &rate_groups::m00025},
      {26, &rate_groups::m00026},
      {27, &rate_groups::m00027},
      {28, &rate_groups::m00028},
      {29, &rate_groups::m00029},
      {30, &rate_groups::m00030},
      {31, &rate_groups::m00031},
      {172, &environment_groups::m00172},
      {173, &environment_groups::m00173},
      {174, &environment_groups::m00174},
      {175, &environment_groups::m00175},
      {176, &environment_groups::m00176},
      {177, &environment_groups::m00177},
      {178, &environment_groups::m00178},
      {179, &environment_groups::m00179},
      {180, &environment_groups::m00180},
      {182, &environment_groups::m00182},
      {183, &report_groups::m00183},
      {184, &report_groups::m00184},
      {185, &report_groups::m00185},
      {186, &report_groups::m00186},
      {187, &report_groups::m00187},
      {188, &report_groups::m00188},
      {189, &report_groups::m00189},
      {190, &report_groups::m00190},
      {191, &report_groups::m00191},
      {192, &report_groups::m00192},
  };
  // Entry n - 1 holds group mn; entry 180, m00181's place, is the LOOP whose body it is.
  for (const auto& [n, g] : built) list[static_cast<std::size_t>(n - 1)].group = g;
  list[180].loop = &the_loop;
  // The nest-block groups m00032 to m00171 open with SIZE_CESACTS and its assertion of m00031's file.
  const auto nests = nest_formula_groups::routines();
  for (std::size_t i = 0; i < nests.size(); ++i) list[31 + i].group = nests[i];
  return list;
}

// FENMOR behind the model interface: its identity and its lists, joined here and nowhere else, and at
// compile time: reading them changes nothing, and nothing can read them before they are made.
struct FenmorModel {
  std::array<model_program::FormulaEntry, 192> formulas = formula_list();
  std::array<model_program::EquationGroup, 52> equations = equation_list();
  model_program::Model model{
      "<FENMOR.for 07-AUG-2023 (a MORVA-generated program)>",
      "<FENMOR 07-AUG-2023 (a MORVA-generated program)>",
      "FENMOR",
      41000,
      "FENMOR",
      "at 14:02:05 on 07-AUG-2023",
      "C:\\KQ",
      formulas,
      late,
      equations,
      fenmor_updates::groups(),
      model_store::store_hooks(),
  };
};
constinit const FenmorModel fenmor{};

}  // namespace

const model_program::Model& model() { return fenmor.model; }

}  // namespace fenmor_model
