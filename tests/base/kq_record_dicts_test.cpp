// Reference-counted record dictionaries: counts through set, get, del, items and release; order.
#include <gtest/gtest.h>

#include "base/kq_record_dicts.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using test_support::RunCapture;
using m_str::str;
using namespace m_dict_str_header_index;
using header_index_types::header_index;

class RecordDicts : public RunCapture {};

std::vector<std::string> keys_of(const dict_str_header_index* d) {
  FArray<str, 1> keys;
  d->keys(keys);
  std::vector<std::string> out;
  for (std::int64_t k = 1; k <= keys.size(); ++k) out.emplace_back(keys(k).view());
  return out;
}

TEST_F(RecordDicts, CountsFollowEveryHolder) {
  dict_str_header_index* d = nullptr;
  dict_str_header_index_init(d, 20, "HINDEX", true);
  header_index* rec = new header_index();  // the caller's count
  d->set(str("ABCD"), rec);
  EXPECT_EQ(rec->ref_count, 2);
  d->set(str("abcd"), rec);  // same key, same record: one release, one retain
  EXPECT_EQ(rec->ref_count, 2);
  header_index* got = nullptr;
  d->get(str("ABCD"), got);
  EXPECT_EQ(got, rec);
  EXPECT_EQ(rec->ref_count, 3);
  header_index* none = nullptr;
  d->get(str("XXXX"), none);
  EXPECT_EQ(none, nullptr);

  FArray<str_header_index_key_val, 1> items;
  d->items(items);
  EXPECT_EQ(rec->ref_count, 4);
  dict_str_header_index_items_release(items);
  EXPECT_EQ(rec->ref_count, 3);

  d->del(str("ABCD"));
  EXPECT_EQ(rec->ref_count, 2);
  header_index_types::header_index_release(got);
  EXPECT_EQ(got, nullptr);
  header_index_types::header_index_release(rec);  // the last holder frees it
  dict_str_header_index_release(d);
  EXPECT_EQ(d, nullptr);
}

TEST_F(RecordDicts, OrderedKeysAndExtend) {
  dict_str_header_index* d = nullptr;
  dict_str_header_index_init(d, 20, "HINDEX", true);
  for (const char* k : {"C", "A", "B"}) {
    header_index* r = new header_index();
    d->set(str(k), r);
    header_index_types::header_index_release(r);
  }
  EXPECT_EQ(keys_of(d), (std::vector<std::string>{"C", "A", "B"}));
  d->del(str("A"));
  EXPECT_EQ(keys_of(d), (std::vector<std::string>{"C", "B"}));

  dict_str_header_index* other = nullptr;
  dict_str_header_index_init(other);
  header_index* shared = new header_index();
  other->set(str("C"), shared);
  other->set(str("D"), shared);
  d->extend(other);
  EXPECT_EQ(keys_of(d), (std::vector<std::string>{"C", "B", "D"}));  // C keeps its place
  EXPECT_EQ(shared->ref_count, 5);
  dict_str_header_index_release(other);
  EXPECT_EQ(shared->ref_count, 3);
  header_index_types::header_index_release(shared);

  // A dictionary held twice survives the first release.
  dict_str_header_index* second = nullptr;
  dict_str_header_index_retain(second, d);
  dict_str_header_index_release(second);
  EXPECT_EQ(second, d);
  EXPECT_EQ(d->ref_count, 1);
  dict_str_header_index_release(d);
}

TEST_F(RecordDicts, ClearKeepsBucketsAndTheIndexOfFilesFreesEverything) {
  using namespace m_dict_str_dict_str_header_index;
  dict_str_dict_str_header_index* files = nullptr;
  dict_str_dict_str_header_index_init(files);
  dict_str_header_index* headers = nullptr;
  dict_str_header_index_init(headers, 1, "HINDEX", true);
  for (int k = 0; k < 40; ++k) {
    header_index* r = new header_index();
    m_dict_str_header_info::dict_str_header_info_init(r->hinfo_dict, 14, "HinfoDict");
    r->sestructs = kq_list_str::create_list_str(5);
    headers->set(m_str::str_from_int(k), r);
    header_index_types::header_index_release(r);
  }
  const int buckets = headers->buckets();
  EXPECT_GT(buckets, 1);
  files->set(str("60"), headers);
  dict_str_header_index_release(headers);  // the index holds it now
  // Freeing the index of files frees each file's headers and their sub-header dictionaries
  // (the sanitizer build checks that nothing leaks).
  dict_str_dict_str_header_index_release(files);
  EXPECT_EQ(files, nullptr);

  m_dict_str_ss_info_type::dict_str_ss_info_type* ss = nullptr;
  m_dict_str_ss_info_type::dict_str_ss_info_type_init(ss, 2, "ss_info");
  auto* info = new ss_info_types::ss_info_type();
  for (int k = 0; k < 10; ++k) ss->set(m_str::str_from_int(k), info);
  const int ss_buckets = ss->buckets();
  ss->clear();
  EXPECT_EQ(ss->buckets(), ss_buckets);
  EXPECT_EQ(ss->size(), 0);
  EXPECT_EQ(info->ref_count, 1);
  ss_info_types::ss_info_type_release(info);
  m_dict_str_ss_info_type::dict_str_ss_info_type_release(ss);
}

}  // namespace
