// The accurate complementarity rerun: after the approximate run of a subinterval, its subtotals
// folded in, the shocks partitioned again, the accurate run's settings restored and the states
// fixed, and the same subinterval started again.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "model/main/run_frame.hpp"

namespace complementarity_rerun {

// The routines of the phase that tests replace with recorders.
struct Services {
  void (*xqarmstsol)(ErrorText& errmes);                   // the multi-step solution read back
  void (*xqpext)(std::int32_t ksubto, ErrorText& errmes);  // one subtotal column of the approximate run
  void (*xqcpsi)(ErrorText& errmes);                       // the subinterval's shocks partitioned again
  void (*xqcpsc)(ErrorText& errmes);                       // the states fixed for the accurate run ("acc")
  void (*wquist)(std::int32_t& count, ErrorText& errmes);  // the subtotal statements read again
  void (*xqalanpcv2)(ErrorText& errmes);                   // the per-coefficient run arrays initialised again
};
Services default_services();
inline Services services = default_services();

// The phase (run_frame::Phases::accurate_rerun); the run frame then takes ksint and ksinta back by
// one and returns to the subinterval head.
run_frame::Next phase();

// The closure and shock lists of a later subinterval's approximate run, from the copies of the
// Command file's closure (run_frame::Phases::xqcpep).
void closure_lists();
// The run settings of the approximate ("approx") or the accurate ("accurate") run, from the run's
// records (run_frame::Phases::xqcppr).
void run_settings(std::string_view which);

void reset_for_tests();

}  // namespace complementarity_rerun
