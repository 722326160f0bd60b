// The equation pass of a step: the step's shocks, the row work arrays, the skip of a run that only
// analyses a closure, the statement file at "BEQS", the model's equation groups in order and the CPU
// lines of the equations.
#pragma once

#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "model/main/run_frame.hpp"

namespace equation_pass {

// The description of the current subtotal, kept between the shock set-up of one step and the next.
inline FixedText<77> sbtdes;

// The routines the pass calls around the groups (tests put recorders in their place).
struct Services {
  void (*xqprs)(ErrorText& errmes);  // the shock columns of the step's right-hand side
};
Services default_services();
inline Services services = default_services();

// The shock columns of the step (xqprs) with the two switches that form them; with both false only
// the closure letters and the shocked components are marked (a servant's first step).
void shock_columns(bool fmrhsc, bool strhs, ErrorText& errmes);

// The phase (run_frame::Phases::equations); always goes on to the step solve.
run_frame::Next phase();

void reset_for_tests();

}  // namespace equation_pass
