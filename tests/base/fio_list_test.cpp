// List-directed input: separators, null values, repeat counts, "/", quotes, errors and records.
#include <gtest/gtest.h>

#include <cmath>

#include "base/fio/fio.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// One case of a three-item read. The items start at 7, 8 and 9, so an expected value that still
// has its start number says that the read must leave that item alone.
struct ThreeInts {
  const char* text;
  int status;
  std::int32_t a, b, c;  // after the read, from 7 8 9
};

class ListInts : public ::testing::TestWithParam<ThreeInts> {};

TEST_P(ListInts, ReadsAsGnuFortranDoes) {
  const ThreeInts& p = GetParam();
  std::int32_t a = 7, b = 8, c = 9;
  // The items point at the locals, so the values are checked after a failed read too: "1 x 3" must
  // store 1 in a before it fails on b, and leave b and c at 8 and 9.
  const fio::InItem items[] = {&a, &b, &c};
  EXPECT_EQ(fio::read_list(p.text, items), p.status);
  EXPECT_EQ(a, p.a);
  EXPECT_EQ(b, p.b);
  EXPECT_EQ(c, p.c);
}

// A repeat count hands one value to several items: "2*5 1" gives 5 to a and b, then 1 to c, while
// the surplus of "4*1" is dropped once c is filled. In "1,2," the text ends after the last comma,
// which counts as the end of the input and not as a null for c. 2147483648 is one past the largest
// 32-bit integer.
INSTANTIATE_TEST_SUITE_P(Cases, ListInts,
                         ::testing::Values(ThreeInts{"1 2 3", 0, 1, 2, 3},
                                           ThreeInts{"1,,3", 0, 1, 8, 3},        // null keeps the value
                                           ThreeInts{",2,3", 0, 7, 2, 3},        // leading comma: null
                                           ThreeInts{"2*5 1", 0, 5, 5, 1},       // repeat
                                           ThreeInts{"2* 1", 0, 7, 8, 1},        // repeated nulls
                                           ThreeInts{"1 / 3", 0, 1, 8, 9},       // slash ends the list
                                           ThreeInts{"1 ,\t2 , 3 junk", 0, 1, 2, 3},
                                           ThreeInts{"1,2,", fio::iostat_end, 1, 2, 9},
                                           ThreeInts{"   ", fio::iostat_end, 7, 8, 9},
                                           ThreeInts{"+5 -3 4*1", 0, 5, -3, 1},
                                           ThreeInts{"2147483647 -2147483648 0", 0, 2147483647, INT32_MIN, 0},
                                           ThreeInts{"1 x 3", fio::iostat_read_value, 1, 8, 9},
                                           ThreeInts{"0*5", fio::iostat_read_value, 7, 8, 9},
                                           ThreeInts{"1 2147483648", fio::iostat_read_value, 1, 8, 9}));

TEST(ListInput, MessagesNameTheItem) {
  struct Case {
    const char* text;
    // Selects the item list below, since the wording of the message depends on the type of the
    // item being read.
    int which;  // 0 int, 1 real, 2 logical
    const char* message;
  };
  const Case cases[] = {
      {"1 1.5", 0, "Bad integer for item 2 in list input"},
      {"1 99999999999", 0, "Integer overflow while reading item 2"},
      {"0*1", 0, "Zero repeat count in item 1 of list input"},
      {"abc", 1, "Bad real number in item 1 of list input"},
      {"1.5e", 1, "Bad real number in item 1 of list input"},
      {"x", 2, "Bad logical value while reading item 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t i1 = 0, i2 = 0;
    float r = 0;
    bool l = false;
    std::string msg;
    int st = 0;
    if (c.which == 0) {
      // Two items, so that a good first value moves the failure to the second: items are counted
      // from 1, and "1 1.5" fails in item 2.
      const fio::InItem items[] = {&i1, &i2};
      st = fio::read_list(c.text, items, &msg);
    } else if (c.which == 1) {
      const fio::InItem items[] = {&r};
      st = fio::read_list(c.text, items, &msg);
    } else {
      const fio::InItem items[] = {&l};
      st = fio::read_list(c.text, items, &msg);
    }
    EXPECT_EQ(st, fio::iostat_read_value);
    EXPECT_EQ(msg, c.message);
  }
}

// A point with no digit is an error that still stores zero; a real missing its exponent digits,
// or with no point and no digit, is not a real at all and keeps the old value.
TEST(ListInput, PointWithoutDigitsStoresZeroAndFails) {
  struct Case {
    const char* text;
    // The failing item is the one set to zero: "1 ." stores 1 in x and then 0 in y, while "."
    // stops at x and leaves y at 9.
    float x, y;  // after the read, from 7 9
    const char* message;
  };
  const Case cases[] = {
      {".", 0, 9, "Error during floating point read"},
      {". 2", 0, 9, "Error during floating point read"},
      {"-.", 0, 9, "Error during floating point read"},
      {".e5", 0, 9, "Error during floating point read"},
      {"-.d3", 0, 9, "Error during floating point read"},
      {".+5", 0, 9, "Error during floating point read"},
      {"1 .", 1, 0, "Error during floating point read"},
      {".e", 7, 9, "Bad real number in item 1 of list input"},
      {".e+", 7, 9, "Bad real number in item 1 of list input"},
      {"..", 7, 9, "Bad real number in item 1 of list input"},
      {"+", 7, 9, "Bad real number in item 1 of list input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float x = 7, y = 9;
    std::string msg;
    const fio::InItem items[] = {&x, &y};
    EXPECT_EQ(fio::read_list(c.text, items, &msg), fio::iostat_read_value);
    EXPECT_EQ(x, c.x);
    // Negative zero compares equal to 0, so the check of the value alone would not see a sign kept
    // from "-.".
    EXPECT_FALSE(std::signbit(x));
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(msg, c.message);
  }
  double d = 7;
  const fio::InItem items[] = {&d};
  EXPECT_EQ(fio::read_list(".", items), fio::iostat_read_value);
  EXPECT_EQ(d, 0.0);
}

TEST(ListInput, RealsLogicalsAndText) {
  // The start values differ from the expected ones, so a skipped item shows: tiny starts at 1 and
  // must become 0, f starts true and must become false.
  float r = 0, s = 0, inf = 0, tiny = 1;
  double d = 0;
  std::int64_t big = 0;
  bool t = false, f = true;
  char word[6], quoted[8], rep[3];
  // The order matches the values in the text one for one; the last value, 2*'xy', has one copy
  // more than there are items left.
  const fio::InItem items[] = {&r,   &d, &s, &inf, &tiny, &big, &t, &f, std::span<char>(word), std::span<char>(quoted),
                               std::span<char>(rep)};
  std::string msg;
  ASSERT_EQ(fio::read_list("1.0+3 2.5d1 .5 1e50 3.5e-46 -9000000000 .TRUE. false abc,'it''s 1' 2*'xy'",
                           items, &msg),
            0)
      << msg;
  // An exponent may follow its sign with no letter: 1.0+3 is 1.0 times 10 to the 3rd.
  EXPECT_EQ(r, 1000.0f);
  EXPECT_EQ(d, 25.0);
  EXPECT_EQ(s, 0.5f);
  EXPECT_TRUE(std::isinf(inf));  // overflow gives infinity, as the library does
  // 3.5e-46 is less than half the smallest float above zero (about 1.4e-45), so it rounds to 0
  // without an error.
  EXPECT_EQ(tiny, 0.0f);
  EXPECT_EQ(big, -9000000000LL);
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  EXPECT_EQ(std::string(word, 6), "abc   ");
  // A doubled quote inside quotes stands for one, and a blank there does not end the value; the 6
  // characters are padded with blanks to 8.
  EXPECT_EQ(std::string(quoted, 8), "it's 1  ");
  EXPECT_EQ(std::string(rep, 3), "xy ");
  // 0.1 in single precision is the nearest float, not a double rounded twice.
  float tenth = 0;
  const fio::InItem one[] = {&tenth};
  ASSERT_EQ(fio::read_list("0.1", one), 0);
  EXPECT_EQ(tenth, 0.1f);
}

TEST(ListInput, FromAUnitOverSeveralRecords) {
  fio::testing::reset();
  ScratchDir dir;
  const std::string f = dir.file("l.txt");
  // Five records: the first read takes 1 and 2, passes over the empty record, takes 3 and opens
  // the quote in the third, then closes it in the fourth.
  make_file(f, "1 2\n\n 3 'a\nb' 5 6\n7\n");
  fio::OpenSpec spec;
  spec.file = f;
  spec.status = fio::Status::old;
  ASSERT_EQ(fio::open(70, spec), 0);
  std::int32_t a = 0, b = 0, c = 0;
  char s[4];
  const fio::InItem first[] = {&a, &b, &c, std::span<char>(s)};
  ASSERT_EQ(fio::read_list(70, first), 0);
  // One sum checks all three values: 1, 2 and 3 give 100 + 20 + 3.
  EXPECT_EQ(a * 100 + b * 10 + c, 123);
  EXPECT_EQ(std::string(s, 4), "ab  ");  // a quoted value goes on in the next record
  const fio::InItem second[] = {&a};
  ASSERT_EQ(fio::read_list(70, second), 0);  // the rest of "b' 5 6" was skipped
  EXPECT_EQ(a, 7);
  std::string msg;
  // The record with 7 was the last, so a further read finds no value.
  EXPECT_EQ(fio::read_list(70, second, &msg), fio::iostat_end);
  EXPECT_EQ(msg, "End of file");
  fio::testing::reset();
}

}  // namespace
