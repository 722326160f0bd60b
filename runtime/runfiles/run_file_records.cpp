// The run-file records' initialiser and their reset for tests.
#include "runtime/runfiles/run_file_records.hpp"

void xqipfl() { clear_run_file_flags(); }

void run_file_records_reset_for_tests() {
  run_units_reset_for_tests();
  xqslc1::slcun = 0;
  xqslc1::slcop = xqslc1::kpslc = false;
  vql1::paluno = vql1::xqprog = false;
  xqbas1::mrvfilename.clear();
  xqbas1::morvastifilename.clear();
  mslave::thisslavexsfile.clear();
  mslave::thisslavextfile.clear();
  mslave::thisslavekmstsl = 0;
  // The empty braces set all four entries to false, the unused index 0 included, so no calculation
  // stays marked as handed to a servant by an earlier test.
  mslave::dokmstslbyslave = {};
  xqslc2::delnewslc = false;
  xqrun1::dumpcuvallstepsunit = 0;
}
