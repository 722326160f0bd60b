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

// Group `number`'s table, m00240 to m00246.
const equation_group::Group& table(std::int32_t number);
// Runs group `number`.
void run(std::int32_t number, model_program::EquationArgs& a);
// The group routines m00240 to m00246, in order.
inline constexpr auto routines = equation_group::group_routines<&run, 240, 7>();

}  // namespace retail_equations
