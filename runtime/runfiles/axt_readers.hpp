// Thin readers of auxiliary-table-file headers into the model tables: integer and text columns,
// a single text, and the header-array echo switched off for a stretch of reads.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/run/kqrun.hpp"
#include "har/typed_headers.hpp"

namespace axt_read {

// Switches the header-array echo off and puts the previous setting back when it goes.
class EchoOff {
 public:
  EchoOff() {
    kqeha(saved_, e_);
    kqseha("off", e_);
  }
  ~EchoOff() { kqseha(saved_.trimmed(), e_); }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  FixedText<5> saved_;
  ErrorText e_;
};

// An integer header into the first entries of a table column.
inline void ints(std::int32_t unit, std::string_view header, std::span<std::int32_t> to, ErrorText& errmes) {
  FixedText<70> lname;
  std::int32_t nr = 0, nc = 0;
  getivn(unit, header, to, static_cast<std::int32_t>(to.size()), 1, nr, nc, text_out(lname), errmes);
}
template <std::size_t R>
void ints(std::int32_t unit, std::string_view header, FArray<std::int32_t, R>& to, ErrorText& errmes) {
  ints(unit, header, std::span<std::int32_t>(to.data(), static_cast<std::size_t>(to.size())), errmes);
}
// A two-dimensional integer header into a table of rdim rows and cdim columns.
inline void matrix(std::int32_t unit, std::string_view header, FArray<std::int32_t, 2>& to, ErrorText& errmes) {
  FixedText<70> lname;
  getimc(unit, header, std::span<std::int32_t>(to.data(), static_cast<std::size_t>(to.size())),
         to.size() ? static_cast<std::int32_t>(to.ubound(1)) : 0,
         to.size() ? static_cast<std::int32_t>(to.ubound(2)) : 0, 0, 0, text_out(lname), errmes);
}
// A string header into the first entries of a text column.
inline void texts(std::int32_t unit, std::string_view header, TextArraySpan to, ErrorText& errmes) {
  FixedText<70> lname;
  getcvc(unit, header, to, static_cast<std::int32_t>(to.count), 1, 0, static_cast<std::int32_t>(to.len),
         text_out(lname), errmes);
}
// The first string of a header.
template <std::size_t N>
void text1(std::int32_t unit, std::string_view header, FixedText<N>& to, ErrorText& errmes) {
  texts(unit, header, TextArraySpan(std::span<FixedText<N>>(&to, 1)), errmes);
}
// The first integer of a header.
inline std::int32_t int1(std::int32_t unit, std::string_view header, ErrorText& errmes) {
  std::int32_t v = 0;
  ints(unit, header, std::span<std::int32_t>(&v, 1), errmes);
  return v;
}

}  // namespace axt_read
