// FArray<T, R> and FArrayView<T, R>: column-major arrays of rank R with per-dimension lower bounds.
#pragma once

#include "base/platform/zeroed_blocks.hpp"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// Bounds of one dimension, inclusive: lo..hi (an extent of hi - lo + 1, 0 when hi < lo).
struct FBounds {
  std::int64_t lo = 1;
  std::int64_t hi = 0;
  std::int64_t extent() const { return hi >= lo ? hi - lo + 1 : 0; }
};

namespace farray_detail {
template <std::size_t R>
struct Layout {
  std::array<std::int64_t, R> lo{};
  std::array<std::int64_t, R> ext{};
  std::array<std::int64_t, R> stride{};  // element strides, column-major for owned arrays

  std::int64_t size() const {
    std::int64_t n = 1;
    for (std::size_t d = 0; d < R; ++d) n *= ext[d];
    return n;
  }
  void set_contiguous(const std::array<FBounds, R>& b) {
    std::int64_t s = 1;
    for (std::size_t d = 0; d < R; ++d) {
      lo[d] = b[d].lo;
      ext[d] = b[d].extent();
      stride[d] = s;
      s *= ext[d];
    }
  }
  template <typename... I>
  std::int64_t offset(I... idx) const {
    static_assert(sizeof...(I) == R, "index count must equal the rank");
    const std::array<std::int64_t, R> i{static_cast<std::int64_t>(idx)...};
    std::int64_t off = 0;
    for (std::size_t d = 0; d < R; ++d) {
      assert(i[d] >= lo[d] && i[d] < lo[d] + ext[d]);
      off += (i[d] - lo[d]) * stride[d];
    }
    return off;
  }
};
}  // namespace farray_detail

// Non-owning view of an array of rank R (a pointer with bounds and strides).
template <typename T, std::size_t R>
class FArrayView {
 public:
  FArrayView() = default;
  // View of contiguous column-major storage with the given bounds.
  FArrayView(T* data, const std::array<FBounds, R>& bounds) : data_(data) { layout_.set_contiguous(bounds); }
  FArrayView(T* data, const farray_detail::Layout<R>& layout) : data_(data), layout_(layout) {}

  template <typename... I>
  T& operator()(I... idx) const { return data_[layout_.offset(idx...)]; }

  bool associated() const { return data_ != nullptr; }
  T* data() const { return data_; }
  std::int64_t size() const { return data_ ? layout_.size() : 0; }
  std::int64_t size(std::size_t dim) const { return layout_.ext[dim - 1]; }    // dim 1-based
  std::int64_t lbound(std::size_t dim) const { return layout_.lo[dim - 1]; }
  std::int64_t ubound(std::size_t dim) const { return layout_.lo[dim - 1] + layout_.ext[dim - 1] - 1; }
  const farray_detail::Layout<R>& layout() const { return layout_; }

  // True when the elements lie one after another in column-major order.
  bool contiguous() const {
    std::int64_t s = 1;
    for (std::size_t d = 0; d < R; ++d) {
      if (layout_.ext[d] > 1 && layout_.stride[d] != s) return false;
      s *= layout_.ext[d];
    }
    return true;
  }

 private:
  T* data_ = nullptr;
  farray_detail::Layout<R> layout_{};
};

// Owning allocatable array of rank R: column-major, 1-based unless bounds say otherwise.
template <typename T, std::size_t R>
class FArray {
 public:
  FArray() = default;
  template <typename... E>
    requires(sizeof...(E) == R && (std::is_integral_v<E> && ...))
  explicit FArray(E... extents) { allocate(extents...); }

  // Allocates with 1-based dimensions of the given extents (negative extents count as 0).
  template <typename... E>
    requires(sizeof...(E) == R && (std::is_integral_v<E> && ...))
  void allocate(E... extents) {
    std::array<FBounds, R> b{};
    std::size_t d = 0;
    ((b[d++] = FBounds{1, static_cast<std::int64_t>(extents)}), ...);
    allocate_bounds(b);
  }
  // Allocates with explicit lower and upper bounds per dimension.
  void allocate_bounds(const std::array<FBounds, R>& bounds) {
    layout_.set_contiguous(bounds);
    values_ = Buffer(static_cast<std::size_t>(layout_.size()));
    allocated_ = true;
  }
  void deallocate() {
    values_ = Buffer();
    layout_ = {};
    allocated_ = false;
  }
  bool allocated() const { return allocated_; }

  // New bounds; elements whose subscripts lie in both the old and new bounds keep their values,
  // new elements are value-initialised. An unallocated array is simply allocated.
  void resize_bounds(const std::array<FBounds, R>& bounds) {
    if (!allocated_) {
      allocate_bounds(bounds);
      return;
    }
    farray_detail::Layout<R> nl;
    nl.set_contiguous(bounds);
    Buffer nv(static_cast<std::size_t>(nl.size()));
    const std::int64_t total = layout_.size();
    std::array<std::int64_t, R> idx{};
    for (std::int64_t k = 0; k < total; ++k) {
      // idx holds the zero-based position of element k in the old layout.
      bool inside = true;
      std::int64_t off = 0;
      for (std::size_t d = 0; d < R; ++d) {
        const std::int64_t sub = layout_.lo[d] + idx[d];
        if (sub < nl.lo[d] || sub >= nl.lo[d] + nl.ext[d]) { inside = false; break; }
        off += (sub - nl.lo[d]) * nl.stride[d];
      }
      if (inside) nv[static_cast<std::size_t>(off)] = std::move(values_[static_cast<std::size_t>(k)]);
      for (std::size_t d = 0; d < R; ++d) {
        if (++idx[d] < layout_.ext[d]) break;
        idx[d] = 0;
      }
    }
    values_ = std::move(nv);
    layout_ = nl;
  }
  template <typename... E>
    requires(sizeof...(E) == R && (std::is_integral_v<E> && ...))
  void resize(E... extents) {
    std::array<FBounds, R> b{};
    std::size_t d = 0;
    ((b[d++] = FBounds{1, static_cast<std::int64_t>(extents)}), ...);
    resize_bounds(b);
  }

  template <typename... I>
  T& operator()(I... idx) { return values_[static_cast<std::size_t>(layout_.offset(idx...))]; }
  template <typename... I>
  const T& operator()(I... idx) const { return values_[static_cast<std::size_t>(layout_.offset(idx...))]; }

  std::int64_t size() const { return allocated_ ? layout_.size() : 0; }
  std::int64_t size(std::size_t dim) const { return layout_.ext[dim - 1]; }  // dim 1-based
  std::int64_t lbound(std::size_t dim) const { return layout_.lo[dim - 1]; }
  std::int64_t ubound(std::size_t dim) const { return layout_.lo[dim - 1] + layout_.ext[dim - 1] - 1; }

  T* data() { return values_.data(); }
  const T* data() const { return values_.data(); }
  void fill(const T& v) { std::fill(values_.data(), values_.data() + values_.size(), v); }

  FArrayView<T, R> view() { return FArrayView<T, R>(values_.data(), layout_); }
  FArrayView<const T, R> view() const { return FArrayView<const T, R>(values_.data(), layout_); }

  // Element k of the storage order, 1-based (the array taken as one column).
  T& flat(std::int64_t k) { return values_[static_cast<std::size_t>(k - 1)]; }
  const T& flat(std::int64_t k) const { return values_[static_cast<std::size_t>(k - 1)]; }

 private:
  // Value-initialised storage of a fixed size; copies deeply (an allocatable array assigns by value).
  // Elements of a trivial type come zeroed from platform::zeroed_block, which does not write a
  // large array's fresh pages: it costs nothing until its pages are first touched.
  class Buffer {
    struct Free {
      std::size_t mapped = 0;
      void operator()(T* p) const noexcept { platform::release_zeroed_block(p, mapped); }
    };
    static constexpr bool trivial = std::is_trivially_default_constructible_v<T> &&
                                    std::is_trivially_destructible_v<T> && alignof(T) <= alignof(std::max_align_t);
    using Owner = std::conditional_t<trivial, std::unique_ptr<T[], Free>, std::unique_ptr<T[]>>;
    static Owner make(std::size_t n) {
      if (n == 0) return Owner();
      if constexpr (trivial) {
        const platform::ZeroedBlock b = platform::zeroed_block(n, sizeof(T));
        if (!b.p) throw std::bad_alloc();
        return Owner(static_cast<T*>(b.p), Free{b.mapped});
      } else {
        return std::make_unique<T[]>(n);
      }
    }

   public:
    Buffer() = default;
    explicit Buffer(std::size_t n) : p_(make(n)), n_(n) {}
    Buffer(const Buffer& o) : Buffer(o.n_) { std::copy(o.data(), o.data() + o.n_, data()); }
    Buffer& operator=(const Buffer& o) {
      if (this != &o) {
        Buffer t(o);
        *this = std::move(t);
      }
      return *this;
    }
    Buffer(Buffer&& o) noexcept : p_(std::move(o.p_)), n_(std::exchange(o.n_, 0)) {}
    Buffer& operator=(Buffer&& o) noexcept {
      p_ = std::move(o.p_);
      n_ = std::exchange(o.n_, 0);
      return *this;
    }
    T* data() { return p_.get(); }
    const T* data() const { return p_.get(); }
    std::size_t size() const { return n_; }
    T& operator[](std::size_t i) { return p_[i]; }
    const T& operator[](std::size_t i) const { return p_[i]; }

   private:
    Owner p_;
    std::size_t n_ = 0;
  };

  Buffer values_;
  farray_detail::Layout<R> layout_{};
  bool allocated_ = false;
};
