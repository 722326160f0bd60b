// Lists laid out one after another in one shared vector (csrig, udcvi, fmlhsmapinfo, eqstn,
// csstn, vcstn): where the list of entry K starts, from the lengths of the lists before it.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"

namespace table_lists {

// Sum of lengths(1..n), in 8 bytes (0 for n < 1).
std::int64_t list_total(const FArray<std::int32_t, 1>& lengths, std::int32_t n);

// Start (1-based) of the list of entry k: 1 + lengths(1) + ... + lengths(k-1).
std::int64_t list_start(const FArray<std::int32_t, 1>& lengths, std::int32_t k);

// Stored starts of entries 1..n: starts(1) = 1, starts(i+1) = starts(i) + lengths(i)
// (eqstnp from eqnind, csstnp from csnind, vcstnp from vcnind).
void fill_list_starts(const FArray<std::int32_t, 1>& lengths, std::int32_t n, FArray<std::int32_t, 1>& starts);

}  // namespace table_lists
