// The reset of the process-wide state of lu/.
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48mod.hpp"
#include "lu/overflow_entries.hpp"
#include "lu/run_units.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

void fresh_lu_state() {
  lu_hooks::reset_for_tests();
  xqmnz::reset_for_tests();
  store_records::reset_for_tests();
  simulation_standins_reset_for_tests();
  solve_records_reset_for_tests();
  driver_records::reset_for_tests();
  run_units_reset_for_tests();
  // What one run's factorisation keeps for the next step (transversal, blocks, pivots), the norm
  // estimator's stage and the held overflow entries: a later run in the same process starts afresh.
  ma48mod::reset_for_tests();
  mc41a_reset_for_tests();
  overflow_entries::reset_for_tests();
}

}  // namespace test_support
