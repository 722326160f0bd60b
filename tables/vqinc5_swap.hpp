// Module vqinc5: the work-file pairs that park the largest simulation arrays in their work files
// (write and release) and bring them back (re-create and read), and the reader of one column of
// the multi-step solutions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

namespace vqinc5 {

// Each work file holds one snapshot: every write and every read starts with a rewind. Arrays are
// stored with ARRST 1, reals and integers in records of "mmrlr"/"mmrli" values, characters of
// "mmrlch". Record order of each file (S = mmsbt+1, M = dmstsl):
//   multi-step: mstsol(., s, m) for s = 1..S (outer), m = 1..M (inner); capacity mbncol
//   one-step:   fulsol, cpmsol, then for "gragg" and "midpt" lstsol(., s), s = 1..S
//   moving:     mvmaxp, mvmaxc, mvmeap, mvmeac, mvsint, mvxtpc; capacity dimmv, count tnummv
//   FGA:        vnfga; capacity dvnfga, count tvnfga
//   simulation: (tlval > 0) prelev, pstlev, prelvi, pstlvi; endsol, pndsol (count tbcol);
//               lhsmap, cpfsol, cpxnap, cpshap (capacity mmncol, count TOTCOL)

// Multi-step solutions. DEBG123 not 0 prints the values of mstsol to the terminal.
// With the option on: writes mstsol (NTOWRITE values a column) and shrinks it to one entry.
void xqwdmstsol(std::int32_t ntowrite, std::int32_t debg123, ErrorText& errmes);
// With the option on: re-creates mstsol at mbncol (zeros) and, if DOREAD, reads it back (NTOREAD
// receives the stored count). Then the print.
void xqarmstsol(bool doread, std::int32_t& ntoread, std::int32_t debg123, ErrorText& errmes);
// Copies column (slot THISSUBTO, calculation THISMSTSL) of the multi-step solutions into
// WORKARRAY(1..tbcol): from the work file when the option is on (tbcol becomes each stored
// count), else from mstsol. Caller "ReadPartMSTSOL".
void readpartmstsol(std::int32_t thissubto, std::int32_t thismstsl, std::int32_t dimworkarray,
                    std::span<float> workarray, ErrorText& errmes);

// One-step solutions (METHOD compared with trailing blanks ignored).
void xqwdsol1(std::int32_t ntowrite, std::string_view method, ErrorText& errmes);
void xqarsol1(bool doread, std::int32_t& ntoread, std::string_view method, ErrorText& errmes);

// Moving values.
void xqwdmv(ErrorText& errmes);              // write (option on), then always release
void xqarmv(bool doread, ErrorText& errmes);  // re-create at max(tnummv, 1), read when asked and on
void xqwmvk(ErrorText& errmes);              // the write half alone (option on)
void xqrmvk(ErrorText& errmes);              // the read half alone (option on)

// FGA names.
void xqwfga(ErrorText& errmes);               // write (option on); vnfga stays allocated
void xqarfga(bool doread, ErrorText& errmes);  // re-create at max(tvnfga, 1), read when asked and on
void xqrfga(ErrorText& errmes);               // the read half alone (option on)

// Simulation arrays (nothing when their option is off). TOTCOL is the condensed system's column
// total. Caller names "XQWDSIMWK", "XQARSIMWK".
void xqwdsimwk(std::int32_t totcol, bool dowrite, ErrorText& errmes);
void xqarsimwk(std::int32_t totcol, ErrorText& errmes);

}  // namespace vqinc5
