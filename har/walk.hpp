// The element walk that every reader, writer and counter of header data uses, over strided views.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"
#include "har/indexing_types.hpp"

namespace har_walk {

// Calls f(first_position, count) for each step of the walk: a run of nmemcontel consecutive
// positions when leading dimensions are whole, else one position. f returns false to stop early.
// The walk is not restarted here.
template <typename F>
void runs(indexing_types::indexer& ix, F&& f) {
  const std::int32_t k = ix.stepping_level();
  const std::int64_t run = ix.nmemcontdim > 0 ? ix.nmemcontel : 1;
  while (!ix.at_end) {
    if (run > 0 && !f(ix.offset, run)) return;
    ix.do_increment(k);
  }
}

// Calls f(first_character_position) for each string of a character walk (its dimension 1 is the
// character position; the walk steps with dimension 2). f returns false to stop early.
template <typename F>
void strings(indexing_types::indexer& ix, F&& f) {
  while (!ix.at_end) {
    if (!f(ix.offset)) return;
    ix.do_increment(ix.ndim >= 1 ? 2 : 1);
  }
}

// Element p (1-based) of a one-dimensional view with any stride.
template <typename T>
inline T& at(const FArrayView<T, 1>& v, std::int64_t p) {
  return v.data()[(p - 1) * v.layout().stride[0]];
}
template <typename T>
inline std::int64_t stride(const FArrayView<T, 1>& v) {
  return v.layout().stride[0];
}

// A one-dimensional view of n contiguous elements.
template <typename T>
inline FArrayView<T, 1> flat_view(T* data, std::int64_t n) {
  return FArrayView<T, 1>(data, {FBounds{1, n}});
}

}  // namespace har_walk
