// The string type: construction, comparison, slicing, sharing, integer text, searches, hash.
#include <gtest/gtest.h>

#include "base/core/console.hpp"
#include "base/text/m_str.hpp"
#include "base/core/run_end.hpp"

using namespace m_str;

namespace {
// Runs f, expecting the module's own stop with the message; returns what was written.
template <typename F>
void expect_mstr_stop(F f, const std::string& message) {
  // Declared before the scoped console so that it outlives it. Everything f writes lands here and
  // can be searched after the stop has unwound f.
  console::CapturingConsole cap;
  console::ScopedConsole use(cap);
  try {
    f();
    ADD_FAILURE() << "no stop for " << message;
  } catch (const RunEnd& e) {
    EXPECT_EQ(e.status, 1);
    // The match runs from the banner to the newline after the message, so a stop whose text goes
    // on past the expected words fails, and so does one that differs only in case.
    EXPECT_NE(cap.out.find(" %%INTERNAL ERROR FROM m_str%%\n " + message + "\n"), std::string::npos) << cap.out;
  }
}
}  // namespace

TEST(Str, ExactLengthAndComparisons) {
  const str ab3 = str_from_line_char("ab   ");
  EXPECT_EQ(ilen(ab3), 5);
  EXPECT_FALSE(ab3 == str_from_line_char("ab"));
  EXPECT_TRUE(str("Total") == str("TOTAL"));
  // Equality ignores case but ordering does not. The second characters decide here, 'O' (79)
  // before 'o' (111), so two texts can be equal and still ordered; a sort by < may separate texts
  // that == joins.
  EXPECT_TRUE(str("TOTAL") < str("Total"));
  EXPECT_TRUE(str("ab") < str("abc"));
  EXPECT_TRUE(str("ab") <= str("ab"));
  EXPECT_FALSE(str("ab") < str("ab"));
  EXPECT_FALSE(equals_str_char(str("ab"), "ab "));
  EXPECT_TRUE(str("") == str(""));
  EXPECT_TRUE(str("") < str("a"));
  // 0xE9 counts as 233, above 'z' at 122. Compared as signed char it would be -23 and sort first.
  EXPECT_TRUE(str("\xe9") > str("z"));  // raw unsigned codes
  EXPECT_TRUE(nequals(str("a"), str("b")));
  EXPECT_TRUE(greater_eq(str("b"), str("b")));
  // Not-equal against plain text, either side: case-blind, trailing blanks counted.
  EXPECT_FALSE(nequals_str_char(str("Ab"), "aB"));
  EXPECT_TRUE(nequals_str_char(str("ab"), "ab "));
  EXPECT_FALSE(nequals_char_str("TOTAL", str("total")));
  EXPECT_TRUE(nequals_char_str("a", str("b")));
}

// A copy of a str is a text of its own; a str copied onto itself keeps its text.
TEST(Str, CopiesOfAStr) {
  str from("abc");
  str to("old");
  str_to_str(to, from);
  EXPECT_EQ(to.view(), "abc");
  from = str("xyz");
  EXPECT_EQ(to.view(), "abc");
  str_to_str(to, to);
  EXPECT_EQ(to.view(), "abc");
  // Copying onto itself must neither lose the text nor count a second holder.
  EXPECT_EQ(to.ref_count, 1);
  // Into an array: a one-element array takes the value, a longer one only empty texts.
  str one[1];
  str_to_str_vec(one, str("v"));
  EXPECT_EQ(one[0].view(), "v");
  str two[2] = {str("p"), str("q")};
  str_to_str_vec(two, str("v"));
  EXPECT_EQ(ilen(two[0]), 0);
  EXPECT_EQ(ilen(two[1]), 0);
}

TEST(Str, AssignmentToTextAndSlices) {
  const str s("abcdefg");
  FixedText<4> four;
  str_to_char(four, s);
  EXPECT_EQ(four.view(), "abcd");
  FixedText<10> ten;
  str_to_char(ten, s);
  EXPECT_EQ(ten.view(), "abcdefg   ");
  const str five("abcde");
  // Bounds are 1-based and inclusive. Positions 3 to 10 make eight characters, and the five past
  // the end of the text come back as blanks instead of shortening the result.
  EXPECT_EQ(slice(five, 3, 10).view(), "cde     ");
  // A last position below the first gives an empty text, not a stop.
  EXPECT_EQ(ilen(slice(five, 4, 3)), 0);
  EXPECT_EQ(slice(five, 2).view(), "bcde");
  EXPECT_EQ(ilen(str_trim(str("   "))), 0);
  // Only trailing blanks are dropped: of six characters the blank inside counts, which leaves
  // four.
  EXPECT_EQ(ilen_trim(str("ab b  ")), 4);
  EXPECT_EQ(ilen_trim(str("a b  ")), 3);
  EXPECT_EQ(upper(str("aZ9")).view(), "AZ9");
  EXPECT_EQ(lower(str("aZ\xc9")).view(), "az\xc9");  // only unaccented letters change
}

TEST(Str, ArraysOfTextAndStr) {
  const FixedText<2> texts[] = {FixedText<2>("ab"), FixedText<2>("c")};
  str joined;
  // Each element gives its full declared width, so "c" brings its padding blank along: "ab" + "c
  // ".
  char_vec_to_str<2>(joined, texts);
  EXPECT_EQ(joined.view(), "abc ");
  FixedText<3> chars[4];
  // One character goes to each element, padded to the element's width; elements beyond the text's
  // length become blank.
  str_to_char_vec<3>(chars, str("xy"));
  EXPECT_EQ(chars[0].view(), "x  ");
  EXPECT_EQ(chars[1].view(), "y  ");
  EXPECT_TRUE(chars[2].blank());
  const str parts[] = {str("a"), str("bc")};
  // Unlike fixed-width elements, these carry their own lengths, so no padding comes between them.
  str_vec_to_str(joined, parts);
  EXPECT_EQ(joined.view(), "abc");
  EXPECT_EQ(ilen_str_vec(parts), 3);
  str one[1];
  char_to_str_vec(one, "v");
  EXPECT_EQ(one[0].view(), "v");
}

TEST(Str, ConcatenationAndUnsetOperands) {
  const str empty("");
  EXPECT_EQ((str("ab") + empty).view(), "ab");
  EXPECT_EQ((str("ab") + "cd ").view(), "abcd ");
  EXPECT_EQ(("x" + str("y")).view(), "xy");
  // A default-made str is unset, which is not the same as empty: joining "" is fine, while joining
  // an unset text stops, and the message tells which side was unset.
  str unset;
  EXPECT_FALSE(unset.is_set());
  expect_mstr_stop([&] { (void)(unset + str("a")); }, "first entry on string concatination not initialized");
  expect_mstr_stop([&] { (void)(str("a") + unset); }, "second entry on string concatination not initialized");
  str s("abc");
  str_destroy(s);
  EXPECT_FALSE(s.is_set());
  // The length of an unset text is 0; asking for it does not stop.
  EXPECT_EQ(ilen(s), 0);
}

TEST(Str, RetainAndRelease) {
  str* owner = new str("shared");
  str* second = nullptr;
  // Both pointers now name one object and the count lives in it, so a release through either one
  // is seen through the other. Only the last release sets its pointer to null.
  str_retain(second, owner);
  EXPECT_EQ(owner->ref_count, 2);
  str_release(owner);
  ASSERT_NE(owner, nullptr);  // other holders remain: the pointer is left unchanged
  EXPECT_EQ(second->ref_count, 1);
  str_release(second);
  EXPECT_EQ(second, nullptr);
  str copy = str("x");
  EXPECT_EQ(copy.ref_count, 1);
}

struct IntCase {
  std::int32_t value;
  const char* format;  // nullptr: none
  const char* expected;
};

TEST(StrFromInt, Table) {
  // The digits after the point are a minimum count filled with zeros, and the width pads with
  // blanks on the left: -5 under "I4.2" becomes "-05", then " -05". Without a width nothing is
  // padded, and a closing parenthesis after the format is accepted.
  const IntCase cases[] = {
      {0, nullptr, "0"},        {0, "I4.4", "0000"},         {-7, "I3", " -7"},
      {-123, "I3", "-123"},     {42, nullptr, "42"},         {-42, nullptr, "-42"},
      {42, "I4.4", "0042"},     {7, "I10", "         7"},    {5, "I.2", "05"},
      {-5, "I4.2", " -05"},     {12, "I", "12"},             {3, "I5)", "    3"},
      {-2147483647 - 1, nullptr, "-2147483648"}, {2147483647, nullptr, "2147483647"},
  };
  for (const auto& c : cases) {
    // A null format must not reach string_view, whose constructor reads the characters, so that
    // case calls without the argument.
    const str r = c.format ? str_from_int(c.value, std::string_view(c.format)) : str_from_int(c.value);
    EXPECT_EQ(r.view(), c.expected) << c.value << " " << (c.format ? c.format : "(none)");
  }
}

TEST(StrFromInt, BadFormatsStop) {
  // Five digits do not fit a width of 3. Integers stop here, where a real too wide for its field
  // gives asterisks.
  expect_mstr_stop([] { (void)str_from_int(12345, std::string_view("I3")); }, "too short for int");
  expect_mstr_stop([] { (void)str_from_int(1, std::string_view("I2.5")); }, "BAD format");
  expect_mstr_stop([] { (void)str_from_int(1, std::string_view("X5")); }, "format needs integer str_from_int");
  expect_mstr_stop([] { (void)str_from_int(1, std::string_view("I4.4ab")); }, "Bad format");
  expect_mstr_stop([] { (void)str_from_int(1, std::nullopt, std::string_view("I4")); }, "NYI");
}

TEST(Str, RepeatUnquoteBool) {
  EXPECT_EQ((str("=") * 5).view(), "=====");
  EXPECT_EQ(ilen(str("ab") * 0), 0);
  EXPECT_EQ(ilen(-1 * str("ab")), 0);
  EXPECT_EQ((2 * str("ab")).view(), "abab");
  // Starts with old text, so the empty results below show that the output was overwritten and not
  // just left alone.
  str out("stale");
  unquote_string(str("'"), out);
  EXPECT_EQ(ilen(out), 0);
  // Quotes that do not match give an empty text, while a text without quotes passes through
  // unchanged.
  unquote_string(str("'abc\""), out);
  EXPECT_EQ(ilen(out), 0);
  unquote_string(str("abc"), out);
  EXPECT_EQ(out.view(), "abc");
  unquote_string(str("\"a b\""), out);
  EXPECT_EQ(out.view(), "a b");
  EXPECT_EQ(str_from_bool(true).view(), "True");
  EXPECT_EQ(str_from_bool(false).view(), "False");
}

TEST(Str, HashIsCaseBlind) {
  EXPECT_EQ(joaat_hash_str(str("")), 0);
  EXPECT_EQ(joaat_hash_str(str("Header")), joaat_hash_str(str("hEADER")));
  // One-at-a-time hash of "a": a known value of the algorithm.
  EXPECT_EQ(joaat_hash_str(str("a")), 0xCA2E9442LL);
  // Hashes can pass 2147483647, as that of "a" does, so the result needs a type wider than 32
  // signed bits to stay non-negative.
  EXPECT_GE(joaat_hash_str(str("\xff\xff\xff\xff")), 0);
}

TEST(Str, Searches) {
  const str t("ababab");
  EXPECT_EQ(lindex_char(t, "ab", 2), 3);
  EXPECT_EQ(lindex_char(t, "ab"), 1);
  EXPECT_EQ(rindex_char(t, "ab"), 5);
  EXPECT_EQ(rindex_char(t, "ab", 1), -1);
  EXPECT_EQ(lindex_char(t, "abx"), -1);
  EXPECT_EQ(lindex_char(t, "b", 6), 6);
  EXPECT_EQ(rindex_char(t, "ba", 4), 4);
  EXPECT_EQ(lindex_char(str("ab"), "abc"), -1);  // text shorter than the pattern
  EXPECT_EQ(lindex_char(str("xAb"), "ab", 1, true), 2);
  EXPECT_EQ(lindex_char(str("a  b"), " b"), 3);  // trailing blanks of a text pattern count
  // The count limits the replacements, taken from the left; with the last argument true they are
  // taken from the right.
  EXPECT_EQ(replace_char_char(t, "ab", "X", 2).view(), "XXab");
  EXPECT_EQ(replace_char_char(t, "ab", "X", 1, true).view(), "ababX");
  EXPECT_EQ(replace_char_char(t, "zz", "X", 5).view(), "ababab");
}

struct RealCase {
  double value;
  bool eight_byte;
  const char* format;  // nullptr: the default "1PG15.7E2"
  const char* expected;
};

TEST(StrFromReal, Table) {
  // The default format writes magnitudes from 0.1 up to 10**7 with seven significant digits, and
  // others with an exponent and eight: 0.1 is "0.1000000", but 0.05 is "5.0000000E-02". 1234.5
  // under "F6.2" needs seven characters, so the field fills with six asterisks.
  const RealCase cases[] = {
      {2.5, false, nullptr, "2.500000"},
      {-0.25, false, nullptr, "-0.2500000"},
      {12.345, false, "F12.2", "12.35"},
      {0.00001, true, nullptr, "1.0000000E-05"},
      // As a 4-byte real 0.00001 is 9.99999975e-06: its own eight digits.
      {0.00001, false, nullptr, "9.9999997E-06"},
      {1.0, false, nullptr, "1.000000"},
      {123.4567, true, nullptr, "123.4567"},
      {0.1, true, nullptr, "0.1000000"},
      {0.0, false, nullptr, "0.000000"},
      {0.05, true, nullptr, "5.0000000E-02"},
      {1.5e8, true, nullptr, "1.5000000E+08"},
      {1.0, true, "1PG15.8E2", "1.0000000"},
      {3.14159, true, "F7.5", "3.14159"},
      {1234.5, false, "F6.2", "******"},
  };
  for (const auto& c : cases) {
    std::optional<std::string_view> f;
    if (c.format) f = c.format;
    // The cast rounds to 4 bytes before formatting, which is why 0.00001 has two expected texts.
    const str r = c.eight_byte ? str_from_re8(c.value, f) : str_from_re(static_cast<float>(c.value), f);
    EXPECT_EQ(r.view(), c.expected) << c.value << " " << (c.format ? c.format : "default");
  }
}

TEST(StrFromInt8, WidthsAreTrimmed) {
  EXPECT_EQ(str_from_int8(1234567890123LL).view(), "1234567890123");
  // Padding to the width is removed here, whereas str_from_int keeps it.
  EXPECT_EQ(str_from_int8(1234567890123LL, std::string_view("I20")).view(), "1234567890123");
  EXPECT_EQ(str_from_int8(-5, std::string_view("I4.3")).view(), "-005");
  EXPECT_EQ(str_from_int8(7, std::nullopt, std::string_view("I3")).view(), "7");
}
