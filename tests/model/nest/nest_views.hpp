// A test vector's values as the checked view the nest families take: one-based, column-major over
// the given extents, which must not hold more elements than the vector.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "model/frames/kernel.hpp"

namespace nest_test {

template <typename T, std::size_t R>
kernel::View<T, R> view_over(T* data, std::size_t held, const std::array<std::int64_t, R>& extents) {
  std::int64_t need = 1;
  for (const std::int64_t e : extents) need *= e;
  if (need > static_cast<std::int64_t>(held)) throw std::logic_error("a test view larger than its vector");
  return kernel::View<T, R>(data, extents, "a test array");
}
template <typename... E>
kernel::View<float, sizeof...(E)> view(std::vector<float>& v, E... extents) {
  return view_over(v.data(), v.size(), std::array<std::int64_t, sizeof...(E)>{static_cast<std::int64_t>(extents)...});
}
template <typename... E>
kernel::View<const float, sizeof...(E)> view(const std::vector<float>& v, E... extents) {
  return view_over(v.data(), v.size(), std::array<std::int64_t, sizeof...(E)>{static_cast<std::int64_t>(extents)...});
}

}  // namespace nest_test
