// The expanded listing of an equation group, shared by the group tables: one line per submatrix
// place in call order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/frames/equation_group.hpp"

namespace eq_listing {

// The lines of g, its first place numbered `first`: the number, the routine (or "generic"), the
// equation and for a routine its variable, row indices (set, "@" the subset map), the loop nesting
// where it is not the last index outermost, a summation index, the coefficients and, for a routine
// without a body, the constant and its column arguments.
std::vector<std::string> listing(const equation_group::Group& g, std::int32_t first);

}  // namespace eq_listing
