// Clock texts, day numbers, the elapsed-time line and wall-clock seconds, on a clock set by the test.
#include <gtest/gtest.h>

#include <string>

#include "base/core/console.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/core/run_end.hpp"
#include "base/numbers/run_random.hpp"
#include "base/output/shared_routines.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/fresh_state.hpp"

namespace {

class KqClock : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    console::install(&cap);
    set(2019, 3, 5, 14, 3, 59);
    kqsrpt(false, 0, e);
  }
  void TearDown() override {
    // Both hooks are global and would outlive the test. The console one points at cap, a member
    // that is destroyed with the fixture.
    console::install(nullptr);
    kqclock::set_clock_for_tests(nullptr);
  }
  void set(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    const platform::DateTime t{y, mo, d, h, mi, s, ms};
    // The time is captured by value because the function is called after set has returned; the
    // clock stands still until the next set.
    kqclock::set_clock_for_tests([t] { return t; });
  }
  console::CapturingConsole cap;
  ErrorText e;
};

TEST_F(KqClock, DateTimeAndStamp) {
  FixedText<11> date;
  kqdate(std::span<char>(date.data(), 11), e);
  EXPECT_EQ(date, "05-MAR-2019");
  FixedText<40> stamp;
  kqtdc(std::span<char>(stamp.data(), 40), e);
  EXPECT_EQ(stamp.view(), "at 14:03:59 on 05-MAR-2019              ");
}

// The text needs 26 characters and would fit in 30, so the check is on the size of the field and
// not on the text.
TEST_F(KqClock, StampFieldTooShortStops) {
  FixedText<30> stamp;
  try {
    kqtdc(std::span<char>(stamp.data(), 30), e);
    FAIL();
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 4);
  }
  EXPECT_NE(cap.out.find("(E-LEN(TMDATE) problem)"), std::string::npos);
}

// Month names must be in upper case, as "Jan" is refused. Day numbers count from 1: 1 March 2000
// is 31 + 29 + 1 = 61, and 5 March 2019 is 31 + 28 + 5 = 64.
TEST_F(KqClock, MonthsAndDayNumbers) {
  std::int32_t m = 0;
  bool ok = true;
  kqcmn("Jan", m, ok, e);
  EXPECT_FALSE(ok);
  kqcmn("DEC", m, ok, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(kqdno(3, 1, 2000), 61);
  EXPECT_EQ(kqdno(3, 1, 1900), 61);
  EXPECT_EQ(kqdno(12, 31, 2001), 365);
  std::int32_t y = 0, d = 0, s = 0;
  kqielaps(y, d, s, e);
  EXPECT_EQ(y, 2019);
  EXPECT_EQ(d, 64);
  EXPECT_EQ(s, 14 * 3600 + 3 * 60 + 59);
}

// Units that are zero are left out, but the comma of the last one printed stays. For example 90061
// = 86400 + 3600 + 60 + 1 shows all four units, and 120 ends in "minutes, ".
TEST_F(KqClock, ElapsedMessages) {
  EXPECT_EQ(elapsed_message(3723), " 1 hours,  2 minutes,  3 seconds.");
  EXPECT_EQ(elapsed_message(90061), "   1 days,  1 hours,  1 minutes,  1 seconds.");
  EXPECT_EQ(elapsed_message(120), " 2 minutes, ");
  EXPECT_EQ(elapsed_message(7200), " 2 hours, ");
  EXPECT_EQ(elapsed_message(0), "less than one second.");
}

TEST_F(KqClock, ElapsedLineLayout) {
  set(2019, 1, 1, 1, 2, 3);
  kqrelaps(" Total elapsed time is:", "", "", "", 2019, 1, 0, e);
  ASSERT_FALSE(cap.terminal.empty());
  EXPECT_EQ(cap.terminal.back(), "  Total elapsed time is:  1 hours,  2 minutes,  3 seconds.");
  // A year end: the old year counts 365 days even as a leap year.
  set(2021, 1, 1, 0, 0, 5);
  FixedText<80> msg;
  std::int32_t len = 0;
  // The days come to 365 - 366 + 1 = 0, which leaves the 5 seconds.
  kqrelaps2(std::string(70, 'x'), "", "", "", 2020, 366, 0, std::span<char>(msg.data(), 80), len, e);
  EXPECT_EQ(msg.trimmed(), " 5 seconds.");  // from day 366 of 2020: one day shorter than the calendar
  cap.terminal.clear();
  set(2019, 1, 1, 0, 2, 0);
  // The 70-character title leaves no room for the time, which goes on a second line. The length of
  // 12 includes the blank after the comma.
  kqrelaps2(std::string(70, 'x'), "", "", "", 2019, 1, 0, std::span<char>(msg.data(), 80), len, e);
  EXPECT_EQ(len, 12);
  ASSERT_EQ(cap.terminal.size(), 2u);
  EXPECT_EQ(cap.terminal[1], "    2 minutes,");
}

// Seconds count from the start of 2000, a leap year: 31 + 29 = 60 days to 1 March and 366 * 86400
// = 31622400 to the next January.
TEST_F(KqClock, WallClockSeconds) {
  set(2000, 1, 1, 0, 0, 0);
  EXPECT_EQ(kqwalltime(), 0.0);
  set(2000, 3, 1, 0, 0, 0);
  EXPECT_EQ(kqwalltime(), 60.0 * 86400);
  set(2001, 1, 1, 0, 0, 1, 500);
  EXPECT_EQ(kqwalltime(), 31622400.0 + 1.5);
}

}  // namespace

TEST(Kqsrnd, SeedsFromTheProgramGeneratorAndKeepsTheSeed) {
  test_support::fresh_run_state();
  run_random::reset_for_tests();
  jqxqcom1::origseedvalues.clear();
  ErrorText e;
  kqsrnd(0, false, e);  // default seed kept and recorded
  ASSERT_EQ(jqxqcom1::origseedvalues.size(), 8u);
  const std::vector<std::int32_t> default_seed = jqxqcom1::origseedvalues;

  nd_random_number::s = {0, 12345, 67890};
  // The words the seed must hold: each program value gives its low then its high 32 bits.
  std::vector<std::int32_t> expected;
  {
    // Drawing the expected values moves the generator on, so its state is put back for kqsrnd to
    // draw the same four.
    const auto saved = nd_random_number::s;
    for (int k = 0; k < 4; ++k) {
      const std::int64_t v = nd_random_number::next_random_i8();
      expected.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xffffffffLL)));
      // The shift is done unsigned so that the sign does not enter: -2 gives the words -2 and -1.
      expected.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)));
    }
    nd_random_number::s = saved;
  }
  kqsrnd(0, true, e);
  EXPECT_EQ(jqxqcom1::origseedvalues, expected);
  EXPECT_NE(jqxqcom1::origseedvalues, default_seed);
  const double x = run_random::next_double();
  EXPECT_GE(x, 0.0);
  EXPECT_LT(x, 1.0);
  EXPECT_FALSE(is_error(e));
}
