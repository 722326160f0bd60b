// The reset of the step driver's run records.
#include "lu/driver_records.hpp"

namespace driver_records {

void reset_for_tests() {
  nwnz::nwmnz = nwnz::nwmnz1 = nwnz::nmnzal = 0;
  nwnz::nwalnz = false;
  xqpf1::uma28 = 0.1f;
  xqpiv2lh2::piv2lh2valid = false;
  orsng::orsing = orsng::stsgse = false;
  cplog4::autac0 = false;
  cpdbl2::cpslen = cpdbl2::cpsdon = cpdbl2::cpstot = 0.0;
  cpdbl3::cpslenpreviousstep = 0.0;
  tsgemmcpu::totalsgemmcpu = 0.0;
  xqrun1::usoebc = false;
  vqinc5::tshock = 0;
}

}  // namespace driver_records
