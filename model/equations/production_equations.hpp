// FENMOR's equation groups m00195 to m00199 (equations 1 to 45, submatrices 2317 to 2502): each a
// table of equations whose places are compiled submatrix routines or generic blocks, and the group
// routines that run them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"

namespace production_equations {

// One submatrix place in call order: its number, its equation, its routine (null: generic).
struct Place {
  std::int32_t number = 0;
  std::int32_t eqno = 0;
  const submatrix_frame::Submatrix* routine = nullptr;
};
// The 186 places of the five groups, m00195 first.
std::span<const Place> places();

// The group expanded, one line per submatrix place in call order: its number, the routine (or
// "generic"), the equation and for a routine its variable, row indices (set, "@" the subset map),
// coefficients and column arguments, with the constant of a routine without a body; numbered
// from the first of `all` that belongs to the group's first equation.
std::vector<std::string> listing(const equation_group::Group& g, std::span<const Place> all = places());

// Group `number`'s table, m00195 to m00199.
const equation_group::Group& table(std::int32_t number);
// Runs group `number`.
void run(std::int32_t number, model_program::EquationArgs& a);
// The group routines m00195 to m00199, in order.
inline constexpr auto routines = equation_group::group_routines<&run, 195, 5>();

}  // namespace production_equations
