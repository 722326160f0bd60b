// Formatted records of the sparse LU routines on their units LP and MP (error messages and diagnostic listings).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "base/fio/format.hpp"

namespace unit_listing {

// Writes the items under the format as one formatted write statement does, every record it makes as one line on
// the unit. A unit of 0 or below writes nothing. A record that cannot be made or written is dropped: the
// routines' diagnostics never change their results.
void write(std::int32_t unit, std::string_view format, std::span<const fio::OutItem> items);
inline void write(std::int32_t unit, std::string_view format, std::initializer_list<fio::OutItem> items) {
  write(unit, format, std::span<const fio::OutItem>(items.begin(), items.size()));
}

// Items of a list: a leading text (none when empty) followed by count values from first on.
template <typename T>
std::vector<fio::OutItem> items(std::string_view lead, const T* first, std::int64_t count) {
  std::vector<fio::OutItem> out;
  if (!lead.empty()) out.emplace_back(lead);
  for (std::int64_t k = 0; k < count; ++k) out.emplace_back(first[k]);
  return out;
}

}  // namespace unit_listing
