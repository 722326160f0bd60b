// The store's arrays by number for the formula tests: each allocated over the current sizes of its
// extents' sets, and the single-precision values of one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "model/store/gen/fenmor_store.hpp"
#include "model/store/store_registry.hpp"
#include "tables/jqxqcom1_sets.hpp"

namespace model_test {

// f(array, entry) with the array of coefficient n, whatever its type; the test fails when there is
// no coefficient n.
template <typename F>
void with_coefficient(std::int32_t n, F&& f) {
  const store_registry::entry* e = store_registry::find(fenmor_store::registry.coefficients, n);
  ASSERT_NE(e, nullptr) << n;
  std::visit(
      [&](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) f(*a, *e);
      },
      e->array);
}

// The bounds 1:n of each dimension of e: the current size of its set (none below 0) or its constant
// extent; one element for a dimension beyond e's rank.
template <std::size_t R>
std::array<FBounds, R> current_bounds(const store_registry::entry& e) {
  std::array<FBounds, R> b{};
  for (std::size_t k = 0; k < R; ++k) {
    const store_registry::extent& x = e.extents[k];
    const std::int64_t n = static_cast<std::int32_t>(k) >= e.rank ? 1
                           : x.set > 0                            ? std::max<std::int32_t>(jqxqcom1::ssz(x.set), 0)
                                                                  : x.constant;
    b[k] = FBounds{1, n};
  }
  return b;
}

// a over the current bounds of e, its value at storage position k value(T(), k) for its type T.
template <typename T, std::size_t R, typename F>
void allocate_at_sizes(FArray<T, R>& a, const store_registry::entry& e, F&& value) {
  a.allocate_bounds(current_bounds<R>(e));
  for (std::int64_t k = 0; k < a.size(); ++k) a.data()[k] = value(T{}, k);
}
// a over the current bounds of e, every value 0.
template <typename T, std::size_t R>
void allocate_zero(FArray<T, R>& a, const store_registry::entry& e) {
  allocate_at_sizes(a, e, [](T, std::int64_t) { return T{}; });
}

// The values of single-precision coefficient n (nullptr for another type).
inline float* values(std::int32_t n) {
  float* out = nullptr;
  with_coefficient(n, [&](auto& a, const store_registry::entry&) {
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(a.data())>, float>) out = a.data();
  });
  return out;
}

}  // namespace model_test
