// The rows of the generated tables of groups m00011 to m00019 (and the row maker the later stretches
// share): each routine's body, zero-divide flag and nesting found by its number among the themes'
// bound bodies.
#include "model/formulas/formula_forms.hpp"
#include "model/formulas/set_bodies.hpp"
#include "model/formulas/share_groups.hpp"

namespace share_groups {

formula_frame::Row bound_row(std::initializer_list<std::span<const Bound>> themes, formula_frame::Kind kind,
                             std::int32_t formula, std::int32_t igno, std::int32_t mrvline, std::string_view name,
                             std::int32_t subset, std::int32_t big_set) {
  for (const std::span<const Bound> theme : themes)
    for (const Bound& b : theme) {
      if (b.formula != formula) continue;
      formula_frame::Row r = formula_forms::row(kind, formula, igno, mrvline, name, b.body, b.divides, b.nest);
      r.subset = subset;
      r.big_set = big_set;
      return r;
    }
  set_groups::no_body(formula);
}

formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set) {
  return bound_row({totals_bodies(), shares_bodies(), utility_bodies(), margin_bodies(), endowment_bodies(),
                    world_bodies(), trade_bodies(), account_bodies(), disposition_bodies()},
                   kind, formula, igno, mrvline, name, subset, big_set);
}

std::vector<formula_frame::Row> group_rows(const group_runner::Group& g, std::int32_t first, std::int32_t last) {
  std::vector<formula_frame::Row> out;
  for (const group_runner::Step& s : g.steps)
    for (const formula_frame::Row& r : s.rows)
      if (r.formula >= first && r.formula <= last) out.push_back(r);
  return out;
}

}  // namespace share_groups
