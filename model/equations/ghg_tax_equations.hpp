// FENMOR's equation groups m00236 to m00239 (equations 338 to 375, submatrices 3648 to 3783):
// emission targets, greenhouse-gas tax rates by gas and gas group, permit trade, greenhouse-gas
// tax revenue and the GHG-inclusive tax rates; each a table of equations whose places are
// compiled submatrix routines or generic blocks, and the group routines that run them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/equations/production_equations.hpp"
#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"

namespace ghg_tax_equations {

using production_equations::Place;
// The 136 places of the four groups, m00236 first.
std::span<const Place> places();

// The group expanded, one line per submatrix place in call order, as production_equations::listing.
std::vector<std::string> listing(const equation_group::Group& g);

const equation_group::Group& m00236_table();
const equation_group::Group& m00237_table();
const equation_group::Group& m00238_table();
const equation_group::Group& m00239_table();

void m00236(model_program::EquationArgs& a);
void m00237(model_program::EquationArgs& a);
void m00238(model_program::EquationArgs& a);
void m00239(model_program::EquationArgs& a);

}  // namespace ghg_tax_equations
