// FENMOR's equation group m00240 (equations 376 to 381, submatrices 3784 to 3812): the
// greenhouse-gas taxes on government purchases and on output, two equations built wholly by the
// generic builder, and the retail-purchase totals; a table of equations whose places are compiled
// submatrix routines or generic blocks, and the group routine that runs it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/equations/eq_groups_1.hpp"
#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"

namespace eq_groups_8 {

using eq_groups_1::Place;
// The 29 places of m00240 in call order.
std::span<const Place> places();

// The group expanded, one line per submatrix place in call order, as eq_groups_1::listing.
std::vector<std::string> listing(const equation_group::Group& g);

const equation_group::Group& m00240_table();

void m00240(model_program::EquationArgs& a);

}  // namespace eq_groups_8
