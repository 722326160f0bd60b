// Module m_ma50flo: the pivot search of one non-triangular diagonal block (Markowitz cost with threshold pivoting
// on a simulated elimination, candidates in two queues by cost and arrival, dense columns moved to a trailing full part), reuse of
// the saved pivots of the previous analysis, and the search for linearly dependent columns of a singular block.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/farray.hpp"
#include "cmf/lu_settings.hpp"
#include "lu/ma50flo_types.hpp"
#include "lu/rb_tree.hpp"

namespace m_ma50flo {

// The settings of the search live with the Command-file options, which choose them.

// The pivots of one block: step k pivoted row ipiv(k) in column jpiv(k), nselect steps saved.
struct pivot_save {
  std::int32_t nselect = 0;
  FArray<std::int32_t, 1> ipiv;
  FArray<std::int32_t, 1> jpiv;
};

// A column's cost as the search last worked it out, and the column (negative while only its entry count is known).
struct cost_node {
  float cost = 0.0F;
  std::int32_t column = 0;
};

// State kept between searches.
inline bool attempt_reuse = false;            // try the saved pivots
inline FArray<pivot_save, 1> pivs;            // one per block of the current block structure
inline std::int32_t singular_j = 0;           // first column found without a pivot
inline std::int32_t nto_sing = 0;             // pivots taken before it

// Chooses the pivot sequence of block iblock (m x n, ne entries; a and irn its values and block-local rows column
// after column, iq(j) the position of column j's first entry; cntl(2) the threshold U). Out: iq(k) the column
// placed at position k, ip(i) the position of row i, np the pivots, info(1..7) and rinfo; for a numerically
// singular block info(1) = 1, info(5) the rank estimate, and lindepj (when not yet allocated) a set of dependent
// block columns. la, icntl and the other cntl values are not used.
void ma48interface(std::int32_t m,
                   std::int32_t n,
                   std::int32_t ne,
                   std::int32_t la,
                   FArrayView<const float, 1> a,           // ne
                   FArrayView<const std::int32_t, 1> irn,  // ne
                   FArrayView<std::int32_t, 1> iq,         // n, in: column starts; out: column order
                   FArrayView<const float, 1> cntl,
                   FArrayView<const std::int32_t, 1> icntl,
                   FArrayView<std::int32_t, 1> ip,         // m, out: row positions
                   std::int32_t& np,
                   FArrayView<std::int32_t, 1> info,       // 7, out
                   float& rinfo,
                   std::int32_t iblock,
                   FArray<std::int32_t, 1>& lindepj);

// The search itself on the block's vectors; nnum_sing returns the columns for which no pivot was found.
void ma50_flo(FArray<ma50flo_types::rowvec_p, 1>& row_col_map,
              FArray<ma50flo_types::ivec_p, 1>& col_row_map,
              std::int32_t m,
              std::int32_t n,
              FArrayView<std::int32_t, 1> ip,
              FArrayView<std::int32_t, 1> iq,
              std::int32_t& np,
              std::int32_t& nnum_sing,
              std::int32_t iblock,
              FArrayView<std::int32_t, 1> info,
              float u);

// One elimination step with pivot (ipiv, jpiv); msize is the size of the remaining matrix. stash receives the
// pivot row's columns.
void apply_pivot(std::int32_t ipiv,
                 std::int32_t jpiv,
                 FArray<ma50flo_types::rowvec_p, 1>& row_col_map,
                 FArray<ma50flo_types::ivec_p, 1>& col_row_map,
                 ma50flo_types::ivec_p& fill_in,
                 std::int32_t msize,
                 FArray<cost_node, 1>& piv_costs,
                 std::vector<std::int32_t>& stash,
                 std::int32_t& ncol_dense,
                 std::int32_t& nrow_dense,
                 float eps_col,
                 FArrayView<std::int32_t, 1> ip,
                 FArrayView<std::int32_t, 1> iq);

// Moves each listed column not yet used to the trailing full part when its entry count c over max(mat_size, 1)
// exceeds thresh and c > 249 or thresh < 0, while fewer than lu_max_col_dense columns have moved.
void screen_dense_columns(const std::vector<std::int32_t>& col_to_screen,
                          std::int32_t len_cts,
                          float thresh,
                          std::int32_t mat_size,
                          FArray<ma50flo_types::ivec_p, 1>& col_row_map,
                          FArray<ma50flo_types::rowvec_p, 1>& row_col_map,
                          FArray<cost_node, 1>& piv_costs,
                          std::int32_t& ncol_dense,
                          std::int32_t& nrow_dense,
                          FArrayView<std::int32_t, 1> ip,
                          FArrayView<std::int32_t, 1> iq);

// Settings back to their defaults and the kept state emptied (tests only).
void reset_for_tests();

}  // namespace m_ma50flo
