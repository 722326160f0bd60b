// mc23ax: block lower triangular split of a matrix held by rows; mc22a: row and column permutation of the off-diagonal part.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Permutes the matrix (rows contiguous from position 1 of A/ICN) to block lower triangular form. The entries of
// the diagonal blocks go to the end of A/ICN, rows in the new order, with new column positions; the off-diagonal
// entries stay at the front, rows in input order, with input column numbers. On failure IDISP(1) is -1
// (structurally singular while mc23b.abort is set) or -2 (LICN too small). With one block the permutations are
// the identity and LENOFF(1) = -1.
void mc23ax(std::int32_t n,
            FArrayView<std::int32_t, 1> icn,     // licn: column indices
            FArrayView<float, 1> a,              // licn: values
            std::int32_t licn,
            FArrayView<std::int32_t, 1> lenr,    // n: in, row lengths; out, diagonal-block lengths by new position
            FArrayView<std::int32_t, 1> idisp,   // 2: out, first free position of the front, first of the back
            FArrayView<std::int32_t, 1> ip,      // n: out, input row at each position, negative at block ends
            FArrayView<std::int32_t, 1> iq,      // n: out, input column at each position
            FArrayView<std::int32_t, 1> lenoff,  // n: out, off-diagonal entries of each input row
            FArrayView<std::int32_t, 2> iw,      // (n, 5) work
            FArrayView<std::int32_t, 2> iw1,     // (n, 2) work
            ErrorText& errmes);                  // accepted, not written

// Reorders the NZ off-diagonal entries at the front of A/ICN (rows in input order, LENROW(row) entries each) so
// that storage row i is input row |IP(i)| and every column index j becomes its position in |IQ|; LENROW follows
// the rows. Entries keep their order within a row.
void mc22a(std::int32_t n,
           FArrayView<std::int32_t, 1> icn,
           FArrayView<float, 1> a,
           std::int32_t nz,
           FArrayView<std::int32_t, 1> lenrow,  // n
           FArrayView<std::int32_t, 1> ip,      // n
           FArrayView<std::int32_t, 1> iq,      // n
           FArrayView<std::int32_t, 2> iw,      // (n, 2) work
           FArrayView<std::int32_t, 1> iw1);    // nz work
