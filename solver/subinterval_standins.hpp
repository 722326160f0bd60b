// Stand-ins for run settings the end-of-subinterval routines read and that the simulation tables do
// not hold yet: the totals of the retained-component lists and the required figures of accuracy.
#pragma once

#include <cstdint>

namespace vqinc5 {
inline std::int32_t tcnlst = 0;  // entries of the cumulatively-retained list "CMND"
inline std::int32_t tsxlst = 0;  // entries of the XAC-retained list "SLXR"
}  // namespace vqinc5
namespace vqinc1 {
inline std::int32_t reqf = 0;  // required figures of automatic accuracy (0: none)
}  // namespace vqinc1

void subinterval_standins_reset_for_tests();
