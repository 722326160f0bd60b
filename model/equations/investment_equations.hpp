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

// Group `number`'s table, m00205 to m00210.
const equation_group::Group& table(std::int32_t number);
// Runs group `number`.
void run(std::int32_t number, model_program::EquationArgs& a);
// The group routines m00205 to m00210, in order.
inline constexpr auto routines = equation_group::group_routines<&run, 205, 6>();

}  // namespace investment_equations
