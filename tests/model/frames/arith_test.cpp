// Tests of the guarded arithmetic: the quiet comparison rule as a table of (operator, operands) ->
// (result, invalid flag), the four division forms over the zero-divisor cases, the powers and their
// problem codes, the percentage forms, ID01 and the integer sum's overflow path.
#include "model/frames/arith.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "base/run/kqbas1_variables.hpp"
#include "runtime/services/statement_context.hpp"

namespace {

using arith::Division;
using arith::Guard;

const double qnan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

enum class Op { lt, le, gt, ge, eq, ne };
bool apply(Op op, double a, double b) {
  switch (op) {
    case Op::lt: return arith::lt(a, b);
    case Op::le: return arith::le(a, b);
    case Op::gt: return arith::gt(a, b);
    case Op::ge: return arith::ge(a, b);
    case Op::eq: return arith::eq(a, b);
    case Op::ne: return arith::ne(a, b);
  }
  return false;
}

struct Compare {
  Op op;
  double a, b;
  bool result;
};

// A NaN on either side makes every comparison false except ne, and never raises the invalid flag.
TEST(QuietCompare, RuleAsTable) {
  const Compare cases[] = {
      {Op::lt, 1, 2, true},     {Op::lt, 2, 1, false},    {Op::lt, qnan, 1, false}, {Op::lt, 1, qnan, false},
      {Op::le, 1, 1, true},     {Op::le, qnan, qnan, false}, {Op::gt, 2, 1, true},  {Op::gt, qnan, 0, false},
      {Op::gt, inf, 1, true},   {Op::ge, -0.0, 0.0, true}, {Op::ge, 0, qnan, false}, {Op::eq, -0.0, 0.0, true},
      {Op::eq, qnan, qnan, false}, {Op::eq, 1, 1, true},  {Op::ne, qnan, 1, true},  {Op::ne, 1, 1, false},
      {Op::ne, qnan, qnan, true}, {Op::lt, -inf, qnan, false},
  };
  for (const auto& c : cases) {
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(apply(c.op, c.a, c.b), c.result) << static_cast<int>(c.op) << " " << c.a << " " << c.b;
    EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << static_cast<int>(c.op) << " " << c.a << " " << c.b;
    // The single-precision forms follow the same rule.
    std::feclearexcept(FE_ALL_EXCEPT);
    const float fa = static_cast<float>(c.a), fb = static_cast<float>(c.b);
    bool r = false;
    switch (c.op) {
      case Op::lt: r = arith::lt(fa, fb); break;
      case Op::le: r = arith::le(fa, fb); break;
      case Op::gt: r = arith::gt(fa, fb); break;
      case Op::ge: r = arith::ge(fa, fb); break;
      case Op::eq: r = arith::eq(fa, fb); break;
      case Op::ne: r = arith::ne(fa, fb); break;
    }
    EXPECT_EQ(r, c.result);
    EXPECT_FALSE(std::fetestexcept(FE_INVALID));
  }
}

struct DivCase {
  double n, d;
  Division form;
  double value;  // NaN: a NaN result
  std::int32_t nzdz, nndz, code;
};

// Every zero-divisor case under every form: the value, the counts, the code; 2.5 and 7.5 are the
// zero-divide values.
TEST(GuardDivide, FormsOverZeroDivisors) {
  constexpr auto S = Division::standard, N = Division::none, Z = Division::no_zero_by_zero,
                 X = Division::no_nonzero_by_zero;
  const DivCase cases[] = {
      {0, 0, S, 2.5, 1, 0, 0},     {1, 0, S, 7.5, 0, 1, 0},    {qnan, 0, S, 7.5, 0, 1, 0},
      {1, -0.0, S, 7.5, 0, 1, 0},  {1, qnan, S, qnan, 0, 0, 0},
      {0, 0, N, 1, 0, 0, 2},       {1, 0, N, 1, 0, 0, 2},      {qnan, 0, N, 1, 0, 0, 2},
      {1, -0.0, N, 1, 0, 0, 2},    {1, qnan, N, qnan, 0, 0, 0},
      {0, 0, Z, 1, 0, 0, 3},       {1, 0, Z, 7.5, 0, 1, 0},    {qnan, 0, Z, 7.5, 0, 1, 0},
      {1, -0.0, Z, 7.5, 0, 1, 0},  {1, qnan, Z, qnan, 0, 0, 0},
      {0, 0, X, 2.5, 1, 0, 0},     {1, 0, X, 1, 0, 0, 4},      {qnan, 0, X, 1, 0, 0, 4},
      {1, -0.0, X, 1, 0, 0, 4},    {1, qnan, X, qnan, 0, 0, 0},
  };
  const arith::Index names[] = {{"c", 2}, {"r", 1}};
  for (const auto& c : cases) {
    aritherror::reset_for_tests();
    Guard g(2.5F, 7.5F);
    g.indices = names;
    g.nindices = 2;
    g.at = {2, 3};
    const double q = g.divide(c.n, c.d, c.form, 4);
    const std::string what = std::to_string(c.n) + "/" + std::to_string(c.d) + " form " +
                             std::to_string(static_cast<int>(c.form));
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(q)) << what;
    else
      EXPECT_EQ(q, c.value) << what;
    EXPECT_EQ(g.nzdz, c.nzdz) << what;
    EXPECT_EQ(g.nndz, c.nndz) << what;
    EXPECT_EQ(g.ier, c.code) << what;
    if (c.code != 0) {
      EXPECT_EQ(aritherror::numactiveind, 2) << what;
      EXPECT_TRUE(aritherror::errorindname[0] == "c") << what;
      EXPECT_EQ(aritherror::errorindsetno[1], 1) << what;
      EXPECT_EQ(aritherror::errorindval[1], 2) << what;
      EXPECT_EQ(aritherror::errorindval[2], 3) << what;
      EXPECT_EQ(aritherror::errordivno, 4) << what;
      EXPECT_EQ(aritherror::errorrval2, 0.0F) << what;
      // A second failure of the same call records nothing and still substitutes 1.
      g.at = {1, 1};
      EXPECT_EQ(g.divide(0, 0, Division::none, 9), 1.0);
      EXPECT_EQ(g.ier, c.code);
      EXPECT_EQ(aritherror::errordivno, 4);
      EXPECT_EQ(aritherror::errorindval[1], 2);
    } else {
      EXPECT_EQ(aritherror::numactiveind, 0) << what;
    }
  }
}

TEST(GuardDivide, NonzeroDivisorDividesInDouble) {
  Guard g;
  EXPECT_EQ(g.divide(1.0, 3.0, Division::none, 1), 1.0 / 3.0);
  EXPECT_EQ(g.ier, 0);
  // ID01 never gives a zero divisor; a NaN argument gives a NaN divisor that is divided.
  EXPECT_EQ(arith::id01(0.0), 1.0);
  EXPECT_EQ(arith::id01(-0.0), 1.0);
  EXPECT_EQ(arith::id01(4.0), 4.0);
  EXPECT_TRUE(std::isnan(g.divide(1.0, arith::id01(qnan), Division::standard, 1)));
  EXPECT_EQ(g.nzdz + g.nndz, 0);
}

struct PowCase {
  double x, y, value;
  std::int32_t code;
};

TEST(GuardPower, CodesElevenToFourteen) {
  const PowCase cases[] = {
      {2, 3, 8, 0},   {4, 0.5, 2, 0},  {0, 2, 0, 0},   {0, 0, 1, 11}, {0, -1, 1, 12},
      {-2, 0, 1, 13}, {-2, 3, -8, 0},  {-2, 2, 4, 0},  {-2, 0.5, 1, 14}, {-0.0, 0, 1, 11},
      // A negative base to a power that is no integer: also a NaN or an infinite power.
      {-2, qnan, 1, 14}, {-2, inf, 1, 14},
  };
  for (const auto& c : cases) {
    aritherror::reset_for_tests();
    Guard g;
    EXPECT_EQ(g.power(c.x, c.y, 2), c.value) << c.x << "^" << c.y;
    EXPECT_EQ(g.ier, c.code) << c.x << "^" << c.y;
    EXPECT_EQ(arith::power_failure(c.x, c.y), c.code) << c.x << "^" << c.y;
    EXPECT_EQ(aritherror::errorpowerno, c.code != 0 ? 2 : 0);
    if (c.code != 0) {
      EXPECT_EQ(aritherror::errorrval1, static_cast<float>(c.x));
      if (std::isnan(c.y))
        EXPECT_TRUE(std::isnan(aritherror::errorrval2));
      else
        EXPECT_EQ(aritherror::errorrval2, static_cast<float>(c.y));
      EXPECT_EQ(aritherror::errordivno, 0);
    }
  }
}

TEST(GuardPercent, ChangeAndShareForms) {
  Guard g(0.25F, 0.5F);
  // 100 (a - b) / d: the difference in single precision.
  EXPECT_EQ(g.percent_change(3.0F, 1.0F, 4.0F, 1), 50.0);
  EXPECT_EQ(g.percent_change(1.0F, 1.0F, 0.0F, 1), 25.0);  // 100 zdzval
  EXPECT_EQ(g.percent_change(2.0F, 1.0F, 0.0F, 1), 50.0);  // 100 ndzval
  EXPECT_EQ(g.nzdz, 1);
  EXPECT_EQ(g.nndz, 1);
  // (100 x) / d: the factor first, a zero divisor gives the zero-divide value itself.
  EXPECT_EQ(g.percent_of(3.0F, 4.0, 1), 75.0);
  EXPECT_EQ(g.percent_of(0.0F, 0.0, 1), 0.25);
  EXPECT_EQ(g.percent_of(1.0F, 0.0, 1), 0.5);
  EXPECT_EQ(g.ier, 0);
}

TEST(IntegerSum, OverflowGoesThroughTheCheckedOperation) {
  kqbas1_variables::intarithproblem = false;
  EXPECT_EQ(arith::int_add(5, 7), 12);
  EXPECT_EQ(arith::int_add(1000000000, 1000000000), 2000000000);
  EXPECT_FALSE(kqbas1_variables::intarithproblem);
  EXPECT_EQ(arith::int_add(2000000000, 1000000000), 1);
  EXPECT_TRUE(kqbas1_variables::intarithproblem);
  kqbas1_variables::intarithproblem = false;
}

// 1.0E8 + 1 - 1.0E8 in single precision is 0: the 1 is lost in the first addition.
TEST(SinglePrecision, SmallTermLostBetweenLargeOnes) {
  volatile float big = 1.0E8F, one = 1.0F;
  const float r = big + one - big;
  EXPECT_EQ(r, 0.0F);
  // Accumulated in double the 1 survives.
  const double d = static_cast<double>(big) + static_cast<double>(one) - static_cast<double>(big);
  EXPECT_EQ(d, 1.0);
}

}  // namespace
