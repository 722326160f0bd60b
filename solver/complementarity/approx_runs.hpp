// Switching a complementarity simulation between its approximate and accurate runs (xqcppr), the
// closure lists of a later approximate subinterval (xqcpep) and the step length of the approximate
// run (xqcprs).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

// The settings of the user's run that xqcppr keeps from the first approximate subinterval until the
// accurate run restores them.
namespace xqcppr_saved {
inline std::int32_t nstep = 0;   // total steps over the user's multi-step calculations
inline std::int32_t nmstp0 = 0;  // nmstps
inline bool extra0 = false;      // extrapolation
inline bool dowr0 = false;       // writes done
inline bool dods0 = false;       // displays done
void reset_for_tests();
}  // namespace xqcppr_saved

// which "approx": the settings of an Euler run of cpstar steps (the user's total when cpstar is not
// positive), no extrapolation or automatic accuracy; which "accurate": the user's settings back.
void xqcppr(std::string_view which,
            std::int32_t cpstar,  // "complementarity steps_approx_run", -1 when not given
            bool cpskac,          // the accurate run is skipped
            FixedText<6>& method,
            std::int32_t nsint,
            std::int32_t& nmstsl,
            std::int32_t dmstsl,
            FArrayView<std::int32_t, 1> mstsl,  // size dmstsl: steps of each calculation
            std::int32_t& nmstps,
            bool& extrap,
            bool& autacc,
            bool& svef,
            bool dsalls,  // displays wanted at all steps
            bool wtalls,  // writes wanted at all steps
            bool& dowr,
            bool& dods,
            bool dolev,   // levels results are calculated
            bool usoebc,  // an existing Equations and BCV file is used
            std::int32_t ksinta,
            ErrorText& errmes);

// The closure counts and lists, and the shock counts and list, from the per-column copies cpxnap
// ("x" exogenous, "n" endogenous) and cpshap ("y" shocked, "n" not) of the Command file's closure.
void xqcpep(std::int32_t mmncol,
            TextArrayView cpxnap,  // size mmncol
            TextArrayView cpshap,  // size mmncol
            std::int32_t mmncvc,
            std::int32_t numcvc,
            FArrayView<const std::int32_t, 1> cvcncp,  // components of each condensed variable
            std::int32_t mmlist,
            FArrayView<std::int32_t, 1> excmp,
            FArrayView<std::int32_t, 1> endcmp,
            std::int32_t& texlst,
            FArrayView<std::int32_t, 1> exlst,  // size mmlist
            std::int32_t& tndlst,
            FArrayView<std::int32_t, 1> endlst,  // size mmlist
            FArrayView<std::int32_t, 1> shcomp,
            std::int32_t& tshlst,
            FArrayView<std::int32_t, 1> shlst,  // size mmlist
            std::int32_t mmdebg,
            FArrayView<const std::int32_t, 1> debg,
            ErrorText& errmes);

// After a step of the approximate run: accept it and set the next step's length, or (cprdos) set the
// shorter or slightly longer length with which it is redone.
void xqcprs(bool cprdos,
            bool& cprds2,
            bool cpskac,
            std::int32_t nsubto,
            std::int32_t& lfnowr,  // logical-file number open for writing
            double& cpslen,
            double& cpsdon,
            double& cpstot,
            double cpslor,  // the standard step length
            double& cpslfr,
            float cpslmf,   // smallest fraction one redo may shorten a step by
            bool strhs,     // right-hand-side entries are stored on ewkun
            std::int32_t& strhnz,
            std::int32_t ewkun,
            std::int32_t mmdebg,
            FArrayView<const std::int32_t, 1> debg,
            ErrorText& errmes);
