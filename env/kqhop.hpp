// Help on the basic options: the help dialogue (kqhop, kqibop), the help blocks (kqbhop), the header of a
// block (kqbhm) and the pause between blocks (kqbbm).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// A help block: 24 lines of 79 characters.
inline constexpr std::int32_t help_lines = 24;
inline constexpr std::int32_t help_width = 79;
using HelpLine = FixedText<help_width>;

// Help for the selection text after "?" (lop characters of a code); option receives the code.
void kqhop(std::string_view lineop, std::int32_t lop, std::span<char> option, ErrorText& errmes);
// Finds the code asked for: isbop when it is a basic option, all for "??".
void kqibop(std::string_view lineop,
            std::int32_t lop,
            std::span<char> option,  // out
            bool& isbop,
            bool& all,
            ErrorText& errmes);
// Writes the help of option, or of every basic option when all (a pause after each block).
void kqbhop(std::string_view option, bool all, ErrorText& errmes);
// Fills lines 1 to 3 of m with the header of a block: the code in capitals and its title.
void kqbhm(std::string_view option, std::string_view messge, std::int32_t lmes, std::span<HelpLine> m, ErrorText& errmes);
// The pause between blocks; done when the user wants no more help.
void kqbbm(bool& done, ErrorText& errmes);
