// The run-time services' hooks in lower folders: the echo lines of a block's entry counts (sparse
// LU) and the arithmetic-error report (run-time base).
#include "runtime/install.hpp"

#include "base/hooks.hpp"
#include "lu/hooks.hpp"
#include "runtime/services/arith_error_report.hpp"
#include "runtime/services/matrix_entries.hpp"

namespace runtime {

void install() {
  lu_hooks::jqecnz = &::jqecnz;
  lu_hooks::xqenz2 = &::xqenz2;
  base_hooks::xqier = &::xqier;
}

}  // namespace runtime
