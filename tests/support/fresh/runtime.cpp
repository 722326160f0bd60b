// The reset of the process-wide state of runtime/.
#include "runtime/extra/reader.hpp"
#include "runtime/hooks.hpp"
#include "runtime/install.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/data_files.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "runtime/services/statement_memory.hpp"
#include "runtime/services/statement_timing.hpp"
#include "runtime/sets/map_checks.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "runtime/statements/assertion_failures.hpp"
#include "runtime/statements/loop_blocks.hpp"
#include "runtime/tokens/rewriter.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

// Brings settings, records and counters back between tests that share one process. The hooks are
// cleared first and installed next, so that the reset cannot wipe what the install sets. Module
// resets and plain assignments then clear the remaining globals, and nothing is returned.
void fresh_runtime_state() {
  runtime_hooks::reset_for_tests();
  runtime::install();
  jqsdec::reset_for_tests();
  // Assigns a newly built record over the whole global, so a member added to jqrw_record later is
  // covered too.
  jqrw = jqrw_record{};
  run_file_records_reset_for_tests();
  run_file_names::reset_for_tests();
  run_facts_reset_for_tests();
  new_files_reset_for_tests();
  aritherror::reset_for_tests();
  services_standins_reset_for_tests();
  xqbas1::numassfailpos = 0;
  loop_blocks::reset_for_tests();
  mapping_methods::reset_for_tests();
  mapping_standins_reset_for_tests();
  statement_timing::reset_for_tests();
  statement_memory_reset_for_tests();
  // The chain assigns from right to left: topvcoccinfo takes 0 first and tpcsvr last.
  jqxqcom1::tpcsvr = jqxqcom1::tcsmvc = jqxqcom1::topeqoccinfo = jqxqcom1::topvcoccinfo = 0;
}

}  // namespace test_support
