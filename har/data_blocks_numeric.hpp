// Version-3 numeric data blocks: writers (memory type X to file type Y) and readers (file type X into memory type Y).
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"
#include "har/indexing_types.hpp"
#include "har/record_stream.hpp"

// Each writer writes the block of the walk's elements, full or sparse as issparse says; each reader
// fills the walk's positions from the block. Both leave the walk restarted. The stream stands at
// the block's first record. Data record layout (int4 lengths, int8 fields, little-endian):
//   full:   [L = 32 + w*n][8 blanks][records left][n][first ordinal][n values of w bytes][L]
//   sparse: [L = 32 + (8+w)*n][8 blanks][records left][n][first ordinal][n int8 positions][n values][L]

using har_io::ByteStream;
using indexing_types::indexer;

namespace har_data_write_i_i {
void write_header_i_i(ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexer& index, std::int64_t nnon_zero, bool issparse);
void read_header_i_i(ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexer& index, bool issparse);
}
namespace har_data_write_i_r {
void write_header_i_r(ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexer& index, std::int64_t nnon_zero, bool issparse);
void read_header_i_r(ByteStream& s, const FArrayView<float, 1>& array, indexer& index, bool issparse);
}
namespace har_data_write_i_d {
void write_header_i_d(ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexer& index, std::int64_t nnon_zero, bool issparse);
void read_header_i_d(ByteStream& s, const FArrayView<double, 1>& array, indexer& index, bool issparse);
}
namespace har_data_write_r_r {
void write_header_r_r(ByteStream& s, const FArrayView<float, 1>& array, indexer& index, std::int64_t nnon_zero, bool issparse);
void read_header_r_r(ByteStream& s, const FArrayView<float, 1>& array, indexer& index, bool issparse);
}
namespace har_data_write_r_d {
void write_header_r_d(ByteStream& s, const FArrayView<float, 1>& array, indexer& index, std::int64_t nnon_zero, bool issparse);
void read_header_r_d(ByteStream& s, const FArrayView<double, 1>& array, indexer& index, bool issparse);
}
namespace har_data_write_r_i {
void read_header_r_i(ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexer& index, bool issparse);
}
namespace har_data_write_d_r {
void write_header_d_r(ByteStream& s, const FArrayView<double, 1>& array, indexer& index, std::int64_t nnon_zero, bool issparse);
void read_header_d_r(ByteStream& s, const FArrayView<float, 1>& array, indexer& index, bool issparse);
}
namespace har_data_write_d_d {
void write_header_d_d(ByteStream& s, const FArrayView<double, 1>& array, indexer& index, std::int64_t nnon_zero, bool issparse);
void read_header_d_d(ByteStream& s, const FArrayView<double, 1>& array, indexer& index, bool issparse);
}
namespace har_data_write_d_i {
void read_header_d_i(ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexer& index, bool issparse);
}

namespace har_blocks {
// The nearest integer, halves away from zero; NaN gives 0 and values beyond the 4-byte range the
// nearest end of it.
std::int32_t nint(float v);
}
