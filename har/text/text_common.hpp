// Small pieces shared by the text data file routines: names trimmed to at least one character, program
// errors, size products that may not fit in 8 bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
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

// The lines of a transfer whose array cannot hold the block, naming the routine.
inline void array_too_small(std::string_view routine) {
  kq_output::kq_to_out('t', 0, "\\\\n %% The array in subroutine '", routine,
                       "' is not large \\\\n  enough to complete this read/write.");
  kq_output::kq_to_out_1('t', 0, "\\\\n For this to succeed, at least one of its dimensions would need to be increased.");
  kq_output::kq_to_out_1('t', 0, "    [Is the amount of data on the file as expected?]");
}

// The product of sizes in 8 bytes; false when it does not fit (a negative size counts as 0).
template <typename T>
bool checked_product(std::span<const T> sizes, std::int64_t& product) {
  product = 0;
  for (const T n : sizes)
    if (n <= 0) return true;
  product = 1;
  for (const T n : sizes)
    if (__builtin_mul_overflow(product, static_cast<std::int64_t>(n), &product)) return false;
  return true;
}

}  // namespace text_common
