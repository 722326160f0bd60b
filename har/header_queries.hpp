// Header data-type codes (the datatp* predicates, descdatatype) and header queries on both forms of
// file: descriptions (hahmdv3, hahmd7), data sizes (hahmd1, hahmd0, rhmd1v2, rhmd1, rhmdv2, rhmd1h)
// and the list of headers of a file (lsthd2).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "har/header_meta.hpp"
#include "har/typed_headers.hpp"

// Codes are two characters, compared exactly (letter case included) with trailing blanks ignored:
// upper case for version-1 headers ("1C", "2I", "2R", "RL", "RE"; "DL", "DE" of no version), lower
// case for version 3 ("rl", "re", "dl", "de", "il", "ie", "cl", "ce"; "e": sets and elements known).
bool datatpischar(std::string_view dtype);
bool datatpisint(std::string_view dtype);
bool datatpisdouble(std::string_view dtype);
bool datatpisrealsingle(std::string_view dtype);
bool datatpisreal(std::string_view dtype);
bool datatphasseteltinfo(std::string_view dtype);
bool datatpis7dim(std::string_view dtype);
bool datatpis2dim(std::string_view dtype);
bool datatpisv3(std::string_view dtype);
// "real (single)", "real (double)", "integer" or "string-valued" into descstring (blank-padded or
// cut) with its full length; an unknown code changes neither output.
void descdatatype(std::string_view dtype, std::span<char> descstring, std::int32_t& lendescstring);

// The description of a header of the header array file on thisunit. findheaderfirst and
// backspaceatend have no effect; with knowtp the one-letter type found must agree with exdatatp1
// ("r" and "d" accepted for each other), else "E-Unexpected data type".
void hahmdv3(std::int32_t thisunit,
             std::string_view header,
             bool findheaderfirst,
             bool backspaceatend,
             bool knowtp,
             std::string_view exdatatp1,
             char& founddatatp1,             // c, i, r, d, ...
             std::int32_t& numdim,
             std::span<std::int64_t> dimsz,  // 15 sizes, 1 past numdim
             std::int64_t& totalhere,        // strings count, not characters
             kqbas1_procedures::tphabasicinfo& thishabasicinfo,
             std::int32_t& lenstrings,
             ErrorText& errmes);
// hahmdv3 with 4-byte sizes, "d" reported as "r".
void hahmd7(std::int32_t thisunit,
            std::string_view header,
            bool findheaderfirst,
            bool backspaceatend,
            bool knowtp,
            std::string_view exdatatp1,
            char& founddatatp1,
            std::int32_t& numdim,
            std::span<std::int32_t> dimsz,  // 15
            std::int32_t& totalhere,
            ErrorText& errmes);
// The header's total number of data items.
void hahmd1(std::int32_t unit, std::string_view header, std::int32_t& ndata, ErrorText& errmes);
void hahmd0(std::int32_t thisunit, std::string_view thisheader, std::int32_t& ndata, ErrorText& errmes);
// The header's number of data items on a header array file; 0 when the file does not have it.
std::int32_t values_or_none(std::int32_t unit, std::string_view header, ErrorText& errmes);

// The names of all headers on the file open on unit, in file order, into head (elements of at least
// 40 characters unless counto); with counto only nhead. A header array file (ishafile) lists its
// index; a "4b" file every record whose first 4 characters are not blank. The unit is rewound.
void lsthd2(std::int32_t unit,
            bool counto,
            bool ishafile,
            std::int32_t mmhead,     // capacity of head
            std::string_view dname,  // the name of mmhead in the capacity message
            TextArraySpan head,
            std::int32_t& nhead,
            ErrorText& errmes);

// The total number of items of the "4b" array whose first record comes next (isblnk: records begin
// with the fill string). noskip leaves the unit at the start of that record, else after the array.
void rhmd1v2(std::int32_t unit, bool isblnk, bool noskip, std::int32_t& ndata, ErrorText& errmes);
void rhmd1(std::int32_t unit, bool isblnk, std::int32_t& ndata, ErrorText& errmes);
// Whether the header is on the file of form readstyle ("ha" or "4b") and its number of items
// (-1 when not found); headermustexist makes a missing header fatal. A "4b" file is left after the
// header's array.
void rhmdv2(std::int32_t thisunit,
            std::string_view readstyle,
            std::string_view header,
            bool headermustexist,
            bool& found,
            std::int32_t& ndata,
            ErrorText& errmes);
// rhmdv2 on a file whose form it reads from the file itself; the header must exist.
void rhmd1h(std::int32_t unit, std::string_view header, std::int32_t& ndata, ErrorText& errmes);
