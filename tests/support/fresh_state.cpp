// The reset of process-wide state used by the tests.
#include "tests/support/fresh_state.hpp"

#include "base/error_text.hpp"
#include "base/kq_callinfo.hpp"
#include "base/kq_convert.hpp"
#include "base/kq_files_end.hpp"
#include "base/kq_ieee.hpp"
#include "base/kq_names.hpp"
#include "base/kq_opener.hpp"
#include "base/kq_os.hpp"
#include "base/termination.hpp"
#include "base/termination_neighbours.hpp"
#include "base/util_standins.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqrwcmf.hpp"
#include "env/kqbas1_variables.hpp"
#include "env/kqcbop.hpp"
#include "env/kqlog_file.hpp"
#include "env/kqrun.hpp"
#include "env/kqstrt.hpp"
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
  kq_os::reset_for_tests();
  kq_convert::reset_for_tests();
  kq_opener::reset_for_tests();
  read_write_error_handler::reset_for_tests();
  kq_names::reset_for_tests();
  util_standins::reset_for_tests();
  kqlog_file::reset_for_tests();
  kqcbop_state::reset_for_tests();
  har_files::reset_for_tests();
  kqcm::reset_for_tests();
  work_arrays_reset_for_tests();
  xqbas1::reset_cmf_settings_for_tests();
  ErrorText e;
  kqstrt_defaults(e);
  kqssil(false, e);
  kqsstp(false);
}

}  // namespace test_support
