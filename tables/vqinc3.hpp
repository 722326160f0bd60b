// Module vqinc3: the element names of all sets (short and long) and the stack of index values.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace vqinc3 {

inline std::int32_t mmel = 0;   // capacity of stel and longstel
inline std::int64_t mmeli8 = 0;  // 8-byte copy of mmel, set from it by the READ and WRITE services
inline std::int32_t dim_iins_values_stack = 0;

// Element names, each set's names contiguous from jqxqcom1::stadd; blank when allocated.
inline FArray<FixedText<12>, 1> stel;
inline FArray<FixedText<40>, 1> longstel;  // long names, parallel to stel
inline FArray<std::int32_t, 1> iins_values_stack;  // contents unset when allocated

// mmel = max(N1, 1); "d" first frees stel and longstel (failed-deallocation report when one is
// not allocated), dropping their contents; then both are allocated blank. "p" allocates only;
// another action stops with "E-Unexpected ACTION" and is then taken as "p". Caller "ALLEL ".
void allel(std::string_view action, std::int32_t n1, ErrorText& errmes);

// "p": allocate DESVAL entries. "d": grow to DESVAL keeping entries 1..old capacity, or to
// MINVAL when DESVAL cannot be had; the copy back never passes the new capacity. A failure at
// MINVAL, or under "p", gives the failed-allocation report. Caller "JQAIINSVSK".
void xqaiinsvsk(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);

// Frees every array, zeroes the scalars (tests only).
void reset_for_tests();

}  // namespace vqinc3
