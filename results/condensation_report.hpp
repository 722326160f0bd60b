// The condensation information file (xqcnsi): final status of every equation and variable, and a
// closure analysis that pairs the condensed system's variables with its equations by name and size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/model_records_common.hpp"

// Writes the file cdifil. mmnvc and mmneq are the capacities of the arrays.
void xqcnsi(std::string_view cdifil, std::int32_t mmnvc, std::int32_t numvc, TextArrayView vcnam, I4View ncp,
            TextArrayView vcstat, std::int32_t mmneq, std::int32_t numeq, TextArrayView eqnam, I4View neq,
            TextArrayView eqstat, ErrorText& errmes);

namespace condensation_report {

// One item of a row layout: a text, or an integer right-aligned in width characters.
struct RowItem {
  char kind = 'A';
  std::int32_t width = 0;
};
using RowLayout = std::vector<RowItem>;

// The string, trailing blanks removed, as one line on unit.
bool canwrite(std::string_view string, std::int32_t unit, ErrorText& errmes);
// A line holding one blank.
bool blankline(std::int32_t unit, ErrorText& errmes);
// instr into outstr (blank-padded or cut), upper case.
bool mkupper(std::string_view instr, std::string& outstr, std::size_t length, ErrorText& errmes);
// A row layout from a pattern of "A" (text) and "I" (integer in w characters).
bool mkfmt(std::string_view instr, RowLayout& outstr, std::int32_t w, ErrorText& errmes);
// The name without a leading "E_$" (4 or more characters) or else "E_" (3 or more).
std::string trunceq(std::string_view eqnam);

}  // namespace condensation_report
