// The subset slice transfer (xqtricss): one part of an array of up to 9 dimensions moved between the
// array and a compact vector in the part's own column order, each dimension through its subset chain.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// act "f": the part of the big array into the small vector (column order of dimsmallarray); "t" back.
// Exactly one big array is in use; a single or double array pairs with svect (sdvect when usesdvect),
// an integer array with sivect, a character array with scvect (lenstringstotransfer characters of each
// string of lenstringsinmemory from charstpos, back to back in scvect).
// Dimension i of the part: nssmap(i) > 0 maps its positions through that many subset relations
// (b = ssmp(ssmpsk(.) + b), the relation nearest the part first), < 0 shifts them by the sum of the
// relations' ssios, 0 takes them as they are; the start bigstposarray(i) is added after.
// Every mapped position is checked against 1..dimbigarray(i) before anything moves: a position
// outside, or a chain entry outside its table, stops with "E-BS,DS,DB problem". A vector too small
// for the part stops with "E-DSVECT/DSIVECT/DSCVECT problem", or when gathering with dname other
// than "?" with the parameter problem of the chosen vector's name.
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
