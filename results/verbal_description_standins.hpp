// Stand-in for the verbal description of a simulation (module verbal_description, wqvdcf, vbdsc),
// which the start of the Solution file stores as "VDSC": the lines already held are kept, and one
// blank line is made when there are none.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace verbal_description {
inline FArray<FixedText<79>, 1> desc;  // the lines, capacity mmdesc
inline std::int32_t numdes = 0;        // lines in use
inline std::int32_t mmdesc = 0;
}  // namespace verbal_description

// The description from the Command file.
void wqvdcf(ErrorText& errmes);
// The description typed at the terminal.
void vbdsc(ErrorText& errmes);

// No lines (tests only).
void verbal_description_standins_reset_for_tests();
