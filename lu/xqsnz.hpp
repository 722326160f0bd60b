// Starting sizes of the equations-matrix store from the "start with MMNZ|MMNZ1|MMNZ2 = n ;" statements,
// brought into line with one another for the LU routines in use (xqsnz), and the guard that the value
// array is never shorter than the row-index array (xqtzz1).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmaccess.hpp"

// stmnz, stmnz1, stmnz2: the starting MMNZ, MMNZ1 and MMNZ2, -1 where none is given. use48: MA48 rather
// than MA28 (xq48or::use48orig says whether the published MA48 routines are used). A value below 1 and
// any other "start with" statement are refused; caller must be "xq".
void xqsnz(std::string_view caller,
           bool use48,
           std::int32_t& stmnz,
           std::int32_t& stmnz1,
           std::int32_t& stmnz2,
           std::int32_t mmcmch,
           CmChars cmch,
           std::int32_t mmcm,
           CmStarts cmst,
           CmEnds cmen,
           std::int32_t ncm,
           ErrorText& errmes);

// Stops with "E-MMNZ1 less than MMNZ" when mmnz1 < mmnz. caller and ecshm are not used.
void xqtzz1(std::string_view caller, std::int32_t mmnz1, std::int32_t mmnz, bool ecshm, ErrorText& errmes);
