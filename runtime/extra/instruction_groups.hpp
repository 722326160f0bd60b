// The WRITE and DISPLAY statement driver (xqpe3t): one extra "xwrite" or "xdisplay" statement
// parsed and recorded as an instruction group of the statement program, behind the set and subset
// groups its parse implied, with the groups' records on the extra-statement work file.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"

// CALLER "xq" or "vq"; IGTYPE "wr" or "ds", the type of group numig that the caller has made.
// MMEL1, STEL1: the element store passed to the parser. EXSUSE becomes true when the statement
// has been recorded; it is left alone when the statement had an error.
void xqpe3t(std::string_view caller,
            std::string_view igtype,
            std::int32_t exsun,
            std::int32_t mmel1,
            TextArrayView stel1,  // mmel1 element names
            bool& exsuse,
            const StatementContext& sc,
            ErrorText& errmes);
