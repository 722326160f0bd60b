// The run-file records' initialiser and their reset for tests.
#include "runtime/runfiles/run_file_records.hpp"

void xqipfl() {
  using namespace xqlg1;
  for (bool* f : {&axsop, &axtop, &bcvop, &cwkop, &dspop, &dwkop, &eqsop, &ewkop, &iwkop, &slnop,
                  &slxop, &smdop, &stpop, &swkop, &uwkop, &luop, &savelu, &kpbcv, &kpdsp, &kpeqs,
                  &kpsln, &kpslx, &kpsmd, &kpstp, &pwkop, &exsop, &sbtop, &pnsop, &ensop})
    *f = false;
}

void run_file_records_reset_for_tests() {
  using namespace xqun1;
  for (std::int32_t* u : {&eqsun, &smdun, &stpun, &bcvun, &axsun, &axtun, &cwkun, &swkun, &slnun,
                          &ewkun, &envun, &shun, &uwun, &dwkun, &slxun, &uxun1, &uxun2, &uxun3,
                          &uxun4, &iwkun, &saveun, &pwkun, &exsun, &sbtun, &pnsun, &ensun})
    *u = 0;
  xqipfl();
  xqslc1::slcun = 0;
  xqslc1::slcop = xqslc1::kpslc = false;
  vql1::paluno = vql1::xqprog = false;
  xqbas1::mrvfilename.clear();
  xqbas1::morvastifilename.clear();
  mslave::thisslavexsfile.clear();
  mslave::thisslavextfile.clear();
  mslave::thisslavekmstsl = 0;
  mslave::dokmstslbyslave = {};
  xqslc2::delnewslc = false;
  xqrun1::dumpcuvallstepsunit = 0;
}
