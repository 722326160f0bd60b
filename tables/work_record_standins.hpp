// Stand-ins for the integer and real writers of one-dimensional work records, which belong to the
// header array record layer; until it has them, these write the same records.
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"

// Write ARR(ARRST .. ARRST+TOTAL-1) of a 4-byte integer or real array of capacity DIMARR to UNIT
// as one-dimensional work records of MRECL values (caller names "WR1I1 ", "WR1R1 ").
void wr1i1(std::int32_t unit, std::int32_t dimarr, std::span<const std::int32_t> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, ErrorText& errmes);
void wr1r1(std::int32_t unit, std::int32_t dimarr, std::span<const float> arr, std::int32_t arrst, std::int32_t total,
           std::int32_t mrecl, ErrorText& errmes);
