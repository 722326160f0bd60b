// Run settings that the options menu, the Command-file options and the run frame share: the run
// position and switches (xqrun1), the solver and report switches (xqpf1), the display settings
// (xqdspi, xqdspl), the check-on-read levels (xqchel) and the accuracy settings of vqinc1.
#pragma once

#include <cstdint>

#include "base/core/fixed_text.hpp"

namespace xqrun1 {
inline std::int32_t lfnord = 0, lfnowr = 0, rdfsno = 1, wrfsno = 1;
inline bool wrcli = false, wrsvi = false, wrcdi = false, wrsmz = false, wrcvl = false, wrudc = false, wravc = false;
// The names of the closure, SVI, condensation and submatrix-nonzeros information files.
inline FixedText<512> clifil, svifil, cdifil, smzfil;
inline bool slcasc = true, dumpcuvallsteps = false;
inline std::int32_t ksint = 0, nsint = 1, ksinta = 0, kmstsl = 1, nstep = 0, npass = 0, npassa = 0, kstep = 0,
                    kstepa = 0;
inline bool fstpas = false, udcpas = false, calc1 = false, dowr = false, neltx = false;
inline std::int32_t rdun = 0, wrun = 0, dspun = 0;
inline FixedText<1> lffowr;
inline FixedText<3> wtmo;
}  // namespace xqrun1
namespace xqpf1 {
inline std::int32_t mmi = 0, mmr = 0;
inline bool rcpu = true, abtsim = false;
inline bool svslx = false, rupiv = true, itref = true, wrnens = true;
}  // namespace xqpf1
namespace xqdspi {
inline std::int32_t dsppw = 0, dsppl = 0, dspdec = 0, dspcpn = 0, dspcln = 0;
}  // namespace xqdspi
namespace xqdspl {
inline bool dspanp = false, dspoim = false, d1drow = false;
}  // namespace xqdspl
namespace xqchel {
inline FixedText<4> chstel = "wynn";  // check-on-read of sets, elements, coefficients, exact matching
}  // namespace xqchel
namespace vqinc1 {
inline std::int32_t reqf = 0;  // figures of agreement required of extrapolated results (0: the default)
inline bool ascpv = true, scpvoc = false;
}  // namespace vqinc1

// Puts every record above back to its first value (tests only).
void run_records_reset_for_tests();
