// Per-run statement and coefficient flags (xqirwa, xqmels, xqbpre, xqdaac, xqalanpcv2, xqalanpc),
// the last WRITE to a new data file (xqlssw) and the guard of actual file names (xqcfn).
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"

// Limits of the range-check and assertion warnings: maxima 5, counts 0, 20 failing positions.
void xqirwa(ErrorText& errmes);
// Every set 1..numst whose element status is not "u" becomes "k".
void xqmels(std::int32_t mmnst, std::int32_t numst, FArray<FixedText<1>, 1>& stelst, ErrorText& errmes);
// Start of a preliminary pass: the size totals, coefficient dimensions (1, and -1 for each argument
// position), the subset map's use and every subset's start back to their first values.
void xqbpre(ErrorText& errmes);
// Releases every allocated coefficient.
void xqdaac(ErrorText& errmes);
// For every simulation coefficient (not post-simulation): allocates it unless allocated (doalloc),
// or only re-initialises it (doalloc false).
void xqalanpcv2(bool doalloc, bool doinit, ErrorText& errmes);
void xqalanpc(ErrorText& errmes);

// The last statement that writes to a new data file: over all statements ("wr" and its number, or
// "1 " and 0), then over the extra statements numigo+1..numig (noxssw false when one is found
// there); with isfnlv and no extra such statement "eu" and numig + 1.
void xqlssw(std::int32_t mmnig,
            std::int32_t numig,
            const FArray<FixedText<2>, 1>& igtp,
            const FArray<FixedText<1>, 1>& igpostsim,
            std::int32_t numigo,
            std::int32_t mmnwr,
            const FArray<std::int32_t, 1>& wrfln,
            bool dowr,
            std::int32_t mmnfl,
            const FArray<FixedText<3>, 1>& fltyp,
            const FArray<FixedText<1>, 1>& flfm,
            bool isfnlv,
            FixedText<2>& shactp,
            std::int32_t& shacno,
            bool& noxssw,
            ErrorText& errmes);

// Returns when 1 <= i <= mmnfl, 1 <= k <= 9 and afn(i, k) is not blank; otherwise stops
// ("E-ARG1 problem", "E-ARG2 problem", "E-AFN problem"). A blank name stops with blank_status: an
// internal error unless the caller knows the name is missing because of the user's files.
void xqcfn(std::int32_t mmnfl, const FArray<FixedText<512>, 2>& afn, std::int32_t i, std::int32_t k,
           ErrorText& errmes, std::int32_t blank_status = termination::prog_err_id);
