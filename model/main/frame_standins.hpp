// Records of the run position, run files, display and range-test settings that the run frame and
// the group argument lists refer to, owned by later folders (run files, statement services, step
// solver, multi-step control). Plain records until their owners land; each owner then takes its
// record and this header includes the owner's instead.
#pragma once

#include <array>
#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "lu/xqmnz.hpp"

namespace xqrun1 {
inline std::int32_t ksint = 0, nsint = 1, ksinta = 0, kmstsl = 1, nstep = 0, npass = 0, npassa = 0, kstep = 0,
                    kstepa = 0;
inline bool fstpas = false, udcpas = false, calc1 = false, dowr = false, neltx = false;
inline std::int32_t rdun = 0, wrun = 0, dspun = 0;
inline FixedText<1> lffowr;
inline FixedText<3> wtmo;
}  // namespace xqrun1
namespace vqinc1 {
inline bool prelim = false, isextp = false, dopre = true;
}  // namespace vqinc1
namespace xqpf1 {
inline std::int32_t mmi = 0, mmr = 0;
inline bool rcpu = false, abtsim = false;
}  // namespace xqpf1
namespace xqrcw1 {
inline bool autacc = false;
}  // namespace xqrcw1
namespace xqrcw2 {
inline FixedText<1> udrtst, inrtst;
}  // namespace xqrcw2
namespace xqun1 {
inline std::int32_t axsun = 0, axtun = 0, cwkun = 0, ewkun = 0, dwkun = 0, slnun = 0;
}  // namespace xqun1
namespace xqdspi {
inline std::int32_t dsppw = 0, dsppl = 0, dspdec = 0, dspcpn = 0, dspcln = 0;
}  // namespace xqdspi
namespace xqdspl {
inline bool dspanp = false, dspoim = false, d1drow = false;
}  // namespace xqdspl
// The main program's real work area (passed twice to the formula and update groups).
namespace xqext {
inline std::array<float, 1> area{};
}  // namespace xqext
namespace cpdbl2 {
inline double cpslen = 0.0, cpsdon = 0.0, cpstot = 0.0;
}  // namespace cpdbl2
namespace cpdbl3 {
inline double cpslenpreviousstep = 0.0;
}  // namespace cpdbl3
namespace xqsubt1 {
inline std::int32_t nsubtoac = 0;
}  // namespace xqsubt1
// The row work arrays the equation groups receive (the equations matrix is lu/xqmnz.hpp).
namespace vqinc5b {
inline std::int32_t mco = 0;
inline std::array<float, 1> ent{};
inline std::array<std::int32_t, 1> icn{}, adr{}, lrw{};
}  // namespace vqinc5b
namespace frame_vqinc5 {
// The multi-step settings the frame reads: calculations, their step counts, subtotals.
inline std::int32_t nmstsl = 1;
inline std::array<std::int32_t, 3> mstsl{1, 1, 1};
inline std::int32_t nsubto = 0;
inline FixedText<6> method = "euler";
inline bool pgdsim = true;
}  // namespace frame_vqinc5

void frame_standins_reset_for_tests();
