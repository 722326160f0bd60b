// Words of a line, integer lists, case-blind comparison and search, character tests, assertions and
// the error-return lines; also the small text helpers (text views, padded assignment) the utilities share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// ---- shared text helpers ----------------------------------------------------------------------

// The characters of a FixedText as an output text of its full length.
template <std::size_t N>
std::span<char> text_out(FixedText<N>& t) {
  return std::span<char>(t.data(), N);
}


// Decimal digits of an integer, "-" in front of a negative one (the minimal-width number of messages).
std::string decimal_text(std::int64_t value);


// Non-owning view of `count` texts of `len` characters each, stored one after another (an array of
// fixed-length texts); elements are counted from 1.
struct TextArrayView {
  const char* data = nullptr;
  std::size_t len = 0;
  std::int64_t count = 0;

  TextArrayView() = default;
  TextArrayView(const char* d, std::size_t l, std::int64_t n) : data(d), len(l), count(n) {}
  template <std::size_t N>
  TextArrayView(std::span<const FixedText<N>> a)  // NOLINT: implicit, the usual way arrays are passed
      : data(a.empty() ? nullptr : a.front().data()), len(N), count(static_cast<std::int64_t>(a.size())) {
    static_assert(sizeof(FixedText<N>) == N, "FixedText must hold exactly its characters");
  }
  template <std::size_t N>
  TextArrayView(std::span<FixedText<N>> a) : TextArrayView(std::span<const FixedText<N>>(a)) {}  // NOLINT
  template <std::size_t N>
  TextArrayView(const FArray<FixedText<N>, 1>& a)  // NOLINT
      : TextArrayView(std::span<const FixedText<N>>(a.data(), static_cast<std::size_t>(a.size()))) {}

  // Element i (1-based), all its characters.
  std::string_view operator()(std::int64_t i) const {
    return std::string_view(data + static_cast<std::size_t>(i - 1) * len, len);
  }
};

// ---- words and lists --------------------------------------------------------------------------

// Next word of line at or after startp: a character of spch (when isspch) is a word by itself; with
// quotsp a double-quoted text is one word (quotes included); otherwise a word ends before a blank,
// a tabulation character or (with isspch) a character of spch.
void kqgnw3(std::string_view line,
            std::int32_t startp,
            bool isspch,
            std::string_view spch,
            bool quotsp,
            bool& found,
            std::int32_t& tstart,
            std::int32_t& tend,
            ErrorText& errmes);
void kqgnw2(std::string_view line,
            std::int32_t startp,
            bool isspch,
            std::string_view spch,
            bool& found,
            std::int32_t& tstart,
            std::int32_t& tend,
            ErrorText& errmes);
void kqgnwl(std::string_view line,
            std::int32_t startp,
            bool& found,
            std::int32_t& tstart,
            std::int32_t& tend,
            ErrorText& errmes);

// Comma-separated non-negative integers into values(1..numvalues).
void kqpli(std::string_view inputstring,
           std::int32_t maxnumvalues,
           std::int32_t& numvalues,
           FArrayView<std::int32_t, 1> values,  // size maxnumvalues, out
           bool& doneok,
           ErrorText& errmes);

// ---- comparisons, searches, characters --------------------------------------------------------

void chcs1(char orig, char& final_ch, ErrorText& errmes);
// final receives orig with the case of every letter swapped (over orig's length, then padded).
void chcs(std::string_view orig, std::span<char> final_text, ErrorText& errmes);
// Equal ignoring letter case; texts of different lengths are unequal.
void iccheq(std::string_view name1, std::string_view name2, bool& answer, ErrorText& errmes);
// Equal ignoring letter case and trailing blanks.
void icceq2(std::string_view name1, std::string_view name2, bool& answer, ErrorText& errmes);
// icceq2's answer as a value.
bool same_text(std::string_view a, std::string_view b, ErrorText& errmes);
// type "UPPER"/"upper" or "LOWER"/"lower".
void jqtrcs(std::span<char> string, std::string_view type, ErrorText& errmes);
void kqisdg(char ch, bool& answer, ErrorText& errmes);
void kqislt(char ch, bool& answer, ErrorText& errmes);
// The integer with an explicit sign, lchar characters.
void kqistc(std::int32_t value, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes);
// Case-blind search of name among array(stpos .. stpos+number-1).
void gicfd(std::string_view name,
           std::int32_t arrdim,
           TextArrayView array,  // arrdim texts
           std::int32_t stpos,
           std::int32_t number,
           bool& found,
           std::int32_t& pos,
           ErrorText& errmes);
void gicfdi8(std::string_view name,
             std::int64_t arrdim,
             TextArrayView array,  // arrdim texts
             std::int64_t stpos,
             std::int64_t number,
             bool& found,
             std::int64_t& pos,
             ErrorText& errmes);
void iarfd(std::int32_t value,
           std::int32_t dim,
           FArrayView<const std::int32_t, 1> iarray,  // size dim
           std::int32_t stpos,
           std::int32_t number,
           bool& found,
           std::int32_t& pos,
           ErrorText& errmes);
// Short and long forms of a set-element name ("AGR:::Agriculture", "AGR::Agri", plain).
void gshlngelt(std::string_view stringtoparse,
               std::span<char> shorteltname,
               std::span<char> longeltname,
               ErrorText& errmes);
// Fills chr with the single character ch (ch must be exactly one character).
void initch(std::span<char> chr, std::string_view ch, ErrorText& errmes);

// ---- checks and reports -----------------------------------------------------------------------

// Stops the run ("E-Parameter value problem") when the capacity parval is below testva.
void incpar(std::int32_t testva, std::int32_t parval, std::string_view parnam, ErrorText& errmes);
// Assertions: n1 = n2, n1 <= n2, ch1 = ch2 (trailing blanks ignored); errval is a code such as "E 1 110".
void tsteqi(std::int32_t n1, std::int32_t n2, std::string_view errval, ErrorText& errmes);
void tstlei(std::int32_t n1, std::int32_t n2, std::string_view errval, ErrorText& errmes);
void tsteqc(std::string_view ch1, std::string_view ch2, std::string_view errval, ErrorText& errmes);
// Expands an assertion code: "E 1 110" gives "E--TYPE: 1  POSITION: 110".
void dcdev(std::string_view errval, ErrorText& errmes);
// "  (ERROR RETURN FROM ROUTINE: " subnam ")".
void peret(std::string_view subnam);
// A blank line, the peret line and "  (" errmes ")".
void peretm(std::string_view subnam, std::string_view errmes);
