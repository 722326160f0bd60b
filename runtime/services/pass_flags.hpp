// Which pass runs (the preliminary pass, the post-simulation passes) and the range-test modes: set by
// the main program, read by the statement services.
#pragma once

#include "base/core/fixed_text.hpp"

namespace psimmod1 {
inline bool postsimjob = false, postsimpass1 = false, postsimpass2 = false, postsimpass3 = false;
inline bool dopostsim = false, dopostsimpass1 = false, dopostsimpass2 = false, dopostsimpass3 = false;
}  // namespace psimmod1

namespace vqinc1 {
inline bool prelim = false, isextp = false;
}  // namespace vqinc1

// Range tests of initial values ("y", "n", "w") and of updated or extrapolated values ("u", "e",
// "b", "n", "w").
namespace xqrcw2 {
inline FixedText<1> udrtst, inrtst;
}  // namespace xqrcw2
