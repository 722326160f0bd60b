// Reference-counted dictionaries from str keys to shared, reference-counted records: the one template,
// its instance for the subset records, and the hooks through which other folders instance it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/core/farray.hpp"
#include "base/containers/kq_dicts.hpp"
#include "base/containers/kq_lists.hpp"
#include "base/text/m_str.hpp"

namespace kq_record_dicts {

// How a dictionary holds a value record type V, specialised for every record a dictionary holds:
// rc_value<V>::handle (a reference to a record, null or not), rc_value<V>::retain(source, target)
// (source takes a reference to target's record, dropping its own) and rc_value<V>::release(ref)
// (drops the reference; ref is null afterwards).
template <typename V>
struct rc_value;

// The form of rc_value for records held through std::shared_ptr (the count is the pointer's).
template <typename V>
struct shared_value {
  using handle = std::shared_ptr<V>;
  static void retain(handle& source, const handle& target) { source = target; }
  static void release(handle& ref) { ref.reset(); }
};

// Stops the run when a dictionary's keys or items are asked for without its bucket array, or items
// are written into an array that is already allocated.
[[noreturn]] void not_initialized();
[[noreturn]] void already_allocated();
// The message of a destroy or clear of a dictionary that has no bucket array.
void did_not_exist(const m_str::str& dict_name);

// The dictionary record: a reference-counted object always reached through a pointer.
template <typename V>
struct rc_dict {
  using handle = typename rc_value<V>::handle;
  struct dict_item {
    m_str::str key;
    handle val{};  // holds one count
    std::int64_t hash = 0;
    dict_item* ord_prev = nullptr;
    dict_item* ord_next = nullptr;
    std::unique_ptr<dict_item> next;
  };
  struct key_val {
    m_str::str key;
    handle val{};  // holds one count
  };

  std::int32_t ref_count = 1;
  bool ordereddict = false;
  std::optional<kq_dict_core::Buckets<dict_item>> hash_entries;
  std::int32_t dict_size = 0;
  m_str::str dict_name;
  dict_item* ord_first = nullptr;
  dict_item* ord_last = nullptr;

  rc_dict() = default;
  // An empty dictionary of volume buckets (25 when absent), named dname ("UNKNOWN"), in insertion
  // order only when ordered is true.
  rc_dict(std::optional<std::int32_t> volume, std::optional<std::string_view> dname, std::optional<bool> ordered = std::nullopt)
      : ordereddict(ordered.value_or(false)),
        hash_entries(std::in_place, kq_dict_core::bucket_count_for(volume)),
        dict_name(m_str::str_from_line_char(dname ? *dname : std::string_view("UNKNOWN"))) {}
  ~rc_dict() {
    if (hash_entries) clear();
  }
  rc_dict(const rc_dict&) = delete;
  rc_dict& operator=(const rc_dict&) = delete;

  std::int32_t buckets() const { return hash_entries ? static_cast<std::int32_t>(hash_entries->size()) : 0; }

  // Stores val (which must refer to a record) under key: a present key's record is replaced.
  void set(const m_str::str& key, const handle& val, std::optional<std::int64_t> hash = std::nullopt) {
    auto& b = *hash_entries;
    const std::int64_t h = hash ? *hash : m_str::joaat_hash_str(key);
    if (dict_item* found = kq_dict_core::find(b, h, same_key(key))) {
      rc_value<V>::retain(found->val, val);
      return;
    }
    kq_dict_core::grow_if_needed(b, dict_size);
    auto item = std::make_unique<dict_item>();
    item->key = key;
    item->hash = h;
    rc_value<V>::retain(item->val, val);
    dict_item* placed = kq_dict_core::push_head(b, std::move(item));
    ++dict_size;
    if (ordereddict) {
      if (!ord_last) {
        ord_first = ord_last = placed;
      } else {
        ord_last->ord_next = placed;
        placed->ord_prev = ord_last;
        ord_last = placed;
      }
    }
  }
  // Present: val takes a count of the record (what it referred to before is released); absent: nothing.
  void get(const m_str::str& key, handle& val, std::optional<std::int64_t> hash = std::nullopt) const {
    const dict_item* found =
        kq_dict_core::find(*hash_entries, hash ? *hash : m_str::joaat_hash_str(key), same_key(key));
    if (found)
      rc_value<V>::retain(val, found->val);
    else
      rc_value<V>::release(val);
  }
  // The record stored under key as a new reference, or null.
  handle get(const m_str::str& key) const {
    handle val{};
    get(key, val);
    return val;
  }
  bool haskey(const m_str::str& key, std::optional<std::int64_t> hash = std::nullopt) const {
    return kq_dict_core::find(*hash_entries, hash ? *hash : m_str::joaat_hash_str(key), same_key(key)) != nullptr;
  }
  void del(const m_str::str& key) {
    std::unique_ptr<dict_item> gone = kq_dict_core::unlink(*hash_entries, m_str::joaat_hash_str(key), same_key(key));
    if (!gone) return;
    if (ordereddict) {
      (gone->ord_prev ? gone->ord_prev->ord_next : ord_first) = gone->ord_next;
      (gone->ord_next ? gone->ord_next->ord_prev : ord_last) = gone->ord_prev;
    }
    rc_value<V>::release(gone->val);
    --dict_size;
  }
  std::int32_t size() const { return dict_size; }
  void keys(FArray<m_str::str, 1>& out) const {
    if (!hash_entries) not_initialized();
    if (out.allocated()) already_allocated();
    out.allocate(dict_size);
    std::int64_t k = 0;
    for_each_in_order([&](const dict_item& it) { out(++k) = it.key; });
  }
  // The keys as a list, in the same order.
  std::vector<m_str::str> keys() const {
    if (!hash_entries) not_initialized();
    std::vector<m_str::str> out;
    out.reserve(static_cast<std::size_t>(dict_size));
    for_each_in_order([&](const dict_item& it) { out.push_back(it.key); });
    return out;
  }
  void items(FArray<key_val, 1>& out) const {
    if (!hash_entries) not_initialized();
    if (out.allocated()) already_allocated();
    out.allocate(dict_size);
    std::int64_t k = 0;
    for_each_in_order([&](const dict_item& it) {
      ++k;
      out(k).key = it.key;
      rc_value<V>::retain(out(k).val, it.val);
    });
  }
  // Sets every entry of other (bucket order, stored hashes) into this dictionary.
  void extend(const rc_dict* other) {
    if (!hash_entries || !other || !other->hash_entries) not_initialized();
    std::vector<const dict_item*> entries;
    kq_dict_core::for_each(*other->hash_entries, [&](const dict_item& it) { entries.push_back(&it); });
    for (const dict_item* it : entries) set(it->key, it->val, it->hash);
  }
  // Releases every value and frees every entry; bucket count, name, ordering and ref_count stay.
  void clear() {
    if (!hash_entries) {
      did_not_exist(dict_name);
      return;
    }
    for (auto& head : *hash_entries) {
      while (head) {
        rc_value<V>::release(head->val);
        head = std::move(head->next);
      }
    }
    dict_size = 0;
    ord_first = ord_last = nullptr;
  }

  // Keys and items order: addition order when ordered, else bucket order.
  template <typename F>
  void for_each_in_order(F f) const {
    if (ordereddict) {
      for (const dict_item* it = ord_first; it; it = it->ord_next) f(*it);
    } else {
      kq_dict_core::for_each(*hash_entries, f);
    }
  }

 private:
  static auto same_key(const m_str::str& key) {
    return [&key](const dict_item& it) { return it.key == key; };
  }
};

// The free operations of the template, behind each instance's own names.
template <typename V>
void rc_dict_release(rc_dict<V>*& dict);

template <typename V>
void rc_dict_init(rc_dict<V>*& dict, std::optional<std::int32_t> volume, std::optional<std::string_view> dname,
                  std::optional<bool> ordered) {
  rc_dict_release(dict);
  dict = new rc_dict<V>(volume, dname, ordered);
}
template <typename V>
void rc_dict_destroy(rc_dict<V>*& dict) {
  if (!dict) return;
  if (!dict->hash_entries) {
    did_not_exist(dict->dict_name);
    return;
  }
  dict->clear();
  delete dict;
  dict = nullptr;
}
template <typename V>
void rc_dict_release(rc_dict<V>*& dict) {
  if (!dict) return;
  if (--dict->ref_count == 0) {
    dict->ref_count = 0;
    rc_dict_destroy(dict);
    dict = nullptr;
  }
}
template <typename V>
void rc_dict_retain(rc_dict<V>*& dict_source, rc_dict<V>* dict_target) {
  if (dict_target) ++dict_target->ref_count;  // first, so that retaining a dictionary into itself is safe
  rc_dict_release(dict_source);
  dict_source = dict_target;
}
template <typename V>
void rc_dict_items_release(FArray<typename rc_dict<V>::key_val, 1>& ki_pairs) {
  if (!ki_pairs.allocated()) return;
  for (std::int64_t k = 1; k <= ki_pairs.size(); ++k) rc_value<V>::release(ki_pairs(k).val);
  ki_pairs.deallocate();
}

// Reference counting of a record type held by plain pointer, with a ref_count field.
template <typename R>
void record_retain(R*& source, R* target) {
  if (target) ++target->ref_count;
  R* old = source;
  source = target;
  if (old) rc_value<R>::release(old);
}

}  // namespace kq_record_dicts


namespace ss_info_types {
// A cached subset relation between two sets.
struct ss_info_type {
  bool is_ss = false;
  std::vector<std::int32_t> map;
  std::int32_t ref_count = 1;
};
void ss_info_type_retain(ss_info_type*& info_source, ss_info_type* info_target);
void ss_info_type_release(ss_info_type*& info);
}  // namespace ss_info_types

template <>
struct kq_record_dicts::rc_value<ss_info_types::ss_info_type> {
  using handle = ss_info_types::ss_info_type*;
  static void retain(ss_info_types::ss_info_type*& s, ss_info_types::ss_info_type* t) { ss_info_types::ss_info_type_retain(s, t); }
  static void release(ss_info_types::ss_info_type*& r) { ss_info_types::ss_info_type_release(r); }
};

namespace m_dict_str_ss_info_type {
// The unordered form of the template (its init has no ordering argument).
using dict_str_ss_info_type = kq_record_dicts::rc_dict<ss_info_types::ss_info_type>;
using str_ss_info_type_key_val = dict_str_ss_info_type::key_val;
void dict_str_ss_info_type_init(dict_str_ss_info_type*& dict, std::optional<std::int32_t> volume = std::nullopt,
                                std::optional<std::string_view> dname = std::nullopt);
void dict_str_ss_info_type_retain(dict_str_ss_info_type*& dict_source, dict_str_ss_info_type* dict_target);
void dict_str_ss_info_type_release(dict_str_ss_info_type*& dict);
void dict_str_ss_info_type_destroy(dict_str_ss_info_type*& dict);
}  // namespace m_dict_str_ss_info_type
