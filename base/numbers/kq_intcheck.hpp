// Overflow-checked integer arithmetic (kqintop, kqrintop and the run-wide flag intarithproblem),
// 8-to-4-byte narrowing with a range check, array products and totals, the 32-bit allocation limit.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// optype "+", "-", "*" or "^". On overflow (or while the flag is already set) the result is 1 and
// kqbas1_variables::intarithproblem is set; the arithmetic-problem checks then report it.
std::int32_t kqintop(std::string_view optype, std::int32_t int1, std::int32_t int2);
// The operation in 4-byte reals, truncated toward zero; the limits are "min int" and "max int".
std::int32_t kqrintop(std::string_view optype, float real1, std::int32_t int2, ErrorText& errmes);
std::int64_t kqinti8(std::int32_t inti4);
// Stops the run when inti8 lies outside -(max int) .. max int.
void kqi8toi4(std::int64_t inti8, std::int32_t& inti4, ErrorText& errmes);
// Product of intarray(1..numint) in wrapping 4-byte arithmetic (1 for numint <= 0).
void intprod(std::int32_t numint,
             FArrayView<const std::int32_t, 1> intarray,  // size numint
             std::int32_t& intproduct,
             ErrorText& errmes);
// Total of intarr(1..n) in 4-byte arithmetic; n must not be negative ("E 1 110").
void inttot(std::int32_t dimarr,
            std::int32_t n,
            FArrayView<const std::int32_t, 1> intarr,  // size dimarr
            std::int32_t& total,
            ErrorText& errmes);
// Whether an allocation of totalsizebytes is too large for a 32-bit build (never in this build).
void kqtoobigtoa(std::int64_t totalsizebytes,
                 std::string_view datatp1,
                 bool& sizetoobig,
                 std::int64_t& maxsizeallowed,
                 ErrorText& errmes);
