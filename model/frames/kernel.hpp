// What a statement body stands on: set sizes and subset maps by number (checked), arrays bound
// once per call as checked views of their rank (against the set sizes then), the positions of a statement's
// indices in its loop order, and sums over a set in double precision or in checked integers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/core/farray.hpp"
#include "model/frames/arith.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"

namespace kernel {

// Stops the run: a position outside the storage of an array, a map or a table.
[[noreturn, gnu::cold]] void storage_stop(std::string_view what);

// Size of set n (a size not worked out yet counts as 0).
inline std::int32_t size(std::int32_t set) {
  if (set < 1 || set > jqxqcom1::ssz.size()) storage_stop("the set sizes");
  const std::int32_t n = jqxqcom1::ssz(set);
  return n > 0 ? n : 0;
}
// Who asks for an element of a subset, for the stop's report: the routine the stop names, the
// asker's words ("a formula", "submatrix s02345", ...) and, where j is a value read from the data
// (an element number in a file), that value's words ("c01047(3) = 9"); without them the auxiliary
// files are taken to give the subset another small set than the asker runs over.
struct Asker {
  std::string_view routine = "FORMULA";
  std::string_view who = "a formula";
  std::string_view value = {};
};
// The words of value v at position i of integer coefficient csno, as a stop names a value read from
// the data: "c01047(3) = 9".
std::string element_value(std::int32_t csno, std::int64_t i, std::int64_t v);
// Stops the run, a user's error: element j of subset k asked for, which its small set does not
// have. Every reader of the subset maps ends here with "E-Element J outside subset K".
[[noreturn, gnu::cold]] void subset_element_stop(std::int32_t subset, std::int64_t j, const Asker& asker = {});

// Stops the run, a user's error: element j of set s asked for by a value read from the data (the
// asker's value words), which the set does not have: "E-Element J outside set S".
[[noreturn, gnu::cold]] void set_element_stop(std::int32_t set, std::int64_t j, const Asker& asker);
// Value v at position i of integer coefficient csno, read from the data, taken as an element number of
// set s (the extent of the array it indexes): a value outside the set stops the run as the user's
// error, naming the value, where the array's view would stop as the program's.
inline std::int32_t element_of_set(std::int32_t v, std::int32_t csno, std::int64_t i, std::int32_t set,
                                   const Asker& asker = {}) {
  if (static_cast<std::uint64_t>(v) - 1 >= static_cast<std::uint64_t>(size(set))) [[unlikely]]
    set_element_stop(set, v, {asker.routine, asker.who, element_value(csno, i, v)});
  return v;
}

// Number of elements of the small set of subset k; -1 where no small set is recorded for k (none
// before the auxiliary files are read: the subset is then held to the room of its map alone). A
// small set past the set table has no elements.
inline std::int64_t small_size(std::int32_t subset) {
  using jqxqcom1::ssltsn, jqxqcom1::ssz;
  const auto k = static_cast<std::uint64_t>(subset) - 1;
  if (k >= static_cast<std::uint64_t>(ssltsn.size())) return -1;
  const std::int32_t small = ssltsn.data()[k];
  if (small < 1) return -1;
  return small <= ssz.size() ? std::max(ssz.data()[small - 1], 0) : 0;
}
// Whether j is an element of the small set of subset k (any j where none is recorded).
inline bool in_small_set(std::int32_t subset, std::int64_t j) {
  const std::int64_t n = small_size(subset);
  return n < 0 || static_cast<std::uint64_t>(j) - 1 < static_cast<std::uint64_t>(n);
}
// The first of elements 1 to n that is not in the small set of subset k, 0 where all are (a
// stretch of the subset's map read at once).
inline std::int64_t first_outside(std::int32_t subset, std::int64_t n) {
  const std::int64_t small = small_size(subset);
  return small >= 0 && n > small ? small + 1 : 0;
}
// Stops the run as subset_element_stop does unless values(1) to values(n) are all elements of the
// small set of subset k: an integer coefficient (number csno) read from the data whose values a
// routine takes as element numbers of the subset. The first value outside is named.
void check_element_numbers(const std::int32_t* values, std::int64_t n, std::int32_t csno, std::int32_t subset,
                           const Asker& asker);

// Entry j of the map of subset k: for a subset, the position in its big set of its j-th element.
// j must be an element of the small set, else the entry would be another subset's. The tables are
// read from their first element on (1-based, contiguous). The starts hold one entry more than the
// subset table, the end of the last map, which is no subset's. Where the small sets are not recorded
// a subset is held to the room of the map alone.
inline std::int64_t map(std::int32_t subset, std::int64_t j) {
  using jqxqcom1::ssltsn, jqxqcom1::ssmpst;
  const auto k = static_cast<std::uint64_t>(subset) - 1;
  const auto recorded = static_cast<std::uint64_t>(ssltsn.size());
  if (k >= static_cast<std::uint64_t>(ssmpst.size()) || (recorded > 0 && k >= recorded)) storage_stop("the subset maps");
  if (!in_small_set(subset, j)) subset_element_stop(subset, j);
  const std::int64_t p = ssmpst.data()[k] + j - 1;
  if (p < 1 || p > vqinc6::dssmp || p > vqinc6::ssmp.size()) storage_stop("the subset maps");
  return vqinc6::ssmp.data()[p - 1];
}

// The do-flag of statement igno for this pass ("y", "n" or another value).
char do_flag(std::int32_t igno);

// A subset-mapped index's positions are map(subset, j).
using arith::Index;

inline constexpr std::size_t max_rank = 7;

// The indices of a statement in the order its failure records and assertion reports name them, and
// its loop nesting, outermost first, as positions in that list. An empty nesting means the usual
// one: the last index outermost, the first innermost.
struct Nest {
  std::array<Index, max_rank> indices{};
  std::int32_t n = 0;
  std::array<std::int8_t, max_rank> outer_first{};
  bool follows_statement = false;  // outer_first holds the statement's own nesting
};

// Positions of one element: pos[k] for index k of the nest, in its array's set (through the map
// for a subset-mapped index).
using Positions = std::array<std::int64_t, max_rank>;

// A checked column-major view of a 1-based array of rank R (0 for one element), bound once per
// call over extents fixed then: every index is checked against its extent, and a position outside
// stops the run naming the array. The binder checked that the storage holds every element.
template <typename T, std::size_t R>
class View {
 public:
  static constexpr std::size_t rank = R;
  View() = default;
  View(T* data, const std::array<std::int64_t, R>& extents, std::string_view name)
      : data_(data), ext_(extents), name_(name) {
    std::int64_t stride = 1;
    for (std::size_t k = 0; k < R; ++k) {
      stride_[k] = stride;
      stride *= ext_[k];
    }
  }
  // The same view read-only.
  template <typename U>
    requires(std::is_same_v<const U, T> && !std::is_same_v<U, T>)
  View(const View<U, R>& v) : View(v.data(), v.extents(), v.name()) {}

  template <typename... I>
    requires(sizeof...(I) == R)
  T& operator()(I... i) const {
    std::int64_t p = 0;
    bool inside = true;
    std::size_t k = 0;
    ((inside &= within(static_cast<std::int64_t>(i), k), p += (static_cast<std::int64_t>(i) - 1) * stride_[k], ++k),
     ...);
    if (!inside) [[unlikely]]
      storage_stop(name_);
    return data_[p];
  }
  // Element at a nest's positions, the array's indices being the nest's first R indices in order.
  T& at(const Positions& pos) const {
    std::int64_t p = 0;
    bool inside = true;
    for (std::size_t k = 0; k < R; ++k) {
      inside &= within(pos[k], k);
      p += (pos[k] - 1) * stride_[k];
    }
    if (!inside) [[unlikely]]
      storage_stop(name_);
    return data_[p];
  }
  T* data() const { return data_; }
  std::int64_t extent(std::size_t dim) const { return ext_[dim - 1]; }  // dim from 1
  const std::array<std::int64_t, R>& extents() const { return ext_; }
  // The number of elements the extents give.
  std::int64_t size() const {
    std::int64_t n = 1;
    for (std::size_t k = 0; k < R; ++k) n *= ext_[k];
    return n;
  }
  std::string_view name() const { return name_; }

 private:
  bool within(std::int64_t i, std::size_t k) const {
    return static_cast<std::uint64_t>(i - 1) < static_cast<std::uint64_t>(ext_[k]);
  }
  T* data_ = nullptr;
  std::array<std::int64_t, R> ext_{}, stride_{};
  std::string_view name_;
};

// Binds count values at data as a view over the given sets, one per dimension: the values must hold
// every element the set sizes give, else the run stops naming what.
template <typename T, std::size_t R>
View<T, R> bind(T* data, std::int64_t count, const std::int32_t (&sets)[R], std::string_view what) {
  std::array<std::int64_t, R> ext{};
  std::int64_t need = 1;
  for (std::size_t k = 0; k < R; ++k) {
    ext[k] = size(sets[k]);
    need *= ext[k];
  }
  if ((data == nullptr && need > 0) || need > count) storage_stop(what);
  return View<T, R>(data, ext, what);
}
// An array of rank R over R sets.
template <typename T, std::size_t R>
View<T, R> bind(FArray<T, R>& a, const std::int32_t (&sets)[R], std::string_view what) {
  return bind(a.data(), a.allocated() ? a.size() : 0, sets, what);
}

// Runs f(pos) at every element of the nest, in its loop order, keeping g.at (each index's position
// in its own set) current for failure records. An empty set runs nothing; no index runs once.
template <typename F>
void for_each(const Nest& nest, arith::Guard& g, F&& f) {
  const std::int32_t n = nest.n;
  Positions pos{};
  if (n == 0) {
    f(pos);
    return;
  }
  std::array<std::int8_t, max_rank> order{};  // outermost first
  std::array<std::int32_t, max_rank> ext{};
  for (std::int32_t k = 0; k < n; ++k) {
    const auto u = static_cast<std::size_t>(k);
    order[u] = nest.follows_statement ? nest.outer_first[u] : static_cast<std::int8_t>(n - 1 - k);
    ext[u] = size(nest.indices[u].set);
    if (ext[u] == 0) return;
  }
  auto place = [&](std::size_t k, std::int32_t j) {
    g.at[k] = j;
    const std::int32_t ss = nest.indices[k].subset;
    pos[k] = ss != 0 ? map(ss, j) : j;
  };
  for (std::int32_t k = 0; k < n; ++k) place(static_cast<std::size_t>(k), 1);
  for (;;) {
    f(pos);
    // Advance the innermost loop; carry outward.
    std::int32_t level = n - 1;
    for (; level >= 0; --level) {
      const auto k = static_cast<std::size_t>(order[static_cast<std::size_t>(level)]);
      if (g.at[k] < ext[k]) {
        place(k, g.at[k] + 1);
        break;
      }
      place(k, 1);
    }
    if (level < 0) return;
  }
}

// SUM over set n of f(j), in double precision from 0, in index order.
template <typename F>
double sum(std::int32_t set, F&& f) {
  double s = 0.0;
  const std::int32_t n = size(set);
  for (std::int32_t j = 1; j <= n; ++j) s += f(j);
  return s;
}
// SUM over set n of the integer terms f(j), from 0, with the checked additions.
template <typename F>
std::int32_t int_sum(std::int32_t set, F&& f) {
  std::int32_t s = 0;
  const std::int32_t n = size(set);
  for (std::int32_t j = 1; j <= n; ++j) s = arith::int_add(s, f(j));
  return s;
}

}  // namespace kernel
