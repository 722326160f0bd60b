// The reset of process-wide state used by the tests.
#include "tests/support/fresh_state.hpp"

#include "base/core/error_text.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_convert.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/text/kq_names.hpp"
#include "base/files/kq_opener.hpp"
#include "base/platform/kq_os.hpp"
#include "base/output/termination.hpp"
#include "base/output/shared_routines.hpp"
#include "base/run/machine_facts.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "cmf/hooks.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqrwcmf.hpp"
#include "env/kqcbop.hpp"
#include "env/kqlog_file.hpp"
#include "base/run/kqrun.hpp"
#include "env/kqstrt.hpp"
#include "env/install.hpp"
#include "har/har_files.hpp"
#include "har/install.hpp"
#include "tables/install.hpp"
#include "manual/install.hpp"
#include "manual/kqmanref.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "model/store/install.hpp"
#include "tables/xqbas1.hpp"
#include "tables/tables_reset.hpp"
#include "cmf/lu_settings.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/read_write_error_handler.hpp"
#include "runtime/hooks.hpp"
#include "runtime/extra/reader.hpp"
#include "runtime/install.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/data_files.hpp"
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
#include "lu/hooks.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/driver_records.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "solver/install.hpp"
#include "solver/solver_reset.hpp"
#include "results/solution_file.hpp"
#include "results/solution_records.hpp"

namespace test_support {

// Walks through the process-wide state folder by folder, so that a test does not see what an
// earlier one in the same process left behind. Run control and the base records come first, then
// the hooks are cleared and installed again, mixed with the resets of the folders that use them.
// The start defaults and two run-control settings are applied last, on top of the cleared state.
// The order matters wherever a reset and an install touch the same hooks. All results are left in
// globals.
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
  machine_facts::reset_for_tests();
  kqlog_file::reset_for_tests();
  kqcbop_state::reset_for_tests();
  har_files::reset_for_tests();
  kqcm::reset_for_tests();
  work_arrays_reset_for_tests();
  // The xqbas1 state is put back in three steps: these settings here, then numassfailpos and
  // usedoubleu by plain assignment further down.
  xqbas1::reset_cmf_settings_for_tests();
  // Each folder sets the hooks of the folders beneath, as the program does at its start.
  base_hooks::reset_for_tests();
  // Both hook resets stand before the installs that follow; a reset placed after them would drop
  // the hooks just set.
  cmf_hooks::reset_for_tests();
  env::install();
  har::install();
  tables::install();
  tables_reset_for_tests();
  lu_hooks::reset_for_tests();
  xqmnz::reset_for_tests();
  store_records::reset_for_tests();
  simulation_standins_reset_for_tests();
  solve_records_reset_for_tests();
  driver_records::reset_for_tests();
  run_records_reset_for_tests();
  runtime_hooks::reset_for_tests();
  // Has to follow runtime_hooks::reset_for_tests, for the same reason as the installs above.
  runtime::install();
  jqsdec::reset_for_tests();
  jqrw = jqrw_record{};
  solver_reset_for_tests();
  solution_records_reset_for_tests();
  solution_file_reset_for_tests();
  solver::install();
  run_file_records_reset_for_tests();
  run_file_names::reset_for_tests();
  run_facts_reset_for_tests();
  aritherror::reset_for_tests();
  services_standins_reset_for_tests();
  // A plain global: without this, a value left by one test would carry over into the next.
  xqbas1::numassfailpos = 0;
  loop_blocks::reset_for_tests();
  mapping_methods::reset_for_tests();
  mapping_standins_reset_for_tests();
  statement_timing::reset_for_tests();
  statement_memory_reset_for_tests();
  jqxqcom1::tpcsvr = jqxqcom1::tcsmvc = jqxqcom1::topeqoccinfo = jqxqcom1::topvcoccinfo = 0;
  option_records_reset_for_tests();
  lu_settings_reset_for_tests();
  kqmanref::reset_for_tests();
  manual::install();
  // Unlike the other resets here, this one takes an argument, the registry of the fenmor store, so
  // this function can only be linked into a program that has that store.
  store_registry::reset_for_tests(fenmor_store::registry);
  // Set directly, as fresh_tables_state does, in addition to the call of tables_reset_for_tests
  // above.
  xqbas1::usedoubleu = false;
  model_store::install();
  // Needed as an argument by the two calls below; it is local, so its text ends with this
  // function.
  ErrorText e;
  // Comes before the two settings below, since defaults applied after them could replace the
  // values they set.
  kqstrt_defaults(e);
  kqssil(false, e);
  kqsstp(false);
}

}  // namespace test_support
