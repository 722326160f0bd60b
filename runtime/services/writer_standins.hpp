// Stand-ins for the statement services that the value writer and the per-statement memory call and
// that are not built yet: the views of a coefficient's updated copy (xqutp4), the Display-file page
// of a part of an array (xqdspss) and the read of a whole coefficient from a header (xqrdpcu).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/pointer_set.hpp"

// The real and double views of coefficient csno's updated copy; the integer and character views at
// their dummies.
void xqutp4(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers& cvdp,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers& cscp,
            ErrorText& errmes);

// The part stposarray .. + hmtowritearray - 1 of the array in use on the Display unit: a line with
// the name, then one value a line (subset chains and display settings are taken and not used).
void xqdspss(std::string_view caller,
             std::int32_t dspun,
             std::string_view cname,
             std::int32_t cdim,
             std::span<const std::int64_t> dimarray,    // 15
             std::span<const std::int64_t> stposarray,  // 15
             bool usesinglearray, std::int64_t sizesinglearray, std::span<const float> singlearray,
             bool usedoublearray, std::int64_t sizedoublearray, std::span<const double> doublearray,
             bool useintarray, std::int64_t sizeintarray, std::span<const std::int32_t> intarray,
             std::span<const std::int64_t> hmtowritearray,   // 15
             std::span<const std::int32_t> bigsetnoarray,    // 15
             std::span<const std::int32_t> smallsetnoarray,  // 15
             std::span<const std::int32_t> eltnoarray,       // 15
             std::int32_t mmnst, TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad,
             std::int32_t mmel, TextArrayView stel,
             std::int32_t nlabel, TextArrayView label,
             bool dspanp, bool dspoim, bool d1drow, std::int32_t& dspcpn, std::int32_t& dspcln, std::int32_t dspwid,
             std::int32_t dsplpg, std::int32_t& ndec,
             std::span<const std::int32_t> nssmap,  // 15
             std::int64_t mxmpsk, std::span<const std::int64_t> ssmpsk,
             std::int64_t dssmp, std::span<const std::int64_t> ssmp,
             std::int32_t mmnss, std::span<const std::int64_t> ssios,
             ErrorText& errmes);

// The whole of coefficient csno (actp "cs") from header header of the header array file on
// readunit (filetype "h"); the argument selection and check settings are taken and not used.
void xqrdpcu(std::int32_t readunit,
             char filetype,
             std::string_view header,
             std::string_view actp,
             std::int32_t csno,
             std::span<const std::int32_t> rdargsetno,  // 7
             std::span<const std::int32_t> rdargeltno,  // 7
             bool doingpostsim,
             std::string_view chstel,
             bool report,
             FixedText<3>& txoo,
             ErrorText& errmes);
