// The registry of a generated model store: every coefficient, update and variable array by number,
// with its type and extents, so that library code reaches model storage by number alone.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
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

// True when the entry has an array and it is allocated.
bool is_allocated(const entry& e);
// Frees the entry's array when it is allocated.
void release(const entry& e);

// Releases every array of the store (tests only: a fresh process state).
void reset_for_tests(const store& s);

}  // namespace store_registry
