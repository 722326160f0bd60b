// The tables of a stretch of equation groups, built once from its rows: the compiled routines,
// every submatrix place in call order, each equation's places and the groups; and a group's
// expanded listing, one line per place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/frames/equation_group.hpp"
#include "model/frames/submatrix_frame.hpp"

namespace stretch_tables {

// One submatrix place in call order: its number, its equation, its routine (null: generic).
struct Place {
  std::int32_t number = 0;
  std::int32_t eqno = 0;
  const submatrix_frame::Submatrix* routine = nullptr;
};
// An equation of the stretch and the group that builds it.
struct Cut {
  std::int32_t eqno = 0;
  std::string_view name;
  std::int32_t group = 0;
};
// A place as the tables take it: whether a routine is compiled there.
struct Slot {
  std::int32_t number = 0;
  std::int32_t eqno = 0;
  bool compiled = false;
};

class Tables {
 public:
  // routines: the compiled ones in call order; slots: every place in call order; equations in
  // number order, in groups first_group, first_group + 1, ...
  Tables(std::vector<submatrix_frame::Submatrix> routines, std::span<const Slot> slots, std::span<const Cut> equations,
         std::int32_t first_group, std::int32_t ngroups);
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  std::span<const Place> places() const { return places_; }
  const equation_group::Group& group(std::int32_t number) const {
    return groups_.at(static_cast<std::size_t>(number - first_group_));
  }

 private:
  std::vector<submatrix_frame::Submatrix> routines_;
  std::vector<Place> places_;
  std::vector<std::vector<const submatrix_frame::Submatrix*>> by_equation_;
  std::vector<std::vector<equation_group::Equation>> by_group_;
  std::vector<equation_group::Group> groups_;
  std::int32_t first_group_;
};

// A compiled routine with its numbers and names and its equation's indices (first fastest); the
// caller adds its columns, coefficients and body.
submatrix_frame::Submatrix routine_of(std::int32_t number, std::string_view equation, std::int32_t eqno,
                                      std::int32_t igno, std::string_view variable, std::int32_t vcno,
                                      std::span<const arith::Index> indices);

// The tables from a pass's rows (a row without a variable is a generic place) and equations,
// `routine` making the compiled routine of a row.
template <class Row, class Eq, class MakeRoutine>
Tables make_tables(std::span<const Row> rows, std::span<const Eq> equations, MakeRoutine routine,
                   std::int32_t first_group, std::int32_t ngroups) {
  std::vector<submatrix_frame::Submatrix> routines;
  std::vector<Slot> slots;
  std::vector<Cut> cuts;
  for (const Row& w : rows) {
    const bool compiled = !w.variable.empty();
    if (compiled) routines.push_back(routine(w));
    slots.push_back({w.number, w.eqno, compiled});
  }
  for (const Eq& e : equations) cuts.push_back({e.eqno, e.name, e.group});
  return Tables(std::move(routines), slots, cuts, first_group, ngroups);
}

// The group expanded, one line per submatrix place in call order: its number, the routine (or
// "generic"), the equation and for a routine its variable, row indices (set, "@" the subset map,
// "sum" before the summation indices), coefficients, "merged" for a merging routine, and the
// constant of a routine without a body with its column arguments.
std::vector<std::string> listing(std::span<const Place> places, const equation_group::Group& g);

}  // namespace stretch_tables
