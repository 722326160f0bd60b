// Room for the BLAS's work buffer under an address-space limit.
#pragma once

#include <cstdint>

namespace blas_room {

// OpenBLAS serves a short product from the stack and a triangular solve, a longer product and
// (unless it has a kernel for small ones) a level-3 call from a buffer of 128 MB that it takes at its
// first such call and keeps, asking again for ever while the system refuses it: under an address-space
// limit whose room the run's tables have filled, the LU would hang there. So until a triangular solve
// has taken it, each call that may take it first makes sure the space holds it, else throws
// std::bad_alloc (memory that runs out). Without a limit nothing is checked. Called outside parallel
// regions only.

// Before a product whose work takes floats floats (its two lengths and 32), or a level-3 call (any_size).
void before_call(std::int64_t floats);
inline constexpr std::int64_t any_size = INT64_MAX;
// Before a triangular solve, which takes the buffer.
void before_solve();

// Forgets that the buffer was taken (tests only).
void reset_for_tests();

}  // namespace blas_room
