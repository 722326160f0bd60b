// The step's right-hand sides: the shocks that fall on this step (read from the shock work file and
// partitioned, or a Newton correction) times the shocked columns of the equations matrix, one column
// for the whole shock and one per subtotal (xqsim1), one such column (xqstrh).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace lu_rhs {
using I1c = FArrayView<const std::int32_t, 1>;
using F1c = FArrayView<const float, 1>;
using Shenv = FArrayView<const FixedText<1>, 2>;  // (mmncol, nsubto+1): "s" marks a shocked column
}  // namespace lu_rhs

// Forms cumcol(:, 1..nsubto+1) of the current calculation and, at the first step of the first of several
// calculations, mstsol(:, 1..nsubto+1, k) of calculations k = 2 and 3. With lhrhdn (the right-hand sides
// were formed while the equations were built) it does nothing, unless rustp1 (the first step's
// decomposition is reused) at that first step. newtan: "u" the step's share of the shocks, "c" that and
// the Newton shock, "n" the Newton shock alone, anything else the shocks as read. Changes shock, cumcol
// and mstsol. The Newton-correction count and the subtotal descriptions of the step driver's call are
// not needed here and not passed.
void xqsim1(bool lhrhdn,
            bool rustp1,
            std::int32_t kstep,
            std::int32_t kstepa,
            std::int32_t kmstsl,
            std::int32_t nmstsl,
            std::int32_t dmstsl,
            lu_rhs::I1c mstsl,                          // steps of each calculation
            std::int32_t nstep,
            std::int32_t ksint,
            std::int32_t nsint,
            std::int32_t numcvc,
            FArrayView<const FixedText<1>, 1> cvctp,    // numcvc: variable types
            FArrayView<const FixedText<15>, 1> cvcnam,  // numcvc: variable names
            std::string_view method,                    // 6 characters
            lu_rhs::I1c cvcncp,                         // numcvc: components per variable
            std::int32_t swkun,                         // the shock work file
            std::int32_t axtun,
            std::int32_t mmshk,
            std::int32_t mmcomp,
            std::string_view newtan,
            bool autacc,
            double sidone,
            double silen,
            std::int32_t mmdebg,
            lu_rhs::I1c debg,  // mmdebg
            std::int32_t mmnz,
            std::int32_t mmnz1,
            std::int32_t mmncol,
            std::int32_t mbncol,
            std::int32_t totcol,
            std::int32_t mmnrow,
            std::int32_t totrow,
            FArrayView<float, 1> eqcoef,        // mmnz1: entries sorted by column
            lu_rhs::I1c eqrow,                  // mmnz: their rows
            lu_rhs::I1c colptr,                 // mmncol+1: column starts
            std::int32_t mmlist,
            std::int32_t tshock,
            FArrayView<float, 1> shock,         // mmshk, tshock in use
            lu_rhs::I1c shcomp,                 // numcvc: shocked components per variable
            std::int32_t tshlst,
            lu_rhs::I1c shlst,                  // mmlist: shocked component numbers
            FArrayView<float, 2> cumcol,        // (mmnrow, mmsbt+1), out
            FArrayView<float, 3> mstsol,        // (mbncol, mmsbt+1, dmstsl), out
            std::int32_t mmsbt,
            std::int32_t nsubto,
            lu_rhs::Shenv shenv,
            ErrorText& errmes);

// Column ksubto (1..nsubto+1) of cumcol when kmstsl is 1, of mstsol(:, :, kmstsl) otherwise: the sum over
// the shocked columns j (shenv(j, 1) "s", the i-th such column taking shock(i)) that also belong to
// column set ksubto (shenv(j, ksubto) "s") of shock(i) x entry, into the entry's row. More shocked
// columns than the tshock shocks is an internal stop before anything is changed.
void xqstrh(std::int32_t mmshk,
            std::int32_t tshock,
            lu_rhs::F1c shock,  // mmshk
            std::int32_t mmnrow,
            std::int32_t totrow,
            std::int32_t mmncol,
            std::int32_t totcol,
            std::int32_t mbncol,
            std::int32_t mmsbt,
            std::int32_t nsubto,
            std::int32_t ksubto,
            lu_rhs::Shenv shenv,
            std::int32_t dmstsl,
            std::int32_t nmstsl,
            std::int32_t kmstsl,  // the target calculation
            std::int32_t mmnz,
            lu_rhs::I1c eqrow,
            std::int32_t mmnz1,
            lu_rhs::F1c eqcoef,
            lu_rhs::I1c colptr,
            FArrayView<float, 2> cumcol,
            FArrayView<float, 3> mstsol,
            ErrorText& errmes);
