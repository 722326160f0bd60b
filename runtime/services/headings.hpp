// The commented heading (" !" lines) written before the values of an array on a text file or the
// terminal: its name, argument sets and size (xqhwct2 up to 15 arguments, with the value type;
// xqhwct up to 7, without it).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// csvcdatatype "r", "i" or "s"; num the sizes of the written part; setnoarray/eltnoarray the set and
// element (0: the whole set) of each argument; txun 0 writes to the terminal.
void xqhwct2(std::int32_t txun,
             std::string_view csname,
             char csvcdatatype,
             std::int32_t nind,
             std::span<const std::int64_t> num,        // 15
             std::string_view setsep,
             std::string_view wrlabel,
             std::span<const std::int32_t> setnoarray,  // 15
             std::span<const std::int32_t> eltnoarray,  // 15
             std::int32_t mmnst,
             TextArrayView stnm,
             TextArrayView stelst,
             FArrayView<const std::int32_t, 1> elad,
             std::int32_t mmel,
             TextArrayView stel,
             ErrorText& errmes);

void xqhwct(std::int32_t txun,
            std::string_view csname,
            std::int32_t nind,
            const std::array<std::int32_t, 7>& st,  // not read
            const std::array<std::int32_t, 7>& num,
            std::string_view setsep,
            std::string_view wrlabel,
            const std::array<std::int32_t, 7>& stn,
            const std::array<std::int32_t, 7>& eln,
            std::int32_t mmnst,
            TextArrayView stnm,
            TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad,
            std::int32_t mmel,
            TextArrayView stel,
            ErrorText& errmes);
