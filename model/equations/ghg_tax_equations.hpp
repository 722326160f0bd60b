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

// Group `number`'s table, m00236 to m00239.
const equation_group::Group& table(std::int32_t number);
// Runs group `number`.
void run(std::int32_t number, model_program::EquationArgs& a);
// The group routines m00236 to m00239, in order.
inline constexpr auto routines = equation_group::group_routines<&run, 236, 4>();

}  // namespace ghg_tax_equations
