// The closure of the system-initiated complementarity variables (xqcpbc) and the levels values of
// one levels variable out of the packed levels array (xqcplv).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// Marks every component of the condensed system undecided ("u", all excmp and endcmp 0), then sets
// "$del_Comp" and each complementarity's dummy variable exogenous and its expression and
// bound-difference variables endogenous, with a line for each. Stops when the model has
// complementarities and no Command file is used, or such a variable is not in the condensed system.
void xqcpbc(std::int32_t numvc, TextArrayView vcnam, TextArrayView vcstat, std::int32_t numcvc, TextArrayView cvcnam,
            FArrayView<const std::int32_t, 1> cvcncp, FArrayView<std::int32_t, 1> excmp,
            FArrayView<std::int32_t, 1> endcmp, std::int32_t dsset, std::int32_t sksset, FArrayView<char, 1> subset,
            bool iscmdf, ErrorText& errmes);

// rcmemx(rcmxsk+1 .. rcmxsk+ncomp) = the levels values of the levels variable of coefficient csno:
// its components cmpwk1(1..ncomp) with cmpres, else its first ncomp, widened to double precision.
void xqcplv(std::int32_t csno, bool cmpres, std::int32_t ncomp, std::int32_t mmlval, FArrayView<const float, 1> levar,
            std::int32_t drcmx, FArrayView<double, 1> rcmemx, std::int32_t rcmxsk, std::int32_t mmncs,
            FArrayView<const std::int32_t, 1> csdif, std::int32_t mmnvc, std::int32_t numvc, TextArrayView vcstat,
            FArrayView<const std::int32_t, 1> ncp, FArrayView<const std::int32_t, 1> vclev, std::int32_t mmcomp,
            FArrayView<const std::int32_t, 1> cmpwk1, ErrorText& errmes);
