// Words of a line, integer lists, case-blind comparison and search, set-element name forms,
// assertions and their codes, capacity checks and the error-return lines.
#include <gtest/gtest.h>

#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "tests/base/kq_words_testing.hpp"

namespace {

using util_testing::cview;
using util_testing::run_end_status;
using util_testing::view;

class KqWords : public util_testing::UtilTest {};

struct Word {
  bool found;
  std::int32_t start, end;
};

// Found starts as true and the positions as -1, so a miss has to be reported by the call itself
// and can't come from the presets.
Word next_word(std::string_view line, std::int32_t from, bool isspch, std::string_view spch, bool quotsp) {
  Word w{true, -1, -1};
  ErrorText e;
  kqgnw3(line, from, isspch, spch, quotsp, w.found, w.start, w.end, e);
  return w;
}

TEST_F(KqWords, NextWord) {
  // Positions are 1-based and the end is inclusive. With isspch set, each character of spch ends a
  // word and is a word of its own, so x=1; splits into four. A tab separates words like a blank.
  // With quotsp set, a quote at the start of a word runs to its partner, blanks included, giving 1
  // to 5; a quote in the middle of a word has no such effect, so that word ends at the blank, at
  // 4.
  const struct {
    std::string_view line;
    std::int32_t from;
    bool isspch;
    std::string_view spch;
    bool quotsp;
    Word want;
  } cases[] = {
      {" ab  cd", 1, false, " ", false, {true, 2, 3}},
      {" ab  cd", 4, false, " ", false, {true, 6, 7}},
      {" ab  cd", 8, false, " ", false, {false, -1, -1}},
      {" ab     ", 4, false, " ", false, {false, -1, -1}},
      {"x=1;", 1, true, "=;", false, {true, 1, 1}},
      {"x=1;", 2, true, "=;", false, {true, 2, 2}},
      {"x=1;", 3, true, "=;", false, {true, 3, 3}},
      {"x=1;", 4, true, "=;", false, {true, 4, 4}},
      {"\ta\tb", 1, false, " ", false, {true, 2, 2}},
      {"\"a b\" c", 1, false, " ", true, {true, 1, 5}},
      {"\"a b\" c", 1, false, " ", false, {true, 1, 2}},
      {"ab\"c d\"", 1, false, " ", true, {true, 1, 4}},
  };
  for (const auto& c : cases) {
    const Word w = next_word(c.line, c.from, c.isspch, c.spch, c.quotsp);
    EXPECT_EQ(w.found, c.want.found) << c.line << " @" << c.from;
    // Start and end are compared only for a word that was found, since a miss promises nothing
    // about them.
    if (c.want.found) {
      EXPECT_EQ(w.start, c.want.start) << c.line << " @" << c.from;
      EXPECT_EQ(w.end, c.want.end) << c.line << " @" << c.from;
    }
  }
  bool found = false;
  std::int32_t s = 0, t = 0;
  ErrorText e;
  kqgnwl(" ab  cd", 4, found, s, t, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(s, 6);
}

TEST_F(KqWords, UnmatchedQuoteIsReported) {
  // The search starts on the blank at position 3 and meets the opening quote at 4. The missing
  // partner is reported on the terminal and the call returns with found false, without ending the
  // run.
  const Word w = next_word("ab \"cd", 1 + 2, false, " ", true);
  EXPECT_FALSE(w.found);
  const std::string t = terminal();
  EXPECT_NE(t.find(" ab \"cd\n"), std::string::npos) << t;
  EXPECT_NE(t.find("     ?\n"), std::string::npos) << t;
  EXPECT_NE(t.find(" %% No matching quote for quote in position 4."), std::string::npos) << t;
}

TEST_F(KqWords, IntegerLists) {
  // A blank after a comma is an error, while blanks at the end of the text are not. On failure the
  // count may include the entry that could not be read: 3, 17 gives 2 although only the 3 was
  // stored. A leading comma gives 0. Callers must check ok before they rely on the count.
  const struct {
    std::string_view text;
    std::int32_t num;
    bool ok;
    std::vector<std::int32_t> values;
  } cases[] = {
      {"3,17,5", 3, true, {3, 17, 5}},
      {"3, 17", 2, false, {3}},
      {"1,2,", 3, false, {1, 2}},
      {",1", 0, false, {}},
      {"42   ", 1, true, {42}},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> v(5, 0);
    std::int32_t n = -1;
    bool ok = !c.ok;
    ErrorText e;
    kqpli(c.text, 5, n, view(v), ok, e);
    EXPECT_EQ(n, c.num) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
    // Only the values stored before the failure are compared.
    EXPECT_EQ(std::vector<std::int32_t>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(c.values.size())), c.values);
  }
  std::vector<std::int32_t> v(2);
  std::int32_t n = 0;
  bool ok = false;
  ErrorText e;
  // Too many numbers end the run with status 4, unlike a malformed list, which only clears ok.
  EXPECT_EQ(run_end_status([&] { kqpli("1,2,3", 2, n, view(v), ok, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-MaxNumValues is not large enough");
  EXPECT_EQ(run_end_status([&] { kqpli(std::string(129, '1'), 2, n, view(v), ok, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-TempString is not long enough");
}

TEST_F(KqWords, CaseBlindComparisons) {
  bool a = false;
  ErrorText e;
  // icceq2 ignores trailing blanks, so texts of different lengths can be equal; iccheq below
  // treats the extra blank as a difference.
  icceq2("Total", "TOTAL    ", a, e);
  EXPECT_TRUE(a);
  icceq2("   ", " ", a, e);
  EXPECT_TRUE(a);
  iccheq("Total", "TOTAL ", a, e);
  EXPECT_FALSE(a);
  iccheq("a_1Z", "A_1z", a, e);
  EXPECT_TRUE(a);
  iccheq("a_1", "a-1", a, e);
  EXPECT_FALSE(a);
  FixedText<6> s("aB1?");
  // Source and target are the same buffer, so chcs has to work in place. It swaps the case of
  // letters and leaves digits and signs as they are.
  chcs(s.view(), text_out(s), e);
  EXPECT_EQ(s, "Ab1?");
  FixedText<8> u("mIxEd 1");
  jqtrcs(text_out(u), "UPPER", e);
  EXPECT_EQ(u, "MIXED 1");
  jqtrcs(text_out(u), "lower", e);
  EXPECT_EQ(u, "mixed 1");
  // The case of the type word matters: UPPER and lower are accepted, a mixture is not.
  EXPECT_EQ(run_end_status([&] { jqtrcs(text_out(u), "Upper", e); }), 4);
  EXPECT_EQ(e.trimmed(), "E - Invalid TYPE of case translation");
  FixedText<12> signed_text;
  std::int32_t n = 0;
  // kqistc writes a sign for every number, zero included, and the returned length counts it, so
  // -42 gives 3.
  kqistc(-42, text_out(signed_text), n, e);
  EXPECT_EQ(signed_text, "-42");
  EXPECT_EQ(n, 3);
  kqistc(0, text_out(signed_text), n, e);
  EXPECT_EQ(signed_text, "+0");
  kqistc(-2147483647 - 1, text_out(signed_text), n, e);
  EXPECT_EQ(signed_text, "-2147483648");
  EXPECT_EQ(n, 11);
  // The digits go through kqpitc: a target too short for them stops the run, not cuts the number.
  FixedText<3> small;
  EXPECT_EQ(run_end_status([&] { kqistc(1234, text_out(small), n, e); }), 4);
  EXPECT_EQ(small, "+12");
  EXPECT_EQ(e.trimmed(), "E-At line __LINE__: input character string not long enough");
}

TEST_F(KqWords, NameSearch) {
  const std::vector<FixedText<8>> names{FixedText<8>("abcd"), FixedText<8>(""), FixedText<8>("ABC"),
                                        FixedText<8>("x")};
  const std::span<const FixedText<8>> arr(names);
  const struct {
    std::string_view name;
    std::int32_t stpos, number;
    bool found;
    // The search covers the positions from stpos to stpos + number - 1, and pos counts from the
    // start of the array, not of that range: x is found at 4 with stpos 2. Case and trailing
    // blanks are ignored, and a blank name finds the blank entry. After a miss pos keeps its
    // preset -5, so it is valid only with found true.
    std::int32_t pos;
  } cases[] = {{"abc", 1, 4, true, 3}, {"ABCD  ", 1, 4, true, 1}, {"  ", 1, 4, true, 2}, {"abc", 1, 2, false, -5},
               {"x", 2, 3, true, 4},   {"toolongname", 1, 4, false, -5}, {"abc", 1, 0, false, -5}};
  for (const auto& c : cases) {
    bool found = !c.found;
    std::int32_t pos = -5;
    ErrorText e;
    gicfd(c.name, 4, arr, c.stpos, c.number, found, pos, e);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(pos, c.pos) << c.name;
  }
  bool found = true;
  std::int64_t pos8 = -1;
  ErrorText e;
  gicfdi8("  ", 4, arr, 1, 4, found, pos8, e);  // a blank name matches nothing here
  EXPECT_FALSE(found);
  // Here a miss sets the position to 0, where gicfd leaves it untouched.
  EXPECT_EQ(pos8, 0);
  gicfdi8("Abc", 4, arr, 1, 4, found, pos8, e);
  EXPECT_EQ(pos8, 3);
  std::int32_t pos = 0;
  // The last position searched would be 2 + 3 - 1 = 4 in an array of 3, so the call stops before
  // it can read past the end.
  EXPECT_EQ(run_end_status([&] { gicfd("a", 3, arr, 2, 3, found, pos, e); }), 4);
  EXPECT_EQ(e.trimmed(), "ARRDIM < STPOS+NUMBER-1");
  EXPECT_EQ(run_end_status([&] { gicfdi8("a", 3, arr, 0, 3, found, pos8, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected STPOS");
  const std::vector<std::int32_t> ints{4, 9, 4};
  // The search begins at position 2, so the 4 at position 1 is passed over and the one at 3 is
  // found.
  iarfd(4, 3, cview(ints), 2, 2, found, pos, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(pos, 3);
  iarfd(5, 3, cview(ints), 1, 3, found, pos, e);
  EXPECT_FALSE(found);
  EXPECT_EQ(pos, 0);
}

TEST_F(KqWords, SetElementNameForms) {
  // Three colons separate two independent names. Two colons make the first part the short name and
  // also keep it in the long one, joined by a single colon: AGR::Agri gives AGR:Agri. Without
  // colons the long name is the whole text and the short name its first 12 characters, as many as
  // the target holds.
  const struct {
    std::string_view in, shortname, longname;
  } cases[] = {{"AGR:::Agriculture", "AGR", "Agriculture"},
               {"AGR::Agri", "AGR", "AGR:Agri"},
               {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL", "ABCDEFGHIJKLMNO"},
               {"X:::", "X", ""}};
  for (const auto& c : cases) {
    FixedText<12> s("junk");
    FixedText<40> l("junk");
    ErrorText e;
    gshlngelt(c.in, text_out(s), text_out(l), e);
    EXPECT_EQ(s, c.shortname) << c.in;
    EXPECT_EQ(l, c.longname) << c.in;
  }
}

TEST_F(KqWords, AssertionCodes) {
  // Two numbers after the E are read as type and position. Without the separating blank everything
  // after the E is the type, so E23 is type 23, and a bare E stays as it is.
  const struct {
    std::string_view code, message;
  } cases[] = {{"E 1 110", "E--TYPE: 1  POSITION: 110"}, {"E1", "E- TYPE:1"}, {"E", "E"}, {"E23", "E- TYPE:23"}};
  for (const auto& c : cases) {
    ErrorText e;
    dcdev(c.code, e);
    EXPECT_EQ(e.trimmed(), c.message);
  }
}

TEST_F(KqWords, AssertionsStopWithTheirReports) {
  ErrorText e;
  tsteqi(3, 3, "E 1 110", e);
  // Equal values pass, since only a first value greater than the second stops the run.
  tstlei(3, 3, "E 1 110", e);
  tsteqc("ab ", "ab ", "E 9 9", e);
  EXPECT_TRUE(e.blank());
  EXPECT_EQ(run_end_status([&] { tsteqi(3, 4, "E 1 110", e); }), 4);
  EXPECT_EQ(e.trimmed(), "E--TYPE: 1  POSITION: 110");
  EXPECT_NE(terminal().find(" %% Two unequal integers should have been equal.\n   Their values are 3 and 4."),
            std::string::npos)
      << terminal();
  EXPECT_NE(terminal().find(" (ERROR RETURN FROM ROUTINE:TSTEQI)"), std::string::npos);
  ErrorText e2;
  EXPECT_EQ(run_end_status([&] { tstlei(5, 4, "E 2 210", e2); }), 4);
  EXPECT_NE(terminal().find(" %% One integer with value 5  should not have been greater than 4."), std::string::npos)
      << terminal();
  ErrorText e3;
  EXPECT_EQ(run_end_status([&] { tsteqc("ab", "ac", "E 3 3", e3); }), 4);
  EXPECT_NE(terminal().find("  Their values are 'ab' and 'ac'."), std::string::npos) << terminal();
  ErrorText e4;
  // The values differ, but the code doesn't begin with E, so the error text complains about the
  // code and not about the assertion.
  EXPECT_EQ(run_end_status([&] { tsteqi(1, 2, "W 1", e4); }), 4);
  EXPECT_EQ(e4.trimmed(), "E-invalid third argument in TSTEQI");
}

TEST_F(KqWords, BadCodesWarnAndMarkTheBuffer) {
  ErrorText e;
  // In contrast to tsteqi with such a code, this call returns although 9 is greater than 1. The
  // first character of the buffer is set to E, so a caller that checks it still sees an error.
  tstlei(9, 1, "W 1 110", e);
  EXPECT_EQ(e(1), 'E');
  EXPECT_NE(terminal().find(" %%WARNING in subroutine 'TSTLEI'\n   ERRVAL is 'W 1 110'."), std::string::npos) << terminal();
  ErrorText e2;
  // Unequal lengths warn, then the texts differ and the run stops.
  EXPECT_EQ(run_end_status([&] { tsteqc("ab", "abc", "E 1 1", e2); }), 4);
  EXPECT_NE(terminal().find("  Unequal lengths 2 and 3."), std::string::npos) << terminal();
}

TEST_F(KqWords, CapacityCheck) {
  ErrorText e;
  // A need equal to the capacity is accepted; only a larger one ends the run.
  incpar(100, 100, "MMX", e);
  EXPECT_TRUE(e.blank());
  EXPECT_EQ(run_end_status([&] { incpar(120, 100, "MMX  ", e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Parameter value problem");
  EXPECT_NE(terminal().find("  (Parameter problem with 'MMX'.)\n  (Current value is 100 but should be at least 120.)"),
            std::string::npos)
      << terminal();
}

TEST_F(KqWords, ErrorReturnLines) {
  peret("KQOPEN");
  peretm("KQOPEN", "E-Cannot open   ");
  // A 60-character name doesn't fit the line being built. The routine then prints a notice of its
  // own and returns, so reporting an error can't itself end the run.
  peret(std::string(60, 'R'));
  const std::string t = terminal();
  // A line with a single blank separates the two reports, and the message loses its trailing
  // blanks before the closing parenthesis.
  EXPECT_NE(t.find("   (ERROR RETURN FROM ROUTINE: KQOPEN)\n \n   (ERROR RETURN FROM ROUTINE: KQOPEN)\n   (E-Cannot open)\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("  **ERROR during internal write in PERET."), std::string::npos) << t;
}

TEST_F(KqWords, FillAndCharacterTests) {
  FixedText<5> f;
  ErrorText e;
  // The single character fills the whole target, all five places; a longer fill text is refused.
  initch(text_out(f), "-", e);
  EXPECT_EQ(f.view(), "-----");
  EXPECT_EQ(run_end_status([&] { initch(text_out(f), "ab", e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-LEN(CH) not 1");
  bool a = false;
  kqisdg('0', a, e);
  EXPECT_TRUE(a);
  kqisdg(' ', a, e);
  EXPECT_FALSE(a);
  kqislt('z', a, e);
  EXPECT_TRUE(a);
  kqislt('_', a, e);
  EXPECT_FALSE(a);
}

}  // namespace
