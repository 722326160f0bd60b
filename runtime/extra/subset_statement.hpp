// The "xsubset" statement: one set declared a subset of another, by elements or by element
// numbers read from a file (jqsss).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"

// Parses the rest of an "xsubset" statement, checks it against the sets (element names from the
// element unit jqunits::eltun, or SETELT when that is 0) and appends the relation to the subset
// table: TBN its number (0 when nothing was recorded), STP "e" by elements or "n" by numbers,
// ENFN and ENHD the file and header of the element numbers. EOF true when the statement ended
// early.
void jqsss(bool& eof,
           std::int32_t& tbn,
           char& stp,
           std::int32_t& enfn,
           FixedText<4>& enhd,
           std::int32_t mmstel,
           TextArrayView setelt,  // mmstel element names
           const StatementContext& sc,
           ErrorText& errmes);
