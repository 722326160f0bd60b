// FENMOR's model table: m00001 to m00192 with the LOOP {10912, 10914, set 20, body m00181} after
// m00180, the late formula groups m00193 and m00194, the equation groups m00195 to m00246 and the
// update groups m00247 to m00274 (model/updates). The formula groups are all built
// (model/formulas); an equation group not built yet is a stand-in that stops the run with
// "E-Group mNNNNN not built yet", and the equation groups built so far (model/equations) take their
// places below.
#include "model/main/fenmor_model.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "base/output/termination.hpp"
#include "model/formulas/groups_1_10.hpp"
#include "model/formulas/pass1_groups.hpp"
#include "model/formulas/pass2_groups.hpp"
#include "model/formulas/pass3_groups.hpp"
#include "model/formulas/pass4_groups.hpp"
#include "model/formulas/nest/nest_groups.hpp"
#include "model/equations/eq_groups_1.hpp"
#include "model/equations/eq_groups_2.hpp"
#include "model/equations/eq_groups_3.hpp"
#include "model/equations/nests/nest_groups.hpp"
#include "model/equations/nests/nest_groups_2.hpp"
#include "model/updates/fenmor_updates.hpp"

namespace fenmor_model {
namespace {

void not_built(int n, ErrorText& errmes) {
  char name[8];
  std::snprintf(name, sizeof name, "m%05d", n);
  errmes = cat_text("E-Group ", std::string_view(name), " not built yet");
  termination::error_stop("XQPROG", errmes.view(), termination::prog_err_id);
}

template <int N>
void equation_group(model_program::EquationArgs& a) {
  not_built(N, a.errmes);
}

template <int First, std::size_t... I>
constexpr std::array<model_program::EquationGroup, sizeof...(I)> equations(std::index_sequence<I...>) {
  return {&equation_group<First + static_cast<int>(I)>...};
}

constexpr model_program::FormulaGroup late[] = {&pass4_groups::m00193, &pass4_groups::m00194};
constexpr auto eq_standins = equations<195>(std::make_index_sequence<52>{});     // m00195..m00246

std::array<model_program::EquationGroup, 52> equation_list() {
  std::array<model_program::EquationGroup, 52> list = eq_standins;
  const std::pair<int, model_program::EquationGroup> built[] = {
      {195, &eq_groups_1::m00195},
      {196, &eq_groups_1::m00196},
      {197, &eq_groups_1::m00197},
      {198, &eq_groups_1::m00198},
      {199, &eq_groups_1::m00199},
      {200, &eq_groups_2::m00200},
      {201, &eq_groups_2::m00201},
      {202, &eq_groups_2::m00202},
      {203, &eq_groups_2::m00203},
      {204, &eq_groups_2::m00204},
      {205, &eq_groups_3::m00205},
      {206, &eq_groups_3::m00206},
      {207, &eq_groups_3::m00207},
      {208, &eq_groups_3::m00208},
      {209, &eq_groups_3::m00209},
      {210, &eq_groups_3::m00210},
      {218, &nest_groups::m00218},
      {219, &nest_groups::m00219},
      {220, &nest_groups::m00220},
      {221, &nest_groups::m00221},
      {222, &nest_groups::m00222},
      {223, &nest_groups::m00223},
      {224, &nest_groups::m00224},
      {225, &nest_groups::m00225},
      {226, &nest_groups::m00226},
      {227, &nest_groups::m00227},
      {228, &nest_groups::m00228},
      {229, &nest_groups::m00229},
  };
  for (const auto& [n, g] : built) list[static_cast<std::size_t>(n - 195)] = g;
  return list;
}

const model_program::Loop the_loop{10912, 10914, 20, &pass3_groups::m00181};

std::array<model_program::FormulaEntry, 192> formula_list() {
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
  const auto head = pass2_groups::cestree_rows();
  nest_formula_groups::use_head_rows(head[0], head[1]);
  return list;
}

}  // namespace

const model_program::Model& model() {
  static const auto list = formula_list();
  static const auto eqs = equation_list();
  static const model_program::Model m{
      "<FENMOR.for 07-AUG-2023 (a MORVA-generated program)>",
      "<FENMOR 07-AUG-2023 (a MORVA-generated program)>",
      "FENMOR",
      41000,
      "FENMOR",
      "at 14:02:05 on 07-AUG-2023",
      "C:\\KQ",
      list,
      late,
      eqs,
      fenmor_updates::groups(),
      {},
  };
  return m;
}

}  // namespace fenmor_model
