// The memory-in-use report: all arrays of the run in megabytes, with the equations-matrix store at its
// current (or, when it shares memory, its largest) sizes and the estimates of the memory plan.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Writes the report lines (the detail lines too under debug switch 96 or when errmes holds an "E" text
// on entry, which it gets back unchanged) and brings the allocated coefficient totals up to date.
void xqtmem(bool autacc,
            std::int32_t nsint,
            bool pgdsim,  // a simulation is carried out
            bool svef,    // an Equations file is saved
            std::int32_t mmnz,
            std::int32_t mmnz1,
            std::int32_t mmnz2,
            std::int32_t mmnzbig,
            std::int32_t mmnz1big,
            std::int32_t mmnz2big,
            bool use48,  // MA48 rather than MA28
            std::int32_t lhsnzbig,
            std::int32_t mmdebg,
            FArrayView<const std::int32_t, 1> debg,  // mmdebg
            ErrorText& errmes);
