// Tests of coefficient values in text form: when the slice moves in place, values through a subset
// mapping in both directions, and the refused read of strings through one.
#include "runtime/services/coefficient_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/har/text_files.hpp"

namespace {

using text_test::read_unit;
using text_test::write_unit;
using I8 = std::array<std::int64_t, 15>;

I8 i8_of(std::initializer_list<std::int64_t> v) {
  I8 a;
  a.fill(1);
  std::size_t k = 0;
  for (std::int64_t x : v) a[k++] = x;
  return a;
}

TEST(CoefficientTextDirect, WhichSlicesMoveInPlace) {
  struct Case {
    const char* name;
    char acttp;
    std::int32_t csdim;
    I8 dims, start, sizes;
    bool direct;
  };
  const Case cases[] = {
      {"WholeArray", 'w', 3, i8_of({5, 3, 2}), i8_of({}), i8_of({5, 3, 2}), true},
      {"LeadingBlock", 'w', 3, i8_of({5, 3, 2}), i8_of({1, 2, 2}), i8_of({5, 1, 1}), true},
      {"StartsAtTwo", 'w', 3, i8_of({5, 3, 2}), i8_of({2, 1, 1}), i8_of({4, 1, 1}), false},
      {"PartialFirstWithSecond", 'w', 2, i8_of({5, 3}), i8_of({}), i8_of({2, 3}), false},
      {"SingleElement", 'w', 3, i8_of({5, 3, 2}), i8_of({3, 2, 2}), i8_of({}), true},
      {"Scalar", 'w', 0, i8_of({}), i8_of({}), i8_of({}), true},
      {"LeadingBlockPastTheArray", 'w', 2, i8_of({5, 3}), i8_of({1, 4}), i8_of({5, 1}), false},
      {"SingleElementPastTheArray", 'w', 2, i8_of({5, 3}), i8_of({6, 1}), i8_of({}), false},
      {"ReadingWholeArray", 'r', 3, i8_of({5, 3, 2}), i8_of({}), i8_of({5, 3, 2}), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rwrictxss_direct(c.acttp, c.csdim, c.dims, c.start, c.sizes), c.direct) << c.name;
}

// A vector over a set of 4 whose slice runs over the subset at positions 2 and 4.
struct Mapped {
  char kind = 's';
  std::vector<float> s{1, 2, 3, 4};
  std::vector<double> d{1, 2, 3, 4};
  std::vector<char> c;
  std::int32_t lenmem = 6, lenw = 6;
  I8 hm = i8_of({2}), dims = i8_of({4}), start = i8_of({});
  std::int32_t csdim = 1;
  std::string order = "row";
  std::array<std::int32_t, 15> nssmap{1};
  std::vector<std::int64_t> ssmp{2, 4}, ssmpsk{0}, ssios{0};
  bool doneok = false;
  ErrorText errmes;

  void run(char acttp, std::int32_t unit) {
    FixedText<3> dftopt(order);
    const std::array<std::int32_t, 15> sets{};
    const I8 elts{};
    const std::int64_t one = 0;
    std::vector<std::int32_t> none{0};
    rwrictxss(acttp, unit, true, false, csdim, dims, start, kind == 's', static_cast<std::int64_t>(s.size()), s,
              kind == 'd', static_cast<std::int64_t>(d.size()), d, false, 1, none,
              kind == 'c', static_cast<std::int64_t>(c.size()), lenmem, 1, lenw, hm, dftopt, " ", false, 0, nssmap,
              1, ssmpsk, 2, ssmp, 1, ssios, true, false, "VAL", sets, elts, 0, TextArrayView(), TextArrayView(),
              FArrayView<const std::int64_t, 1>(&one, {FBounds{1, 1}}), 12, 0, TextArrayView(), false, doneok, false,
              " ", " ", errmes, c);
  }
};

class CoefficientText : public text_test::TextFileTest {};

TEST_F(CoefficientText, ValuesThroughASubsetMappingBothWays) {
  Mapped w;
  open_write();
  w.run('w', write_unit);
  ASSERT_TRUE(w.doneok) << terminal_text();
  EXPECT_EQ(written(), "\n 2  real ;\n\n! The (%1) submatrix with %1=1-2, %2=1-1.  +++++++++++++++++++++++++++++++++++\n"
                       "  2.0000000       4.0000000\n\n");
  // Read back into the subset's places; the others keep their values.
  open_read("2 real ;\n 7 8\n");
  Mapped r;
  r.run('r', read_unit);
  ASSERT_TRUE(r.doneok) << terminal_text();
  EXPECT_EQ(r.s, (std::vector<float>{1, 7, 3, 8}));
  // Double values pass through single precision.
  open_read("2 real ;\n 0.1 8\n");
  Mapped dr;
  dr.kind = 'd';
  dr.run('r', read_unit);
  ASSERT_TRUE(dr.doneok) << terminal_text();
  EXPECT_EQ(dr.d, (std::vector<double>{1, static_cast<double>(0.1F), 3, 8}));
}

// A column past the end of its array is reported, not moved in place (a spreadsheet write would read
// beyond the values).
TEST_F(CoefficientText, BlockPastTheArrayIsReported) {
  Mapped w;
  w.s.assign(15, 1.0F);
  w.csdim = 2;
  w.dims = i8_of({5, 3});
  w.start = i8_of({1, 4});
  w.hm = i8_of({5, 1});
  w.nssmap = {};
  w.order = "sso";
  open_write();
  w.run('w', write_unit);
  EXPECT_FALSE(w.doneok);
  EXPECT_NE(terminal_text().find("I=2"), std::string::npos) << terminal_text();
  EXPECT_NE(terminal_text().find("EndPosArray(i)=4, DimArray(i)=3"), std::string::npos) << terminal_text();
}

TEST_F(CoefficientText, StringsThroughASubsetMapping) {
  Mapped w;
  w.kind = 'c';
  const std::string slots = "aaaaAAbbbbBBccccCCddddDD";
  w.c.assign(slots.begin(), slots.end());
  w.lenw = 4;  // the first four characters of each six; labelled by their places in the slice
  open_write();
  w.run('w', write_unit);
  ASSERT_TRUE(w.doneok) << terminal_text();
  EXPECT_EQ(written(), "\n 2  strings length 4 ;\n! The (%1) submatrix with %1=1-2, %2=1-1.  "
                       "+++++++++++++++++++++++++++++++++++\n! The entries in column 1 of this matrix\n"
                       "bbbb  !  1\ndddd  !  2\n");
  // Reading strings through a mapping is refused before anything is read.
  open_read("2 strings length 4 ;\nxxxx\nyyyy\n");
  Mapped r = w;
  EXPECT_EQ(status_of([&] { r.run('r', read_unit); }), 4);
  EXPECT_NE(terminal_text().find("E-Not implemented (read char strings when USESSMAP is true)"), std::string::npos)
      << terminal_text();
  EXPECT_EQ(std::string(r.c.begin(), r.c.end()), slots);
}

}  // namespace
