// The group routines m00001 to m00010 and the rows of their formula routines.
#include "model/formulas/set_groups.hpp"

#include "model/formulas/set_bodies.hpp"

namespace set_groups {
namespace {

template <std::size_t K>
void group(model_program::FormulaArgs& a) {
  group_runner::run(tables[K], a);
}

}  // namespace

const std::array<model_program::FormulaGroup, 10> routines{&group<0>, &group<1>, &group<2>, &group<3>, &group<4>,
                                                           &group<5>, &group<6>, &group<7>, &group<8>, &group<9>};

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
