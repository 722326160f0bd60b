// Starts of lists laid out one after another, from the lengths of the lists before them.
#include "tables/table_lists.hpp"

namespace table_lists {

std::int64_t list_total(const FArray<std::int32_t, 1>& lengths, std::int32_t n) {
  std::int64_t total = 0;
  for (std::int32_t i = 1; i <= n; ++i) total += lengths(i);
  return total;
}

std::int64_t list_start(const FArray<std::int32_t, 1>& lengths, std::int32_t k) { return 1 + list_total(lengths, k - 1); }

void fill_list_starts(const FArray<std::int32_t, 1>& lengths, std::int32_t n, FArray<std::int32_t, 1>& starts) {
  std::int32_t p = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    starts(i) = p;
    p += lengths(i);
  }
}

}  // namespace table_lists
