// Build identification: program name, release text, compiler code and its checks.
#include <gtest/gtest.h>

#include <string>

#include "base/core/console.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqrun.hpp"
#include "env/kqstrt.hpp"
#include "tests/support/fresh_state.hpp"

namespace {

// Checks how the program identifies itself: its name, the release text and number, the thread
// number and the compiler code. Setters place the values in the shared run-control arrays, and
// getters copy them into buffers of the caller's width, so the tests vary that width as well as
// the value. Stops are caught as RunEnd, and their text is read from the captured console.
class KqStrt : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    console::install(&cap);
  }
  void TearDown() override { console::install(nullptr); }
  console::CapturingConsole cap;
  ErrorText e;
};

TEST_F(KqStrt, ProgramName) {
  FixedText<10> name;
  kqsprn("xqprog", e);
  kqprn(std::span<char>(name.data(), 10));
  EXPECT_EQ(name.view(), "XQPROG    ");
  // The name is stored in capitals and cut to eight letters, so "averylongname" comes back as
  // "AVERYLON" with two blanks in a buffer of ten. A narrower buffer cuts it further without a
  // stop.
  kqsprn("averylongname", e);
  FixedText<4> shorter;
  kqprn(std::span<char>(shorter.data(), 4));
  EXPECT_EQ(shorter.view(), "AVER");
  kqprn(std::span<char>(name.data(), 10));
  EXPECT_EQ(name.view(), "AVERYLON  ");
}

TEST_F(KqStrt, ReleaseTextAndInteger) {
  FixedText<70> rel;
  relinf(std::span<char>(rel.data(), 70), e);
  EXPECT_EQ(rel.trimmed(), "<KESTRAL Release 12.1.007   December 2021>");
  // The integer joins the parts of the release number: 12, 1 and 007 give 121007.
  EXPECT_EQ(kqruni::kqrcni[14], 121007);
  echprv("<DESC>", e);
  ASSERT_GE(cap.terminal.size(), 4u);
  EXPECT_EQ(cap.terminal[1], " <DESC>");
  EXPECT_EQ(cap.terminal[3], " <KESTRAL Release 12.1.007   December 2021>");
}

// This program runs its statements on one thread: every caller is thread 0.
TEST_F(KqStrt, ThreadNumberIsZero) { EXPECT_EQ(kqthreadnum(), 0); }

TEST_F(KqStrt, CompilerCode) {
  kqscmp(e);
  EXPECT_EQ(kqrun::kqrcon.sub(27, 28), "G6");
  FixedText<6> code;
  kqccmp(std::span<char>(code.data(), 6), e);
  EXPECT_EQ(code.view(), "GF64  ");
  // Five characters would hold "GF64", yet the getter stops: it goes by the width of the buffer
  // and not by the length of the code.
  FixedText<5> shorter;
  try {
    kqccmp(std::span<char>(shorter.data(), 5), e);
    FAIL();
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 4);
  }
  EXPECT_NE(cap.out.find("(E-CMPILE not long enough)"), std::string::npos);
}

TEST_F(KqStrt, UnknownCompilerFormStops) {
  // Writes the two letters past kqscmp, so that kqccmp meets a form it has no text for; the
  // message must name them.
  kqrun::kqrcon.put(27, "ZZ");
  FixedText<6> code;
  try {
    kqccmp(std::span<char>(code.data(), 6), e);
    FAIL();
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 4);
  }
  EXPECT_NE(cap.out.find("(E-Unknown compiler:ZZ)"), std::string::npos);
}

}  // namespace
