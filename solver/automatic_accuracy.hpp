// Automatic accuracy: the verdict on one subinterval attempt with the length of the next or of the
// redo (xqacok), and the start-up check of settings it cannot work with (xqcaa).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

using AutI1 = FArrayView<const std::int32_t, 1>;

// dnpfig and vnpfig(0..mmfig): data values and solution components agreeing to exactly k figures.
// sidone, silen and sitot are fractions of the whole simulation (see the header comment of each
// in the code). accok: accepted; accstp: the run must stop (the convergence check ends it). The
// aafl* flags are the command-line tests that make an accurate subinterval fail once.
void xqacok(std::int32_t ksint, std::int32_t ksinta, char acctst, std::int32_t accfig, float accpc, double& sidone,
            double& silen, double& sitot, std::int32_t mmres, AutI1 dsum, AutI1 vsum, std::int32_t mmfig,
            AutI1 dnpfig, AutI1 vnpfig, std::int32_t mbncol, std::int32_t tbcol, FArrayView<float, 1> endsol,
            FArrayView<float, 1> pndsol, std::int32_t mmdebg, AutI1 debg, bool slxop, std::int32_t slxun,
            bool rtsiok, float minsil, char minsfl, bool& accok, bool& accstp, std::int32_t nsubto,
            std::int32_t pnsun, bool pnsop, std::int32_t ensun, bool ensop, std::string_view method,
            bool autaccfailsisetcommandline, std::int32_t autaccfailsiintegercommandline, bool& autaccfailsidone,
            bool autaccfailsiasetcommandline, std::int32_t autaccfailsiaintegercommandline,
            bool autaccfaillastsisetcommandline, bool& autaccfaillastsidone, ErrorText& errmes);

// The minimum subinterval length minsil as the run keeps to it: never below the double-precision
// epsilon, the shortest length that still moves the completed fraction (below 1) on. A minimum of 0
// is accepted; kept to, it would let a length redone shorter time after time underflow to 0, and a
// subinterval of length 0, accepted or grown, advances nothing, so that the run would never end.
inline float least_subinterval_length(float minsil) {
  return std::max(minsil, static_cast<float>(std::numeric_limits<double>::epsilon()));
}

// Stops the run when automatic accuracy meets Newton's method, a low-memory option, no final
// updates, or SUP/SSL other than "n".
void xqcaa(bool usenwt, bool lowmem, bool scshm, bool ndewk, bool ucshm, bool usoebc, bool extuf, bool doud, char sup,
           char ssl, ErrorText& errmes);
