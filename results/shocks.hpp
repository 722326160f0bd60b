// The shocks of a simulation (xqshk): read, checked for the variable types, zero shocks dropped,
// the Newton shock added, saved with the closure on the SWK work file, and the complementarity
// flags of the exogenous and shocked columns made.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// The shocks of the condensed system into vqinc1::shcomp, vqinc5::shlst/tshlst and
// vqinc5::shock/tshock, from the shock statements of the Command file in memory (kqcm) or, without
// a Command file, from the component chooser and wqshk (unit shun). A file open for the model's
// WRITE statements (lfnowr, form lffowr, unit wrun, status column wrfsno) is closed first. wrshk:
// append the SHOC, OREX, ORND, SHCK and SHCI records to the SWK file on swkun.
void xqshk(std::string_view caller, std::int32_t swkun, bool szendn, std::int32_t numucs, std::int32_t npassa,
           std::int32_t shun, bool pgdocp, std::int32_t nsint, bool autac0, bool ssinav, std::int32_t& lfnowr,
           std::span<char> lffowr, std::int32_t wrun, std::int32_t wrfsno, bool wrshk, bool autshk, bool usenwt,
           ErrorText& errmes);
