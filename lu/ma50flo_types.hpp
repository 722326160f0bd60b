// Module ma50flo_types: the sparse vectors of the pivot search (sorted value lists, block columns with a separate
// fill-in list, block rows) with power-of-two capacities, and the flags of pivoted or moved rows and columns.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/core/farray.hpp"

namespace ma50flo_types {

// The arrays of the lists, from a pool of the calling thread: one free list per power-of-two size, carved from
// large chunks. A block's search makes and drops tens of thousands of small arrays (its vectors, the pivots' fill,
// the rows' growth), which the pool hands out and takes back in a few instructions each, and the blocks of one
// analysis take the room the blocks before them gave back. An array is given back on the thread that took it.
namespace list_pool {
// An array of at least `bytes` bytes, 8-byte aligned, contents undefined; nullptr never (a failure throws
// std::bad_alloc).
void* take(std::size_t bytes);
// Gives back an array taken with the same size.
void give(void* p, std::size_t bytes) noexcept;
// Hands the pool's chunks back to the heap when none of its arrays is in use (the end of an analysis's searches).
void release_unused() noexcept;
// Bytes the thread's pool holds in chunks (for tests).
std::size_t held_bytes() noexcept;
}  // namespace list_pool

// The array of one list: 1-based, value-initialised, owning (from the list pool); two words, so that a block's
// column and row records stay small and few cache lines are touched per record in the simulated elimination.
template <typename T>
class List {
 public:
  List() = default;
  List(const List& o) { copy_from(o); }
  List& operator=(const List& o) {
    if (this != &o) copy_from(o);
    return *this;
  }
  List(List&& o) noexcept : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)) {}
  List& operator=(List&& o) noexcept {
    if (this != &o) {
      deallocate();
      p_ = std::exchange(o.p_, nullptr);
      n_ = std::exchange(o.n_, 0);
    }
    return *this;
  }
  ~List() { deallocate(); }

  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);
  void allocate(std::int64_t n) {
    const std::int64_t slots = std::max<std::int64_t>(n, 1);
    T* const p = static_cast<T*>(list_pool::take(static_cast<std::size_t>(slots) * sizeof(T)));
    const auto bytes = static_cast<std::size_t>(slots) * sizeof(T);
    // The pool's arrays hold a power of two of bytes, 8 at least: a short one is zeroed whole in a few stores.
    if (std::is_arithmetic_v<T> && bytes <= 8) {
      std::memset(p, 0, 8);
    } else if (std::is_arithmetic_v<T> && bytes <= 16) {
      std::memset(p, 0, 16);
    } else if (std::is_arithmetic_v<T> && bytes <= 32) {
      std::memset(p, 0, 32);
    } else {
      std::fill(p, p + slots, T{});
    }
    deallocate();
    p_ = p;
    n_ = std::max<std::int64_t>(n, 0);
  }
  void deallocate() {
    if (p_ != nullptr) list_pool::give(p_, static_cast<std::size_t>(std::max<std::int64_t>(n_, 1)) * sizeof(T));
    p_ = nullptr;
    n_ = 0;
  }
  bool allocated() const { return p_ != nullptr; }
  std::int64_t size() const { return n_; }
  T* data() { return p_; }
  const T* data() const { return p_; }
  T& operator()(std::int64_t k) { return p_[static_cast<std::size_t>(k - 1)]; }
  const T& operator()(std::int64_t k) const { return p_[static_cast<std::size_t>(k - 1)]; }
  void fill(const T& v) { std::fill(p_, p_ + n_, v); }
  FArrayView<T, 1> view() { return FArrayView<T, 1>(p_, {FBounds{1, n_}}); }
  FArrayView<const T, 1> view() const { return FArrayView<const T, 1>(p_, {FBounds{1, n_}}); }

 private:
  void copy_from(const List& o) {
    if (!o.allocated()) {
      deallocate();
      return;
    }
    allocate(o.n_);
    std::copy(o.p_, o.p_ + o.n_, p_);
  }
  T* p_ = nullptr;
  std::int64_t n_ = 0;
};

// One sorted list with values: ivec(1..vec_len) strictly increasing row numbers, rvec the values beside them.
struct ind_val {
  std::int32_t ipow = -1;     // the arrays have pow2(ipow) slots; -1 when there are none
  std::int32_t vec_len = 0;   // slots in use
  List<std::int32_t> ivec;
  List<float> rvec;
};

// One column of the block.
struct ivec_p {
  std::int32_t nelement = 0;        // entries in rows not yet eliminated (main and fill-in list)
  std::int32_t nelement_aug = 0;    // live entries of the fill-in list
  float maxent = 0.0F;              // cached largest absolute value
  bool max_known = false;           // maxent is valid
  bool nan_free = false;            // no value is a NaN (known when maxent is, and kept through updates)
  ind_val base;                     // main list
  ind_val aug;                      // fill-in list (no arrays without fill-in)
};

// One row of the block: the column numbers only, in order of arrival.
struct rowvec_p {
  std::int32_t nelement = 0;      // entries in columns not yet eliminated or moved out
  float nscreened_rows = 0.0F;    // weight of the row's entries in columns moved to the full part
  std::int32_t vec_len = 0;       // slots in use of ivec
  List<std::int32_t> ivec;
};

// pow2(k) = 2^(k-1), k = 1..31.
inline const std::array<std::int32_t, 32> pow2_table = [] {
  std::array<std::int32_t, 32> t{};
  for (int k = 1; k <= 31; ++k) t[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(1U << (k - 1));
  return t;
}();
inline std::int32_t pow2(std::int32_t k) { return pow2_table[static_cast<std::size_t>(k)]; }

// Rows and columns already pivoted or moved out during one search; none is used while the flags are empty.
struct used_flags {
  FArray<bool, 1> row;
  FArray<bool, 1> col;
  bool row_used(std::int32_t i) const { return row.allocated() && row(i); }
  bool col_used(std::int32_t j) const { return col.allocated() && col(j); }
};

// The capacity exponent for a list of `entries` entries: the smallest power of two strictly greater than entries
// (1 for an empty list) has pow2(exponent) slots. A size beyond 2^30 slots is an allocation failure of caller.
std::int32_t capacity_exponent(std::int64_t entries, std::string_view caller);

// Allocates a list's arrays for `entries` entries by the capacity rule (values too when with_values); vec_len 0.
void allocate_list(ind_val& list, std::int64_t entries, std::string_view caller);
// Releases a list's arrays (ipow -1, vec_len 0).
void release_list(ind_val& list);
// Allocates a row's array for `entries` entries by the capacity rule, zeroed.
void allocate_row(rowvec_p& row, std::int64_t entries, std::string_view caller);
void release_row(rowvec_p& row);
void release_col(ivec_p& col);

}  // namespace ma50flo_types
