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

const equation_group::Group& m00211_table();
const equation_group::Group& m00212_table();
const equation_group::Group& m00213_table();
const equation_group::Group& m00214_table();
const equation_group::Group& m00215_table();
const equation_group::Group& m00216_table();
const equation_group::Group& m00217_table();
// E_labforce, E_labgap (its two generic places after s03141), E_qvaB, E_qintB and E_qfeB, in the
// form the hook `nest_equation_groups::head_218_222` takes; as a group (number 218) for the listing.
std::span<const equation_group::Equation> equations_218_222();
const equation_group::Group& head_218_222_table();

void m00211(model_program::EquationArgs& a);
void m00212(model_program::EquationArgs& a);
void m00213(model_program::EquationArgs& a);
void m00214(model_program::EquationArgs& a);
void m00215(model_program::EquationArgs& a);
void m00216(model_program::EquationArgs& a);
void m00217(model_program::EquationArgs& a);

}  // namespace food_trade_equations
