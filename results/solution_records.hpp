// Run records that the Solution file and the coefficient-values files read and that the main program
// sets: the post-simulation passes (psimmod1), the subtotals accumulated (xqsubt1), and the model
// identity, shared-memory flag and endogenous total of vqinc1. The deletion of a new SLC file
// (xqslc2) is in solver/complementarity/run_records.hpp.
#pragma once

#include <cstdint>

#include "base/core/fixed_text.hpp"

namespace psimmod1 {
inline bool postsimjob = false, postsimpass1 = false, postsimpass2 = false, postsimpass3 = false;
inline bool dopostsim = false, dopostsimpass1 = false, dopostsimpass2 = false, dopostsimpass3 = false;
}  // namespace psimmod1
namespace xqsubt1 {
inline std::int32_t nsubtoac = 0;  // subtotals accumulated in the simulation
}  // namespace xqsubt1

namespace vqinc1 {
inline bool scshm = false;        // the simulation arrays are shared memory
inline FixedText<8> model;        // model name of the Solution file's "MODL"
inline std::int32_t vers = 0;     // its version number
inline FixedText<60> modid;       // its model identifier
inline std::int32_t tcndr = 0;    // endogenous components of the condensed and backsolved variables
}  // namespace vqinc1

// Every record above back to its first value (tests only).
void solution_records_reset_for_tests();
