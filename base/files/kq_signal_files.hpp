// Small text files that pass between runs (a servant's running, finished and stop files): written so
// that they appear only complete, and read back line by line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kq_signal_files {

enum class WriteResult { written, exists, open_failed, write_failed };
// Writes LINES to NAME (trailing blanks ignored) under a temporary name in the same directory and then
// moves it into place: renamed over an existing file, or, when EXCLUSIVE, linked, so that an existing
// file is kept and the answer is exists. A failed write prints the write report (kqwerr) and gives
// write_failed; IOSTAT (when given) receives the status of a failure.
WriteResult write_complete(std::string_view name, const std::vector<std::string>& lines, bool exclusive,
                           int* iostat = nullptr);
// The lines of a file that carries a token: WORD, then TOKEN when it is not blank.
std::vector<std::string> with_token(std::string_view word, std::string_view token);
// The token carried by LINES (their second line; blank when there is none).
std::string_view token_of(const std::vector<std::string>& lines);
// Reads the lines of NAME (at most MAXLINES, trailing blanks dropped); false when it cannot be opened.
bool read_lines(std::string_view name, std::vector<std::string>& lines, std::size_t maxlines = 16);

}  // namespace kq_signal_files
