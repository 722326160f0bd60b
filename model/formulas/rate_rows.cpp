// The rows of the generated tables of groups m00020 to m00031: each routine's body, zero-divide flag
// and nesting found by its number among the themes' bound bodies.
#include "model/formulas/rate_groups.hpp"

namespace rate_groups {

formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set) {
  return share_groups::bound_row({share_groups::disposition_bodies(), trade_bodies(), rate_bodies(), set_bodies(),
                                  dummy_bodies(), food_bodies(), cestree_bodies()},
                                 kind, formula, igno, mrvline, name, subset, big_set);
}

}  // namespace rate_groups
