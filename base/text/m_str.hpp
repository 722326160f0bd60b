// Module m_str: the reference-counted string `str` of exact length, its operations, searches and number text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/core/fixed_text.hpp"

namespace m_str {

// A string of exact length; trailing blanks are ordinary characters. Unset until first given a value.
struct str {
  std::optional<std::string> ch_vec;  // the characters; absent while unset
  std::int32_t length = 0;            // characters in use
  std::int32_t ref_count = 1;         // holders of this object (explicit sharing only)

  str() = default;
  // A text literal or view becomes a set string holding exactly its characters.
  str(std::string_view s);  // NOLINT: implicit, the usual way messages are built
  str(const char* s) : str(std::string_view(s)) {}
  str(const std::string& s) : str(std::string_view(s)) {}
  template <std::size_t N>
  str(const FixedText<N>& t) : str(t.view()) {}
  // Copies give an independent object with ref_count 1.
  str(const str& other);
  str& operator=(const str& other);
  str(str&& other) noexcept;
  str& operator=(str&& other) noexcept;

  bool is_set() const { return ch_vec.has_value(); }
  // The characters (empty when unset).
  std::string_view view() const { return ch_vec ? std::string_view(*ch_vec) : std::string_view(); }
};

// Case tables: only A-Z and a-z change.
unsigned char lower_map(unsigned char c);
unsigned char upper_map(unsigned char c);

// Construction and assignment.
str str_from_line_char(std::string_view line);
str str_from_str(const str& str1);
void char_to_str(str& str1, std::string_view text);
void str_to_str(str& str1, const str& str2);
// The text is blanked, then receives the first min(length, text length) characters.
void str_to_char(std::span<char> text, const str& str1);
template <std::size_t N>
void str_to_char(FixedText<N>& text, const str& str1) {
  str_to_char(std::span<char>(text.data(), N), str1);
}
// Joins every element with all its characters.
template <std::size_t N>
void char_vec_to_str(str& str1, std::span<const FixedText<N>> texts) {
  std::string joined;
  for (const auto& t : texts) joined.append(t.view());
  char_to_str(str1, joined);
}
// Element j receives character j as its first character; the rest are blanks.
template <std::size_t N>
void str_to_char_vec(std::span<FixedText<N>> texts, const str& str1) {
  const std::string_view v = str1.view();
  for (std::size_t j = 0; j < texts.size(); ++j) {
    texts[j].clear();
    if (j < v.size()) texts[j](1) = v[j];
  }
}
void str_vec_to_str(str& str1, std::span<const str> strs);
void str_to_str_vec(std::span<str> strs, const str& value);
void char_to_str_vec(std::span<str> strs, std::string_view value);
void str_destroy(str& self);

// Explicit sharing through pointers to heap objects (made with new).
void str_retain(str*& str1, str* str2);
void str_release(str*& string);

// Concatenation (the // operator); an unset operand stops the run.
str concat_str_str(const str& a, const str& b);
str concat_str_char(const str& a, std::string_view b);
str concat_char_str(std::string_view a, const str& b);
inline str operator+(const str& a, const str& b) { return concat_str_str(a, b); }
inline str operator+(const str& a, std::string_view b) { return concat_str_char(a, b); }
inline str operator+(const str& a, const char* b) { return concat_str_char(a, b); }
inline str operator+(std::string_view a, const str& b) { return concat_char_str(a, b); }
inline str operator+(const char* a, const str& b) { return concat_char_str(a, b); }

// == and /= ignore the case of A-Z; lengths must be equal. <, <=, >, >= compare raw codes.
bool equals(const str& a, const str& b);
bool equals_str_char(const str& a, std::string_view b);
bool equals_char_str(std::string_view a, const str& b);
bool nequals(const str& a, const str& b);
bool nequals_str_char(const str& a, std::string_view b);
bool nequals_char_str(std::string_view a, const str& b);
bool lesser(const str& a, const str& b);
bool lesser_eq(const str& a, const str& b);
bool greater(const str& a, const str& b);
bool greater_eq(const str& a, const str& b);
inline bool operator==(const str& a, const str& b) { return equals(a, b); }
inline bool operator==(const str& a, std::string_view b) { return equals_str_char(a, b); }
inline bool operator==(const str& a, const char* b) { return equals_str_char(a, b); }
inline bool operator<(const str& a, const str& b) { return lesser(a, b); }
inline bool operator<=(const str& a, const str& b) { return lesser_eq(a, b); }
inline bool operator>(const str& a, const str& b) { return greater(a, b); }
inline bool operator>=(const str& a, const str& b) { return greater_eq(a, b); }

// Queries.
std::int32_t ilen(const str& s);
std::int32_t ilen_trim(const str& s);
std::int32_t ilen_str_vec(std::span<const str> strs);
str str_trim(const str& str1);
std::string s2c(const str& str1);
// Characters istart..iend (iend defaults to the length); positions past the end are blanks.
str slice(const str& self, std::int32_t istart, std::optional<std::int32_t> iend = std::nullopt,
          std::int32_t stride = 1);
str lower(const str& self);
str upper(const str& self);

// The module's own fatal stop: lines on standard output, then the process ends with status 1.
[[noreturn]] void mstr_error_stop(std::string_view mess);

// Numbers and logicals to text.
str str_from_int(std::int32_t i, std::optional<std::string_view> asc_form = std::nullopt,
                 std::optional<std::string_view> ucs_form = std::nullopt);
str str_from_int8(std::int64_t i, std::optional<std::string_view> asc_form = std::nullopt,
                  std::optional<std::string_view> ucs_form = std::nullopt);
str str_from_re(float r, std::optional<std::string_view> asc_form = std::nullopt,
                std::optional<std::string_view> ucs_form = std::nullopt);
str str_from_re8(double r, std::optional<std::string_view> asc_form = std::nullopt,
                 std::optional<std::string_view> ucs_form = std::nullopt);
str str_from_bool(bool b);

// Repetition (operator * in either order); a count of 0 or less gives the empty string.
str repeat_str_int(const str& s1, std::int32_t i1);
str repeat_int_str(std::int32_t i1, const str& s1);
inline str operator*(const str& s1, std::int32_t i1) { return repeat_str_int(s1, i1); }
inline str operator*(std::int32_t i1, const str& s1) { return repeat_int_str(i1, s1); }

// str_out receives str_in without enclosing quotes ("..." or '...'); unmatched quotes give empty.
void unquote_string(const str& str_in, str& str_out);

// Jenkins one-at-a-time hash of the case-folded characters, 0 to 4294967295.
std::int64_t joaat_hash_str(const str& key);

// Boyer-Moore-Horspool shift tables and searches (1-based positions, -1 when not found).
using bmh_table_t = std::int32_t[256];
void init_bmh_table_forward(const str& pat, bmh_table_t& bmh_table);
void init_bmh_table_backward(const str& pat, bmh_table_t& bmh_table);
std::int32_t bmh_search_forward(const str& str1, const str& pat, const bmh_table_t& bmh_table,
                                std::int32_t istart, bool ic);
std::int32_t bmh_search_backward(const str& str1, const str& pat, const bmh_table_t& bmh_table,
                                 std::int32_t istart, bool ic);
std::int32_t lindex_str(const str& self, const str& pat, std::int32_t start_pos = 1, bool ic = false);
std::int32_t lindex_char(const str& self, std::string_view pat, std::int32_t start_pos = 1, bool ic = false);
std::int32_t rindex_str(const str& self, const str& pat, std::optional<std::int32_t> start_pos = std::nullopt,
                        bool ic = false);
std::int32_t rindex_char(const str& self, std::string_view pat,
                         std::optional<std::int32_t> start_pos = std::nullopt, bool ic = false);

// Replacement of up to max_rep occurrences of pat by subs.
str replace_str_str(const str& self, const str& pat, const str& subs, std::int32_t max_rep = 1,
                    bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str replace_str_char(const str& self, const str& pat, std::string_view subs, std::int32_t max_rep = 1,
                     bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str replace_char_str(const str& self, std::string_view pat, const str& subs, std::int32_t max_rep = 1,
                     bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str replace_char_char(const str& self, std::string_view pat, std::string_view subs, std::int32_t max_rep = 1,
                      bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);

}  // namespace m_str
