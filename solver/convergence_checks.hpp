// The moving-value statistics of the solution components (xqsmv), the convergence check at the end
// of a subinterval attempt (xqcrmv) and the end-of-run report of equations not satisfied
// accurately (wqrens).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// After a step's backsolve: the movement rate |fulsol(i)| per unit of simulation into this
// subinterval's maximum and weighted mean.
void xqsmv(std::int32_t mbncol, std::int32_t tbcol, FArrayView<const float, 1> fulsol, std::int32_t dimmv,
           FArrayView<float, 1> mvmaxc, FArrayView<float, 1> mvmeac, FArrayView<FixedText<1>, 1> mvxtpc,
           FArrayView<std::int32_t, 1> mvsint, double silen, std::int32_t nstep, std::int32_t kstep,
           std::int32_t kmstsl, std::int32_t ksinta, std::int32_t ksint, ErrorText& errmes);

// After a subinterval attempt: reports components that diverge and moved more than 20 times their
// earlier average, folds this subinterval into the statistics, and ends the run with
// "E-Insufficient accuracy" when automatic accuracy gave up (accstp).
void xqcrmv(bool autacc, bool accok, bool accstp, std::int32_t nsint, std::int32_t ksint, double sidone, double silen,
            std::int32_t numbvc, FArrayView<const FixedText<15>, 1> bvcnam, FArrayView<const std::int32_t, 1> bvcncp,
            std::int32_t dimmv, std::int32_t tbcol, FArrayView<float, 1> mvmaxp, FArrayView<const float, 1> mvmaxc,
            FArrayView<float, 1> mvmeap, FArrayView<const float, 1> mvmeac, FArrayView<std::int32_t, 1> mvsint,
            FArrayView<const FixedText<1>, 1> mvxtpc, ErrorText& errmes);

// The warnings about equations not satisfied accurately (of accepted subintervals only, under
// automatic accuracy); more than 100 leave "E-Too many equations not well satisfied" in errmes.
void wqrens(std::int32_t nwens, bool autacc, std::int32_t nwensalloksubint, std::int32_t nsint, std::int32_t dmstsl,
            std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::int32_t totrow, ErrorText& errmes);
