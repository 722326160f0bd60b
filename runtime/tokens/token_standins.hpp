// Stand-in for the statement context of the run-time services until it lands: the current
// instruction-group type that the statement printer reads.
#pragma once

#include "base/core/fixed_text.hpp"

namespace token_standins {

// The kind of the statement being run ("as" assertion, "st" set formula, ...); blank when none.
inline FixedText<2> currentigtp;

// Blank again (tests only).
void reset_for_tests();

}  // namespace token_standins
