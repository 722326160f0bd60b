// Stand-ins for run settings the end-of-subinterval routines read and that the simulation tables do
// not hold yet: the totals of the retained-component lists.
#pragma once

#include <cstdint>

#include "cmf/run_records.hpp"  // vqinc1::reqf, the required figures of accuracy

namespace vqinc5 {
inline std::int32_t tcnlst = 0;  // entries of the cumulatively-retained list "CMND"
inline std::int32_t tsxlst = 0;  // entries of the XAC-retained list "SLXR"
}  // namespace vqinc5

void subinterval_standins_reset_for_tests();
