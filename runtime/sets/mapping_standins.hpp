// Two table members that the subset, mapping and membership services read, held here beside their
// first reader rather than in the lower folders whose modules they belong to by name: the
// terminal-input work unit and the membership-function switch.
#pragma once

#include <cstdint>

namespace vqinc1 {
// Unit of the terminal-input work file: strings typed in the preliminary pass are kept there for
// the first pass. Opened by the main program; 0 while none is open.
inline std::int32_t rdtun = 0;
}  // namespace vqinc1

namespace jqxqcom1 {
// Set when the membership functions are not needed (their uses were turned into sums).
inline bool haveconvertediinstosums = false;
}  // namespace jqxqcom1

// Both back to their first values (tests only).
inline void mapping_standins_reset_for_tests() {
  vqinc1::rdtun = 0;
  jqxqcom1::haveconvertediinstosums = false;
}
