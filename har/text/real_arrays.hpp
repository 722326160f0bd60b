// A single-precision array of up to seven dimensions, or a section of it, read or written in the
// text data format through a work vector (rwr7tx).
//
// Written, a 3x4x2 section in row order without labels:
//   (the how-much-data step's comment and statement lines)
//   " ! (This array is shown as 2 matrices - each of size 3x4.)"
//   ""
//   "! The (%1, %2, 1) submatrix with %1=1-3, %2=1-4.  ++++...+"
//   "  1.0000000E+00   4.0000000E+00   7.0000000E+00   1.0000000E+01"   one line per row
//   " "                                                                  after each matrix
// Spreadsheet lines join 1PG15.8E2 values with the data separator; with labels each row's first line
// begins with a 12-character label (the row element's name or "#i").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

// avch "a": the section arr(s1 .. s1+n1-1, ..., s7 .. s7+n7-1) of arr(d1, ..., d7) passes through
// vect(vectst ...); "v": vect is the data. Reading without knosz returns the file's sizes in n. doneok
// false: the file does not hold what is wanted, or vect or arr is too small (reported).
void rwr7tx(char acttp,                             // "r" read, "w" write
            std::int32_t actun,                     // 0 the terminal
            char avch,                              // "a" array section, "v" vector
            bool knosz,
            bool fixdim,
            std::int32_t csdim,
            std::span<const std::int32_t> d,        // 7, declared extents of arr
            std::span<float> arr,                   // d1 x ... x d7 (array form)
            std::span<const std::int32_t> s,        // 7, section starts
            std::int32_t dvect,
            std::string_view dvname,                // the setting that sizes vect, for the report
            std::span<float> vect,                  // dvect
            std::int32_t vectst,
            std::span<std::int32_t> n,              // 7, section sizes (in/out)
            FixedText<3>& dftopt,                   // write: "row" "col" "sse" "sso"; read: the order found
            std::string_view datsep,
            bool solnfl,
            std::int32_t mcprow,
            bool neltx,
            bool usesei,
            std::string_view csname,
            std::span<const std::int32_t> stn,      // 7, set of each argument
            std::span<const std::int32_t> eln,      // 7, element at which an argument is fixed; below 1: none
            std::int32_t mmnst,
            TextArrayView stnm,
            TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad,
            std::int32_t mmel,
            TextArrayView stel,
            bool report,
            bool& doneok,                           // out
            bool wrhdln,
            std::string_view wrhead,
            std::string_view wrlnm,
            ErrorText& errmes);

// rwr7tx reading the next array of the file on unit into vect(1 ...) as a vector, its sizes taken
// from the file; dvname names vect in the report of a file array too large for it.
void rwr7tx_read_vector(std::int32_t unit, std::span<float> vect, std::string_view dvname, bool& doneok,
                        ErrorText& errmes);
