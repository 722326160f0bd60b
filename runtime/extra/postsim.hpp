// Post-simulation sections of the extra statements (jqsps) and the name look-ups that respect
// them: sets (jqsmst) and coefficients or variables (jqsmcv).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"

// The rest of an "xpostsim (begin|end) ;" statement: BEGIN turns jqsdec::dfpostsim to "y", END to
// "n" (as soon as the word is read). EOF true when the statement ended early.
void jqsps(bool& eof, const StatementContext& sc, ErrorText& errmes);

// SETNO: the number of the set named TOKEN (a word at STTOK) among STNAM(1..NUMST), case ignored;
// 0 with " Unknown set." when there is none. A post-simulation set in a statement whose
// CURRENTPOSTSIM is "n" is a semantic error. With ADINSK, STNISK(TPINSK) receives the number
// (-1 when unknown).
void jqsmst(std::string_view token,
            std::int32_t sttok,
            std::int32_t mmnst,
            std::int32_t numst,
            TextArrayView stnam,  // mmnst set names
            bool adinsk,
            std::int32_t tpinsk,
            FArrayView<std::int32_t, 1> stnisk,  // index stack, used when adinsk
            std::string_view currentpostsim,
            std::int32_t& setno,
            const StatementContext& sc,
            ErrorText& errmes);

// NAME among the coefficient names CSNAM(1..NUMCS), then the variable names VCNAM(1..NUMVC), case
// ignored: FOUND, WHICH "c" or "v" (blank), POS (0), and for a coefficient its post-simulation
// flag in POSTSIMCH (blank otherwise). Reports nothing.
void jqsmcv(std::string_view name,
            bool& found,
            char& which,
            std::int32_t& pos,
            std::int32_t mmncs,
            std::int32_t numcs,
            TextArrayView csnam,  // mmncs coefficient names
            std::int32_t mmnvc,
            std::int32_t numvc,
            TextArrayView vcnam,  // mmnvc variable names
            std::span<char> postsimch,
            ErrorText& errmes);
