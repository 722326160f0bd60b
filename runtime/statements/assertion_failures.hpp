// Failed assertions: each failing position (xqasf1), the summary after the
// assertion's loops (xqasf2) and the values of the objects it uses written to
// the failure-values file (xqasfcv).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

namespace xqbas1 {
// Failing positions of the assertion being evaluated (its routine sets 0 before
// its loops).
inline std::int32_t numassfailpos = 0;
}  // namespace xqbas1

// One failing position: assok goes false; the position is listed while the
// limits of the mode allow (argarray and argsetnoarray hold asnarg positions
// and their sets).
void xqasf1(bool& assok, std::int32_t asnarg,
            std::string_view aslab,  // the label, or one blank
            std::span<const std::int32_t> argarray, std::span<const std::int32_t> argsetnoarray, std::int32_t mmnst,
            FArrayView<const std::int32_t, 1> elad, TextArrayView stelst, TextArrayView stnm, std::int32_t mmel,
            TextArrayView stel, ErrorText& errmes);
// The end of a failed assertion: suppressed positions, the summary, the values,
// then the stop
// ("E-Assertion does not hold", a user error) unless assertions only warn.
void xqasf2(std::string_view caller, std::string_view aslab, bool& assok, ErrorText& errmes);
// The values of the coefficients and variables of assertion thisigno to the
// next headers of the failure-values file.
void xqasfcv(std::string_view caller, std::int32_t thisigno, std::string_view assertlabel, ErrorText& errmes);
