// The how-much-data step of a text transfer (txphmd2, txphmd) and the submatrix comment line (txsmhd).
//
// Written before the values of an array, each line through output mode "u":
//   (empty line) " ! Showing this as an array of size 3x4x2"            with wras
//   (empty line) " ! (Entries are written one "row" at a time - maximum of 5 per line.)"
//   (empty line) "! (The next array is shown as 2 matrices - each of size 3x4.)"   spreadsheet order
//   (empty line) " 3 4 2  real row_order;"  or  " 3 4  real row_order header "ABCD" longname"
//                                               " "Base values" ;"
//   (empty line)                                                        numeric types only
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

// Works out the file shape of an array of sizes orsz, reads and checks the statement (acttp "r"
// from a file), tells the user the size (from the terminal, actun 0) or writes the layout comments
// and the statement (acttp "w"). doneok false: the transfer cannot go on.
void txphmd2(char acttp,                               // "r" read, "w" write
             std::int32_t actun,                       // 0 the terminal
             char rqdtp,                               // "r", "i" or "c"
             bool knowsz,                              // orsz is known
             bool fixdim,                              // keep size-1 dimensions in place
             FixedText<3>& dftopt,                     // "row" "col" "sso" "sse"; read: the order found
             std::string_view datsep,                  // after each size in spreadsheet order
             bool solnfl,                              // a table of solutions
             bool wras,                                // write the shape line first
             std::span<const std::int32_t> orsz,       // 15, the array's sizes
             bool& isrd,                               // out
             bool& iswr,                               // out
             bool& isterm,                             // out
             std::span<std::int32_t> rqsz,             // 15, out: file sizes
             std::int32_t& rqdim,                      // out: file dimensions
             std::span<std::int32_t> rqmap,            // 15, out: array dimension of each file dimension
             std::int32_t& lengthstringsonfile,        // "c": written; read: found
             bool usesei,                              // set and element labels are used
             bool& perfm,                              // out (read from a file): exact size agreement
             bool& doneok,                             // out
             bool wrhdln,                              // write header and long name
             std::string_view wrhead,
             std::string_view wrlnm,
             ErrorText& errmes);

// txphmd2 for numeric arrays (no string length).
void txphmd(char acttp, std::int32_t actun, char rqdtp, bool knowsz, bool fixdim, FixedText<3>& dftopt,
            std::string_view datsep, bool solnfl, bool wras, std::span<const std::int32_t> orsz, bool& isrd, bool& iswr,
            bool& isterm, std::span<std::int32_t> rqsz, std::int32_t& rqdim, std::span<std::int32_t> rqmap,
            bool usesei, bool& perfm, bool& doneok, bool wrhdln, std::string_view wrhead, std::string_view wrlnm,
            ErrorText& errmes);

// The comment line of the submatrix about to be written (rows over file dimension 1, columns over
// file dimension 2), and with usesei the coefficient expression such as VAL(COM,REG,"usa").
void txsmhd(bool dowrite,
            std::int32_t actun,
            std::int32_t csdim,                        // arguments of the coefficient
            bool usesei,
            std::string_view csname,
            std::string_view sep,                      // between positions of the element string
            std::span<const std::int32_t> stn,         // 0:15, set of each argument
            std::span<std::int32_t> meln,              // 0:15, element of each argument (in/out)
            std::span<const std::int32_t> rqmap,       // 15
            std::span<const std::int32_t> rqsz,        // 15
            std::int32_t mmnst,
            TextArrayView stnm,                        // set names
            TextArrayView stelst,                      // "k": element names known
            FArrayView<const std::int32_t, 1> elad,    // first element position of each set
            std::int32_t mmel,
            TextArrayView stel,                        // element names
            std::span<char> csexp,                     // out
            std::int32_t& lcsexp,                      // out
            ErrorText& errmes);
