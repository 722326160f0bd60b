// The end of one multi-step calculation: the shock check, the calculation's elapsed and CPU lines,
// a servant's hand-over; and the marks and accuracy counts the ends of calculations and
// subintervals share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/step_common.hpp"

namespace calculation_end {

// What the ends of calculations and subintervals keep over the run.
struct EndState {
  step_common::Stamp subinterval, calculation;  // taken at the start of each (by the run frame)
  // Accuracy counts of the subinterval: result codes (1..18) and figures agreeing (0..20) of the
  // solution (from its extrapolation) and of the updated data (from theirs).
  std::array<std::int32_t, 18> vsum{}, dsum{};
  std::array<std::int32_t, 21> vnpfig{}, dnpfig{};
  std::int32_t nwensalloksubint = 0;  // equation-accuracy warnings of accepted subintervals
  bool accstp = false;                // automatic accuracy gave up
};
inline EndState es;

// The routines of the phase that tests replace with recorders.
struct Services {
  void (*xqcshs)(std::string_view whencalled, ErrorText& errmes);  // the shock check of this calculation
  void (*xqwslo)(ErrorText& errmes);                               // a servant's output file
};
Services default_services();
inline Services services = default_services();

// The phase (run_frame::Phases::end_of_calculation): on with the next calculation, or the end of
// the run for a servant that has done its own.
run_frame::Next phase();

void reset_for_tests();

}  // namespace calculation_end
