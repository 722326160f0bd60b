// Module vqinc4: the character store of the string-valued coefficients and the coefficient memory
// totals of the memory plan.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace vqinc4 {

inline std::int64_t dimchcsmem = 0;  // capacity of chcsmem
inline std::int64_t tpchcsmem = 0;   // characters the simulation-part string coefficients need
inline double tprcmdouble = 0.0;     // total real coefficient memory
inline double tpicmdouble = 0.0;     // total integer coefficient memory
// The texts of the string-valued coefficients, each from its offset jqxqcom1::cschwkst.
inline FArray<char, 1> chcsmem;

// "p" allocates N1 characters (contents unset). "d" first frees the store (failed-deallocation
// report when absent). "?" keeps an allocated store of at least N1 characters and returns at
// once, and frees a smaller one. Another action stops with "E-Unexpected ACTION" and is then
// taken as "p". After "d" or "?" every coefficient with cstp "s" and cspostsim "n" is marked
// allocated (its text lives in the store). Caller "ALLCHCSMem".
void allchcsmem(std::string_view action, std::int64_t n1, ErrorText& errmes);

// Frees the store, zeroes the scalars (tests only).
void reset_for_tests();

}  // namespace vqinc4
