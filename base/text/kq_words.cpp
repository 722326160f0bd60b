// Words of a line, integer lists, case-blind comparison and search, character tests, assertions and
// the error-return lines.
#include "base/text/kq_words.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"

using kq_callinfo::Frame;


// Finds words in blank-padded lines, parses integer lists, compares and searches text without
// regard to letter case, and runs assertions that can stop the program. Positions passed in and
// out are counted from 1, so the code subtracts 1 wherever it indexes a string_view. The word
// finders narrow down to kqgnw3, the case-blind tests rest on swap_case, and both name searches go
// through search_names and then find_name. Failures set errmes first and then pass its text to
// termination::error_stop. The assertions build that text from a short code with dcdev.
std::string decimal_text(std::int64_t value) { return std::to_string(value); }

namespace {

// The other case of a letter of the English alphabet; any other character unchanged.
char swap_case(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

// Length without trailing blanks, at least 1 (0 only for an empty text).
std::size_t trimmed_len_min1(std::string_view s) { return std::min<std::size_t>(std::max<std::size_t>(len_trim(s), 1), s.size()); }

}  // namespace

// ---- words -----------------------------------------------------------------------------------

void kqgnw3(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool quotsp, bool& found,
            std::int32_t& tstart, std::int32_t& tend, ErrorText&) {
  kq_callinfo::LeafFrame frame("KQGNW3");
  // tstart and tend are written only when a word is found, so a caller has to test found before
  // using them.
  found = false;
  const auto L = static_cast<std::int32_t>(line.size());
  // A startp of 0 or less is taken as 1, which keeps the index from - 1 from wrapping to a huge
  // unsigned value.
  const std::int32_t from = std::max<std::int32_t>(startp, 1);
  // Nothing but blanks from there on: no word (looked for forwards, so that a blank-padded line
  // costs the distance to its next word, not its length).
  if (startp > L || line.find_first_not_of(' ', static_cast<std::size_t>(from - 1)) == std::string_view::npos) return;
  const char tab = machine_facts::tab_char();
  // The special characters are a few: looked through in place rather than by a search call a character.
  auto special = [&](char c) {
    // With isspch false the contents of spch are ignored, whatever the caller passed.
    if (!isspch) return false;
    for (const char s : spch)
      if (s == c) return true;
    return false;
  };
  // With line "  ab,c", startp 1 and "," as a special character, the scan skips two blanks and
  // gives tstart 3, tend 4. Calling again with startp 5 gives the comma alone, 5 to 5.
  for (std::int32_t i = from; i <= L; ++i) {
    const char c = line[static_cast<std::size_t>(i - 1)];
    // This test precedes the quote test, so a double quote listed in spch is a one-character word
    // even when quotsp is set.
    if (special(c)) {
      tstart = tend = i;
      found = true;
      return;
    }
    if (c == '"' && quotsp) {
      // Index i is the character just after the opening quote, since i counts from 1. For the text
      // "a b" in quotes at the start of a line, the opening quote is position 1, close is index 4
      // and tend becomes 5, so the blank inside does not end the word.
      const std::size_t close = i < L ? line.find('"', static_cast<std::size_t>(i)) : std::string_view::npos;
      if (close != std::string_view::npos) {
        tstart = i;
        tend = static_cast<std::int32_t>(close) + 1;
        found = true;
        return;
      }
      // No closing quote: show the line, a "?" under the quote and the message.
      std::string marker(static_cast<std::size_t>(i + 1), ' ');
      marker[static_cast<std::size_t>(i)] = '?';
      kq_output::kq_to_out('t', 0, trim_right(line));
      kq_output::kq_to_out('t', 0, marker);
      kq_output::kq_to_out('t', 0, "\\\\n %% No matching quote for quote in position ", decimal_text(i), ".");
      return;
    }
    // Blanks and tabs fall through to the next position. A line holding only tabs passes the early
    // blank check but ends the loop here with found still false.
    if (c != ' ' && c != tab) {
      tstart = i;
      std::int32_t k = i;
      // k is the last position accepted so far and line[k] is the character after it. A quote met
      // inside a word does not end it.
      while (k < L) {
        const char d = line[static_cast<std::size_t>(k)];
        if (d == ' ' || d == tab || special(d)) break;
        ++k;
      }
      tend = k;
      found = true;
      return;
    }
  }
}

void kqgnw2(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool& found,
            std::int32_t& tstart, std::int32_t& tend, ErrorText& errmes) {
  kq_callinfo::LeafFrame frame("KQGNW2");
  // Quoting is switched off here, so a double quote is an ordinary word character unless spch
  // lists it.
  kqgnw3(line, startp, isspch, spch, false, found, tstart, tend, errmes);
}

void kqgnwl(std::string_view line, std::int32_t startp, bool& found, std::int32_t& tstart, std::int32_t& tend,
            ErrorText& errmes) {
  kq_callinfo::LeafFrame frame("KQGNWL");
  // The blank passed as spch has no effect because isspch is false; words end at blanks and tabs
  // only.
  kqgnw2(line, startp, false, " ", found, tstart, tend, errmes);
}

// Splits at commas and converts each item with kqctip. doneok becomes true only after the last
// item converts; on an early return, numvalues and values still show how far the parse came. For
// "3,,5" the result is numvalues 1, values(1) = 3 and doneok false.
void kqpli(std::string_view inputstring, std::int32_t maxnumvalues, std::int32_t& numvalues,
           FArrayView<std::int32_t, 1> values, bool& doneok, ErrorText& errmes) {
  Frame frame("KQPLI");
  numvalues = 0;
  doneok = false;
  // The trimmed length is what counts, so a longer argument passes if everything beyond character
  // 128 is blank.
  if (len_trim(inputstring) > 128) {
    errmes = "E-TempString is not long enough";
    termination::error_stop("KQPLI", errmes.view(), termination::prog_err_id);
    return;
  }
  const FixedText<128> work(inputstring);
  std::string_view rest = work.view();
  for (;;) {
    const std::size_t comma = rest.find(',');
    // A comma at the very start of the remaining text means an empty item, which ends the parse
    // without counting it.
    if (comma == 0) return;
    std::string_view item;
    if (comma == std::string_view::npos) {
      // The last item loses its trailing blanks but keeps at least one character, so kqctip is
      // handed a single blank rather than an empty text after a trailing comma. Items that stand
      // before a comma are passed with their blanks intact.
      item = rest.substr(0, trimmed_len_min1(rest));
      if (item.empty()) item = " ";
    } else {
      item = rest.substr(0, comma);
    }
    ++numvalues;
    // The count is raised before this test, so on overflow numvalues is maxnumvalues + 1, and the
    // return keeps values from being written past its end.
    if (numvalues > maxnumvalues) {
      errmes = "E-MaxNumValues is not large enough";
      termination::error_stop("KQPLI", errmes.view(), termination::prog_err_id);
      return;
    }
    bool isint = false;
    std::int32_t v = -1;
    kqctip(item, isint, v, errmes);
    // The value is stored before isint is examined, so an item that fails to convert is still
    // counted and has its slot filled.
    values(numvalues) = v;
    if (!isint) return;
    if (comma == std::string_view::npos) {
      doneok = true;
      return;
    }
    rest = rest.substr(comma + 1);
  }
}

// ---- comparisons, searches, characters -------------------------------------------------------

void chcs1(char orig, char& final_ch, ErrorText&) { final_ch = swap_case(orig); }

void chcs(std::string_view orig, std::span<char> final_text, ErrorText&) {
  // The swap is done in a separate copy, so final_text may be the same storage as orig.
  std::string swapped(orig);
  for (char& c : swapped) c = swap_case(c);
  assign_text(final_text, swapped);
}

// Each pair must match exactly or after swapping the case of the first character. Since swap_case
// changes letters alone, "a1" matches "A1", while "[" and "{" stay different.
void iccheq(std::string_view name1, std::string_view name2, bool& answer, ErrorText&) {
  answer = false;
  if (name1.size() != name2.size()) return;
  for (std::size_t i = 0; i < name1.size(); ++i)
    if (name1[i] != name2[i] && swap_case(name1[i]) != name2[i]) return;
  answer = true;
}

// Both texts are cut to their trimmed length, but a blank text keeps one character. Two blank
// texts of different lengths are therefore equal, while an empty text and a blank one are not.
void icceq2(std::string_view name1, std::string_view name2, bool& answer, ErrorText& errmes) {
  Frame frame("ICCEQ2");
  iccheq(name1.substr(0, trimmed_len_min1(name1)), name2.substr(0, trimmed_len_min1(name2)), answer, errmes);
}

bool same_text(std::string_view a, std::string_view b, ErrorText& errmes) {
  bool same = false;
  icceq2(a, b, same, errmes);
  return same;
}

void jqtrcs(std::span<char> string, std::string_view type, ErrorText& errmes) {
  // An empty target returns before type is looked at, so a wrong type goes unreported in that
  // case.
  if (string.empty()) return;
  if (type.empty()) {
    errmes = "E - Empty TYPE";
    termination::error_stop("JQTRCS", errmes.view(), termination::prog_err_id);
    return;
  }
  // Trailing blanks in type are dropped, but its spelling must be wholly upper or wholly lower
  // case; "Upper" ends in the error branch.
  const std::string_view t = trim_right(type);
  if (t == "UPPER" || t == "upper") {
    for (char& c : string)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  } else if (t == "LOWER" || t == "lower") {
    for (char& c : string)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  } else {
    errmes = "E - Invalid TYPE of case translation";
    termination::error_stop("JQTRCS", errmes.view(), termination::prog_err_id);
  }
}

void kqisdg(char ch, bool& answer, ErrorText&) {
  Frame frame("KQSIDG");
  answer = is_digit_char(ch);
}

void kqislt(char ch, bool& answer, ErrorText&) {
  Frame frame("KQSILT");
  answer = is_letter(ch);
}

// The magnitude is formed in 64 bits because -2147483648 has no positive 32-bit counterpart. Zero
// counts as non-negative and gets a "+".
void kqistc(std::int32_t value, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  Frame frame("KQISTC");
  // The sign, then the digits of the magnitude after it (a target too short for them stops the run
  // in kqpitc; the smallest value, whose magnitude has no 4-byte form, goes through kqpi8tc).
  const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  std::int32_t n = 0;
  if (!chr.empty()) chr[0] = value < 0 ? '-' : '+';
  const std::span<char> rest = chr.empty() ? chr : chr.subspan(1);
  if (magnitude > std::numeric_limits<std::int32_t>::max())
    kqpi8tc(magnitude, false, rest, n, errmes);
  else
    kqpitc(static_cast<std::int32_t>(magnitude), rest, n, errmes);
  // n counts the digits written after the sign, so one is added for the sign: -45 has two digits
  // and gives lchar 3.
  lchar = n + 1;
}

namespace {

// The common search of gicfd and gicfdi8 over elements stpos..stpos+number-1; 0 when none matches.
std::int64_t find_name(std::string_view name, std::size_t n, TextArrayView array, std::int64_t stpos,
                       std::int64_t number) {
  const std::size_t e = array.len;
  for (std::int64_t k = stpos; k <= stpos + number - 1; ++k) {
    const std::string_view el = array(k);
    // A name of length zero matches the first element that is entirely blank.
    if (n == 0) {
      if (len_trim(el) == 0) return k;
      continue;
    }
    // A quick rejection: n is the trimmed length of the name, so its last character is not blank
    // and an element with a blank there cannot match.
    if (el[n - 1] == ' ') continue;
    bool ok = true;
    for (std::size_t i = 0; i < n && ok; ++i) ok = el[i] == name[i] || el[i] == swap_case(name[i]);
    // The first n characters agree, so the element must have nothing but blanks after them.
    // Searching for "AB" accepts "ab  " but not "ABC ". When n fills the whole element there is no
    // tail to measure.
    if (ok && (n == e || len_trim(el) <= n)) return k;
  }
  return 0;
}

}  // namespace

namespace {

// The checks and the search shared by gicfd and gicfdi8; the two differ in their stop texts and in
// the length a blank name counts as. Returns the matching element, 0 when none.
struct SearchTexts {
  std::string_view routine;
  std::string_view bad_start;
  std::string_view bad_dim;
};

std::int64_t search_names(const SearchTexts& t, std::string_view name, std::int64_t arrdim, TextArrayView array,
                          std::int64_t stpos, std::int64_t number, std::size_t n, ErrorText& errmes) {
  // The range checks come before the test for an empty range, so a bad stpos stops the run even
  // when number is 0.
  if (stpos < 1) {
    errmes = t.bad_start;
    termination::error_stop(t.routine, errmes.view(), termination::prog_err_id);
    return 0;
  }
  // The last element searched must lie within arrdim. With arrdim 5 and stpos 4, a number of 2
  // ends at 5 and passes, while 3 ends at 6 and stops. The 64-bit arithmetic keeps the 32-bit
  // arguments of gicfd from overflowing.
  if (arrdim < stpos + number - 1) {
    errmes = t.bad_dim;
    termination::error_stop(t.routine, errmes.view(), termination::prog_err_id);
    return 0;
  }
  // A name longer than an element cannot match. The comparison with name.size() matters for
  // gicfdi8, which passes n = 1 even for an empty name; without it find_name would read name[0]
  // outside the text.
  if (number <= 0 || n > array.len || (n > 0 && n > name.size())) return 0;
  // incpar is called with capacity 200 and a larger n, so its own check always fails here and it
  // reports the problem.
  if (n > 200) {
    kq_output::kq_to_out('t', 0, "\\\\n Must increase parameter MMLEN declared locally in subroutine '", t.routine, "'.");
    incpar(static_cast<std::int32_t>(n), 200, "MMLEN", errmes);
    return 0;
  }
  return find_name(name, n, array, stpos, number);
}

}  // namespace

// A blank name has n = 0 here and so finds the first blank element, unlike in gicfdi8. When
// nothing matches, pos keeps the value the caller gave it.
void gicfd(std::string_view name, std::int32_t arrdim, TextArrayView array, std::int32_t stpos, std::int32_t number,
           bool& found, std::int32_t& pos, ErrorText& errmes) {
  Frame frame("GICFD");
  const SearchTexts t{"GICFD", "STPOS < 1", "ARRDIM < STPOS+NUMBER-1"};
  found = false;
  const std::int64_t k = search_names(t, name, arrdim, array, stpos, number, len_trim(name), errmes);
  if (k > 0) {
    found = true;
    pos = static_cast<std::int32_t>(k);
  }
}

void gicfdi8(std::string_view name, std::int64_t arrdim, TextArrayView array, std::int64_t stpos, std::int64_t number,
             bool& found, std::int64_t& pos, ErrorText& errmes) {
  Frame frame("GICFDI8");
  const SearchTexts t{"GICFDI8", "E-Unexpected STPOS", "E-Unexpected STPOS/ARRDIM"};
  found = false;
  pos = 0;
  // A blank name counts as one blank character, which no element can match.
  const std::int64_t k =
      search_names(t, name, arrdim, array, stpos, number, std::max<std::size_t>(len_trim(name), 1), errmes);
  if (k > 0) {
    found = true;
    pos = k;
  }
}

void iarfd(std::int32_t value, std::int32_t dim, FArrayView<const std::int32_t, 1> iarray, std::int32_t stpos,
           std::int32_t number, bool& found, std::int32_t& pos, ErrorText& errmes) {
  // The sum is widened to 64 bits before the comparison, so large stpos and number values cannot
  // wrap round and pass the check.
  if (dim < static_cast<std::int64_t>(stpos) + number - 1) {
    errmes = "E-END too large";
    termination::error_stop("IARFD", errmes.view(), termination::prog_err_id);
    return;
  }
  // found and pos are reset after the range check, so they are untouched if that check fails. The
  // first match wins when a value occurs more than once.
  found = false;
  pos = 0;
  for (std::int32_t i = stpos; i <= stpos + number - 1; ++i) {
    if (iarray(i) == value) {
      found = true;
      pos = i;
      return;
    }
  }
}

void gshlngelt(std::string_view stringtoparse, std::span<char> shorteltname, std::span<char> longeltname,
               ErrorText&) {
  Frame frame("GSHLNGELT");
  assign_text(shorteltname, "");
  assign_text(longeltname, "");
  // The triple colon must be tried first because it contains a double one. Otherwise
  // "AGR:::Agriculture" would be split at "::".
  const std::size_t p3 = stringtoparse.find(":::");
  if (p3 != std::string_view::npos) {
    assign_text(shorteltname, stringtoparse.substr(0, p3));
    assign_text(longeltname, stringtoparse.substr(p3 + 3));
    return;
  }
  // The long name keeps one of the two colons: "AGR::Agri" gives short "AGR" and long "AGR:Agri".
  const std::size_t p2 = stringtoparse.find("::");
  if (p2 != std::string_view::npos) {
    assign_text(shorteltname, stringtoparse.substr(0, p2));
    assign_text(longeltname, std::string(stringtoparse.substr(0, p2)) + std::string(stringtoparse.substr(p2 + 1)));
    return;
  }
  // Without a separator the whole text is the long name and at most its first 12 characters are
  // the short one.
  assign_text(shorteltname, stringtoparse.substr(0, 12));
  assign_text(longeltname, stringtoparse);
}

void initch(std::span<char> chr, std::string_view ch, ErrorText& errmes) {
  if (ch.size() != 1) {
    errmes = "E-LEN(CH) not 1";
    termination::error_stop("INITCH", errmes.view(), termination::prog_err_id);
    return;
  }
  std::fill(chr.begin(), chr.end(), ch[0]);
}

// ---- checks and reports ----------------------------------------------------------------------

void incpar(std::int32_t testva, std::int32_t parval, std::string_view parnam, ErrorText& errmes) {
  // A capacity equal to the need is enough; only a smaller one is reported.
  if (parval >= testva) return;
  kq_output::kq_to_out('t', 0, "\\\\n (Parameter problem with '", trim_right(parnam), "'.)\\\\n (Current value is ",
                       decimal_text(parval), " but should be at least ", decimal_text(testva), ".)\\\\n");
  errmes = "E-Parameter value problem";
  termination::error_stop("INCPAR", errmes.view(), termination::prog_err_id);
}

// The code in errval is checked before the integers are compared, so an invalid code stops the run
// even when n1 equals n2.
void tsteqi(std::int32_t n1, std::int32_t n2, std::string_view errval, ErrorText& errmes) {
  if (errval.empty() || errval[0] != 'E') {
    errmes = "E-invalid third argument in TSTEQI";
    termination::error_stop("TSTEQI", errmes.view(), termination::prog_err_id);
    return;
  }
  if (n1 == n2) return;
  kq_output::kq_to_out('t', 0, "\\\\n %% Two unequal integers should have been equal.\\\\n  Their values are ",
                       decimal_text(n1), " and ", decimal_text(n2), ".\\\\n");
  dcdev(errval, errmes);
  if (is_error(errmes)) termination::error_stop("TSTEQI", errmes.view(), termination::prog_err_id);
}

// Unlike tsteqi, an invalid errval brings only a warning and an "E" in the first character of
// errmes; the integers are then not compared.
void tstlei(std::int32_t n1, std::int32_t n2, std::string_view errval, ErrorText& errmes) {
  if (errval.empty() || errval[0] != 'E') {
    kq_output::kq_to_out('t', 0, " %%WARNING in subroutine 'TSTLEI'\\\\n  ERRVAL is \\\\b'", trim_right(errval), "'.");
    termination::kqwrn("in", 1);
    errmes(1) = 'E';
    return;
  }
  if (n1 <= n2) return;
  kq_output::kq_to_out('t', 0, "\\\\n %% One integer with value ", decimal_text(n1),
                       "\\\\b  should not have been greater than ", decimal_text(n2), ".\\\\n");
  dcdev(errval, errmes);
  if (is_error(errmes)) termination::error_stop("TSTLEI", errmes.view(), termination::prog_err_id);
}

void tsteqc(std::string_view ch1, std::string_view ch2, std::string_view errval, ErrorText& errmes) {
  if (ch1.size() != ch2.size()) {
    kq_output::kq_to_out('t', 0, " %%WARNING in subroutine 'TSTEQC'\\\\n  Unequal lengths ", decimal_text(ch1.size()),
                         " and ", decimal_text(ch2.size()), ".");
    termination::kqwrn("in", 1);
    // A length mismatch is only a warning and the comparison goes on. An error already held in
    // errmes is not overwritten by it.
    if (!is_error(errmes)) errmes = "W-Warning in TSTEQC";
  }
  if (errval.empty() || errval[0] != 'E') {
    kq_output::kq_to_out('t', 0, " %%WARNING in subroutine 'TSTEQC'\\\\n  ERRVAL is \\\\b'", errval, "'.");
    termination::kqwrn("in", 1);
    errmes(1) = 'E';
    return;
  }
  if (text_equal(ch1, ch2)) return;
  kq_output::kq_to_out('t', 0, "\\\\n %% Unequal character variables should have been equal.\\\\n  Their values are \\\\b'",
                       trim_right(ch1), "' and \\\\b'", trim_right(ch2), "'.\\\\n");
  dcdev(errval, errmes);
  if (is_error(errmes)) termination::error_stop("TSTEQC", errmes.view(), termination::prog_err_id);
}

// Works by fixed columns: character 1 is the severity, 2 and 3 the type, and the rest the
// position. "E12 7" gives "E--TYPE:12  POSITION: 7", and the shorter "E 1" gives "E- TYPE: 1" with
// no position.
void dcdev(std::string_view errval, ErrorText& errmes) {
  const std::size_t k = errval.size();
  if (k <= 1) {
    errmes = errval;
  } else if (k <= 3) {
    errmes = std::string(1, errval[0]) + "- TYPE:" + std::string(errval.substr(1));
  } else {
    errmes = std::string(1, errval[0]) + "--TYPE:" + std::string(errval.substr(1, 2)) + "  POSITION:" +
             std::string(errval.substr(3));
  }
}

namespace {
// Longest line that peret and peretm will print; the fixed text of the routine line takes 31
// characters, leaving 48 for subnam.
constexpr std::size_t kPeretField = 79;
}

void peret(std::string_view subnam) {
  const std::string line = "  (ERROR RETURN FROM ROUTINE: " + std::string(subnam) + ")";
  if (line.size() > kPeretField) {
    kq_output::kq_to_out('t', 0, " **ERROR during internal write in PERET.");
    return;
  }
  kq_output::kq_to_out('t', 0, line);
}

void peretm(std::string_view subnam, std::string_view errmes) {
  kq_output::kq_to_out('t', 0, " ");
  const std::string line1 = "  (ERROR RETURN FROM ROUTINE: " + std::string(subnam) + ")";
  const std::string line2 = "  (" + std::string(errmes.substr(0, trimmed_len_min1(errmes))) + ")";
  // Both lines are measured before either is printed, so one that is too long suppresses both. The
  // blank line is already out by then. The message line has 4 fixed characters, so the trimmed
  // errmes may have up to 75.
  if (line1.size() > kPeretField || line2.size() > kPeretField) {
    kq_output::kq_to_out('t', 0, " **ERROR during internal write in PERETM.");
    return;
  }
  kq_output::kq_to_out('t', 0, line1);
  kq_output::kq_to_out('t', 0, line2);
}
