// Stand-ins for the record layer's positioning of a sequential unformatted file at a tagged record
// (psfils, posfil), until that layer provides them.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// Positions the file on unit just after the next record whose first 4 characters are tag, going
// back to the start of the file once when the end is reached; success false when there is none.
void psfils(std::int32_t unit, std::string_view tag, bool& success, ErrorText& errmes);
// The same; a missing tag reports the unit and the tag and stops with "E-Header "XXXX" not found".
void posfil(std::int32_t unit, std::string_view tag, ErrorText& errmes);
