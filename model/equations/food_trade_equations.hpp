// FENMOR's equation groups m00211 to m00217 (equations 157 to 217, submatrices 2911 to 3138) and
// equations 218 to 222 (submatrices 3139 to 3151), which the first nest equation group runs first:
// each a table of equations whose places are compiled submatrix routines or generic blocks, and the
// group routines that run them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/equations/production_equations.hpp"
#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"

namespace food_trade_equations {

using production_equations::Place;
// The 241 places of the seven groups and of equations 218 to 222, m00211 first.
std::span<const Place> places();

// The group expanded, one line per submatrix place in call order: its number, the routine (or
// "generic"), the equation and for a routine its variable, row indices (set, "@" the subset map,
// nesting where it is not the last index outermost), summation index, coefficients and, for a
// routine without a body, the constant and its column arguments.
std::vector<std::string> listing(const equation_group::Group& g);

// Group `number`'s table, m00211 to m00217.
const equation_group::Group& table(std::int32_t number);
// Runs group `number`.
void run(std::int32_t number, model_program::EquationArgs& a);
// The group routines m00211 to m00217, in order.
inline constexpr auto routines = equation_group::group_routines<&run, 211, 7>();
// E_labforce, E_labgap (its two generic places after s03141), E_qvaB, E_qintB and E_qfeB, in the
// form the hook `nest_equation_groups::head_218_222` takes; as a group (number 218) for the listing.
std::span<const equation_group::Equation> equations_218_222();
const equation_group::Group& head_218_222_table();

}  // namespace food_trade_equations
