// FENMOR's formula groups m00183 to m00194, the end of the formula pass: the second half of the
// tax-rate paths and the set FnG (m00183), margin and quantity shares (m00184, m00185), the flow
// table and net factor income (m00186), the GDP decompositions (m00187, m00188), the base values
// and quantity changes (m00188 to m00190), the cost, income and sales sums and the five data checks
// (m00191, m00192), the checks' assertions with the range test (m00193) and the check of the set
// mapping in coefficient 1042 (m00194). Each group is a table of steps (m00183 to m00193 generated
// from report_statements.txt); m00193 and m00194 run late in the pass.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/formulas/share_groups.hpp"
#include "model/frames/group_runner.hpp"
#include "model/iface/model_program.hpp"

namespace report_groups {

// The tables generated from report_statements.txt into gen/report_statements.cpp.
extern const group_runner::Group m00183_group;
extern const group_runner::Group m00184_group;
extern const group_runner::Group m00185_group;
extern const group_runner::Group m00186_group;
extern const group_runner::Group m00187_group;
extern const group_runner::Group m00188_group;
extern const group_runner::Group m00189_group;
extern const group_runner::Group m00190_group;
extern const group_runner::Group m00191_group;
extern const group_runner::Group m00192_group;
extern const group_runner::Group m00193_group;

using share_groups::Bound;
// Each theme's bound bodies.
std::span<const Bound> path_bodies();      // s02170 to s02180
std::span<const Bound> sourcing_bodies();  // s02181 to s02198
std::span<const Bound> flow_bodies();      // s02199 to s02207
std::span<const Bound> report_bodies();    // s02208 to s02253
std::span<const Bound> quantity_bodies();  // s02254 to s02286
std::span<const Bound> check_bodies();     // s02287 to s02316

// The row of a generated formula routine of these groups, bound by the routine's number; an
// assertion echoes its MRV line.
formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set);

const group_runner::Group& m00183_table();
const group_runner::Group& m00184_table();
const group_runner::Group& m00185_table();
const group_runner::Group& m00186_table();
const group_runner::Group& m00187_table();
const group_runner::Group& m00188_table();
const group_runner::Group& m00189_table();
const group_runner::Group& m00190_table();
const group_runner::Group& m00191_table();
const group_runner::Group& m00192_table();
const group_runner::Group& m00193_table();
const group_runner::Group& m00194_table();

void m00183(model_program::FormulaArgs& a);
void m00184(model_program::FormulaArgs& a);
void m00185(model_program::FormulaArgs& a);
void m00186(model_program::FormulaArgs& a);
void m00187(model_program::FormulaArgs& a);
void m00188(model_program::FormulaArgs& a);
void m00189(model_program::FormulaArgs& a);
void m00190(model_program::FormulaArgs& a);
void m00191(model_program::FormulaArgs& a);
void m00192(model_program::FormulaArgs& a);
void m00193(model_program::FormulaArgs& a);
void m00194(model_program::FormulaArgs& a);

}  // namespace report_groups
