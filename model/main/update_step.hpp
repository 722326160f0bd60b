// The update pass of a step: the servant checks, the version of the updated data it writes, the
// updated data files, the model's update groups with the test of contsi after each, the command-line
// failure switch, the Data Work file and the new SLC file given up.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "model/main/run_frame.hpp"

namespace update_step {

// The version of the updated data a pass writes: 4 + kmstsl (extrap) or 2 on the last pass of the
// calculation, else 3 on odd and 4 on even passes.
std::int32_t updated_version(std::int32_t kstepa, std::int32_t npassa, std::int32_t kmstsl, bool extrap);

// The servant services of the phase (tests put recorders in their place).
struct Services {
  void (*master_checks)(ErrorText& errmes);           // xqmsse, and xqmwsf when a servant asks to stop
  bool (*servant_must_stop)(ErrorText& errmes);       // xqslst
};
Services default_services();
inline Services services = default_services();

// The phase (run_frame::Phases::updates); after it the end of the step, or (no update needed) the end
// of the pass.
run_frame::Next phase();

void reset_for_tests();

}  // namespace update_step
