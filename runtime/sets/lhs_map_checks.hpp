// The check of set mappings on the left-hand side of a formula: two index values that reach the
// same component make the formula ambiguous; every collision is reported before the run stops.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// Checks formula statement IGNO once per run, in the pass where its work is done.
void xqchfmlhsmap(std::int32_t igno, ErrorText& errmes);
