// Two run-state members that the READ, WRITE and DISPLAY service reads or sets, held here beside that
// service rather than in the lower folder whose module they belong to by name: the current action and
// the update-pass switch of vqinc1b.
#pragma once

#include "base/core/fixed_text.hpp"

namespace vqinc1b {
inline FixedText<2> actp;     // kind of the statement being carried out ("rd", "wr", "ds", ...)
inline bool updmod = false;   // the update pass is running
}  // namespace vqinc1b

// Both back to their first values (tests only).
inline void statements_standins_reset_for_tests() {
  vqinc1b::actp = "";
  vqinc1b::updmod = false;
}
