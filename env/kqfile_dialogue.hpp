// The question after a failed open (kqdfnm) and the line naming a unit's file in the report file (kqfnrp).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// Asks whether to give another file name; tryag true for "y" or an empty answer. Not asked (the run
// ends) when bad input cannot be asked again.
void kqdfnm(bool& tryag, ErrorText& errmes);
// Writes fldesc, " = " and the name of the file on flunit into the report file, when one is open.
void kqfnrp(std::string_view fldesc, std::int32_t flunit, ErrorText& errmes);
