// Argument lists of the coefficient or variable of an extra WRITE or DISPLAY statement (jqsga)
// and the intertemporal checks of an index against its argument set (jqsitch).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/quantifier_sets.hpp"
#include "runtime/extra/reader.hpp"
#include "runtime/tokens/token_records.hpp"

// Per argument 1..7 of the statement being parsed: the set in which an element argument was
// found (0 otherwise). Read by the WRITE and DISPLAY driver.
namespace jqsrwd1 {
inline FArray<std::int32_t, 1> seteltisin = FArray<std::int32_t, 1>(7);
}  // namespace jqsrwd1
// Per argument 1..7: its integer offset, always 0 in these statements.
namespace jqieos {
inline FArray<std::int32_t, 1> ieos = FArray<std::int32_t, 1>(7);
}  // namespace jqieos

// The indices that a statement's quantifiers have made active.
struct IndexStack {
  std::int32_t mminsk = 7;
  std::int32_t tpinsk = 0;
  FArray<FixedText<12>, 1> inisk = FArray<FixedText<12>, 1>(7);  // names
  FArray<std::int32_t, 1> innisk = FArray<std::int32_t, 1>(7);   // numbers in the index-name table
  FArray<std::int32_t, 1> stnisk = FArray<std::int32_t, 1>(7);   // sets ranged over (-1 unknown)
};

// An index THISINDEXNAME (INDEXEXPTYPE "i") over set SETNO where set EXSETN is expected: an
// intertemporal set against a non-intertemporal one, different element stems, or intertemporal
// elements where fixed ones are expected is one semantic error at STTOK. No check when either
// set is 0 or less.
void jqsitch(std::int32_t setno,
             std::int32_t exsetn,
             char indexexptype,
             std::string_view thisindexname,
             std::string_view currentpostsim,
             std::int32_t sttok,
             const StatementContext& sc,
             ErrorText& errmes);

// The results of one argument list, argument k = 1..7.
struct ArgumentResult {
  bool eof = false;
  bool syer = false;
  std::int32_t narg = 0;
  FArray<std::int32_t, 1> ieint = FArray<std::int32_t, 1>(7);      // index number (9999 a listed set), element
  FArray<FixedText<1>, 1> isinel = FArray<FixedText<1>, 1>(7);     // "i" index, "e" element
  char astp = 's';                                                 // "a" whole object, "s" part
};

// The argument list after the name of coefficient (WHICH 'c') or variable ('v') CVNO of a WRITE
// (IGTYPE "wr") or DISPLAY ("ds"); CVNO 0 or less: no checks against argument sets. LIST, when
// given, is the list form the caller has read (errors reported at OSTTOK). Accepted arguments
// append their token records to REC (MMREC records) after TPREC. Elements go through jqscen with
// TPSTEL, MMSTEL, SETELT. The quantifier indices are in STACK, their names in vqinc5::innam.
void jqsga(std::string_view igtype,
           std::int32_t cvno,
           char which,
           bool ckastp,
           bool ckallp,
           ArgumentResult& r,
           const SetElementList* list,
           std::int32_t osttok,
           std::int32_t& tpstel,
           std::int32_t mmstel,
           TextArrayView setelt,
           std::int32_t mmrec,
           RecordArray rec,
           std::int32_t& tprec,
           const IndexStack& stack,
           const StatementContext& sc,
           ErrorText& errmes);
