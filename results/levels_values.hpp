// Levels values of the Solution file: which condensed and backsolved variables carry levels (xqlevc),
// their pre-simulation levels (xqorlv) and their post-simulation levels (xqfnlv).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// Marks vclvc1(k) "y" for the k-th condensed or backsolved variable when it has a levels source
// (vclev not 0), else "n"; tlval counts the components of the marked ones.
void xqlevc(std::int32_t mmnvc,
            std::int32_t numvc,
            FArrayView<const FixedText<1>, 1> vcstat,  // size mmnvc, status letters
            FArrayView<const std::int32_t, 1> ncp,     // size mmnvc, components
            FArrayView<const std::int32_t, 1> vclev,   // size mmnvc, levels source
            std::int32_t mmnbvc,
            std::int32_t numbvc,
            FArrayView<FixedText<1>, 1> vclvc1,  // size mmnbvc, out
            std::int32_t& tlval,                 // out
            ErrorText& errmes);

// The pre-simulation levels of the levels variables into prelev and, unless jstpre, one value per
// solution column into levres (1.0E10 for the components of variables without levels). Reads the
// variable tables of jqxqcom1.
void xqorlv(bool jstpre,
            std::int32_t mbncol,
            std::int32_t dlevres,
            FArrayView<float, 1> levres,  // size dlevres, out unless jstpre
            std::int32_t mmlval,
            FArrayView<float, 1> prelev,  // size mmlval, out
            ErrorText& errmes);

// The post-simulation levels pstlev from prelev and the cumulative solution endsol; only which
// "post" with jstpst is accepted. levres takes no part.
void xqfnlv(bool jstpst,
            std::string_view which,
            std::int32_t mmnvc,
            std::int32_t numvc,
            FArrayView<const std::int32_t, 1> ncp,
            FArrayView<const FixedText<1>, 1> vcstat,
            FArrayView<const std::int32_t, 1> vclev,
            std::int32_t mmnbvc,
            FArrayView<const FixedText<1>, 1> bvctp,  // size mmnbvc, "p" or "c"
            std::int32_t mbncol,
            FArrayView<const float, 1> endsol,  // size mbncol
            std::int32_t dlevres,
            FArrayView<const float, 1> levres,
            std::int32_t mmlval,
            FArrayView<const float, 1> prelev,  // size mmlval
            FArrayView<float, 1> pstlev,        // size mmlval, out
            ErrorText& errmes);
