// FENMOR's equation groups m00240 to m00246 (equations 376 to 421, submatrices 3784 to 4012):
// the greenhouse-gas taxes on government purchases and on output, two equations built wholly by
// the generic builder, the retail purchases, their margins and the margin mixes, private demand
// by source, at basic and at purchaser prices, the second market clearing, the macro and trade
// aggregates and the tax-revenue decomposition; tables of
// equations whose places are compiled submatrix routines or generic blocks, and the group
// routines that run them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/equations/production_equations.hpp"
#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"

namespace retail_equations {

using production_equations::Place;
// The 229 places of the groups in call order, m00240 first.
std::span<const Place> places();

// The group expanded, one line per submatrix place in call order, as production_equations::listing.
std::vector<std::string> listing(const equation_group::Group& g);

const equation_group::Group& m00240_table();
const equation_group::Group& m00241_table();
const equation_group::Group& m00242_table();
const equation_group::Group& m00243_table();
const equation_group::Group& m00244_table();
const equation_group::Group& m00245_table();
const equation_group::Group& m00246_table();

void m00240(model_program::EquationArgs& a);
void m00241(model_program::EquationArgs& a);
void m00242(model_program::EquationArgs& a);
void m00243(model_program::EquationArgs& a);
void m00244(model_program::EquationArgs& a);
void m00245(model_program::EquationArgs& a);
void m00246(model_program::EquationArgs& a);

}  // namespace retail_equations
