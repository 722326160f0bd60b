// Ranked sets (xqstrnk) and the reconciliation of set-size bounds with sizes read from a file (xqszub).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// Writes the THISSETSIZE names of the source set (from ORIGSETELAD in STEL, long names in
// vqinc3::longstel at the same places) from RANKEDSETELAD on, ordered by RANKINGVALUES (value i
// belonging to source element i) ascending, or descending with RANKDOWN. MMEL is not consulted:
// the caller has made room.
void xqstrnk(std::int32_t thissetsize,
             bool rankdown,
             std::int32_t origsetelad,
             std::int32_t rankedsetelad,
             std::int32_t mmel,
             FArray<FixedText<12>, 1>& stel,
             FArrayView<const float, 1> rankingvalues,  // thissetsize values
             ErrorText& errmes);

// Checks that the NUMSTF bounds SZUBF found on a file cover the sizes SSZ, then makes the bounds SZUB
// equal to the sizes: all of them with ACTION "e", those of the sets past NUMST with "o". NUMST
// becomes NUMSTF. Arrays of MMNST entries.
void xqszub(std::string_view action,
            std::int32_t mmnst,
            std::int32_t& numst,
            std::int32_t numstf,
            const FArray<std::int32_t, 1>& ssz,
            FArray<std::int32_t, 1>& szub,
            const FArray<std::int32_t, 1>& szubf,
            ErrorText& errmes);
