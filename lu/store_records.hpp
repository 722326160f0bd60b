// Run-wide records of the step that the equations-matrix store reads and the main program and the
// step solver set: the second equations work file (e2wk), the largest store sizes of the run
// (xqnzbg), the smallest sizes the factors needed (wqnz2) and the starting sizes (xqstmnz).
#pragma once

#include <cstdint>

namespace e2wk {
inline std::int32_t e2kun = 0;  // unit of the second equations work file
inline bool use2un = true;      // entries that do not fit in the store go to e2kun
inline bool e2kop = false;      // the file is open
}  // namespace e2wk

namespace xqnzbg {
// The largest sizes of eqrow, eqcoef and eqcol and the largest LHS count of the run.
inline std::int32_t mmnzbig = 0, mmnz1big = 0, mmnz2big = 0, lhsnzbig = 0;
}  // namespace xqnzbg

namespace wqnz2 {
// The smallest store sizes seen (raised by every factorisation to the length its factors needed).
inline std::int32_t minnz = 1, minnz1 = 1, minnz2 = 1;
}  // namespace wqnz2

namespace xqstmnz {
// Starting sizes of the store (0 when not set).
inline std::int32_t stmnz = 0, stmnz1 = 0, stmnz2 = 0;
}  // namespace xqstmnz

namespace store_records {
// Every record above back to its first value (tests only).
void reset_for_tests();
}  // namespace store_records
