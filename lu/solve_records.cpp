// Resets the step solve's run records.
#include "lu/solve_records.hpp"

// Puts each record back to the initial value its header gives, so one test's results do not reach
// the next.
void solve_records_reset_for_tests() {
  wqwens::nwens = 0;
  xqsin1::lhsing = false;
  cplog9::cpstatechprevstep = false;
  xqbas1::maxresidrat1wholesim = 0.0f;
  xqbas1::maxresidrat2wholesim = 0.0f;
  xqbas1::maxresidrat3wholesim = 0.0f;
  cplog1::cpdoac = cplog1::cpdoap = false;
  cplog1a::cpfstpasdoneaccrun = false;
  cplog7::cpskac = false;
}
