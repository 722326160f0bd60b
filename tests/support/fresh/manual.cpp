// The reset of the process-wide state of manual/.
#include "manual/install.hpp"
#include "manual/kqmanref.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

void fresh_manual_state() {
  kqmanref::reset_for_tests();
  manual::install();
}

}  // namespace test_support
