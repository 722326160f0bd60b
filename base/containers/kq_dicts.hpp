// Modules kq_dict_str_int and kq_dict_ivec_ivec: chained hash dictionaries with plain values,
// and the bucket core (placement, growth, bucket-order walk) that every dictionary shares.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/farray.hpp"
#include "base/text/m_str.hpp"

namespace kq_dict_core {

inline constexpr std::int32_t default_volume = 25;
inline constexpr std::int64_t max_buckets = 1000000;

// Buckets of singly linked chains; Item has the fields `hash` (std::int64_t) and
// `next` (std::unique_ptr<Item>). Bucket of a hash: (hash modulo number of buckets) + 1.
template <typename Item>
using Buckets = std::vector<std::unique_ptr<Item>>;

template <typename Item>
std::unique_ptr<Item>& bucket_head(Buckets<Item>& b, std::int64_t hash) {
  return b[static_cast<std::size_t>(hash % static_cast<std::int64_t>(b.size()))];
}

// First entry of the hash's chain with the stored hash equal and key_equal(entry) true.
template <typename Item, typename Eq>
Item* find(const Buckets<Item>& b, std::int64_t hash, Eq key_equal) {
  for (Item* it = b[static_cast<std::size_t>(hash % static_cast<std::int64_t>(b.size()))].get(); it; it = it->next.get())
    if (it->hash == hash && key_equal(*it)) return it;
  return nullptr;
}

// Puts a new entry at the head of its chain.
template <typename Item>
Item* push_head(Buckets<Item>& b, std::unique_ptr<Item> item) {
  std::unique_ptr<Item>& head = bucket_head(b, item->hash);
  item->next = std::move(head);
  head = std::move(item);
  return head.get();
}

// Unlinks and returns the first matching entry (empty when none).
template <typename Item, typename Eq>
std::unique_ptr<Item> unlink(Buckets<Item>& b, std::int64_t hash, Eq key_equal) {
  std::unique_ptr<Item>* link = &bucket_head(b, hash);
  while (*link) {
    if ((*link)->hash == hash && key_equal(**link)) {
      std::unique_ptr<Item> found = std::move(*link);
      *link = std::move(found->next);
      return found;
    }
    link = &(*link)->next;
  }
  return nullptr;
}

// Visits every entry in bucket order: buckets 1 to n, each chain from its head.
template <typename Item, typename F>
void for_each(const Buckets<Item>& b, F f) {
  for (const auto& head : b)
    for (Item* it = head.get(); it; it = it->next.get()) f(*it);
}

// Stops the run when a growth lost or gained entries (a consistency guard).
[[noreturn]] void growth_size_error();

// The growth test made before a new key is added: above a load of 0.666 (as a 4-byte real) the
// entries move, old buckets in order and each chain from its head, to the heads of the chains of
// twice as many buckets, by their stored hashes; never beyond 1,000,000 buckets.
template <typename Item>
void grow_if_needed(Buckets<Item>& b, std::int64_t dict_size) {
  const auto n = static_cast<std::int64_t>(b.size());
  if (!(static_cast<double>(dict_size) / static_cast<double>(n) > static_cast<double>(0.666f))) return;
  if (2 * n > max_buckets) return;
  Buckets<Item> grown(static_cast<std::size_t>(2 * n));
  std::int64_t moved = 0;
  for (auto& head : b) {
    std::unique_ptr<Item> it = std::move(head);
    while (it) {
      std::unique_ptr<Item> rest = std::move(it->next);
      push_head(grown, std::move(it));
      ++moved;
      it = std::move(rest);
    }
  }
  if (moved != dict_size) growth_size_error();
  b = std::move(grown);
}

// The bucket count a volume gives (at least one bucket, so that placement never divides by zero).
inline std::size_t bucket_count_for(std::optional<std::int32_t> volume) {
  const std::int32_t v = volume.value_or(default_volume);
  return static_cast<std::size_t>(v > 0 ? v : 1);
}

// Stops with "ERROR: dict is not initialized".
[[noreturn]] void not_initialized();

}  // namespace kq_dict_core

namespace kq_dict_str_int {

struct dict_item {
  m_str::str key;
  std::int32_t val = 0;
  std::int64_t hash = 0;
  std::unique_ptr<dict_item> next;
};

struct str_int_key_val {
  m_str::str key;
  std::int32_t val = 0;
};

struct dict_str_int {
  std::optional<kq_dict_core::Buckets<dict_item>> hash_entries;  // absent until created
  std::int64_t dict_size = 0;
  m_str::str dict_name;
  std::int32_t buckets() const { return hash_entries ? static_cast<std::int32_t>(hash_entries->size()) : 0; }
};

// volume buckets (25 when absent), name dname or "UNKNOWN". Keys compare case-blind, exact length.
dict_str_int create_dict(std::optional<std::int32_t> volume = std::nullopt,
                         std::optional<std::string_view> dname = std::nullopt);
void dict_str_int_set(dict_str_int& dict, const m_str::str& key, std::int32_t val);
// The key's value; absent: default_val, or the key error (the run stops).
std::int32_t dict_str_int_get(const dict_str_int& dict, const m_str::str& key,
                              std::optional<std::int32_t> default_val = std::nullopt);
bool dict_str_int_haskey(const dict_str_int& dict, const m_str::str& key);
void dict_str_int_del(dict_str_int& dict, const m_str::str& key);
std::int32_t dict_str_int_size(const dict_str_int& dict);
// ki_pairs (not yet allocated) receives copies of every key and value in bucket order.
void dict_str_int_items(const dict_str_int& dict, FArray<str_int_key_val, 1>& ki_pairs);
void dict_str_int_destroy(dict_str_int& dict);

}  // namespace kq_dict_str_int

namespace kq_dict_ivec_ivec {

struct dict_item {
  std::vector<std::int32_t> key;
  std::vector<std::int32_t> val;
  std::int64_t hash = 0;
  std::unique_ptr<dict_item> next;
};

struct ivec_ivec_key_val {
  std::vector<std::int32_t> key;
  std::vector<std::int32_t> val;
};

struct dict_ivec_ivec {
  std::optional<kq_dict_core::Buckets<dict_item>> hash_entries;
  std::int64_t dict_size = 0;
  m_str::str dict_name;
  std::int32_t key_dim = 0;
  std::int32_t val_dim = 0;
  std::int32_t buckets() const { return hash_entries ? static_cast<std::int32_t>(hash_entries->size()) : 0; }
};

// One-at-a-time hash over whole 4-byte elements.
std::int64_t joaat_hash(std::span<const std::int32_t> key);

dict_ivec_ivec create_dict(std::int32_t keydim, std::int32_t valdim, std::optional<std::int32_t> volume = std::nullopt,
                           std::optional<std::string_view> dname = std::nullopt);
void dict_ivec_ivec_set(dict_ivec_ivec& dict, std::span<const std::int32_t> key, std::span<const std::int32_t> val);
std::vector<std::int32_t> dict_ivec_ivec_get(const dict_ivec_ivec& dict, std::span<const std::int32_t> key,
                                             std::optional<std::int32_t> default_val = std::nullopt);
// The stored value vector itself (nullptr when absent): in-place updates without a copy.
std::vector<std::int32_t>* dict_ivec_ivec_find(dict_ivec_ivec& dict, std::span<const std::int32_t> key);
bool dict_ivec_ivec_haskey(const dict_ivec_ivec& dict, std::span<const std::int32_t> key);
void dict_ivec_ivec_del(dict_ivec_ivec& dict, std::span<const std::int32_t> key);
std::int32_t dict_ivec_ivec_size(const dict_ivec_ivec& dict);
// Writes the entry count on standard output, then fills ki_pairs in bucket order.
void dict_ivec_ivec_items(const dict_ivec_ivec& dict, FArray<ivec_ivec_key_val, 1>& ki_pairs);
void dict_ivec_ivec_destroy(dict_ivec_ivec& dict);

}  // namespace kq_dict_ivec_ivec
