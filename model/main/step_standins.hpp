// A service of the run files that a simulation step calls and that is not built yet: the naming and
// opening of the updated data files of a pass (xqocuf). It does the least a small model needs.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// The updated data files of version wrfsno of the pass: named and, for header files, opened. The
// stand-in names nothing and records its call.
void xqocuf(std::int32_t wrfsno, ErrorText& errmes);

namespace step_standins {
// The calls recorded, in order ("xqocuf 3;", ...).
inline std::string calls;
void reset_for_tests();
}  // namespace step_standins
