// The tables of a stretch of equation groups, built once from its equation list and its place list
// in call order: the compiled routines, the places, each equation's places and the groups, each
// group holding its equations in list order; and the listing of a group, one line per place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/equations/production_equations.hpp"
#include "model/frames/equation_group.hpp"

namespace equation_tables {

using production_equations::Place;

// Stops the run: the equation list is not in number order without gap, or a place names an
// equation outside it.
[[noreturn]] void out_of_order();

// The position of equation eqno in a list that starts at its first equation and runs in number
// order without gap.
template <typename Eq>
std::size_t position(std::span<const Eq> equations, std::int32_t eqno) {
  const std::int32_t first = equations.front().eqno;
  const auto k = static_cast<std::size_t>(eqno - first);
  if (eqno < first || k >= equations.size() || equations[k].eqno != eqno) out_of_order();
  return k;
}

// The compiled routine of place w of equation e: numbers, names, the equation's indices, the
// column arguments, the coefficients, the body or constant (Eq: eqno, name, igno, neq, idx; Row:
// number, variable, vcno, args, coefs, body, constant).
template <typename Eq, typename Row>
submatrix_frame::Submatrix routine_of(const Eq& e, const Row& w) {
  submatrix_frame::Submatrix s;
  s.number = w.number;
  s.equation = e.name;
  s.eqno = e.eqno;
  s.igno = e.igno;
  s.variable = w.variable;
  s.vcno = w.vcno;
  s.neq = e.neq;
  for (std::int32_t k = 0; k < e.neq; ++k) s.indices[static_cast<std::size_t>(k)] = e.idx[static_cast<std::size_t>(k)];
  for (std::size_t k = 0; k < w.args.size(); ++k) s.var_args[k] = w.args[k];
  for (std::size_t k = 0; k < w.coefs.size(); ++k) s.coefs[k] = w.coefs[k];
  s.body = w.body;
  s.constant = w.constant;
  return s;
}

// An equation: number, name, statement number (0: built wholly by the generic builder), group and
// its indices, first fastest (an index over a subset carries the map its rows use; generic-only
// equations have none).
struct Eq {
  std::int32_t eqno;
  std::string_view name;
  std::int32_t igno;
  std::int32_t group;
  std::int32_t neq;
  std::array<arith::Index, submatrix_frame::max_equation_indices> idx;
};

using Args = std::array<std::int8_t, 4>;
using Coefs = std::array<std::int16_t, 9>;  // up to nine: the land-transformation tree's price rows
using Maps = std::array<std::int16_t, submatrix_frame::max_equation_indices>;
using Nest = std::array<std::int8_t, submatrix_frame::max_equation_indices>;

// A place: its number and equation (no variable: a generic place); for a compiled routine its
// variable, the coefficients it reads, its body (none: the constant at its column), its column's
// arguments as equation indices, per equation index the subset map it takes where that differs
// from the equation's (-1: the same, 0: none), its loop nesting (outermost first; all 0: the last
// index outermost), a summation index its body runs within a row (set 0: none) and whether it
// merges the candidates of one column in a row.
struct Row {
  std::int32_t number;
  std::int32_t eqno;
  std::string_view variable{};
  std::int32_t vcno = 0;
  Coefs coefs{};
  submatrix_frame::Body body = nullptr;
  float constant = 0.0F;
  Args args{};
  Maps maps{-1, -1, -1, -1};
  Nest nest{};
  arith::Index sum{};
  bool merged = false;
};

inline constexpr Maps same{-1, -1, -1, -1};
// Another subset map (0: none) for the first or the second equation index.
constexpr Maps map1(std::int16_t s) { return {s, -1, -1, -1}; }
constexpr Maps map2(std::int16_t s) { return {-1, s, -1, -1}; }

constexpr Row generic(std::int32_t n, std::int32_t e) { return {n, e}; }
constexpr Row constant(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, float x, Args args,
                       Maps maps = same) {
  return {n, e, v, vc, {}, nullptr, x, args, maps};
}
constexpr Row body(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, submatrix_frame::Body f,
                   Coefs coefs, Args args, Maps maps = same) {
  return {n, e, v, vc, coefs, f, 0.0F, args, maps};
}
constexpr Row nested(Row w, Nest nest) {
  w.nest = nest;
  return w;
}
constexpr Row summing(Row w, arith::Index sum) {
  w.sum = sum;
  return w;
}
constexpr Row merging(Row w) {
  w.merged = true;
  return w;
}

// The compiled routine of place w of equation e, with its maps, nesting, summation index and merge.
submatrix_frame::Submatrix routine(const Eq& e, const Row& w);

// Eq has eqno, name and group, the equations in number order without gap; Row has number, eqno and
// variable (empty: a generic place); routine makes the compiled routine of a row. The groups are
// first_group, first_group + 1, ...
template <std::size_t NGroups>
struct Tables {
  std::vector<submatrix_frame::Submatrix> routines;
  std::vector<production_equations::Place> places;
  std::vector<std::vector<const submatrix_frame::Submatrix*>> by_equation;
  std::vector<std::vector<equation_group::Equation>> by_group;
  std::array<equation_group::Group, NGroups> groups{};

  template <typename Eq, typename Row, typename Make>
  Tables(std::span<const Eq> equations, std::span<const Row> rows, std::int32_t first_group, Make routine) {
    routines.reserve(rows.size());  // no reallocation: places point into it
    for (const Row& w : rows)
      if (!w.variable.empty()) routines.push_back(routine(w));
    by_equation.resize(equations.size());
    std::size_t next = 0;
    for (const Row& w : rows) {
      const submatrix_frame::Submatrix* s = w.variable.empty() ? nullptr : &routines[next++];
      places.push_back({w.number, w.eqno, s});
      by_equation[position(equations, w.eqno)].push_back(s);
    }
    by_group.resize(NGroups);
    for (const Eq& e : equations)
      by_group.at(static_cast<std::size_t>(e.group - first_group))
          .push_back({e.name, e.eqno, by_equation[position(equations, e.eqno)]});
    for (std::size_t g = 0; g < NGroups; ++g)
      groups[g] = {first_group + static_cast<std::int32_t>(g), by_group[g]};
  }

  // The tables of equations and rows in the form above.
  Tables(std::span<const Eq> equations, std::span<const Row> rows, std::int32_t first_group)
      : Tables(equations, rows, first_group,
               [equations](const Row& w) { return routine(equations[position(equations, w.eqno)], w); }) {}

  // A copy's places would point into the original's routines; a move keeps them.
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;
  Tables(Tables&&) = default;
  Tables& operator=(Tables&&) = default;

  // Group `number`, one of first_group .. first_group + NGroups - 1 (std::out_of_range otherwise).
  const equation_group::Group& group(std::int32_t number) const {
    return groups.at(static_cast<std::size_t>(number - groups.front().number));
  }
  // The listing of g, numbered from the place of its first equation; none for a group not here.
  std::vector<std::string> listing(const equation_group::Group& g) const;
};

// What a listing line shows beyond the indices and coefficients: the loop nesting (where it is not
// the last index outermost) and "merged" after the coefficients of a merging routine.
struct Marks {
  bool nest = true;
  bool merged = false;
};

// The lines of g, its first place numbered `first`: the number, the routine (or "generic"), the
// equation and for a routine its variable, row indices (set, "@" the subset map), the loop nesting
// where it is not the last index outermost, a summation index, the coefficients, "merged" where
// the marks ask for it and, for a routine without a body, the constant and its column arguments.
std::vector<std::string> listing(const equation_group::Group& g, std::int32_t first, Marks marks = {});

// The number of the first of `all` that belongs to g's first equation.
std::optional<std::int32_t> first_place(const equation_group::Group& g, std::span<const Place> all);

// The lines of g numbered from its first place in `all` (from 0 where it has none there).
inline std::vector<std::string> listing(const equation_group::Group& g, std::span<const Place> all,
                                        Marks marks = {}) {
  return listing(g, first_place(g, all).value_or(0), marks);
}

template <std::size_t NGroups>
std::vector<std::string> Tables<NGroups>::listing(const equation_group::Group& g) const {
  const std::optional<std::int32_t> first = first_place(g, places);
  if (!first) return {};
  return equation_tables::listing(g, *first);
}

}  // namespace equation_tables
