// The end of a step: the complementarity checks of the approximate run (debug prints, the step
// judgment, the redo of a shortened step), the tail (updated values, the data files of the update
// closed, the CPU lines) and the decision where the run goes next.
#pragma once

#include "base/core/error_text.hpp"
#include "model/main/run_frame.hpp"

namespace step_end {

// The routines of the phase that tests replace with recorders.
struct Services {
  void (*xqcpsc)(ErrorText& errmes);  // the complementarity step judgment ("end-step")
  void (*xqcprs)(ErrorText& errmes);  // the redo decision of a variable step length
  void (*servants_redo)(ErrorText& errmes);  // a master about to redo: stop its servants, wait
  void (*keep_updated_values)(ErrorText& errmes);  // after the last pass: Update Work file, xqwuval
};
Services default_services();
inline Services services = default_services();

// The phase (run_frame::Phases::end_of_step): the next pass (on), the end of the calculation (on, the
// frame's end-of-pass test), a redo of the subinterval, a redo of the step (to_backsolve), or a stop.
run_frame::Next phase();

void reset_for_tests();

}  // namespace step_end
