// The end of the run: total CPU, the data files closed, advice on the equations-matrix sizes and the
// memory report, the closing summaries, a structurally singular model and a failed shock/solution check
// made fatal, the largest residual ratio, the new files settled, then the final status line.
#pragma once

#include "model/main/run_frame.hpp"

namespace xqbas1 {
inline float maxresidratwholesim = 0.0f;  // the largest residual ratio of the whole simulation
}  // namespace xqbas1

namespace run_end {

// The end of the simulation (the run frame's end-of-run phase): every step in order, the servant's
// road included. Ends the process.
[[noreturn]] void end_of_simulation();
// A servant told to stop, or whose subinterval is abandoned: from the residual ratio on.
[[noreturn]] void servant_end();
// The step solver's exit after the Solution file's first part, or under the "path" method.
[[noreturn]] void final_exit();

// The phase for the run frame.
run_frame::Next phase();

}  // namespace run_end
