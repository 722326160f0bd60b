// Small text helpers of the run environment: filling caller-sized text fields.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace env_text {

// Copies s into the field, blank-padded when shorter, cut when longer.
inline void assign(std::span<char> field, std::string_view s) {
  const std::size_t n = std::min(field.size(), s.size());
  std::copy_n(s.data(), n, field.begin());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

// Joins the pieces left to right (in place of chains of + on strings).
template <typename... P>
std::string cat(const P&... pieces) {
  std::string out;
  (out.append(std::string_view(pieces)), ...);
  return out;
}

}  // namespace env_text
