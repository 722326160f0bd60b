// The library's interface to coefficient storage by number: allocation, refill and release, with
// the coefficient table's allocation flag and recorded sizes kept in step.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// ALLOC true: allocates coefficient csno unless it is allocated, fills it when INIT and
// xqincf::incflg, and records its flag, element count, sizes and multipliers; ALLOC false:
// refills the allocated coefficient csno ("E-Expect CSNO to be allocated" otherwise), the
// records unchanged. A number outside the coefficient table stops with "E-Unexpected CSNO"
// under "SSAL1C" before anything is read; an array whose type or extents differ from the
// table's stops with "E-Coefficient shape differs from the auxiliary table file"; a run with
// double-precision coefficients stops with "E-Double-precision model data is not supported".
void xqal1cv2(bool alloc, bool init, std::int32_t csno, ErrorText& errmes);
// xqal1cv2 with ALLOC and INIT true.
void xqal1c(std::int32_t csno, ErrorText& errmes);
// Releases coefficient csno (fenmor_c6::ssda1c).
void xqda1c(std::int32_t csno, ErrorText& errmes);
