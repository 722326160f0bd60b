// Resets of the older sparse LU family's control records.
#include "lu/ma28_records.hpp"

// Loads start values into global control records; ma28ax and ma28bx later copy most driver-level
// controls over their kernel counterparts, so a value set only in the kernel record rarely lasts.
void bdma28() {
  ma28f.eps = 1.0e-4f;
  ma28f.abort1 = true;
  ma28f.abort2 = true;
  ma28h.tol = 0.0f;
  ma28h.cgce = 0.5f;
  ma28h.maxit = 16;
  ma28h.nsrch = 32768;
  ma28h.istart = 0;
  ma28h.lbig = true;
  ma28e.lp = 6;
  ma28e.mp = 6;
  ma28e.lblock = true;
  ma28e.grow = true;
}

void bdma30() {
  ma30i.tol = 0.0f;
  ma30i.big = 0.0f;
  ma30i.nsrch = 32768;
  ma30i.lbig = true;
  ma30g.eps = 1.0e-4f;
  ma30e.lp = 6;
  ma30e.abort1 = true;
  ma30e.abort2 = true;
  ma30e.abort3 = true;
}

void bdmc19() { mc19b.lp = 6; }

void bdmc23() {
  mc23b.lp = 6;
  mc23b.abort = false;
}

// nsrch becomes 0 here, so ma28ax passes no separate column lists until bdma28 runs.
void ma28_records_reset_for_tests() {
  ma28e = {};
  ma28f = {};
  ma28g = {};
  ma28h = {};
  ma30e = {};
  ma30f = {};
  ma30g = {};
  ma30h = {};
  ma30i = {};
  mc19b = {};
  mc23b = {};
  xqma28a = {};
}
