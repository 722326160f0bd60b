// ErrorText: the 70-character error buffer passed last to nearly every library routine.
#pragma once

#include "base/core/fixed_text.hpp"

// Blank on success; a text beginning "E-" on a fatal problem, "W-" for a warning.
using ErrorText = FixedText<70>;

// True when the buffer holds an error (its first character is "E").
inline bool is_error(const ErrorText& e) { return e(1) == 'E'; }
