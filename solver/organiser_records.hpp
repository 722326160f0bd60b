// Run records that the step organiser and the model report read and the main program sets: the pass's
// organising switch and model identification (vqinc1), the Newton-error switches (delnewtl) and the
// post-simulation flags (psimmod1).
#pragma once

#include <cstdint>

#include "base/core/fixed_text.hpp"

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
namespace psimmod1 {
inline bool postsimjob = false, postsimpass1 = false, postsimpass2 = false, postsimpass3 = false;
inline bool dopostsim = false, dopostsimpass1 = false, dopostsimpass2 = false, dopostsimpass3 = false;
}  // namespace psimmod1

// Every record above back to its first value (tests only).
void organiser_records_reset_for_tests();
