// Text builders: element tuples, position and size strings, component labels, field fitting,
// number lists, position-range strings and array listings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_listings.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_fields.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using test_support::RunCapture;

// A small set table: set 1 COMM (names known: food, mnfcs, svces), set 2 REG (names known: usa,
// row), set 3 TIME (numbers only).
struct Sets {
  // The position in this list is the set number used by the tests, counted from 1: COMM is 1, REG
  // 2 and TIME 3. The other per-set lists follow the same order.
  std::vector<FixedText<12>> stnm{"COMM", "REG", "TIME"};
  // "k" makes a builder look an element up by name; "n" makes it write the element number instead.
  std::vector<FixedText<1>> stelst{"k", "k", "n"};
  // Where each set's names begin in stel, counted from 1. Element 2 of REG is at 4 + 2 - 1 = 5,
  // which is "row".
  std::vector<std::int32_t> elad{1, 4, 6};
  // The same starts in eight-byte form for kqatc3i8; the two lists must stay equal.
  std::vector<std::int64_t> elad8{1, 4, 6};
  std::vector<std::int32_t> ssz{3, 2, 4};
  // The last, blank entry is the one TIME's start of 6 points at. TIME has four elements but no
  // names, so the table ends there.
  std::vector<FixedText<12>> stel{"food", "mnfcs", "svces", "usa", "row", " "};
  TextArrayView names() const { return std::span<const FixedText<12>>(stnm); }
  TextArrayView status() const { return std::span<const FixedText<1>>(stelst); }
  TextArrayView elements() const { return std::span<const FixedText<12>>(stel); }
  FArrayView<const std::int32_t, 1> ad() const { return view(elad); }
  FArrayView<const std::int64_t, 1> ad8() const {
    // The upper bound is the fixed number of sets, so a set added to elad8 needs a new bound here;
    // view() takes its bound from the vector.
    return FArrayView<const std::int64_t, 1>(elad8.data(), {FBounds{1, 3}});
  }
  static FArrayView<const std::int32_t, 1> view(const std::vector<std::int32_t>& v) {
    // Bounds of 1 to size let set, argument and element numbers index the view directly, without
    // subtracting 1.
    return FArrayView<const std::int32_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  }
};

class TextBuilders : public RunCapture {
 protected:
  // googletest builds a new fixture object for each test, so a change one test makes to the tables
  // does not reach another.
  Sets sets;
  // Joins the captured lines into one text, so that a test can search for a fragment without
  // knowing which line holds it, or show the whole output on failure.
  std::string lines() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
};

// No arguments give "1", one argument stands without parentheses, and two or more are enclosed.
// Quotes go around names only: in the last case the 4 from TIME stays bare although quotes are
// asked for.
TEST_F(TextBuilders, ElementTuples) {
  struct Case {
    std::vector<std::int32_t> arg, argset;
    const char* sep;
    bool addquo;
    const char* want;
  };
  const Case cases[] = {
      {{}, {}, ",", false, "1"},
      {{2}, {1}, ",", false, "mnfcs"},
      {{2}, {1}, ",", true, "\"mnfcs\""},
      {{3}, {3}, ",", false, "3"},
      {{1, 1}, {1, 2}, ",", false, "(food,usa)"},
      {{1, 2, 4}, {1, 2, 3}, ",  ", true, "(\"food\",  \"row\",  4)"},
  };
  for (const auto& c : cases) {
    char out[60];
    std::int32_t l = -1;
    ErrorText e;
    const auto n = static_cast<std::int32_t>(c.arg.size());
    std::vector<std::int32_t> a = c.arg, s = c.argset;
    // The calls declare room for 4 arguments, so both lists are filled up to 4 while n still holds
    // the real count. The fill values must not show in the result.
    a.resize(4, 0);
    s.resize(4, 1);
    // In the last case argument 1 reads name 1 + 1 - 1 = 1 (food), argument 2 reads 4 + 2 - 1 = 5
    // (row), and argument 3 is written as 4 because its set has status "n".
    kqatc2(n, 4, Sets::view(a), Sets::view(s), 3, sets.status(), sets.ad(), 6, sets.elements(), c.sep, c.addquo, out,
           l, e);
    // The buffer is not initialised, so just the l characters reported as written are compared.
    EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(l)), c.want);
  }
  // A blank element name shows as one blank; a field too short stops.
  std::vector<FixedText<12>> blank{" "};
  std::vector<FixedText<1>> known{"k"};
  // One list holding a single 1 serves as the element number, the set number and the start of the
  // set's names.
  std::vector<std::int32_t> one{1};
  char out[10];
  std::int32_t l = 0;
  ErrorText e;
  kqatc2(1, 1, Sets::view(one), Sets::view(one), 1, std::span<const FixedText<1>>(known), Sets::view(one), 1,
         std::span<const FixedText<12>>(blank), ",", true, out, l, e);
  EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(l)), "\" \"");
  // "(food,usa)" needs 10 characters, so 5 cannot hold it.
  char tiny[5];
  std::vector<std::int32_t> a{1, 1}, s{1, 2};
  EXPECT_EQ(status_of([&] {
              kqatc2(2, 2, Sets::view(a), Sets::view(s), 3, sets.status(), sets.ad(), 6, sets.elements(), ",", false,
                     tiny, l, e);
            }),
            4);
  EXPECT_EQ(e.trimmed(), "E-CHAR too short");
}

TEST_F(TextBuilders, TuplesWithEightBytePositionsAndGivenNames) {
  // The third position is above 2147483647, the largest four-byte integer, so it would be changed
  // if it passed through one on the way to the text.
  const std::int64_t pos[15] = {2, 7, 3000000000LL};
  const std::int32_t argset[15] = {1, 3, 3};
  std::vector<FixedText<12>> given{"y2021", "x"};
  // TIME has status "e" here instead of "n": its arguments take their text from the given names,
  // not from stel or their own position.
  std::vector<FixedText<1>> st{"k", "k", "e"};
  char out[80];
  std::int32_t l = 0;
  ErrorText e;
  kqatc3i8(3, pos, true, argset, 3, std::span<const FixedText<1>>(st), sets.ad8(), 6, 12, sets.elements(), ",", false,
           true, std::span<const FixedText<12>>(given), out, l, e);
  // Argument 1 is looked up as element 2 of COMM. Arguments 2 and 3 both belong to TIME and take
  // the given names in turn, so 7 and 3000000000 do not appear.
  EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(l)), "(mnfcs,y2021,x)");
  // With the first flag false, all three positions are written as plain numbers, whatever the
  // status of their sets.
  kqatc3i8(3, pos, false, argset, 3, std::span<const FixedText<1>>(st), sets.ad8(), 6, 12, sets.elements(), ",", false,
           true, std::span<const FixedText<12>>(given), out, l, e);
  EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(l)), "(2,7,3000000000)");
  // Names are wanted again, but the flag before the given names is now false, which makes an "e"
  // set a reason to stop.
  EXPECT_EQ(status_of([&] {
              kqatc3i8(3, pos, true, argset, 3, std::span<const FixedText<1>>(st), sets.ad8(), 6, 12, sets.elements(),
                       ",", false, false, std::span<const FixedText<12>>(given), out, l, e);
            }),
            4);
  EXPECT_EQ(e.trimmed(), "E-STELST=\"e\" not allowed here");
}

TEST_F(TextBuilders, PositionStrings) {
  struct Case {
    std::vector<std::int32_t> stn, eln;
    const char* want;
  };
  // A zero in eln shows the set's name, a positive value one element, and a negative value a "%"
  // item. Those items are numbered by their own count, not by their place or value: -5 and -1
  // become %1 and %2, and a lone -1 in third place is %1. Element names are quoted, numbers are
  // not.
  const Case cases[] = {{{1, 2}, {0, 0}, "(COMM,REG)"},
                        {{1, 2}, {-5, -1}, "(%1,%2)"},
                        {{1, 2, 2}, {0, 1, -1}, "(COMM,\"usa\",%1)"},
                        {{3, 1}, {4, 3}, "(4,\"svces\")"}};
  for (const auto& c : cases) {
    char out[40];
    std::int32_t l = 0;
    ErrorText e;
    const auto n = static_cast<std::int32_t>(c.stn.size());
    kqses3(n, ",", n, c.stn, c.eln, 3, sets.names(), sets.status(), sets.ad(), 6, sets.elements(), out, l, e);
    EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(l)), c.want);
  }
  // "(COMM,REG)" takes 10 characters, two more than this field has.
  char out[8];
  std::int32_t l = 0;
  ErrorText e;
  const std::vector<std::int32_t> stn{1, 2}, eln{0, 0};
  EXPECT_EQ(status_of([&] {
              kqses3(2, ",", 2, stn, eln, 3, sets.names(), sets.status(), sets.ad(), 6, sets.elements(), out, l, e);
            }),
            4);
  EXPECT_EQ(e.trimmed(), "E-SECH too small");
}

TEST_F(TextBuilders, SizeStrings) {
  char out[20];
  // An acdim of -1 asks kqcxsz3 to work out the number of dimensions itself and hand it back.
  std::int32_t l = 0, acdim = -1;
  ErrorText e;
  const std::int32_t s1[] = {3, 1, 4, 1, 1};
  kqcxsz3(acdim, 5, s1, out, l, e);
  // The trailing ones are dropped, but the 1 between 3 and 4 stays, because a later size is larger
  // than 1. That leaves three dimensions.
  EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(l)), "3x1x4");
  EXPECT_EQ(acdim, 3);
  const std::int32_t ones[] = {1, 1, 1};
  // The call above replaced the -1 with 3, so it is set again before the next count. When all
  // sizes are 1, one dimension is kept.
  acdim = -1;
  kqcxsz3(acdim, 3, ones, out, l, e);
  EXPECT_EQ(std::string_view(out, 1), "1");
  EXPECT_EQ(acdim, 1);
  // Zero dimensions read as "1" whatever sizes are passed; with 2, just the first two of the seven
  // are used.
  kqcxsz(0, {5, 6, 7, 1, 1, 1, 1}, out, l, e);
  EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(l)), "1");
  kqcxsz(2, {5, 6, 7, 1, 1, 1, 1}, out, l, e);
  EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(l)), "5x6");
  // The dimension count is refused before any size matters, so an empty list is enough here.
  EXPECT_EQ(status_of([&] { kqcxsz(8, {}, out, l, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Cannot handle ACDIM>7. Use KQCXSZ3 instead?");
  EXPECT_EQ(status_of([&] { kqcxsz(-1, {}, out, l, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-ACDIM is out of range");
}

TEST_F(TextBuilders, ComponentNumbersAndLabels) {
  const std::vector<std::int32_t> sizes{3, 4};
  struct Case {
    std::int32_t cmpno, a1, a2;
  };
  // The first argument varies fastest: component = a1 + 3 * (a2 - 1). Component 4 is therefore
  // (1,2), component 2 is (2,1), and component 12 is the last one, (3,4).
  for (const Case c : {Case{1, 1, 1}, Case{4, 1, 2}, Case{12, 3, 4}, Case{2, 2, 1}}) {
    std::vector<std::int32_t> arg(2, 0);
    ErrorText e;
    kqcnta(c.cmpno, 2, 2, Sets::view(sizes), FArrayView<std::int32_t, 1>(arg.data(), {FBounds{1, 2}}), e);
    EXPECT_EQ(arg, (std::vector<std::int32_t>{c.a1, c.a2})) << c.cmpno;
  }
  std::vector<std::int32_t> arg(2, 0);
  ErrorText e;
  // Sizes 3 and 4 give 12 components, so 13 is the first number out of range. The values behind
  // the stop are also written to the terminal.
  EXPECT_EQ(status_of([&] {
              kqcnta(13, 2, 2, Sets::view(sizes), FArrayView<std::int32_t, 1>(arg.data(), {FBounds{1, 2}}), e);
            }),
            4);
  EXPECT_EQ(e.trimmed(), "E-CMPNO too big");
  EXPECT_NE(lines().find("CMPNO=13, NARG=2, N1="), std::string::npos);

  // Variables: p (no arguments), qo(COMM,REG), x(TIME); their sets follow one another in vcstn.
  std::vector<FixedText<20>> vcnam{"p", "qo", "x"};
  // The sets of a variable start after those of the variables before it: p uses none, qo takes
  // entries 1 and 2, and x takes entry 3. The zeros are unused room.
  const std::vector<std::int32_t> vcnind{0, 2, 1}, vcstn{1, 2, 3, 0, 0, 0};
  // Taking the buffer as a span lets the same helper serve the roomy field and the one that is too
  // small.
  auto label = [&](std::int32_t v, std::int32_t cmp, std::span<char> out) {
    std::int32_t l = 0;
    ErrorText err;
    kqcta2(v, cmp, 3, 3, std::span<const FixedText<20>>(vcnam), Sets::view(vcnind), 2, Sets::view(vcstn), 3,
           sets.status(), Sets::view(sets.ssz), sets.ad(), 6, sets.elements(), ",", false, out, l, err);
    return std::string(out.data(), static_cast<std::size_t>(l));
  };
  char out[40];
  EXPECT_EQ(label(1, 1, out), "p");
  // COMM has 3 elements, so component 5 = 2 + 3 * (2 - 1): element 2 of COMM and element 2 of REG.
  EXPECT_EQ(label(2, 5, out), "qo(mnfcs,row)");
  EXPECT_EQ(label(3, 3, out), "x(3)");
  // The label "qo(mnfcs,row)" has 13 characters and cannot fit in 6.
  char tiny[6];
  EXPECT_EQ(status_of([&] { label(2, 5, tiny); }), 4);
}

TEST_F(TextBuilders, FieldFitting) {
  struct Case {
    char posch;
    const char* in;
    int w;
    char ell;
    const char* want;
  };
  // Text longer than the field loses characters to two dots, placed left, right or centre by ell.
  // With 'd' the part from the decimal point is kept: ".6789" and the dots take 7 of 8 places,
  // leaving one leading digit. When 'd' cannot apply, the cut is made as for 'r'. In centring, an
  // odd spare blank goes to the right.
  const Case cases[] = {
      {'l', "abcdefghij", 8, 'l', "..efghij"}, {'l', "abcdefghij", 8, 'r', "abcdef.."},
      {'l', "abcdefghij", 8, 'c', "abc..hij"}, {'l', "12345.6789", 8, 'd', "1...6789"},
      {'c', "abc", 8, 'r', "  abc   "},      {'r', "abc", 8, 'r', "     abc"},
      {'l', "abc", 8, 'r', "abc     "},      {'c', "abcdefgh", 8, 'r', "abcdefgh"},
      {'l', "abcd", 3, 'r', "a.."},          {'l', "abcd", 3, 'c', "a.."},
      {'l', "abcdefghij", 8, 'd', "abcdef.."},  // no point with three characters after it
      {'l', "a.bcdefghij", 8, 'd', "a.bcde.."},  // a suffix longer than w - 3
  };
  for (const auto& c : cases) {
    // Filled with '#' so that a position the routine fails to blank shows up in the comparison.
    std::string out(static_cast<std::size_t>(c.w), '#');
    ErrorText e;
    kqptcs2(c.posch, c.in, std::span<char>(out.data(), out.size()), c.ell, e);
    EXPECT_EQ(out, c.want) << c.in << " " << c.posch << c.ell;
  }
  // Width 3 is the smallest accepted, one character and two dots. Width 2 is refused even for "x",
  // which would fit.
  char two[2];
  ErrorText e;
  EXPECT_EQ(status_of([&] { kqptcs2('l', "x", two, 'r', e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-WIDTH too small");
  char f[8];
  EXPECT_EQ(status_of([&] { kqptcs2('x', "x", f, 'r', e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected POSCH");
}

TEST_F(TextBuilders, NumberLists) {
  char line[80];
  bool islast = false;
  // These carry the open range and the line's fill from one kqlstc call to the next, so the same
  // variables must be passed throughout a list.
  std::int32_t last = 0, rngst = 0, curend = 0;
  ErrorText e;
  for (const std::int32_t n : {1, 2, 3, 5, 7, 8}) kqlstc(0, 80, line, true, n, islast, last, rngst, curend, e);
  // The closing call brings no number (its 0 is not listed). It is needed because the range 7-8 is
  // still open and the line has not yet been written.
  kqlstc(0, 80, line, false, 0, islast, last, rngst, curend, e);
  EXPECT_EQ(cap.terminal, std::vector<std::string>{"  1-3, 5, 7-8"});
  EXPECT_EQ(curend, 0);
  EXPECT_FALSE(islast);

  // kqlspr wraps: a full line ends with "," and the next begins with the item.
  cap.terminal.clear();
  char l2[20];
  std::int32_t end = 0;
  kqlspr(0, l2, 14, end, 1, 5, false, e);
  // A range with equal ends is written as the single number 7.
  kqlspr(0, l2, 14, end, 7, 7, false, e);
  EXPECT_EQ(std::string_view(l2, static_cast<std::size_t>(end)), " 1-5, 7");
  kqlspr(0, l2, 14, end, 9, 12, false, e);
  EXPECT_TRUE(cap.terminal.empty());
  // " 1-5, 7, 9-12" fills 13 of the 14 columns. Adding ", 20" would need 17, so the next call puts
  // a comma in column 14, writes the line and starts a new one.
  EXPECT_EQ(end, 13);
  // The last flag writes out the unfinished line as well and sets end back to 0.
  kqlspr(0, l2, 14, end, 20, 20, true, e);
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{"  1-5, 7, 9-12,", " 20"}));
  EXPECT_EQ(end, 0);
}

TEST_F(TextBuilders, PositionRanges) {
  struct Case {
    std::vector<std::int32_t> s, n;
    int width;
    const char* want;  // nullptr: stops
  };
  // Each pair is a start and a count: 1 with 10 gives 1-10, and a count of 1 gives the start
  // alone. A start of -1 gives a numbered "%" item, and a count of 0 gives "0" whatever the start.
  // "(1-10, 4, %1)" has exactly 13 characters, so width 13 passes and 12 stops.
  const Case cases[] = {{{3}, {1}, 20, "(3)"},
                        {{1, 4, -1}, {10, 1, 5}, 20, "(1-10, 4, %1)"},
                        {{-1, -1, 2}, {5, 5, 1}, 20, "(%1, %2, 2)"},
                        {{7}, {0}, 20, "(0)"},
                        {{1, 4, -1}, {10, 1, 5}, 13, "(1-10, 4, %1)"},
                        {{1, 4, -1}, {10, 1, 5}, 12, nullptr}};
  for (const auto& c : cases) {
    std::string out(static_cast<std::size_t>(c.width), '#');
    std::int32_t l = 0;
    ErrorText e;
    const int status = status_of([&] {
      kqcpsz2(static_cast<std::int32_t>(c.s.size()), static_cast<std::int32_t>(c.s.size()), c.s, c.n,
              std::span<char>(out.data(), out.size()), l, e);
    });
    if (c.want) {
      // status_of gives -1 when the call returns without stopping.
      EXPECT_EQ(status, -1);
      EXPECT_EQ(out.substr(0, static_cast<std::size_t>(l)), c.want);
      // Comparing the whole field shows that the '#' characters after the text were replaced with
      // blanks.
      EXPECT_EQ(trim_right(out), c.want);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(e.trimmed(), "E-CHAR not long enough");
    }
  }
  std::string out(20, ' ');
  std::int32_t l = 0;
  ErrorText e;
  const std::int64_t s8[] = {3000000000LL}, n8[] = {1};
  kqcpsz3(1, 1, s8, n8, std::span<char>(out.data(), out.size()), l, e);
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(l)), "(3000000000)");
  EXPECT_EQ(status_of([&] { kqcpsz(8, {}, {}, std::span<char>(out.data(), out.size()), l, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Cannot handle ACDIM>7. Use KQCPSZ2 instead?");
  // A negative count is a different failure from a short field: it stops with status 4, not 1.
  const std::int32_t bad_s[] = {1}, bad_n[] = {-1};
  EXPECT_EQ(status_of([&] { kqcpsz2(1, 1, bad_s, bad_n, std::span<char>(out.data(), out.size()), l, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected SizeArray value");
}

// A line as the terminal shows it: one blank in front, no trailing blanks.
std::string shown(const std::string& s) {
  std::string t(" ");
  t += trim_right(s);
  return t;
}
// The value field of 1PG15.8E2 for a whole number 1..9.
std::string g15(int k) { return "  " + std::to_string(k) + ".0000000    "; }

TEST_F(TextBuilders, ListingsWithoutLabels) {
  const std::vector<float> v{1, 2, 3, 4, 5, 6, 7};
  ErrorText e;
  kqtoar('t', 0, 7, v, 1, 7, 1, e);
  ASSERT_EQ(cap.terminal.size(), 2u);
  // Five fields of 15 characters with a blank between them make 79, so the seven values split into
  // 5 and 2.
  EXPECT_EQ(cap.terminal[0], shown(g15(1) + " " + g15(2) + " " + g15(3) + " " + g15(4) + " " + g15(5)));
  EXPECT_EQ(cap.terminal[1], shown(g15(6) + " " + g15(7)));
  cap.terminal.clear();
  const std::vector<std::int32_t> iv{12, -3, 456};
  kqtoai('t', 0, 3, iv, 1, 3, 1, e);
  EXPECT_EQ(cap.terminal, std::vector<std::string>{"   12  -3  456"});
  cap.terminal.clear();
  // 'u' gives the same layout as 't'. A jump of -1 starting at 3 lists elements 3, 2, 1.
  kqtoai('u', 0, 3, iv, 3, 3, -1, e);  // downwards
  EXPECT_EQ(cap.terminal, std::vector<std::string>{"   456  -3  12"});
  cap.terminal.clear();
  // An output letter of 'x' writes nothing and does not stop the run.
  kqtoai('x', 0, 3, iv, 1, 3, 1, e);
  EXPECT_TRUE(cap.terminal.empty());
  const std::vector<double> dv{0.5};
  // The flag before each array says whether it is listed; the single and integer arrays are
  // switched off and can be empty.
  kqtoardi('t', 0, false, 1, {}, true, 1, dv, false, 1, {}, 1, 1, 1, e);
  EXPECT_EQ(cap.terminal, std::vector<std::string>{"   0.50000000000"});
}

TEST_F(TextBuilders, ListingBoundsAreCheckedAtBothEnds) {
  const std::vector<float> v{1, 2, 3};
  struct Case {
    std::int32_t start, number, jump;
  };
  // The last element is start + (number - 1) * jump. The three cases fail at a start of 0, at a
  // last element of 4 in an array of 3, and at a last element of 0 when going down.
  for (const Case c : {Case{0, 1, 1}, Case{2, 3, 1}, Case{2, 3, -1}}) {
    cap.terminal.clear();
    ErrorText e;
    EXPECT_EQ(status_of([&] { kqtoar('t', 0, 3, v, c.start, c.number, c.jump, e); }), 4);
    EXPECT_EQ(e.trimmed(), "E-Bounds problem, SingleArray case");
    EXPECT_NE(lines().find("DimSingleArray=3"), std::string::npos);
  }
  // The other two kinds name their own array.
  const std::vector<double> dv{1, 2};
  const std::vector<std::int32_t> iv{1, 2};
  struct Kind {
    bool dbl;
    const char* dim_line;
    const char* message;
  };
  for (const Kind k : {Kind{true, "DimDoubleArray=2", "E-Bounds problem, DoubleArray case"},
                       Kind{false, "DimIntArray=2", "E-Bounds problem, IntArray case"}}) {
    test_support::fresh_run_state();
    cap.terminal.clear();
    ErrorText e;
    // Both arrays are passed, but one flag is on at a time, and it decides which array is named.
    // Start 2 with 2 values ends at 3, beyond the 2 elements.
    EXPECT_EQ(status_of([&] { kqtoardi('t', 0, false, 1, {}, k.dbl, 2, dv, !k.dbl, 2, iv, 2, 2, 1, e); }), 4);
    EXPECT_EQ(e.trimmed(), k.message);
    EXPECT_NE(lines().find("START=2, FINISH=3"), std::string::npos) << lines();
    EXPECT_NE(lines().find(k.dim_line), std::string::npos) << lines();
  }
}

TEST_F(TextBuilders, LabelledListings) {
  const std::vector<float> v{1, 2, 3, 4, 5, 6, 7};
  ErrorText e;
  // Columns over TIME (numbers) and the row at element 2 of REG (names known).
  kqoare('t', 0, 7, v, 1, 7, 1, true, true, false, '1', "2", 2, 2, 3, 3, sets.status(), sets.ad(), 6,
         sets.elements(), e);
  // A blank line, then a label line and a value line for each group of four values: 1 + 2 * 2 = 5
  // lines for seven values.
  ASSERT_EQ(cap.terminal.size(), 5u) << lines();
  EXPECT_EQ(cap.terminal[0], " ");
  EXPECT_EQ(cap.terminal[1], " ! %2=      1              2               3               4");
  std::string row1 = " ";
  for (int k = 1; k <= 3; ++k) row1 += g15(k) + " ";
  row1 += "  4.0000000    ! %1=row";  // the row comment right after the fourth value field
  EXPECT_EQ(cap.terminal[2], row1);
  EXPECT_EQ(cap.terminal[3], " ! %2=      5              6               7");
  // The row comment stands on the first value line only, while the column numbers carry on at 5.
  EXPECT_EQ(cap.terminal[4], shown(g15(5) + " " + g15(6) + " " + g15(7)));
  // A short row gets column labels only when it begins a matrix; names where they are known.
  cap.terminal.clear();
  kqoare('t', 0, 7, v, 1, 2, 1, true, true, false, '1', "2", 2, 2, 1, 3, sets.status(), sets.ad(), 6,
         sets.elements(), e);
  EXPECT_EQ(cap.terminal.size(), 1u);
  cap.terminal.clear();
  // The third flag marks the start of a matrix, so even two values get the blank line and the
  // labels. The row is now element 4 of TIME, shown by number, and the columns run over COMM,
  // shown by name.
  kqoare('t', 0, 7, v, 1, 2, 1, true, true, true, '1', "2", 3, 4, 1, 3, sets.status(), sets.ad(), 6,
         sets.elements(), e);
  ASSERT_EQ(cap.terminal.size(), 3u);
  EXPECT_EQ(cap.terminal[1], " ! %2=food            mnfcs");
  EXPECT_NE(cap.terminal[2].find("! %1=4"), std::string::npos);
}

TEST_F(TextBuilders, TextArrays) {
  std::vector<FixedText<6>> a{"one", "two", "three"};
  ErrorText e;
  // Start 2 with 2 entries lists "two" and "three", one to a line. A number of 0 lists nothing,
  // and start 3 with 2 entries would pass the end.
  kqtoac('t', 0, 3, std::span<const FixedText<6>>(a), 2, 2, e);
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{" two", " three"}));
  cap.terminal.clear();
  kqtoac('t', 0, 3, std::span<const FixedText<6>>(a), 1, 0, e);
  EXPECT_TRUE(cap.terminal.empty());
  EXPECT_EQ(status_of([&] { kqtoac('t', 0, 3, std::span<const FixedText<6>>(a), 3, 2, e); }), 4);
}

// The depth of the call-information stack when a routine stops the run, seen from the stop's
// special handling.
std::int32_t depth_at_stop = -1;
// The hook has no result to hand back, so the depth goes into a variable the test can read
// afterwards.
void record_depth(std::string_view, ErrorText&) { depth_at_stop = kq_callinfo::depth(); }

TEST_F(TextBuilders, FramesOnTheCallStackWhenARoutineStops) {
  // The cases below capture these locals by reference and run later, in the loop, so they must
  // stay in this scope.
  char out[40], tiny[3];
  std::int32_t l = 0;
  ErrorText e;
  const std::vector<float> v{1, 2, 3};
  const std::vector<std::int32_t> iv{1, 2, 3};
  const std::vector<std::int32_t> sizes{3, 4}, stn{1, 2}, eln{0, 0};
  std::vector<std::int32_t> arg(2, 0);
  std::vector<std::int32_t> a{1, 1}, as{1, 2};
  struct Case {
    const char* what;
    std::function<void()> stop;
    std::int32_t depth;
  };
  // Each call is given input that makes it stop, such as a field too short, a count of 8 or a
  // start of 0. The number is the depth expected at that moment; kqtoar and kqtoai stop one frame
  // deeper than kqtoardi.
  const Case cases[] = {
      {"kqatc2", [&] { kqatc2(2, 2, Sets::view(a), Sets::view(as), 3, sets.status(), sets.ad(), 6, sets.elements(),
                              ",", false, tiny, l, e); }, 0},
      {"kqcnta", [&] { kqcnta(13, 2, 2, Sets::view(sizes), FArrayView<std::int32_t, 1>(arg.data(), {FBounds{1, 2}}),
                              e); }, 0},
      {"kqses2", [&] { kqses2(8, ",", {}, {}, 3, sets.names(), sets.status(), sets.ad(), 6, sets.elements(), out, l,
                              e); }, 1},
      {"kqses3", [&] { kqses3(2, ",", 2, stn, eln, 3, sets.names(), sets.status(), sets.ad(), 6, sets.elements(), tiny,
                              l, e); }, 1},
      {"kqcxsz", [&] { kqcxsz(8, {}, out, l, e); }, 1},
      {"kqcxsz2", [&] { std::int32_t ac = 8; kqcxsz2(ac, {}, out, l, e); }, 1},
      {"kqcpsz", [&] { kqcpsz(8, {}, {}, out, l, e); }, 1},
      {"kqcpsz2", [&] { kqcpsz2(0, 1, iv, iv, out, l, e); }, 1},
      {"kqptcs", [&] { kqptcs('l', "x", std::span<char>(tiny, 2), e); }, 2},
      {"kqoare", [&] { kqoare('t', 0, 3, v, 0, 1, 1, false, false, false, ' ', " ", 0, 0, 0, 3, sets.status(),
                              sets.ad(), 6, sets.elements(), e); }, 2},
      {"kqtoar", [&] { kqtoar('t', 0, 3, v, 0, 1, 1, e); }, 3},
      {"kqtoai", [&] { kqtoai('t', 0, 3, iv, 3, 2, 1, e); }, 3},
      {"kqtoardi", [&] { kqtoardi('t', 0, true, 3, v, false, 1, {}, false, 1, {}, 0, 1, 1, e); }, 2},
  };
  for (const auto& c : cases) {
    test_support::fresh_run_state();
    base_hooks::xqcmsf = &record_depth;
    termination_types::activate_error_handling("IsSlave");
    // No case expects -1, so a stop that does not reach the hook fails the comparison instead of
    // passing on the previous case's depth.
    depth_at_stop = -1;
    EXPECT_GT(status_of(c.stop), 0) << c.what;
    EXPECT_EQ(depth_at_stop, c.depth) << c.what;
  }
}

// Sizes are written by the number writer: a negative size, or digits past the end of the field,
// stop the run with its messages.
TEST_F(TextBuilders, SizeDigitsGoThroughTheNumberWriter) {
  struct Case {
    std::vector<std::int32_t> sizes;
    std::size_t width;
    const char* message;
  };
  // The width decides who reports. With 4, "3x" leaves two places for the five digits of 12345,
  // and the number writer stops. With 2, "3x" fills the field before the 4. With 1, there is no
  // room for the "x" after the 3.
  const Case cases[] = {{{3, -2}, 20, "E-At line __LINE__: Negative integer not allowed in kqpitc"},
                        {{3, 12345}, 4, "E-At line __LINE__: input character string not long enough"},
                        {{3, 4}, 2, "E-CHAR is not long enough (case 2)"},
                        {{3, 4}, 1, "E-CHAR is not long enough (case 1)"}};
  for (const auto& c : cases) {
    std::string out(c.width, ' ');
    std::int32_t l = 0, acdim = static_cast<std::int32_t>(c.sizes.size());
    ErrorText e;
    EXPECT_EQ(status_of([&] { kqcxsz3(acdim, acdim, c.sizes, std::span<char>(out.data(), out.size()), l, e); }), 4);
    EXPECT_EQ(e.trimmed(), c.message) << c.width;
  }
  // A "%" with no position left: its number meets an empty field.
  test_support::fresh_run_state();
  // The full text would be "(1-10, %1)". Five characters hold just "(1-10", so the routine finds
  // no room for the next item and gives its own message, with status 1.
  std::string out(5, ' ');
  std::int32_t l = 0;
  ErrorText e;
  const std::int32_t s[] = {1, -1}, n[] = {10, 5};
  EXPECT_EQ(status_of([&] { kqcpsz2(2, 2, s, n, std::span<char>(out.data(), out.size()), l, e); }), 1);
  EXPECT_EQ(e.trimmed(), "E-CHAR not long enough");
  test_support::fresh_run_state();
  // Seven characters hold "(1-10, " exactly, so the stop comes from the number writer this time,
  // with status 4 instead of 1.
  std::string out2(7, ' ');
  EXPECT_EQ(status_of([&] { kqcpsz2(2, 2, s, n, std::span<char>(out2.data(), out2.size()), l, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-At line __LINE__: input character string not long enough");
}

}  // namespace
