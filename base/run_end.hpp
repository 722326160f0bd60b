// RunEnd: every way a run ends throws this; only main() and tests catch it.
#pragma once

// The process exit status of the run that ends.
struct RunEnd {
  int status = 0;
};
