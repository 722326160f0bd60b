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

const equation_group::Group& m00195_table();
const equation_group::Group& m00196_table();
const equation_group::Group& m00197_table();
const equation_group::Group& m00198_table();
const equation_group::Group& m00199_table();

void m00195(model_program::EquationArgs& a);
void m00196(model_program::EquationArgs& a);
void m00197(model_program::EquationArgs& a);
void m00198(model_program::EquationArgs& a);
void m00199(model_program::EquationArgs& a);

}  // namespace production_equations
