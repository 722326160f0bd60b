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
// Sets, subsets and sizes are worked out at run time (runtel, the element names, is in
// runtime/runfiles/run_facts.hpp).
inline bool runtcs = true, runtss = true, runtsz = true;
}  // namespace vqinc1

// The range-test modes, in this order: inrtst for initial values ("y" test, the Command file's
// default; "n" none; "w" test and only warn) and udrtst for updated or extrapolated values ("b" both,
// the default; "u" updated only; "e" extrapolated only; "n" neither; "w" test and only warn). Set
// from the Command file at start-up; the step solver may switch udrtst to "w".
namespace xqrcw2 {
inline FixedText<1> inrtst, udrtst;
}  // namespace xqrcw2
