// The quick sort's fixed output order (ties included), descending as the mirror, small runs,
// large sorted inputs, 8-byte keys, and kqrank.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/containers/kq_sort.hpp"
#include "tests/base/kq_words_testing.hpp"

namespace {

using util_testing::cview;
using util_testing::view;

class KqSort : public util_testing::UtilTest {};

struct Result {
  std::vector<float> keys;
  std::vector<std::int32_t> order;
};

// The keys come in by value, so kqqsort rearranges a copy and the caller's vector still holds the
// input order for later checks. The order vector must be as long as the keys, since it receives
// one 1-based input position for each of them.
Result sorted(std::vector<float> keys, bool down) {
  std::vector<std::int32_t> order(keys.size(), 0);
  kqqsort(static_cast<std::int32_t>(keys.size()), down, view(keys), view(order));
  return {keys, order};
}

TEST_F(KqSort, OrderOfTiesIsFixed) {
  struct Case {
    std::vector<float> in, keys;
    std::vector<std::int32_t> order;
  };
  // In the first row the two 1s come out as positions 10, 4 and the four 5s as 8, 1, 3, 5, so ties
  // follow neither input order nor its reverse. The exact sequence is the contract here, and
  // another correct sort would fail.
  const Case cases[] = {
      {{5, 3, 5, 1, 5, 3, 2, 5, 4, 1}, {1, 1, 2, 3, 3, 4, 5, 5, 5, 5}, {10, 4, 7, 2, 6, 9, 8, 1, 3, 5}},
      {{2, 1, 2, 1}, {1, 1, 2, 2}, {2, 4, 3, 1}},
      {{}, {}, {}},
      {{4}, {4}, {1}},
      {{2, 1}, {1, 2}, {2, 1}},
  };
  for (const auto& c : cases) {
    const Result up = sorted(c.in, false);
    EXPECT_EQ(up.keys, c.keys);
    EXPECT_EQ(up.order, c.order);
    const Result down = sorted(c.in, true);
    EXPECT_TRUE(std::equal(down.keys.begin(), down.keys.end(), c.keys.rbegin()));
    EXPECT_TRUE(std::equal(down.order.begin(), down.order.end(), c.order.rbegin()));
  }
}

TEST_F(KqSort, EveryLengthAroundTheSmallRunSortsAndKeepsAPermutation) {
  for (int n = 2; n <= 40; ++n) {
    std::vector<float> in(static_cast<std::size_t>(n));
    // 7919 leaves 2 when divided by 13, so the keys run 0, 2, 4 and so on, then wrap. From n = 14
    // on they repeat, which brings ties into the longer runs.
    for (int k = 0; k < n; ++k) in[static_cast<std::size_t>(k)] = static_cast<float>((k * 7919) % 13);
    const Result r = sorted(in, false);
    EXPECT_TRUE(std::is_sorted(r.keys.begin(), r.keys.end())) << n;
    for (int k = 0; k < n; ++k) EXPECT_EQ(r.keys[static_cast<std::size_t>(k)], in[static_cast<std::size_t>(r.order[static_cast<std::size_t>(k)] - 1)]);
    // Comparing the sorted positions with 1..n catches a position listed twice, which the key
    // check above would accept between equal keys.
    std::vector<std::int32_t> o = r.order;
    std::sort(o.begin(), o.end());
    std::vector<std::int32_t> ids(static_cast<std::size_t>(n));
    std::iota(ids.begin(), ids.end(), 1);
    EXPECT_EQ(o, ids) << n;
  }
}

TEST_F(KqSort, LargeSortedAndReversedInputs) {
  for (bool reversed : {false, true}) {
    std::vector<std::int32_t> keys(10000), order(10000);
    std::iota(keys.begin(), keys.end(), 0);
    if (reversed) std::reverse(keys.begin(), keys.end());
    kqqsorti4(10000, false, view(keys), view(order));
    for (std::int32_t k = 0; k < 10000; ++k) {
      ASSERT_EQ(keys[static_cast<std::size_t>(k)], k);
      // In the reversed input key 0 sits last, so its position is 10000.
      ASSERT_EQ(order[static_cast<std::size_t>(k)], reversed ? 10000 - k : k + 1);
    }
  }
}

TEST_F(KqSort, EightByteKeys) {
  // Two of these keys exceed the signed 4-byte range; cut to 32 bits, 2147483648 would turn
  // negative and sort before -5.
  std::vector<std::int64_t> keys{3000000000LL, 2147483647LL, -5, 2147483648LL};
  std::vector<std::int32_t> order(4);
  kqqsorti8(4, false, view(keys), view(order));
  EXPECT_EQ(keys, (std::vector<std::int64_t>{-5, 2147483647LL, 2147483648LL, 3000000000LL}));
  EXPECT_EQ(order, (std::vector<std::int32_t>{3, 2, 4, 1}));
}

TEST_F(KqSort, RankLeavesTheValuesAlone) {
  const std::vector<float> values{0.5f, -1.0f, 3.0f, 0.5f, 2.0f};
  std::vector<float> ranked(5);
  std::vector<std::int32_t> from(5);
  ErrorText e;
  kqrank(5, true, cview(values), view(ranked), view(from), e);
  EXPECT_EQ(values, (std::vector<float>{0.5f, -1.0f, 3.0f, 0.5f, 2.0f}));
  EXPECT_EQ(ranked, (std::vector<float>{3.0f, 2.0f, 0.5f, 0.5f, -1.0f}));
  // The two 0.5 values may come from positions 1 and 4 in either order.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(ranked[static_cast<std::size_t>(k)], values[static_cast<std::size_t>(from[static_cast<std::size_t>(k)] - 1)]);
}

}  // namespace
