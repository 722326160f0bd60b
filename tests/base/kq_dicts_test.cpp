// Hash dictionaries: case-blind keys, growth points, bucket iteration order, key errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/containers/kq_dicts.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using test_support::RunCapture;
using namespace kq_dict_str_int;
using m_str::str;

class Dicts : public RunCapture {};

// Keys in the order the dictionary hands out its items, which is bucket order and not the order of
// setting. The items array counts from 1.
std::vector<std::string> item_keys(const dict_str_int& d) {
  FArray<str_int_key_val, 1> items;
  dict_str_int_items(d, items);
  std::vector<std::string> keys;
  for (std::int64_t k = 1; k <= items.size(); ++k) keys.emplace_back(items(k).key.view());
  return keys;
}

// Case is ignored, but a trailing blank makes another key. Setting "foo" after "Foo" replaces the
// value and adds no entry.
TEST_F(Dicts, KeysIgnoreCaseButNotLength) {
  dict_str_int d = create_dict();
  dict_str_int_set(d, str("Foo"), 7);
  EXPECT_EQ(dict_str_int_get(d, str("FOO")), 7);
  EXPECT_FALSE(dict_str_int_haskey(d, str("Foo ")));
  dict_str_int_set(d, str("foo"), 8);
  EXPECT_EQ(dict_str_int_size(d), 1);
  EXPECT_EQ(dict_str_int_get(d, str("Foo")), 8);
  // The default is only returned, not stored: the size stays 1. Deleting an absent key is likewise
  // without effect.
  EXPECT_EQ(dict_str_int_get(d, str("bar"), 3), 3);
  EXPECT_EQ(dict_str_int_size(d), 1);
  dict_str_int_del(d, str("bar"));
  dict_str_int_del(d, str("FOO"));
  EXPECT_EQ(dict_str_int_size(d), 0);
  EXPECT_FALSE(dict_str_int_haskey(d, str("foo")));
}

// Growth is decided before the new key goes in and doubles the buckets. The points fit a limit of
// two thirds full: with 50 buckets, 33 entries (0.66) still pass, while 34 (0.68) make the 35th
// key grow the table to 100. A change to the limit or to the starting size moves these numbers.
TEST_F(Dicts, GrowthPointsAndLookupAfterGrowth) {
  dict_str_int d = create_dict();
  std::vector<std::pair<int, int>> growth;  // (key count, buckets) whenever the bucket count changes
  int last = d.buckets();
  for (int k = 1; k <= 140; ++k) {
    dict_str_int_set(d, m_str::str_from_int(k), k);
    if (d.buckets() != last) growth.emplace_back(k, d.buckets());
    last = d.buckets();
  }
  EXPECT_EQ(growth, (std::vector<std::pair<int, int>>{{18, 50}, {35, 100}, {68, 200}, {135, 400}}));
  // Every key must still be found after four growths, since its bucket depends on the bucket
  // count.
  for (int k = 1; k <= 140; ++k) EXPECT_EQ(dict_str_int_get(d, m_str::str_from_int(k)), k);
}

TEST_F(Dicts, ItemsFollowBucketsAndChains) {
  // With one bucket every key shares the chain: the one set later comes first.
  dict_str_int d = create_dict(1);
  dict_str_int_set(d, str("a"), 1);
  EXPECT_EQ(item_keys(d), (std::vector<std::string>{"a"}));
  dict_str_int_set(d, str("b"), 2);  // 1 entry in 1 bucket: a growth to 2 buckets comes first
  // Bucket order over the stored hashes decides; compute the expectation from the hashes.
  const std::int64_t ha = m_str::joaat_hash_str(str("a")) % 2, hb = m_str::joaat_hash_str(str("b")) % 2;
  // If both hashes fall in one bucket, b heads the chain as the later one; otherwise the lower
  // bucket comes first.
  const std::vector<std::string> want = ha == hb ? std::vector<std::string>{"b", "a"}
                                      : ha < hb ? std::vector<std::string>{"a", "b"}
                                                : std::vector<std::string>{"b", "a"};
  EXPECT_EQ(item_keys(d), want);
  // Setting an existing key keeps its place.
  dict_str_int_set(d, str("A"), 9);
  EXPECT_EQ(item_keys(d), want);
}

TEST_F(Dicts, MissingKeyWithoutDefaultStops) {
  dict_str_int d = create_dict();
  EXPECT_EQ(status_of([&] { dict_str_int_get(d, str("absent")); }), 4);
  EXPECT_EQ(cap.err,
            "STOP ERROR: key not in dict, check before use with the haskey function or provide default\n");
  // A dictionary that never went through create_dict: destroying it only prints a notice, while
  // asking for its items stops the run.
  dict_str_int never;
  never.dict_name = str("WARNINGS");
  dict_str_int_destroy(never);
  EXPECT_TRUE(has_line(" Check the code. Tried to destroy WARNINGS but it did not exist"));
  FArray<str_int_key_val, 1> items;
  EXPECT_EQ(status_of([&] { dict_str_int_items(never, items); }), 4);
}

TEST_F(Dicts, IntegerVectorKeys) {
  using namespace kq_dict_ivec_ivec;
  // Keys of 2 integers, values of 4.
  dict_ivec_ivec d = create_dict(2, 4);
  // The same elements in the other order, to show that order counts in both the comparison and the
  // hash.
  const std::int32_t k1[2] = {1, 2}, k2[2] = {2, 1};
  const std::int32_t v[4] = {1, 2, 3, 4};
  dict_ivec_ivec_set(d, k1, v);
  EXPECT_TRUE(dict_ivec_ivec_haskey(d, k1));
  EXPECT_FALSE(dict_ivec_ivec_haskey(d, k2));
  // The single default fills all 4 elements of the returned value; without a default the missing
  // key stops with status 4.
  EXPECT_EQ(dict_ivec_ivec_get(d, k2, 0), (std::vector<std::int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(dict_ivec_ivec_get(d, k1), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(status_of([&] { dict_ivec_ivec_get(d, k2); }), 4);
  // The one-at-a-time hash of whole elements; an empty key hashes to 0.
  EXPECT_EQ(joaat_hash(std::span<const std::int32_t>()), 0);
  EXPECT_NE(joaat_hash(k1), joaat_hash(k2));
  for (int k = 0; k < 100; ++k) {
    const std::int32_t key[2] = {k, -k};
    dict_ivec_ivec_set(d, key, v);
  }
  // The loop adds 100 keys {k, -k}. None equals the earlier {1, 2}, as k = 1 gives {1, -1}, so the
  // total is 101.
  EXPECT_EQ(dict_ivec_ivec_size(d), 101);
  FArray<ivec_ivec_key_val, 1> items;
  dict_ivec_ivec_items(d, items);
  EXPECT_EQ(items.size(), 101);
}

}  // namespace
