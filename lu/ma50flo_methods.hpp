// Module ma50flo_methods: building a block's sparse vectors, the cost of a column, the column maximum, sorted-list
// intersection and merges, and the update of one column by a pivot, for the simulated elimination.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/core/farray.hpp"
#include "lu/ma50flo_types.hpp"

namespace ma50flo_methods {

using ma50flo_types::ind_val;
using ma50flo_types::ivec_p;
using ma50flo_types::rowvec_p;
using ma50flo_types::used_flags;

// A row's weight in the column cost: max(1, ceil(nelement + nscreened_rows - 1)).
inline float weight_of(const rowvec_p& row) {
  return std::max(1.0F, std::ceil(static_cast<float>(row.nelement) + row.nscreened_rows - 1.0F));
}
// The rows' weights in the column cost, 1-based, kept up to date by their owner wherever a row's counts change:
// the column cost reads four bytes a row instead of the row's record. Empty until set from a map.
class row_weights {
 public:
  // Every row's weight from the records.
  void set_from(const FArray<rowvec_p, 1>& row_col_map);
  // Row i's weight again from its record (nothing while the weights are not set for this many rows).
  void reweigh(const FArray<rowvec_p, 1>& row_col_map, std::int32_t i) {
    if (static_cast<std::size_t>(i) < w_.size()) w_[static_cast<std::size_t>(i)] = weight_of(row_col_map.data()[i - 1]);
  }
  // Whether they are the weights of a map of `rows` rows.
  bool cover(std::int64_t rows) const { return w_.size() == static_cast<std::size_t>(rows) + 1; }
  float operator[](std::int32_t i) const { return w_[static_cast<std::size_t>(i)]; }
  const float* data() const { return w_.data(); }

 private:
  std::vector<float> w_;  // w_[i]: row i's weight; w_[0] unused
};

// Builds the block's columns (sorted, with values) and rows (columns in increasing order) from column-wise input:
// column j's rows are row_numbers(col_starts(j) .. col_starts(j+1)-1), the last column running to ne.
void convert_classic(FArray<rowvec_p, 1>& row_col_map,   // m, out
                     FArray<ivec_p, 1>& col_row_map,     // n, out
                     std::int32_t m,
                     std::int32_t n,
                     std::int32_t ne,
                     FArrayView<const std::int32_t, 1> row_numbers,  // ne
                     FArrayView<const std::int32_t, 1> col_starts,   // n
                     FArrayView<const float, 1> values);             // ne

// Test entry: reads a block from the unformatted sequential file "mat.dat" (record 1: m, n, ne; record 2: the ne
// row numbers; record 3: the n column starts; record 4: the ne values) and builds its vectors. The maps must not
// be allocated yet. A record that does not hold the counts of record 1 stops the run.
void parse_matrix(FArray<rowvec_p, 1>& row_col_map,
                  FArray<ivec_p, 1>& col_row_map,
                  std::int32_t& m,
                  std::int32_t& n,
                  std::int32_t& ne);

// Largest absolute value of a column (main and fill-in list), cached in maxent; 0 for an empty column.
float get_maxent(ivec_p& col_row_map);

// Cost and pivot row of a column: -100 and no row (ipiv 0) when its largest value is at most zero_val; otherwise
// the least max(1, ceil(r + s - 1)) * (c - 1) - |a| / mx over entries with |a| >= max(zero_val, u * mx). The rows'
// weights are read from `weights` when they cover the map, else worked out from the records.
void current_cost(ivec_p& col_row_vec,
                  const FArray<rowvec_p, 1>& row_col_map,
                  const row_weights& weights,
                  float& cost,
                  float zero_val,
                  float u,
                  std::int32_t& ipiv);

// Position of itarget in the sorted list(istart .. iend), by bisection; 0 when absent or the row is eliminated.
std::int32_t find_in_ordered_row(const used_flags& used,
                                 std::int32_t itarget,
                                 FArrayView<const std::int32_t, 1> list,
                                 std::int32_t istart,
                                 std::int32_t iend);

// Eliminates the entry of pivot row ipiv from column j (col_row_map) with the pivot column col_row_map_piv, whose
// pivot row sits at piv_pos; fill-ins of absolute value at most eps are dropped, a multiplier below eps leaves the
// column unchanged but for its pivot-row value, which becomes 0. A row that gains a fill-in is reweighed.
void apply_pivot_to_col(const used_flags& used,
                        std::int32_t ipiv,
                        ivec_p& col_row_map,
                        ivec_p& col_row_map_piv,
                        FArray<rowvec_p, 1>& row_col_map,
                        row_weights& weights,
                        ivec_p& fill_in,
                        std::int32_t j,
                        std::int32_t piv_pos,
                        float eps);

// Marks the entries of the ascending target_list(1..tar_size) that also stand in the ascending
// base_list(1..bas_size): an entry found at base position k becomes -k - shift; entries already marked (negative)
// are skipped; pip = k when the entry at pivpos is found.
void intersect_lists_2_m(FArrayView<std::int32_t, 1> target_list,
                         std::int32_t tar_size,
                         FArrayView<const std::int32_t, 1> base_list,
                         std::int32_t bas_size,
                         std::int32_t pivpos,
                         std::int32_t& pip,
                         std::int32_t shift);

// Merges the sorted list aug(1..aug.vec_len) into the sorted list base, growing base by the capacity rule.
void cv_merge(ind_val& base, const ind_val& aug);
// Folds a column's fill-in list into its main list, dropping eliminated rows.
void merge_col_val_vec(const used_flags& used, ivec_p& col_row_vec);
// Adds the new fill-ins fill_in.base(1..vec_len) (ascending) to a column's fill-in list.
void merge_col_val_fill(const used_flags& used, ivec_p& col_row_vec, const ivec_p& fill_in);
// Drops eliminated columns from a row.
void filter_row_col(const used_flags& used, rowvec_p& row_col_vec);
// Makes room in a row for nadd more columns.
void resize_row_vec(const used_flags& used, rowvec_p& row_col_vec, std::int32_t nadd);
// Whether a row has room for nadd more columns as it is: a power of two of slots, more than it needs (the capacity
// rule would give no other). resize_row_vec leaves such a row alone.
inline bool row_has_room(const rowvec_p& row, std::int32_t nadd) {
  const std::int64_t have = row.ivec.size(), need = static_cast<std::int64_t>(row.vec_len) + nadd;
  return have > need && (have & (have - 1)) == 0;
}

}  // namespace ma50flo_methods
