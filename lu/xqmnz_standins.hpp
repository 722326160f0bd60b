// Stand-in for the equations-matrix store while the store itself is not built: its three arrays and its growth.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace xqmnz_standins {

inline FArray<std::int32_t, 1> eqrow;  // row indices (the analyse's IRN)
inline FArray<float, 1> eqcoef;        // values (A)
inline FArray<std::int32_t, 1> eqcol;  // column indices (JCN)

// Grows eqrow and eqcoef (dowhich "fr") or all three ("3") to at least newminvalue entries keeping their
// contents: half as much again when trymore, else exactly. reallocnotdone is always false here.
void xqsvramnz(std::string_view caller, std::string_view dowhich, bool trymore, std::int32_t newminvalue,
               bool& reallocnotdone, ErrorText& errmes);

// Releases the arrays (tests only).
void reset_for_tests();

}  // namespace xqmnz_standins
