// The run-file records: units (xqun1), open and keep flags (xqlg1, xqslc1; e2wk is the store's), program-kind
// flags of the statement rewriting (vql1), and the run facts the auxiliary files leave behind.
#pragma once

#include <cstdint>

#include "base/core/fixed_text.hpp"
#include "base/run/shared_state.hpp"
#include "lu/store_records.hpp"  // e2wk, the second equations work file

// Units of the run files; -1 when the run has no file of that kind.
namespace xqun1 {
inline std::int32_t eqsun = 0, smdun = 0, stpun = 0, bcvun = 0, axsun = 0, axtun = 0, cwkun = 0, swkun = 0,
                    slnun = 0, ewkun = 0, envun = 0, shun = 0, uwun = 0, dwkun = 0, slxun = 0, uxun1 = 0,
                    uxun2 = 0, uxun3 = 0, uxun4 = 0, iwkun = 0, saveun = 0, pwkun = 0, exsun = 0, sbtun = 0,
                    pnsun = 0, ensun = 0;
}  // namespace xqun1

// Open flags ("...op") and keep flags ("kp...") of the run files; savelu: the LU decomposition is
// to be written to the new LU file.
namespace xqlg1 {
inline bool axsop = false, axtop = false, bcvop = false, cwkop = false, dspop = false, dwkop = false,
            eqsop = false, ewkop = false, iwkop = false, slnop = false, slxop = false, smdop = false,
            stpop = false, swkop = false, uwkop = false, luop = false, savelu = false, kpbcv = false,
            kpdsp = false, kpeqs = false, kpsln = false, kpslx = false, kpsmd = false, kpstp = false,
            pwkop = false, exsop = false, sbtop = false, pnsop = false, ensop = false;
}  // namespace xqlg1

// The Solution Coefficients file.
namespace xqslc1 {
inline std::int32_t slcun = 0;
inline bool slcop = false, kpslc = false;
}  // namespace xqslc1

// For which kind of program the shared statement rewriting works.
namespace vql1 {
inline bool paluno = false, xqprog = false;
}  // namespace vql1

// The translator's input files, as the auxiliary table file names them.
namespace xqbas1 {
inline FixedText<512> mrvfilename, morvastifilename;
}  // namespace xqbas1

// A servant's copies of the auxiliary files in its work directory (the servant control owns them).
namespace mslave {
inline FixedText<512> thisslavexsfile, thisslavextfile;
}  // namespace mslave

// Sets every flag of xqlg1 to false.
void xqipfl();

// Every record above back to its first value (tests only).
void run_file_records_reset_for_tests();
