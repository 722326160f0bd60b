// ma30ax: Markowitz factorization with threshold pivoting of the diagonal blocks, in two compressible stores; ma30d.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Factorizes, block after block, the diagonal blocks held by rows in A/ICN(IDISP(2)..LICN), leaving the factor
// rows in pivot order in A/ICN(IDISP(1)..IDISP(2)) with column indices as pivot positions, the permutations in
// IP and IQ (IQ negative for a column without a nonzero pivot), LENR and LENRL by pivot position. Controls come
// from ma30e and ma30i, statistics go to ma30f and xqma28a. IFLAG: 0, 1 or 2 (singular, going on), -1 .. -6.
void ma30ax(std::int32_t nn,
            FArrayView<std::int32_t, 1> icn,    // licn
            FArrayView<float, 1> a,             // licn
            std::int32_t licn,
            FArrayView<std::int32_t, 1> lenr,   // nn
            FArrayView<std::int32_t, 1> lenrl,  // nn, out
            FArrayView<std::int32_t, 1> idisp,  // 2
            FArrayView<std::int32_t, 1> ip,     // nn
            FArrayView<std::int32_t, 1> iq,     // nn
            FArrayView<std::int32_t, 1> irn,    // lirn, column store
            std::int32_t lirn,
            FArrayView<std::int32_t, 1> lenc,   // nn work
            FArrayView<std::int32_t, 1> ifirst, // nn work
            FArrayView<std::int32_t, 1> lastr,  // nn work
            FArrayView<std::int32_t, 1> nextr,  // nn work
            FArrayView<std::int32_t, 1> lastc,  // nn work (the storage of ipc when nn >= nsrch)
            FArrayView<std::int32_t, 1> nextc,  // nn work (likewise)
            FArrayView<std::int32_t, 1> iptr,   // nn work
            FArrayView<std::int32_t, 1> ipc,    // nn work
            float& u,                           // threshold, brought into 0 .. 0.9999
            std::int32_t& iflag,
            ErrorText& errmes);

// Compresses positions iactiv .. itop of a store: entries with index 0 are dropped, the rest move up towards
// itop keeping their order; iptr(j) (j = 1..n) follows every row or column that started at or above iactiv.
// Counts itself in ma30f (icncp when reals, irncp otherwise). On return iactiv is the lowest position in use.
void ma30d(FArrayView<float, 1> a,            // values, moved only when reals
           FArrayView<std::int32_t, 1> icn,   // indices; 0 marks a free slot
           FArrayView<std::int32_t, 1> iptr,  // n starts
           std::int32_t n,
           std::int32_t& iactiv,
           std::int32_t itop,
           bool reals);
