// Intertemporal sets: the size from a start and an end integer (each perhaps shifted by an integer
// coefficient) and the element names made from a stem and the period numbers (parts of xqst).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// The single value of integer coefficient CSNO (through the generated store's xqctp).
std::int32_t integer_coefficient_value(std::int32_t csno, ErrorText& errmes);

// Start and end of intertemporal set SETNO: stisin / stiein plus the value of coefficient
// stiscn / stiecn when that number is above 0, in 8 bytes.
struct TimeRange {
  std::int64_t start = 0;
  std::int64_t end = 0;
  // end - start + 1, 0 when that is negative.
  std::int64_t size() const { return end >= start ? end - start + 1 : 0; }
};
TimeRange intertemporal_range(std::int32_t setno, ErrorText& errmes);

// Writes the ssz(SETNO) names stem[start] .. (or stem+number without brackets when the size leaves
// no room for them) from stadd(SETNO), long names the same, and sets stist(SETNO) := START. A stem
// too long for the size stops with "E-ISTEM too long".
void name_intertemporal_set(std::int32_t setno, std::int64_t start, ErrorText& errmes);
