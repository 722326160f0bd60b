// Module putheaders: the array writers put7r, put7re and putv3haess (one call registers and writes a header).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "har/header_meta.hpp"
#include "har/hooks.hpp"
#include "har/pointer_set.hpp"

namespace putheaders {

// A box of a real array of up to 7 dimensions (per-dimension spans: at least 7 entries) as a header
// without names or set information. lname is taken and not written.
void put7r(std::int32_t unitnr,
           std::string_view header,
           std::span<float> arr,                       // flat, column-major
           std::span<const std::int64_t> dimarr,       // extents
           std::span<const std::int64_t> stposarray,   // first element per dimension
           std::span<const std::int64_t> hmtowritearray,  // count per dimension
           std::string_view lname,
           bool report,
           ErrorText& errmes);

// put7r with the symbol name, set and element information (writse) and the long name (stknow).
void put7re(std::int32_t unitnr,
            std::string_view header,
            std::span<float> arr,
            std::span<const std::int64_t> dimarr,
            std::span<const std::int64_t> stposarray,
            std::span<const std::int64_t> hmtowritearray,
            bool writse,
            bool acdmkn,                                 // taken, no effect
            std::int32_t acdim,                          // number of arguments
            std::string_view csname,
            bool stknow,
            std::int32_t ddset,                          // length of the per-argument arrays
            std::span<const std::string_view> stname,    // set of each argument
            std::span<const char> stelst,                // k u e
            std::span<const std::int32_t> elno,          // element position in its set (e)
            std::span<const std::int32_t> elad,          // position in stel of the first name (k) or the name (e)
            std::int32_t mmel,                           // names in stel
            std::span<const std::string_view> stel,      // element names, one fixed length
            std::string_view lname,
            bool report,
            ErrorText& errmes);

// A part (start and count per dimension, optionally through subset maps) of a single, double,
// integer or character array of up to 14 dimensions as a header, with or without set and element
// information; or, with a copy target, a copy of that part into one of the output arrays.
void putv3haess(std::int32_t unitnr,
                std::string_view header,
                bool copytooutarray,
                std::int64_t dimoutarray,
                std::span<float> outarray,
                std::int64_t outarraystartpos,
                bool copytooutarraydbl,
                std::int64_t dimoutarraydbl,
                std::span<double> outarraydbl,
                std::int64_t outarraydblstartpos,
                bool copytooutintarray,
                std::int64_t dimoutintarray,
                std::span<std::int32_t> outintarray,
                std::int64_t outintarraystartpos,
                std::string_view copystyle,
                std::span<const std::int64_t> outarraydims,   // 15 output extents
                std::int32_t numdims,
                std::span<const std::int64_t> dimarray,       // 15 extents
                bool writefromsingle,
                std::int64_t sizesinglearray,
                std::span<float> singlearr,
                bool writefromdouble,
                std::int64_t sizedoublearray,
                std::span<double> doublearr,
                bool writefromint,
                std::int64_t sizeintarray,
                std::span<std::int32_t> intarr,
                bool writefromchar,
                std::int64_t sizechararray,
                std::int32_t lenstringsinmemory,
                std::int32_t charstpos,                        // taken, no effect
                std::int32_t lenstringstowrite,
                bool writeassingle,
                bool writeas2r,                                // taken, no effect
                std::span<const std::int64_t> stposarray,     // 15 starts
                std::span<const std::int64_t> hmtowritearray, // 15 counts
                std::span<const std::int32_t> nssmap,         // 15 subset steps
                std::int32_t dssdecn,
                std::span<const std::int32_t> ssdecn,
                std::int64_t dssmp,
                std::span<const std::int64_t> ssmp,
                std::int64_t mmnss,
                std::span<const std::int64_t> ssmpst,
                std::span<const std::int64_t> ssios,
                bool writse,
                const kqbas1_procedures::tphasetandeltinfo& hsei,
                std::string_view lname,
                bool report,
                ErrorText& errmes,
                std::span<char> chararr);

}  // namespace putheaders

namespace array_utils {

// One-dimensional views (lower bound 1) of reference pointerdim (1..14) of the three pointer sets.
// Stops with "Pointer Dim to large for Cflatten" for any other rank.
void flatten_ptr_array(const xqbas1::tpcsvcrpointers& cvrp,
                       const xqbas1::tpcsvcdpointers& cvdp,
                       const xqbas1::tpcsvcipointers& cvip,
                       FArrayView<float, 1>& r_ptr,
                       FArrayView<double, 1>& d_ptr,
                       FArrayView<std::int32_t, 1>& i_ptr,
                       std::int32_t pointerdim);

}  // namespace array_utils
