// The reset of the process-wide state of har/.
#include "har/har_files.hpp"
#include "har/install.hpp"
#include "har/read_write_error_handler.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

void fresh_har_state() {
  read_write_error_handler::reset_for_tests();
  har_files::reset_for_tests();
  har::install();
}

}  // namespace test_support
