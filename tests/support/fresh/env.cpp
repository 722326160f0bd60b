// The reset of the process-wide state of env/.
#include "env/install.hpp"
#include "env/kqcbop.hpp"
#include "env/kqlog_file.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

void fresh_env_state() {
  kqlog_file::reset_for_tests();
  kqcbop_state::reset_for_tests();
  env::install();
}

}  // namespace test_support
