// The homogeneity check of the equations (module homotest): weighted row sums of the first step's
// column-sorted matrix under a uniform 1 per cent change of the value and price (nominal) or value
// and quantity (real) variables, reported by equation block.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/kq_lists.hpp"
#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace homotest {

// Checks the eqnz entries (sorted by column; vqinc5::colptr gives the column starts) for
// xqbas1::homotypetocheck "n" or "r", reports to the terminal and LOG and writes the report file.
void xqhomot(std::int32_t mmnz, std::int32_t eqnz, FArrayView<const float, 1> eqcoef,
             FArrayView<const std::int32_t, 1> eqrow, FArrayView<const std::int32_t, 1> eqcol, std::string_view prognv,
             ErrorText& errmes);

// S / A in single precision (0 when A is 0); for A at most 1e-6 the smaller of that and A.
float calcratio(double rowsum, float rowsumabsterms);

// Flat views of coefficient csno's single- and double-precision values.
void getcoeffrval(std::int32_t csno, FArrayView<float, 1>& rptr, FArrayView<double, 1>& dptr, ErrorText& errmes);

}  // namespace homotest
