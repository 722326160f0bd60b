// Which statements run in a pass: xqrftd sets every statement's run flag doig
// and every coefficient's need flag cscalc before the pass starts.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace pass_statements {
using FlagView = FArrayView<const FixedText<1>, 1>;
using I4InView = FArrayView<const std::int32_t, 1>;
}  // namespace pass_statements

// Works backwards from what the pass must produce (equations, updates, levels
// results, range tests, outputs): the coefficients needed are marked "y" in
// cscalc, the statements that make them get "y" in doig. Reads the pass state
// of vqinc1 (prelim, dopre), psimmod1 (postsimpass1..3) and the complementarity
// records; pgdms and usoebc are taken and not used. Every stop is a program
// error of routine "XQRFTD".
void xqrftd(bool doalli, std::int32_t axtun, std::string_view inrtst, std::int32_t kstep, std::int32_t kmstsl,
            std::int32_t ksint, bool dowr, bool dods, bool doas, bool wtalls, bool dsalls, bool pgdsim, bool doeq,
            bool pgdms, bool usoebc, std::int32_t numigo, bool dodso, bool dowro, bool doaso, bool alluc1, bool alluc2,
            std::int32_t numucs, bool slcasc, std::int32_t mmnvc, std::int32_t numvc,
            pass_statements::FlagView smnd,    // per variable
            pass_statements::I4InView ncsmvc,  // per variable
            std::int32_t dcsmvc,
            pass_statements::I4InView csmvc,  // the variables' lists one after another
            bool dolev,
            pass_statements::I4InView vclev,  // per variable
            std::int32_t mmncs, std::int32_t numcs,
            pass_statements::FlagView csnud,     // per coefficient
            FArrayView<FixedText<1>, 1> cscalc,  // out, per coefficient
            pass_statements::I4InView csmpdm, pass_statements::I4InView csmpcd, FArrayView<const bool, 1> csow,
            pass_statements::FlagView cspostsim, FArrayView<const FixedText<2>, 1> csmptp, std::int32_t mmnig,
            std::int32_t numig, FArrayView<const FixedText<2>, 1> igtp, pass_statements::I4InView ncsrig,
            std::int32_t dcsrig, pass_statements::I4InView csrig, pass_statements::FlagView igpostsim,
            FArrayView<FixedText<1>, 1> doig,  // out, per statement
            pass_statements::I4InView igtbn, std::int32_t mmnwr,
            pass_statements::FlagView wrvltp,  // per write
            std::int32_t mmnfm,
            pass_statements::FlagView fmhasras,  // per formula
            pass_statements::FlagView fmhasrandom, ErrorText& errmes);

// xqrftd over the model tables of module jqxqcom1 (the main program's call before every pass).
void xqrftd_model_tables(bool doalli, std::int32_t axtun, std::string_view inrtst, std::int32_t kstep,
                         std::int32_t kmstsl, std::int32_t ksint, bool dowr, bool dods, bool doas, bool wtalls,
                         bool dsalls, bool pgdsim, bool doeq, std::int32_t numigo, bool dodso, bool dowro, bool doaso,
                         bool alluc1, bool alluc2, std::int32_t numucs, bool slcasc, bool dolev, ErrorText& errmes);
