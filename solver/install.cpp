// The simulation folder's hooks in the folders beneath: the step solver's shock shares of a pass and
// the Newton correction variable's shock.
#include "solver/install.hpp"

#include "lu/hooks.hpp"
#include "solver/newton_shock.hpp"
#include "solver/shock_partition.hpp"

namespace solver {
void install() {
  lu_hooks::xqpshk = &xqpshk;
  lu_hooks::xqnwsh = &xqnwsh;
}
}  // namespace solver
