// Reset of the run records that the Solution and coefficient-values files read.
#include "results/solution_records.hpp"

void solution_records_reset_for_tests() {
  xqsubt1::nsubtoac = 0;
  vqinc1::tcndr = 0;
}
