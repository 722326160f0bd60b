// The reset of the process-wide state of solver/.
#include "solver/install.hpp"
#include "solver/solver_reset.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

void fresh_solver_state() {
  solver_reset_for_tests();
  solver::install();
}

}  // namespace test_support
