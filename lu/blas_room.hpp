// Room for the BLAS's work buffer under an address-space limit.
#pragma once

#include <cstdint>

namespace blas_room {

// Before a BLAS call whose work takes floats floats: a product's, its two lengths and 32; a
// triangular solve's or a level-3 call's, any_size (OpenBLAS takes its buffer for every one). OpenBLAS
// serves a short product from the stack and any other call from a buffer of 128 MB that it takes at
// its first such call and keeps, asking again for ever while the system refuses it: under an
// address-space limit whose room the run's tables have filled, the LU would hang there. So the
// first call that takes the buffer makes sure the space holds it, else throws std::bad_alloc (memory
// that runs out). Without a limit nothing is checked. Called outside parallel regions only.
void before_call(std::int64_t floats);
inline constexpr std::int64_t any_size = INT64_MAX;

// Forgets that the buffer was taken (tests only).
void reset_for_tests();

}  // namespace blas_room
