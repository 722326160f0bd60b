// Run records that the Solution file and the coefficient-values files read and that the main program
// sets beyond the step organiser's (solver/organiser_records.hpp: post-simulation passes, model identity,
// shared-memory flag): the subtotals accumulated (xqsubt1) and the endogenous total of vqinc1. The deletion
// of a new SLC file (xqslc2) is in solver/complementarity/run_records.hpp.
#pragma once

#include <cstdint>

#include "solver/organiser_records.hpp"

namespace xqsubt1 {
inline std::int32_t nsubtoac = 0;  // subtotals accumulated in the simulation
}  // namespace xqsubt1

namespace vqinc1 {
inline std::int32_t tcndr = 0;    // endogenous components of the condensed and backsolved variables
}  // namespace vqinc1

// Every record above back to its first value (tests only).
void solution_records_reset_for_tests();
