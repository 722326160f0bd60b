// FENMOR's formula groups m00020 to m00031 (net purchase values and trade balances, wedges and tax
// rates, the read runs, set statements and set formulas, food, service and land dummies, world
// totals and shares, the food budget and the CES-tree set-up) as tables of steps, the group routines
// that run them, and the rows of the CES-tree sizes and SECT_A that the first nest-block group runs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/formulas/share_groups.hpp"
#include "model/frames/group_runner.hpp"
#include "model/iface/model_program.hpp"

namespace rate_groups {

// The tables generated from rate_statements.txt into gen/rate_statements.cpp.
extern const group_runner::Group m00020_group;
extern const group_runner::Group m00021_group;
extern const group_runner::Group m00022_group;
extern const group_runner::Group m00023_group;
extern const group_runner::Group m00024_group;
extern const group_runner::Group m00025_group;
extern const group_runner::Group m00026_group;
extern const group_runner::Group m00027_group;
extern const group_runner::Group m00028_group;
extern const group_runner::Group m00029_group;
extern const group_runner::Group m00030_group;
extern const group_runner::Group m00031_group;

using share_groups::Bound;
// Each theme's bound bodies (the slices s00248 to s00261 that m00020 opens with are
// share_groups::disposition_bodies()).
std::span<const Bound> trade_bodies();    // s00262 to s00267
std::span<const Bound> rate_bodies();     // s00268 to s00297
std::span<const Bound> set_bodies();      // s00298, s00299
std::span<const Bound> dummy_bodies();    // s00300 to s00321
std::span<const Bound> food_bodies();     // s00322 to s00336
std::span<const Bound> cestree_bodies();  // s00337 to s00346

// The row of a generated formula routine of these groups, bound by the routine's number.
formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set);

const group_runner::Group& m00020_table();
const group_runner::Group& m00021_table();
const group_runner::Group& m00022_table();
const group_runner::Group& m00023_table();
const group_runner::Group& m00024_table();
const group_runner::Group& m00025_table();
const group_runner::Group& m00026_table();
const group_runner::Group& m00027_table();
const group_runner::Group& m00028_table();
const group_runner::Group& m00029_table();
const group_runner::Group& m00030_table();
const group_runner::Group& m00031_table();

// The rows of s00347 (SIZE_CESACTS, statement 2217) and s00348 (its assertion, 2218, a first-pass
// statement), in that order. The set formula of SECT_A after them (s00349, 2220) is the nest
// template's row nest::sect_row(0).
std::span<const formula_frame::Row> cestree_rows();

void m00020(model_program::FormulaArgs& a);
void m00021(model_program::FormulaArgs& a);
void m00022(model_program::FormulaArgs& a);
void m00023(model_program::FormulaArgs& a);
void m00024(model_program::FormulaArgs& a);
void m00025(model_program::FormulaArgs& a);
void m00026(model_program::FormulaArgs& a);
void m00027(model_program::FormulaArgs& a);
void m00028(model_program::FormulaArgs& a);
void m00029(model_program::FormulaArgs& a);
void m00030(model_program::FormulaArgs& a);
void m00031(model_program::FormulaArgs& a);

}  // namespace rate_groups
