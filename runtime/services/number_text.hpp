// One real as left-justified decimal text under a format type, field width, decimals and exponent
// digits chosen at run time (xqr2dnc).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// formattype (trimmed) "F", "E", "D", "G", "EN" or "ES"; the edit form is the type, nfieldwidth,
// "." and ndecimal, with "E" and nexponent for a type other than "F" when nexponent > 0. The text
// starts in column 1 of charstring (at least nfieldwidth characters; the rest blank) and
// lencharstring is its length (1 for an all-blank result).
void xqr2dnc(float inreal,
             std::string_view formattype,
             std::int32_t nfieldwidth,
             std::int32_t ndecimal,
             std::int32_t nexponent,
             std::span<char> charstring,
             std::int32_t& lencharstring,  // out
             ErrorText& errmes);
