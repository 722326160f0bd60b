// The formula group runner: a formula group is a table of steps over a stretch of the statement
// program (reads, writes and displays, set, subset and mapping statements, map checks, formula
// steps, zero-divide settings, post-simulation allocations, projection mappings, left-hand-side
// map checks). Runs of statements of one kind are ranges; a set formula is one step that runs its
// formula, its set statement and its subset statement in the order of set_formula_order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/frames/formula_frame.hpp"
#include "model/iface/model_program.hpp"

namespace group_runner {

enum class Op : std::uint8_t {
  rwd,           // xqdorwd, statements first..last
  set,           // xqst, statements first..last
  subset,        // xqniss, statements first..last
  mapping,       // xq1mf, statements first..last, on the preliminary or first pass only
  check_map,     // xqchmr(true, csno), coefficients first..last, gated or not
  formula,       // the rows, each a frame step, gated or not
  set_formula,   // one row: its formula, set and subset statements
  zero_divide,   // zdzval and/or ndzval := the step's values, outside post-simulation passes 2 and 3
                 // (or, for a post-simulation setting, on them only)
  allocate,      // xqal1c, coefficients first..last, each on post-simulation pass 2
  projection,    // xqpmp, coefficients first..last
  lhs_map,       // xqchfmlhsmap, statements first..last
  range_test,    // xqcaiv once, on the first pass or post-simulation pass 3, while the range-test-done
                 // flag (the group's argument 15) is off; then the flag is on
};

struct Step {
  Op op = Op::rwd;
  std::int32_t first = 0, last = 0;  // statement or coefficient numbers
  std::span<const formula_frame::Row> rows;
  bool gated = false;  // only on the preliminary pass or the first pass
  bool sets_zdz = false, sets_ndz = false;
  bool on_postsim = false;  // a zero-divide setting of post-simulation passes 2 and 3
  float zdz = 0.0F, ndz = 0.0F;
};

// A set formula of statement IG + 1 defines the set of statement IG, which its subset statement
// IG + 2 relates to the big set: the formula runs first so that the set statement finds its
// membership.
struct SetFormulaPart {
  Op op;
  std::int32_t offset;  // from the set statement IG
};
inline constexpr std::array<SetFormulaPart, 3> set_formula_order{{{Op::formula, 1}, {Op::set, 0}, {Op::subset, 2}}};

struct Group {
  std::int32_t number = 0;
  std::span<const Step> steps;
};

// Step makers for the group tables.
constexpr Step statements(Op op, std::int32_t first, std::int32_t last = 0) {
  Step s;
  s.op = op;
  s.first = first;
  s.last = last == 0 ? first : last;
  s.gated = op == Op::mapping;
  return s;
}
constexpr Step coefficients(Op op, std::int32_t first, std::int32_t last = 0, bool gated = false) {
  Step s = statements(op, first, last);
  s.gated = gated;
  return s;
}
constexpr Step formulas(std::span<const formula_frame::Row> rows, bool gated = false) {
  Step s;
  s.op = Op::formula;
  s.rows = rows;
  s.gated = gated;
  return s;
}
constexpr Step set_formula(std::span<const formula_frame::Row, 1> row) {
  Step s;
  s.op = Op::set_formula;
  s.rows = row;
  return s;
}
constexpr Step range_test() {
  Step s;
  s.op = Op::range_test;
  return s;
}
constexpr Step zero_divide(bool sets_zdz, float zdz, bool sets_ndz, float ndz) {
  Step s;
  s.op = Op::zero_divide;
  s.sets_zdz = sets_zdz;
  s.zdz = zdz;
  s.sets_ndz = sets_ndz;
  s.ndz = ndz;
  return s;
}
// A zero-divide setting of post-simulation passes 2 and 3 only.
constexpr Step postsim_zero_divide(bool sets_zdz, float zdz, bool sets_ndz, float ndz) {
  Step s = zero_divide(sets_zdz, zdz, sets_ndz, ndz);
  s.on_postsim = true;
  return s;
}
// The reset for the post-simulation passes: both values 0 on post-simulation passes 2 and 3.
constexpr Step zero_reset() { return postsim_zero_divide(true, 0.0F, true, 0.0F); }

// The group expanded, one line per call in its order: statement (or "-"), kind, routine or service,
// and the condition it runs under ("gated": preliminary or first pass; "postsim2"; "not postsim
// 2/3"; "postsim 2/3"). What a reviewer compares with the group's own description.
std::vector<std::string> listing(const Group& g);

// Runs a group with the formula groups' argument list (axtun, sertab, fstpas and errmes are read; a
// range test passes the run values on).
void run(const Group& g, model_program::FormulaArgs& a);
// Runs the body group of a LOOP: its formula routines also see the loop's arguments.
void run(const Group& g, model_program::LoopBodyArgs& a);

}  // namespace group_runner
