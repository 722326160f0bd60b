// FENMOR's formula groups m00020 to m00031 (net purchase values and trade balances, wedges and tax
// rates, the read runs, set statements and set formulas, food, service and land dummies, world
// totals and shares, the food budget and the CES-tree set-up) as tables of steps, the group routines
// that run them, and the rows of the CES-tree sizes and SECT_A that the first nest-block group runs.
#pragma once

#include <span>

#include "model/frames/group_runner.hpp"
#include "model/iface/model_program.hpp"

namespace pass2_groups {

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

}  // namespace pass2_groups
