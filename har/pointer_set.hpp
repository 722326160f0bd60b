// The pointer sets of the generated model store (module xqbas1): reference n (1..15) seen as the
// consecutive elements of its array, whatever its rank.
#pragma once

#include <array>
#include <span>

namespace xqbas1 {

template <typename T>
struct pointer_set {
  std::array<std::span<T>, 15> ref{};
};

}  // namespace xqbas1
