// FENMOR's equation groups m00230 to m00235 (equations 281 to 337, submatrices 3459 to 3647): land
// demand and supply, the land supply curve, endowment supply, the land-transformation tree, the Tup
// quantities and prices, output splits, emissions with their shifters, totals and shares, d_EI and
// the abatement cost. Each is a table of equations whose places are compiled submatrix routines or generic blocks; m00230
// first builds the last two nest equations, which the nest equation groups hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/equations/nests/nest_group_ranges.hpp"
#include "model/equations/production_equations.hpp"
#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"

namespace land_equations {

// One submatrix place in call order: its number, its equation, its routine (null: generic).
using Place = production_equations::Place;
// The 176 places of the six groups after the nest equations (3472 to 3647), m00230's first.
std::span<const Place> places();

// E_qfaT and E_qoT (equations 281 and 282) with their routines s03459 to s03471, the nest equations'
// last, which m00230 builds first. Should a test's source give none, m00230 stops the run with the
// program error "E-Equations 281 and 282 not linked to m00230" before building anything.
inline equation_group::EquationsSource nest_281_282 = &nest_equation_groups::head_230;

// The group expanded, one line per submatrix place in call order: its number, the routine (or
// "generic"), the equation and for a routine its variable, row indices (set, "@" the subset map),
// coefficients, "merged" for a merging routine and the constant of a routine without a body.
std::vector<std::string> listing(const equation_group::Group& g);

// Group `number`'s table, m00230 to m00235 (m00230's without the nest equations).
const equation_group::Group& table(std::int32_t number);
// Runs group `number` (m00230: the nest equations 281 and 282 first).
void run(std::int32_t number, model_program::EquationArgs& a);
// The group routines m00230 to m00235, in order.
inline constexpr auto routines = equation_group::group_routines<&run, 230, 6>();

}  // namespace land_equations
