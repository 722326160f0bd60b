// Small text helpers of the run environment: filling caller-sized text fields.
#pragma once

#include "base/core/fixed_text.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace env_text {

// Copies s into the field, blank-padded when shorter, cut when longer.
inline void assign(std::span<char> field, std::string_view s) { assign_text(field, s); }

// Joins the pieces left to right (in place of chains of + on strings).
template <typename... P>
std::string cat(const P&... pieces) {
  return cat_text(pieces...);
}

}  // namespace env_text
