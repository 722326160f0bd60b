// The Display file: a display of a coefficient or variable, or of a part of it, as labelled
// matrices on paged text (xqdsp), with a part through subset chains gathered first (xqdspss).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// Shows positions STPOSARRAY .. + HMTOWRITEARRAY - 1 (15 entries each, CDIM arguments) of the one
// array in use on the Display file open on DSPUN. Argument i belongs to set BIGSETNOARRAY(i) and is
// shown as set SMALLSETNOARRAY(i), or as element ELTNOARRAY(i) of it when that is positive. LABEL
// holds NLABEL extra heading lines. DSPANP gives each display pages of its own; otherwise the page
// DSPCPN and line DSPCLN carry to the next display and are updated. NDEC is brought into 0..10.
// DSPWID must lie in 70..200 and DSPLPG be at least 20. CALLER "xq".
void xqdsp(std::string_view caller,
           std::int32_t dspun,
           std::string_view cname,
           std::int32_t cdim,
           std::span<const std::int64_t> dimarray,    // 15
           std::span<const std::int64_t> stposarray,  // 15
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
           std::span<const std::int32_t> bigsetnoarray,    // 15
           std::span<const std::int32_t> smallsetnoarray,  // 15
           std::span<const std::int64_t> eltnoarray,       // 15
           std::int32_t mmnst,
           TextArrayView stnm,
           TextArrayView stelst,
           FArrayView<const std::int64_t, 1> elad,
           std::int64_t mmel,
           TextArrayView stel,
           std::int32_t nlabel,
           TextArrayView label,
           bool dspanp,
           bool dspoim,
           bool d1drow,
           std::int32_t& dspcpn,
           std::int32_t& dspcln,
           std::int32_t dspwid,
           std::int32_t dsplpg,
           std::int32_t& ndec,
           ErrorText& errmes);

// xqdsp of a part whose arguments may run over subsets: NSSMAP(i) the chain of argument i, SSMPSK
// (MXMPSK entries) the chain entries, as for the subset slice transfer (xqtricss). With any chain
// the part is gathered into the work arrays (a double array through single precision) and shown
// from there.
void xqdspss(std::string_view caller,
             std::int32_t dspun,
             std::string_view cname,
             std::int32_t cdim,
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
             std::span<const std::int64_t> hmtowritearray,   // 15
             std::span<const std::int32_t> bigsetnoarray,    // 15
             std::span<const std::int32_t> smallsetnoarray,  // 15
             std::span<const std::int64_t> eltnoarray,       // 15
             std::int32_t mmnst,
             TextArrayView stnm,
             TextArrayView stelst,
             FArrayView<const std::int64_t, 1> elad,
             std::int64_t mmel,
             TextArrayView stel,
             std::int32_t nlabel,
             TextArrayView label,
             bool dspanp,
             bool dspoim,
             bool d1drow,
             std::int32_t& dspcpn,
             std::int32_t& dspcln,
             std::int32_t dspwid,
             std::int32_t dsplpg,
             std::int32_t& ndec,
             std::span<const std::int32_t> nssmap,  // 15
             std::int64_t mxmpsk,
             std::span<const std::int64_t> ssmpsk,
             std::int64_t dssmp,
             std::span<const std::int64_t> ssmp,
             std::int32_t mmnss,
             std::span<const std::int64_t> ssios,
             ErrorText& errmes);
