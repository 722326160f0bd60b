// 1-based views over std::vector, for tests and benchmarks that hand vectors to array-taking routines.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/farray.hpp"

namespace vector_views {

template <typename T>
FArrayView<T, 1> view(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <typename T>
FArrayView<const T, 1> cview(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

}  // namespace vector_views
