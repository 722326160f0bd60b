// Updated values by solution method (xquda2, xquda2dbl) and the copy of updated values into current
// ones (xqutca, xqutcall).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// ux holds the change on entry and the updated value on exit: Euler (and the first pass of midpoint
// and Gragg) cx + change; midpoint and Gragg from pass 2 on the leapfrog p + 2 change, Gragg's final
// pass (kstep > nstep) (cx + p + change) / 2, p the values stored in the Data Work file at dwkpos.
// Those are read in the precision they were written in (double when xqbas1::usedoublec is set) and
// then brought to the precision of the arrays. Debug switch 11 floors a percentage update ("p") at
// cx / 100. pcshm false stops with "E-Expect PCSHM true".
void xquda2(std::int32_t dwkun,
            std::int64_t dwkpos,
            std::int32_t kstep,
            std::int32_t nstep,
            std::string_view method,
            std::int64_t totalsizecoeff,  // n
            std::span<const float> cx,    // n current values
            std::span<float> ux,          // n changes in, n updated values out
            bool pcshm,
            char udtype,
            ErrorText& errmes);
void xquda2dbl(std::int32_t dwkun,
               std::int64_t dwkpos,
               std::int32_t kstep,
               std::int32_t nstep,
               std::string_view method,
               std::int64_t totalsizecoeff,
               std::span<const double> cx,
               std::span<double> ux,
               bool pcshm,
               char udtype,
               ErrorText& errmes);

// The updated values of coefficient csno into its current ones (all, or the part argsetno and
// argeltno select, as for xqwcvva). Only an updated real simulation coefficient: otherwise the line
// 'Coefficient is "NAME" - not updated' and the stop "E-Invalid CSNO".
void xqutca(std::int32_t csno,
            bool usearginfo,
            std::span<const std::int32_t> argsetno,  // 15
            std::span<const std::int32_t> argeltno,  // 15
            bool ignorepostsimss,
            std::int32_t numsstouse,
            ErrorText& errmes);
// Every updated coefficient, after the line " [Copying all updated values for use in this pass.]".
void xqutcall(ErrorText& errmes);
