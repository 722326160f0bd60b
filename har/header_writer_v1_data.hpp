// Stand-ins for the version-1 data writers ("1C", "2I", "2R", "RE"/"RL") that the header writer calls.
#pragma once

// Stand-in until the owning module lands (the version-1 matrix, string and real data blocks of the
// header array engine). Layouts (int4 lengths and fields, little-endian):
//   1C string record:  [L = 16 + k*len][4 blanks][records left][ntot][k][k strings of len chars][L]
//   2I/2R matrix rec.: [L = 32 + 4c][4 blanks][records left][rows][cols][r1][r2][c1][c2][c values][L]
//   RE/RL full:  extents [L=40][4 blanks][2n+1][7][7 extents], then per write a slice record
//                [L=64][4 blanks][left][7 x (start,end)] and a value record [L=8+4c][4 blanks][left][c reals]
//   RE/RL sparse: header [L=96][4 blanks][N][4][4][80 blanks], then records
//                [L=16+8c][4 blanks][left][N][c][c int4 positions][c reals]

#include <array>
#include <cstdint>
#include <vector>

#include "base/farray.hpp"
#include "har/header_records.hpp"
#include "har/indexing_types.hpp"
#include "har/record_stream.hpp"

namespace har3_standins {

// The cutting plan of a full array into writes of at most maxwrt values (boxes in element order).
struct slice_plan {
  std::int32_t nrec = 0;
  std::vector<std::int32_t> nwrites;                 // values of each write
  std::vector<std::array<std::int32_t, 14>> st_end;  // per write: start, end of dimensions 1..7
};
slice_plan compute_appropriate_slice(std::int32_t acdim, const std::vector<std::int64_t>& extents, std::int64_t maxwrt);

void write_header_1c(har_io::ByteStream& s, header_info_types::header_info& hinfo);
void write_header_1c_s(har_io::ByteStream& s, header_info_types::header_info& hinfo, std::int32_t len_out);
void write_header_2r(har_io::ByteStream& s, header_info_types::header_info& hinfo, std::int64_t& max_rec_len);
void write_header_2i(har_io::ByteStream& s, header_info_types::header_info& hinfo, std::int64_t& max_rec_len);
void write_header_i_r_v1(har_io::ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse);
void write_header_r_r_v1(har_io::ByteStream& s, const FArrayView<float, 1>& array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse);
void write_header_d_r_v1(har_io::ByteStream& s, const FArrayView<double, 1>& array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse);

}  // namespace har3_standins
