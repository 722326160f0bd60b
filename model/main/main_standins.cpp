// First values of the run-wide records that the start of the main program sets (tests only).
#include "model/main/main_standins.hpp"

#include "base/fio/fio.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "base/platform/platform.hpp"

void main_standins_reset_for_tests() {
  vqinc1::runtcs = vqinc1::runtss = vqinc1::runtsz = true;
  vqinc1::machf = 6;
  psimmod1::pgdopostsim = false;
  delnewti::delnewti = -1;
  dolevl::dolev = true;
  shsolcheck1::shsolcheckfatalerror = false;
  shsolcheck1::numshsolfatalerrors = 0;
  for (auto& m : shsolcheck2::shsolcheckmess) m.clear();
  run_file_records_reset_for_tests();
}
