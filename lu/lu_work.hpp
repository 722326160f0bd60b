// Work storage and array sections of the sparse LU routines; a failed allocation ends the run as the run-time library does.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "base/core/farray.hpp"
#include "base/output/termination.hpp"

namespace lu_work {

// Writes the run-time library's lines for exhausted memory to standard error and ends the run with status 1.
[[noreturn]] void allocation_failed();

// A vector of n value-initialised elements (at least one), or the run ends through allocation_failed.
template <typename T>
std::vector<T> work_vector(long long n) {
  const std::size_t len = n > 0 ? static_cast<std::size_t>(n) : 1;
  try {
    return std::vector<T>(len);
  } catch (const std::bad_alloc&) {
    allocation_failed();
  } catch (const std::length_error&) {
    allocation_failed();
  }
}

// The section x(first .. first+len-1) as an array of its own, numbered from 1.
template <typename T>
FArrayView<T, 1> tail(FArrayView<T, 1> x, std::int64_t first, std::int64_t len) {
  return FArrayView<T, 1>(x.data() + (first - x.lbound(1)), {FBounds{1, len < 0 ? 0 : len}});
}

// Column k of an (n, m) array as an array of n elements.
template <typename T>
FArrayView<T, 1> column(FArrayView<T, 2> x, std::int64_t k) {
  return FArrayView<T, 1>(&x(x.lbound(1), k), {FBounds{1, x.size(1)}});
}

// Columns k .. k+m-1 of an (n, *) array as an (n, m) array.
template <typename T>
FArrayView<T, 2> columns(FArrayView<T, 2> x, std::int64_t k, std::int64_t m) {
  return FArrayView<T, 2>(&x(x.lbound(1), k), {FBounds{1, x.size(1)}, FBounds{1, m}});
}

// A contiguous one-dimensional array indexed through one pointer, element k at base[k]: a view's general index
// arithmetic (its bounds and strides loaded and multiplied at every access) is most of the cost of the inner loops
// that only load and store. Converts back to the view for the routines it is passed on to.
template <typename T>
class Line {
 public:
  Line(FArrayView<T, 1> v) { *this = v; }  // NOLINT(google-explicit-constructor): stands in for the view
  Line& operator=(FArrayView<T, 1> v) {
    if (v.size() > 1 && !v.contiguous())
      termination::final_error_stop("LU_WORK", "E-Array section not contiguous", termination::prog_err_id);
    view_ = v;
    base_ = v.data() == nullptr ? nullptr : v.data() - v.lbound(1);
    return *this;
  }
  T& operator()(std::int64_t k) const {
    assert(k >= view_.lbound(1) && k < view_.lbound(1) + view_.size());  // the view's own bound check
    return base_[k];
  }
  operator FArrayView<T, 1>() const { return view_; }  // NOLINT(google-explicit-constructor)
  FArrayView<T, 1> view() const { return view_; }
  // The pointer through which element k is base()[k], for loops that keep it in a register.
  T* base() const { return base_; }

 private:
  FArrayView<T, 1> view_;
  T* base_ = nullptr;
};

// A vector seen as an array numbered from 1.
template <typename T>
FArrayView<T, 1> view(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

}  // namespace lu_work

namespace lu_work {

// The same array, read only.
template <typename T, std::size_t R>
FArrayView<const T, R> as_const(FArrayView<T, R> x) {
  return FArrayView<const T, R>(x.data(), x.layout());
}

}  // namespace lu_work
