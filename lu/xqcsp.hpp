// xqcsp: debug comparison of two sparse matrices held in column form.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Compares matrix 1 with matrix 2 (values, row numbers, column start pointers, nrow columns; a
// column ends before the next column's start, the last one at nz). Every nonzero entry of matrix 1
// must be in matrix 2 with the same value; the differences are reported and, at the 20th or at the
// end, the run stops with "E-Matrices not equal". Entries that only matrix 2 has are not looked for.
void xqcsp(std::int32_t nrow,
           std::int32_t d1,
           std::int32_t nz1,
           FArrayView<const float, 1> coef1,          // size d1
           FArrayView<const std::int32_t, 1> row1,    // size d1
           FArrayView<const std::int32_t, 1> colpt1,  // size nrow (+ 1)
           std::int32_t d2,
           std::int32_t nz2,
           FArrayView<const float, 1> coef2,
           FArrayView<const std::int32_t, 1> row2,
           FArrayView<const std::int32_t, 1> colpt2,
           ErrorText& errmes);
