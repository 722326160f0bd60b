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
#include "solver/accuracy_state.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/newton_standins.hpp"
#include "solver/organiser_records.hpp"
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
namespace orsng {
inline bool orsing = false, stsgse = false;
}  // namespace orsng
// vqinc1, delnewtl: solver/organiser_records.hpp; psimmod1, prelim: runtime/services/pass_flags.hpp;
// xqslc2 (delete the new SLC file): solver/complementarity/run_records.hpp.

// Program kind and the settings of the command line that later services read.
namespace xqbas1 {
// isxqprog, ispaluno: runtime/services/services_standins.hpp.
inline FixedText<512> axsfil, axtfil;
// The face-number limits of the command line: solver/accuracy_state.hpp.
}  // namespace xqbas1

// Servant state (the flags the base reads are in base/run/shared_state.hpp).
namespace mslave {
inline std::int32_t thisslavekmstsl = 0;
inline FixedText<512> thisslaveworkdir, thisslaverunningfile, thisslavesetinfofile, thisslaveslcinfofile,
    thisslavetopsolfile, thisslaveoutputfile, thisslavejobinfofile, thisslavecmffile,
    thisslaveswkfile, thisslavepwkfile, thisslavesbtfile, thisslavebcvfile,
    thisslaveiwkfile, thisslaveensfile, thisslavepnsfile, thisslave_slavestopfile, thisslave_masterstopfile;
inline FixedText<512> slaveswkshortname, slavepwkshortname, slavesbtshortname, slavebcvshortname,
    slaveiwkshortname, slaveensshortname, slavepnsshortname, slavexqmnzworkshortname;
}  // namespace mslave
namespace mslave_methods {
// The servant's short file names: "servant-output" with each kind's suffix.
void slaveshortnames(ErrorText& errmes);
// Creates the running file (one line "Running"); a file that cannot be made is "E-Could not open
// Servant Running file".
void writeslaverunningfile(ErrorText& errmes);
}  // namespace mslave_methods

// Puts every record above back to its first value (tests only).
void main_standins_reset_for_tests();
