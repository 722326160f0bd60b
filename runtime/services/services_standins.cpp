// Stand-ins for table members and switches read by the statement services.
#include "runtime/services/services_standins.hpp"

void services_standins_reset_for_tests() {
  vqinc1::echo1 = false;
  vqinc1::zdzval = vqinc1::ndzval = 0.0F;
  xqbas1::usedoublev = false;
  xqbas1::ispaluno = 0;
  jqxqcom1::maxdimptrxqprog = 7;
  jqxqcom1::vcbscputime = FArray<float, 1>();
  jqxqcom1::csudcputime = FArray<float, 1>();
  xqbas1::numheadassertfailwritten = 0;
  xqbas1::assertfailunit = 0;
  xqbas1::assertfailfilename.clear();
}
