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

namespace {
// The master's Command-file name from the servant's job file.
void master_cmf_name(FixedText<512>& name, ErrorText& errmes) {
  std::int32_t ksint = 0, ksinta = 0, lhsnz1 = 0, mmnz = 0, mmnz1 = 0, mmnz2 = 0;
  double sidone = 0, silen = 0, sitot = 0;
  bool use48 = false, cpdoac = false, psp1 = false;
  xqrjsl("cmffile", 0, ksint, ksinta, sidone, silen, sitot, lhsnz1, use48, mmnz, mmnz1, mmnz2, cpdoac, psp1, errmes);
  name = mslave::mastercmffile.view();
}
}  // namespace

namespace solver {
void install() {
  lu_hooks::xqpshk = &xqpshk;
  lu_hooks::xqnwsh = &xqnwsh;
  runtime_hooks::xqcuvtv = &xqcuvtv;
  base_hooks::xqcmsf = &xqcmsf;
  base_hooks::stop_servants = &mslave_methods::stopallslavejobs;
  runtime_hooks::xqpcuv = &xqpcuv;
  runtime_hooks::master_cmf_name = &master_cmf_name;
  runtime_hooks::masterdeleteslaveworkfiles = &mslave_methods::masterdeleteslaveworkfiles;
  runtime_hooks::xqutca = &xqutca;
}
}  // namespace solver
