// The how-much-data statement of text data files and its reader (txhmdf2, txhmdf, txhmd2).
//
// Before the values of each array a text data file holds a statement of words ended by ";":
//   <sizes>  <type>  <order>  header "XXXX"  longname "...."  coefficient NAME(ARGS)  ;
// sizes: 1 to 12 non-negative integers, first; type: "real" (default), "integer", or "strings
// length <n>" (after at least one size); order: "row_order" (default), "col_order" or
// "spreadsheet". Keywords are whole words, case ignored; "," is passed over; the statement may span
// lines; "!" starts a comment ("!!" is one "!"); quoted texts close on their own line; at most 500
// columns of a line may carry the statement. The values begin on the line after the ";".
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

// Reads one statement from unit actun. dattp holds the type expected (knowtp true: checked, not
// changed) or receives the type found ("x" after an error). imeof: the file ended before any word
// (not an error). isok false after a reported problem; then the run stops unless it may recover.
void txhmdf2(std::int32_t actun,
             std::span<std::int32_t> dimsz,  // 15, out: the sizes, 1 beyond numdim
             std::int32_t& numdim,           // out
             bool knowtp,
             char& dattp,                    // "r", "i" or "c"
             FixedText<3>& dftopt,           // out: "row", "col" or "sso"; "xxx" after an error
             bool& imeof,                    // out
             bool& isok,                     // out
             std::int32_t& lengthstrings,    // out: 0 unless "strings length" was given
             bool& hdfnd,                    // out
             std::span<char> header,         // out: the header name; its length is the limit
             bool& lnfnd,                    // out
             std::span<char> lname,          // out: the long name; its length is the limit
             bool cfchk,                     // unused here (txhmdf refuses true)
             bool& cffnd,                    // out
             std::int32_t mdstnm,            // set table: not read
             std::int32_t ndstnm,            // not read
             TextArrayView dsstnm,           // not read
             std::span<char> csname,         // out when a coefficient name is given
             std::span<std::int32_t> arg,    // 15, out: 0
             std::span<char> arge,           // out: blank
             bool& argfound,                 // out: the coefficient clause had an argument list
             std::span<char> argstring,      // 256, out: "(" ... ")" of that list
             ErrorText& errmes);

// txhmdf2 without the argument text; cfchk must be false.
void txhmdf(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp, char& dattp,
            FixedText<3>& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings, bool& hdfnd,
            std::span<char> header, bool& lnfnd, std::span<char> lname, bool cfchk, bool& cffnd, std::int32_t mdstnm,
            std::int32_t ndstnm, TextArrayView dsstnm, std::span<char> csname, std::span<std::int32_t> arg,
            std::span<char> arge, ErrorText& errmes);

// Type and sizes only; a missing or refused statement ends the run.
void txhmd2(std::int32_t flun, bool knowtp, char& dattp, std::int32_t& numdim,
            std::span<std::int32_t> dimsz,  // 15, out
            ErrorText& errmes);
