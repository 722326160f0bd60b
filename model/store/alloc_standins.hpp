// Stand-in for the step solver's array-size check made before a coefficient or variable is allocated.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// Checks object N of kind "cs" (coefficient) or "vc" (variable): its number, its type letter
// and its element count (xqcvsizi8, whose negative-set-size stop applies). This program's
// compiler sets no array-size limit, so a valid object returns without further effect. Stops
// under "XQTARSZ2" with prog_err_id.
void xqtarsz2(std::string_view kind, std::int32_t n, ErrorText& errmes);
