// What the phases of one simulation step share: their messages and stops, their time stamps and
// the step's own values (Newton count, first-step sizes, the way into the end of the step).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace step_common {

// A CPU stamp (seconds) and an elapsed stamp (year, day, seconds).
struct Stamp {
  float cpu = 0.0f;
  std::array<std::int32_t, 3> clock{};
  void take();
  // CPU seconds since the stamp.
  float cpu_since() const;
  // kqrelaps with line1, three blank lines and the stamp.
  void report_elapsed(std::string_view line1) const;
};

// The step's own values, kept between its phases and from step to step.
struct StepState {
  Stamp solve, equations, backsolve;
  float cpu_update = 0.0f;
  std::int32_t newtcn = 0;       // Newton correction steps made so far
  std::int32_t lhsnz1 = 0;       // left-hand-side nonzeros of the first step
  float prevas = 0.0f;           // a servant's first-step sum of absolute right-hand sides
  std::int32_t kept_mmnz = 0, kept_mmnz1 = 0;  // left-hand-side sizes before the solve
  bool tail_only = false;        // the end of the step goes straight to its tail
  std::int32_t visibility = 7;   // window code of started servants
  bool accok = true;             // the last accuracy test passed (the ends of subintervals set it)
};
inline StepState st;

// A whole 1-based array as a read-only view.
template <typename T>
FArrayView<const T, 1> in(const FArray<T, 1>& a) {
  return FArrayView<const T, 1>(a.data(), {FBounds{1, a.size()}});
}
// The debug switches 1..mmdebg.
FArrayView<const std::int32_t, 1> debug_switches();
void say(std::string_view line);
bool debg(int n);
std::string num(std::int64_t v);
// x with the edit descriptor F12.2.
std::string f12_2(float x);
// One line: the trimmed time-and-date stamp followed by marker.
void stamp_line(std::string_view marker);
// Stops the run: text into the error buffer, routine "XQPROG", the error kind given.
[[noreturn]] void program_fatal(std::string_view text);
[[noreturn]] void user_fatal(std::string_view text);
// The last iteration of the calculation loop, which makes no step of its own: the extrapolation
// calculation, or the closing calculation of a run with one multi-step calculation.
bool extrapolation_or_closing();

void reset_for_tests();

}  // namespace step_common
