// Stand-in for the simulation-support service that gives the Command file's root name (xqcmrt).
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"

// cmrtok true when the Command-file name is longer than four characters and ends in ".cmf" (case
// ignored); cmroot is then the name without those four characters, lcmroot its length.
void xqcmrt(bool& cmrtok, std::span<char> cmroot, std::int32_t& lcmroot, ErrorText& errmes);
