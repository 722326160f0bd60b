// Component lists: positions and values from packed lists, flags of big and sub lists, compact
// component-number lines and their wrapping, the argument-set text.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_complists.hpp"
#include "base/output/kq_output.hpp"
#include "tests/base/kq_words_testing.hpp"

namespace {

using util_testing::cview;
using util_testing::run_end_status;
using util_testing::view;

// Lines received for each unit number, in order of arrival. It is shared by the whole test program
// and only ever appended to, so the fixture clears it before each test, and a test that prints
// twice to one unit clears it in between.
std::map<int, std::vector<std::string>> unit_lines;
int capture_unit(std::int32_t unit, std::string_view line) {
  unit_lines[unit].emplace_back(line);
  return 0;
}

class KqComplists : public util_testing::UtilTest {
 protected:
  // The base set-up runs first; the writer goes in last, over an empty map, so a test sees only
  // its own lines.
  void SetUp() override {
    util_testing::UtilTest::SetUp();
    unit_lines.clear();
    kq_output::set_unit_line_writer(&capture_unit);
  }
  // Undoes SetUp in reverse: the writer is taken out first, so that nothing printed later lands in
  // unit_lines.
  void TearDown() override {
    kq_output::set_unit_line_writer(nullptr);
    util_testing::UtilTest::TearDown();
  }
};

// `used` is a cursor into the packed list: entries up to it are consumed, and a call that reads a
// list moves it on. From 10, two entries are read at 1-based places 11 and 12, the values 4 and 2.
// Component 4 thus gets position 1, component 2 position 2, the others 0, and the cursor ends at
// 12.
TEST_F(KqComplists, PositionsAndValues) {
  std::vector<std::int32_t> list(12, 0);
  list[10] = 4;
  list[11] = 2;
  std::vector<std::int32_t> pos(5, -9);
  std::int32_t used = 10;
  ErrorText e;
  cntpos(5, 2, 12, 12, cview(list), used, view(pos), e);
  EXPECT_EQ(pos, (std::vector<std::int32_t>{0, 2, 0, 1, 0}));
  EXPECT_EQ(used, 12);
  std::vector<std::int32_t> pos4(4, 0);
  used = 3;
  // A count equal to the full size (4 of 4) means all components in natural order. No list is
  // stored for that case, so the cursor must stay at 3.
  cntpos(4, 4, 12, 12, cview(list), used, view(pos4), e);
  EXPECT_EQ(pos4, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(used, 3);
  std::vector<std::int32_t> vals(5, 7);
  used = 10;
  // A count of 0 changes neither the values nor the cursor. The next call, with count 2, writes 1
  // only at components 4 and 2 and leaves the 7s elsewhere.
  vlset(5, 0, 1, 12, 12, cview(list), used, view(vals), e);
  EXPECT_EQ(vals, std::vector<std::int32_t>(5, 7));
  EXPECT_EQ(used, 10);
  vlset(5, 2, 1, 12, 12, cview(list), used, view(vals), e);
  EXPECT_EQ(vals, (std::vector<std::int32_t>{7, 1, 7, 1, 7}));
  EXPECT_EQ(used, 12);
}

// Flags are laid out over the big components of all variables in turn: 1 and 3 of variable 1, then
// 1 and 2 of variable 3. The sub components 3 and 2 fall on places 2 and 4, which gives {0, 1, 0,
// 1}. A variable whose big count equals its size has no entries in biglis, so two entries serve
// three variables.
TEST_F(KqComplists, FlagsOfBigAndSubLists) {
  // Variable 1 (size 4): big {1, 3}, sub {3}. Variable 2 (size 3): skipped. Variable 3 (size 2):
  // big all, sub {2}.
  const std::vector<std::int32_t> maxnum{4, 3, 2}, bignum{2, 0, 2}, subnum{1, 0, 1};
  const std::vector<std::int32_t> biglis{1, 3}, sublis{3, 2};
  std::vector<std::int32_t> fun(10, -1), work(10, 0);
  std::int32_t b = 0, s = 0;
  ErrorText e;
  sbset(3, cview(maxnum), cview(bignum), 10, 2, cview(biglis), cview(subnum), 2, cview(sublis), 10, 10, view(fun), b, s,
        view(work), e);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(std::vector<std::int32_t>(fun.begin(), fun.begin() + 4), (std::vector<std::int32_t>{0, 1, 0, 1}));
  EXPECT_EQ(run_end_status([&] {
              // Same input with one limit cut from 10 to 3, below the four flags needed: the run
              // ends with status 4.
              sbset(3, cview(maxnum), cview(bignum), 10, 2, cview(biglis), cview(subnum), 2, cview(sublis), 3, 10,
                    view(fun), b, s, view(work), e);
            }),
            4);
  EXPECT_EQ(e.trimmed(), "E--TYPE: 3  POSITION: 120");
}

// Three or more consecutive numbers become a range, as 12 - 14, while a pair such as 9, 10 is
// written out. Of the two counts, the later one is how many leading components to skip: 4 after
// skipping 7 prints places 8 to 11.
TEST_F(KqComplists, CompactLines) {
  const std::vector<std::int32_t> comp{1, 2, 3, 4, 5, 7, 9, 10, 12, 13, 14};
  ErrorText e;
  prcmp(9, 11, cview(comp), 11, 0, 200, e);
  EXPECT_EQ(unit_lines[9], (std::vector<std::string>{" 1 - 5, 7, 9, 10, 12 - 14"}));
  unit_lines.clear();
  // The width does not bound the whole string: the first line expected here has 13 characters,
  // counting its leading blank and closing comma. A break comes only between items, never inside a
  // range.
  prcmp(9, 11, cview(comp), 11, 0, 12, e);
  EXPECT_EQ(unit_lines[9], (std::vector<std::string>{" 1 - 5, 7, 9,", " 10, 12 - 14"}));
  unit_lines.clear();
  prcmp(9, 11, cview(comp), 4, 7, 200, e);  // comp(8..11): 10, 12, 13, 14
  EXPECT_EQ(unit_lines[9], (std::vector<std::string>{" 10, 12 - 14"}));
  prcmp(0, 11, cview(comp), 2, 0, 200, e);  // unit 0: the terminal
  EXPECT_NE(terminal().find(" 1, 2\n"), std::string::npos) << terminal();
}

TEST_F(KqComplists, LineAssertionsAndNoRoom) {
  const std::vector<std::int32_t> comp{123456, 7};
  // In order: nothing to print; 2 components after skipping 1, which reaches past the 2 there are;
  // a negative skip; and a width of 5, too narrow for the six digits of 123456. The last ends with
  // status 1, the others with 4.
  const struct {
    std::int32_t total, nignor, maxwid;
    int status;
    std::string_view message;
  } cases[] = {{0, 0, 200, 4, "E--TYPE: 1  POSITION: 120"},
               {2, 1, 200, 4, "E--TYPE: 1  POSITION: 130"},
               {2, -1, 200, 4, "E--TYPE: 1  POSITION: 110"},
               {2, 0, 5, 1, "E-No room to write next part"}};
  for (const auto& c : cases) {
    test_support::fresh_run_state();  // an internal error earlier in the loop sets status 4
    ErrorText e;
    EXPECT_EQ(run_end_status([&] { prcmp(9, 2, cview(comp), c.total, c.nignor, c.maxwid, e); }), c.status);
    EXPECT_EQ(e.trimmed(), c.message);
  }
}

TEST_F(KqComplists, ArgumentSetText) {
  const std::vector<FixedText<12>> names{FixedText<12>("COM"), FixedText<12>("REG"), FixedText<12>("X")};
  // The set's arguments start at place 2, so the leading 9 must be passed over; it numbers none of
  // the three names.
  const std::vector<std::int32_t> sets{9, 1, 2, 3};
  FixedText<20> text("untouched");
  std::int32_t n = -1;
  ErrorText e;
  kqagst(2, 4, cview(sets), 2, 3, std::span<const FixedText<12>>(names), ",", text_out(text), n, e);
  EXPECT_EQ(text, "(COM,REG)");
  // The length of the text, brackets included: "(COM,REG)" has 9 characters.
  EXPECT_EQ(n, 9);
  // An empty separator puts one blank between the names.
  kqagst(3, 4, cview(sets), 2, 3, std::span<const FixedText<12>>(names), "", text_out(text), n, e);
  EXPECT_EQ(text, "(COM REG X)");
  FixedText<20> keep("untouched");
  // With no arguments the length becomes 0 and the text is left as it was, so a caller must look
  // at n before using the text.
  kqagst(0, 4, cview(sets), 2, 3, std::span<const FixedText<12>>(names), ",", text_out(keep), n, e);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(keep, "untouched");
  // Eight characters cannot hold the nine of "(COM,REG)"; the run stops.
  FixedText<8> small;
  EXPECT_EQ(run_end_status([&] {
              kqagst(2, 4, cview(sets), 2, 3, std::span<const FixedText<12>>(names), ",", text_out(small), n, e);
            }),
            4);
  EXPECT_EQ(e.trimmed(), "E--TYPE: 3  POSITION: 110");
}

}  // namespace
