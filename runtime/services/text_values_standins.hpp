// Stand-in for the statement services' subset slice transfer that the coefficient text reader and
// writer use (xqtricss): positions through subset chains, without the capacity report by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// act "f": the part of the big array into the small vector (column order of dimsmallarray); "t" back.
// Dimension i of the part: nssmap(i) > 0 maps its positions through that many subset relations
// (ssmp(ssmpsk(.) + b)), < 0 shifts them by the relations' ssios, 0 takes them as they are; the start
// bigstposarray(i) is added after. Too small a vector or array stops the run.
void xqtricss(char act,
              std::int32_t bignumdims,
              std::int64_t dsvect, std::string_view dname, std::span<float> svect,
              bool usesdvect, std::int64_t dsdvect, std::string_view ddname, std::span<double> sdvect,
              std::int64_t dsivect, std::string_view diname, std::span<std::int32_t> sivect,
              std::int64_t dscvect, std::string_view dcname, std::span<char> scvect,
              std::span<const std::int64_t> dimsmallarray,  // 15
              bool usesinglearr, std::int64_t sizesinglearr, std::span<float> singlearr,
              bool usedoublearr, std::int64_t sizedoublearr, std::span<double> doublearr,
              bool useintarr, std::int64_t sizeintarr, std::span<std::int32_t> intarr,
              bool usechararr, std::int64_t sizechararr, std::span<char> chararr,
              std::int32_t lenstringsinmemory, std::int32_t charstpos, std::int32_t lenstringstotransfer,
              std::span<const std::int64_t> dimbigarray,    // 15
              std::span<const std::int64_t> bigstposarray,  // 15
              std::int64_t dssmp, std::span<const std::int64_t> ssmp,
              std::span<const std::int32_t> nssmap,         // 15
              std::int64_t dmpsk, std::span<const std::int64_t> ssmpsk,
              std::int32_t mmnss, std::span<const std::int64_t> ssios,
              ErrorText& errmes);
