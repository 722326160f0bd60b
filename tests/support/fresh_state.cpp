// The reset of process-wide state used by the tests.
#include "tests/support/fresh_state.hpp"

#include "base/error_text.hpp"
#include "base/kq_callinfo.hpp"
#include "base/kq_files_end.hpp"
#include "base/kq_ieee.hpp"
#include "base/termination.hpp"
#include "base/termination_neighbours.hpp"
#include "env/kqbas1_variables.hpp"
#include "env/kqrun.hpp"
#include "har/har_files.hpp"
#include "har/read_write_error_handler.hpp"

namespace test_support {

void fresh_run_state() {
  kqrun_reset();
  kq_callinfo::reset_for_tests();
  termination::reset_for_tests();
  termination_types::reset_for_tests();
  nd_random_number::reset_for_tests();
  neighbours_reset_for_tests();
  kqbas1_variables::reset_for_tests();
  read_write_error_handler::reset_for_tests();
  har_files::reset_for_tests();
  ErrorText e;
  kqslog(false, 0, "", e);
  kqssil(false, e);
  kqsstp(false);
}

}  // namespace test_support
