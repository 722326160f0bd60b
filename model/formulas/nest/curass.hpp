// The set CURASS and its size SIZE_CURASS (routines s02029 and s02030), which follow the last nest block
// and continue its numbering: sets 864 to 866 after set 863, subset 3362 after 3361, coefficients 995 and
// 996 after 994, formulas 2029 and 2030 after 2028.
//
// The group runs, in this order: the set statements of sets 864 and 865, the read of coefficient 995,
// s02029, the set statement of CURASS (set 866, which turns the flags into the map), its subset statement,
// and s02030.
#pragma once

#include <cstdint>

#include "model/formulas/nest/nest_template.hpp"
#include "model/frames/formula_frame.hpp"

namespace nest {

inline constexpr int kCurassFormula = 2029, kCurassStatement = 10324, kCurassMrv = 21341;
inline constexpr int kCurassSuperset = 864, kCurassSet = 866, kCurassSubset = 3362;
inline constexpr int kCurassCoef = 995;  // the elements of set 864 equal to 1.0 join CURASS
inline constexpr int kSizeCurassFormula = 2030, kSizeCurassStatement = 10327, kSizeCurassMrv = 21345;
inline constexpr int kSizeCurassCoef = 996;

static_assert(kCurassFormula == formula_number(kBlocks - 1, kMembers - 1) + 1);
static_assert(kCurassSuperset == inp_set(kBlocks - 1, 0) + 1 && kCurassSet == kCurassSuperset + 2);
static_assert(kCurassSubset == sectors_subset(kBlocks - 1) + kSubsetStep);
static_assert(kCurassCoef == share_coef(kBlocks - 1, 0) + 1 && kSizeCurassCoef == kCurassCoef + 1);

// s02029: set formula CURASS, element i of set 864 a member when coefficient 995 at i is exactly 1.0 in
// single precision (a NaN is not). Its flags are written only on a pass that writes membership.
const formula_frame::Row& curass_row();
// s02030: SIZE_CURASS, the integer count of CURASS (set 866), stored in single precision.
const formula_frame::Row& size_curass_row();

}  // namespace nest
