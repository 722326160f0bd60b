// Run settings that the Command-file options write and later folders read: analysis runs, Newton
// reports, the MA48 choices, assertion and homogeneity kinds, thread counts and the
// master and servant counts.
#pragma once

#include <cstdint>

#include "base/core/fixed_text.hpp"

// Shock statements may name a variable with no exogenous component.
struct Sh0xRecord {
  bool sh0xok = false;
};
inline Sh0xRecord sh0x;
namespace xqclospluszeros {
inline bool solnisclosurepluszeros = false;  // "simulation = analyse-closure"
}  // namespace xqclospluszeros
namespace xqanalpolclosure {
inline bool analysepolclosure = false;  // "simulation = policy-closure-analyse"
}  // namespace xqanalpolclosure
namespace newtr {
inline float nwtres = 0.0f;  // the smallest Newton residual reported
}  // namespace newtr
namespace newtrptlog {
// Newton errors reported at the start, after each subinterval, after the simulation, at all stages, and at the
// end of a pass.
inline bool rnwterrinit = true, rnwterrsubint = false, rnwterrend = false, rnwterrall = false, rnwtpasend = false;
}  // namespace newtrptlog
namespace xqmkow {
inline bool markowitzpivots = false;
}  // namespace xqmkow
namespace xq48or {
inline bool use48orig = false;
}  // namespace xq48or
namespace xqrun1 {
inline bool rcpueachact = false;  // CPU times for each action
// Threads for formulas, submatrices, backsolves and updates.
inline std::int32_t numthreadsforfm = 1, numthreadsforsm = 1, numthreadsforbs = 1, numthreadsforud = 1;
}  // namespace xqrun1
namespace xqbas1 {
inline char doasch = ' ';            // assertion failures: "y" fatal, "w" warn, "n" ignored
inline char homotypetocheck = ' ';   // homogeneity check: "r" real, "n" nominal
inline char autohomosimtodo = ' ';   // homogeneity simulation: "r" real, "n" nominal
}  // namespace xqbas1
namespace mslave {
inline bool ismaster = false;
inline std::int32_t numberslaves = 0, maxnumberslaves = 0;
inline FixedText<512> thisslavelogfile;  // a servant's LOG
}  // namespace mslave

// Puts every record above back to its first value (tests only).
void option_records_reset_for_tests();
