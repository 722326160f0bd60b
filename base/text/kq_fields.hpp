// Fitting a text into a field (kqptcs2, kqptcs), compact number lists over wrapped lines (kqlstc,
// kqlspr) and the position-range strings of array sections (kqcpsz, kqcpsz2, kqcpsz3).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// Fits incs into outcs (width w): aligned "l", "c" or "r" when it fits; cut with ".." by posellipsis
// ("l", "r", "c", or "d" keeping a file suffix) when it does not.
void kqptcs2(char posch, std::string_view incs, std::span<char> outcs, char posellipsis, ErrorText& errmes);
void kqptcs(char posch, std::string_view incs, std::span<char> outcs, ErrorText& errmes);

// Adds the number new_ to the list of line (isnew true) or ends the list (isnew false); consecutive
// numbers make a range "12-19". The range state lives in the caller's islast, last, rngst, curend.
void kqlstc(std::int32_t lunit, std::int32_t llwid, std::span<char> line, bool isnew, std::int32_t new_,
            bool& islast, std::int32_t& last, std::int32_t& rngst, std::int32_t& curend, ErrorText& errmes);
// Appends "rngst" or "rngst-rngend" to line (usable width actwid); a full line is ended with "," and
// written to lunit (0 the terminal); mustpr writes the line afterwards and empties it.
void kqlspr(std::int32_t lunit, std::span<char> line, std::int32_t actwid, std::int32_t& curend, std::int32_t rngst,
            std::int32_t rngend, bool mustpr, ErrorText& errmes);

// "(1-10, 4, %1)": per dimension the positions its section covers; a negative start is the next "%k".
void kqcpsz(std::int32_t acdim, const std::array<std::int32_t, 7>& s, const std::array<std::int32_t, 7>& n,
            std::span<char> chr, std::int32_t& lchar, ErrorText& errmes);
void kqcpsz2(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int32_t> startposarray,
             std::span<const std::int32_t> sizearray, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes);
void kqcpsz3(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int64_t> startposarray,
             std::span<const std::int64_t> sizearray, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes);
