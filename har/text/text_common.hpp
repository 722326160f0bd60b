// Small pieces shared by the text data file routines: names trimmed to at least one character, program errors.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"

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

}  // namespace text_common
