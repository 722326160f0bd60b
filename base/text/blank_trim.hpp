// Trailing blanks of long blank-padded buffers, looked for eight characters at a time: a short word
// in a 512-character buffer costs a few steps instead of one per blank.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Length without trailing blanks (0 when all blank), as len_trim gives it.
inline std::size_t len_trim_padded(std::string_view s) {
  constexpr std::uint64_t blanks = 0x2020202020202020ULL;
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + n - 8, 8);
    if (w != blanks) break;
    n -= 8;
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

// The text without trailing blanks.
inline std::string_view trimmed_padded(std::string_view s) { return s.substr(0, len_trim_padded(s)); }
