// The values that follow a how-much-data statement read into a vector: numbers and strings of up to
// ten dimensions (rdricvtx), strings one per line (kqinca), single-precision arrays of up to seven
// dimensions (r7rvtx).
//
// After the statement the values come in the file's order:
//   row order    per matrix, each row's values as a number list   "1 2 3" / "4 5 6"
//   col order    per matrix, each column's values                 "1 4" / "2 5" / "3 6"
//   spreadsheet  per matrix, one free-format record per row       "1,2,3" (may run on to the next line)
// A one-dimensional array on a file is one list (spreadsheet: one free-format record). Strings are one
// per line, any "!" comment removed. Value (i1, i2, ...) lands at i1 + rdsz(1) * (i2 - 1) + ... of the
// target, the third dimension and above enumerating the matrices.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// Reads the values of an array of file sizes rdsz(1..rddim) from unit actun (0: the terminal, with a
// prompt per row or column) into the one target whose flag is set, from its position 1. doneok false:
// a read failed or the target is too short (reported); the target may then be partly filled.
void rdricvtx(std::int32_t actun,
              std::string_view dftopt,             // "row", "col" or "sso"
              std::span<const std::int32_t> rdsz,  // 15, 1 beyond rddim
              std::int32_t rddim,
              bool readintosinglearray,
              std::int64_t sizesinglearray,
              std::span<float> singlearray,
              bool readintodoublearray,
              std::int64_t sizedoublearray,
              std::span<double> doublearray,
              bool readintointarray,
              std::int64_t sizeintarray,
              std::span<std::int32_t> intarray,
              bool readintochararray,
              std::int64_t sizechararray,          // characters
              std::int32_t lenstringsinmemory,     // slot length
              std::int32_t charstpos,              // first character of a string within its slot
              std::int32_t lenstringstoread,       // string length on the file
              bool& doneok,                        // out
              ErrorText& errmes,
              std::span<char> chararray);

// Reads number strings, one line each, into characters charstpos .. charstpos + lenstringstoread - 1
// of the slots st, st + jump, ... of stringarray (slots of lenstringsinmemory characters); the rest of
// each slot is left as it was. doneok false: a line could not be read.
void kqinca(std::int32_t readun,
            std::string_view style,  // "kq"
            std::int64_t maxnumstrings,
            std::int64_t st,
            std::int64_t number,
            std::int64_t jump,
            std::int32_t lenstringsinmemory,
            std::int32_t charstpos,
            std::int32_t lenstringstoread,
            bool& doneok,
            ErrorText& errmes,
            std::span<char> stringarray);

// rdricvtx for single precision, up to seven dimensions, into work(workst ...).
void r7rvtx(std::int32_t actun,
            std::string_view dftopt,
            std::span<const std::int32_t> rdsz,  // 7
            std::int32_t rddim,
            std::span<float> work,
            std::int32_t dwork,
            std::int32_t workst,
            bool& doneok,
            ErrorText& errmes);
