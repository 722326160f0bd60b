// The step solve of a pass: memory given back before the solve, the top of the Solution file, the
// step solver under the singular-system handling and what it reported, the CPU lines, the left-hand
// side and coefficients restored, and the servants started after the first solve (or, in a servant,
// its first-step solution taken from its master's files).
#pragma once

#include <string_view>

#include "base/core/error_text.hpp"
#include "model/main/run_frame.hpp"

namespace step_solve {

// The routines of the phase that tests replace with recorders.
struct Services {
  void (*xqssim)(std::string_view action, ErrorText& errmes);  // the top of the Solution file
  void (*xqeqb)(ErrorText& errmes);                              // the step solver with the run's values
  void (*xqcpsc)(std::string_view action, ErrorText& errmes);    // complementarity states
  void (*servant_files)(ErrorText& errmes);  // the master's files for its servants (xqwfsl)
  void (*xqstsl)(std::int32_t j, ErrorText& errmes);             // starts the servant of calculation j
};
Services default_services();
inline Services services = default_services();

// The name of the special error handling that lets a singular system come back to the phase.
inline constexpr std::string_view singular_handling = "xqvqeqb1_sing";

// The phase (run_frame::Phases::step_solve).
run_frame::Next phase();

// A servant's first step in its own calculation: the rest of its job file (sidone, silen, sitot, the
// master's sizes and its first-step solution), the shocks of its calculation, then the backsolve.
run_frame::Next servant_first_step();

// The frame's reading of a servant's job file (run_frame::Phases::xqrjsl): "ksint" gives the
// servant's subinterval and attempt and the master's sidone, silen and sitot for it.
void servant_job(std::string_view action);

// Deletes every file masterslavefilenames named for the servant of calculation j (the work
// directory may be left from an earlier run); a file that stays stops the run.
void clear_servant_files(std::int32_t j);

void reset_for_tests();

}  // namespace step_solve
