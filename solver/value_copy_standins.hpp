// Stand-ins for what the value copies need of lower folders not built yet: the program-kind and
// update-precision flags of module xqbas1.
#pragma once

#include <cstdint>

#include "runtime/services/services_standins.hpp"  // xqbas1::isxqprog

namespace xqbas1 {
// True when the update arrays of the updated coefficients are held in double precision; set at
// start-up like usedoublec and not changed afterwards.
inline bool usedoubleu = false;
}  // namespace xqbas1

// xqbas1's flags above back to their first values (tests only).
void value_copy_standins_reset_for_tests();
