// Reset of the simulation-storage stand-ins.
#include "tables/simulation_storage_standins.hpp"

// Frees the arrays and zeroes their capacities together, so that no capacity outlives its array
// and each test can start from empty storage.
void reset_simulation_storage_standins_for_tests() {
  vqinc5::innam.deallocate();
  vqinc5::mmnin = vqinc5::numin = 0;
  jqxqcom1::csmvc.deallocate();
  jqxqcom1::csvrst.deallocate();
  jqxqcom1::eqoccinfo.deallocate();
  jqxqcom1::vcoccinfo.deallocate();
  jqxqcom1::vcoccsinfo.deallocate();
  vqinc1::dcsmvc = vqinc1::dcsvrs = vqinc1::dimeqoccinfo = vqinc1::dimvcoccinfo = 0;
}
