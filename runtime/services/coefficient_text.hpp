// A coefficient's values read or written in the text data format, through a compact work array
// when an argument runs over a subset of its declared set (rwrictxss).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

// Whether the text reader and writer may move the slice in place when no subset mapping is used:
// never on read; on write for a scalar, the whole array, or a block that leads it (every dimension
// with more than one position whole, and every dimension before it), when the block lies inside it.
bool rwrictxss_direct(char acttp,
                      std::int32_t csdim,
                      std::span<const std::int64_t> dimarray,              // 15
                      std::span<const std::int64_t> stposarray,            // 15
                      std::span<const std::int64_t> hmtoreadorwritearray);  // 15

// The slice stposarray .. + hmtoreadorwritearray - 1 of the one array whose flag is set; argument i
// runs over subset mapping nssmap(i) of its set (0: positions as they are). The arguments after
// nssmap and before neltx are the run-time subset maps, passed on to the slice transfer.
void rwrictxss(char acttp,
               std::int32_t actun,
               bool knosz,
               bool fixdim,
               std::int32_t csdim,
               std::span<const std::int64_t> dimarray,    // 15
               std::span<const std::int64_t> stposarray,  // 15
               bool usesinglearray,
               std::int64_t sizesinglearray,
               std::span<float> singlearray,
               bool usedoublearray,
               std::int64_t sizedoublearray,
               std::span<double> doublearray,
               bool useintarray,
               std::int64_t sizeintarray,
               std::span<std::int32_t> intarray,
               bool usechararray,
               std::int64_t sizechararray,
               std::int32_t lenstringsinmemory,
               std::int32_t charstpos,
               std::int32_t lenstringstoreadorwrite,
               std::span<std::int64_t> hmtoreadorwritearray,  // 15
               FixedText<3>& dftopt,
               std::string_view datsep,
               bool solnfl,
               std::int32_t mcprow,
               std::span<const std::int32_t> nssmap,  // 15
               std::int64_t mxmpsk,
               std::span<const std::int64_t> ssmpsk,
               std::int64_t dssmp,
               std::span<const std::int64_t> ssmp,
               std::int32_t mmnss,
               std::span<const std::int64_t> ssios,
               bool neltx,
               bool usesei,
               std::string_view csname,
               std::span<const std::int32_t> setnoarray,  // 15
               std::span<const std::int64_t> eltnoarray,  // 15
               std::int32_t mmnst,
               TextArrayView stnm,
               TextArrayView stelst,
               FArrayView<const std::int64_t, 1> elad,
               std::int32_t lenstringsinstel,
               std::int64_t mmel,
               TextArrayView stel,
               bool report,
               bool& doneok,
               bool wrhdln,
               std::string_view wrhead,
               std::string_view wrlnm,
               ErrorText& errmes,
               std::span<char> chararray);
