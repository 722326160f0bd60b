// Reading numbers, lists and answers: the list reader kqinrdia and its wrappers, integers within bounds,
// one-letter choices (ansck); bad answers are asked for again only in recovery mode.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Reads number values into the one array in use, at positions st, st + jump, ... (1-based).
// readun 0 reads the user's answer lines; style "kq" reads lines of words (values and repeats
// such as 4*0), "ft" one list-directed read of a text file. doneok false: a file read failed.
void kqinrdia(std::int32_t readun,
              std::string_view style,               // "kq" or "ft"
              bool usesinglearray,
              std::int64_t dimsinglearray,
              FArrayView<float, 1> singlearray,     // size dimsinglearray, out
              bool usedoublearray,
              std::int64_t dimdoublearray,
              FArrayView<double, 1> doublearray,    // size dimdoublearray, out
              bool useintarray,
              std::int64_t dimintarray,
              FArrayView<std::int32_t, 1> intarray,  // size dimintarray, out
              std::int64_t st,
              std::int64_t number,
              std::int64_t jump,
              bool& doneok,
              ErrorText& errmes);
// kqinrdia for a real array; an error returned ends the run as a user error.
void kqinrda(std::int32_t readun,
             std::string_view style,
             bool usesinglearray,
             std::int64_t dimsinglearray,
             FArrayView<float, 1> singlearray,
             bool usedoublearray,
             std::int64_t dimdoublearray,
             FArrayView<double, 1> doublearray,
             std::int64_t st,
             std::int64_t number,
             std::int64_t jump,
             bool& doneok,
             ErrorText& errmes);
// kqinrda for a single-precision array, 4-byte counts.
void kqinra(std::int32_t readun,
            std::string_view style,
            std::int32_t dim,
            FArrayView<float, 1> arr,  // size dim, out
            std::int32_t st,
            std::int32_t number,
            std::int32_t jump,
            bool& doneok,
            ErrorText& errmes);
// One real of user input.
void kqinrl(float& real0, ErrorText& errmes);
// kqinrdia for an integer array.
void kqini3(std::int32_t readun,
            std::string_view style,
            std::int64_t dim,
            FArrayView<std::int32_t, 1> arr,  // size dim, out
            std::int64_t st,
            std::int64_t number,
            std::int64_t jump,
            bool& doneok,
            ErrorText& errmes);
// kqini3 with 4-byte counts; an error returned ends the run as a user error.
void kqini2(std::int32_t readun,
            std::string_view style,
            std::int32_t dim,
            FArrayView<std::int32_t, 1> arr,
            std::int32_t st,
            std::int32_t number,
            std::int32_t jump,
            bool& doneok,
            ErrorText& errmes);
// Integers of user input.
void kqinia(std::int32_t dim,
            FArrayView<std::int32_t, 1> arr,  // size dim, out
            std::int32_t st,
            std::int32_t number,
            std::int32_t jump,
            ErrorText& errmes);
// One integer of user input.
void kqinnt(std::int32_t& value, ErrorText& errmes);
// One integer not below minval.
void kqinim(std::int32_t& value, std::int32_t minval, ErrorText& errmes);
// One integer between low and high inclusive.
void kqbet(std::int32_t low, std::int32_t high, std::int32_t& value, ErrorText& errmes);
// A one-letter choice among the letters of chlist (the other case accepted and returned as listed).
void ansck(std::span<char> choice,  // size 1, out
           std::string_view chlist,
           ErrorText& errmes);
// ansck into one character.
void ansck(char& choice, std::string_view chlist, ErrorText& errmes);
