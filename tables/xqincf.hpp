// COMMON xqincf, filled by the Command-file option statements and read by the model tables:
// whether new coefficients are initialised, and the value they receive.
#pragma once

namespace xqincf {
inline bool incflg = true;     // initialise new coefficients
inline float incfrl = 0.0f;    // the value they receive
}  // namespace xqincf
