// Stand-ins for the members of the simulation storage (vqinc1, vqinc3, vqinc5) and of the run position
// (xqrun1) that the entry and loading of the equations matrix use, as plain records until the
// simulation storage lands.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace vqinc1 {
inline bool fmrhsc = false;                 // right-hand-side mode of the entry
inline bool kzc = false;                    // keep entries that are exactly zero
inline FArray<std::int32_t, 1> endcmp;      // endogenous components of each condensed variable
inline FArray<std::int32_t, 1> cvcncp;      // components of each condensed variable
}  // namespace vqinc1

namespace vqinc5 {
inline FArray<FixedText<1>, 2> shenv;       // (column, 1 + subtotal): "n" endogenous, "s" shocked
inline FArray<std::int32_t, 1> lhsmap;      // LHS column of each endogenous column
inline FArray<float, 1> xshock, xshoc2, xshoc3;  // shock of each column, calculations 1 (current), 2, 3
inline FArray<float, 2> cumcol;             // right-hand sides (row, 1 + subtotal)
inline FArray<float, 3> mstsol;             // right-hand sides of the other calculations (row, 1 + subtotal, calc)
inline std::int32_t nmstsl = 1, nsubto = 0; // multi-step calculations, subtotals
inline FArray<float, 1> newterr;            // Newton-error entry of each row
inline FArray<std::int32_t, 1> endlst;      // endogenous component numbers of partly exogenous variables
}  // namespace vqinc5

namespace vqinc3 {
inline std::int32_t mmel = 0;               // room for set elements
inline FArray<FixedText<12>, 1> stel;       // element names of all sets
}  // namespace vqinc3

namespace xqrun1 {
inline std::int32_t numthreadsforsm = 1;    // threads of submatrix entry
}  // namespace xqrun1

// Every record above back to its first value (tests only).
void simulation_standins_reset_for_tests();
