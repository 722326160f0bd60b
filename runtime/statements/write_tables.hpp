// One "Write(TABLE)" statement (xqwrtbl): a comma-separated text table whose columns are the
// statement's coefficients and variables and whose rows run over the elements of its sets.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// IGNO the statement, THISWRITENO its write number, WRUN the unit of the open output file (0 the
// terminal). Every problem stops the run.
void xqwrtbl(std::int32_t igno, std::int32_t thiswriteno, std::int32_t wrun, ErrorText& errmes);
