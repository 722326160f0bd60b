// The check of the results against the shocks after each multi-step calculation, subinterval and
// simulation, with its run-wide problem record (xqcshs), and the choice of the next passes of a
// Newton-corrected simulation (xqnewt).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// The first shock/solution problem of the run and the number found; the main program clears them at
// start-up and reports them at the end.
namespace shsolcheck1 {
inline bool shsolcheckfatalerror = false;
inline float shsolcheckerrorreal = 0.0F;
inline std::int32_t numshsolfatalerrors = 0;
}  // namespace shsolcheck1
namespace shsolcheck2 {
inline std::array<FixedText<80>, 5> shsolcheckmess;
}  // namespace shsolcheck2

// whencalled "endmstsl" (after calculation kmstsl), "endint" (after a subinterval) or "end" (after the
// simulation, which also puts the exact shocks into the shocked components of endsol).
void xqcshs(std::string_view whencalled,
            std::int32_t swkun,
            std::int32_t kmstsl,
            std::int32_t ksint,
            bool pgdocpsim,
            double sidone,
            double silen,
            ErrorText& errmes);

// After each pass: whether the next pass is a normal step (dostep), its Newton letter newtan ("u"
// usual shocks, "c" with a correction, "n" correction only) and the corrections to add (newtca,
// also added to npassa).
void xqnewt(bool isextp,
            bool doeq,
            bool& dostep,
            bool usenwt,
            char& newtan,
            std::int32_t& newtca,
            std::int32_t kstepa,
            std::int32_t& npassa,
            std::string_view method,
            std::int32_t kmstsl,
            std::int32_t nmstsl,
            std::int32_t ksint,
            std::int32_t nsint,
            bool prelim,
            bool pgdsim,
            ErrorText& errmes);

// The records above back to their first values (tests only).
void shock_checks_reset_for_tests();
