// Run records that the step organiser and the model report read and the main program sets: the pass's
// organising switch and model identification (vqinc1) and the Newton-error switches (delnewtl); the
// post-simulation flags (psimmod1) are the run-time services' (runtime/services/pass_flags.hpp).
#pragma once

#include <cstdint>

#include "base/core/fixed_text.hpp"
#include "runtime/services/pass_flags.hpp"

namespace vqinc1 {
inline bool rdtop = false, scshm = false;
inline bool docbc = false;        // the equations of this pass are organised (step organiser steps 4 to 12)
inline FixedText<8> model;        // model identification of the Equations file
inline std::int32_t vers = 0;
inline FixedText<60> modid;
}  // namespace vqinc1
namespace delnewtl {
inline bool delnewtavailable = false, calcnewterr = false;
}  // namespace delnewtl

// Every record above and psimmod1 back to their first values (tests only).
void organiser_records_reset_for_tests();
