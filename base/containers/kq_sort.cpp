// The quick sort whose output order (ties included) is fixed: median of three, selection for runs
// of at most 8 keys, the smaller side sorted first; and kqrank on top of it.
#include "base/containers/kq_sort.hpp"

#include <utility>

#include "base/output/kq_callinfo.hpp"

namespace {

// Sorts keys in place and applies each exchange to an order array as well, so the two stay paired.
// quick_sort numbers the positions, lets partition split the range down to short runs that select
// finishes, then reverses the result for a descending order. The kqqsort functions fix the key
// type, and kqrank sorts a copy.
template <typename T>
class Sorter {
 public:
  Sorter(FArrayView<T, 1> list, FArrayView<std::int32_t, 1> order) : key_(list), order_(order) {}

  void exchange(std::int32_t a, std::int32_t b) {
    std::swap(key_(a), key_(b));
    std::swap(order_(a), order_(b));
  }

  // Selection sort of a run of at most 8 keys.
  void select(std::int32_t left, std::int32_t right) {
    if (right - left == 1) {
      if (key_(left) > key_(right)) exchange(left, right);
      return;
    }
    // Stops at right - 2 because the last two keys need just the one comparison after the loop.
    for (std::int32_t i = left; i <= right - 2; ++i) {
      std::int32_t m = i;
      for (std::int32_t j = i + 1; j <= right; ++j)
        if (key_(j) < key_(m)) m = j;
      if (m != i) exchange(i, m);
    }
    if (key_(right - 1) > key_(right)) exchange(right - 1, right);
  }

  void partition(std::int32_t left, std::int32_t right) {
    for (;;) {
      if (left >= right) return;
      if (right - left <= 7) {
        select(left, right);
        return;
      }
      const std::int32_t mid = left + (right - left) / 2;
      // These three steps leave the smallest key at left, the median at right and the largest at
      // mid: 3, 1, 2 becomes 1, 3, 2 with pivot 2. The scans below therefore need no bounds test:
      // the key at left stops q and the pivot at right stops p at the latest.
      if (key_(left) > key_(mid)) exchange(left, mid);
      if (key_(right) < key_(left)) exchange(left, right);
      if (key_(mid) < key_(right)) exchange(mid, right);
      const T v = key_(right);
      std::int32_t p = left;
      std::int32_t q = right - 1;
      for (;;) {
        while (key_(p) < v) ++p;
        while (key_(q) > v) --q;
        if (q <= p) break;
        exchange(p, q);
        --q;
        ++p;
      }
      const std::int32_t m = q + 1;
      exchange(m, right);
      // Recursing into the smaller side and looping on the larger keeps the depth within about
      // log2 of the run length.
      if (m - left >= right - m) {
        partition(m + 1, right);
        right = m - 1;
      } else {
        partition(left, m - 1);
        left = m + 1;
      }
    }
  }

 private:
  FArrayView<T, 1> key_;
  FArrayView<std::int32_t, 1> order_;
};

template <typename T>
void quick_sort(std::int32_t n, bool rankdown, FArrayView<T, 1> list, FArrayView<std::int32_t, 1> order) {
  for (std::int32_t k = 1; k <= n; ++k) order(k) = k;
  Sorter<T> s(list, order);
  s.partition(1, n);
  // Tied keys change places too. With n = 5, positions 1 and 5 swap, then 2 and 4, and 3 stays.
  if (rankdown)
    for (std::int32_t k = 1; k <= n / 2; ++k) s.exchange(k, n + 1 - k);
}

}  // namespace

void kqqsort(std::int32_t numbertosort, bool rankdown, FArrayView<float, 1> list, FArrayView<std::int32_t, 1> order) {
  quick_sort(numbertosort, rankdown, list, order);
}
void kqqsorti4(std::int32_t numbertosort, bool rankdown, FArrayView<std::int32_t, 1> list,
               FArrayView<std::int32_t, 1> order) {
  quick_sort(numbertosort, rankdown, list, order);
}
void kqqsorti8(std::int32_t numbertosort, bool rankdown, FArrayView<std::int64_t, 1> list,
               FArrayView<std::int32_t, 1> order) {
  quick_sort(numbertosort, rankdown, list, order);
}

void kqrank(std::int32_t numbertorank, bool rankdown, FArrayView<const float, 1> rankingvalues,
            FArrayView<float, 1> rankedvalues, FArrayView<std::int32_t, 1> rankedorder2origorder, ErrorText&) {
  kq_callinfo::Frame frame("KQRANK");
  for (std::int32_t k = 1; k <= numbertorank; ++k) rankedvalues(k) = rankingvalues(k);
  kqqsort(numbertorank, rankdown, rankedvalues, rankedorder2origorder);
}
