// ma28c: solve A x = b or A^T x = b with the factors of the older sparse LU analyse or refactorize; ma30c.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"

// RHS holds b on entry and x on return; MTYPE 1 solves A x = b, any other value A^T x = b. The largest
// component discarded in a singular block goes to ma28f.resid.
void ma28c(std::int32_t n,
           FArrayView<float, 1> a,             // licn, factors
           std::int32_t licn,
           FArrayView<std::int32_t, 1> icn,    // licn
           FArrayView<std::int32_t, 2> ikeep,  // (n, 5)
           FArrayView<float, 1> rhs,           // n
           FArrayView<float, 1> w,             // n work
           std::int32_t mtype);

// The substitutions block by block; ma30h.resid receives the largest discarded modulus (0 when none).
void ma30c(std::int32_t n,
           FArrayView<std::int32_t, 1> icn,
           FArrayView<float, 1> a,
           std::int32_t licn,
           FArrayView<std::int32_t, 1> lenr,
           FArrayView<std::int32_t, 1> lenrl,
           FArrayView<std::int32_t, 1> lenoff,
           FArrayView<std::int32_t, 1> idisp,
           FArrayView<std::int32_t, 1> ip,
           FArrayView<std::int32_t, 1> iq,
           FArrayView<float, 1> x,
           FArrayView<float, 1> w,
           std::int32_t mtype);
