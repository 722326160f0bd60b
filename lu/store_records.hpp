// Run-wide records of the step that the equations-matrix store reads and the main program and the
// step solver set: the second equations work file (e2wk), the largest store sizes of the run
// (xqnzbg), the starting sizes (xqstmnz) and the memory estimates with the sharing flags (xqmemwf).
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

namespace xqstmnz {
// Starting sizes of the store (0 when not set).
inline std::int32_t stmnz = 0, stmnz1 = 0, stmnz2 = 0;
}  // namespace xqstmnz

namespace xqmemwf {
// Memory estimates in bytes.
inline float tmem1 = 0.0f, tmem2 = 0.0f, coeffmem = 0.0f, updatedcoeffmem = 0.0f, formulasmem = 0.0f,
             variablesmem = 0.0f, updatemem = 0.0f, lusolvememexcmmnz = 0.0f, backsolvemem = 0.0f,
             extrapmem = 0.0f, unshareablexqmem1 = 0.0f, submatricesmem = 0.0f, mstsolmem = 0.0f,
             vnfgamem = 0.0f, dimmvmem = 0.0f, sol1mem = 0.0f;
// Sharing of memory between the simulation arrays and the store (nzshm) and the other shares.
inline bool csshm = false, nzshm = false, udcshm = false, vcshm = false;
// Work files that hold arrays while memory is shared, and whether each is open.
inline bool usefgawk = false, fgawkop = false, usemvwk = false, mvwkop = false, usesol1wk = false, sol1wkop = false,
            usemstsolwk = false, mstsolwkop = false, iscndwkfil = false;
}  // namespace xqmemwf

namespace store_records {
// Every record above back to its first value (tests only).
void reset_for_tests();
}  // namespace store_records
