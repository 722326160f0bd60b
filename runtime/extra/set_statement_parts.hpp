// Quantifiers of the extra statements: the look-ahead test jqsiq, one quantifier «(ALL, i, SET)»
// (jqsgq) and the entry of an index name into the index stack and the index-name table (jqsmix).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"
#include "runtime/tokens/token_records.hpp"

// Reads NMCHRQ (1 to 3) tokens and sets ANSWER when they are "(", "ALL", "," as far as they go.
// SYER when the reader reported an error in one of them. The tokens are consumed: the caller
// saves and restores the reading position. Any other NMCHRQ stops the run.
void jqsiq(std::int32_t nmchrq, bool& syer, bool& answer, const StatementContext& sc, ErrorText& errmes);

// The index stack of a statement (capacity MMINSK): TPINSK active indices, their numbers in the
// index-name table (INNISK), their sets (STNISK, -1 unknown) and their names (INISK).

// Checks the index name TOKEN (LTOKEN characters, at STTOK), pushes it on the stack and gives its
// number in the index-name table INNAM(1..NUMIN) (capacity MMNIN, appended when new) in INDNO.
// Errors are reported and the index is entered all the same.
void jqsmix(std::string_view token,
            std::int32_t ltoken,
            std::int32_t sttok,
            std::int32_t& indno,
            std::int32_t mmnin,
            std::int32_t& numin,
            FArrayView<FixedText<12>, 1> innam,
            std::int32_t mminsk,
            std::int32_t& tpinsk,
            FArrayView<std::int32_t, 1> innisk,
            FArrayView<FixedText<12>, 1> inisk,
            const StatementContext& sc,
            ErrorText& errmes);

// Parses one quantifier of a statement of kind IGTYPE ("rd", "wr", "ds"). EOF: the statement ended
// in it; SYER: it was not well-formed (reported). INDEX, INDNO: the index and its number; SET,
// SETNO: the set and its number (0 unknown); ISCOND: a ":" followed the set. Without an error in
// any extra statement so far the quantifier's three token records are appended to REC (capacity
// MMREC) on the token-record unit from TPREC+1, and TPREC advanced.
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
           TextArrayView stnam,
           std::int32_t mmrec,
           std::int32_t& tprec,
           RecordArray rec,
           std::int32_t mmnin,
           std::int32_t& numin,
           FArrayView<FixedText<12>, 1> innam,
           std::int32_t mminsk,
           std::int32_t& tpinsk,
           FArrayView<std::int32_t, 1> innisk,
           FArrayView<std::int32_t, 1> stnisk,
           FArrayView<FixedText<12>, 1> inisk,
           const StatementContext& sc,
           ErrorText& errmes);
