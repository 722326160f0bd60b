// Set expressions: the evaluator of a set's encoded expression (xqstexp) and the text of a stretch
// of encoded terms for messages (xqstexp1).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "runtime/extra/reader.hpp"

// Evaluates the encoded expression of set SETNO (xqbas1::setexparray, xqbas1::setsingletonarray).
// CALLER "xq" (ELTUN 0): operands are the sets' sizes ssz and names in vqinc3; the result stays on
// xqbas1's element stacks from NEWELTSTART for SETSIZE entries. CALLER "jq" (ELTUN nonzero): sizes
// are the bounds stszub and names records of the direct-access unit ELTUN; with DOELEMENTS the
// result is written there from record stadd(SETNO). JUSTDOSIZE computes sizes only ("+" and "-").
// A failed disjoint union or complement stops the run for "xq"; for "jq" it reports the statement
// SC through jqsme2 (INFUN, RDLNO and STTOK locate it) and returns DONEOK false with ERRORTYPE
// "disj union" or "set comp".
void xqstexp(std::string_view caller,
             std::int32_t setno,
             std::int32_t eltun,
             bool doelements,
             bool justdosize,
             std::int32_t infun,
             bool extras,
             std::int32_t rdlno,
             std::int32_t sttok,
             const StatementContext& sc,
             bool& doneok,
             FixedText<20>& errortype,
             std::int32_t& setsize,
             std::int32_t& neweltstart,
             ErrorText& errmes);

// The terms STARTPOS..ENDPOS of xqbas1::setexparray as text: operators by their characters, single
// elements in double quotes, sets by their names in STNAM (MMNST entries), no separators.
// WHOLEEXPRESSIONSTARTPOS is the expression's first term, SETSINGLETONARRAYSKIPTHISEXP the single
// elements of earlier sets. ISSET: the range is one term and that term a set.
void xqstexp1(std::int32_t wholeexpressionstartpos,
              std::int32_t setsingletonarrayskipthisexp,
              std::int32_t startpos,
              std::int32_t endpos,
              std::int32_t mmnst,
              const FArray<FixedText<12>, 1>& stnam,
              bool& isset,
              FixedText<2048>& thisexpression,
              ErrorText& errmes);
