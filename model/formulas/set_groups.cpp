// The rows of the formula routines of the groups m00001 to m00010.
#include "model/formulas/set_groups.hpp"

#include "model/formulas/set_bodies.hpp"

namespace set_groups {

formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set) {
  formula_frame::Row r;
  r.kind = kind;
  r.formula = formula;
  r.igno = igno;
  r.mrvline = mrvline;
  r.name = name;
  r.subset = subset;
  r.big_set = big_set;
  r.body = body(formula);
  // The groups of the first formula pass echo an assertion by its MRV line, labelled or not.
  r.assertion_echo = formula_frame::AssertionEcho::line;
  return r;
}

}  // namespace set_groups
