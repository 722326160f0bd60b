// Stand-in for the step solver's object-size service, until the step solver is built.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// The number of values of coefficient ("cs") or variable ("vc") CSVCNO: the product of the
// current sizes (ssz) of its argument sets, 1 without arguments, times cschlen for a
// string-valued coefficient. A number out of range, another kind or a negative set size stops
// the run (caller "XQCVSIZI8").
void xqcvsizi8(std::string_view csvctp, std::int32_t csvcno, std::int64_t& size, ErrorText& errmes);
