// One array, or a rectangular block of it, read or written in the text data format (rwrictx), and
// the line of one string with its label comment (wronestring).
//
// A written block of 3x4x2 reals in row order (labels off):
//   ""
//   " ! (Entries are written one "row" at a time - maximum of 5 per line.)"
//   ""
//   " 3 4 2 real row_order;"
//   ""
//   "! (This array is shown as 2 matrices - each of size 3x4.)"
//   ""
//   "! The (%1, %2, 1) submatrix with %1=1-3, %2=1-4.  ++++...+"
//   "  1.0000000E+00   2.0000000E+00 ..."              one listing per row
//   " "                                                 after each matrix
// Spreadsheet lines ("sse"/"sso") join their cells with the data separator: single values as
// 1PG15.8E2, double values as 1PG20.11E3, integers as I10, each left-adjusted; with labels the first
// cell names the row ("agr" or "#1") and column-header lines name the columns after the matrix name.
// Strings: "! The entries in row 1 of this matrix", then one line per string with "!" two columns
// after the string's length and the element names of its position three columns further.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

// Transfers positions stposarray .. stposarray + hmtoreadorwritearray - 1 of the one array whose flag
// is set. String p of chararray lies in slot p (lenstringsinmemory characters); its characters
// charstpos .. charstpos + lenstringstoreadorwrite - 1 are the ones transferred. doneok false: the
// block does not fit its array or the file does not hold what is wanted (reported, not fatal).
void rwrictx(char acttp,                                   // "w" write, "r" read
             std::int32_t actun,                           // 0 the terminal
             bool knosz,                                   // read: the sizes in hmtoreadorwritearray are wanted
             bool fixdim,                                  // keep the size-1 dimensions on the file
             std::int32_t csdim,                           // 0..10
             bool readwritedirectly,                       // the block may be moved in place
             std::span<const std::int64_t> dimarray,       // 15
             std::span<const std::int64_t> stposarray,     // 15
             bool usesinglearray,
             std::int64_t sizesinglearray,
             std::span<float> singlearray,
             bool usedoublearray,
             std::int64_t sizedoublearray,
             std::span<double> doublearray,
             bool useintarray,
             std::int64_t sizeintarray,
             std::span<std::int32_t> intarray,
             bool usechararray,
             std::int64_t sizechararray,                   // characters of chararray
             std::int32_t lenstringsinmemory,
             std::int32_t charstpos,
             std::int32_t lenstringstoreadorwrite,
             std::span<std::int64_t> hmtoreadorwritearray,  // 15; read without knosz: the sizes found
             FixedText<3>& dftopt,                         // "row" "col" "sse" "sso"; read: the order found
             std::string_view datsep,                      // first character: the spreadsheet separator
             bool solnfl,
             std::int32_t mcprow,                          // longest spreadsheet line; 0 or less: no limit
             bool neltx,                                   // no labels in row and column listings
             bool usesei,                                  // set and element information for labels
             std::string_view csname,
             std::span<const std::int32_t> setnoarray,     // 15
             std::span<const std::int64_t> eltnoarray,     // 15, below 1: the whole set
             std::int32_t mmnst,
             TextArrayView stnm,                           // set names
             TextArrayView stelst,                         // "k": element names known
             FArrayView<const std::int64_t, 1> elad,       // first element name of each set
             std::int32_t lenstringsinstel,
             std::int64_t mmel,
             TextArrayView stel,                           // element names
             bool report,                                  // the report line after the values
             bool& doneok,                                 // out
             bool wrhdln,
             std::string_view wrhead,
             std::string_view wrlnm,
             ErrorText& errmes,
             std::span<char> chararray);

// Writes string thisstringnumber (slot of lenstringsinmemory characters, its text from charstpos) as
// one line: the string, "!" in column lenstringstoreadorwrite + 3, from column
// lenstringstoreadorwrite + 6 the element names of thisargposarray.
void wronestring(std::int32_t actun,
                 std::int64_t thisstringnumber,
                 std::int64_t sizestringchararray,
                 std::span<const char> stringchararray,
                 std::int32_t charstpos,
                 std::int32_t lenstringsinmemory,
                 std::int32_t lenstringstoreadorwrite,
                 std::int32_t csdim,
                 std::span<const std::int64_t> thisargposarray,  // 15
                 std::span<const std::int32_t> setnoarray,       // 15
                 bool usesei,
                 std::int32_t mmnst,
                 TextArrayView stelst,
                 FArrayView<const std::int64_t, 1> elad,
                 std::int64_t mmel,
                 std::int32_t llstel,
                 TextArrayView stel,
                 ErrorText& errmes);
