// Reset of the stand-ins for the simulation storage members used by the equations-matrix store.
#include "lu/simulation_standins.hpp"

void simulation_standins_reset_for_tests() {
  vqinc1::fmrhsc = false;
  vqinc1::kzc = false;
  vqinc1::endcmp.deallocate();
  vqinc1::cvcncp.deallocate();
  vqinc5::shenv.deallocate();
  vqinc5::lhsmap.deallocate();
  vqinc5::xshock.deallocate();
  vqinc5::xshoc2.deallocate();
  vqinc5::xshoc3.deallocate();
  vqinc5::cumcol.deallocate();
  vqinc5::mstsol.deallocate();
  vqinc5::nmstsl = 1;
  vqinc5::nsubto = 0;
  vqinc5::newterr.deallocate();
  vqinc5::endlst.deallocate();
  vqinc3::mmel = 0;
  vqinc3::stel.deallocate();
  xqrun1::numthreadsforsm = 1;
}
