// Counts and sizes read from a file are checked before they size an allocation, a loop or a write:
// a count past what the file can hold (or past the room the run has for it) means a damaged file,
// reported with the file and the count, and the run stops with status 1.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

namespace file_counts {

// What a product of sizes saturates at: far beyond any room, yet safe to add to and compare.
inline constexpr std::int64_t most = std::int64_t{1} << 40;

// The product of the sizes, saturating at most; -1 when a size is negative.
std::int64_t product(std::span<const std::int32_t> sizes);
std::int64_t product(std::span<const std::int64_t> sizes);
std::int64_t product(std::initializer_list<std::int64_t> sizes);

// The bytes of the file connected to the unit (most when it cannot be told).
std::int64_t unit_bytes(std::int32_t unit);

// True when 0 <= value <= limit. Otherwise reports the count, the file (kind and, when the unit has
// one, its name) and the limit, and stops the run with "E-Damaged <kind>: <count> <value>"; false
// when the stop returns.
bool fits(std::string_view routine, std::string_view kind, std::int32_t unit, std::string_view count,
          std::int64_t value, std::int64_t limit, ErrorText& errmes);

// fits() with the limit a file of bytes_each bytes a value can hold: the file's length over bytes_each.
bool fits_file(std::string_view routine, std::string_view kind, std::int32_t unit, std::string_view count,
               std::int64_t value, std::int64_t bytes_each, ErrorText& errmes);

}  // namespace file_counts
