// The run-time services' hooks in lower folders: the echo lines of a block's entry counts (sparse
// LU), the arithmetic-error report and the run files completed at a fatal error (run-time base),
// and the coefficient values that the Command-file readers take for shocks and levels.
#include "runtime/install.hpp"

#include "base/hooks.hpp"
#include "cmf/hooks.hpp"
#include "lu/hooks.hpp"
#include "runtime/runfiles/file_closing.hpp"
#include "runtime/services/arith_error_report.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/value_writer.hpp"

namespace runtime {

void install() {
  lu_hooks::jqecnz = &::jqecnz;
  lu_hooks::xqenz2 = &::xqenz2;
  base_hooks::xqier = &::xqier;
  base_hooks::mark_completed_files = &::mark_completed_run_files;
  cmf_hooks::xqwcvva = &::coefficient_part_values;
  cmf_hooks::xqccuvv = &::coefficient_all_values;
}

}  // namespace runtime
