// Puts the process-wide state of the run-time library back to a fresh run, for in-process tests.
#pragma once

namespace test_support {

// Resets run control (every flag "?", then the LOG channel "n" so that output reaches the
// terminal), the call-information stack, the warnings and the run-wide settings.
void fresh_run_state();

}  // namespace test_support
