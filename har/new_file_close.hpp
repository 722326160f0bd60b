// Closing new header array (and "4b") files with the duplicate-header check (clnwhf, clnw4bh4, duphd).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"

// Closes the header array file open on unit with status "keep" or "delete" through clnw4bh4;
// a unit not marked as holding a header array file stops with "E-Expect IsHAFile to be true".
void clnwhf(std::int32_t unit, std::string_view status, ErrorText& errmes);
// Closes a new file of either form. Unless the status is "delete" (any case), first lists its
// headers and reports duplicates (names equal apart from letter case); the duplicate setting then
// stops the run ("d", "k": "E-Duplicate headers") or lets it go on with one warning ("w", "i"),
// errmes empty again.
void clnw4bh4(std::int32_t unit, std::string_view status, bool ishafile, ErrorText& errmes);
// disthd: the nhead names of head are distinct (case-blind, trailing blanks ignored). On duplicates
// writes the warning paragraphs and one detail block per repeated name, counts one warning and
// sets errmes to "W-Duplicate headers".
void duphd(std::int32_t mmhead, std::int32_t nhead, TextArrayView head, bool& disthd, ErrorText& errmes);
