// The statement printer jqcndm2: a stored statement, expression or condition as model text, in
// lines of at most 75 characters to the terminal, the statement-information file or a unit.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/tokens/token_decoding.hpp"

// Prints the items from STPOS to ENDPOS of the records (UNIT 0: ARRAY of MAXSIZ records). CALLER
// "xqvq" (this program) or "morva"; MODE "TER" terminal, "INF" the unit jqunits::infun, "BOT" both,
// "FIL" the unit OUTUN (the translator's only). A token with no text is skipped with a warning and
// ERRMES "W-Unexpected token encountered in JQCNDM2".
void jqcndm2(std::string_view caller,
             std::int32_t unit,
             std::int32_t maxsiz,
             TextArrayView array,  // maxsiz records
             std::int32_t stpos,
             std::int32_t endpos,
             std::string_view mode,
             std::int32_t outun,
             const TokenTables& tables,
             ErrorText& errmes);
