// Version-3 character data blocks: fixed-length strings (memory type c) and str arrays (memory type s).
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"
#include "base/text/m_str.hpp"
#include "har/indexing_types.hpp"
#include "har/record_stream.hpp"

// Data record of a character block (int4 lengths, int8 fields, little-endian):
//   full:   [R][8 blanks][records left][n][first ordinal] n x ([int4 k][k characters]) [R]
//   sparse: [R][8 blanks][records left][n][first ordinal][n int8 positions] n x ([int4 k][k chars]) [R]
// R = 32 + 4n (+ 8n sparse) + the stored lengths; a stored string of memory type c has no trailing blanks.

namespace har_data_write_c_c {
// array: every character of the strings; index: its walk, dimension 1 the character position.
void write_header_c_c(har_io::ByteStream& s,
                      const FArrayView<char, 1>& array,
                      indexing_types::indexer& index,
                      std::int64_t nnon_zero,  // non-blank strings
                      bool issparse);
void read_header_c_c(har_io::ByteStream& s,
                     const FArrayView<char, 1>& array,
                     indexing_types::indexer& index,
                     bool issparse,
                     std::int32_t max_len);  // string length on file
}  // namespace har_data_write_c_c

namespace har_data_write_s_c {
void write_header_s_c(har_io::ByteStream& s,
                      const FArrayView<m_str::str, 1>& array,
                      indexing_types::indexer& index,
                      std::int64_t nnon_zero,  // non-empty strings
                      bool issparse,
                      std::int32_t max_len);   // longest string
void read_header_c_s(har_io::ByteStream& s,
                     const FArrayView<m_str::str, 1>& array,
                     indexing_types::indexer& index,
                     bool issparse,
                     std::int32_t max_len);
}  // namespace har_data_write_s_c
