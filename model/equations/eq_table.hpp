// An equation pass's groups as data: the equations (number, name, statement, group, index sets) and
// every submatrix place in call order (a compiled routine's variable, coefficients, body or constant,
// column arguments, first-index map and summation index, or a generic block), built once into the
// routines, the places and the groups that the equation-group runner takes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/equations/eq_groups_1.hpp"

namespace eq_table {

using arith::Index;
using eq_groups_1::Place;

// An equation: number, name, statement number, group and its indices, first fastest (an index
// over a subset carries the map its rows use; generic-only equations have none).
struct Eq {
  std::int32_t eqno;
  std::string_view name;
  std::int32_t igno;
  std::int32_t group;
  std::int32_t neq;
  std::array<Index, submatrix_frame::max_equation_indices> idx;
};

// A place: its number and equation; for a compiled routine its variable, the coefficients it
// reads (in increasing number), its body (none: the constant at its column), its column's
// arguments as equation indices, the subset of its first index where it differs from the
// equation's (-1: the same), and the summation index of a body that records it in a failure.
struct Row {
  std::int32_t number;
  std::int32_t eqno;
  std::string_view variable{};
  std::int32_t vcno = 0;
  std::array<std::int16_t, 2> coefs{};
  submatrix_frame::Body body = nullptr;
  float constant = 0.0F;
  std::array<std::int8_t, 4> args{};
  std::int16_t map1 = -1;
  Index sum{};
};
using Args = std::array<std::int8_t, 4>;
using Coefs = std::array<std::int16_t, 2>;

constexpr Row generic(std::int32_t n, std::int32_t e) { return {n, e}; }
constexpr Row constant(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, float x, Args args,
                       std::int16_t map1 = -1) {
  return {n, e, v, vc, {}, nullptr, x, args, map1};
}
constexpr Row body(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, submatrix_frame::Body f,
                   Coefs coefs, Args args, std::int16_t map1 = -1) {
  return {n, e, v, vc, coefs, f, 0.0F, args, map1};
}
// A body whose rows also run over a summation index that its failure record names.
constexpr Row summing(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, submatrix_frame::Body f,
                      Coefs coefs, Index sum) {
  return {n, e, v, vc, coefs, f, 0.0F, {}, -1, sum};
}

// The routines, places and groups of a stretch of equations, built once. The equations stand in
// number order and name groups first_group, first_group + 1, ...; the rows in call order.
class Tables {
 public:
  Tables(std::span<const Eq> equations, std::span<const Row> rows, std::int32_t first_group, std::size_t ngroups);
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  std::span<const Place> places() const { return places_; }
  const equation_group::Group& group(std::size_t k) const { return groups_.at(k); }

 private:
  std::vector<submatrix_frame::Submatrix> routines_;
  std::vector<Place> places_;
  std::vector<std::vector<const submatrix_frame::Submatrix*>> by_equation_;
  std::vector<std::vector<equation_group::Equation>> by_group_;
  std::vector<equation_group::Group> groups_;
};

}  // namespace eq_table
