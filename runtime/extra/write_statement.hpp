// The extra WRITE and DISPLAY statement parser (jqsrwd): quantifiers, qualifiers, the written
// object with its argument list, write tables, the file-location clause and the labelling text.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"
#include "runtime/tokens/token_records.hpp"

// What one statement gives the driver; every field starts as shown at each call.
struct WriteResult {
  bool eof = false;                                           // the statement ended before its ";"
  bool echinf = true;
  FArray<std::int32_t, 1> xrdarg = FArray<std::int32_t, 1>(7);  // argument codes
  std::int32_t xwrcsn = 0;    // WRITE: coefficient or variable, minus the set, 0 all sets
  char xwastp = '?';          // WRITE: "a" whole object, "s" part
  std::int32_t xwrfln = 0;    // WRITE: file, -1 terminal
  FixedText<4> xwrhd;         // WRITE: header, "xXaS" all sets
  FixedText<80> xwrlb;        // WRITE: labelling text
  FixedText<70> xwrln;        // WRITE: long name
  char xwrvltp = 'c';         // WRITE: "c", "v", "s", "S", "T" table
  bool xwrvar = false;        // WRITE: the (first) object is a variable
  char xwrmaptp = ' ';        // WRITE: set mapping values "i" integers, "c" element names
  char wrtype = 'c';          // "c" coefficient or variable, "s" a set, "S" all sets
  std::int32_t xdscsn = 0;    // DISPLAY: coefficient, or minus the variable
  char xdastp = '?';
  FixedText<80> xdslb;        // DISPLAY: labelling text
  std::int32_t tbn = 0;       // the statement's new numwr or numds
  std::int32_t xigsc = 0;     // first and last token record of the statement
  std::int32_t xigec = 0;
  char xigpsim = ' ';         // "y" a post-simulation statement
};

// Parses the rest of an "xwrite" (IGTYPE "wr") or "xdisplay" ("ds") statement, checks it against
// the model tables and appends its token records to REC (MMREC records) after TPREC. Element
// names go through jqscen with TPSTEL, MMSTEL, SETELT; index names into vqinc5::innam. A WRITE
// that reaches its ";" increases jqxqcom1::numwr and fills its write-table entries; a DISPLAY
// increases numds. Errors are reported and clear jqpflags::semok.
void jqsrwd(std::string_view igtype,
            WriteResult& r,
            std::int32_t& tpstel,
            std::int32_t mmstel,
            TextArrayView setelt,  // mmstel element names
            std::int32_t mmrec,
            RecordArray rec,  // mmrec records
            std::int32_t& tprec,
            const StatementContext& sc,
            ErrorText& errmes);
