// Version-1 real data ("RE"/"RL" headers): the cutting plan, the three writers and the three readers.
#pragma once

// File values are 4-byte reals; every record is framed [L][content][L] and every content starts
// with four blanks. Full form ("FULL"):
//   extents record  L = 40:     [4 blanks][records left 2n+1][7][7 extents]
//   per write w:    slice       L = 64:     [4 blanks][2(n-w+1)][7 x (start, end)]
//                   values      L = 8 + 4c: [4 blanks][2(n-w+1)-1][c reals]
//   empty array: extents (3), one slice (2; starts 1, ends = extents), one value record (1, no values).
// Sparse form ("SPSE"), N nonzeros, E = max(1, min(N, 3996)) entries a record, m records:
//   header          L = 96:       [4 blanks][N][4][4][80-character comment]
//   record k:       L = 16 + 8c:  [4 blanks][m-k+1][N][c][c int4 ordinals][c reals]

#include <cstdint>
#include <span>

#include "base/core/farray.hpp"
#include "har/indexing_types.hpp"
#include "har/record_stream.hpp"

namespace har_data_write_methods {

// Cuts an array of acdim dimensions (extents numtousearray, at least max(acdim, 1) of them) into
// nrec writes of at most maxwrt values in element order. st_end_pos (14 x nrec): rows 2d-1 and 2d
// of column w are the start and end of write w along dimension d (1 beyond acdim); nwrites
// (max(nrec, 1)): the values of each write. Both arrays are allocated here.
void compute_appropriate_slice(std::int32_t acdim,
                               std::span<const std::int64_t> numtousearray,
                               std::int64_t maxwrt,
                               FArray<std::int32_t, 2>& st_end_pos,
                               FArray<std::int32_t, 1>& nwrites,
                               std::int32_t& nrec);

}  // namespace har_data_write_methods

// Writers: the walk's elements as 4-byte reals, full or sparse (nnon_zero must equal the writer's
// own count of nonzero elements). Readers: the file's reals into the walk's elements. Both leave the
// walk restarted (the empty form and a reader over no elements leave it untouched). The stream
// stands at the first data record.
namespace har_data_write_r_r {
void write_header_r_r_v1(har_io::ByteStream& s, const FArrayView<float, 1>& array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse);
void read_header_r_r_v1(har_io::ByteStream& s, const FArrayView<float, 1>& array, indexing_types::indexer& index,
                        bool issparse);
}  // namespace har_data_write_r_r
namespace har_data_write_i_r {
void write_header_i_r_v1(har_io::ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse);
}  // namespace har_data_write_i_r
namespace har_data_write_d_r {
void write_header_d_r_v1(har_io::ByteStream& s, const FArrayView<double, 1>& array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse);
}  // namespace har_data_write_d_r
namespace har_data_write_r_d {
void read_header_r_d_v1(har_io::ByteStream& s, const FArrayView<double, 1>& array, indexing_types::indexer& index,
                        bool issparse);
}  // namespace har_data_write_r_d
namespace har_data_write_r_i {
void read_header_r_i_v1(har_io::ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexing_types::indexer& index,
                        bool issparse);
}  // namespace har_data_write_r_i

namespace har_blocks {
// A 4-byte real to the nearest integer, halves away from zero; NaN and values outside the 4-byte
// range give -2147483648 (the version-1 reading rule).
std::int32_t nint_v1(float v);
}  // namespace har_blocks
