// The paged matrix printer of the Display file: one two-dimensional section per call (wr2dmt), its
// page control (chknpg), row labels (wr2drs), value lines (wr2d1r) and the pause (kqpaus).
//
// A page: header lines, matrix-header lines, then the column header and the rows:
//     "  COLUMN            1          2 ...         ROW"        (ROW over TOTALS on the last page)
//     "  ROW                                      TOTALS"
//     "          1    1.0000     2.5000 ...     3.5000"          label of 17 characters, fields of
//     "                      NEXT 5 ROWS ARE IDENTICAL WITH ROW 3."   valwid + 1 characters
//     "   COLUMN" / "   TOTALS ..."  (or "   MATRIX" / "   TOTAL" on the totals-only page)
// and footer lines; pages of a file are separated by a form-feed line.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

// Prints rows s1..s1+n1-1 and columns s2..s2+n2-1 of the array named by dtype ("r" rarray, "i"
// iarray, "d" doublearray; the others are not read) on lout (0: the terminal). The option arrays are
// normalised in place; pgefmt(3) and pgefmt(5) return the page number and lines used. Problems of
// the layout stop the run; result receives "E-Page length too small" before that stop.
void wr2dmt(char dtype,
            FArrayView<const float, 2> rarray,         // d1 x d2
            FArrayView<const std::int32_t, 2> iarray,  // id1 x id2
            std::int32_t d1,
            std::int32_t d2,
            std::int32_t id1,
            std::int32_t id2,
            std::int32_t doubledim1,
            std::int32_t doubledim2,
            FArrayView<const double, 2> doublearray,   // doubledim1 x doubledim2
            std::int32_t n1,
            std::int32_t n2,
            std::int32_t s1,
            std::int32_t s2,
            std::span<std::int32_t> outfmt,            // 1
            std::span<std::int32_t> pgefmt,            // 6: length, width, page, action, lines used, minimum lines
            std::span<std::int32_t> cntfmt,            // 4: totals code, first row and column numbers
            std::span<std::int32_t> valfmt,            // 5: minimum width, decimals, -, identical-row threshold
            std::int32_t mphead,
            std::int32_t mpfoot,
            std::int32_t mmhead,
            std::int32_t& nphead,
            std::int32_t& npfoot,                      // set to 0 when the user asks for no more pauses
            std::int32_t& nmhead,
            TextArrayView phead,                       // page-header templates
            TextArrayView pfoot,                       // page-footer templates
            TextArrayView mhead,                       // matrix-header templates
            std::int32_t lout,
            FixedText<70>& result,
            bool& intflg,                              // pause between terminal pages
            char& intres,                              // out: "c", "f" (finish) or "n" (no more pauses)
            bool fpfm,                                 // first matrix: write every matrix-header line
            std::int32_t nemhst,                       // matrix-header lines written only for the first matrix
            bool usesei,
            std::int32_t stn1,                         // set of the rows
            std::int32_t stn2,                         // set of the columns
            std::int32_t eln1,                         // 0: rows named from stn1
            std::int32_t eln2,                         // 0: columns named from stn2
            std::int32_t mmnst,
            TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad,
            std::int32_t mmel,
            TextArrayView stel,
            ErrorText& errmes);

// Page control before a row (newpge 0 decide, 1 new page, 2 finish the page): footer, page feed or
// pause, page header, matrix header, column header and column names.
void chknpg(std::int32_t luout,
            std::int32_t row,
            std::int32_t s1,
            std::int32_t e1,
            std::int32_t& chkpft,        // 1: a footer is owed
            std::int32_t pgelen,         // lines of the table body
            std::int32_t pgewid,
            std::int32_t minlin,
            std::int32_t& pgenum,
            std::string_view ffch,       // the page-feed line
            std::int32_t mphead,
            std::int32_t nphead,
            TextArrayView phead,
            std::int32_t mmhead,
            std::int32_t nmhead,
            TextArrayView mhead,
            std::int32_t mpfoot,
            std::int32_t& npfoot,
            TextArrayView pfoot,
            std::int32_t conten,         // totals code
            std::int32_t lastcl,         // 1: last column page with the row-totals column
            std::int32_t rowoff,
            std::int32_t coloff,
            std::int32_t firstc,
            std::int32_t lastc,
            std::int32_t ncleft,
            std::string_view fclnt,      // column header of a full page
            std::string_view fclt,       // column header of the page with row totals
            std::int32_t sloop,          // 1: the totals-only page
            std::int32_t& newpge,
            std::int32_t& curlin,
            bool& intflg,
            char& intres,
            bool& lfpfm,
            std::int32_t nemhst,
            std::string_view chhead,     // column names
            ErrorText& errmes);

// The 17-character label of displayed row rowint.
void wr2drs(std::span<char> rowst, std::int32_t rowint, std::int32_t stn1, std::int32_t eln1, bool usesei,
            std::int32_t mmnst, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t mmel,
            TextArrayView stel, ErrorText& errmes);

// One line: rowst and nval values in fields of valwid characters and a blank; an exact zero is
// marked with "*".
void wr2d1r(char dtype, std::int32_t lout, std::int32_t ndec, std::int32_t valwid, std::string_view rowst,
            std::int32_t mmval, std::span<const float> rval, std::span<const std::int32_t> ival,
            std::span<const double> dval, std::int32_t nval, ErrorText& errmes);

// The first character of the next answer line.
void kqpaus(char& ans, ErrorText& errmes);
