// FixedText, ErrorText, FArray, FArrayView, RunEnd and the capturing console.
#include <gtest/gtest.h>

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"

// Checks the basic value types through small literal cases, with each test building its own
// objects. The text and array tests fix the indexing, padding and resizing rules that callers rely
// on. The console test instead redirects console::current(), and an inner scope ends that
// redirection before the captured output is read.
TEST(FixedText, PadsCutsAndComparesWithoutTrailingBlanks) {
  FixedText<5> a("ab");
  EXPECT_EQ(a.view(), "ab   ");
  EXPECT_EQ(a.len_trim(), 2u);
  FixedText<3> b("abcdef");
  EXPECT_EQ(b.view(), "abc");
  EXPECT_TRUE(a == FixedText<8>("ab"));
  EXPECT_TRUE(a == "ab ");
  EXPECT_FALSE(a == "AB");  // letter case counts in the common rule
  EXPECT_TRUE(FixedText<4>() == "");
  EXPECT_EQ(a(1), 'a');
  a(5) = 'z';
  EXPECT_EQ(a.view(), "ab  z");
  // The range runs past the 5 characters held, so it is cut to positions 2 to 5.
  EXPECT_EQ(a.sub(2, 9), "b  z");
  // X and Y land in positions 4 and 5; Z has no room and is dropped.
  a.put(4, "XYZ");
  EXPECT_EQ(a.view(), "ab XY");
}

TEST(ErrorText, BlankIsSuccess) {
  ErrorText e;
  EXPECT_FALSE(is_error(e));
  e = "E-Something failed";
  EXPECT_TRUE(is_error(e));
  EXPECT_EQ(e.size(), 70u);
}

TEST(FArray, ColumnMajorOneBased) {
  FArray<int, 2> a(2, 3);
  int k = 0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 2; ++i) a(i, j) = ++k;
  EXPECT_EQ(a.data()[0], 1);
  EXPECT_EQ(a.data()[1], 2);  // first index runs fastest
  EXPECT_EQ(a.data()[2], 3);
  EXPECT_EQ(a.size(), 6);
  EXPECT_EQ(a.size(2), 3);
  // flat counts from 1 in storage order, so flat(6) is data()[5].
  EXPECT_EQ(a.flat(6), 6);
}

TEST(FArray, OtherLowerBoundsAndResizeKeepingContents) {
  FArray<double, 2> a;
  EXPECT_FALSE(a.allocated());
  a.allocate_bounds({FBounds{0, 2}, FBounds{-1, 1}});
  EXPECT_EQ(a.lbound(1), 0);
  EXPECT_EQ(a.ubound(2), 1);
  a(0, -1) = 1.5;
  a(2, 1) = 7.0;
  a(1, 0) = 3.0;
  // Elements keep their indices, not their storage offsets: a(1, 0) moves from offset 4 to 6 as
  // the first extent grows from 3 to 5. a(2, 1) falls outside the new bounds.
  a.resize_bounds({FBounds{0, 4}, FBounds{-1, 0}});
  EXPECT_EQ(a(0, -1), 1.5);
  EXPECT_EQ(a(1, 0), 3.0);
  EXPECT_EQ(a(4, 0), 0.0);
  EXPECT_EQ(a.size(), 10);
  FArray<bool, 1> flags(3);
  flags(3) = true;
  flags.resize(5);
  EXPECT_TRUE(flags(3));
  EXPECT_FALSE(flags(5));
}

TEST(FArray, CopiesAreIndependentAndViewsShare) {
  FArray<int, 1> a(3);
  a.fill(4);
  FArray<int, 1> b = a;
  b(1) = 9;
  EXPECT_EQ(a(1), 4);
  auto v = a.view();
  v(2) = 8;
  EXPECT_EQ(a(2), 8);
  EXPECT_TRUE(v.contiguous());
}

TEST(Console, CaptureAndRestore) {
  console::CapturingConsole cap;
  cap.input.push_back("yes");
  {
    console::ScopedConsole use(cap);
    console::current().terminal_line(" hello");
    console::current().stderr_write("STOP x\n");
    std::string line;
    EXPECT_TRUE(console::current().stdin_line(line));
    EXPECT_EQ(line, "yes");
    // The single queued line is used up, so this read reports end of input.
    EXPECT_FALSE(console::current().stdin_line(line));
  }
  EXPECT_EQ(cap.terminal.size(), 1u);
  EXPECT_EQ(cap.out, " hello\n");
  EXPECT_EQ(cap.err, "STOP x\n");
  EXPECT_NE(&console::current(), &cap);
}

TEST(RunEnd, CarriesStatus) {
  try {
    throw RunEnd{4};
  } catch (const RunEnd& e) {
    EXPECT_EQ(e.status, 4);
  }
}
