// The reset of this folder's process-wide state (tests only).
#include "solver/solver_reset.hpp"

#include "solver/accuracy_standins.hpp"
#include "solver/classic_pivots.hpp"
#include "solver/complementarity/approx_runs.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/complementarity/state_test.hpp"
#include "solver/model_report.hpp"
#include "solver/organiser_records.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/shock_checks.hpp"
#include "solver/step_organiser.hpp"
#include "solver/subinterval_standins.hpp"
#include "solver/value_copy_standins.hpp"
#include "solver/verbal_description.hpp"

// Brings the solver folder's process-wide state back to its first values by calling the reset
// routine of each component in turn, so that one test does not see what another left behind. Among
// the calls, step_organiser_reset_for_tests clears the flag that would otherwise stop a second
// writing of the Equations file in the same process.
void solver_reset_for_tests() {
  complementarity_records_reset();
  xqcps1_counts::reset_for_tests();
  xqcppr_saved::reset_for_tests();
  shock_checks_reset_for_tests();
  subinterval_standins_reset_for_tests();
  value_copy_standins_reset_for_tests();
  organiser_records_reset_for_tests();
  step_organiser_reset_for_tests();
  model_report_reset_for_tests();
  verbal_description::reset_for_tests();
  servants_reset_for_tests();
  classic_pivots::reset_for_tests();
  accuracy_standins_reset_for_tests();
}
