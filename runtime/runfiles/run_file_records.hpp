// The run-file records: the Solution Coefficients file (xqslc1; the units xqun1 and flags xqlg1 are the LU
// folder's, e2wk the store's), program-kind flags of the statement rewriting (vql1), and the run facts the
// auxiliary files leave behind.
#pragma once

#include <array>
#include <cstdint>

#include "base/core/fixed_text.hpp"
#include "base/run/shared_state.hpp"
#include "lu/run_units.hpp"      // xqun1, xqlg1
#include "lu/store_records.hpp"  // e2wk, the second equations work file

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

// A servant's copies of the auxiliary files in its work directory (the servant control owns them),
// the calculation this servant does (0 in a master), and which calculations the master hands to
// servants (indexed 1 to 3).
namespace mslave {
inline FixedText<512> thisslavexsfile, thisslavextfile;
inline std::int32_t thisslavekmstsl = 0;
inline std::array<bool, 4> dokmstslbyslave{};
}  // namespace mslave

// The new Solution Coefficients file is deleted at the end (set by the main program).
namespace xqslc2 {
inline bool delnewslc = false;
}  // namespace xqslc2

// The unit of the current-value dump file ("-DumpCUV.har", opened under debug option 248).
namespace xqrun1 {
inline std::int32_t dumpcuvallstepsunit = 0;
}  // namespace xqrun1

// Sets every flag of xqlg1 to false.
void xqipfl();

// Every record above back to its first value (tests only).
void run_file_records_reset_for_tests();
