// The file-suffix table: kqsuf looks a code word up, kqchsf replaces a file name's known suffix.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// suffix receives the 4-character suffix of the code word (blank-padded or cut); lsuf is always 4.
// A code word not in the table stops the run ("E-Unknown codeword: " and the code as passed).
void kqsuf(std::string_view code, std::span<char> suffix, std::int32_t& lsuf, ErrorText& errmes);

// newfilename = the stem of origfilename followed by newfilesuffix (all its characters); the name
// must end with origfilesuffix (trailing blanks ignored, case-sensitive), else the run stops.
void kqchsf(std::string_view origfilename,
            std::string_view origfilesuffix,
            std::string_view newfilesuffix,
            std::span<char> newfilename,
            ErrorText& errmes);
