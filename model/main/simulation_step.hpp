// The phases of one simulation step in the run frame: the reports of the first pass, the equations,
// the step solve, the backsolve, the update and the end of the step.
#pragma once

namespace simulation_step {

// Points the run frame's step phases and the pass phases' reports at this folder's routines and sets
// the report placement to its value before the first subinterval.
void install();

void reset_for_tests();

}  // namespace simulation_step
