// wqusp: the pivot threshold U of the sparse LU, from the old LU file, the Command file or the terminal,
// kept within 0.01 .. 1.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "cmf/cmaccess.hpp"

// useolu: an old LU file is open on luunit and U comes from its "UVAL". Otherwise the statement
// "classic parameter = <real> ;" of the Command file (cmch .. ncm; absent: 0.1), or in a run without a
// Command file the terminal. A value outside 0.01 .. 1 is moved to the nearer bound with a warning and
// "W-U must be between 0.01 and one" in errmes.
void wqusp(bool useolu, std::int32_t luunit, float& u, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm,
           CmStarts cmst, CmEnds cmen, std::int32_t ncm, ErrorText& errmes);
// The same on the Command file in memory.
void wqusp(bool useolu, std::int32_t luunit, float& u, ErrorText& errmes);
