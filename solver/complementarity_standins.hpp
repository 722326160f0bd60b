// Stand-in for the complementarity run records (cplog1 itself is with the step solve's records):
// every record holds its "no complementarity run in progress" value until the complementarity
// table and its runs are built.
#pragma once

#include <cstdint>

#include "base/core/fixed_text.hpp"
#include "lu/driver_records.hpp"  // cpdbl2, cpdbl3: the step lengths
#include "lu/solve_records.hpp"  // cplog1: the run in progress

namespace cplog1a {
inline bool cpfstpasdoneaccrun = false;
}  // namespace cplog1a
namespace cplog2 {
inline bool cprdos = false, cpvrsl = false;  // step being redone; steps of variable length
}  // namespace cplog2
namespace cplog3 {
inline bool cprds2 = false;
}  // namespace cplog3
namespace cplog5 {
inline bool cprsar = true;  // subtotal step results are saved for a redone step
}  // namespace cplog5
namespace cplog6 {
inline bool cpsbef = true;
}  // namespace cplog6
namespace cplog7 {
inline bool cpskac = false;
}  // namespace cplog7
namespace cplog8 {
inline bool flag = true;
}  // namespace cplog8
namespace cpdbl1 {
inline double cpslfr = 0.0;  // fraction of a redone step
}  // namespace cpdbl1
namespace cpch1 {
inline FixedText<6> meth0;  // the solution method chosen for the run
}  // namespace cpch1
namespace cpch2 {
inline char flag = ' ';
}  // namespace cpch2

// Every record above back to its first value (tests only).
void complementarity_standins_reset_for_tests();
