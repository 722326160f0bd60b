// Copies between the model's own storage of coefficients and variables and flat vectors: one
// object out (xqcuvtvsd, xqcuvtv) or in (xqvtcuv), and the condensed-system vector packed from
// (xqcmpv) or unpacked into (xqspdv) the variables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// All values of coefficient ("cs") or variable ("vc") csvcno, current or (copyupdatedvalues) updated,
// into the integer vector (integer coefficient), the double vector (copytodouble) or the real one,
// from that vector's start position. caller "xq" or "vq".
void xqcuvtvsd(std::string_view caller,
               std::string_view csvctp,
               std::int32_t csvcno,
               bool copyupdatedvalues,
               std::int64_t dimoutrealarray,
               std::span<float> outrealarray,
               std::int64_t outrealarraystartpos,
               bool copytodouble,
               std::int64_t dimoutdoublearray,
               std::span<double> outdoublearray,
               std::int64_t outdoublearraystartpos,
               std::int64_t dimoutintarray,
               std::span<std::int32_t> outintarray,
               std::int64_t outintarraystartpos,
               ErrorText& errmes);
void xqcuvtv(std::string_view caller,
             std::string_view csvctp,
             std::int32_t csvcno,
             bool copyupdatedvalues,
             std::int64_t dimoutrealarray,
             std::span<float> outrealarray,
             std::int64_t outrealarraystartpos,
             std::int64_t dimoutintarray,
             std::span<std::int32_t> outintarray,
             std::int64_t outintarraystartpos,
             ErrorText& errmes);

// A vector into the current ("cs") or updated ("uc") values of a coefficient or the values of a
// variable ("vc"), from the double vector when copyfromdouble, else from the single one.
void xqvtcuv(std::string_view csvctp,
             std::int32_t csvcno,
             bool copyfromdouble,
             std::int64_t dimsinglevector,
             std::span<const float> singlevector,
             std::int64_t singlevectorstartpos,
             std::int64_t dimdoublevector,
             std::span<const double> doublevector,
             std::int64_t doublevectorstartpos,
             ErrorText& errmes);

// final (packed) receives the "b" and "c" variables; orig is the full layout over "b", "c", "B".
void xqcmpv(std::int32_t numvc,
            TextArrayView vcstat,
            std::int32_t dorig,
            FArrayView<const float, 1> orig,
            std::int32_t dfinal,
            FArrayView<float, 1> final,
            bool echo1,
            ErrorText& errmes);

// Unpacks orig: action "c" the condensed variables, "b" the condensed and backsolved ones, into their
// own storage (this program) or into final at their full-layout places.
void xqspdv(std::string_view action,
            std::int32_t numvc,
            TextArrayView vcstat,
            std::int32_t dorig,
            FArrayView<const float, 1> orig,
            std::int32_t dfinal,
            FArrayView<float, 1> final,
            bool echo1,
            ErrorText& errmes);
