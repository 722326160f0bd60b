// Stand-ins of later folders' services that the start of the main program calls.
#include "model/main/main_standins.hpp"

#include "base/fio/fio.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "base/platform/platform.hpp"


void main_standins_reset_for_tests() {
  shsolcheck1::shsolcheckfatalerror = false;
  shsolcheck1::numshsolfatalerrors = 0;
  for (auto& m : shsolcheck2::shsolcheckmess) m.clear();
  run_file_records_reset_for_tests();
}
