// Module kq_output: the only writer of text lines to the terminal, the LOG file and text units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/fixed_text.hpp"
#include "base/text/m_str.hpp"

namespace kq_output {

// Output modes: 't' terminal and/or LOG (as the LOG channel letter says), 'f' the unit passed,
// 'b' as 't' then the unit, 'u' as 'f' when unit_nr is not 0, else as 't'.
// Escapes (two backslashes and a letter): n hard break, b soft break past 110 characters,
// t tab, f form feed, % per-cent sign, a third backslash one backslash.
void kq_to_out_1(char mode, std::int32_t unit_nr, const m_str::str& s1);

// Internal steps of kq_to_out_1, exposed for tests.
char determine_mode(char mode, std::int32_t unit_nr);
std::string repl(std::string_view message);
void rec_write(char mode, char logch, std::int32_t logun, std::int32_t unit_nr, std::string_view string);

// Writes one line (one record) to a unit; by default the formatted file connected to it (fio).
// Tests may install a capturing writer; nullptr puts the default back. Returns 0 on success.
using UnitLineWriter = int (*)(std::int32_t unit, std::string_view line);
void set_unit_line_writer(UnitLineWriter writer);

namespace detail {
// Every piece after the first is the right operand of a join: unset, it stops the run.
inline std::string_view piece(const m_str::str& s) {
  if (!s.is_set()) m_str::mstr_error_stop("second entry on string concatination not initialized");
  return s.view();
}
// The first piece: the left operand of the first join when more pieces follow; alone it is
// written as it is (an unset string as an empty one).
inline std::string_view first_piece(const m_str::str& s, bool joined) {
  if (joined && !s.is_set()) m_str::mstr_error_stop("first entry on string concatination not initialized");
  return s.view();
}
inline std::string_view piece(std::string_view s) { return s; }
inline std::string_view piece(const char* s) { return s; }
inline std::string_view piece(const std::string& s) { return s; }
inline std::string_view piece(char c) = delete;
template <std::size_t N>
std::string_view piece(const FixedText<N>& t) { return t.view(); }
template <typename T>
std::string_view first_piece(const T& t, bool) {
  return piece(t);
}

template <typename First, typename... P>
m_str::str join(const First& first, const P&... p) {
  std::string out(first_piece(first, sizeof...(P) > 0));
  (out.append(piece(p)), ...);
  return m_str::str_from_line_char(out);
}
}  // namespace detail

// Joins the pieces (str, text) left to right and writes them as one message.
template <typename... P>
void kq_to_out(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out_1(mode, unit_nr, detail::join(pieces...));
}
// Writes ">>>DEBUG: " and the pieces with mode 't'.
template <typename... P>
void kq_to_debug(const P&... pieces) {
  kq_to_out_1('t', 0, detail::join(std::string_view(">>>DEBUG: "), pieces...));
}

template <typename... P>
  requires(sizeof...(P) == 2)
void kq_to_out_2(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 3)
void kq_to_out_3(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 4)
void kq_to_out_4(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 5)
void kq_to_out_5(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 6)
void kq_to_out_6(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 7)
void kq_to_out_7(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 8)
void kq_to_out_8(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 9)
void kq_to_out_9(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 10)
void kq_to_out_10(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 11)
void kq_to_out_11(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 12)
void kq_to_out_12(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 13)
void kq_to_out_13(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 14)
void kq_to_out_14(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 15)
void kq_to_out_15(char mode, std::int32_t unit_nr, const P&... pieces) {
  kq_to_out(mode, unit_nr, pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 1)
void kq_to_debug1(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 2)
void kq_to_debug2(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 3)
void kq_to_debug3(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 4)
void kq_to_debug4(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 5)
void kq_to_debug5(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 6)
void kq_to_debug6(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 7)
void kq_to_debug7(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 8)
void kq_to_debug8(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 9)
void kq_to_debug9(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 10)
void kq_to_debug10(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 11)
void kq_to_debug11(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 12)
void kq_to_debug12(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 13)
void kq_to_debug13(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 14)
void kq_to_debug14(const P&... pieces) {
  kq_to_debug(pieces...);
}
template <typename... P>
  requires(sizeof...(P) == 15)
void kq_to_debug15(const P&... pieces) {
  kq_to_debug(pieces...);
}

}  // namespace kq_output
