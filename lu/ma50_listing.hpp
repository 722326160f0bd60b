// Diagnostic listing of one block's factors on a unit, shared by the factorize and solve listings.
#pragma once

#include <cstdint>
#include <string_view>

#include "lu/ma50_record.hpp"

namespace ma50_listing {

// Every column's U part (" Column" J " of U") and L part (" of L") as (value, index) pairs under pair_format,
// then, when the block has a dense part, " Full part", the dense kernel's pivot record and each dense row with
// its row index and values. max_columns limits the columns shown (all when below 0). With whole_matrix the dense
// part is written as the whole-matrix listings write it: " Full block", " Row indices" and " Column pivoting
// information" by ten, " Reals by columns" by five.
void factors(std::int32_t unit, std::int32_t n, std::int32_t np, CF1 fact, CI1 irnf, CI1 iptrl, CI1 iptru,
             std::string_view pair_format, std::int32_t max_columns = -1, bool whole_matrix = false);

}  // namespace ma50_listing
