// Equation scaling: row and column factors of the step's left-hand side (Curtis and Reid, through mc29a or,
// under debug switch 74, mc19ax) applied to its entries in place.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// rscal(1..totrow) and cscal(1..totrow) receive the factors themselves (not their logarithms), and
// every entry k becomes rscal(eqrow(k)) x eqcoef(k) x cscal(eqcol(k)). simrw is the scaling routine's
// workspace (at least 5 x totrow). Debug switch 73 reports the spread of the factors; 72 lists them at
// the very first step (kstepa, kmstsl and ksinta all 1).
void xqsim2(std::int32_t mmdebg,
            FArrayView<const std::int32_t, 1> debg,  // mmdebg
            std::int32_t mmnrow,
            std::int32_t totrow,
            std::int32_t lhsnz,
            std::int32_t dsimrw,
            std::int32_t mmnz,
            std::int32_t mmnz1,
            std::int32_t mmnz2,
            std::int32_t kstepa,
            std::int32_t kmstsl,
            std::int32_t ksinta,
            std::int32_t dscal,
            FArrayView<float, 1> rscal,               // dscal, out
            FArrayView<float, 1> cscal,               // dscal, out
            FArrayView<float, 1> eqcoef,              // mmnz1: lhsnz entries, scaled in place
            FArrayView<const std::int32_t, 1> eqrow,  // mmnz
            FArrayView<const std::int32_t, 1> eqcol,  // mmnz2
            FArrayView<float, 1> simrw,               // dsimrw work
            ErrorText& errmes);
