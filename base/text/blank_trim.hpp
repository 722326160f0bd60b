// Trailing blanks of long blank-padded buffers: len_trim passes them over eight characters at a time,
// so that a short word in a 512-character buffer costs a few steps instead of one per blank.
#pragma once

#include <string_view>

#include "base/core/fixed_text.hpp"

// Length without trailing blanks (0 when all blank).
inline std::size_t len_trim_padded(std::string_view s) { return len_trim(s); }

// The text without trailing blanks.
inline std::string_view trimmed_padded(std::string_view s) { return s.substr(0, len_trim_padded(s)); }
