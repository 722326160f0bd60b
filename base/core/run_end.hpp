// RunEnd: every way a run ends throws this; only main() and tests catch it.
#pragma once

#include <string_view>

// The process exit status of the run that ends.
struct RunEnd {
  int status = 0;
};

// The immediate stop of the process services: "STOP " and the text on standard error, then the
// run ends at once with the status, without the end-of-run work. A stop that reports a failure
// passes a non-zero status.
[[noreturn]] void stop_run(std::string_view text, int status);
