// Run-wide records that the start of the main program gives their first values but that later
// folders own (the step solver, the multi-step control and servants, the run files, complementarity
// and Newton settings, the memory plan). Each owner moves its records into its own folder and this
// header then includes that one instead.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/run/shared_state.hpp"
#include "cmf/option_records.hpp"
#include "lu/driver_records.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "results/solution_records.hpp"
#include "cmf/run_records.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "solver/accuracy_state.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/newton_standins.hpp"
#include "solver/organiser_records.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/shock_checks.hpp"
#include "solver/value_copy_standins.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/xqincf.hpp"
#include "tables/xqmemwf.hpp"


namespace dolevl {
inline bool dolev = true;
}  // namespace dolevl
namespace cinril {
inline bool cinri = false;
}  // namespace cinril
// vqinc1, delnewtl: solver/organiser_records.hpp; psimmod1, prelim: runtime/services/pass_flags.hpp;
// xqslc2 (delete the new SLC file): solver/complementarity/run_records.hpp.

// Program kind and the settings of the command line that later services read.
namespace xqbas1 {
// isxqprog, ispaluno: runtime/services/services_standins.hpp.
inline FixedText<512> axsfil, axtfil;
// The face-number limits of the command line: solver/accuracy_state.hpp.
}  // namespace xqbas1

// Servant state and file routines: solver/servants/mslave.hpp.

// The run-time switches of the statement services (runtcs, runtss, runtsz):
// runtime/services/pass_flags.hpp; the figures of accuracy of a single-precision real.
namespace vqinc1 {
inline std::int32_t machf = 6;
}  // namespace vqinc1
namespace psimmod1 {
inline bool pgdopostsim = false;  // the model has post-simulation statements this run can do
}  // namespace psimmod1
// jqxqcom1::haveconvertediinstosums ("CITS"): runtime/sets/mapping_standins.hpp.
namespace delnewti {
inline std::int32_t delnewti = -1;  // variable number of "$del_Newton", -1 when absent
}  // namespace delnewti

// Puts every record above back to its first value (tests only).
void main_standins_reset_for_tests();
