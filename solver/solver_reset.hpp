// The reset of this folder's process-wide state (tests only).
#pragma once

// Hooks back to their defaults, the stand-in records and the shock-check record to their first values.
void solver_reset_for_tests();
