// The set information of a BCV file (the SLC file of an earlier run) for a run that starts from an
// existing Equations file: its counts (xqntb1), the set and subset tables (xqrtb1) and the set
// elements (xqrtb2).
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/typed_headers.hpp"

// The file's numbers of sets ("SSZ "), subsets ("SSIO") and subset-map entries ("SSMP"); stops
// with "E-Incompatible BCV file" when it has fewer sets or subsets than the model.
void xqntb1(std::int32_t bcvun, std::int32_t numst, std::int32_t numss, std::int32_t& numstf,
            std::int32_t& numssf, std::int32_t& nssmpf, ErrorText& errmes);
// The set and subset tables; the size bounds into tempszub(1..numstf); neltf the number of
// elements of the sets whose elements are known. The header echo is left as echo1 says.
void xqrtb1(std::int32_t bcvun, std::int32_t numstf, std::span<std::int32_t> tempszub, bool echo1,
            std::int32_t& neltf, ErrorText& errmes);
// The elements of all numst sets into stel, their first addresses into elad, their status into stelst.
void xqrtb2(std::int32_t bcvun, std::int32_t mmnst, std::int32_t numst, std::span<const std::int32_t> ssz,
            std::span<const std::int32_t> szub, std::span<std::int32_t> elad, TextArraySpan stelst,
            std::int32_t mmel, TextArraySpan stel, bool echo1, ErrorText& errmes);
