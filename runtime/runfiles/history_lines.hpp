// The history lines of a created file (xqwhs): the "XXHS" header of a header array file, or
// comment lines of an updated data file in text form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"

// Writes the history of a new file open on lunit. ftype: "header" or "text" (updated data), "eq4"
// (Equations), "slc" (SLC or CVL), "sl4" (Solution); anything else is "E-Unexpected FTYPE: ".
// The method line (data and Solution files) names the step counts mstsl(1..nmstsl) and method.
void xqwhs(std::int32_t lunit,
           std::string_view ftype,
           std::string_view prognv,
           std::int32_t dmstsl,
           std::int32_t nmstsl,
           std::span<const std::int32_t> mstsl,  // size dmstsl
           std::string_view method,
           ErrorText& errmes);

namespace history_lines {
// The lines xqwhs writes (each 60 characters), stamp given; a bad type or method leaves errmes
// set and the lines made so far.
std::vector<std::string> compose(std::string_view ftype,
                                 std::string_view prognv,
                                 std::int32_t nmstsl,
                                 std::span<const std::int32_t> mstsl,
                                 std::string_view method,
                                 std::string_view stamp,
                                 ErrorText& errmes);
}  // namespace history_lines
