// The file-location clause of extra statements, one token at a time (jqsloc): FROM or TO, FILE
// with a logical name or TERMINAL, then HEADER "xxxx" and, for writes, LONGNAME "...".
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"

// Takes token TK in sub-state SUBST (1 to 7, the caller starts with 1 and keeps it). LOCTP "r"
// read (FROM), "w" write (TO), "S" write of all sets (as "w", no HEADER; turned into "w" here, so
// the caller passes "S" on every call). HDREQ: a header array file is required.
// Results once DONE: FILENO (-1 TERMINAL, 0 unknown), HEADER, LNAME. SYER: a syntax error ended
// the clause. TKPROC false: the token is not the clause's and is left to the caller.
void jqsloc(char& loctp,
            std::int32_t& subst,
            const Token& tk,
            bool hdreq,
            std::int32_t& fileno,
            FixedText<4>& header,
            FixedText<70>& lname,
            bool& done,
            bool& syer,
            bool& tkproc,
            std::int32_t mmnfl,
            std::int32_t numfl,
            TextArrayView fllnam,  // mmnfl logical names
            TextArrayView fltyp,   // mmnfl origins "old", "new"
            TextArrayView flfm,    // mmnfl forms, "h" header array
            const StatementContext& sc,
            ErrorText& errmes);
