// The value-price-quantity types of the database's variables, which the homogeneity checks read.
#pragma once

#include <cstdint>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

// The type of variable v (1-based): 'n' (weighed 0) for a variable that only generic records hold,
// their entries being invented constants; else by FENMOR's naming, prices 'p', quantities 'q' and
// values 'v', and 'n' for the shifters, tax rates, slacks and the rest, which a uniform change of
// prices or quantities leaves where they are.
char homogeneity_type(const Simulation& s, std::int32_t v);

}  // namespace fensyn
