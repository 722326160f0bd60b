// First values of the frame's stand-in records (tests only).
#include "model/main/frame_standins.hpp"

// Sets the run position to one subinterval with nothing begun, clears the pass flags except dopre
// and resets the related records, so that tests start alike.
void frame_standins_reset_for_tests() {
  run_records_reset_for_tests();
  using namespace xqrun1;
  ksint = 0;
  nsint = 1;
  ksinta = 0;
  kmstsl = 1;
  nstep = npass = npassa = kstep = kstepa = 0;
  fstpas = udcpas = calc1 = dowr = neltx = false;
  vqinc1::prelim = vqinc1::didpre = vqinc1::isextp = false;
  vqinc1::dopre = true;
  xqrcw1::autacc = false;
  complementarity_records_reset();
  xqsubt1::nsubtoac = 0;
  xqmnz::reset_for_tests();
}
