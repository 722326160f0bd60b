// Per-statement memory: allocation of the coefficients a statement uses before it runs
// (xqchmembefig), release of those no later statement needs after it (xqchmemaftig, data jobs only),
// and the scratch file of a coefficient in the minimum-memory mode (xqrwcsscr).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace xqbas1 {
// Data-job memory modes (4-byte logicals, set by the main program): low memory releases what no
// later statement needs; minimum memory also keeps every coefficient on its scratch file in
// directory progscratchdir between the statements that use it.
inline std::int32_t datamaniplowmem = 0;
inline std::int32_t datamanipminmem = 0;
inline FixedText<512> progscratchdir;
}  // namespace xqbas1

void xqchmembefig(std::int32_t thisigno, ErrorText& errmes);
void xqchmemaftig(std::int32_t thisigno, ErrorText& errmes);
// action "w" saves coefficient thiscsno to its scratch file, "r" reads it back.
void xqrwcsscr(std::string_view action, std::int32_t thiscsno, ErrorText& errmes);

// The memory modes and the pass flags back to their first values (tests only).
void statement_memory_reset_for_tests();
