// What the tables of FENMOR's equation groups share: the routines, places and groups built once
// from a table's rows, and the expanded listing of a group, one line per submatrix place.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/frames/equation_group.hpp"

namespace eq_tables {

// One submatrix place in call order: its number, its equation, its routine (null: generic).
struct Place {
  std::int32_t number = 0;
  std::int32_t eqno = 0;
  const submatrix_frame::Submatrix* routine = nullptr;
};
// An equation of a table: its name, number and the group that runs it.
struct EquationRow {
  std::string_view name;
  std::int32_t eqno = 0;
  std::int32_t group = 0;
};
// A place of a table as its rows give it: the compiled routine, or none for a generic one.
struct PlaceRow {
  std::int32_t number = 0;
  std::int32_t eqno = 0;
  std::optional<submatrix_frame::Submatrix> routine;
};

// Everything built once: the routines, the places in call order, each equation's places and the
// groups first_group, first_group + 1, ... (equations in the order given, places in call order).
struct Tables {
  Tables(std::span<const EquationRow> equations, std::span<const PlaceRow> rows, std::int32_t first_group,
         std::size_t ngroups);
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  std::vector<submatrix_frame::Submatrix> routines;
  std::vector<Place> places;
  std::vector<std::vector<const submatrix_frame::Submatrix*>> by_equation;
  std::vector<std::vector<equation_group::Equation>> by_group;
  std::vector<equation_group::Group> groups;

  // The group's listing, its places numbered from the first place of its first equation.
  std::vector<std::string> listing(const equation_group::Group& g) const;
};

// The lines of g, its first place numbered `first`: the number, the routine (or "generic"), the
// equation and for a routine its variable, row indices (set, "@" the subset map), the loop nesting
// where it is not the last index outermost, a summation index, the coefficients and, for a routine
// without a body, the constant and its column arguments.
std::vector<std::string> listing(const equation_group::Group& g, std::int32_t first);

}  // namespace eq_tables
