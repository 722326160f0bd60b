// One-dimensional views (1-based) over the vectors and arrays that the results routines pass on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/core/farray.hpp"

namespace results_views {

template <typename T>
FArrayView<const T, 1> ro(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <typename T>
FArrayView<T, 1> rw(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <typename T>
FArrayView<const T, 1> ro(const FArray<T, 1>& a) {
  return FArrayView<const T, 1>(a.data(), {FBounds{1, std::max<std::int64_t>(a.size(), 0)}});
}
// The first n values (never beyond the array) as a span.
template <typename T>
std::span<const T> head(const FArray<T, 1>& a, std::int64_t n) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, a.size())));
}

}  // namespace results_views
