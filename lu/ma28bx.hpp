// ma28bx: refactorize with the pivots of an earlier analyse; ma28dx places the new values, ma30bx eliminates.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// New values A(1..NZ) at (IVECT(k), JVECT(k)) go into the factor pattern left by ma28ax, and the elimination is
// repeated with the same pivots. IFLAG: 0 success, a positive row i (success; the smallest pivot ratio, below
// ma28f.eps, met in row i), -14 (success, duplicate values summed), -2 (pivots cannot be reused), -9 .. -13, -15.
void ma28bx(std::int32_t n,
            std::int32_t nz,
            FArrayView<float, 1> a,              // licn
            std::int32_t licn,
            FArrayView<std::int32_t, 1> ivect,   // nz
            FArrayView<std::int32_t, 1> jvect,   // nz
            FArrayView<std::int32_t, 1> icn,     // licn, from the analyse
            FArrayView<std::int32_t, 2> ikeep,   // (n, 5), from the analyse
            FArrayView<std::int32_t, 2> iw,      // (n, 5) work
            FArrayView<float, 1> w,              // n out
            std::int32_t& iflag,
            ErrorText& errmes);                  // accepted, not written

// Places the new values into the factor pattern; w1 the largest modulus placed. IFLAG 0, N+1 (duplicates
// summed), -12 (index out of range) or -13 (outside the pattern).
void ma28dx(std::int32_t n,
            FArrayView<float, 1> a,
            std::int32_t licn,
            FArrayView<std::int32_t, 1> ivect,
            FArrayView<std::int32_t, 1> jvect,
            std::int32_t nz,
            FArrayView<std::int32_t, 1> icn,
            FArrayView<std::int32_t, 1> lenr,
            FArrayView<std::int32_t, 1> lenrl,
            FArrayView<std::int32_t, 1> lenoff,
            FArrayView<std::int32_t, 1> ip,
            FArrayView<std::int32_t, 1> iq,
            FArrayView<std::int32_t, 2> iw1,  // (n, 3): inverse row and column permutations, block numbers
            FArrayView<std::int32_t, 2> iw,   // (n, 2): starts of the off-diagonal rows and of the factor rows
            float& w1,
            std::int32_t& iflag);

// Repeats the elimination in the factor storage. IFLAG 0, a positive row (small pivot) or minus the row at which
// the pivots cannot be reused.
void ma30bx(std::int32_t n,
            FArrayView<std::int32_t, 1> icn,
            FArrayView<float, 1> a,
            std::int32_t licn,
            FArrayView<std::int32_t, 1> lenr,
            FArrayView<std::int32_t, 1> lenrl,
            FArrayView<std::int32_t, 1> idisp,
            FArrayView<std::int32_t, 1> ip,
            FArrayView<std::int32_t, 1> iq,
            FArrayView<float, 1> w,   // n work
            FArrayView<std::int32_t, 1> iw,  // n work: row starts
            std::int32_t& iflag);
