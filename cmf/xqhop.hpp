// Help on the options of the options menu (xqhop) and of the display, terminal and text-file
// screen (xqhxo1).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// lineop: the answer after the "?"; lop: the length of a code (3); option receives the code.
void xqhop(std::string_view caller, std::string_view lineop, std::int32_t lop, std::span<char> option,
           ErrorText& errmes);
void xqhxo1(std::string_view lineop, std::int32_t lop, std::span<char> option, ErrorText& errmes);
