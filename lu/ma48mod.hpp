// Module ma48mod: the own analyse of the default LU path (transversal, strongly connected blocks, pivots per block)
// leaving the layout that ma48bg and ma48c read, with the transversal, blocks and pivots kept for reuse.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"
#include "lu/m_ma50flo.hpp"
#include "lu/ma50_record.hpp"

namespace ma48mod {

// Kept between calls.
inline bool attempt_reuse = false;            // the next analysis tries the kept transversal, blocks and pivots
inline m_ma50flo::kept_pivots kept;           // the pivots of each block of the kept block structure
inline FArray<std::int32_t, 1> diag_perm;     // n: column matched to row i by the last transversal
inline FArray<std::int32_t, 1> strong_perm;   // n: position k -> index in transversal order
inline FArray<std::int32_t, 1> block_starts;  // first position of each strongly connected block
inline std::int32_t nblock_save = 0;          // number of those blocks (before merging)

// Analyses the n x n matrix of ne entries in a(1:ne), irn(1:ne), jcn(1:ne) (job 1, 2 or 3). On return KEEP, IRN
// and JCN are laid out as ma48a leaves them (lu/ma48_record.hpp); a(1:ne) is unchanged. info(1): 0, +1 duplicates
// or out-of-range entries, +2 numerically rank deficient, -1 m or n < 1, -2 ne < 1, -3 la < 2 ne or a block
// without room, -4 structurally singular (unmatched rows in keep(1..), unmatched columns in keep(m+1..)), -6 a bad
// job. lindepj receives the dependent input columns of the first numerically singular block. Fills xqma48a1 and
// xqma48a2. Reuses the kept transversal, blocks and pivots while attempt_reuse holds.
void ma48a_clean(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la,
                 F1 a,      // la: entries, then work
                 I1 irn,    // la: row indices; out the permuted pattern
                 I1 jcn,    // ne: column indices; out the map
                 I1 keep,   // m + 5n + 3nb + 2
                 CF1 cntl,  // 5
                 CI1 icntl, // 9
                 I1 info,   // 12
                 float& rinfo, FArray<std::int32_t, 1>& lindepj);

// Forgets everything kept (tests only).
void reset_for_tests();

}  // namespace ma48mod
