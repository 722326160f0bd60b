// Stand-in for the model tables' switch of double-precision update arrays, until the tables hold it.
#pragma once

namespace xqbas1 {
// True when the update arrays of the updated coefficients are held in double precision; set at
// start-up like usedoublec and not changed afterwards.
inline bool usedoubleu = false;
}  // namespace xqbas1
