// Stand-in for the run-file records of the automatic-accuracy log until the run-file services name
// it: the log's file name and whether it is written.
#pragma once

#include "base/core/fixed_text.hpp"

namespace xqaal1 {
inline FixedText<512> aalfil;  // the AAL file (the Solution file's name with ".aal")
}  // namespace xqaal1
namespace xqaal2 {
inline bool doaal = false;  // append a line per accepted subinterval to the AAL file
}  // namespace xqaal2

inline void accuracy_standins_reset_for_tests() {
  xqaal1::aalfil = "";
  xqaal2::doaal = false;
}
