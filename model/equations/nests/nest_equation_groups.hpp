// The equation groups m00218 and m00219 as cut tables: each row is either a run of one nest's
// equations (expanded from the role table into the runner's equations) or the stretch of equations
// 218 to 222 that m00218 builds first, whose rows food_trade_equations holds (`head_218_222`).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/equations/food_trade_equations.hpp"
#include "model/equations/nests/nest_equation_template.hpp"
#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"

namespace nest_equation_groups {

// A row of a cut table: equations first .. last of nest `nest`, or (nest < 0) the stretch 218 to 222.
struct Cut {
  int nest;
  nest_equations::Eq first, last;
};
inline constexpr int kHead = -1;

struct GroupCuts {
  int number;  // the routine m followed by five digits
  std::span<const Cut> cuts;
};

// E_labforce, E_labgap (two generic submatrices after its compiled one), E_qvaB, E_qintB and E_qfeB
// with their routines s03139 to s03151, which food_trade_equations builds. Should a test's source give none, m00218
// stops the run with the program error "E-Equations 218 to 222 not linked to m00218" before building anything.
inline equation_group::EquationsSource head_218_222 = &food_trade_equations::equations_218_222;

// The cut table of group `number`, m00218 to m00229 (std::out_of_range for another number).
const GroupCuts& cuts(std::int32_t number);

// Runs the rows of a cut table in order through the equation group runner.
void run(const GroupCuts& g, model_program::EquationArgs& a);

// The expanded listing of a cut table, one line per call: equation number, statement, routine,
// equation, variable and its number, the coefficients passed, and "merged" for a merging routine; the
// stretch 218 to 222 is one line.
std::vector<std::string> listing(const GroupCuts& g);

// Runs group `number`'s cut table.
void run(std::int32_t number, model_program::EquationArgs& a);
// The group routines m00218 to m00229, in order.
inline constexpr auto routines = equation_group::group_routines<&run, 218, 12>();

}  // namespace nest_equation_groups
