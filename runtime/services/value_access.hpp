// One value of a coefficient or variable at given argument positions, whatever its argument count
// (xqget1vri), and the folded 7th index of an object of 8 to 12 arguments held with 7 dimensions
// (xqca78 to xqca712).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// csvctp "cs" or "vc"; argarray(k) at [k - 1] the 1-based position in argument k. The value comes
// back in realvalue (isreal), doublevalue (isdouble) or, for an integer coefficient, intvalue (both
// flags false); a string-valued coefficient returns nothing. A position outside its argument set
// stops the run with "E-Position out of range" and the object and argument.
void xqget1vri(std::int32_t csvcno,
               std::string_view csvctp,
               const std::array<std::int32_t, 15>& argarray,
               bool& isreal,          // out
               bool& isdouble,        // out
               float& realvalue,      // out
               double& doublevalue,   // out
               std::int32_t& intvalue,  // out
               ErrorText& errmes);

// The column-order position of (i7, ..., last) within the sizes of argument sets 7 to the last;
// an object whose argument count is not the member's is reported on the terminal.
std::int32_t xqca78(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8);
std::int32_t xqca79(std::string_view csvctp, std::int32_t csvcno, std::int32_t i7, std::int32_t i8, std::int32_t i9);
std::int32_t xqca710(std::string_view csvctp,
                     std::int32_t csvcno,
                     std::int32_t i7,
                     std::int32_t i8,
                     std::int32_t i9,
                     std::int32_t i10);
std::int32_t xqca711(std::string_view csvctp,
                     std::int32_t csvcno,
                     std::int32_t i7,
                     std::int32_t i8,
                     std::int32_t i9,
                     std::int32_t i10,
                     std::int32_t i11);
std::int32_t xqca712(std::string_view csvctp,
                     std::int32_t csvcno,
                     std::int32_t i7,
                     std::int32_t i8,
                     std::int32_t i9,
                     std::int32_t i10,
                     std::int32_t i11,
                     std::int32_t i12);
