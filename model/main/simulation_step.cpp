// Installs the phases of one simulation step.
#include "model/main/simulation_step.hpp"

#include "model/main/backsolve.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/equation_pass.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/step_common.hpp"
#include "model/main/step_end.hpp"
#include "model/main/step_reports.hpp"
#include "model/main/step_solve.hpp"
#include "model/main/update_step.hpp"

namespace simulation_step {

// Call this before run_simulation, or the recording defaults stay in place for these phases.
// Entries not assigned here, such as the loop-end phases, keep what the table already holds.
void install() {
  run_frame::Phases& p = run_frame::phases;
  p.equations = &equation_pass::phase;
  p.step_solve = &step_solve::phase;
  p.backsolve = &backsolve::phase;
  p.updates = &update_step::phase;
  p.end_of_step = &step_end::phase;
  // This one is a hook of the pass phases, not an entry of the frame's table.
  pass_phases::servant_first_step = &step_solve::servant_first_step;
  p.xqrjsl = &step_solve::servant_job;
  step_reports::install();
}

// Resets the step modules without assigning the phase table; run_frame::reset_for_tests restores
// its defaults.
void reset_for_tests() {
  step_common::reset_for_tests();
  equation_pass::reset_for_tests();
  step_solve::reset_for_tests();
  backsolve::reset_for_tests();
  update_step::reset_for_tests();
  step_end::reset_for_tests();
  step_reports::reset_for_tests();
}

}  // namespace simulation_step
