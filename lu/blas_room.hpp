// Room for the BLAS's work buffer under an address-space limit.
#pragma once

#include <cstdint>

namespace blas_room {

// OpenBLAS serves a short product from the stack, and a triangular solve (of level 2 or 3), a longer
// product and (unless it has a kernel for small ones) a product of level 3 from a buffer of 128 MB
// that it takes at its first such call and keeps, asking again for ever while the system refuses it:
// under an address-space limit whose room the run's tables have filled, the LU would hang there. So
// until a call that surely takes it has, each call that may take it first makes sure the space holds
// it, else throws std::bad_alloc (memory that runs out); once taken, the buffer is not asked for
// again, so no later call needs room for it. Without a limit nothing is checked. Called outside
// parallel regions only.

// Before a matrix-vector product whose work takes floats floats (its two lengths and 32).
void before_product(std::int64_t floats);
// Before a product of level 3, which may not take the buffer.
void before_level_3_product();
// Before a triangular solve, which takes the buffer.
void before_solve();

// Forgets that the buffer was taken (tests only).
void reset_for_tests();

}  // namespace blas_room
