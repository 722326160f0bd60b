// Chained hash dictionaries dict_str_int and dict_ivec_ivec.
#include "base/containers/kq_dicts.hpp"

#include "base/text/joaat.hpp"

#include <algorithm>

#include "base/output/kq_output.hpp"
#include "base/output/kq_reports.hpp"

namespace kq_dict_core {

// Implements two chained hash dictionaries, text to integer and integer vector to integer vector,
// on the bucket templates of kq_dict_core. An operation fetches the buckets, which stops the run
// when the dictionary does not exist, then hashes the key and walks one chain. A set overwrites a
// match in place; for a new key it may grow the buckets, then links the entry at its chain's head
// and raises dict_size. dict_size must equal the number of linked entries, because growth recounts
// them and stops on a difference, and the items array is allocated from it.
void growth_size_error() { kq_reports::misuse_stop("ERROR: somehow old and new have different sizes"); }
void not_initialized() { kq_reports::misuse_stop("ERROR: dict is not initialized"); }

}  // namespace kq_dict_core

namespace {
constexpr std::string_view key_not_in_dict =
    "ERROR: key not in dict, check before use with the haskey function or provide default";

// Only an absent name becomes "UNKNOWN"; a name that is given but empty is kept as it is.
m_str::str dict_name_of(std::optional<std::string_view> dname) {
  return m_str::str_from_line_char(dname ? *dname : std::string_view("UNKNOWN"));
}

// Items of a plain dictionary: copies of every key and value, in bucket order.
template <typename D, typename Pair>
void items_into(const D& dict, FArray<Pair, 1>& ki_pairs) {
  if (!dict.hash_entries) kq_dict_core::not_initialized();
  // The caller must pass an unallocated array, so pairs from an earlier call cannot be dropped
  // unnoticed.
  if (ki_pairs.allocated()) kq_reports::misuse_stop("ERROR: items array is already allocated");
  ki_pairs.allocate(dict.dict_size);
  // The array counts from 1, so k is raised before each store and ends equal to dict_size.
  std::int64_t k = 0;
  kq_dict_core::for_each(*dict.hash_entries, [&](const auto& it) {
    ++k;
    ki_pairs(k).key = it.key;
    ki_pairs(k).val = it.val;
  });
}

// Frees the buckets, entries and name; a dictionary never created gets the check message.
template <typename D>
void destroy_plain(D& dict) {
  // Unlike the other operations, a missing dictionary is reported here without stopping, so a
  // second destroy returns after the message.
  if (!dict.hash_entries) {
    kq_output::kq_to_out('t', 0, "Check the code. Tried to destroy ", dict.dict_name.view(), " but it did not exist");
    return;
  }
  // Resetting the optional, not just emptying the vector, is what makes later calls stop in
  // buckets_of.
  dict.hash_entries.reset();
  dict.dict_name = m_str::str();
}
}  // namespace

namespace kq_dict_str_int {

namespace {
using Buckets = kq_dict_core::Buckets<dict_item>;

// Both overloads are the single check that the optional holds buckets before it is dereferenced;
// the operations below go through them.
const Buckets& buckets_of(const dict_str_int& dict) {
  if (!dict.hash_entries) kq_dict_core::not_initialized();
  return *dict.hash_entries;
}
Buckets& buckets_of(dict_str_int& dict) {
  if (!dict.hash_entries) kq_dict_core::not_initialized();
  return *dict.hash_entries;
}
// The lambda holds a reference to the caller's key, so it must not outlive the call it is built
// for. Keys that compare equal must also hash equal, because find and unlink compare the stored
// hash first.
auto same_key(const m_str::str& key) {
  return [&key](const dict_item& it) { return it.key == key; };
}
}  // namespace

dict_str_int create_dict(std::optional<std::int32_t> volume, std::optional<std::string_view> dname) {
  dict_str_int dict;
  dict.hash_entries.emplace(kq_dict_core::bucket_count_for(volume));
  dict.dict_name = dict_name_of(dname);
  return dict;
}

void dict_str_int_set(dict_str_int& dict, const m_str::str& key, std::int32_t val) {
  Buckets& b = buckets_of(dict);
  const std::int64_t hash = m_str::joaat_hash_str(key);
  // Overwriting keeps the entry in its chain position, leaves dict_size alone and skips the growth
  // test.
  if (dict_item* found = kq_dict_core::find(b, hash, same_key(key))) {
    found->val = val;
    return;
  }
  // Growth comes before the new entry is linked: it compares the entries it moves with dict_size,
  // and push_head must use the final bucket count. With 25 buckets, 16 entries give a load of 0.64
  // and nothing moves; with 17 the load is 0.68, so adding the 18th key first doubles the buckets
  // to 50.
  kq_dict_core::grow_if_needed(b, dict.dict_size);
  auto item = std::make_unique<dict_item>();
  item->key = key;
  item->val = val;
  item->hash = hash;
  kq_dict_core::push_head(b, std::move(item));
  ++dict.dict_size;
}

std::int32_t dict_str_int_get(const dict_str_int& dict, const m_str::str& key, std::optional<std::int32_t> default_val) {
  if (const dict_item* found = kq_dict_core::find(buckets_of(dict), m_str::joaat_hash_str(key), same_key(key)))
    return found->val;
  if (default_val) return *default_val;
  // The record naming the key is written first, since the stop message that follows does not
  // contain it.
  kq_reports::list_record({std::string_view("KEY ERROR: "), key.view()});
  kq_reports::misuse_stop(key_not_in_dict);
}

bool dict_str_int_haskey(const dict_str_int& dict, const m_str::str& key) {
  return kq_dict_core::find(buckets_of(dict), m_str::joaat_hash_str(key), same_key(key)) != nullptr;
}

void dict_str_int_del(dict_str_int& dict, const m_str::str& key) {
  // unlink hands over ownership of the entry, so the temporary frees it within this condition. An
  // absent key gives an empty pointer and the count stays as it was.
  if (kq_dict_core::unlink(buckets_of(dict), m_str::joaat_hash_str(key), same_key(key))) --dict.dict_size;
}

std::int32_t dict_str_int_size(const dict_str_int& dict) { return static_cast<std::int32_t>(dict.dict_size); }

void dict_str_int_items(const dict_str_int& dict, FArray<str_int_key_val, 1>& ki_pairs) { items_into(dict, ki_pairs); }

void dict_str_int_destroy(dict_str_int& dict) { destroy_plain(dict); }

}  // namespace kq_dict_str_int

namespace kq_dict_ivec_ivec {

namespace {
using Buckets = kq_dict_core::Buckets<dict_item>;

const Buckets& buckets_of(const dict_ivec_ivec& dict) {
  if (!dict.hash_entries) kq_dict_core::not_initialized();
  return *dict.hash_entries;
}
Buckets& buckets_of(dict_ivec_ivec& dict) {
  if (!dict.hash_entries) kq_dict_core::not_initialized();
  return *dict.hash_entries;
}
// Every element of the given key equals the stored element at its position.
auto same_key(std::span<const std::int32_t> key) {
  return [key](const dict_item& it) {
    // The size test keeps std::equal from reading past a shorter stored key. A longer stored key
    // passes when its first elements match: for the given key 1 2, stored 1 2 3 passes and stored
    // 1 fails. This runs only after the full hashes have matched.
    if (it.key.size() < key.size()) return false;
    return std::equal(key.begin(), key.end(), it.key.begin());
  };
}
}  // namespace

std::int64_t joaat_hash(std::span<const std::int32_t> key) {
  return joaat_hash_of(key, [](std::int32_t v) { return v; });
}

dict_ivec_ivec create_dict(std::int32_t keydim, std::int32_t valdim, std::optional<std::int32_t> volume,
                           std::optional<std::string_view> dname) {
  dict_ivec_ivec dict;
  dict.hash_entries.emplace(kq_dict_core::bucket_count_for(volume));
  dict.dict_name = dict_name_of(dname);
  // val_dim sets the length of the vector that a get with a default returns. Neither dimension
  // limits what a set stores.
  dict.key_dim = keydim;
  dict.val_dim = valdim;
  return dict;
}

void dict_ivec_ivec_set(dict_ivec_ivec& dict, std::span<const std::int32_t> key, std::span<const std::int32_t> val) {
  Buckets& b = buckets_of(dict);
  const std::int64_t hash = joaat_hash(key);
  if (dict_item* found = kq_dict_core::find(b, hash, same_key(key))) {
    // assign reuses the stored vector object, so a pointer obtained from dict_ivec_ivec_find sees
    // the new value.
    found->val.assign(val.begin(), val.end());
    return;
  }
  kq_dict_core::grow_if_needed(b, dict.dict_size);
  auto item = std::make_unique<dict_item>();
  item->key.assign(key.begin(), key.end());
  item->val.assign(val.begin(), val.end());
  item->hash = hash;
  kq_dict_core::push_head(b, std::move(item));
  ++dict.dict_size;
}

// The pointer stays valid while other keys are added, because growth relinks the heap entries
// without copying them. It dangles once its entry is deleted or the dictionary is destroyed.
std::vector<std::int32_t>* dict_ivec_ivec_find(dict_ivec_ivec& dict, std::span<const std::int32_t> key) {
  dict_item* found = kq_dict_core::find(buckets_of(dict), joaat_hash(key), same_key(key));
  return found ? &found->val : nullptr;
}

std::vector<std::int32_t> dict_ivec_ivec_get(const dict_ivec_ivec& dict, std::span<const std::int32_t> key,
                                             std::optional<std::int32_t> default_val) {
  if (const dict_item* found = kq_dict_core::find(buckets_of(dict), joaat_hash(key), same_key(key))) return found->val;
  // The default fills a whole vector: val_dim 3 and default 7 give 7 7 7. A negative val_dim
  // counts as 0 and gives an empty vector.
  if (default_val) return std::vector<std::int32_t>(static_cast<std::size_t>(std::max(dict.val_dim, 0)), *default_val);
  std::vector<fio::OutItem> record{std::string_view("KEY ERROR: ")};
  for (std::int32_t v : key) record.emplace_back(v);
  kq_reports::list_record(record);
  kq_reports::misuse_stop(key_not_in_dict);
}

bool dict_ivec_ivec_haskey(const dict_ivec_ivec& dict, std::span<const std::int32_t> key) {
  return kq_dict_core::find(buckets_of(dict), joaat_hash(key), same_key(key)) != nullptr;
}

void dict_ivec_ivec_del(dict_ivec_ivec& dict, std::span<const std::int32_t> key) {
  if (kq_dict_core::unlink(buckets_of(dict), joaat_hash(key), same_key(key))) --dict.dict_size;
}

std::int32_t dict_ivec_ivec_size(const dict_ivec_ivec& dict) { return static_cast<std::int32_t>(dict.dict_size); }

void dict_ivec_ivec_items(const dict_ivec_ivec& dict, FArray<ivec_ivec_key_val, 1>& ki_pairs) {
  // Checked here as well as in items_into, so that no count is written for a dictionary that does
  // not exist.
  if (!dict.hash_entries) kq_dict_core::not_initialized();
  kq_reports::list_record({dict.dict_size});
  items_into(dict, ki_pairs);
}

void dict_ivec_ivec_destroy(dict_ivec_ivec& dict) { destroy_plain(dict); }

}  // namespace kq_dict_ivec_ivec
