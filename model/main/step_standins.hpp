// A service of the run files that a simulation step calls and that is not built yet: the naming and
// opening of the updated data files of a pass (xqocuf). It does the least a small model needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// The updated data files of version wrfsno of the pass: named and, for header files, opened. The
// stand-in names nothing and records its call.
void xqocuf(std::int32_t mmnfl, std::int32_t numfl, FArray<FixedText<512>, 2>& afn, const FArray<bool, 1>& flsm,
            const FArray<FixedText<3>, 1>& fltyp, const FArray<FixedText<1>, 1>& flfm, FArray<std::int32_t, 1>& flrls,
            const FArray<FixedText<1>, 1>& fludst, FArray<std::int32_t, 1>& flntru, std::int32_t wrun,
            std::int32_t wrfsno, std::string_view prognv, bool extuf, bool extif, bool ucshm, std::int32_t dmstsl,
            std::int32_t nmstsl, const FArray<std::int32_t, 1>& mstsl, std::string_view method, bool suvfi,
            ErrorText& errmes);

namespace step_standins {
// The calls recorded, in order ("xqocuf 3;", ...).
inline std::string calls;
void reset_for_tests();
}  // namespace step_standins
