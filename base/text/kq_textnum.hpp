// Text to numbers and numbers to text on blank-padded fixed-length texts: free-form and strict reads,
// the repeat form "3*0.5", digits of integers, reals with a fixed number of decimals, lines of numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// Free-form reads: the text is one item of list-directed input.
// kqchti: a negative value, or one outside the 4-byte range, sets an "E-" text in errmes and prints
// the error-return lines; a text that is not an integer at all ends the run with a read-error report.
void kqchti(std::string_view char1, std::int32_t& int1, ErrorText& errmes);
void kqchti8(std::string_view char1, std::int64_t& int8, ErrorText& errmes);
// Never stops: isok is false when the text holds no number.
void kqchtr(std::string_view ch, bool& isok, float& value, ErrorText& errmes);
void kqchtdbl(std::string_view ch, bool& isok, double& value, ErrorText& errmes);
// Whether a comma or slash ends the free-form read before more of the text: "1,5" is read as 1 and
// the 5 dropped ("1," loses nothing).
bool kq_read_drops_text(std::string_view ch);
// A real value of a Command-file statement: kqchtr's read, and isok false too where the read would drop
// text after a comma or slash.
void kqchtr_whole(std::string_view ch, bool& isok, float& value, ErrorText& errmes);

// Strict non-negative integer: digits only (up to the last non-blank), at most 2147483647.
void kqctip2(std::string_view chstr,
             bool& alldigits,
             bool& okbuttoolarge,
             std::span<char> mess,  // out: why not
             std::int32_t& value,   // -1 when not an integer
             ErrorText& errmes);
void kqctip(std::string_view chstr, bool& isint, std::int32_t& value, ErrorText& errmes);
void kqcti8p(std::string_view chstr, bool& isinti8, std::int64_t& inti8, ErrorText& errmes);
// Strict integer with an optional leading "-".
void kqctai(std::string_view chstr, bool& isint, std::int32_t& value, ErrorText& errmes);
void kqalldg(std::string_view thisstring, bool& arealldigits, ErrorText& errmes);

// A value alone or as count*value; mes and errpos explain a failure.
void kqctmrdi(std::string_view charst,
              bool needsingle,
              bool needinteger,
              bool& isok,
              std::int64_t& number,  // the repeat count (1 without "*")
              float& singlevalue,
              double& doublevalue,
              std::int32_t& intvalue,
              std::span<char> mes,
              std::int32_t& errpos,
              ErrorText& errmes);
void kqctmr(std::string_view charst,
            bool& isok,
            std::int64_t& number,
            float& value,
            std::span<char> mes,
            std::int32_t& errpos,
            ErrorText& errmes);

// Digits of a non-negative integer, left-justified; length = the digit count.
void kqpitc(std::int32_t posint, std::span<char> chr, std::int32_t& length, ErrorText& errmes);
// The same for 8-byte values; with usecomma a "," between groups of three digits.
void kqpi8tc(std::int64_t posint, bool usecomma, std::span<char> chr, std::int32_t& length, ErrorText& errmes);
// Any integer, "-" in front of a negative one.
void kqaitc(std::int32_t value, std::span<char> chr, std::int32_t& length, ErrorText& errmes);
// The real with ndec decimals, right-aligned in the first W-1 characters of chr (W its length).
void rtoch(float real, std::int32_t ndec, std::span<char> chr, ErrorText& errmes);

// Lines of numbers of `width` characters; chleft counts the free positions.
// which = 1 puts ", " before the number on a non-empty line.
void prnumc(std::int32_t number,
            std::int32_t which,
            std::int32_t width,
            std::int32_t& chleft,
            std::span<char> line,
            bool& isroom,
            ErrorText& errmes);
// Appends num1 " - " num2.
void prdshc(std::int32_t num1,
            std::int32_t num2,
            std::int32_t width,
            std::int32_t& chleft,
            std::span<char> line,
            bool& isroom,
            ErrorText& errmes);
// Replaces inchar by outchar up to the last non-blank position.
void kqrcst(std::span<char> chstring, std::string_view inchar, std::string_view outchar, ErrorText& errmes);
