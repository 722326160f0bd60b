// Module putheaders_v1: the data records of version-1 "1C" (strings), "2I" and "2R" (matrix) headers.
#pragma once

// Records are framed [L][content][L] (int4, little-endian); every content starts with four blanks.
//   matrix ("2R", "2I"), L = 32 + 4c:
//     [4 blanks][records left][rows][columns][first row][last row][first col][last col][c values]
//     cut by the cutting plan over (rows, columns), at most 3996 values a record; an empty matrix
//     is one record of no values (records left 1, rows 1..rows, columns 1..columns).
//   strings ("1C"), L = 16 + k*len:
//     [4 blanks][records left][ntot][k][k strings of len characters]
//     per = min(ntot, 29996 div len) strings a record; no strings: one record with ntot = k = 0.

#include <cstdint>

#include "base/core/farray.hpp"
#include "base/text/m_str.hpp"
#include "har/header_records.hpp"
#include "har/indexing_types.hpp"
#include "har/record_stream.hpp"

namespace putheaders_v1 {

// Writers: the values attached to the data sub-header hinfo (its in_data and walk), at the stream's
// position. The matrix dimensions are the first two entries of onfile_dim (1 where missing);
// max_rec_len returns the largest record length written (0 for the empty record). A walk that
// disagrees with those counts ends the run ("BAD 2R Count", "BAD 2I Count", "BAD 1I", "BAD 1C").
void write_header_2r(har_io::ByteStream& s, header_info_types::header_info& hinfo, std::int64_t& max_rec_len);
void write_header_2i(har_io::ByteStream& s, header_info_types::header_info& hinfo, std::int64_t& max_rec_len);
// Fixed-length characters: the walk's dimension 1 is the character, dimension 2 the string.
void write_header_1c(har_io::ByteStream& s, header_info_types::header_info& hinfo);
// str values, each written as exactly len_out characters.
void write_header_1c_s(har_io::ByteStream& s, header_info_types::header_info& hinfo, std::int32_t len_out);

// Readers into the walk's elements (the walk left restarted). max_rec_len: the header's largest
// record (a hint; buffers grow with the records read). The "1C" readers raise it to the largest
// record read.
void read_header_2r(har_io::ByteStream& s, const FArrayView<float, 1>& array, indexing_types::indexer& index,
                    std::int64_t max_rec_len);
void read_header_2r_d(har_io::ByteStream& s, const FArrayView<double, 1>& array, indexing_types::indexer& index,
                      std::int64_t max_rec_len);
void read_header_2i(har_io::ByteStream& s, const FArrayView<std::int32_t, 1>& array, indexing_types::indexer& index,
                    std::int64_t max_rec_len);
// cvec: one character per element; the walk's dimension 1 is the string length on file.
void read_header_1c(har_io::ByteStream& s, const FArrayView<char, 1>& cvec, indexing_types::indexer& index,
                    std::int64_t& max_rec_len);
// svec: one str per element, stored without trailing blanks; ch_len the string length on file.
void read_header_1c_s(har_io::ByteStream& s, const FArrayView<m_str::str, 1>& svec, indexing_types::indexer& index,
                      std::int32_t ch_len, std::int64_t& max_rec_len);

}  // namespace putheaders_v1
