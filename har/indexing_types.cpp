// Module indexing_types: the N-dimensional iterator and the preparation of subset maps for it.
#include "har/indexing_types.hpp"

namespace indexing_types {

void indexer::do_increment(std::int32_t k) {
  index_sub& d = level(k);
  if (d.do_step == step_kind::finalize) {
    at_end = true;
    return;
  }
  if (d.pos > d.dim_size) {
    do_increment(k + 1);
    do_reset(k);
  }
  offset += d.do_step == step_kind::increment_map ? d.it_map[static_cast<std::size_t>(d.pos - 1)] : d.increment;
  d.pos += 1;
}

void indexer::do_reset(std::int32_t k) {
  index_sub& d = level(k);
  offset -= d.full_decrement;
  d.pos = 1;
}

std::int64_t indexer::walk_size() const {
  std::int64_t n = 1;
  for (std::int32_t k = 1; k <= ndim; ++k) n *= level(k).dim_size;
  return n;
}

void indexer_init(indexer_ptr& d, std::span<const std::int32_t> dims, std::span<const std::int32_t> offset,
                  std::span<const std::int32_t> ntodo, std::span<const mappings> maps_in,
                  std::optional<std::int32_t> vec_offset) {
  d = std::make_shared<indexer>();
  indexer& x = *d;
  const std::int32_t n = static_cast<std::int32_t>(dims.size());
  x.ndim = n;
  x.dims.assign(dims.begin(), dims.end());
  x.increments.assign(static_cast<std::size_t>(n), 1);
  for (std::int32_t k = 2; k <= n; ++k)
    x.increments[static_cast<std::size_t>(k - 1)] = x.increments[static_cast<std::size_t>(k - 2)] * dims[static_cast<std::size_t>(k - 2)];
  // The visit count is a 4-byte product, as the iterator's positions are 4-byte (larger arrays are out of range).
  std::int32_t total = 1;
  for (std::int32_t c : ntodo) total = static_cast<std::int32_t>(static_cast<std::int64_t>(total) * c);
  x.nitertot = total;
  x.at_end = false;
  x.inds.assign(static_cast<std::size_t>(n + 1), index_sub{});
  x.inds.back().do_step = step_kind::finalize;
  x.offset = 1;
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    index_sub& lv = x.level(k);
    lv.pos = 2;
    lv.increment = x.increments[i];
    const bool mapped = i < maps_in.size() && maps_in[i].allocated();
    if (mapped) {
      const std::vector<std::int64_t>& m = maps_in[i].map;
      const std::size_t len = m.size();
      lv.dim_size = static_cast<std::int64_t>(len);
      lv.it_map.assign(len, 0);
      for (std::size_t j = 1; j < len; ++j) lv.it_map[j] = (m[j] - m[j - 1]) * lv.increment;
      lv.full_decrement = (m[len - 1] - m[0]) * lv.increment;
      x.offset += (m[0] - 1) * lv.increment;
      lv.do_step = step_kind::increment_map;
    } else {
      lv.dim_size = ntodo[i];
      lv.full_decrement = static_cast<std::int64_t>(ntodo[i]) * lv.increment;
      x.offset += (static_cast<std::int64_t>(offset[i]) - 1) * lv.increment;
      lv.do_step = step_kind::increment;
    }
  }
  x.nmemcontdim = 0;
  x.nmemcontel = 1;
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const bool mapped = i < maps_in.size() && maps_in[i].allocated();
    if (mapped || ntodo[i] != dims[i]) break;
    x.nmemcontdim += 1;
    x.nmemcontel *= dims[i];
  }
  if (vec_offset) x.offset += *vec_offset - 1;
  x.initial_offset = static_cast<std::int32_t>(x.offset);
  if (x.nitertot == 0) x.at_end = true;
}

void indexer_restart(indexer& d) {
  d.offset = d.initial_offset;
  d.at_end = d.nitertot == 0;
  for (std::int32_t k = 1; k <= d.ndim; ++k) d.level(k).pos = 2;
}

void indexer_restart(const indexer_ptr& d) {
  if (d) indexer_restart(*d);
}

void indexer_retain(indexer_ptr& d_out, const indexer_ptr& d_in) { d_out = d_in; }

void indexer_release(indexer_ptr& d) { d.reset(); }

void process_mapping(std::int32_t acdim, std::span<const std::int32_t> nssmap, std::span<const std::int32_t> ssdecn,
                     std::span<const std::int64_t> ssmp, std::span<const std::int64_t> ssmpst,
                     std::span<const std::int64_t> ssios, std::span<const std::int64_t> stposarray,
                     std::span<const std::int64_t> numtousearray, std::vector<mappings>& mapping,
                     std::vector<std::int64_t>& offset) {
  const std::size_t n = static_cast<std::size_t>(acdim);
  mapping.assign(n, mappings{});
  offset.assign(n, 0);
  std::size_t chain_start = 0;  // where this dimension's subsets begin in ssdecn
  for (std::size_t d = 0; d < n; ++d) {
    offset[d] = stposarray[d];
    const std::int32_t steps = nssmap[d];
    const std::size_t nsteps = static_cast<std::size_t>(steps < 0 ? -steps : steps);
    const std::span<const std::int32_t> chain = ssdecn.subspan(chain_start, nsteps);
    if (steps > 0) {
      std::vector<std::int64_t>& m = mapping[d].map;
      m.resize(static_cast<std::size_t>(numtousearray[d]));
      for (std::size_t j = 0; j < m.size(); ++j) {
        std::int64_t p = stposarray[d] + static_cast<std::int64_t>(j);
        for (std::int32_t q : chain) p = ssmp[static_cast<std::size_t>(ssmpst[static_cast<std::size_t>(q - 1)] + p - 2)];
        m[j] = p;
      }
    } else if (steps < 0) {
      for (std::int32_t q : chain) offset[d] += ssios[static_cast<std::size_t>(q - 1)];
    }
    chain_start += nsteps;
  }
}

}  // namespace indexing_types
