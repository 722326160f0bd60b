// The run-time random-number generator that generated statements draw from (xoshiro256**, as GNU
// Fortran's random_number): its seed is 8 four-byte words that can be read and replaced.
#pragma once

#include <cstdint>
#include <span>

namespace run_random {

// Number of 4-byte words in the seed.
inline constexpr int seed_size = 8;
// Replaces the seed (seed_size words; an all-zero seed is replaced by the default, which the
// generator cannot leave).
void put_seed(std::span<const std::int32_t> seed);
// The current seed (seed_size words).
void get_seed(std::span<std::int32_t> seed);
// The next value in [0, 1).
double next_double();
// Back to the default seed (tests only).
void reset_for_tests();

}  // namespace run_random
