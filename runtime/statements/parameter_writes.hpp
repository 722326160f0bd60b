// One real or integer array of up to 7 arguments written as a GAMS data block (xqwrig): the
// argument sets not yet written, a PARAMETER (or SCALAR) declaration and one line per nonzero value.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

// DATTP "r" reads ARR (extents D), "i" reads IARR (extents ID), both column order; CSDIM arguments
// over the sets STN. SETDN (MMNST2 letters, one per set, kept by the caller for one file): "n" not
// yet written, "w" written; with WRSETS the unwritten argument sets are written first. GMSHSA shows
// the set names in the declaration, GMDESC is its description; REPORT adds the header report line.
// ACTUN 0 writes to the terminal.
void xqwrig(std::int32_t actun,
            std::string_view dattp,
            std::int32_t csdim,
            const std::array<std::int64_t, 7>& d,   // extents of arr
            std::span<const float> arr,
            const std::array<std::int64_t, 7>& id,  // extents of iarr
            std::span<const std::int32_t> iarr,
            std::string_view csname,
            const std::array<std::int32_t, 7>& stn,  // argument sets (the first csdim)
            std::int32_t mmnst,
            TextArrayView stnm,                      // set names
            FArrayView<const std::int32_t, 1> ssz,   // set sizes
            TextArrayView stelst,                    // element status letters
            FArrayView<const std::int32_t, 1> elad,  // first element positions
            std::int32_t mmel,
            TextArrayView stel,                      // element names
            bool report,
            bool wrsets,
            std::int32_t mmnst2,
            std::span<FixedText<1>> setdn,  // mmnst2
            bool gmshsa,
            std::string_view gmdesc,
            ErrorText& errmes);
