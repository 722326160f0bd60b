// FENMOR's model table: the formula groups m00001 to m00192 with the LOOP {10912, 10914, set 20,
// body m00181} in m00181's place, the late formula groups m00193 and m00194, the equation groups
// m00195 to m00246 and the update groups m00247 to m00274 (model/formulas, model/equations,
// model/updates).
#include "model/main/fenmor_model.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "model/formulas/groups_1_10.hpp"
#include "model/formulas/pass1_groups.hpp"
#include "model/formulas/pass2_groups.hpp"
#include "model/formulas/pass3_groups.hpp"
#include "model/formulas/pass4_groups.hpp"
#include "model/formulas/nest/nest_groups.hpp"
#include "model/equations/eq_groups_1.hpp"
#include "model/equations/eq_groups_2.hpp"
#include "model/equations/eq_groups_3.hpp"
#include "model/equations/eq_groups_4.hpp"
#include "model/equations/eq_groups_5.hpp"
#include "model/equations/eq_groups_7.hpp"
#include "model/equations/eq_groups_8.hpp"
#include "model/equations/nests/nest_groups.hpp"
#include "model/equations/nests/nest_groups_2.hpp"
#include "model/store/store_hooks.hpp"
#include "model/updates/fenmor_updates.hpp"

namespace fenmor_model {
namespace {

constexpr model_program::FormulaGroup late[] = {&pass4_groups::m00193, &pass4_groups::m00194};

// The equation groups m00195 to m00246, in order.
constexpr std::array<model_program::EquationGroup, 52> equation_list() {
  const std::array<model_program::EquationGroup, 52> list{
      &eq_groups_1::m00195,
      &eq_groups_1::m00196,
      &eq_groups_1::m00197,
      &eq_groups_1::m00198,
      &eq_groups_1::m00199,
      &eq_groups_2::m00200,
      &eq_groups_2::m00201,
      &eq_groups_2::m00202,
      &eq_groups_2::m00203,
      &eq_groups_2::m00204,
      &eq_groups_3::m00205,
      &eq_groups_3::m00206,
      &eq_groups_3::m00207,
      &eq_groups_3::m00208,
      &eq_groups_3::m00209,
      &eq_groups_3::m00210,
      &eq_groups_4::m00211,
      &eq_groups_4::m00212,
      &eq_groups_4::m00213,
      &eq_groups_4::m00214,
      &eq_groups_4::m00215,
      &eq_groups_4::m00216,
      &eq_groups_4::m00217,
      &nest_groups::m00218,
      &nest_groups::m00219,
      &nest_groups::m00220,
      &nest_groups::m00221,
      &nest_groups::m00222,
      &nest_groups::m00223,
      &nest_groups::m00224,
      &nest_groups::m00225,
      &nest_groups::m00226,
      &nest_groups::m00227,
      &nest_groups::m00228,
      &nest_groups::m00229,
      &eq_groups_5::m00230,
      &eq_groups_5::m00231,
      &eq_groups_5::m00232,
      &eq_groups_5::m00233,
      &eq_groups_5::m00234,
      &eq_groups_5::m00235,
      &eq_groups_7::m00236,
      &eq_groups_7::m00237,
      &eq_groups_7::m00238,
      &eq_groups_7::m00239,
      &eq_groups_8::m00240,
      &eq_groups_8::m00241,
      &eq_groups_8::m00242,
      &eq_groups_8::m00243,
      &eq_groups_8::m00244,
      &eq_groups_8::m00245,
      &eq_groups_8::m00246,
  };
  return list;
}

constexpr model_program::Loop the_loop{10912, 10914, 20, &pass3_groups::m00181};

constexpr std::array<model_program::FormulaEntry, 192> formula_list() {
  std::array<model_program::FormulaEntry, 192> list{};
  for (std::size_t i = 0; i < formulas_1_10::routines.size(); ++i) list[i].group = formulas_1_10::routines[i];
  const std::pair<int, model_program::FormulaGroup> built[] = {
      {11, &pass1_groups::m00011},
      {12, &pass1_groups::m00012},
      {13, &pass1_groups::m00013},
      {14, &pass1_groups::m00014},
      {15, &pass1_groups::m00015},
      {16, &pass1_groups::m00016},
      {17, &pass1_groups::m00017},
      {18, &pass1_groups::m00018},
      {19, &pass1_groups::m00019},
      {20, &pass2_groups::m00020},
      {21, &pass2_groups::m00021},
      {22, &pass2_groups::m00022},
      {23, &pass2_groups::m00023},
      {24, &pass2_groups::m00024},
      {25, &pass2_groups::m00025},
      {26, &pass2_groups::m00026},
      {27, &pass2_groups::m00027},
      {28, &pass2_groups::m00028},
      {29, &pass2_groups::m00029},
      {30, &pass2_groups::m00030},
      {31, &pass2_groups::m00031},
      {172, &pass3_groups::m00172},
      {173, &pass3_groups::m00173},
      {174, &pass3_groups::m00174},
      {175, &pass3_groups::m00175},
      {176, &pass3_groups::m00176},
      {177, &pass3_groups::m00177},
      {178, &pass3_groups::m00178},
      {179, &pass3_groups::m00179},
      {180, &pass3_groups::m00180},
      {182, &pass3_groups::m00182},
      {183, &pass4_groups::m00183},
      {184, &pass4_groups::m00184},
      {185, &pass4_groups::m00185},
      {186, &pass4_groups::m00186},
      {187, &pass4_groups::m00187},
      {188, &pass4_groups::m00188},
      {189, &pass4_groups::m00189},
      {190, &pass4_groups::m00190},
      {191, &pass4_groups::m00191},
      {192, &pass4_groups::m00192},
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
