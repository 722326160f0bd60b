// Stand-ins for the model tables that the meta data and the array writers read: set names and pointer sets.
#pragma once

// Stand-in until the model tables and the generated model store land. The names carry the
// har3_standins namespace so that the owning modules can land beside them.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/fixed_text.hpp"

namespace har3_standins {

// The model's sets as far as element names need them: status letter, first place in the
// element-name table and the 12-character names; index 0 is set 1.
struct model_sets {
  std::vector<char> stelst;
  std::vector<std::int32_t> stadd;
  std::vector<FixedText<12>> stel;
};
inline model_sets sets;

// The pointer sets of the generated model store: reference n (1..15) seen as the consecutive
// elements of its array, whatever its rank.
template <typename T>
struct pointer_set {
  std::array<std::span<T>, 15> ref{};
};

// Forgets the stand-in tables.
void reset_for_tests();

}  // namespace har3_standins
