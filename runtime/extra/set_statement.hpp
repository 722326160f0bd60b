// The "xset" statement: one set added to the model's set table from the Command file (jqsst).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/extra/reader.hpp"

// Parses the rest of an "xset" statement and, when no error was reported in it, records the set
// as entry numst+1 of the set tables. Element names go to the element unit jqunits::eltun
// (52-character records) from TPSTEL+1, and TPSTEL grows by the positions the set is given.
// Results for the driver: TBN the new set (0 unrecorded), SZST the size status, ELFN and ELHD
// the file and header of "READ ELEMENTS", SZCN the size coefficient, ISCN, IECN, ISIN, IEIN and
// ISTM the intertemporal range or the definition code and operands of a set made from others,
// STCUI the kind of that definition, TBN2 numss after the relations recorded, STP their kind
// ("e", or "C" for a known-minus-undetermined complement), ENHD and ENFN their file (none),
// SETCND "y" for a set defined by a condition (refused). EOF true when the text ended early.
// INCREASESETEXPSTACKFAST doubles the growth of the set-expression arrays. COUNTO, MMSTEL,
// DNAME and SETELT belong to modes this program does not use.
void jqsst(bool& eof, bool counto, std::int32_t mmstel, std::string_view dname, std::int32_t& tpstel,
           TextArrayView setelt, std::int32_t& tbn, FixedText<1>& szst, std::int32_t& elfn, FixedText<4>& elhd,
           std::int32_t& szcn, std::int32_t& iscn, std::int32_t& iecn, std::int32_t& isin, std::int32_t& iein,
           FixedText<6>& istm, FixedText<1>& stcui, std::int32_t& tbn2, FixedText<4>& enhd, std::int32_t& enfn,
           char& stp, FixedText<1>& setcnd, const StatementContext& sc, bool increasesetexpstackfast,
           ErrorText& errmes);
