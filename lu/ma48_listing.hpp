// Diagnostic listings of the MA48 analyse, factorize and solve on the unit MP (print level 3: lists cut at ten
// values and the first column of up to ten blocks; level 4 and above: everything).
#pragma once

#include <cstdint>

#include "lu/ma48_record.hpp"

namespace ma48_listing {

// The entry and exit listings of the factorize.
void factorize_entry(std::int32_t mp, std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job,
                     std::int32_t la, CF1 a, CI1 irn, CI1 jcn, CI1 keep, CF1 cntl, CI1 icntl);
void factorize_exit(std::int32_t mp, std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t la, CF1 a,
                    CI1 irn, CI1 keep, CI1 icntl, CI1 info, float rinfo);

// The permuted matrix by blocks as (value, row) pairs, the factors of the non-triangular blocks and KEEP, as the
// solve lists them on entry.
void permuted_matrix(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, CF1 a, CI1 irn, CI1 keep);
// The analyse's permuted pattern by blocks (row indices only).
void analysed_pattern(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, CI1 irn, CI1 keep);
void factorized_blocks(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, CF1 a, CI1 irn,
                       CI1 keep);
void keep_contents(std::int32_t mp, std::int32_t level, std::int32_t m, std::int32_t n, CI1 keep, bool factors,
                   bool lblock);

// A list of values under a format, cut at ten at print level 3.
void values(std::int32_t mp, std::int32_t level, const char* format, const float* first, std::int32_t count);
void indices(std::int32_t mp, std::int32_t level, const char* format, const std::int32_t* first, std::int32_t count);

}  // namespace ma48_listing
