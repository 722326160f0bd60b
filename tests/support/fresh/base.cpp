// The reset of the process-wide state of base/ and the start-up defaults of run control, first of
// every test program's fresh state.
#include "base/hooks.hpp"
#include "base/core/error_text.hpp"
#include "base/files/kq_convert.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/shared_routines.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_names.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

void fresh_base_state() {
  kqrun_reset();
  kq_callinfo::reset_for_tests();
  termination::reset_for_tests();
  termination_types::reset_for_tests();
  nd_random_number::reset_for_tests();
  // The floating-point exception flags are the thread's: a case that raised one must not hand it on.
  m_ieee::reset_ieee();
  m_ieee::flags.fill(false);
  neighbours_reset_for_tests();
  kqbas1_variables::reset_for_tests();
  kq_os::reset_for_tests();
  kq_convert::reset_for_tests();
  kq_opener::reset_for_tests();
  kq_run_lock::reset_for_tests();
  kq_names::reset_for_tests();
  machine_facts::reset_for_tests();
  base_hooks::reset_for_tests();
  ErrorText e;
  kqstrt_defaults(e);
  kqssil(false, e);
  kqsstp(false);
}

}  // namespace test_support
