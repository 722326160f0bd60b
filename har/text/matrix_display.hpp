// The Display file's matrix driver: an array of up to 12 dimensions cut into labelled two-dimensional
// submatrices for the matrix printer (wrrimt), and the storage-position helpers kqcmultarr, kqcbpbase.
//
// Each submatrix is introduced by its matrix-header lines, for example
//   " Next submatrix contains numbers from V(COMM,REG,"usa") part, which are"
//   "  positions (1-3, 1-4, 1) of V(COMM,REG,REG)."
// (without set information: "Next submatrix contains numbers from (1-3, 1-4, 1)").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/typed_headers.hpp"

// multarray(1) = 1, multarray(i) = multarray(i-1) * dimarray(i-1) for i = 2..acdim, the rest 1.
void kqcmultarr(std::int32_t acdim,
                std::span<const std::int64_t> dimarray,  // 15
                std::span<std::int64_t> multarray,       // 15, out
                ErrorText& errmes);
// bigposbase(thisdim) = bigposbase(thisdim+1) + (aposarray(thisdim) - 1) * multarray(thisdim) when
// thisdim <= acdim; filled from the highest dimension down, bigposbase(1) + 1 is the linear position.
void kqcbpbase(std::int32_t thisdim,
               std::int32_t acdim,
               std::span<const std::int64_t> aposarray,  // 15
               std::span<const std::int64_t> multarray,  // 15
               std::span<std::int64_t> bigposbase,       // 16
               ErrorText& errmes);

// Shows positions stposarray .. stposarray + hmtowritearray - 1 of the one array whose flag is set
// as submatrices: rows over the first dimension with more than one position shown, columns over the
// second, the others looping with the lowest fastest. The matrix printer's arguments pass through;
// pgefmt(4), cntfmt(2..3) and the next one (two with usesei) matrix-header lines are set for each
// submatrix. nphead, npfoot and nmhead are given back unchanged.
void wrrimt(std::int32_t adim,                              // dimensions, or below 1 to find them
            std::span<const std::int64_t> dimarray,         // 15
            std::span<const std::int64_t> stposarray,       // 15
            bool usesinglearray,
            std::int64_t sizesinglearray,
            std::span<const float> singlearray,
            bool usedoublearray,
            std::int64_t sizedoublearray,
            std::span<const double> doublearray,
            bool useintarray,
            std::int64_t sizeintarray,
            std::span<const std::int32_t> intarray,
            std::span<const std::int64_t> hmtowritearray,   // 15
            std::span<std::int32_t> outfmt,                 // 1
            std::span<std::int32_t> pgefmt,                 // 6
            std::span<std::int32_t> cntfmt,                 // 4
            std::span<std::int32_t> valfmt,                 // 5
            std::int32_t mphead,
            std::int32_t mpfoot,
            std::int32_t mmhead,
            std::int32_t& nphead,
            std::int32_t& npfoot,
            std::int32_t& nmhead,
            TextArrayView phead,
            TextArrayView pfoot,
            TextArraySpan mhead,                   // mmhead lines; the next ones are rewritten
            std::int32_t lout,
            FixedText<70>& result,
            bool& intflg,
            char& intres,
            bool fpfm,
            std::int32_t nemhst,
            bool usesei,
            std::string_view cname,
            std::span<const std::int32_t> setnoarray,       // 15
            std::span<const std::int64_t> eltnoarray,       // 15, 0 for a whole set
            std::int32_t lenstringsinstel,
            std::int32_t mmnst,
            TextArrayView stnm,
            TextArrayView stelst,
            FArrayView<const std::int64_t, 1> elad,
            std::int64_t mmel,
            TextArrayView stel,
            bool d1drow,                                    // a vector shown as one row
            ErrorText& errmes);
