// The reset of the process-wide state of cmf/.
#include "cmf/cmcomps.hpp"
#include "cmf/hooks.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/lu_settings.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "cmf/xqrwcmf.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

// Holds no state itself but calls the modules' own resets in turn; a module that gains
// process-wide state needs its reset called here, or values pass from one test to the next.
void fresh_cmf_state() {
  kqcm::reset_for_tests();
  work_arrays_reset_for_tests();
  xqbas1::reset_cmf_settings_for_tests();
  cmf_hooks::reset_for_tests();
  run_records_reset_for_tests();
  option_records_reset_for_tests();
  lu_settings_reset_for_tests();
  clcmp2_reset_for_tests();
}

}  // namespace test_support
