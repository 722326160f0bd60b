// Module ma50flo_types: capacity rule and allocation of the pivot search's lists.
#include "lu/ma50flo_types.hpp"

#include <cstring>
#include <new>
#include <vector>

#include "lu/alloc_check.hpp"

namespace ma50flo_types {

namespace list_pool {

namespace {

// Arrays of 2^k bytes, k = least_class .. most_class, come from the free list of their size; larger ones straight
// from the heap. A free array holds the next free one of its size in its first word.
constexpr unsigned least_class = 3, most_class = 13;
constexpr std::size_t chunk_bytes = std::size_t{1} << 16;  // below the heap's own mapping threshold

struct Pool {
  void* free[most_class + 1] = {};
  std::vector<void*> chunks;
  char* next = nullptr;   // the unused rest of the last chunk
  std::size_t left = 0;
  std::int64_t in_use = 0;  // arrays taken and not given back
  ~Pool() {
    if (in_use == 0) drop_chunks();
  }
  void drop_chunks() noexcept {
    for (void* c : chunks) ::operator delete(c);
    chunks.clear();
    for (auto& f : free) f = nullptr;
    next = nullptr;
    left = 0;
  }
};

Pool& pool() {
  thread_local Pool p;
  return p;
}

// The least k >= least_class with 2^k >= bytes.
unsigned class_of(std::size_t bytes) {
  if (bytes <= (std::size_t{1} << least_class)) return least_class;
  return 64U - static_cast<unsigned>(__builtin_clzll(static_cast<unsigned long long>(bytes - 1)));
}

}  // namespace

namespace {

// An array of class k carved from the last chunk, or from a new one.
[[gnu::noinline]] void* carve(Pool& p, unsigned k) {
  const std::size_t size = std::size_t{1} << k;
  if (p.left < size) {
    p.chunks.reserve(p.chunks.size() + 1);
    p.next = static_cast<char*>(::operator new(chunk_bytes));
    p.chunks.push_back(p.next);
    p.left = chunk_bytes;
  }
  void* const a = p.next;
  p.next += size;
  p.left -= size;
  return a;
}

}  // namespace

void* take(std::size_t bytes) {
  const unsigned k = class_of(bytes);
  if (k > most_class) return ::operator new(bytes);
  Pool& p = pool();
  void* a = p.free[k];
  if (a != nullptr) {
    std::memcpy(&p.free[k], a, sizeof(void*));
  } else {
    a = carve(p, k);
  }
  ++p.in_use;
  return a;
}

void give(void* a, std::size_t bytes) noexcept {
  const unsigned k = class_of(bytes);
  if (k > most_class) {
    ::operator delete(a);
    return;
  }
  Pool& p = pool();
  std::memcpy(a, &p.free[k], sizeof(void*));
  p.free[k] = a;
  --p.in_use;
}

void release_unused() noexcept {
  Pool& p = pool();
  if (p.in_use == 0) p.drop_chunks();
}

std::size_t held_bytes() noexcept { return pool().chunks.size() * chunk_bytes; }

}  // namespace list_pool

std::int32_t capacity_exponent(std::int64_t entries, std::string_view caller) {
  if (entries < 1) return 1;
  // pow2(k) = 2^(k-1) > entries: k - 1 is one above the position of entries' highest bit.
  const std::int32_t k = 65 - __builtin_clzll(static_cast<unsigned long long>(entries));
  if (k > 31) lu_alloc::failed(caller);
  return k;
}

void allocate_list(ind_val& list, std::int64_t entries, std::string_view caller) {
  const std::int32_t k = capacity_exponent(entries, caller);
  try {
    list.ivec.allocate(pow2(k));
    list.rvec.allocate(pow2(k));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(caller);
  }
  list.ipow = k;
  list.vec_len = 0;
}

void release_list(ind_val& list) {
  list.ivec.deallocate();
  list.rvec.deallocate();
  list.ipow = -1;
  list.vec_len = 0;
}

void allocate_row(rowvec_p& row, std::int64_t entries, std::string_view caller) {
  const std::int32_t k = capacity_exponent(entries, caller);
  try {
    row.ivec.allocate(pow2(k));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(caller);
  }
  row.vec_len = 0;  // the slots come zeroed
}

void release_row(rowvec_p& row) {
  row.ivec.deallocate();
  row.vec_len = 0;
}

void release_col(ivec_p& col) {
  release_list(col.base);
  release_list(col.aug);
}

}  // namespace ma50flo_types
