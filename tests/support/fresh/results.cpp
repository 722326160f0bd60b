// The reset of the process-wide state of results/.
#include "results/solution_file.hpp"
#include "results/solution_records.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

void fresh_results_state() {
  solution_records_reset_for_tests();
  solution_file_reset_for_tests();
}

}  // namespace test_support
