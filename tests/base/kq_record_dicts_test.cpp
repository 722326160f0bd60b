// Reference-counted record dictionaries: counts through set, get, del, items and release; order.
#include <gtest/gtest.h>

#include "base/containers/kq_record_dicts.hpp"
#include "tests/support/run_capture.hpp"

namespace {
// A record held through std::shared_ptr, and a dictionary of dictionaries of it.
struct shared_rec {
  int tag = 0;
};
}  // namespace

// The specializations must come before the first use of rc_dict with these types. They also stand
// outside the unnamed namespace, since C++ allows an explicit specialization only in a scope that
// encloses the template.
template <>
struct kq_record_dicts::rc_value<shared_rec> : kq_record_dicts::shared_value<shared_rec> {};
template <>
struct kq_record_dicts::rc_value<kq_record_dicts::rc_dict<shared_rec>>
    : kq_record_dicts::shared_value<kq_record_dicts::rc_dict<shared_rec>> {};

namespace {

using test_support::RunCapture;
using m_str::str;
using namespace m_dict_str_ss_info_type;
using ss_info_types::ss_info_type;

class RecordDicts : public RunCapture {};

// Copies the keys out as std::string, so the result does not depend on the local array. FArray
// counts from 1, hence the loop runs up to and including size().
std::vector<std::string> keys_of(const dict_str_ss_info_type* d) {
  FArray<str, 1> keys;
  d->keys(keys);
  std::vector<std::string> out;
  for (std::int64_t k = 1; k <= keys.size(); ++k) out.emplace_back(keys(k).view());
  return out;
}

TEST_F(RecordDicts, CountsFollowEveryHolder) {
  dict_str_ss_info_type* d = nullptr;
  dict_str_ss_info_type_init(d, 20, "SSINFO");
  ss_info_type* rec = new ss_info_type();  // the caller's count
  d->set(str("ABCD"), rec);
  EXPECT_EQ(rec->ref_count, 2);
  d->set(str("abcd"), rec);  // same key, same record: one release, one retain
  EXPECT_EQ(rec->ref_count, 2);
  ss_info_type* got = nullptr;
  d->get(str("ABCD"), got);
  EXPECT_EQ(got, rec);
  EXPECT_EQ(rec->ref_count, 3);
  ss_info_type* none = nullptr;
  d->get(str("XXXX"), none);
  EXPECT_EQ(none, nullptr);

  // items takes a count of its own on the record it lists (3 to 4), so the array has to be given
  // back through rc_dict_items_release; dropping it otherwise would leave the record at 4.
  FArray<str_ss_info_type_key_val, 1> items;
  d->items(items);
  EXPECT_EQ(rec->ref_count, 4);
  kq_record_dicts::rc_dict_items_release<ss_info_type>(items);
  EXPECT_EQ(rec->ref_count, 3);

  d->del(str("ABCD"));
  EXPECT_EQ(rec->ref_count, 2);
  // The pointer is cleared although rec still holds a count: del left 2, and this release leaves
  // 1.
  ss_info_types::ss_info_type_release(got);
  EXPECT_EQ(got, nullptr);
  ss_info_types::ss_info_type_release(rec);  // the last holder frees it
  dict_str_ss_info_type_release(d);
  EXPECT_EQ(d, nullptr);
}

TEST_F(RecordDicts, BucketOrderExtendAndRetain) {
  dict_str_ss_info_type* d = nullptr;
  // One bucket is asked for, fewer than the three keys set below, so keys and del have to work
  // with keys that outnumber the buckets asked for.
  dict_str_ss_info_type_init(d, 1);
  for (const char* k : {"C", "A", "B"}) {
    ss_info_type* r = new ss_info_type();
    d->set(str(k), r);
    // A new record starts with the caller's count. Giving it up here leaves the dictionary as sole
    // holder, so del or the dictionary's own release frees the record.
    ss_info_types::ss_info_type_release(r);
  }
  EXPECT_EQ(d->keys().size(), 3u);
  d->del(str("A"));
  EXPECT_EQ(keys_of(d).size(), 2u);

  dict_str_ss_info_type* other = nullptr;
  dict_str_ss_info_type_init(other);
  ss_info_type* shared = new ss_info_type();
  other->set(str("C"), shared);
  other->set(str("D"), shared);
  // d holds C and B, and other holds C and D. C is replaced and D is added, which gives 3 keys.
  // The shared record then has the caller's count, two from other and two from d: 5. Releasing
  // other takes off its two.
  d->extend(other);
  EXPECT_EQ(d->size(), 3);
  EXPECT_EQ(shared->ref_count, 5);
  dict_str_ss_info_type_release(other);
  EXPECT_EQ(shared->ref_count, 3);
  ss_info_types::ss_info_type_release(shared);

  // A dictionary held twice survives the first release.
  dict_str_ss_info_type* second = nullptr;
  // This raises the count of d to 2. Releasing through second brings it back to 1 and leaves the
  // pointer set, whereas releasing the last count, as in the test above, nulls it.
  dict_str_ss_info_type_retain(second, d);
  dict_str_ss_info_type_release(second);
  EXPECT_EQ(second, d);
  EXPECT_EQ(d->ref_count, 1);
  dict_str_ss_info_type_release(d);
}

TEST_F(RecordDicts, SharedHandlesOrderedKeysAndNestedDictionariesFreeEverything) {
  using dict = kq_record_dicts::rc_dict<shared_rec>;
  using dict_of_dicts = kq_record_dicts::rc_dict<dict>;
  auto files = std::make_shared<dict_of_dicts>(std::nullopt, std::nullopt);
  auto headers = std::make_shared<dict>(1, "HINDEX", true);
  // A weak pointer adds no holder, so expired() shows exactly when the first record is freed.
  std::weak_ptr<shared_rec> first;
  for (int k = 0; k < 40; ++k) {
    auto r = std::make_shared<shared_rec>();
    r->tag = k;
    if (k == 0) first = r;
    headers->set(m_str::str_from_int(k), r);
  }
  EXPECT_GT(headers->buckets(), 1);
  const std::vector<str> keys = headers->keys();
  ASSERT_EQ(keys.size(), 40u);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(keys[static_cast<std::size_t>(k)], m_str::str_from_int(k));  // insertion order
  EXPECT_EQ(headers->get(str("39"))->tag, 39);
  EXPECT_EQ(headers->get(str("40")), nullptr);
  files->set(str("60"), headers);
  headers.reset();  // the index holds it now
  EXPECT_FALSE(first.expired());
  // The outer dictionary has the last handle on the inner one, so deleting this key frees the
  // inner dictionary and its records with it.
  files->del(str("60"));
  EXPECT_TRUE(first.expired());

  // clear keeps the buckets of a raw-held dictionary.
  m_dict_str_ss_info_type::dict_str_ss_info_type* ss = nullptr;
  m_dict_str_ss_info_type::dict_str_ss_info_type_init(ss, 2, "ss_info");
  auto* info = new ss_info_types::ss_info_type();
  for (int k = 0; k < 10; ++k) ss->set(m_str::str_from_int(k), info);
  // Read after the ten sets, since the dictionary may have grown from the 2 buckets asked for. The
  // ten keys share one record, so its count goes from 1 to 11, and clear must bring it back to 1.
  const int ss_buckets = ss->buckets();
  ss->clear();
  EXPECT_EQ(ss->buckets(), ss_buckets);
  EXPECT_EQ(ss->size(), 0);
  EXPECT_EQ(info->ref_count, 1);
  ss_info_types::ss_info_type_release(info);
  m_dict_str_ss_info_type::dict_str_ss_info_type_release(ss);
}

}  // namespace
