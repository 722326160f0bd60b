// Stand-in for a service of the extra-statement layer that the set statement calls and that is not
// built yet: the element names of a product of two sets (xqelpr).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// With ELTUN 0 writes the SIZE1 x SIZE2 names of the product of the sets named STNAM1 and STNAM2
// (first elements at STELT1 and STELT2 of STEL, capacity MMEL) from STELT3, the second factor
// varying fastest. Each name is the first factor's element without trailing blanks followed by
// the second's, cut to 12 characters. DONEOK false when two names coincide after the cut: PRBEL1
// the name both became, ORIGPROBELT1 and ORIGPROBELT2 the two clashing elements, PRBEN1 and
// PRBEN2 their numbers within factor PROBSETNO (1 or 2). PRBEL2 is set equal to PRBEL1.
void xqelpr(std::int32_t eltun,
            std::int64_t mmel,
            FArray<FixedText<12>, 1>& stel,
            const FixedText<12>& stnam1,
            const FixedText<12>& stnam2,
            const FixedText<12>& stnam3,
            std::int64_t stelt1,
            std::int64_t stelt2,
            std::int64_t stelt3,
            std::int64_t size1,
            std::int64_t size2,
            bool& doneok,
            FixedText<12>& prbel1,
            FixedText<12>& prbel2,
            std::int64_t& prben1,
            std::int64_t& prben2,
            std::int32_t& probsetno,
            FixedText<12>& origprobelt1,
            FixedText<12>& origprobelt2,
            ErrorText& errmes);
