// The share of the total shocks that one pass of a multi-step calculation (xqpshk) or one whole
// subinterval (xqcpsi) applies: equal levels changes for percentage-change variables, equal parts for
// change variables, the whole value for "n" variables.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// Overwrites shock(1..tshock), the total shocks variable after variable, with this pass's shares.
// axtun, method, mmshk and mmdebg are not used; the Gragg tests read cpch1::meth0. May leave
// "W-Gragg not suitable this shock" in errmes (debug switch 223).
void xqpshk(std::int32_t axtun,
            std::int32_t kstep,   // step within the calculation, nstep+1 for Gragg's final pass
            std::int32_t kstepa,  // pass counter of the calculation
            std::int32_t nstep,
            std::int32_t ksint,
            std::int32_t nsint,
            std::int32_t numcvc,
            FArrayView<const std::int32_t, 1> shcmp,  // numcvc: shocked components per variable
            FArrayView<const FixedText<1>, 1> cvctp,  // numcvc: type letters
            std::int32_t mmshk,
            std::int32_t tshock,
            FArrayView<float, 1> shock,  // in: totals; out: shares
            std::int32_t nmstsl,
            FArrayView<const std::int32_t, 1> mstsl,  // nmstsl step counts
            std::int32_t kmstsl,
            std::string_view method,
            FArrayView<const FixedText<15>, 1> cvcnam,  // numcvc names
            bool autacc,
            double sidone,
            double silen,
            std::int32_t mmdebg,
            FArrayView<const std::int32_t, 1> debg,
            ErrorText& errmes);

// Reads the total shocks ("SHOC" of the SWK unit) into shock, tshock their number, and turns them
// into the share of the subinterval from fraction sidone of length silen.
void xqcpsi(std::int32_t swkun,
            std::int32_t numcvc,
            FArrayView<const std::int32_t, 1> shcomp,
            FArrayView<const FixedText<1>, 1> cvctp,
            std::int32_t mmshk,
            std::int32_t& tshock,
            FArrayView<float, 1> shock,  // mmshk
            double sidone,
            double silen,
            std::int32_t mmdebg,
            FArrayView<const std::int32_t, 1> debg,
            ErrorText& errmes);
