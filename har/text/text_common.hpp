// Small pieces shared by the text file and display routines: trimmed names, program errors, rewritable lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace text_common {

// A name without trailing blanks, keeping at least one character.
inline std::string name_of(std::string_view name) {
  const std::size_t n = std::max<std::size_t>(1, len_trim(name));
  std::string s(name.substr(0, std::min(n, name.size())));
  s.resize(n, ' ');
  return s;
}

// A program error: the text into errmes, then the stop.
inline void fatal(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// Non-owning view of count fixed-length text lines of len characters each that a routine rewrites.
struct TextLines {
  char* data = nullptr;
  std::size_t len = 0;
  std::int64_t count = 0;
  // Line i (1-based).
  std::span<char> line(std::int64_t i) const { return {data + static_cast<std::size_t>(i - 1) * len, len}; }
  TextArrayView view() const { return TextArrayView(data, len, count); }
};

}  // namespace text_common
