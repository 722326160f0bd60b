// FENMOR's formula groups m00011 to m00014 (totals and tax values, shares, utility parameters) as
// tables of steps, and the group routines that run them.
#pragma once

#include "model/frames/group_runner.hpp"
#include "model/iface/model_program.hpp"

namespace pass1_groups {

const group_runner::Group& m00011_table();
const group_runner::Group& m00012_table();
const group_runner::Group& m00013_table();
const group_runner::Group& m00014_table();

void m00011(model_program::FormulaArgs& a);
void m00012(model_program::FormulaArgs& a);
void m00013(model_program::FormulaArgs& a);
void m00014(model_program::FormulaArgs& a);

}  // namespace pass1_groups
