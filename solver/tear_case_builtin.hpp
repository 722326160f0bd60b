// The built-in tear cases of the tear-case ordering: each names the tear set and marks the
// condensed-system variables whose columns go to the border.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace tear_cases {

// Chooses the case named tearcase (letter case matters, trailing blanks ignored). On a match sets
// tearsetname, marks the case's variables "y" in localvchasios (numvc flags, filled from the model's
// flags by the caller) unless the case marks only once its tear set is known (marks_late), and
// returns true; returns false for a name that is not built in.
bool select_case(std::string_view tearcase,
                 FixedText<12>& tearsetname,                   // out
                 FArray<FixedText<1>, 1>& localvchasios,       // in/out, numvc flags
                 bool& marks_late,                             // out
                 ErrorText& errmes);

// The marking of the case that needs the tear set's number tearsetno: every flag "n", then "y" for
// the condensed-system variables its rules pick. A failed name search stops the run with its text.
void mark_with_tear_set(std::int32_t tearsetno,
                        FArray<FixedText<1>, 1>& localvchasios,  // in/out, numvc flags
                        ErrorText& errmes);

}  // namespace tear_cases
