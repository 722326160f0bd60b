// Module ma48mod: the own analyse of the default LU path (transversal, strongly connected blocks, pivots per block)
// leaving the layout that ma48bg and ma48c read, with the transversal, blocks and pivots kept for reuse.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/farray.hpp"
#include "lu/m_ma50flo.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma50_record.hpp"

namespace ma48mod {

// The entries of the last analysis arranged in block order, kept so that an analysis of the same pattern (every
// entry's row and column as given before, in the same order) takes its final layout without building the column
// lists, testing the kept transversal and blocks, arranging the entries and ordering them again. Only a square
// pattern given column after column without duplicate or out-of-range entries, whose places fill irn(1:ne), is kept.
// The pivot search reads only its blocks' entries and the triangular blocks' diagonals, which are placed from the
// entries listed for them; when every block's column order comes out as the one the final places were made with,
// the final rows follow from the given rows, the final places and the rows' final positions, else the arranged
// places are found from the final ones through the kept column orders and the entries ordered afresh.
struct kept_arrangement {
  bool valid = false;
  std::int32_t taken = 0;                   // the analyses that took it since it was made
  std::int32_t n = 0, ne = 0, minblk = 0;   // the order, the entries and the least block order it was made with
  std::vector<std::int32_t> col_start;      // n + 2: column c's entries are col_start[c] .. col_start[c + 1] - 1
  std::vector<std::int32_t> given_rows;     // ne + 1 (index 0 unused): irn(1:ne) as given
  std::vector<std::int32_t> final_place;    // ne + 1 (index 0 unused): each entry's place in the final layout
  std::vector<std::int32_t> source;         // in block order, the entry of each triangular block's diagonal slot
                                            // and of each place of a searched block's diagonal part
  std::vector<std::int32_t> blkcol;         // n + 1 (index 0 unused): the blocks' column orders of the final places
  std::vector<std::int32_t> dstart, dlen;   // n + 1 (index 0 unused): each position's part in the diagonal blocks
  std::vector<std::int32_t> ostart, olen;   // n + 1: and above them
  std::vector<std::int32_t> sizes;          // the merged blocks' orders, negative for a triangular one
  xqma48a2_common counts;                   // the entries of the triangular blocks and above the blocks
};

// What one analysis leaves for the next to try again.
struct kept_analysis {
  bool attempt_reuse = false;            // the next analysis tries the kept transversal, blocks and pivots
  m_ma50flo::kept_pivots kept;           // the pivots of each block of the kept block structure
  FArray<std::int32_t, 1> diag_perm;     // n: column matched to row i by the last transversal
  FArray<std::int32_t, 1> strong_perm;   // n: position k -> index in transversal order
  FArray<std::int32_t, 1> block_starts;  // first position of each strongly connected block
  std::int32_t nblock_save = 0;          // number of those blocks (before merging)
  kept_arrangement arrangement;          // the entries' arrangement of the last analysis that ended
};

// The program's analyses (the step driver's, the tuning run's) share this one.
kept_analysis& program_analysis();

// Analyses the n x n matrix of ne entries in a(1:ne), irn(1:ne), jcn(1:ne) (job 1, 2 or 3). On return KEEP, IRN
// and JCN are laid out as ma48a leaves them (lu/ma48_record.hpp); a(1:ne) is unchanged. info(1): 0, +1 duplicates
// or out-of-range entries, +2 numerically rank deficient, -1 m or n < 1, -2 ne < 1, -3 la < 2 ne or a block
// without room, -4 structurally singular (unmatched rows in keep(1..), unmatched columns in keep(m+1..)), -6 a bad
// job. lindepj receives the dependent input columns of the first numerically singular block. Fills xqma48a1 and
// xqma48a2. Reuses the transversal, blocks and pivots kept in `memory` while its attempt_reuse holds, and leaves
// this analysis's there.
void ma48a_clean(kept_analysis& memory, std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job,
                 std::int32_t la, F1 a, I1 irn, I1 jcn, I1 keep, CF1 cntl, CI1 icntl, I1 info, float& rinfo,
                 FArray<std::int32_t, 1>& lindepj);
// The same with the program's kept analysis.
void ma48a_clean(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la,
                 F1 a,      // la: entries, then work
                 I1 irn,    // la: row indices; out the permuted pattern
                 I1 jcn,    // ne: column indices; out the map
                 I1 keep,   // m + 5n + 3nb + 2
                 CF1 cntl,  // 5
                 CI1 icntl, // 9
                 I1 info,   // 12
                 float& rinfo, FArray<std::int32_t, 1>& lindepj);

// Forgets everything the program's analyses kept (tests only).
void reset_for_tests();

}  // namespace ma48mod
