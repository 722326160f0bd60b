// The model-information records that read the model's tables: the element records with the sets'
// size upper bounds, and the accuracy summaries of the simulation storage.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"

// wrstel with the size upper bounds of the set table (jqxqcom1::stszub).
void wrstel(std::int32_t lunit, std::string_view writetype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> stsz, TextArrayView stelst, std::int32_t mmel, TextArrayView stel,
            bool knowpostsimsets, bool ignorepostsimsets, std::int32_t dimstpostsim, TextArrayView stpostsim,
            bool writeelad, std::span<const std::int32_t> elad, ErrorText& errmes);

// kqwiacs over the lines, counts and types of module kqaccsum.
void kqwiacs(std::string_view action, std::int32_t writeun, std::int32_t readun, ErrorText& errmes);
