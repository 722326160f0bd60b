// The exogenous side of one pass: closure and shock letters of every column (shenv), this pass's
// shock shares by column, the map to left-hand-side columns, the cleared right-hand sides and the
// submatrix-needed flags (xqprs).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

using SolverI1 = FArrayView<const std::int32_t, 1>;

// Reads subtotal k of the SBT file as the right-hand sides of the subtotal columns take it: its
// number, description (into sbtdes), list length (tsubli), the numcvc component counts into sbcomp
// and the component list into sblist (of fixed room).
void read_subtotal_shocks(std::int32_t sbtun, std::int32_t k, std::int32_t numcvc, FArrayView<std::int32_t, 1> sbcomp,
                          FArrayView<std::int32_t, 1> sblist, FixedText<77>& sbtdes, std::int32_t& tsubli,
                          ErrorText& errmes);

void xqprs(std::int32_t totrow,
           std::int32_t totcol,
           std::int32_t swkun,  // SWK work file: the total shocks "SHOC" ("SHCI" in the accurate run)
           std::int32_t axtun,
           std::int32_t kstep,
           std::int32_t kstepa,
           std::int32_t nstep,
           std::int32_t ksint,
           std::int32_t nsint,
           std::int32_t nmstsl,
           SolverI1 mstsl,
           std::int32_t kmstsl,
           std::string_view method,
           std::int32_t numcvc,
           SolverI1 cvcncp,      // numcvc: components
           FArrayView<const FixedText<1>, 1> cvctp,    // numcvc
           FArrayView<const FixedText<15>, 1> cvcnam,  // numcvc
           std::int32_t mmlist,
           SolverI1 excmp,
           SolverI1 exlst,
           SolverI1 endcmp,
           SolverI1 shcomp,
           SolverI1 shlst,
           std::int32_t mmshk,
           std::int32_t& tshock,
           FArrayView<float, 1> shock,  // mmshk
           std::int32_t mmnrow,
           FArrayView<float, 2> cumcol,  // mmnrow x (mmsbt+1)
           std::int32_t dim1_mstsol,
           std::int32_t dmstsl,
           FArrayView<float, 3> mstsol,
           std::int32_t mmncol,
           FArrayView<FixedText<1>, 2> shenv,  // mmncol x (mmsbt+1)
           FArrayView<float, 1> xshock,        // totcol
           FArrayView<std::int32_t, 1> lhsmap,
           FArrayView<float, 1> xshoc2,
           FArrayView<float, 1> xshoc3,
           std::int32_t numvc,
           TextArrayView vcstat,                // numvc
           FArrayView<FixedText<1>, 1> smnd,    // numvc
           char newtan,                         // "u", "c" or "n"
           bool autacc,
           double sidone,
           double silen,
           std::int32_t mmdebg,
           FArrayView<const std::int32_t, 1> debg,
           std::int32_t mmsbt,
           std::int32_t nsubto,
           std::int32_t sbtun,  // the subtotals file, read from its start
           FArrayView<std::int32_t, 1> sblist,
           FArrayView<std::int32_t, 1> sbcomp,
           FixedText<77>& sbtdes,
           std::int32_t& tsubli,
           bool fmrhsc,
           bool strhs,
           ErrorText& errmes);
