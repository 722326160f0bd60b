// Input lines from the terminal or a Stored-input file (kqinc2, kqincs) and the comment rule (kqisex).
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"

// Reads the next line: from the formatted text file on readun, or (readun 0) the user's answer from
// the terminal or the Stored-input file. chstr receives the comment-free line, blank-padded or cut.
// doneok is false only when a file read (or a read error) is met in recovery mode.
void kqinc2(std::int32_t readun, std::span<char> chstr, bool& doneok, ErrorText& errmes);
// One answer of the user (kqinc2 with readun 0); a missing line is a program error.
void kqincs(std::span<char> chstr, ErrorText& errmes);
// Removes the "!" comment from line in place ("!!" stands for one "!"); newlen counts what remains.
void kqisex(std::span<char> line, std::int32_t& newlen, ErrorText& errmes);
// The line break written before a prompt is read on "windows"; nothing on "unix".
void kqcpmt(ErrorText& errmes);
