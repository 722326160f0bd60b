// Module xqmemwf: memory sharing switches, the memory work files (switches, units, open flags,
// names), the CND work file and the memory estimates of the memory plan.
#pragma once

#include <cstdint>

#include "base/core/fixed_text.hpp"

namespace xqmemwf {

// Memory sharing: coefficients through work files, the equations-matrix arrays, the update
// arrays and the variable arrays.
inline bool csshm = false;
inline bool nzshm = false;
inline bool udcshm = false;
inline bool vcshm = false;

// The memory work files: use switch, unit, open flag and name of each. Set by the run-file opener.
inline bool usemstsolwk = false;  // multi-step solutions
inline bool usesol1wk = false;    // one-step solutions
inline bool usemvwk = false;      // moving values
inline bool usefgawk = false;     // FGA names
inline bool usesimwk = false;     // simulation arrays
inline std::int32_t mstsolwkun = 0;
inline std::int32_t sol1wkun = 0;
inline std::int32_t mvwkun = 0;
inline std::int32_t fgawkun = 0;
inline std::int32_t simwkun = 0;
inline bool mstsolwkop = false;
inline bool sol1wkop = false;
inline bool mvwkop = false;
inline bool fgawkop = false;
inline bool simwkop = false;
inline FixedText<512> mstsolwkfil;
inline FixedText<512> sol1wkfil;
inline FixedText<512> mvwkfil;
inline FixedText<512> fgawkfil;
inline FixedText<512> simwkfil;

// The CND work file: its name, whether it has been written, whether it holds the "SLXR" list.
inline FixedText<512> cndwkfil;
inline bool iscndwkfil = false;
inline bool slxoncndwk = false;

// Memory estimates of the memory plan, in bytes.
inline float tmem1 = 0.0F;
inline float tmem2 = 0.0F;
inline float unshareablexqmem1 = 0.0F;
inline float coeffmem = 0.0F;
inline float updatedcoeffmem = 0.0F;
inline float variablesmem = 0.0F;
inline float dimmvmem = 0.0F;
inline float vnfgamem = 0.0F;
inline float sol1mem = 0.0F;
inline float mstsolmem = 0.0F;
inline float formulasmem = 0.0F;
inline float submatricesmem = 0.0F;
inline float backsolvemem = 0.0F;
inline float updatemem = 0.0F;
inline float extrapmem = 0.0F;
inline float lusolvememexcmmnz = 0.0F;  // LU-solve work apart from the equations-matrix arrays
// Memory now allocated for the coefficients and for their updated copies, in bytes.
inline float coeffmemalloc = 0.0F;
inline float updatedcoeffmemalloc = 0.0F;

// Every value back to its start (tests only).
void reset_for_tests();

}  // namespace xqmemwf
