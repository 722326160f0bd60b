// Stand-in for the part of the classic step that is not in this program yet: the pattern decision of pivot
// reuse (xqsim3).
#pragma once

namespace classic_standins {

// What the pattern decision answers until it is built: whether a fresh analysis is wanted (set by tests).
inline bool xqsim3_nd48a = true;

// The pattern decision of MA48 pivot reuse: leaves everything as it is and answers xqsim3_nd48a (always a fresh
// analysis after a failed reuse or without pivot reuse).
void xqsim3(bool pvfail, bool& nd48a);

void reset_for_tests();

}  // namespace classic_standins
