// Modules m_ieee (the overflow, division-by-zero and invalid-operation flags) and nd_random_number
// (the program's own xorshift128+ generator of non-negative 8-byte integers).
#pragma once

#include <array>
#include <cstdint>

#include "base/core/fixed_text.hpp"

namespace m_ieee {
// flags[1] overflow, flags[2] division by zero, flags[3] invalid operation, as last read (index 0 unused).
inline std::array<bool, 4> flags{};
// Reads the processor's three flags into flags; the processor's flags stay as they are.
void testflag();
// Clears the processor's three flags; flags is not changed.
void reset_ieee();
}  // namespace m_ieee

namespace nd_random_number {
// Generator state s(1), s(2) (index 0 unused).
inline std::array<std::int64_t, 3> s{};
// Seeds s from a heap address and the system clock count.
void seed_random();
// One step of the generator: the value, 0 or greater.
std::int64_t next_random_i8();
// One step: the value as exactly 19 decimal digits with leading zeros.
FixedText<19> random_str_ch19();
// Zero state and clear flags (tests only).
void reset_for_tests();
}  // namespace nd_random_number
