// Run-control records kqrun (128 one-character flags) and kqruni (50 integers) and their accessors.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/error_text.hpp"
#include "base/fixed_text.hpp"

namespace kqrun {
// Flags at positions 1..128; every position "?" after the start-up reset.
inline FixedText<128> kqrcon;
}  // namespace kqrun

namespace kqruni {
// Integers 1..50 (index 0 unused); -1 after the start-up reset.
inline std::int32_t kqrcni[51] = {};
}  // namespace kqruni

// Marks every flag undetermined ("?") and every integer -1 (the start-up reset).
void kqrun_reset();

// LOG state (flag 19, unit in integer 3): "b" terminal and LOG, "l" LOG only, "n" no LOG.
void kqslog(bool islog, std::int32_t logun, std::string_view outch, ErrorText& errmes);
void kqlog(char& logch, std::int32_t& logun, ErrorText& errmes);
// Silent terminal (flag 8).
void kqssil(bool issil, ErrorText& errmes);
void kqsil(bool& issil, ErrorText& errmes);
// The program is stopping (flag 21).
void kqsstp(bool isstop);
void kqistp(bool& isstop);
// Echo the names of files opened (flag 15).
void kqsefo(bool efo);
void kqefo(bool& efo, ErrorText& errmes);
// Write error seen (flag 25), set by the write-error report.
void kqswer(bool iswerr);
