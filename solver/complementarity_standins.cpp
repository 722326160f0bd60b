// Stand-in for the complementarity run records: their first values.
#include "solver/complementarity_standins.hpp"

// Sets the complementarity records to their no-run values, so a changed initialiser needs the same
// change here. cplog1 is not touched; a test that alters it must restore it.
void complementarity_standins_reset_for_tests() {
  cplog1a::cpfstpasdoneaccrun = false;
  cplog2::cprdos = cplog2::cpvrsl = false;
  cplog3::cprds2 = false;
  cplog5::cprsar = true;
  cplog6::cpsbef = true;
  cplog7::cpskac = false;
  cplog8::flag = true;
  cpdbl1::cpslfr = 0.0;
  cpdbl2::cpslen = cpdbl2::cpsdon = cpdbl2::cpstot = 0.0;
  cpdbl3::cpslenpreviousstep = 0.0;
  cpch1::meth0.clear();
  cpch2::flag = ' ';
}
