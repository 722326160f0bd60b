// Module vqinc1b: the operand, constant and instruction arrays and the operand stacks of the
// expression evaluator.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace vqinc1b {

inline std::int32_t mmvqop = 0;
inline std::int32_t mmvqin = 0;
inline std::int32_t mmvqrc = 0;
inline std::int32_t mmvqic = 0;
inline std::int32_t mmvqrs = 0;
inline std::int32_t mmvqis = 0;
inline std::int32_t mmvqlg = 0;
// Length of the stacks' first dimension: one slot per element of the set an operation runs over.
inline constexpr std::int32_t default_dmmtog = 50;
inline std::int32_t dmmtog = default_dmmtog;

inline FArray<FixedText<2>, 1> vqop;   // mmvqop: operators
inline FArray<std::int32_t, 1> vqint;  // mmvqin: integer operands
inline FArray<float, 1> vqrc;          // mmvqrc: real constants
inline FArray<std::int32_t, 1> vqic;   // mmvqic: instruction codes
inline FArray<double, 2> rs;           // dmmtog x mmvqrs: real operand stack
inline FArray<std::int32_t, 2> is;     // dmmtog x mmvqis: integer operand stack
inline FArray<bool, 2> lg;             // dmmtog x mmvqlg: logical operand stack
inline FArray<double, 2> rcompare;     // dmmtog x 2: operand pairs of comparisons
inline FArray<std::int32_t, 2> icompare;
inline FArray<bool, 2> lcompare;

// Fresh allocators (failed-allocation report when a group array is allocated or memory runs out).
void alloir(std::int32_t n1, std::int32_t n2, std::int32_t n3, std::int32_t n4, ErrorText& errmes);
void allril(std::int32_t n1, std::int32_t n2, std::int32_t n3, ErrorText& errmes);
// Frees the six arrays of allril; failed-deallocation report when one is not allocated.
void deallril(ErrorText& errmes);

void reset_for_tests();

}  // namespace vqinc1b
