// Stand-ins for the one-dimensional array records of sequential work files (wr1i1, wr1r1, rd1i1,
// rd1r1) until the header array record layer has them.
#pragma once

// Layout: an array of `total` values is written as one or more sequential unformatted records,
// each of 4-byte little-endian fields:
//   [records still to come, this one included][total][values in this record][values ...]
// with at most mrecl - 3 values a record; total 0 gives one record without values.

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Writes arr(arrst .. arrst + total - 1); an I/O failure ends the run.
void wr1i1(std::int32_t unit,
           std::int32_t dimarr,
           FArrayView<const std::int32_t, 1> arr,  // size dimarr
           std::int32_t arrst,
           std::int32_t total,
           std::int32_t mrecl,  // longest record in words
           ErrorText& errmes);
void wr1r1(std::int32_t unit,
           std::int32_t dimarr,
           FArrayView<const float, 1> arr,  // size dimarr
           std::int32_t arrst,
           std::int32_t total,
           std::int32_t mrecl,
           ErrorText& errmes);
// Reads one array into arr from position arrst and returns its length in total; a length above
// the room left ends the run ("E 3 240"), so do a read failure and the end of the file.
void rd1i1(std::int32_t unit,
           std::int32_t dimarr,
           FArrayView<std::int32_t, 1> arr,  // size dimarr
           std::int32_t arrst,
           std::int32_t& total,
           ErrorText& errmes);
void rd1r1(std::int32_t unit,
           std::int32_t dimarr,
           FArrayView<float, 1> arr,  // size dimarr
           std::int32_t arrst,
           std::int32_t& total,
           ErrorText& errmes);
