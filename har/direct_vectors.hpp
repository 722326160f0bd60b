// Single- or double-precision vectors on a direct-access work file from a given record on (wrvda, rdvda).
#pragma once

// A vector of N values written at record DIRST takes records DIRST .. DIRST + K, K = (N - 1) / M + 1
// (1 when N = 0), M = "mmrdr" - 20 = 180 values per record; little-endian fields:
//   head  DIRST      [KREC i8 = K + 1][N i8]
//   data  DIRST + k  [KREC i8 = K + 1 - k][NHERE i4][START i8 = 1 + M (k - 1)][NHERE values r4 or r8]
// The file does not say whether the values are single or double: writer and reader must agree.

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"

// Exactly one of the two vectors is the source, and its declared size must be N.
void wrvda(std::int32_t outunit,
           std::int64_t dirst,
           std::int64_t totalsizevectortowrite,  // N
           bool writesinglevector,
           std::int64_t totalsizesinglevector,
           std::span<const float> singlevector,
           bool writedoublevector,
           std::int64_t totalsizedoublevector,
           std::span<const double> doublevector,
           ErrorText& errmes);
// Reads the vector written at dirst into the chosen vector, checking every record's counter, start
// and count; a start record past the end of the file stops before anything is read.
void rdvda(std::int32_t readunit,
           std::int64_t dirst,
           std::int64_t totalsizevectortoread,  // N
           bool readsinglevector,
           std::int64_t totalsizesinglevector,
           std::span<float> singlevector,
           bool readdoublevector,
           std::int64_t totalsizedoublevector,
           std::span<double> doublevector,
           ErrorText& errmes);
