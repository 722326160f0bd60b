// Groups of simulation arrays of any shape, allocated and freed together, with the failure hook
// and the reports of the model tables' allocators.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace sim_alloc {

// One array of a group: whether it is allocated, how it is made at a capacity N (its shape and
// initial value) and how it is freed.
struct Array {
  std::function<bool()> allocated;
  std::function<void(std::int64_t)> make;
  std::function<void()> release;
};
using Group = std::vector<Array>;

// Whether v has the bytes of T{}: the elements of a new array already hold it (the allocation
// value-initialises them: zeros, blanks of a text), so filling them again is skipped.
template <typename T>
bool as_allocated(const T& v) {
  if constexpr (std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>) {
    const T fresh{};
    return std::memcmp(&v, &fresh, sizeof(T)) == 0;
  } else if constexpr (std::is_floating_point_v<T>) {
    const T zero{};
    return std::memcmp(&v, &zero, sizeof(T)) == 0;
  } else {
    return false;
  }
}

// An array whose extents follow the capacity N by the rule extents(N); init, when given, is put
// into every element (otherwise the elements keep their default value: the contents are unset).
template <typename T, std::size_t R, typename Extents>
Array shaped(FArray<T, R>& a, Extents extents, std::type_identity_t<std::optional<T>> init = std::nullopt) {
  return {[&a] { return a.allocated(); },
          [&a, extents, init](std::int64_t n) {
            std::array<FBounds, R> b{};
            const std::array<std::int64_t, R> e = extents(n);
            for (std::size_t d = 0; d < R; ++d) b[d] = FBounds{1, std::max<std::int64_t>(e[d], 0)};
            a.allocate_bounds(b);
            if (init && !as_allocated(*init)) a.fill(*init);
          },
          [&a] { a.deallocate(); }};
}

// A vector of mult*N + add elements.
template <typename T>
Array vec(FArray<T, 1>& a, std::type_identity_t<std::optional<T>> init = std::nullopt, std::int64_t mult = 1, std::int64_t add = 0) {
  return shaped(a, [mult, add](std::int64_t n) { return std::array<std::int64_t, 1>{mult * n + add}; }, init);
}

// A vector whose length is the capacity scalar n as it is when the group is made.
template <typename T>
Array vec_at(FArray<T, 1>& a, const std::int32_t& n, std::type_identity_t<std::optional<T>> init = std::nullopt) {
  return shaped(a, [&n](std::int64_t) { return std::array<std::int64_t, 1>{n}; }, init);
}

// An N x cols matrix (capacity first).
template <typename T>
Array rows(FArray<T, 2>& a, std::int64_t ncols, std::type_identity_t<std::optional<T>> init = std::nullopt) {
  return shaped(a, [ncols](std::int64_t n) { return std::array<std::int64_t, 2>{n, ncols}; }, init);
}

// A lead x N matrix (capacity second).
template <typename T>
Array cols(FArray<T, 2>& a, std::int64_t lead, std::type_identity_t<std::optional<T>> init = std::nullopt) {
  return shaped(a, [lead](std::int64_t n) { return std::array<std::int64_t, 2>{lead, n}; }, init);
}

// Allocates every array of the group at capacity n (a negative n as 0). All or nothing, one
// allocation for the failure hook: false when an array is already allocated, or memory (or the
// hook) fails.
bool allocate(Group& g, std::int64_t n);
// Frees every allocated array; false when one of them was not allocated.
bool release(Group& g);
bool any_allocated(const Group& g);

// The forms of the simulation allocators; caller is the name in the reports.
// Fresh: allocate, failed-allocation report when it fails or the group is already allocated.
void fresh(std::string_view caller, Group& g, std::int64_t n, ErrorText& errmes);
// Re-creating: when test (an array of the group) is allocated, free the group first (every array
// must then be allocated, else the failed-deallocation report); then as fresh.
void recreate(std::string_view caller, Group& g, const Array& test, std::int64_t n, ErrorText& errmes);
// Release of a group: when test is allocated, free the group (failed-deallocation report when an
// array of it was not allocated); nothing when test is not allocated.
void release_if(std::string_view caller, Group& g, const Array& test, ErrorText& errmes);
// Action "d" of a plain allocator: frees the group, failed-deallocation report when an array of it
// was not allocated.
void release_or_report(std::string_view caller, Group& g, ErrorText& errmes);

// Checks the action letter of a plain allocator: true for "d"; "p" gives false; any other letter
// stops with "E-Unexpected ACTION" and, should that return, is taken as "p".
bool is_free_first(std::string_view caller, std::string_view action, ErrorText& errmes);

}  // namespace sim_alloc
