// FENMOR's equation groups m00200 to m00204 (equations 46 to 98, submatrices 2503 to 2676):
// government and investment demand, bilateral imports, transport margins, domestic market clearing,
// purchase tax rates and prices, endowment supply, endowment taxes and prices, capital. Each group is
// a table of equations whose places are compiled submatrix routines or generic blocks.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/equations/production_equations.hpp"

namespace market_equations {

using production_equations::Place;
// The 174 places of the five groups, m00200 first.
std::span<const Place> places();

// The group expanded, one line per submatrix place in call order (as production_equations::listing).
std::vector<std::string> listing(const equation_group::Group& g);

// Group `number`'s table, m00200 to m00204.
const equation_group::Group& table(std::int32_t number);
// Runs group `number`.
void run(std::int32_t number, model_program::EquationArgs& a);
// The group routines m00200 to m00204, in order.
inline constexpr auto routines = equation_group::group_routines<&run, 200, 5>();

}  // namespace market_equations
