// The "xtransfer" statement (jqstr) and the test of a planned write against earlier writes,
// transfers and reads (jqswtr).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"

// Parses the rest of an "xtransfer" statement into transfer-table entry numtr+1 of jqxqcom1 (the
// capacity mmntr is tested first); an accepted statement without conflicts becomes numtr and
// FLNUM (0 otherwise). EOF true when the statement ended early.
void jqstr(bool& eof, std::int32_t& flnum, const StatementContext& sc, ErrorText& errmes);

// Tests one planned write of header WRHEAD (or " % r" all unread, " % w" all unwritten) to file
// WRFLNO: WRFLTP "w" to the new file WRFLNO, "u" to the updated version of the old file WRFLNO.
// Against the writes 1..NUMWR, the transfers 1..NUMTR (entry NUMTR+1 is the planned transfer when
// a transfer asks) and the reads 1..NUMRD. Each conflict is a semantic error at STTOK; NOTOK true
// when there was one.
void jqswtr(std::int32_t wrflno,
            std::string_view wrhead,
            char wrfltp,
            std::int32_t numwr,
            FArrayView<const std::int32_t, 1> wrfln,  // numwr files written
            TextArrayView wrhd,                        // numwr headers written
            std::int32_t numtr,
            FArrayView<const std::int32_t, 1> trfln1,  // numtr+1 old files
            FArrayView<const std::int32_t, 1> trfln2,  // numtr+1 new files, minus trfln1 for updated
            TextArrayView trhd,                         // numtr+1 headers
            std::int32_t numrd,
            FArrayView<const std::int32_t, 1> rdfln,  // numrd files read
            TextArrayView rdhd,                        // numrd headers read
            TextArrayView fllnam,                      // logical file names
            std::int32_t sttok,
            const StatementContext& sc,
            bool& notok,
            ErrorText& errmes);
