// Stand-ins for simulation-storage arrays that the table services allocate but that belong to
// the simulation storage modules (index names of vqinc5, lists that vqinc1 allocates inside the
// model tables): declared here, once, until those modules land and these move to their owners.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace vqinc5 {
inline std::int32_t mmnin = 0;           // capacity of the index names
inline std::int32_t numin = 0;           // index names in use
inline FArray<FixedText<12>, 1> innam;   // index names of the model's statements
}  // namespace vqinc5

namespace vqinc1 {
inline std::int32_t dcsmvc = 0;        // capacity of csmvc
inline std::int32_t dcsvrs = 0;        // capacity of csvrst
inline std::int32_t dimeqoccinfo = 0;  // capacity of eqoccinfo
inline std::int32_t dimvcoccinfo = 0;  // capacity of vcoccinfo and vcoccsinfo
}  // namespace vqinc1

namespace jqxqcom1 {
inline FArray<std::int32_t, 1> csmvc;       // coefficient-to-variable list
inline FArray<FixedText<1>, 1> csvrst;      // range list of the coefficients' required ranges
inline FArray<std::int32_t, 1> eqoccinfo;   // occurrence information of the equations
inline FArray<std::int32_t, 1> vcoccinfo;   // occurrence information of the variables
inline FArray<std::int32_t, 1> vcoccsinfo;
}  // namespace jqxqcom1

// Frees the arrays above; capacities and counts 0 (tests only).
void reset_simulation_storage_standins_for_tests();
