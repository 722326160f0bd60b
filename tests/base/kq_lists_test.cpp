// Lists: growth by doubling, positions from 1, copies in and out, join, misuse stops.
#include <gtest/gtest.h>

#include "base/containers/kq_lists.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using test_support::RunCapture;
using namespace kq_list_str;
using m_str::str;

// Runs the string, integer and reference lists through growth, edits by position and misuse. The
// size bounds the valid positions and is separate from the capacity: clearing brings the size to 0
// and keeps the slots, while destroying sets it to -1. Misuse ends the run, and status_of turns
// that into a status the tests can compare.
class Lists : public RunCapture {};

TEST_F(Lists, GrowthDoublesAndKeepsOrder) {
  list_str l = create_list_str();
  EXPECT_EQ(l.capacity(), 20);
  // The 21st append is the first that does not fit into the 20 slots, so it doubles them to 40.
  for (int k = 1; k <= 21; ++k) list_str_append(l, m_str::str_from_int(k));
  EXPECT_EQ(l.capacity(), 40);
  for (int k = 1; k <= 21; ++k) EXPECT_EQ(list_str_get(l, k).view(), m_str::str_from_int(k).view());

  list_str one = create_list_str(1);
  std::vector<int> caps;
  for (int k = 0; k < 8; ++k) {
    list_str_append(one, str("x"));
    caps.push_back(one.capacity());
  }
  // Growth happens when an append finds the list full: the 2nd, 3rd and 5th appends raise the
  // capacity to 2, 4 and 8.
  EXPECT_EQ(caps, (std::vector<int>{1, 2, 4, 4, 8, 8, 8, 8}));

  list_str_clear(l);
  // The 40 slots outlast the clear, so these 40 appends fit exactly without another doubling.
  for (int k = 0; k < 40; ++k) list_str_append(l, str("y"));
  EXPECT_EQ(l.capacity(), 40);
}

TEST_F(Lists, InsertDeleteSetPopJoin) {
  list_str l = create_list_str(2, "names");
  list_str_append(l, str("a"));
  list_str_append(l, str("c"));
  // Both of the initial slots are taken, so this insert has to enlarge the list as well as move c
  // to position 3.
  list_str_insert(l, str("b"), 2);
  list_str_insert(l, str("d"), 4);  // size + 1 appends
  EXPECT_EQ(join_list_str(l, ",").view(), "a,b,c,d");
  list_str_delete(l, 1);
  EXPECT_EQ(join_list_str(l, ",").view(), "b,c,d");
  str s("new");
  list_str_set(l, s, 2);
  // Changing the variable after the set must not reach the list, which holds its own copy of the
  // text.
  s = str("changed");
  EXPECT_EQ(list_str_get(l, 2).view(), "new");
  EXPECT_EQ(list_str_pop(l).view(), "d");
  EXPECT_EQ(list_str_top(l).view(), "new");
  EXPECT_EQ(list_str_size(l), 2);
  list_str_clear(l);
  // Popping an empty string list gives an empty string and leaves the size at 0, whereas the
  // integer list stops the run in the same situation.
  EXPECT_EQ(list_str_pop(l).view(), "");
  EXPECT_EQ(list_str_size(l), 0);
  EXPECT_EQ(join_list_str(l, ",").view(), "");
  list_str_append(l, str("only"));
  EXPECT_EQ(join_list_str(l, ",").view(), "only");
}

TEST_F(Lists, MisuseStopsTheRun) {
  list_str l = create_list_str(5, "id_to_name");
  list_str_append(l, str("a"));
  // Position 2 lies within the 5 slots but beyond the single element, and the size is what counts.
  EXPECT_EQ(status_of([&] { list_str_get(l, 2); }), 4);
  EXPECT_EQ(cap.err, "");  // a plain stop has no text
  // With one element, position 2 is the last that an insert accepts, because it appends there.
  EXPECT_EQ(status_of([&] { list_str_insert(l, str("x"), 3); }), 4);
  EXPECT_EQ(status_of([&] { list_str_set(l, str("x"), 2); }), 4);
  EXPECT_EQ(cap.err, "STOP entry out of bounds\n");
  list_str_destroy(l);
  list_str_destroy(l);  // harmless again
  EXPECT_EQ(list_str_size(l), -1);
  // A destroyed list does not come back to life through an append.
  EXPECT_EQ(status_of([&] { list_str_append(l, str("x")); }), 4);

  kq_list_int::list_int li = kq_list_int::create_list_int();
  EXPECT_EQ(status_of([&] { kq_list_int::list_int_pop(li); }), 4);
  EXPECT_EQ(status_of([&] { kq_list_int::list_int_top(li); }), 4);
  EXPECT_EQ(status_of([&] { kq_list_int::list_int_get(li, 1); }), 4);
}

TEST_F(Lists, IntegersAndReferences) {
  using namespace kq_list_int;
  list_int li = create_list_int(1);
  for (int k = 1; k <= 5; ++k) list_int_append(li, 10 * k);
  // The list becomes 5 10 20 30 40 50; deleting position 3 removes 20, and the pop takes 50, which
  // leaves 30 at position 3.
  list_int_insert(li, 5, 1);
  list_int_delete(li, 3);
  EXPECT_EQ(list_int_pop(li), 50);
  EXPECT_EQ(list_int_size(li), 4);
  EXPECT_EQ(list_int_get(li, 1), 5);
  EXPECT_EQ(list_int_get(li, 3), 30);

  using namespace kq_list_ch32;
  // These texts must outlive the list, since it refers to them by address.
  FixedText<32> a("A"), b("B");
  list_ch32 lc = create_list_ch32(1);
  list_ch32_append(lc, &a);
  list_ch32_append(lc, &b);
  EXPECT_EQ(lc.list_vol, 2);
  EXPECT_EQ(list_ch32_pop(lc), &b);
  a = "A2";  // the list holds the caller's text, not a copy
  EXPECT_EQ(list_ch32_top(lc)->trimmed(), "A2");
  list_ch32_destroy(lc);
  EXPECT_EQ(lc.list_size, -1);
  EXPECT_EQ(lc.list_vol, 0);
}

// The reference list by position (insert, set, get, delete) and both lists cleared: no elements,
// the capacity kept, and a get past the end a misuse.
TEST_F(Lists, ReferencesByPositionAndClearedLists) {
  using namespace kq_list_ch32;
  FixedText<32> a("A"), b("B"), c("C");
  list_ch32 lc = create_list_ch32(1);
  list_ch32_append(lc, &a);
  list_ch32_insert(lc, &b, 1);  // b a
  list_ch32_insert(lc, &c, 3);  // b a c
  ASSERT_EQ(list_ch32_size(lc), 3);
  EXPECT_EQ(list_ch32_get(lc, 1), &b);
  EXPECT_EQ(list_ch32_get(lc, 3), &c);
  list_ch32_set(lc, &c, 1);  // c a c
  list_ch32_delete(lc, 2);   // c c
  EXPECT_EQ(list_ch32_size(lc), 2);
  EXPECT_EQ(list_ch32_get(lc, 1), &c);
  EXPECT_EQ(list_ch32_get(lc, 2), &c);
  // The capacity is noted before the clear, so the test does not depend on how far the list has
  // grown.
  const std::int32_t slots = lc.capacity();
  list_ch32_clear(lc);
  EXPECT_EQ(list_ch32_size(lc), 0);
  EXPECT_EQ(lc.capacity(), slots);
  // The slot still exists, but with a size of 0 position 1 is out of bounds.
  EXPECT_EQ(status_of([&] { list_ch32_get(lc, 1); }), 4);
  list_ch32_destroy(lc);

  using namespace kq_list_int;
  list_int li = create_list_int(2);
  list_int_append(li, 7);
  list_int_append(li, 8);
  list_int_set(li, 9, 2);
  EXPECT_EQ(list_int_get(li, 2), 9);
  list_int_clear(li);
  EXPECT_EQ(list_int_size(li), 0);
  EXPECT_EQ(li.capacity(), 2);
  list_int_append(li, 4);
  // The top must be the new 4 and not the 9 that was stored before the clear.
  EXPECT_EQ(list_int_top(li), 4);
  list_int_destroy(li);
}

}  // namespace
