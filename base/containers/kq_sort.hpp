// In-place quick sort of real, 4-byte and 8-byte integer keys with an order array, and kqrank.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Sorts list(1..numbertosort) ascending (descending with rankdown: the exact mirror of the ascending
// result); order(k) is the position before sorting of the key that ends at position k. Not stable.
void kqqsort(std::int32_t numbertosort, bool rankdown, FArrayView<float, 1> list, FArrayView<std::int32_t, 1> order);
void kqqsorti4(std::int32_t numbertosort,
               bool rankdown,
               FArrayView<std::int32_t, 1> list,
               FArrayView<std::int32_t, 1> order);
void kqqsorti8(std::int32_t numbertosort,
               bool rankdown,
               FArrayView<std::int64_t, 1> list,
               FArrayView<std::int32_t, 1> order);

// rankedvalues = rankingvalues sorted; rankedorder2origorder(k) = where rank k's value came from.
void kqrank(std::int32_t numbertorank,
            bool rankdown,
            FArrayView<const float, 1> rankingvalues,     // in, unchanged
            FArrayView<float, 1> rankedvalues,            // out
            FArrayView<std::int32_t, 1> rankedorder2origorder,  // out
            ErrorText& errmes);
