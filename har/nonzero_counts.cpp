// Nonzero counts of attached arrays, one counter per memory type.
#include "har/nonzero_counts.hpp"

#include "har/walk.hpp"

namespace {

// Counts the elements of an indexed array that differ from their type's zero, or the strings that
// are not blank or empty, in one pass over the indexer. The numeric and logical counters share one
// template, while characters and strings have walks of their own because they count whole strings.
// The indexer is shared, mutable state: a count moves it and then restarts it, so that a later
// walk begins at the first element.
template <typename T>
std::int64_t count_nonzero(const FArrayView<T, 1>& array, indexing_types::indexer& index) {
  std::int64_t n = 0;
  const std::int64_t s = har_walk::stride(array);
  har_walk::runs(index, [&](std::int64_t p, std::int64_t run) {
    // Only the first element of a run is looked up; the others are reached by pointer steps of s,
    // so elements 0, 1 and 2 lie at v[0], v[s] and v[2s].
    const T* v = &har_walk::at(array, p);
    for (std::int64_t j = 0; j < run; ++j)
      if (v[j * s] != T{}) ++n;
    return true;
  });
  indexing_types::indexer_restart(index);
  return n;
}

}  // namespace

namespace har_data_write_i_i {
void compute_sparsity_i(const FArrayView<std::int32_t, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero) {
  nnon_zero = count_nonzero(array, index);
}
}  // namespace har_data_write_i_i
namespace har_data_write_r_r {
void compute_sparsity_r(const FArrayView<float, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero) {
  nnon_zero = count_nonzero(array, index);
}
}  // namespace har_data_write_r_r
namespace har_data_write_d_d {
void compute_sparsity_d(const FArrayView<double, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero) {
  nnon_zero = count_nonzero(array, index);
}
}  // namespace har_data_write_d_d
namespace har_data_write_l_l {
void compute_sparsity_l(const FArrayView<bool, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero) {
  nnon_zero = count_nonzero(array, index);
}
}  // namespace har_data_write_l_l
namespace har_data_write_q_q {
void compute_sparsity_q(const FArrayView<std::int64_t, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero) {
  nnon_zero = count_nonzero(array, index);
}
}  // namespace har_data_write_q_q

namespace har_data_write_c_c {
void compute_sparsity_c(const FArrayView<char, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero) {
  // Without dimensions the array is one string of one character; otherwise the first dimension is
  // the string length.
  const std::int64_t slen = index.ndim >= 1 ? index.level(1).dim_size : 1;
  const std::int64_t s = har_walk::stride(array);
  std::int64_t n = 0;
  har_walk::strings(index, [&](std::int64_t p) {
    const char* c = &har_walk::at(array, p);
    for (std::int64_t j = 0; j < slen; ++j) {
      if (c[j * s] != ' ') {
        // One nonblank character settles the string, so "a b" adds 1, not 2, and a blank string
        // adds 0.
        ++n;
        break;
      }
    }
    return true;
  });
  indexing_types::indexer_restart(index);
  nnon_zero = n;
}
}  // namespace har_data_write_c_c

namespace har_data_write_s_c {
void compute_sparsity_s(const FArrayView<m_str::str, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero,
                        std::int32_t& max_len) {
  std::int64_t n = 0;
  std::int32_t longest = 0;
  const std::int64_t s = har_walk::stride(array);
  har_walk::runs(index, [&](std::int64_t p, std::int64_t run) {
    const m_str::str* v = &har_walk::at(array, p);
    for (std::int64_t j = 0; j < run; ++j) {
      const std::int32_t len = m_str::ilen(v[j * s]);
      if (len != 0) {
        ++n;
        // Lengths 3, 0 and 7 give a count of 2 and a longest length of 7; without a nonempty
        // string both stay 0.
        if (len > longest) longest = len;
      }
    }
    return true;
  });
  indexing_types::indexer_restart(index);
  nnon_zero = n;
  max_len = longest;
}
}  // namespace har_data_write_s_c
