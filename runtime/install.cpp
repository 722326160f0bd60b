// The run-time services' hooks in the sparse LU folder: the echo lines of a block's entry counts.
#include "runtime/install.hpp"

#include "lu/hooks.hpp"
#include "runtime/services/matrix_entries.hpp"

namespace runtime {

void install() {
  lu_hooks::jqecnz = &::jqecnz;
  lu_hooks::xqenz2 = &::xqenz2;
}

}  // namespace runtime
