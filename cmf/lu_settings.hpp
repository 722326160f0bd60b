// The LU settings that the Command-file options choose and the LU folder reads: which analysis
// decomposes the equations (xqsim_kq) and the search settings of the own analysis (m_ma50flo).
#pragma once

#include <cstdint>

namespace xqsim_kq {
inline bool usekqlu = true;  // the own LU analysis (false: the MA48 or MA28 routines)
}  // namespace xqsim_kq

namespace m_ma50flo {
// From "KQLUSearchDepth", "KQLUEpsColFilter", "KQLUMaxColDense", "KQLUTreatAsZero", "KQLUClassicReuseU" and
// "KQLUOptimize", and the tuning run.
inline std::int32_t lu_max_search = 32;       // search depth
inline float lu_eps_col = 0.05F;              // dense-column filter, used clamped to [0, 1]
inline std::int32_t lu_max_col_dense = 40000; // most columns a block may move to its full part
inline float lutreataszero = 0.0F;            // numerically-zero column limit and fill-in drop tolerance
inline float lu_reuse_u = -1.0F;              // least stability for a saved pivot; negative: U of the first search
inline bool kqluoptimize = false;             // run the settings tuning instead of simulations
}  // namespace m_ma50flo

// Puts the settings above back to their first values (tests only).
void lu_settings_reset_for_tests();
