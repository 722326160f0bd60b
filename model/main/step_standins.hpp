// Services of the run files that a simulation step calls and that are not built yet: the naming and
// opening of the updated data files of a pass (xqocuf), the writing of the updated values after the
// last pass (xqwuval), and the name of the Update Work file. Each does the least a small model needs.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace xqbas1 {
inline FixedText<512> uwfil;  // the Update Work file
}  // namespace xqbas1

// The updated data files of version wrfsno of the pass: named and, for header files, opened. The
// stand-in names nothing and records its call.
void xqocuf(std::int32_t wrfsno, ErrorText& errmes);
// The updated values of the step to the updated-data WRITE statements (wtalls: all of them). The
// stand-in records its call.
void xqwuval(bool wtalls, std::int32_t wrun, ErrorText& errmes);

namespace step_standins {
// The calls recorded, in order ("xqocuf 3", "xqwuval", ...).
inline std::string calls;
void reset_for_tests();
}  // namespace step_standins
