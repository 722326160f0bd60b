// Element names in statements (jqscen), with the one-element sets that stand for elements of sets
// known only at run time, and the lists of sets and elements after a name (jqsgsea).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"

// Whether SMALL is a subset of BIG through the recorded relations of jqxqcom1, post-simulation
// ones skipped when IGNOREPOSTSIMSS (room for 200 under DNAME).
bool extra_subset_test(std::int32_t small, std::int32_t big, bool ignorepostsimss, std::string_view dname,
                       ErrorText& errmes);

// ELTNAM as an element of set EXSETN: ELSTNO the set (EXSETN, or a one-element set made or found
// for an element of a run-time set, declared a subset of EXSETN) and ELTNO the element's number in
// it; both 0 when refused (the error is reported at STTOK). The set tables are those of jqxqcom1;
// element names are on jqunits::eltun, or in SETELT (MMSTEL names, written in place) when it is 0.
// TPSTEL counts the element positions in use.
void jqscen(std::string_view eltnam,
            std::int32_t exsetn,
            std::int32_t& eltno,
            std::int32_t& elstno,
            std::string_view currentpostsim,
            std::int32_t sttok,
            std::int32_t mmstel,
            TextArrayView setelt,  // mmstel element names
            std::int32_t& tpstel,
            const StatementContext& sc,
            ErrorText& errmes);

// The entries of a list of sets and elements: per entry the set number (0 for an element, -100
// not filled) and the element name (blank for a set).
struct SetElementList {
  std::int32_t numargfound = 0;
  std::int32_t dimarrays = 15;
  FArray<std::int32_t, 1> argsetnumbers = FArray<std::int32_t, 1>(15);
  FArray<FixedText<64>, 1> argelementnames = FArray<FixedText<64>, 1>(15);
};

// Reads "(" entry, entry, ... ")" into LIST: set names (looked up among the sets of jqxqcom1) and,
// with ALLOWELEMENTS, quoted element names. STTOK: start of the last token read. SYER, EOF: a
// syntax error, the statement ended early; an unknown set or one entry too many is a semantic
// error with SYER false.
void jqsgsea(bool allowelements,
             std::int32_t& sttok,
             SetElementList& list,
             bool& syer,
             bool& eof,
             const StatementContext& sc,
             ErrorText& errmes);
