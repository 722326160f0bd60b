// Puts the process-wide state of the run-time library back to a fresh run, for in-process tests.
#pragma once

namespace test_support {

// Resets run control (every flag "?", then the LOG channel "n" so that output reaches the
// terminal), the call-information stack, the warnings and the run-wide settings of every folder
// the test program links, lowest first. Each test program's build writes this function from the
// folder resets below (cmake/fenmor.cmake), so a program calls only the resets of its folders.
void fresh_run_state();

// The reset of one folder's state (tests/support/fresh/<folder>.cpp); a folder's reset installs
// its hooks into the folders beneath, as the program does at its start.
void fresh_base_state();
void fresh_env_state();
void fresh_har_state();
void fresh_tables_state();
void fresh_cmf_state();
void fresh_lu_state();
void fresh_runtime_state();
void fresh_solver_state();
void fresh_results_state();
void fresh_manual_state();
void fresh_model_state();

}  // namespace test_support
