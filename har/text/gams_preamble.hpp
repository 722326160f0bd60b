// The top of a text file meant for GAMS: the "!" comment convention declared (txtbgf).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// action "top" writes the nine preamble lines to outun; any other action is refused.
void txtbgf(std::string_view action, std::int32_t outun, ErrorText& errmes);
