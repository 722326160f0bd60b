// Backsolve and combination of a pass: every solved column (the subtotals first, the cumulative
// column last) turned into the full step solution and combined into the running solution of the
// multi-step calculation; in the extrapolation and closing calculations the stored solutions
// extrapolated instead, and after the last subinterval the results written to the Solution file.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/error_text.hpp"
#include "model/main/run_frame.hpp"

namespace backsolve {

// The columns in the order they are handled: 2, 3, ..., nsubto + 1, then 1.
std::vector<std::int32_t> column_order(std::int32_t nsubto);

// The routines of the phase that tests replace with recorders.
struct Services {
  void (*xqcmst)(ErrorText& errmes);  // the results to the Solution file
  void (*read_base_values)(ErrorText& errmes);  // the coefficients' base values (xqrwcv "r", "b")
};
Services default_services();
inline Services services = default_services();

// The phase (run_frame::Phases::backsolve); after it the update pass, the end of the pass, or
// (a calculation given to a servant) the next calculation.
run_frame::Next phase();

void reset_for_tests();

}  // namespace backsolve
