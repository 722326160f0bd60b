// The element names of a product of two sets (xqelpr): joined names, shortening of the factors'
// names so that a joined name fits 12 characters, and the clash test of the shortened names.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// Writes the SIZE1 x SIZE2 names of the product of the sets named STNAM1 and STNAM2 (first
// elements at STELT1 and STELT2) from STELT3 on, the first factor's element varying fastest. Each
// name is "part1_part2"; when the longest names of the two factors do not fit 11 characters
// together, one or both factors are shortened to their initial, their element number and their
// name. ELTUN nonzero: the names are records of that direct-access unit. ELTUN 0: they are STEL's
// entries (capacity MMEL; a product that does not fit stops the run) and the long names
// "name1.name2" go to vqinc3::longstel. DONEOK false when the shortened names of a factor clash:
// PROBSETNO (1 or 2) the factor, PRBEN1 < PRBEN2 the element numbers, PRBEL1 and PRBEL2 the
// shortened names as they enter a product name, ORIGPROBELT1 and ORIGPROBELT2 the own names;
// nothing is written then.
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
