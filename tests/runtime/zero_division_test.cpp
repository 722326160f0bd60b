// The echo of zero-division defaults and the function ID01.
#include "runtime/services/zero_division.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/run_capture.hpp"

namespace {

// Compares the exact terminal lines jqedz writes for given counts and defaults, through the
// inherited capture, and checks by return value that id01 and id01s turn zero of either sign into
// 1.
class ZeroDivision : public test_support::RunCapture {};

TEST_F(ZeroDivision, EchoLines) {
  struct Case {
    std::int32_t nzdz;
    float zdzval;
    std::int32_t nndz;
    float ndzval;
    const char* igtype;
    std::vector<std::string> lines;
  };
  // A zero count prints nothing whatever its default, as in the first row. For "ud" the
  // nonzero-by-zero line names 0.00001, not the 1.0 passed in.
  const Case cases[] = {
      {0, 1.0F, 0, 0.5F, "fm", {}},
      {3, 1.0F, 0, 0.0F, "fm",
       {"  (Number of ZERO DIVIDED BY ZERO operations was 3.)", "    ( Default value used was 1.000000. )"}},
      {0, 0.0F, 2, 0.5F, "fm",
       {"   < Number of NONZERO DIVIDED BY ZERO operations was 2. >   < Default value used was 0.5000000. >"}},
      // Both: the zero-by-zero line first.
      {1, 0.0F, 4, 1.0F, "fm",
       {"  (Number of ZERO DIVIDED BY ZERO operations was 1.)", "    ( Default value used was 0.000000. )",
        "   < Number of NONZERO DIVIDED BY ZERO operations was 4. >   < Default value used was 1.000000. >"}},
      {2, 0.5F, 5, 1.0F, "ud",
       {" %%WARNING. Number of ZERO DIVIDED BY ZERO operations was 2.", "    ( Default value used was 0.5000000. )",
        " %%WARNING. Number of NONZERO DIVIDED BY ZERO operations was 5. ", "    < Zero value replaced by 0.00001 >"}},
  };
  for (const Case& c : cases) {
    // The whole capture is compared below, so lines left from the previous case would fail this
    // one.
    cap.terminal.clear();
    ErrorText e;
    jqedz(c.nzdz, c.zdzval, c.nndz, c.ndzval, c.igtype, e);
    EXPECT_EQ(cap.terminal, c.lines) << c.nzdz << " " << c.nndz << " " << c.igtype;
  }
}

TEST_F(ZeroDivision, Id01) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(id01(0.0), 1.0);
  EXPECT_EQ(id01(-0.0), 1.0);
  EXPECT_EQ(id01(-2.5), -2.5);
  // Pins an exact zero test in double precision: narrowed to float, 1e-300 would underflow to 0
  // and give 1.
  EXPECT_EQ(id01(1e-300), 1e-300);
  // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(id01(nan)));
  EXPECT_EQ(id01s(-0.0F), 1.0F);
  EXPECT_EQ(id01s(3.0F), 3.0F);
  EXPECT_TRUE(std::isnan(id01s(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
