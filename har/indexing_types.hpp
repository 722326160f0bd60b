// Module indexing_types: the N-dimensional iterator (indexer) over a column-major array and process_mapping.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace indexing_types {

// One per dimension: the positions to visit in that dimension, in order; empty = no map.
struct mappings {
  std::vector<std::int64_t> map;
  bool allocated() const { return !map.empty(); }
};

// How a level steps.
enum class step_kind { increment, increment_map, finalize };

// One level (one dimension) of the iterator; level n + 1 is the end marker.
struct index_sub {
  std::int64_t increment = 0;        // stride of the dimension in the flat vector
  std::int64_t full_decrement = 0;   // taken off the position when the level wraps back
  std::vector<std::int64_t> it_map;  // mapped level: it_map[k-1] is the step to its k-th element
  std::int64_t pos = 2;              // element this level moves to at its next step
  std::int64_t dim_size = 0;         // elements this level visits
  step_kind do_step = step_kind::increment;
};

// Iterator over the selected elements of an array of rank ndim, dimension 1 fastest. Walk it so:
// take level k = nmemcontdim + 1; while !at_end: handle the element at offset (or the run of
// nmemcontel elements from offset when nmemcontdim > 0), then do_increment(k).
struct indexer {
  std::int32_t ndim = 0;
  std::int32_t initial_offset = 1;   // position of the first element visited
  std::int32_t nmemcontdim = 0;      // leading dimensions taken whole
  std::int64_t nmemcontel = 1;       // elements in a run of those dimensions
  std::int64_t nitertot = 0;         // element visits in a walk
  std::vector<std::int64_t> dims;        // extents, dims[k-1] for dimension k
  std::vector<index_sub> inds;           // inds[k-1] is level k, 1..ndim+1
  std::vector<std::int64_t> increments;  // strides of the dimensions
  std::int64_t offset = 1;           // the current 1-based position in the flat vector
  bool at_end = false;               // the walk is over

  // Level k (1-based) takes its step: the do_increment of the level.
  void do_increment(std::int32_t k);
  // Level k (1-based) wraps back.
  void do_reset(std::int32_t k);
  // The level, 1-based.
  index_sub& level(std::int32_t k) { return inds[static_cast<std::size_t>(k - 1)]; }
  const index_sub& level(std::int32_t k) const { return inds[static_cast<std::size_t>(k - 1)]; }
  // The stepping level of a walk: nmemcontdim + 1.
  std::int32_t stepping_level() const { return nmemcontdim + 1; }
  // Product of dim_size over the ndim levels (1 for ndim 0).
  std::int64_t walk_size() const;
};

// Handles share an iterator; null = no iterator.
using indexer_ptr = std::shared_ptr<indexer>;

// Builds a new iterator in d (released first). dims, offset and ntodo have one entry per dimension;
// a dimension with an allocated map visits its map's positions (offset unused, ntodo = map length);
// vec_offset is the 1-based place in a longer vector where the array begins.
void indexer_init(indexer_ptr& d,
                  std::span<const std::int32_t> dims,    // size n, extents
                  std::span<const std::int32_t> offset,  // size n, start positions
                  std::span<const std::int32_t> ntodo,   // size n, positions to visit
                  std::span<const mappings> maps_in = {},  // size n or empty
                  std::optional<std::int32_t> vec_offset = std::nullopt);
// Back to the first element: position initial_offset, levels at pos 2, at_end when nothing to visit.
void indexer_restart(indexer& d);
void indexer_restart(const indexer_ptr& d);
// d_out shares d_in's iterator (null when d_in is null).
void indexer_retain(indexer_ptr& d_out, const indexer_ptr& d_in);
// Drops one holder; d is null afterwards.
void indexer_release(indexer_ptr& d);

// Per-dimension element maps and start offsets for copying between a set and subsets of it.
void process_mapping(std::int32_t acdim,
                     std::span<const std::int32_t> nssmap,         // size acdim, subset steps (+map, -offset)
                     std::span<const std::int32_t> ssdecn,         // subset numbers, dimension by dimension
                     std::span<const std::int64_t> ssmp,           // table of subset maps
                     std::span<const std::int64_t> ssmpst,         // ssmpst[q-1]: start of subset q's map
                     std::span<const std::int64_t> ssios,          // ssios[q-1]: block offset of subset q
                     std::span<const std::int64_t> stposarray,     // size acdim, start in the innermost set
                     std::span<const std::int64_t> numtousearray,  // size acdim, counts
                     std::vector<mappings>& mapping,               // out: acdim maps
                     std::vector<std::int64_t>& offset);           // out: acdim start offsets

}  // namespace indexing_types
