// The simulation folder's hooks in the folders beneath: the step solver's shock shares of a pass,
// the Newton correction variable's shock, and the value copy that ranked sets read.
#include "solver/install.hpp"

#include "lu/hooks.hpp"
#include "runtime/hooks.hpp"
#include "solver/newton_shock.hpp"
#include "solver/shock_partition.hpp"
#include "solver/value_copies.hpp"

namespace solver {
void install() {
  lu_hooks::xqpshk = &xqpshk;
  lu_hooks::xqnwsh = &xqnwsh;
  runtime_hooks::xqcuvtv = &xqcuvtv;
}
}  // namespace solver
