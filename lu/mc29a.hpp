// mc29a: row and column scaling of a sparse matrix by Curtis and Reid's method (conjugate gradients), logarithms.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"

// R(I) and C(J) make the scaled entries |a(I,J)| exp(R(I) + C(J)) close to 1 in the least-squares sense of their
// logarithms. Entries that are zero or out of range are skipped. IFAIL: 0, -1 (M < 1 or N < 1), -2 (NE < 1); the
// failures write their record on unit LP when LP > 0.
void mc29a(std::int32_t m,
           std::int32_t n,
           std::int32_t ne,
           FArrayView<const float, 1> a,          // ne
           FArrayView<const std::int32_t, 1> irn,  // ne
           FArrayView<const std::int32_t, 1> icn,  // ne
           FArrayView<float, 1> r,                // m out
           FArrayView<float, 1> c,                // n out
           FArrayView<float, 1> w,                // 2m + 3n work
           std::int32_t lp,
           std::int32_t& ifail);
