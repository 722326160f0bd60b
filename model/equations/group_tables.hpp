// The tables of a stretch of equation groups, built once from its equation list and its place list
// in call order: the compiled routines, the places, each equation's places and the groups, each
// group holding its equations in list order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/equations/eq_groups_1.hpp"
#include "model/frames/equation_group.hpp"

namespace equation_tables {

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

// Eq has eqno, name and group; Row has number, eqno and variable (empty: a generic place); routine
// makes the compiled routine of a row.
template <std::size_t NGroups>
struct Tables {
  std::vector<submatrix_frame::Submatrix> routines;
  std::vector<eq_groups_1::Place> places;
  std::vector<std::vector<const submatrix_frame::Submatrix*>> by_equation;
  std::vector<std::vector<equation_group::Equation>> by_group;
  std::array<equation_group::Group, NGroups> groups{};

  template <typename Eq, typename Row, typename Make>
  Tables(std::span<const Eq> equations, std::span<const Row> rows, std::int32_t first_group, Make routine) {
    const std::int32_t first_equation = equations.front().eqno;
    routines.reserve(rows.size());  // no reallocation: places point into it
    for (const Row& w : rows)
      if (!w.variable.empty()) routines.push_back(routine(w));
    by_equation.resize(equations.size());
    std::size_t next = 0;
    for (const Row& w : rows) {
      const submatrix_frame::Submatrix* s = w.variable.empty() ? nullptr : &routines[next++];
      places.push_back({w.number, w.eqno, s});
      by_equation[static_cast<std::size_t>(w.eqno - first_equation)].push_back(s);
    }
    by_group.resize(NGroups);
    for (const Eq& e : equations)
      by_group[static_cast<std::size_t>(e.group - first_group)].push_back(
          {e.name, e.eqno, by_equation[static_cast<std::size_t>(e.eqno - first_equation)]});
    for (std::size_t g = 0; g < NGroups; ++g)
      groups[g] = {first_group + static_cast<std::int32_t>(g), by_group[g]};
  }
};

}  // namespace equation_tables
