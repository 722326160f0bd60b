// FENMOR's equation groups m00205 to m00210 (equations 99 to 156, submatrices 2677 to 2910):
// capital and investment, the global bank, tax revenue, GDP, world trade values and the world
// price and quantity indexes; each a table of equations whose places are compiled submatrix
// routines or generic blocks, and the group routines that run them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/equations/production_equations.hpp"
#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"

namespace investment_equations {

using production_equations::Place;
// The 234 places of the six groups, m00205 first.
std::span<const Place> places();

// The group expanded, one line per submatrix place in call order, as production_equations::listing.
std::vector<std::string> listing(const equation_group::Group& g);

const equation_group::Group& m00205_table();
const equation_group::Group& m00206_table();
const equation_group::Group& m00207_table();
const equation_group::Group& m00208_table();
const equation_group::Group& m00209_table();
const equation_group::Group& m00210_table();

void m00205(model_program::EquationArgs& a);
void m00206(model_program::EquationArgs& a);
void m00207(model_program::EquationArgs& a);
void m00208(model_program::EquationArgs& a);
void m00209(model_program::EquationArgs& a);
void m00210(model_program::EquationArgs& a);

}  // namespace investment_equations
