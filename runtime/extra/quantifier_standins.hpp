// Stand-ins for the quantifier routines of the extra statements (jqsiq, jqsgq), which are being
// built beside the WRITE and DISPLAY parser: a plain reading of "(ALL, index, set)" without the
// index-name checks, enough for the statements that use quantifiers to be parsed.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"
#include "runtime/tokens/token_records.hpp"

// Reads NMCHRQ tokens (1 to 3): ANSWER when they are "(", "ALL", "," as far as they go.
void jqsiq(std::int32_t nmchrq, bool& syer, bool& answer, const StatementContext& sc, ErrorText& errmes);

// One quantifier: the index pushed on the stack and entered in INNAM, the set looked up, and for
// a statement to be run the records "ALL", "in", "st" appended to REC after TPREC.
void jqsgq(std::string_view igtype,
           bool& eof,
           bool& syer,
           bool counto,
           FixedText<255>& index,
           std::int32_t& lindex,
           std::int32_t& indno,
           FixedText<255>& set,
           std::int32_t& lset,
           std::int32_t& setno,
           bool& iscond,
           bool echinf,
           std::int32_t mmnst,
           std::int32_t numst,
           TextArrayView stnam,  // mmnst set names
           std::int32_t mmrec,
           std::int32_t& tprec,
           RecordArray rec,  // mmrec records
           std::int32_t mmnin,
           std::int32_t& numin,
           FArrayView<FixedText<12>, 1> innam,  // mmnin index names
           std::int32_t mminsk,
           std::int32_t& tpinsk,
           FArrayView<std::int32_t, 1> innisk,  // mminsk
           FArrayView<std::int32_t, 1> stnisk,  // mminsk
           FArrayView<FixedText<12>, 1> inisk,  // mminsk
           const StatementContext& sc,
           ErrorText& errmes);
