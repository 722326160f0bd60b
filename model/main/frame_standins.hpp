// Records of the run position, run files, display and range-test settings that the run frame and
// the group argument lists refer to, owned by later folders (run files, statement services, step
// solver, multi-step control). Plain records until their owners land; each owner then takes its
// record and this header includes the owner's instead.
#pragma once

#include <array>
#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "lu/driver_records.hpp"  // cpdbl2, cpdbl3
#include "lu/xqmnz.hpp"
#include "results/solution_records.hpp"  // xqsubt1
#include "cmf/run_records.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/pass_flags.hpp"
#include "solver/complementarity/run_records.hpp"
#include "tables/simulation_work.hpp"

// The main program's real work area (passed twice to the formula and update groups).
namespace xqext {
inline std::array<float, 1> area{};
}  // namespace xqext

void frame_standins_reset_for_tests();
