// mc19ax: row and column scaling of a square sparse matrix by Curtis and Reid's method, logarithms; mc19b.ifail.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"

// R and C hold natural logarithms of the row and column factors; zero entries take no part. mc19b.ifail: 0,
// 1 (N < 1) or 3 (a nonzero entry with an index out of range); after a failure R = C = 0, unit scaling.
void mc19ax(std::int32_t n,
            std::int32_t na,
            FArrayView<const float, 1> a,          // na
            FArrayView<const std::int32_t, 1> irn,  // na
            FArrayView<const std::int32_t, 1> icn,  // na
            FArrayView<float, 1> r,                // n out
            FArrayView<float, 1> c,                // n out
            FArrayView<float, 2> w);               // (n, 5) work
