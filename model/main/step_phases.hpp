// The main program's step-solver phases of the run frame: sizing the condensed system with the model
// report and memory estimates at the end of the preliminary pass, and handing every pass and step to the
// step organiser.
#pragma once

#include "model/main/run_frame.hpp"

namespace step_phases {

// Settings of the options that the two phases pass on (from the options menu and the Command file).
struct Settings {
  bool use48 = true;
  bool usenwt = false;
  bool scaleq = false;
};
inline Settings settings;

// One pass or step: xqeqb with the main program's run values.
run_frame::Next step_solve();

// The values carried between steps and the settings back to their first values (tests only).
void reset_for_tests();

// Points the run frame's memory-plan phase at the memory plan and its step-solve phase at the one above.
void install();

}  // namespace step_phases
