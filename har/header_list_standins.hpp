// Stand-in for the header list of a file (lsthd2) until the header queries of the record layer land.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "har/typed_headers.hpp"

namespace header_list_standins {

// The names of all headers on the file open on unit, in file order, into head (elements of at least
// 40 characters unless counto); with counto only nhead. A header array file (ishafile) lists its
// index; a "4b" file every record whose first 4 characters are not blank. The unit is rewound.
void lsthd2(std::int32_t unit,
            bool counto,
            bool ishafile,
            std::int32_t mmhead,
            std::string_view dname,  // the name of mmhead in the capacity message
            TextArraySpan head,
            std::int32_t& nhead,
            ErrorText& errmes);

}  // namespace header_list_standins
