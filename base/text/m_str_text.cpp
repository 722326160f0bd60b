// Module m_str: number and logical text, repetition, unquoting, the string hash and substring search.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string>

#include "base/core/console.hpp"
#include "base/fio/format.hpp"
#include "base/text/joaat.hpp"
#include "base/text/m_str.hpp"
#include "base/core/run_end.hpp"

namespace m_str {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Width w and minimum digits m of an integer code "Iw.m" (see str_from_int).
void parse_int_format(std::string_view f, std::int32_t& w, std::int32_t& m) {
  // Both results start at zero, and zero means "not given": "I6.4" yields w = 6 and m = 4, "I0"
  // and a bare "I" yield 0 and 0. The caller then uses as many characters as the number needs.
  w = 0;
  m = 0;
  if (f.empty() || (f[0] != 'I' && f[0] != 'i')) mstr_error_stop("format needs integer str_from_int");
  if (f.size() == 1) return;
  std::size_t p = 1;
  // Reads a run of digits from p onwards and leaves p on the first character that is not one, so
  // the width and the minimum digits are read by the same code in turn.
  auto digits = [&](std::int32_t& out) {
    while (p < f.size() && is_digit(f[p])) {
      out = out * 10 + (f[p] - '0');
      // Tested after each digit, so out * 10 stays far inside 32 bits however long the digit run
      // is; it also bounds the work field that str_from_int allocates from w and m.
      if (out > 1000000) mstr_error_stop("Bad format");
      ++p;
    }
  };
  digits(w);
  if (p < f.size()) {
    const std::size_t before_sep = p;
    ++p;  // one separator of any kind
    digits(m);
    const std::size_t rest = f.size() - p;
    if (rest > 1 || (rest == 1 && is_digit(f[p]))) mstr_error_stop("Bad format");
    (void)before_sep;
  }
  // A width of 0 sets no limit, so "I0.4" passes while "I3.4" stops the run.
  if (m > w && w != 0) mstr_error_stop("BAD format");
}

// The fatal report of the formatted-output services for a program-made format that fails.
[[noreturn]] void formatted_output_failure(std::string_view code, const std::string& iomsg) {
  auto& con = console::current();
  std::string text = " Fatal error in formatted output with format (";
  text.append(trim_right(code));
  text += "): ";
  text += iomsg;
  text += "\n";
  con.stderr_write(text);
  // Leaves by an exception carrying 4, so the stack unwinds to whoever catches RunEnd;
  // mstr_error_stop, in contrast, ends the process itself with status 1.
  throw RunEnd{4};
}

// Writes one value under "(" + code + ")" into a 20-character field, then left-adjusts and trims it.
str number_text(const fio::OutItem& item, std::string_view default_code, std::optional<std::string_view> asc_form,
                std::optional<std::string_view> ucs_form) {
  // The later assignment wins: ucs_form overrides asc_form, and either one overrides the default
  // code.
  FixedText<20> code(default_code);
  if (asc_form) code = *asc_form;
  if (ucs_form) code = *ucs_form;
  const std::string format = "(" + code.str() + ")";
  std::array<char, 20> field{};
  std::string iomsg;
  const fio::OutItem items[] = {item};
  if (fio::write_internal(format, items, field, &iomsg) != 0) formatted_output_failure(code.view(), iomsg);
  std::string_view v(field.data(), field.size());
  const std::size_t first = v.find_first_not_of(' ');
  // A field of blanks alone must be caught here, because substr with npos would throw.
  if (first == std::string_view::npos) return str_from_line_char("");
  return str_from_line_char(trim_right(v.substr(first)));
}

}  // namespace

str str_from_int(std::int32_t i, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form) {
  if (!asc_form && !ucs_form) {
    // No format: the sign and the digits alone, made without the work field.
    std::array<char, 16> digits{};
    // The longest value, -2147483648, takes 11 characters, so the 16-byte buffer cannot overflow
    // and the error code needs no test. to_chars writes no terminator; the length comes from the
    // end pointer.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), i).ptr;
    str r;
    char_to_str(r, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    return r;
  }
  // Formatted path, traced for i = -42 with "I6.4": zeros go to positions 27 to 30, then the
  // digits overwrite 29 and 30, the minus sign lands on 26, and the width moves the start back to
  // 25. The result is " -0042".
  std::int32_t w = 0;
  std::int32_t m = 0;
  if (!asc_form) {
    if (ucs_form) mstr_error_stop("NYI");
  } else {
    parse_int_format(*asc_form, w, m);
  }
  constexpr std::int32_t kField = 30;
  // Work field positions 1..30, filled from the right; kept as a longer buffer so that
  // widths or digit counts past 30 still give a whole text.
  const std::int32_t room = std::max({kField, w + 2, m + 2, 14});
  std::string field(static_cast<std::size_t>(room), ' ');
  auto at = [&](std::int32_t pos) -> char& { return field[static_cast<std::size_t>(pos - 1)]; };
  for (std::int32_t k = 0; k < m; ++k) at(room - k) = '0';
  // Widened to 64 bits before the negation, since the magnitude of -2147483648 does not fit in 32
  // bits.
  std::int64_t mag = i < 0 ? -static_cast<std::int64_t>(i) : i;
  std::int32_t pos = room;
  // The test comes last so that 0 still writes one digit.
  do {
    at(pos) = static_cast<char>('0' + mag % 10);
    mag /= 10;
    --pos;
  } while (mag > 0);
  const std::int32_t first_digit = pos + 1;
  // Takes whichever reaches further left, the number's own digits or the zero padding: with m = 0
  // the second term lies past the field and the digits decide.
  const std::int32_t digit_start = std::min(first_digit, room - m + 1);
  const std::int32_t digit_len = room - digit_start + 1;
  if (w > 0 && digit_len > w) mstr_error_stop("too short for int");
  std::int32_t start = digit_start;
  if (i < 0) {
    start = digit_start - 1;
    at(start) = '-';
  }
  // The width can only move the start to the left, adding blanks; it does not cut off a digit or
  // the sign.
  if (w > 0) start = std::min(start, room - w + 1);
  str r;
  char_to_str(r, std::string_view(field).substr(static_cast<std::size_t>(start - 1)));
  return r;
}

// Unlike str_from_int, this goes through the formatter even without a format. The longest value,
// 19 digits and a minus sign, just fills the 20-character field of number_text.
str str_from_int8(std::int64_t i, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form) {
  return number_text(fio::OutItem{i}, "I0", asc_form, ucs_form);
}
str str_from_re(float r, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form) {
  return number_text(fio::OutItem{r}, "1PG15.7E2", asc_form, ucs_form);
}
// The default code is the same as for float, so the further digits of a double appear only when
// the caller passes a code that asks for them.
str str_from_re8(double r, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form) {
  return number_text(fio::OutItem{r}, "1PG15.7E2", asc_form, ucs_form);
}
str str_from_bool(bool b) { return str_from_line_char(b ? "True" : "False"); }

str repeat_str_int(const str& s1, std::int32_t i1) {
  std::string out;
  for (std::int32_t k = 0; k < i1; ++k) out.append(s1.view());
  return str_from_line_char(out);
}
str repeat_int_str(std::int32_t i1, const str& s1) { return repeat_str_int(s1, i1); }

void unquote_string(const str& str_in, str& str_out) {
  // str_out is emptied before str_in is read, so the two must be different objects.
  char_to_str(str_out, "");
  const std::string_view v = str_in.view();
  if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
    // The size test keeps a lone quote from serving as both its own opening and closing quote. One
    // pair is removed at most: "ab" in quotes has size 4 and gives the two characters from index
    // 1.
    if (v.size() >= 2 && v.back() == v.front()) char_to_str(str_out, v.substr(1, v.size() - 2));
    return;
  }
  char_to_str(str_out, v);
}

// Folding matches that of the == operator, so strings that compare equal also hash alike.
std::int64_t joaat_hash_str(const str& key) {
  return joaat_hash_of(key.view(), [](char ch) { return lower_map(static_cast<unsigned char>(ch)); });
}

namespace {
bool same_char(char a, char b, bool ic) {
  if (a == b) return true;
  return ic && lower_map(static_cast<unsigned char>(a)) == lower_map(static_cast<unsigned char>(b));
}
}  // namespace

// For each character, the distance from its last occurrence before the final position to the
// pattern's end. For "abcab": a gives 1, b gives 3, c gives 2 and the rest 5. The final character
// is left out because its distance of 0 would stop the search from advancing.
void init_bmh_table_forward(const str& pat, bmh_table_t& bmh_table) {
  const std::string_view p = pat.view();
  const auto m = static_cast<std::int32_t>(p.size());
  std::fill(std::begin(bmh_table), std::end(bmh_table), m);
  for (std::int32_t i = 1; i <= m - 1; ++i) bmh_table[static_cast<unsigned char>(p[static_cast<std::size_t>(i - 1)])] = m - i;
}

// The mirror image: the distance from the pattern's start to a character's first occurrence after
// position 1. Running j downwards lets the smallest distance win; for "abcab" a gives 3, b gives
// 1, c gives 2 and the rest 5.
void init_bmh_table_backward(const str& pat, bmh_table_t& bmh_table) {
  const std::string_view p = pat.view();
  const auto m = static_cast<std::int32_t>(p.size());
  std::fill(std::begin(bmh_table), std::end(bmh_table), m);
  for (std::int32_t j = m; j >= 2; --j) bmh_table[static_cast<unsigned char>(p[static_cast<std::size_t>(j - 1)])] = j - 1;
}

// Needs the forward table of this same pat. k is the text position under the pattern's last
// character. For "abcab" in "xxabcab", k starts at 5 on a "c", the table moves it by 2 to 7, and
// the match there starts at 3.
std::int32_t bmh_search_forward(const str& str1, const str& pat, const bmh_table_t& bmh_table, std::int32_t istart,
                                bool ic) {
  const std::string_view t = str1.view();
  const std::string_view p = pat.view();
  const auto n = static_cast<std::int32_t>(t.size());
  const auto m = static_cast<std::int32_t>(p.size());
  if (m == 0) return std::max(istart, 1);
  // A start below 1 is treated as 1, since the first window cannot end before position m.
  std::int32_t k = std::max(istart + m - 1, m);
  if (k > n) return 0;
  auto tc = [&](std::int32_t pos) { return t[static_cast<std::size_t>(pos - 1)]; };
  auto pc = [&](std::int32_t pos) { return p[static_cast<std::size_t>(pos - 1)]; };
  while (k <= n) {
    std::int32_t j = m;
    std::int32_t q = k;
    while (j >= 1 && same_char(tc(q), pc(j), ic)) {
      --j;
      --q;
    }
    if (j == 0) return k - m + 1;
    // The table holds raw codes; with folding only a step of one is sure not to skip a match.
    k += ic ? 1 : bmh_table[static_cast<unsigned char>(tc(k))];
  }
  return -1;
}

// Needs the backward table of this same pat. Here k is the window's first character, so the result
// is the rightmost match that begins at or before istart.
std::int32_t bmh_search_backward(const str& str1, const str& pat, const bmh_table_t& bmh_table, std::int32_t istart,
                                 bool ic) {
  const std::string_view t = str1.view();
  const std::string_view p = pat.view();
  const auto n = static_cast<std::int32_t>(t.size());
  const auto m = static_cast<std::int32_t>(p.size());
  // Pulls the start back to the last place where the whole pattern fits; a pattern longer than the
  // text makes k less than 1 and the loop does not run.
  std::int32_t k = std::min(istart, n - m + 1);
  if (m == 0) return k >= 1 ? k : -1;
  auto tc = [&](std::int32_t pos) { return t[static_cast<std::size_t>(pos - 1)]; };
  auto pc = [&](std::int32_t pos) { return p[static_cast<std::size_t>(pos - 1)]; };
  while (k >= 1) {
    std::int32_t j = 1;
    while (j <= m && same_char(tc(k + j - 1), pc(j), ic)) ++j;
    if (j > m) return k;
    k -= ic ? 1 : bmh_table[static_cast<unsigned char>(tc(k))];
  }
  return -1;
}

std::int32_t lindex_str(const str& self, const str& pat, std::int32_t start_pos, bool ic) {
  if (self.length < start_pos + pat.length - 1) return -1;
  // The table is built anew on each call. For many searches with one pattern, build it once and
  // call bmh_search_forward directly.
  bmh_table_t table;
  init_bmh_table_forward(pat, table);
  return bmh_search_forward(self, pat, table, start_pos, ic);
}
std::int32_t lindex_char(const str& self, std::string_view pat, std::int32_t start_pos, bool ic) {
  return lindex_str(self, str_from_line_char(pat), start_pos, ic);
}
std::int32_t rindex_str(const str& self, const str& pat, std::optional<std::int32_t> start_pos, bool ic) {
  const std::int32_t start = start_pos.value_or(self.length);
  if (start < pat.length) return -1;
  bmh_table_t table;
  init_bmh_table_backward(pat, table);
  return bmh_search_backward(self, pat, table, start, ic);
}
std::int32_t rindex_char(const str& self, std::string_view pat, std::optional<std::int32_t> start_pos, bool ic) {
  return rindex_str(self, str_from_line_char(pat), start_pos, ic);
}

str replace_str_str(const str& self, const str& pat, const str& subs, std::int32_t max_rep, bool reverse,
                    std::optional<std::int32_t> start, bool ic) {
  // One table serves all repetitions, as neither the pattern nor the direction changes; the
  // forward and backward tables are not interchangeable.
  bmh_table_t table;
  if (reverse)
    init_bmh_table_backward(pat, table);
  else
    init_bmh_table_forward(pat, table);
  str result = str_from_str(self);
  std::int32_t pos = start.value_or(reverse ? self.length : 1);
  for (std::int32_t rep = 0; rep < max_rep; ++rep) {
    std::int32_t found;
    if (reverse) {
      if (pos < pat.length) break;
      found = bmh_search_backward(result, pat, table, pos, ic);
    } else {
      if (result.length < pos + pat.length - 1) break;
      found = bmh_search_forward(result, pat, table, pos, ic);
    }
    // A result below 1 means no match, whichever such value the search returned.
    if (found < 1) break;
    const std::string_view v = result.view();
    // v looks into result itself, so the new text is assembled apart and assigned only when
    // complete.
    std::string next(v.substr(0, static_cast<std::size_t>(found - 1)));
    next.append(subs.view());
    next.append(v.substr(static_cast<std::size_t>(found - 1 + pat.length)));
    char_to_str(result, next);
    if (pat.length == 0) break;  // an empty pattern would be found again at once
    // Forward, the search resumes behind the inserted text, so a pat inside subs is not replaced
    // again: "aXbX" with X to YY becomes "aYYbX" and goes on from 4. In reverse it resumes a
    // pattern length to the left, where positions have not shifted and a match cannot overlap the
    // last one.
    pos = reverse ? found - pat.length : found + subs.length;
  }
  return result;
}
str replace_str_char(const str& self, const str& pat, std::string_view subs, std::int32_t max_rep, bool reverse,
                     std::optional<std::int32_t> start, bool ic) {
  return replace_str_str(self, pat, str_from_line_char(subs), max_rep, reverse, start, ic);
}
str replace_char_str(const str& self, std::string_view pat, const str& subs, std::int32_t max_rep, bool reverse,
                     std::optional<std::int32_t> start, bool ic) {
  return replace_str_str(self, str_from_line_char(pat), subs, max_rep, reverse, start, ic);
}
str replace_char_char(const str& self, std::string_view pat, std::string_view subs, std::int32_t max_rep,
                      bool reverse, std::optional<std::int32_t> start, bool ic) {
  return replace_str_str(self, str_from_line_char(pat), str_from_line_char(subs), max_rep, reverse, start, ic);
}

}  // namespace m_str
