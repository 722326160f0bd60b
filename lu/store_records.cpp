// Resets of the run-wide records of the step that the equations-matrix store reads.
#include "lu/store_records.hpp"

#include "lu/overflow_entries.hpp"

namespace store_records {

void reset_for_tests() {
  e2wk::e2kun = 0;
  e2wk::use2un = true;
  e2wk::e2kop = false;
  xqnzbg::mmnzbig = xqnzbg::mmnz1big = xqnzbg::mmnz2big = xqnzbg::lhsnzbig = 0;
  wqnz2::minnz = wqnz2::minnz1 = wqnz2::minnz2 = 1;
  xqstmnz::stmnz = xqstmnz::stmnz1 = xqstmnz::stmnz2 = 0;
  overflow_entries::reset_for_tests();
}

}  // namespace store_records
