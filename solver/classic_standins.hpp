// Stand-ins for the parts of the classic step that are not in this program yet: the pattern decision of pivot
// reuse (xqsim3), the singular-system report and the store enlargement with the redo of a step.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace classic_standins {

// What the pattern decision answers until it is built: whether a fresh analysis is wanted (set by tests).
inline bool xqsim3_nd48a = true;

// The pattern decision of MA48 pivot reuse: leaves everything as it is and answers xqsim3_nd48a (always a fresh
// analysis after a failed reuse or without pivot reuse).
void xqsim3(bool pvfail, bool& nd48a);

// The report of a structurally singular LHS: the diagnosis of the return code of routine whichr ("ma48a" or
// "ma28a"), whose text is left in errmes.
void singular_system(std::string_view caller, std::string_view whichr, std::int32_t iflag,
                     FArrayView<const std::int32_t, 1> info, ErrorText& errmes);

// Enlarging the store and redoing the step: stops the run with an internal error naming the request.
void enlarge_and_redo(ErrorText& errmes);

void reset_for_tests();

}  // namespace classic_standins
