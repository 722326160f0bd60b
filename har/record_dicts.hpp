// Hash dictionaries from str keys to shared records, as the header array engine keeps its index in them.
// Stand-in until the record dictionaries of the run-time base land: the same hashing, bucket order,
// newest-first chains, growth and insertion ordering, over std::shared_ptr values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/m_str.hpp"

namespace har_dicts {

template <typename V>
class record_dict {
 public:
  using value_ptr = std::shared_ptr<V>;

  explicit record_dict(std::int32_t volume = 25, std::string_view name = "UNKNOWN", bool ordered = false)
      : buckets_(static_cast<std::size_t>(volume > 0 ? volume : 1)), name_(name), ordered_(ordered) {}

  bool haskey(const m_str::str& key) const { return find(key) != nullptr; }
  // The record stored under key (a new holder), or null.
  value_ptr get(const m_str::str& key) const {
    const item* it = find(key);
    return it ? it->val : nullptr;
  }
  // Stores val under key, replacing an earlier record.
  void set(const m_str::str& key, value_ptr val) {
    const std::int64_t h = m_str::joaat_hash_str(key);
    if (item* it = find(key, h)) {
      it->val = std::move(val);
      return;
    }
    const double load = static_cast<double>(size_) / static_cast<double>(buckets_.size());
    if (load > static_cast<double>(0.666f) && 2 * buckets_.size() <= 1000000) grow();
    bucket(h).push_back(item{key, std::move(val), h, ++serial_});
    ++size_;
  }
  void del(const m_str::str& key) {
    const std::int64_t h = m_str::joaat_hash_str(key);
    auto& b = bucket(h);
    for (auto it = b.begin(); it != b.end(); ++it) {
      if (it->hash == h && m_str::equals(it->key, key)) {
        b.erase(it);
        --size_;
        return;
      }
    }
  }
  std::int32_t size() const { return size_; }
  // Keys in iteration order: order of addition when ordered, else bucket by bucket, newest first.
  std::vector<m_str::str> keys() const {
    std::vector<const item*> all = listing();
    std::vector<m_str::str> out;
    out.reserve(all.size());
    for (const item* it : all) out.push_back(it->key);
    return out;
  }
  void clear() {
    for (auto& b : buckets_) b.clear();
    size_ = 0;
  }
  std::string_view name() const { return name_; }

 private:
  struct item {
    m_str::str key;
    value_ptr val;
    std::int64_t hash;
    std::uint64_t serial;  // order of addition
  };
  // A chain is a vector whose back is the head of the chain.
  std::vector<item>& bucket(std::int64_t h) { return buckets_[static_cast<std::size_t>(h) % buckets_.size()]; }
  const item* find(const m_str::str& key) const {
    const std::int64_t h = m_str::joaat_hash_str(key);
    const auto& b = buckets_[static_cast<std::size_t>(h) % buckets_.size()];
    for (const item& it : b)
      if (it.hash == h && m_str::equals(it.key, key)) return &it;
    return nullptr;
  }
  item* find(const m_str::str& key, std::int64_t h) {
    for (item& it : bucket(h))
      if (it.hash == h && m_str::equals(it.key, key)) return &it;
    return nullptr;
  }
  void grow() {
    std::vector<std::vector<item>> nb(buckets_.size() * 2);
    for (auto& b : buckets_)
      for (auto it = b.rbegin(); it != b.rend(); ++it)
        nb[static_cast<std::size_t>(it->hash) % nb.size()].push_back(std::move(*it));
    buckets_ = std::move(nb);
  }
  std::vector<const item*> listing() const {
    std::vector<const item*> all;
    for (const auto& b : buckets_)
      for (auto it = b.rbegin(); it != b.rend(); ++it) all.push_back(&*it);
    if (ordered_) {
      std::vector<const item*> by_serial = all;
      std::sort(by_serial.begin(), by_serial.end(), [](const item* a, const item* b) { return a->serial < b->serial; });
      return by_serial;
    }
    return all;
  }

  std::vector<std::vector<item>> buckets_;
  std::int32_t size_ = 0;
  std::uint64_t serial_ = 0;
  std::string name_;
  bool ordered_ = false;
};

}  // namespace har_dicts
