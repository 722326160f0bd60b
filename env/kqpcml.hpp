// Command line: the line text of the process arguments and the split into the Command-file,
// Stored-input and LOG keys, the refused in=/out= words and the further words.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// Fills cmdlin with the arguments (not those beginning "--trace"), each after a blank, a word
// holding a blank between double quotes; what does not fit is cut.
void kqcml(std::span<char> cmdlin, ErrorText& errmes);
// Splits the process arguments into the members of kqbas1_variables; every problem stops the run.
// The arguments are taken word by word as the process received them.
void kqpcml(std::string_view prname, ErrorText& errmes);
// newfn = origfn with its suffix (from the last ".") replaced by newsuf.
void kqcfe(std::string_view origfn, std::string_view newsuf, std::span<char> newfn, ErrorText& errmes);
// The last occurrence of desch in chstr (found false and pos 0 when none).
void kqfplc(std::string_view chstr, char desch, bool& found, std::int32_t& pos, ErrorText& errmes);
