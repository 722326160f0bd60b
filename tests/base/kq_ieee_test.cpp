// Floating-point exception flags and the program's own random numbers.
#include <gtest/gtest.h>

#include "base/numbers/kq_ieee.hpp"

namespace {

// Checks the exception flags that testflag reads into m_ieee::flags, then the stepping and seeding
// of the generator state in nd_random_number::s. The operands are volatile so that the division is
// carried out at run time.
volatile float zero = 0.0f;
volatile float one = 1.0f;

TEST(Ieee, DivisionByZeroSetsOnlyItsFlag) {
  m_ieee::reset_ieee();
  m_ieee::testflag();
  EXPECT_FALSE(m_ieee::flags[1] || m_ieee::flags[2] || m_ieee::flags[3]);
  volatile float r = one / zero;
  (void)r;
  m_ieee::testflag();
  EXPECT_FALSE(m_ieee::flags[1]);
  EXPECT_TRUE(m_ieee::flags[2]);
  EXPECT_FALSE(m_ieee::flags[3]);
  m_ieee::testflag();  // the processor's flags stay until reset
  EXPECT_TRUE(m_ieee::flags[2]);
  m_ieee::reset_ieee();
  m_ieee::testflag();
  EXPECT_FALSE(m_ieee::flags[2]);
}

TEST(Random, StepsFromAKnownState) {
  nd_random_number::s = {0, 1, 2};
  // The result is the sum of the last two state words after the step: 2 + 8388675 = 8388677.
  EXPECT_EQ(nd_random_number::next_random_i8(), 8388677);
  EXPECT_EQ(nd_random_number::s[1], 2);
  EXPECT_EQ(nd_random_number::s[2], 8388675);
  // The call above moved the state, so it is set again to get the same number, here padded with
  // zeros to 19 digits.
  nd_random_number::s = {0, 1, 2};
  EXPECT_EQ(nd_random_number::random_str_ch19().view(), "0000000000008388677");
}

TEST(Random, SeededValuesAreNonNegative) {
  nd_random_number::seed_random();
  EXPECT_GE(nd_random_number::s[2], 0);
  for (int k = 0; k < 1000; ++k) EXPECT_GE(nd_random_number::next_random_i8(), 0);
  nd_random_number::reset_for_tests();
}

}  // namespace
