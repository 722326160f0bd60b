// Run records that the own-LU step driver reads and writes and that the step solver, the main program and the
// multi-step control own: store growth requests (nwnz), the pivot threshold (xqpf1::uma28), the validity of
// the second LHS's pivots on the PWK file (xqpiv2lh2), the singular-system switches (orsng), the
// automatic-accuracy report flag (cplog4), the complementarity step lengths (cpdbl2, cpdbl3), the BLAS time of
// a step (tsgemmcpu), the Equations-file LHS switch (xqrun1::usoebc) and the number of shocks (vqinc5::tshock).
#pragma once

#include <cstdint>

namespace nwnz {
inline std::int32_t nwmnz = 0, nwmnz1 = 0;  // store sizes asked for
inline std::int32_t nmnzal = 0;             // enlargements asked for in the run
inline bool nwalnz = false;                 // an enlargement is pending in this attempt
}  // namespace nwnz

namespace xqpf1 {
inline float uma28 = 0.1f;  // pivot threshold U of the sparse LU
}  // namespace xqpf1

namespace xqpiv2lh2 {
inline bool piv2lh2valid = false;  // the "PIV2"/"LH2 " records of the PWK file are valid
}  // namespace xqpiv2lh2

// The classic step's singular-system handling: the equations were modified in this call; the Command file asks
// for the modified equations to be solved ("structurally singular solve modified equations = yes ;").
namespace orsng {
inline bool orsing = false, stsgse = false;
}  // namespace orsng

namespace cplog4 {
inline bool autac0 = false;  // report the share of the simulation done at each fresh factorisation
}  // namespace cplog4

namespace cpdbl2 {
inline double cpslen = 0.0, cpsdon = 0.0, cpstot = 0.0;  // complementarity step length, done, total
}  // namespace cpdbl2
namespace cpdbl3 {
inline double cpslenpreviousstep = 0.0;
}  // namespace cpdbl3

namespace tsgemmcpu {
inline double totalsgemmcpu = 0.0;  // CPU seconds in the dense kernels during the step
}  // namespace tsgemmcpu

namespace xqrun1 {
inline bool usoebc = false;  // the first step takes its LHS from the Equations file
}  // namespace xqrun1

namespace vqinc5 {
inline std::int32_t tshock = 0;  // number of shock values in use
}  // namespace vqinc5

namespace driver_records {
// Every record above back to its first value (tests only).
void reset_for_tests();
}  // namespace driver_records
