// The rows of the generated tables of groups m00172 to m00182: each routine's body, zero-divide flag
// and nesting found by its number among the themes' bound bodies; block T's routines are the nest
// template's and the CURASS rows (whose numbers the test of the statement table compares with it).
#include "model/formulas/environment_groups.hpp"

namespace environment_groups {

formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set) {
  if (formula >= 2015 && formula <= 2030) return block_t_row(formula);
  return share_groups::bound_row({land_bodies(), nest_level_bodies(), ghg_bodies()}, kind, formula, igno, mrvline,
                                 name, subset, big_set);
}

}  // namespace environment_groups
