// Stand-ins for the members of the simulation storage (vqinc1)
// that the entry of submatrix nonzeros uses and their owners do not have yet.
#pragma once

#include <cstdint>

namespace vqinc1 {
inline bool fmrhsc = false;  // right-hand-side mode of the entry
inline bool kzc = false;     // keep entries that are exactly zero
}  // namespace vqinc1

#include "cmf/option_records.hpp"  // xqrun1::numthreadsforsm

// Every record above back to its first value (tests only).
void simulation_standins_reset_for_tests();
