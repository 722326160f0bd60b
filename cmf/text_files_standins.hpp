// Stand-ins for the text data file services that shock values read: the how-much-data line
// (txhmd2), the real array after it (rwr7tx) and the size check against required sizes (kqchmd2).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// The sizes of the array announced by the how-much-data line ("3 4 real ... ;") of the text file
// on unit flun, the first line that is neither blank nor a comment.
void txhmd2(std::int32_t flun, bool knowtp, char dattp, std::int32_t& numdim, std::array<std::int64_t, 15>& dimsz,
            ErrorText& errmes);
// acttp "r": reads the ntot reals after the how-much-data line into values(startpos ..), within
// the capacity mmval (named mmname); doneok false when the file holds fewer numbers.
void rwr7tx(char acttp, std::int32_t actun, std::int64_t ntot, FArrayView<float, 1> values, std::int64_t startpos,
            std::int64_t mmval, std::string_view mmname, bool& doneok, ErrorText& errmes);
// szok false (after "Expecting" with dataslicestring and both sizes) when the sizes other than 1
// of rqsz and of flsz(1..fldim) differ.
void kqchmd2(const std::array<std::int64_t, 15>& rqsz, std::int32_t fldim, const std::array<std::int64_t, 15>& flsz,
             std::string_view dataslicestring, bool& szok, bool perfm, ErrorText& errmes);
