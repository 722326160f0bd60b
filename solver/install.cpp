// The simulation folder's hooks in the folders beneath: the step solver's shock shares of a pass,
// the Newton correction variable's shock, the value copy that ranked sets read and the range test
// of a coefficient's values.
#include "solver/install.hpp"

#include "lu/hooks.hpp"
#include "runtime/hooks.hpp"
#include "solver/newton_shock.hpp"
#include "solver/range_tests.hpp"
#include "solver/shock_partition.hpp"
#include "solver/value_copies.hpp"

namespace solver {
void install() {
  lu_hooks::xqpshk = &xqpshk;
  lu_hooks::xqnwsh = &xqnwsh;
  runtime_hooks::xqcuvtv = &xqcuvtv;
  runtime_hooks::xqpcuv = &xqpcuv;
}
}  // namespace solver
