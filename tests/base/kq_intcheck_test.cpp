// Overflow-checked integer arithmetic: tolerance, wrap detection, the sticky flag, real operands,
// narrowing, products and totals, and the 32-bit allocation test.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/process.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_callinfo_record.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tests/base/kq_words_testing.hpp"

namespace {

using util_testing::cview;
using util_testing::run_end_status;
// Drives the checked 32-bit arithmetic with tables of cases and single calls. An overflow yields 1
// and sets the global intarithproblem, which then blocks later operations, so the table loops
// clear it before each case. Unknown operators, values that do not fit and negative counts instead
// end the run with status 4 and leave their message in the ErrorText.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class KqIntcheck : public util_testing::UtilTest {};

TEST_F(KqIntcheck, IntegerOperations) {
  struct Case {
    std::string_view op;
    std::int32_t a, b, result;
    bool overflow;
  };
  // 46340 squared is 2147395600 and fits below 2147483647; 46341 squared is 2147488281 and does
  // not. A negative exponent gives 0 for base 2, while base -1 gives -1 or 1 by the parity of the
  // exponent.
  const Case cases[] = {
      {"+", 2, 3, 5, false},          {"-", 2, 3, -1, false},         {"*", 46340, 46340, 2147395600, false},
      {"*", 46341, 46341, 1, true},   {"+", kMax, 1, 1, true},        {"-", -kMax, 2, 1, true},
      {"^", 2, 10, 1024, false},      {"^", 2, 31, 1, true},          {"^", 2, -1, 0, false},
      {"^", -1, -3, -1, false},       {"^", -1, -4, 1, false},        {"^", 1, -7, 1, false},
      {"^", 7, 0, 1, false},          {"^", -3, 3, -27, false},       {"^", 10, 9, 1000000000, false},
  };
  for (const auto& c : cases) {
    kqbas1_variables::intarithproblem = false;
    EXPECT_EQ(kqintop(c.op, c.a, c.b), c.result) << c.a << c.op << c.b;
    EXPECT_EQ(kqbas1_variables::intarithproblem, c.overflow) << c.a << c.op << c.b;
  }
}

TEST_F(KqIntcheck, FlagIsStickyAndStopsComputing) {
  ErrorText e;
  EXPECT_EQ(kqintop("+", kMax, 1), 1);
  // The true sum is 2; getting 1 shows that the flag set by the previous call stopped the
  // calculation.
  EXPECT_EQ(kqintop("+", 1, 1), 1);
  EXPECT_EQ(kqrintop("+", 2.0f, 1, e), 1);
  EXPECT_TRUE(kqbas1_variables::intarithproblem);
}

TEST_F(KqIntcheck, RealOperations) {
  struct Case {
    std::string_view op;
    float a;
    std::int32_t b, result;
    bool overflow;
  };
  // Results are cut toward zero: 2.7 + 1 = 3.7 gives 3, and 0.5 - 1 = -0.5 gives 0. The value
  // -2147483648 counts as an overflow although 32 bits can hold it.
  const Case cases[] = {
      {"+", 2.7f, 1, 3, false},          {"*", -1.5f, 2, -3, false},        {"-", 0.5f, 1, 0, false},
      {"^", 2.0f, 10, 1024, false},      {"^", 2.0f, -1, 0, false},         {"*", -2147483648.0f, 1, 1, true},
      {"+", 3.0e9f, 0, 1, true},         {"*", 1.0e30f, 1000000000, 1, true},
  };
  for (const auto& c : cases) {
    kqbas1_variables::intarithproblem = false;
    ErrorText e;
    EXPECT_EQ(kqrintop(c.op, c.a, c.b, e), c.result) << c.a << c.op << c.b;
    EXPECT_EQ(kqbas1_variables::intarithproblem, c.overflow) << c.a << c.op << c.b;
  }
  // The last table case left the flag set, so it is cleared before the unknown operator is tried.
  kqbas1_variables::intarithproblem = false;
  ErrorText e;
  EXPECT_EQ(run_end_status([&] { kqrintop("/", 1.0f, 1, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected OpType: /");
}

TEST_F(KqIntcheck, Narrowing) {
  std::int32_t v = 0;
  ErrorText e;
  kqi8toi4(kMax, v, e);
  EXPECT_EQ(v, kMax);
  kqi8toi4(-kMax, v, e);
  EXPECT_EQ(v, -kMax);
  EXPECT_EQ(run_end_status([&] { kqi8toi4(2147483648LL, v, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-IntI8 is too large");
  // The accepted range is symmetric: -2147483648 is refused, and -kMax is the lowest value that
  // passes.
  EXPECT_EQ(run_end_status([&] { kqi8toi4(-2147483648LL, v, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-IntI8 is too small");
  EXPECT_EQ(kqinti8(-5), -5);
  // Under a trace at the frames' level the conversion and its look-up are counted.
  process::set_arguments({"--trace=4"});
  kq_callinfo::init_callinfo(0.05f, false, 55);
  kqi8toi4(7, v, e);
  EXPECT_EQ(v, 7);
  for (const char* name : {"KQI8ToI4", "KQBNFC"})
    EXPECT_NE(kq_dict_str_int::dict_str_int_get(kq_callinfo::cinfo_ref().routine_id_dict, m_str::str(name), 0), 0)
        << name;
  // A depth of 0 shows that the frames entered during the conversion were left again.
  EXPECT_EQ(kq_callinfo::depth(), 0);
  process::set_arguments({});
}

TEST_F(KqIntcheck, ProductsAndTotals) {
  const std::vector<std::int32_t> a{3, 4, 5};
  std::int32_t r = 0;
  ErrorText e;
  intprod(3, cview(a), r, e);
  EXPECT_EQ(r, 60);
  // With a count of 0 the product is 1 and, further down, the total is 0.
  intprod(0, cview(a), r, e);
  EXPECT_EQ(r, 1);
  // The second argument says how many leading elements are added: 3 + 4 = 7, leaving out the 5.
  inttot(3, 2, cview(a), r, e);
  EXPECT_EQ(r, 7);
  inttot(3, 0, cview(a), r, e);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(run_end_status([&] { inttot(3, -1, cview(a), r, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E--TYPE: 1  POSITION: 110");
}

TEST_F(KqIntcheck, NoAllocationLimitInThisBuild) {
  // Both outputs start with values the test does not expect, so a call that left them unset would
  // fail.
  bool toobig = true;
  std::int64_t limit = -1;
  ErrorText e;
  kqtoobigtoa(4000000000LL, "r", toobig, limit, e);
  EXPECT_FALSE(toobig);
  EXPECT_EQ(limit, 0);
}

}  // namespace
