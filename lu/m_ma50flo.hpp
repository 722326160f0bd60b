// Module m_ma50flo: the pivot search of one non-triangular diagonal block (Markowitz cost with threshold pivoting
// on a simulated elimination, candidates in two queues by cost and arrival, dense columns moved to a trailing full part), reuse of
// the saved pivots of the previous analysis, and the search for linearly dependent columns of a singular block.
// The search keeps nothing of its own: its settings and the pivots kept between analyses are the caller's (the
// replay keeps only the room of its work arrays, from block to block, until release_work).
#pragma once

#include <cstdint>
#include <functional>

#include "base/core/farray.hpp"
#include "lu/ma50flo_types.hpp"

namespace m_ma50flo {

// How the search works ("KQLUSearchDepth", "KQLUEpsColFilter", "KQLUMaxColDense", "KQLUTreatAsZero",
// "KQLUClassicReuseU", or the tuning run's choice).
struct search_settings {
  std::int32_t max_search = 32;        // search depth
  float eps_col = 0.05F;               // dense-column filter, used clamped to [0, 1]
  std::int32_t max_col_dense = 40000;  // most columns a block may move to its full part
  float treat_as_zero = 0.0F;          // numerically-zero column limit and fill-in drop tolerance
  float reuse_u = -1.0F;               // least stability for a saved pivot; negative: U of the first search
};

// The settings as the Command-file options and the tuning run have chosen them.
search_settings settings_from_options();

// The pivots of one block: step k pivoted row ipiv(k) in column jpiv(k), nselect steps saved.
struct pivot_save {
  std::int32_t nselect = 0;
  FArray<std::int32_t, 1> ipiv;
  FArray<std::int32_t, 1> jpiv;
};

// What the searches of one block structure keep for the next analysis.
struct kept_pivots {
  FArray<pivot_save, 1> blocks;  // one per block of the current block structure
  float first_u = -1.0F;         // U of the first search since the settings were chosen
};

// The least stability a saved pivot must keep: the setting, or U of the first search when the setting is negative.
float reuse_limit(const search_settings& settings, const kept_pivots& kept);

// What a block's search found beside its orders.
struct search_status {
  std::int32_t rank = 0;        // the rank estimate: m less the columns found numerically zero (info(5))
  std::int32_t singular_j = 0;  // first column found without a pivot (0: none)
  std::int32_t nto_sing = 0;    // pivots taken before it
  bool reused_all = false;      // every saved pivot was taken again and still stands as saved
  bool by_columns = false;      // they were taken by the column-wise replay, without the simulated search
  std::int32_t replayed = 0;    // saved pivots the column-wise replay took before the search went on
};

// One block: m x n, ne entries; a and irn its values and block-local rows column after column; u the threshold.
struct block_entries {
  std::int32_t m = 0, n = 0, ne = 0;
  FArrayView<const float, 1> a;           // ne
  FArrayView<const std::int32_t, 1> irn;  // ne
  float u = 0.1F;
  bool rows_distinct = false;  // no column lists a row twice (the caller has added repeated entries up)
};

// What a search gives back: iq(k) the column placed at position k (in: iq(j) the position of column j's first
// entry), ip(i) the position of row i, np the pivots, info(1..7) and rinfo; for a numerically singular block
// info(1) = 1, info(5) the rank, and lindepj (when not yet allocated) a set of dependent block columns.
struct block_orders {
  FArrayView<std::int32_t, 1> iq;    // n
  FArrayView<std::int32_t, 1> ip;    // m
  std::int32_t& np;
  FArrayView<std::int32_t, 1> info;  // 7
  float& rinfo;
  FArray<std::int32_t, 1>& lindepj;
};

// Chooses the pivot sequence of block iblock afresh and saves it in kept.blocks(iblock).
search_status search_block(const search_settings& settings, kept_pivots& kept, std::int32_t iblock,
                           const block_entries& block, const block_orders& out);

// Takes the saved pivots of block iblock in their order while each keeps the reuse limit; from the first one
// refused (which is reported) the rest of the block is searched afresh.
search_status reuse_pivots(const search_settings& settings, kept_pivots& kept, std::int32_t iblock,
                           const block_entries& block, const block_orders& out);

// The work arrays that reuse_pivots keeps from block to block on this thread, given back (at an analysis's end).
void release_work() noexcept;

// Seams for tests: whether a next pass may take the column-wise replay, and a probe the search calls when it
// refuses saved pivot `step`, with its rows, columns and used flags as they stand before that step.
struct search_probes {
  bool replay = true;
  // Arrival numbers the known costs give before they renumber their members (from 1, in their order).
  std::uint32_t arrival_limit = 0xFFFFFFFFU;
  std::function<void(std::int32_t step, const FArray<ma50flo_types::rowvec_p, 1>& rows,
                     const FArray<ma50flo_types::ivec_p, 1>& cols, const ma50flo_types::used_flags& used)>
      on_refusal;
};
inline search_probes probes;

}  // namespace m_ma50flo
