// Stand-in for a statement service the condensed-system records need and that is not built yet: the
// ordinal of each set among the sets of the simulation part (xqords).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace solver_standins {

// ordsetno(i) = 0 for a post-simulation set ("y"), else the number of "n" flags among stpostsim(1..i);
// any other flag stops with "E-Unexpected STPOSTSIM: " and the flag.
void xqords(std::int32_t mmnst,
            std::int32_t numst,
            FArrayView<const FixedText<1>, 1> stpostsim,  // numst
            FArrayView<std::int32_t, 1> ordsetno,         // numst, out
            ErrorText& errmes);

}  // namespace solver_standins
