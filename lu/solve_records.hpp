// Records of the step solve that later folders read: the singular-LHS flag (xqsin1), the count of equations
// found not satisfied accurately (wqwens) and the whole-run maxima of the residual ratios per size class (xqbas1).
#pragma once

#include <cstdint>

namespace wqwens {
inline std::int32_t nwens = 0;  // equations found not satisfied accurately, over the run
}  // namespace wqwens

// Set by the LHS checks and the LU return-code judging before they stop for a singular or empty LHS.
namespace xqsin1 {
inline bool lhsing = false;  // the LHS matrix is singular
}  // namespace xqsin1

// Complementarity states of the previous step (owned by the multi-step control).
namespace cplog9 {
inline bool cpstatechprevstep = false;  // a complementarity state changed in the previous step
}  // namespace cplog9

namespace xqbas1 {
inline float maxresidrat1wholesim = 0.0f;  // sums of absolute terms of at least 1
inline float maxresidrat2wholesim = 0.0f;  // 0.01 to 1
inline float maxresidrat3wholesim = 0.0f;  // 1e-5 to 0.01
}  // namespace xqbas1

// The complementarity runs in progress: the accurate one takes its shocks from "SHCI", not "SHOC".
namespace cplog1 {
inline bool cpdoac = false;  // the accurate run
inline bool cpdoap = false;  // the approximate run
}  // namespace cplog1
namespace cplog1a {
inline bool cpfstpasdoneaccrun = false;  // the first pass of the accurate run is done
}  // namespace cplog1a
namespace cplog7 {
inline bool cpskac = false;  // the accurate run is skipped
}  // namespace cplog7

void solve_records_reset_for_tests();
