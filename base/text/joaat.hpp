// Jenkins one-at-a-time hash over a sequence of 32-bit values, in unsigned 32-bit arithmetic.
#pragma once

#include <cstdint>

// Hashes code(v) of every element v, in order; 0 for an empty sequence.
template <typename Range, typename Code>
std::int64_t joaat_hash_of(const Range& values, Code code) {
  std::uint32_t h = 0;
  for (const auto& v : values) {
    h += static_cast<std::uint32_t>(code(v));
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return static_cast<std::int64_t>(h);
}
