// Helpers of the equations-matrix store tests: an entry as the store and the work files hold it,
// and one-line filling of model-table columns.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>

#include "base/core/farray.hpp"

namespace store_tests {

struct Entry {
  float value;
  std::int32_t row, col;
  bool operator==(const Entry&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "(" << e.value << ", " << e.row << ", " << e.col << ")";
}

// Allocates the column at the number of values given and puts them in, in order.
template <typename T, typename V>
void fill(FArray<T, 1>& a, std::initializer_list<V> values) {
  a.deallocate();
  a.allocate(static_cast<std::int64_t>(values.size()));
  std::int64_t k = 1;
  for (const V& v : values) a(k++) = v;
}

}  // namespace store_tests
