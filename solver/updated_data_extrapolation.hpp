// Extrapolation of the updated data at the end of a subinterval: the updated values of the two or
// three multi-step calculations (UC5 to UC7 files) into the extrapolated values (UC8 file and the
// coefficients' updated values), with their accuracy counts, agreement codes and range test.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// dsum(1..mmres) elements per result code and dnpfig(0..mmfig) elements per figures agreeing are
// counted with three calculations. contsi turns false when automatic accuracy is on and an
// extrapolated value fails its range test, so that the subinterval is redone.
void xqextdat(std::int32_t ksint, std::int32_t mmres, FArrayView<std::int32_t, 1> dsum, std::int32_t mmfig,
              FArrayView<std::int32_t, 1> dnpfig, bool autacc, char udrtst, double silen, float minsil, char minsfl,
              bool& rtsiok, bool& contsi, ErrorText& errmes);
