// The complementarity run records back to their first values.
#include "solver/complementarity/run_records.hpp"

void complementarity_records_reset() {
  cplog1::cpdoac = cplog1::cpdoap = false;
  cplog1a::cpfstpasdoneaccrun = false;
  cplog2::cprdos = cplog2::cpvrsl = false;
  cplog3::cprds2 = false;
  cplog4::autac0 = false;
  cplog5::cprsar = true;
  cplog6::cpsbef = true;
  cplog8::flag = true;
  cplog9::cpstatechthisstep = cplog9::cpstatechprevstep = false;
  cpdbl1::cpslfr = 0.0;
  cpdbl2::cpslen = cpdbl2::cpsdon = cpdbl2::cpstot = 0.0;
  cpdbl3::cpslenpreviousstep = 0.0;
  cpch1::meth0.clear();
  cpch2::flag = ' ';
  cpin1::nmsts0 = 0;
  cpin1::mstsl0 = {};
  xqslc2::delnewslc = false;
}
