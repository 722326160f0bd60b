// Text to numbers and numbers to text: free-form and strict integer reads (the 4-byte range),
// reals, the repeat form, digits with and without commas, reals with fixed decimals, number lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/core/error_text.hpp"
#include "base/core/process.hpp"
#include "base/fio/format.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_callinfo_record.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "tests/base/kq_words_testing.hpp"

namespace {

using util_testing::run_end_status;

class KqTextnum : public util_testing::UtilTest {};

TEST_F(KqTextnum, FreeFormIntegers) {
  struct Case {
    std::string_view text;
    std::int32_t value;
    std::string_view err;
  };
  // Reading stops at a blank or a comma, and the repeat form 2*6 yields the value 6, not the
  // count. The -3 row is special: the value is delivered although an error is reported, whereas a
  // number out of range gives -1.
  const Case cases[] = {
      {"  42", 42, ""},
      {"17 xyz", 17, ""},
      {"8,9", 8, ""},
      {"2*6", 6, ""},
      {"2147483647", 2147483647, ""},
      {"-3", -3, "E-Character is not a digit"},
      // Mended: out of the 4-byte range is an error, not the low 32 bits (4294967301 would give 5).
      {"4294967301", -1, "E-Integer is outside the 4-byte range"},
      {"2147483648", -1, "E-Integer is outside the 4-byte range"},
      {"-2147483649", -1, "E-Integer is outside the 4-byte range"},
  };
  for (const auto& c : cases) {
    // 99 is no expected result, so a value that was never stored shows up as a failure.
    std::int32_t v = 99;
    ErrorText e;
    cap.terminal.clear();
    kqchti(c.text, v, e);
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(e.trimmed(), c.err) << c.text;
    if (!c.err.empty()) {
      EXPECT_NE(terminal().find("  (ERROR RETURN FROM ROUTINE: KQCHTI)"), std::string::npos) << terminal();
    }
  }
  std::int64_t v8 = 0;
  ErrorText e;
  // 4294967301 is 2^32 + 5; the 8-byte read must return it whole, where the 4-byte read above
  // reports an error.
  kqchti8("4294967301", v8, e);
  EXPECT_EQ(v8, 4294967301LL);
  EXPECT_TRUE(e.blank());
}

TEST_F(KqTextnum, NonIntegerTextEndsTheRun) {
  for (std::string_view text : {"abc", "1.5", "    "}) {
    std::int32_t v = 0;
    ErrorText e;
    // A status of -1 stands for a call that came back without ending the run. Any other status is
    // accepted here, so the test doesn't tie callers to a particular one.
    EXPECT_NE(run_end_status([&] { kqchti(text, v, e); }), -1) << text;
    EXPECT_TRUE(is_error(e));
  }
}

TEST_F(KqTextnum, FreeFormReals) {
  struct Case {
    std::string_view text;
    bool ok;
    double value;
  };
  // An exponent may be written with d, or as a bare sign: 1.0+2 is 1.0 times 10 squared, hence
  // 100. For the failing rows the 2 is only a filler, as values are compared just when ok is true.
  const Case cases[] = {{"3.5", true, 3.5},  {"  -2e3", true, -2000}, {"1.5d2", true, 150}, {"1.0+2", true, 100},
                        {"7", true, 7},      {"2*0.25", true, 0.25},  {"", false, 2},       {"   ", false, 2},
                        {"abc", false, 2},   {",5", false, 2},        {"/", false, 2},      {"1..2", false, 2},
                        // Not a number, nor a finite one: a setting or a shock of this value would
                        // reach the arithmetic as a NaN or an infinity.
                        {"nan", false, 2},   {"NaN", false, 2},       {"inf", false, 2},    {"-Infinity", false, 2}};
  for (const auto& c : cases) {
    // The flag starts as the opposite of the expected answer, so a call that leaves it unset fails
    // the check.
    bool ok = !c.ok;
    float f = -1;
    double d = -1;
    ErrorText e;
    kqchtr(c.text, ok, f, e);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(f, static_cast<float>(c.value)) << c.text;
    }
    kqchtdbl(c.text, ok, d, e);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d, c.value) << c.text;
    }
    EXPECT_TRUE(e.blank());
  }
  // Beyond the single-precision range: no single real, a double one.
  bool ok = true;
  // The largest finite float is about 3.4e38, so 1e39 has to be refused as a single and accepted
  // as a double. Neither case ends the run.
  float f = 0;
  double d = 0;
  ErrorText e;
  kqchtr("1e39", ok, f, e);
  EXPECT_FALSE(ok);
  kqchtdbl("1e39", ok, d, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(d, 1e39);
}

TEST_F(KqTextnum, StrictIntegers) {
  struct Case {
    std::string_view text;
    bool alldigits, toolarge;
    std::int32_t value;
    std::string_view mess;
  };
  // Trailing blanks are allowed but leading ones are not, and the message quotes the first
  // offending character; a blank quoted this way makes three spaces in a row. Empty text is
  // reported as if it held a blank. Size is judged by value and not by length, so 0000000005 gives
  // 5. A number too large still has alldigits true, so a caller must look at both flags before
  // using the value, which is then -1.
  const Case cases[] = {
      {"123   ", true, false, 123, ""},
      {"12a", false, false, -1, "found a which is not a digit"},
      {"     ", false, false, -1, "found   which is not a digit"},
      {" 5", false, false, -1, "found   which is not a digit"},
      {"-5", false, false, -1, "found - which is not a digit"},
      {"2147483647", true, false, 2147483647, ""},
      {"0000000005", true, false, 5, ""},
      {"2147483648", true, true, -1, "largest integer allowed is 2147483647"},
      {"00000000002147483648", true, true, -1, "largest integer allowed is 2147483647"},
      {"99999999999999999999999", true, true, -1, "largest integer allowed is 2147483647"},
      {"123456789", true, false, 123456789, ""},
      {"0", true, false, 0, ""},
      {"", false, false, -1, "found   which is not a digit"},
      {"-", false, false, -1, "found - which is not a digit"},
      {",", false, false, -1, "found , which is not a digit"},
      {"1-2", false, false, -1, "found - which is not a digit"},
  };
  // kqctip answers most texts at once when its frames are not timed: the same as under a trace, where
  // both frames are counted.
  for (const bool timed : {false, true}) {
    process::set_arguments(timed ? std::vector<std::string>{"--trace=1"} : std::vector<std::string>{});
    kq_callinfo::init_callinfo(0.05f, false, 55);
    for (const auto& c : cases) {
      bool all = !c.alldigits, big = !c.toolarge;
      std::int32_t v = 0;
      // The preset x must be gone after a successful read, which leaves the message blank.
      FixedText<60> mess("x");
      ErrorText e;
      kqctip2(c.text, all, big, text_out(mess), v, e);
      EXPECT_EQ(all, c.alldigits) << c.text;
      EXPECT_EQ(big, c.toolarge) << c.text;
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(mess, c.mess) << c.text;
      // kqctip folds the two flags of kqctip2 into one: the text is an integer only when it is all
      // digits and not too large. The preset 55 shows that a refused text still has its value set
      // to -1.
      bool isint = !(c.alldigits && !c.toolarge);
      v = 55;
      kqctip(c.text, isint, v, e);
      EXPECT_EQ(isint, c.alldigits && !c.toolarge) << c.text << timed;
      EXPECT_EQ(v, c.value) << c.text << timed;
      EXPECT_EQ(kq_callinfo::depth(), 0);
    }
    // The lookup returns 0 for a name that was never entered, so both routines must be registered
    // in the traced pass and absent from the untraced one. This proves that the two passes really
    // took different ways to the same answers.
    for (const char* name : {"KQCTIP", "KQCTIP2"})
      EXPECT_EQ(kq_dict_str_int::dict_str_int_get(kq_callinfo::cinfo_ref().routine_id_dict, m_str::str(name), 0) != 0,
                timed)
          << name;
    // The names entered in one pass would otherwise still be there for a later one, and the
    // registration check depends on a clean start.
    kq_callinfo::reset_for_tests();
  }
  // Removes the trace argument left by the last pass, so that later tests don't run traced.
  process::set_arguments({});
  const struct {
    std::string_view text;
    bool isint;
    // A lone minus sign leaves the value at its preset 55, while a second minus gives -1, so the
    // value means nothing unless isint is true.
    std::int32_t value;
  } signed_cases[] = {{"-17", true, -17}, {"17", true, 17}, {"-", false, 55}, {"--5", false, -1}, {"-2147483647", true, -2147483647}};
  for (const auto& c : signed_cases) {
    bool isint = !c.isint;
    std::int32_t v = 55;
    ErrorText e;
    kqctai(c.text, isint, v, e);
    EXPECT_EQ(isint, c.isint) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  bool is8 = false;
  std::int64_t v8 = -1;
  ErrorText e;
  kqcti8p("5000000000", is8, v8, e);
  EXPECT_TRUE(is8);
  EXPECT_EQ(v8, 5000000000LL);
  kqcti8p("5x", is8, v8, e);
  EXPECT_FALSE(is8);
  // The 8-byte read clears the value to 0 on failure, unlike the 4-byte reads above, which give
  // -1.
  EXPECT_EQ(v8, 0);
  // The largest 8-byte count; one more, or more digits, is no count (and no failed read that ends the run).
  kqcti8p("0009223372036854775807", is8, v8, e);
  EXPECT_TRUE(is8);
  EXPECT_EQ(v8, 9223372036854775807LL);
  // The first text is one above the limit and the last is 2^64 + 1, which would wrap to a
  // harmless-looking 1 if the overflow went unnoticed.
  for (const char* big : {"9223372036854775808", "99999999999999999999", "18446744073709551617"}) {
    v8 = -1;
    EXPECT_EQ(util_testing::run_end_status([&] { kqcti8p(big, is8, v8, e); }), -1) << big;
    EXPECT_FALSE(is8) << big;
    EXPECT_EQ(v8, 0) << big;
  }
}

TEST_F(KqTextnum, RepeatForm) {
  struct Case {
    std::string_view text;
    bool ok;
    std::int64_t number;
    float value;  // a failed read leaves the second preset, 2
    std::int32_t errpos;
    std::string_view mes;
  };
  // Without an asterisk the count is 1, and a count of 0 is valid. The outputs tell how far a
  // failed read got: number keeps its preset -9 when one side of the asterisk is missing, becomes
  // 0 when the count can't be read, and is 3 for 3*abc, where only the real is bad. The error
  // position is 1-based, so abc in that text starts at 3, and it stays at its preset -7 on
  // success.
  const Case cases[] = {
      {"3*0.5", true, 3, 0.5f, -7, ""},
      {"0.5", true, 1, 0.5f, -7, ""},
      {"0*2", true, 0, 2.0f, -7, ""},
      {"*0.5", false, -9, -1, 1, "Expecting a (positive) integer before the \"*\"."},
      {"3*", false, -9, -1, 2, "Expecting a real number after the \"*\"."},
      {"x*0.5", false, 0, -1, 1, "Expecting a (positive) integer before \"*\" but found \"x\"."},
      {"99999999999999999999*0.5", false, 0, -1, 1,
       "Expecting a (positive) integer before \"*\" but found \"99999999999999999999\"."},
      {"3*abc", false, 3, 2, 3, "Expecting a single precision real number but found \"abc\"."},
  };
  for (const auto& c : cases) {
    bool ok = !c.ok;
    std::int64_t number = -9;
    float value = -1;
    FixedText<80> mes;
    std::int32_t errpos = -7;
    ErrorText e;
    kqctmr(c.text, ok, number, value, text_out(mes), errpos, e);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(errpos, c.errpos) << c.text;
    EXPECT_EQ(mes, c.mes) << c.text;
  }
  bool ok = false;
  std::int64_t number = 0;
  float f = 0;
  double d = 0;
  std::int32_t iv = 0, errpos = 0;
  FixedText<80> mes;
  ErrorText e;
  // The two flags choose which output is filled: false, true reads an integer into iv, and false,
  // false further down reads a double into d.
  kqctmrdi("2*-4", false, true, ok, number, f, d, iv, text_out(mes), errpos, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(iv, -4);
  kqctmrdi("2*1.5", false, true, ok, number, f, d, iv, text_out(mes), errpos, e);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mes, "Expecting an integer but found \"1.5\".");
  kqctmrdi("0.1", false, false, ok, number, f, d, iv, text_out(mes), errpos, e);
  // Exact equality holds only if the text is read directly as a double; 0.1 taken through a float
  // and widened would differ.
  EXPECT_EQ(d, 0.1);
}

TEST_F(KqTextnum, Digits) {
  struct Case {
    std::int64_t value;
    bool comma;
    std::string_view text;
  };
  // The last row needs the most room, 19 digits and 6 commas, which makes 25 of the 30 characters.
  const Case cases[] = {{0, false, "0"},        {7, false, "7"},          {12345, false, "12345"},
                        {999, true, "999"},     {1000, true, "1,000"},     {123456, true, "123,456"},
                        {1234567, true, "1,234,567"}, {123456789, true, "123,456,789"},
                        {1000000, true, "1,000,000"},  {9223372036854775807LL, false, "9223372036854775807"},
                        {9223372036854775807LL, true, "9,223,372,036,854,775,807"}};
  for (const auto& c : cases) {
    FixedText<30> t("junk");
    std::int32_t n = 0;
    ErrorText e;
    kqpi8tc(c.value, c.comma, text_out(t), n, e);
    EXPECT_EQ(t, c.text);
    // The returned length counts the commas too: 1,234,567 gives 9.
    EXPECT_EQ(n, static_cast<std::int32_t>(c.text.size()));
  }
  FixedText<12> t;
  std::int32_t n = 0;
  ErrorText e;
  // The smallest 4-byte integer is written as a subtraction because 2147483648 itself is no int
  // literal. It has no positive counterpart in 4 bytes, so it can't simply be negated and printed.
  kqaitc(-2147483647 - 1, text_out(t), n, e);
  EXPECT_EQ(t, "-2147483648");
  EXPECT_EQ(n, 11);
  kqaitc(45, text_out(t), n, e);
  EXPECT_EQ(t, "45");
  FixedText<3> small;
  // The target receives the leading digits before the run stops with status 4, so its content
  // after a stop is a cut number and not a result.
  EXPECT_EQ(run_end_status([&] { kqpitc(12345, text_out(small), n, e); }), 4);
  EXPECT_EQ(small, "123");
  EXPECT_EQ(e.trimmed(), "E-At line __LINE__: input character string not long enough");
  EXPECT_EQ(run_end_status([&] { kqpitc(-1, text_out(t), n, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-At line __LINE__: Negative integer not allowed in kqpitc");
  // A negative value's digits go through kqpitc, which stops on a short target.
  cap.terminal.clear();
  EXPECT_EQ(run_end_status([&] { kqaitc(-123, text_out(small), n, e); }), 4);
  // The sign takes one of the three places, which leaves two for the digits 123.
  EXPECT_EQ(small, "-12");
  EXPECT_EQ(e.trimmed(), "E-At line __LINE__: input character string not long enough");
  EXPECT_NE(terminal().find("KQPITC"), std::string::npos) << terminal();
  EXPECT_EQ(terminal().find("KQPI8TC"), std::string::npos) << terminal();
}

TEST_F(KqTextnum, RealsWithFixedDecimalsZeroAndLimits) {
  FixedText<9> t;
  ErrorText e;
  rtoch(0.0f, 2, text_out(t), e);
  // A zero is marked by an asterisk in the ninth column, which stays blank for the nonzero values
  // in the next test. The number itself is right-aligned in the first eight.
  EXPECT_EQ(t.view(), "    0.00*");
  EXPECT_EQ(run_end_status([&] { rtoch(1.0f, 7, text_out(t), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-NDEC too large");
  EXPECT_EQ(run_end_status([&] { rtoch(1.0f, -1, text_out(t), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-NDEC too small");
}

// Needs the formatted-output engine (base/fio/format); skipped until it writes "(F8.2)".
TEST_F(KqTextnum, RealsWithFixedDecimalsThroughTheFormatEngine) {
  char probe[4];
  const fio::OutItem one = 1.0f;
  // A nonzero return means the probe could not be written, and the test is then skipped instead of
  // failing in every row.
  if (fio::write_internal("(F4.1)", std::span<const fio::OutItem>(&one, 1), std::span<char>(probe, 4)) != 0)
    GTEST_SKIP() << "formatted output not available yet";
  // Eight columns hold the number. 123456.0 just fills them, while 1234567.0 would need nine and
  // so changes to the exponent form, still with the requested decimals.
  const struct {
    float value;
    std::int32_t ndec;
    std::string_view text;  // 9 characters
  } cases[] = {{12.34f, 2, "   12.34 "}, {-1.5f, 1, "    -1.5 "}, {123456.0f, 1, "123456.0 "}, {1234567.0f, 1, " 0.1E+07 "}, {1.0e20f, 2, "0.10E+21 "}};
  for (const auto& c : cases) {
    FixedText<9> t;
    ErrorText e;
    rtoch(c.value, c.ndec, text_out(t), e);
    EXPECT_EQ(t.view(), FixedText<9>(c.text).view()) << c.value;
  }
}

TEST_F(KqTextnum, NumberLines) {
  FixedText<10> line;
  std::int32_t chleft = 10;
  bool room = false;
  ErrorText e;
  prnumc(12345, 1, 10, chleft, text_out(line), room, e);
  EXPECT_TRUE(room);
  EXPECT_EQ(chleft, 5);
  // Line and remaining count are saved together, so the refused number below starts from the same
  // state as the accepted 67.
  FixedText<10> copy = line;
  std::int32_t left2 = chleft;
  prnumc(67, 1, 10, chleft, text_out(line), room, e);
  EXPECT_TRUE(room);
  // The separator and 67 take 4 of the 5 remaining characters, which leaves 1.
  EXPECT_EQ(chleft, 1);
  EXPECT_EQ(line, "12345, 67");
  // A comma, a blank and 678 would fill the 5 free characters exactly, yet the number is refused:
  // no column would remain for a following comma. The separator has already been added by then, so
  // the count drops by 2 to 3 and the line ends in a comma, ready to be printed before a new line
  // is begun.
  prnumc(678, 1, 10, left2, text_out(copy), room, e);
  EXPECT_FALSE(room);
  EXPECT_EQ(left2, 3);
  EXPECT_EQ(copy, "12345,");
  FixedText<20> r;
  std::int32_t rl = 20;
  prdshc(1, 5, 20, rl, text_out(r), room, e);
  EXPECT_TRUE(room);
  prdshc(12, 14, 20, rl, text_out(r), room, e);
  EXPECT_EQ(r, "1 - 5, 12 - 14");
  // The first range takes 5 of 20 characters and the second, with its separator, 9 more, which
  // leaves 6.
  EXPECT_EQ(rl, 6);
  prdshc(100, 200, 20, rl, text_out(r), room, e);
  EXPECT_FALSE(room);
  EXPECT_EQ(r, "1 - 5, 12 - 14,");
  // Only the comma is counted when a range is refused, so 6 becomes 5; prnumc above also counts
  // the blank after it.
  EXPECT_EQ(rl, 5);
}

TEST_F(KqTextnum, ReplaceCharacter) {
  FixedText<10> s("a.b.c");
  ErrorText e;
  kqrcst(text_out(s), ".", "/", e);
  EXPECT_EQ(s, "a/b/c");
  FixedText<4> blanks;
  kqrcst(text_out(blanks), " ", "x", e);
  // In an all-blank text only the first blank is replaced, although both dots were replaced above.
  // The view is compared because equality with a shorter text ignores trailing blanks.
  EXPECT_EQ(blanks.view(), "x   ");
  EXPECT_EQ(run_end_status([&] { kqrcst(text_out(s), "ab", "x", e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Expect InChar and OutChar to be single characters");
}

}  // namespace
