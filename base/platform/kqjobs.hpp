// Operating-system services of the job and servant routines (module kqjobs) that the base uses.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace kqjobs {
void ic_filename(std::string_view fname);
void kqsleep(std::int32_t waitmilliseconds);
void kqfileexists(std::string_view thisfile, bool& knowresult, bool& fileexists, ErrorText& errmes);
void kqgetcurrentdirectory(std::span<char> currentdirectoryname, bool& foundok);
void kqgetprogrampathname(std::span<char> thisprogrampathname, bool& fullnamefoundok, bool& relativenamefoundok);
FixedText<128> kqosversionwmic();
}  // namespace kqjobs
