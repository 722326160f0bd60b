// Stand-ins for the extra-statement parsers not built yet: the SET statement parser jqsst and the
// READ/WRITE/DISPLAY driver xqpe3t. Each refuses the statement it is given (a semantic error), so a
// Command file that needs one stops with a clear message.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"

void jqsst(bool& eof, bool counto, std::int32_t mmstel, std::string_view dname, std::int64_t tpstel,
           TextArrayView setelt, std::int32_t& num, FixedText<1>& szst, std::int32_t& elfn, FixedText<4>& elhd,
           std::int32_t& szcn, std::int32_t& iscn, std::int32_t& iecn, std::int32_t& isin, std::int32_t& iein,
           FixedText<6>& istm, FixedText<1>& stcui, std::int32_t& num2, FixedText<4>& enhd, std::int32_t& enfn,
           char& stp, FixedText<1>& setcnd, const StatementContext& sc, bool increasesetexpstackfast,
           ErrorText& errmes);

namespace extra_standins {
void reset_for_tests();
}  // namespace extra_standins
