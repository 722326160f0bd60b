// LOOP blocks of the statement program: xqloop keeps each loop's iteration
// count, switches the unit the statements read their auxiliary statement
// records from, and writes the loop's progress lines.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// Called by the main program for the LOOP begin statement thisigno before each
// iteration and after a CYCLE or BREAK, and for the LOOP end statement after an
// iteration that ran to its end. axsun is the unit the statements read from
// (switched here); is_cycle and is_break are cleared when acted on. Stops are
// those of routine "XQLOOP".
void xqloop(std::int32_t& axsun, std::int32_t thisigno, std::int32_t& indexvalue, bool& is_cycle, bool& is_break,
            ErrorText& errmes);

namespace loop_blocks {
// Forgets which running loops saved the echo switch (tests only).
void reset_for_tests();
}  // namespace loop_blocks
