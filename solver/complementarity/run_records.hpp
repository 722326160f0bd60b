// The complementarity run records: which complementarity run is in progress, the step-redo flags,
// the step-length fractions and the settings kept for the accurate run. Every flag is false and
// every fraction 0 while no complementarity run is in progress (except the option defaults of
// cplog5, cplog6 and cplog8). cplog1, cplog1a, cplog7, the previous-step half of cplog9, cplog4 and the
// step lengths cpdbl2 and cpdbl3 live with the LU folder's records, which the run-time services read too.
#pragma once

#include <array>
#include <cstdint>

#include "base/core/fixed_text.hpp"
#include "lu/driver_records.hpp"  // cplog4 (automatic accuracy), cpdbl2 and cpdbl3 (step lengths)
#include "lu/solve_records.hpp"   // cplog1, cplog1a, cplog7 (runs in progress), cplog9::cpstatechprevstep
#include "runtime/runfiles/run_file_records.hpp"  // xqslc2

namespace cplog2 {
inline bool cprdos = false;  // redo the step just taken
inline bool cpvrsl = false;  // steps of the approximate run may be shortened and redone
}  // namespace cplog2
namespace cplog3 {
inline bool cprds2 = false;  // the redone step changed no state: lengthen it slightly and redo it again
}  // namespace cplog3
namespace cplog5 {
inline bool cprsar = true;  // a step whose states change may be redone ("complementarity redo_steps")
}  // namespace cplog5
namespace cplog6 {
inline bool cpsbef = true;  // state or bound errors stop the run (false: only warn)
}  // namespace cplog6
// cplog7 (the accurate run is skipped): lu/solve_records.hpp.
namespace cplog8 {
inline bool flag = true;  // subtotals are accumulated on the approximate run
}  // namespace cplog8
namespace cplog9 {
inline bool cpstatechthisstep = false;  // a state changed in this step (approximate run)
}  // namespace cplog9
namespace cpdbl1 {
inline double cpslfr = 0.0;  // fraction of the current step after which the first state change happens
}  // namespace cpdbl1
namespace cpch1 {
inline FixedText<6> meth0;  // the solution method as chosen for the run ("euler", "midpt", "gragg")
}  // namespace cpch1
namespace cpch2 {
inline char flag = ' ';  // the approximate solution as a subtotal: blank none, "f" first, or the Command file's letter
}  // namespace cpch2
namespace cpin1 {
inline std::int32_t nmsts0 = 0;                   // multi-step calculations as chosen for the run
inline std::array<std::int32_t, 3> mstsl0{};      // their step counts (1-based: mstsl0_at(k))
inline std::int32_t& mstsl0_at(std::int32_t k) { return mstsl0[static_cast<std::size_t>(k - 1)]; }
}  // namespace cpin1

// xqslc2::delnewslc (the new Solution Coefficients file is deleted at the end):
// runtime/runfiles/run_file_records.hpp.

// Every record above back to its first value (the run start and tests).
void complementarity_records_reset();
