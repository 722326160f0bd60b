// Array listings: sections of real, double-precision and integer arrays as lines of at most five
// numbers, with optional row and column labels (kqoardie, kqoare, kqoaie), and the plain array
// writers kqtoac, kqtoai, kqtoar and kqtoardi.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// act: "t" terminal, "f" unit, "b" both, "u" unit when not 0 else terminal; any other writes nothing.
// The listed positions are start, start + jump, ..., start + (number - 1) * jump (1-based).
void kqoardie(char act,
              std::int32_t unit,
              bool usesinglearray,
              std::int64_t dimsinglearray,
              std::span<const float> singlearray,
              bool usedoublearray,
              std::int64_t dimdoublearray,
              std::span<const double> doublearray,
              bool useintarray,
              std::int64_t dimintarray,
              std::span<const std::int32_t> intarray,
              std::int64_t start,
              std::int64_t number,
              std::int64_t jump,
              bool addlab,    // row and column labels
              bool usesei,    // element names where the set's names are known
              bool begmat,    // this row begins a matrix
              char chrow,     // row marker
              std::string_view chcol,  // column marker (blank for none)
              std::int32_t setnor,     // set of the row (0 none)
              std::int32_t elnor,      // the row's element number
              std::int32_t setnoc,     // set of the columns (0 none)
              std::int32_t mmnst,
              TextArrayView stelst,
              FArrayView<const std::int64_t, 1> elad,
              std::int64_t mmel,
              TextArrayView stel,
              ErrorText& errmes);
void kqoare(char act, std::int32_t unit, std::int32_t dim, std::span<const float> array, std::int32_t start,
            std::int32_t number, std::int32_t jump, bool addlab, bool usesei, bool begmat, char chrow,
            std::string_view chcol, std::int32_t setnor, std::int32_t elnor, std::int32_t setnoc, std::int32_t mmnst,
            TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t mmel, TextArrayView stel,
            ErrorText& errmes);
void kqoaie(char act, std::int32_t unit, std::int32_t dim, std::span<const std::int32_t> array, std::int32_t start,
            std::int32_t number, std::int32_t jump, bool addlab, bool usesei, bool begmat, char chrow,
            std::string_view chcol, std::int32_t setnor, std::int32_t elnor, std::int32_t setnoc, std::int32_t mmnst,
            TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t mmel, TextArrayView stel,
            ErrorText& errmes);

// Elements start..start+number-1 of a text array, each in its full length as one line.
void kqtoac(char act, std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t start,
            std::int32_t number, ErrorText& errmes);
// Sections without labels.
void kqtoai(char act, std::int32_t unit, std::int32_t dim, std::span<const std::int32_t> array, std::int32_t start,
            std::int32_t number, std::int32_t jump, ErrorText& errmes);
void kqtoar(char act, std::int32_t unit, std::int32_t dim, std::span<const float> array, std::int32_t start,
            std::int32_t number, std::int32_t jump, ErrorText& errmes);
void kqtoardi(char act, std::int32_t unit, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<const float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<const double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<const std::int32_t> intarray, std::int64_t start, std::int64_t number, std::int64_t jump,
              ErrorText& errmes);
