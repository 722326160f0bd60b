// Reset of the stand-ins for the simulation storage members used by the entry of nonzeros.
#include "lu/simulation_standins.hpp"

void simulation_standins_reset_for_tests() {
  vqinc1::fmrhsc = false;
  vqinc1::kzc = false;
}
