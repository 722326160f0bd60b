// The simulation folder's hooks in the folders beneath: the step solver's shock shares of a pass,
// the Newton correction variable's shock, the value copy that ranked sets read, the range test
// of a coefficient's values, the copy of updated values into current ones, and for the end of the
// run the servant's master-stop file and the master's stopping of its servants.
#include "solver/install.hpp"

#include "base/hooks.hpp"
#include "lu/hooks.hpp"
#include "runtime/hooks.hpp"
#include "solver/newton_shock.hpp"
#include "solver/range_tests.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/servants/servant_side.hpp"
#include "solver/shock_partition.hpp"
#include "solver/update_values.hpp"
#include "solver/value_copies.hpp"

namespace solver {
void install() {
  lu_hooks::xqpshk = &xqpshk;
  lu_hooks::xqnwsh = &xqnwsh;
  runtime_hooks::xqcuvtv = &xqcuvtv;
  base_hooks::xqcmsf = &xqcmsf;
  base_hooks::stop_servants = &mslave_methods::stopallslavejobs;
  runtime_hooks::xqpcuv = &xqpcuv;
  runtime_hooks::xqutca = &xqutca;
}
}  // namespace solver
