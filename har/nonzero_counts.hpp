// Nonzero counts of attached arrays: what decides between full and sparse data blocks.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"
#include "base/text/m_str.hpp"
#include "har/indexing_types.hpp"

// Numbers: any value that does not compare equal to zero (a NaN counts, a negative zero does not).
namespace har_data_write_i_i {
void compute_sparsity_i(const FArrayView<std::int32_t, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero);
}
namespace har_data_write_r_r {
void compute_sparsity_r(const FArrayView<float, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero);
}
namespace har_data_write_d_d {
void compute_sparsity_d(const FArrayView<double, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero);
}
namespace har_data_write_l_l {
void compute_sparsity_l(const FArrayView<bool, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero);
}
namespace har_data_write_q_q {
void compute_sparsity_q(const FArrayView<std::int64_t, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero);
}
// Characters: strings with a character other than the blank.
namespace har_data_write_c_c {
void compute_sparsity_c(const FArrayView<char, 1>& array, indexing_types::indexer& index, std::int64_t& nnon_zero);
}
// Strings: elements of length other than 0; max_len is the longest length.
namespace har_data_write_s_c {
void compute_sparsity_s(const FArrayView<m_str::str, 1>& array,
                        indexing_types::indexer& index,
                        std::int64_t& nnon_zero,
                        std::int32_t& max_len);
}
