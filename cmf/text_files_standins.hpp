// Stand-in for the text data file service that shock values read: the real array after the
// how-much-data statement (rwr7tx).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// acttp "r": from the start of the text file on actun, passes over the how-much-data statement
// (up to its ";") and reads the ntot reals after it into values(startpos ..), within the capacity
// mmval (named mmname); doneok false when the file holds fewer numbers or one is no number.
void rwr7tx(char acttp, std::int32_t actun, std::int64_t ntot, FArrayView<float, 1> values, std::int64_t startpos,
            std::int64_t mmval, std::string_view mmname, bool& doneok, ErrorText& errmes);
