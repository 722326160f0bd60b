// Stand-in for the step solver's writer of the condensed-variable tables (xqwcva) on the Solution
// and Equations files.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

// Action "b" (condensed and backsolved variables, status "c" or "b") or "c" (condensed only): writes
// "VCNA" (argument counts), "VCAR" (argument sets, variable after variable), "VCLB" (labels),
// "VCST" (status letters) and "VPQT" (value/price/quantity letters, jqxqcom1::vcvpqtype) of those
// variables on lunit in its form; any other action stops with "E-Unexpected ACTION".
// ignorepostsimsets, mmnst, numst and stpostsim take no part.
void xqwcva(std::string_view action,
            std::int32_t lunit,
            std::string_view writetype,
            std::int32_t numvc,
            FArrayView<const FixedText<1>, 1> vcstat,
            FArrayView<const std::int32_t, 1> vcnind,
            std::int32_t dvcstn,
            FArrayView<const std::int32_t, 1> vcstn,
            TextArrayView vclb,  // labels of 80 characters
            bool ignorepostsimsets,
            std::int32_t mmnst,
            std::int32_t numst,
            TextArrayView stpostsim,
            ErrorText& errmes);
