// Stand-ins for what the value copies need of lower folders not built yet: the program-kind flag
// of module xqbas1 (the update-precision switch is in tables/xqbas1.hpp).
#pragma once

#include <cstdint>

#include "runtime/services/services_standins.hpp"  // xqbas1::isxqprog

// The program-kind flag back to its first value (tests only).
void value_copy_standins_reset_for_tests();
