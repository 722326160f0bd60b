// The registry of a generated model store: every coefficient, update and variable array by number,
// with its type and extents, so that library code reaches model storage by number alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "base/core/farray.hpp"

namespace store_registry {

// One extent of an array: the current size of set `set` when set > 0, else the constant `constant`.
struct extent {
  std::int32_t set = 0;
  std::int32_t constant = 0;
};

// The array of an entry: none for a string-valued coefficient, else the real or integer array of
// its rank (an object of one element is held as a rank-1 array of extent 1).
using array_ref = std::variant<std::monostate,
                               FArray<float, 1>*,
                               FArray<float, 2>*,
                               FArray<float, 3>*,
                               FArray<float, 4>*,
                               FArray<float, 5>*,
                               FArray<float, 6>*,
                               FArray<float, 7>*,
                               FArray<std::int32_t, 1>*,
                               FArray<std::int32_t, 2>*,
                               FArray<std::int32_t, 3>*,
                               FArray<std::int32_t, 4>*,
                               FArray<std::int32_t, 5>*,
                               FArray<std::int32_t, 6>*,
                               FArray<std::int32_t, 7>*>;

struct entry {
  std::int32_t number;             // CSNO or VCNO
  char type;                       // 'r' 4-byte real, 'i' 4-byte integer, 's' string-valued
  std::int32_t rank;               // number of extents; 0 for one element
  std::array<extent, 7> extents;   // entries 1 to rank in argument order
  array_ref array;                 // the array, or monostate for a string-valued coefficient
  std::string_view name;           // the model name, or the array's own ("c00008") when none is known
};

// The entries of one family in ascending number.
struct family {
  std::span<const entry> entries;
};

struct store {
  family coefficients;  // every coefficient, string-valued ones included
  family updates;       // the update arrays of the updated coefficients, by CSNO
  family variables;     // every variable
};

// The entry of `number` in a family, or nullptr when it has none.
const entry* find(const family& f, std::int32_t number);
// As find, for a number in first..last only (nullptr outside it).
const entry* find_in(const family& f, std::int32_t first, std::int32_t last, std::int32_t number);
// The entries of numbers first..last, in ascending number.
std::span<const entry> entries_in(const family& f, std::int32_t first, std::int32_t last);

// The last number of a family (0 when it has none).
std::int32_t last_number(const family& f);

// The store's routines by number come in ranges of 300 numbers, one per generated module: range k
// (from 1) holds the numbers 300 (k - 1) + 1 to 300 k, the last range cut at the family's last number.
inline constexpr std::int32_t range_size = 300;
struct number_range {
  std::int32_t first = 0;
  std::int32_t last = 0;
};
// Range k of a family whose numbers end at `last`.
constexpr number_range range(int k, std::int32_t last) {
  return {range_size * (k - 1) + 1, std::min(range_size * k, last)};
}
// The range of `number` (1, 2, ...), or 0 when it lies outside 1..last.
constexpr int range_of(std::int32_t number, std::int32_t last) {
  return number >= 1 && number <= last ? (number - 1) / range_size + 1 : 0;
}
static_assert(range(1, 700).last == 300 && range(3, 700).first == 601 && range(3, 700).last == 700);
static_assert(range_of(300, 700) == 1 && range_of(301, 700) == 2 && range_of(700, 700) == 3 && range_of(701, 700) == 0 &&
              range_of(0, 700) == 0);

// The dispatch of a routine by number: calls the arm of the number's range (arms[0] for range 1)
// with args and returns true; returns false, calling none, for a number in no range of 1..last
// or past the arms.
template <typename Arm, std::size_t N, typename... Args>
bool by_range(const Arm (&arms)[N], std::int32_t number, std::int32_t last, Args&&... args) {
  const int k = range_of(number, last);
  if (k == 0 || static_cast<std::size_t>(k) > N) return false;
  arms[k - 1](std::forward<Args>(args)...);
  return true;
}

// True when the entry has an array and it is allocated.
bool is_allocated(const entry& e);
// Frees the entry's array when it is allocated.
void release(const entry& e);

// Releases every array of the store (tests only: a fresh process state).
void reset_for_tests(const store& s);

}  // namespace store_registry
