// Members of the model tables, the simulation storage and the store switches that only the statement
// services and the layers above them read: they are held here, beside their first reader, rather than
// in the lower folders whose modules they belong to by name.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "har/header_meta.hpp"

namespace vqinc1 {
inline bool echo1 = false;     // echo each statement's work to the terminal
inline float zdzval = 0.0F;    // result of a zero divided by zero in the running formula
inline float ndzval = 0.0F;    // result of a nonzero divided by zero in the running formula
}  // namespace vqinc1

namespace xqbas1 {
inline bool usedoublev = false;  // variables are held in double precision
inline std::int32_t ispaluno = 0;  // 4-byte logical: the library runs inside the interpreting program
inline std::int32_t isxqprog = 0;  // 4-byte logical: this is an XQ-program
// The assertion-failure values file: headers "0001" to "9999" written so far in this run, the
// unit it is open on (0: not open) and its name.
inline std::int32_t numheadassertfailwritten = 0;
inline std::int32_t assertfailunit = 0;
inline FixedText<512> assertfailfilename;
}  // namespace xqbas1

namespace jqxqcom1 {
// The program's largest pointer rank (the auxiliary table file's "MXDP"): 7 in this program.
inline std::int32_t maxdimptrxqprog = 7;
// Time of the latest backsolve of each variable and the latest update of each coefficient
// (single-precision seconds); grown to the number stored into.
inline FArray<float, 1> vcbscputime;
inline FArray<float, 1> csudcputime;
}  // namespace jqxqcom1

// Every value above back to its first value (tests only).
void services_standins_reset_for_tests();
