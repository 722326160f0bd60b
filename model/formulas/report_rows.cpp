// The rows of the generated tables of groups m00183 to m00193: each routine's body, zero-divide flag
// and nesting found by its number among the themes' bound bodies.
#include "model/formulas/report_groups.hpp"

namespace report_groups {

formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set) {
  formula_frame::Row r =
      share_groups::bound_row({path_bodies(), sourcing_bodies(), flow_bodies(), report_bodies(), quantity_bodies(),
                               check_bodies()},
                              kind, formula, igno, mrvline, name, subset, big_set);
  // The checks at the end of the formula pass echo an assertion by its MRV line.
  if (kind == formula_frame::Kind::as) r.assertion_echo = formula_frame::AssertionEcho::line;
  return r;
}

}  // namespace report_groups
