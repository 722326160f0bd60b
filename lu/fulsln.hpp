// Full solution vectors: the change of every component of every condensed variable, from the endogenous
// values of a step's solve and the shocks (fulsln for the total, xqfssb for one subtotal).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace lu_solve {

using CI1c = FArrayView<const std::int32_t, 1>;
using CF1c = FArrayView<const float, 1>;

// fulsol, variable after variable: the endogenous values from endsol (in the order of endlst), zero for the
// exogenous components and the shocks for the shocked ones. The closure lists hold no entries for a
// variable wholly in their class.
void fulsln(std::int32_t numcvc, CI1c ncomp, CI1c endcmp, CI1c excmp, CI1c shcmp, std::int32_t mmlist, CI1c endlst,
            CI1c exlst, CI1c shlst, std::int32_t mmxsh, std::int32_t nshock, CF1c shock, std::int32_t mmnrow,
            CF1c endsol, std::int32_t mmncol, FArrayView<float, 1> fulsol, ErrorText& errmes);

// fulsol for subtotal column ksubto of the closure codes shenv: endogenous values from endsol, and only the
// shocks whose components are marked "s" in that column.
void xqfssb(std::int32_t mmshk, std::int32_t tshock, CF1c shock, std::int32_t mmnrow, std::int32_t totrow,
            CF1c endsol, std::int32_t mmncol, std::int32_t totcol, FArrayView<float, 1> fulsol, std::int32_t mmsbt,
            std::int32_t nsubto, std::int32_t ksubto, FArrayView<const FixedText<1>, 2> shenv, ErrorText& errmes);

}  // namespace lu_solve
