// The changes of FENMOR's update routines that are written out (subset loops, mapped positions,
// differences, several statements of one coefficient).
#pragma once

#include "model/updates/update_pass.hpp"

namespace fenmor_changes {
using update_pass::Context;
// Offers the hand-written update formulas that the computed rows of fenmor_updates.cpp point to.
// The driver run_routine calls one through that pointer once per UPDATE statement, with k counting
// from 0. A formula reads old coefficient values and variables through x and writes only changes,
// which the driver applies after the last statement. Formulas for a single statement ignore k.
void res_max(Context& x, int k);
void res_dem(Context& x, int k);
void dmargb(Context& x, int k);
void mmargb(Context& x, int k);
void vdpba(Context& x, int k);
void vmpba(Context& x, int k);
void vdpp(Context& x, int k);
void vmpp(Context& x, int k);
void vdfb(Context& x, int k);
void vmfb(Context& x, int k);
void vxsb(Context& x, int k);
void vst(Context& x, int k);
void utilsave(Context& x, int k);
void vtmfsd(Context& x, int k);
void qlab(Context& x, int k);
void asymptote(Context& x, int k);
void lprice(Context& x, int k);
void landtypes(Context& x, int k);
void lpricei(Context& x, int k);
void coef_a1(Context& x, int k);
void coef_b1(Context& x, int k);
void coef_g1(Context& x, int k);
void cetlandva(Context& x, int k);
void etaxrate(Context& x, int k);
void vmargmb(Context& x, int k);
void vmargdb(Context& x, int k);
void qmargmb(Context& x, int k);
void qmargdb(Context& x, int k);
void qrmp(Context& x, int k);
void qrdp(Context& x, int k);
}  // namespace fenmor_changes
