// Swap statements: one swap of two equal-sized groups of components checked and carried out
// (encksw), and the new kind of one side's components with that variable's counts (enchvc).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/closure_model.hpp"

// Swaps the ncmp1 components comm1(skcmp1+1 ..) of variable vname1 (-1: all of them), which must be
// all exogenous or all endogenous, with the ncmp2 components of vname2, which must all be of the
// other kind. Names are looked up as table names, then (with m.levok) as levels names. The flags
// of variable v are subset(sksset+colbf(v)+k). Refusals point at |cmst(cmdnum)|+cmdpos and stop
// with "E-Swap failed"; when the stop returns nothing has changed.
void encksw(std::int32_t mmcomp, std::string_view vname1, std::int32_t skcmp1, I4View comm1, std::int32_t ncmp1,
            std::string_view vname2, std::int32_t skcmp2, I4View comm2, std::int32_t ncmp2, I4View colbf,
            const ClosureModel& m, I4Out endog, I4Out exog, std::int32_t dsset, std::int32_t sksset, FlagsOut subset,
            std::int32_t cmdnum, std::int32_t cmdpos, ErrorText& errmes);

// Sets the flags env(colbf+k) of the ncmp components comp(skcmp+1 ..) (-1: all ncomp) to type and
// moves each between exog and endog ("n": exogenous to endogenous, otherwise the other way).
void enchvc(char type, std::int32_t mmcomp, std::int32_t skcmp, I4View comp, std::int32_t ncmp, std::int32_t ncomp,
            std::int32_t colbf, std::int32_t mmncol, FlagsOut env, std::int32_t& exog, std::int32_t& endog,
            ErrorText& errmes);
