// ma48i: the default controls of the MA48 routines.
#include "base/run/xqdebg.hpp"
#include "lu/ma48_record.hpp"

void ma48i(F1 cntl, I1 icntl) {
  cntl(1) = xqdebg::debg[207] != 0 ? 0.5F : 0.4F;
  cntl(2) = 0.1F;
  cntl(3) = 0.0F;
  cntl(4) = 0.0F;
  cntl(5) = 0.05F;
  const std::int32_t defaults[9] = {0, 0, 0, 3, 256, 1, 1, 0, 10};
  for (int i = 1; i <= 9; ++i) icntl(i) = defaults[i - 1];
}
