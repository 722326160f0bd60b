// Stand-in for the model tables' switch of double-precision update arrays, until the tables hold it:
// the switch lives with the value copies of the simulation folder, which read it.
#pragma once

#include "solver/value_copy_standins.hpp"  // xqbas1::usedoubleu
