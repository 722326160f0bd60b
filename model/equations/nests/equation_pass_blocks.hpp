// The blocks of the equation pass: every submatrix of equations 1 to 421 takes one routine number
// from s02317 on, whether a compiled routine builds it or xqcsm2w builds it from its description in
// the auxiliary statement file. The nest groups m00218 to m00229 and the head of m00230 hold routines
// s03152 to s03471 and no generic block; m00218 holds the two generic blocks of E_labgap.
#pragma once

namespace equation_pass {

inline constexpr int kFirstBlock = 2317;
inline constexpr int kLastBlock = 4012;      // E_del_qtaxrev, equation 421, ends with a generic block
inline constexpr int kCompiledBlocks = 1122;
inline constexpr int kGenericBlocks = 574;   // description records xqcsm2w reads, one per generic block
inline constexpr int kFirstUpdateRoutine = 4014;
inline constexpr int kFirstGroup = 195, kLastGroup = 246;

static_assert(kCompiledBlocks + kGenericBlocks == kLastBlock - kFirstBlock + 1);

}  // namespace equation_pass
