// Stand-in for the extra-statement parser not built yet: the READ/WRITE/DISPLAY driver xqpe3t. It
// refuses the statement it is given (a semantic error), so a Command file that needs one stops
// with a clear message.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"

void xqpe3t(std::string_view caller, std::string_view igtype, std::int32_t exsun, std::int32_t mmel1,
            TextArrayView stel1, bool& exsuse, const StatementContext& sc, ErrorText& errmes);

namespace extra_standins {
void reset_for_tests();
}  // namespace extra_standins
