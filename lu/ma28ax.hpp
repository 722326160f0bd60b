// ma28ax: analyse and factorize an unsymmetric sparse matrix given as a list of entries; mc24a: growth estimate.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Checks the entries, sorts them by rows, sums duplicates, permutes to block triangular form (ma28e.lblock),
// factorizes the diagonal blocks and arranges the off-diagonal blocks for the solve. IKEEP(.,1..5): LENR, IP, IQ,
// LENRL, LENOFF; the factor positions go to ma28g.idisp. W(1) is the growth estimate, W(2) the largest modulus of
// the input. IFLAG: 0, 1 or 2 (singular, going on), -14 (success, duplicates summed), or an error code < 0.
void ma28ax(std::int32_t n,
            std::int32_t nz,
            FArrayView<float, 1> a,          // licn
            std::int32_t licn,
            FArrayView<std::int32_t, 1> irn,  // lirn
            std::int32_t lirn,
            FArrayView<std::int32_t, 1> icn,  // licn
            float u,                          // pivot threshold (a copy is passed on)
            FArrayView<std::int32_t, 2> ikeep,  // (n, 5) out
            FArrayView<std::int32_t, 2> iw,     // (n, 8) work
            FArrayView<float, 1> w,             // n out
            std::int32_t& iflag,
            ErrorText& errmes);

// W(1) = (largest sum of the moduli of a factor row's multipliers) x (largest modulus of a non-pivot entry of U);
// A and ICN start at the first factor row. W(2..N) are work.
void mc24a(std::int32_t n,
           FArrayView<std::int32_t, 1> icn,
           FArrayView<float, 1> a,
           std::int32_t licn,
           FArrayView<std::int32_t, 1> lenr,   // n
           FArrayView<std::int32_t, 1> lenrl,  // n
           FArrayView<float, 1> w);            // n
