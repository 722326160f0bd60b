// Stand-ins for the members of the model tables, the simulation storage and the store switches
// that the statement services read and whose owners do not hold them yet.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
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
// The assertion-failure values file: headers "0001" to "9999" written so far in this run, the
// unit it is open on (0: not open) and its name.
inline std::int32_t numheadassertfailwritten = 0;
inline std::int32_t assertfailunit = 0;
inline FixedText<512> assertfailfilename;
}  // namespace xqbas1

// The value writer's entry for a whole coefficient ("cs") or variable ("vc"), reduced to what the
// arithmetic-error report and the coefficient-values files ask of it: WRITETO "har", the current
// values as real header HEADIN (integer values of an integer coefficient when WRITEREAL is false)
// with set and element information and the long name SPECLNAME, on the header array file open on
// WRUN. Any other request stops with the value writer's messages.
void xqwcuvv(std::string_view csvctp,
             std::int32_t csvcno,
             std::string_view writeto,
             std::int32_t wrun,
             std::string_view headin,
             std::string_view speclname,
             bool writetextarrayheading,
             bool writereal,
             ErrorText& errmes);

// The set and element information of coefficient ("cs") or variable ("vc") csvcno for writing its
// values as a header: its name, and per argument the set name, the element-name status ("k" when
// the elements are known) and the address of the set's first element, with the element names of
// vqinc3::stel. The argument-information request is not served (useargsetinfo takes no part).
void xqhasecv(std::string_view csvctp,
              std::int32_t csvcno,
              bool useargsetinfo,
              kqbas1_procedures::tphasetandeltinfo& info,
              ErrorText& errmes);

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
