// Stand-in for the record layer's data-type check, used by the text data files until that layer has it.
#pragma once

#include <string_view>

#include "base/core/error_text.hpp"

// Checks the type newtp found on a text data file against the expected type extp ("r", "i" or
// "c"); dtok is true only when they are equal, otherwise the mismatch is written to the terminal.
void kqcdt(std::string_view extp, std::string_view newtp, bool& dtok, ErrorText& errmes);
