// Membership functions from condensation: for each element of one set, the position in another
// set of the element of the same name (xq1mf), and the check of the stored values (xqchmf).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// The membership function of mapping statement IGNO, or with IGNO negative of every mapping
// statement from -IGNO to the last statement. FSTPAS the main program's first-pass flag.
void xq1mf(std::int32_t igno, bool fstpas, ErrorText& errmes);

// Checks the stored values of function MFNO (positive), or of -MFNO (negative, first-pass form).
void xqchmf(std::int32_t mfno, bool fstpas, ErrorText& errmes);
