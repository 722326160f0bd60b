// The units of the run files (xqun1) and their open and keep flags (xqlg1): set by the run files and the main
// program, read by the step driver for the Equations file, the work files and the old and new LU files.
#pragma once

#include <cstdint>

// Units of the run files; -1 when the run has no file of that kind.
namespace xqun1 {
inline std::int32_t eqsun = 0, smdun = 0, stpun = 0, bcvun = 0, axsun = 0, axtun = 0, cwkun = 0, swkun = 0,
                    slnun = 0, ewkun = 0, envun = 0, shun = 0, uwun = 0, dwkun = 0, slxun = 0, uxun1 = 0,
                    uxun2 = 0, uxun3 = 0, uxun4 = 0, iwkun = 0, saveun = 0, pwkun = 0, exsun = 0, sbtun = 0,
                    pnsun = 0, ensun = 0;
}  // namespace xqun1

// Open flags ("...op") and keep flags ("kp...") of the run files; luop: an old LU file is open on envun;
// savelu: the LU decomposition is to be written to the new LU file on saveun.
namespace xqlg1 {
inline bool axsop = false, axtop = false, bcvop = false, cwkop = false, dspop = false, dwkop = false,
            eqsop = false, ewkop = false, iwkop = false, slnop = false, slxop = false, smdop = false,
            stpop = false, swkop = false, uwkop = false, luop = false, savelu = false, kpbcv = false,
            kpdsp = false, kpeqs = false, kpsln = false, kpslx = false, kpsmd = false, kpstp = false,
            pwkop = false, exsop = false, sbtop = false, pnsop = false, ensop = false;
}  // namespace xqlg1

// Every open and keep flag of xqlg1 false (the run files' initial state).
inline void clear_run_file_flags() {
  using namespace xqlg1;
  for (bool* f : {&axsop, &axtop, &bcvop, &cwkop, &dspop, &dwkop, &eqsop, &ewkop, &iwkop, &slnop,
                  &slxop, &smdop, &stpop, &swkop, &uwkop, &luop, &savelu, &kpbcv, &kpdsp, &kpeqs,
                  &kpsln, &kpslx, &kpsmd, &kpstp, &pwkop, &exsop, &sbtop, &pnsop, &ensop})
    *f = false;
}

// Every unit of xqun1 0 and every flag of xqlg1 false (tests only).
inline void run_units_reset_for_tests() {
  using namespace xqun1;
  for (std::int32_t* u : {&eqsun, &smdun, &stpun, &bcvun, &axsun, &axtun, &cwkun, &swkun, &slnun,
                          &ewkun, &envun, &shun, &uwun, &dwkun, &slxun, &uxun1, &uxun2, &uxun3,
                          &uxun4, &iwkun, &saveun, &pwkun, &exsun, &sbtun, &pnsun, &ensun})
    *u = 0;
  clear_run_file_flags();
}
