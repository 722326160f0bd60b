// Run-control accessors: unset flags, unit integers, checked texts, files to delete, duplicate headers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/core/console.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/fresh_state.hpp"

namespace {

// Exercises the setters and getters of the run-control state, which lives in the flag letters of
// kqrun::kqrcon and the integers of kqruni::kqrcni. Most tests store a value through a setter,
// spoil or change the local variables, and query again, so a match can only come from the stored
// state. Refused values are run through expect_stop, which checks the exit status and returns the
// captured text for a search. Several tests also reach into the arrays directly, to see what a
// setter stored or to plant a letter that a getter must reject.
class KqRun : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    console::install(&cap);
  }
  void TearDown() override { console::install(nullptr); }
  // Runs f, which must end the run with status; returns the terminal text.
  std::string expect_stop(const std::function<void()>& f, int status) {
    // Drops earlier output, so the returned text belongs to this call alone.
    cap.out.clear();
    try {
      f();
      // ADD_FAILURE records the failure and carries on, whereas FAIL returns without a value and
      // cannot be used in a function that returns a string.
      ADD_FAILURE() << "the run did not end";
    } catch (const RunEnd& e) {
      EXPECT_EQ(e.status, status);
    }
    return cap.out;
  }
  console::CapturingConsole cap;
  ErrorText e;
};

TEST_F(KqRun, GettersBeforeTheDefaultsStop) {
  kqrun_reset();
  struct Case {
    std::function<void(ErrorText&)> get;
    const char* text;
  };
  const Case cases[] = {
      {[](ErrorText& e) { bool b; kqcmdf(b, e); }, "(E-UNEXPECTED VALUE OF KQRCON(7:7))"},
      {[](ErrorText& e) { bool b; kqfprt(b, e); }, "(E-UNEXPECTED VALUE OF KQRCON(5:5))"},
      {[](ErrorText& e) { bool b; kqefo(b, e); }, "(E-UNEXPECTED VALUE OF KQRCON(15:15))"},
      {[](ErrorText& e) { bool b; kqsil(b, e); }, "(E-Unexpected Report info in KQRCON(8:8))"},
      {[](ErrorText& e) { char c; std::int32_t u; kqsti(c, u, e); }, "(E-Unexpected STI info in KQRCON(9:9))"},
      {[](ErrorText& e) { bool a, b; kqclf(a, b, e); }, "(E-Unexpected Report info in KQRCON(12:12))"},
      {[](ErrorText& e) { bool b; std::int32_t u; kqrpt(b, u, e); }, "(E-Unexpected Report info in KQRCON(23:23))"},
      {[](ErrorText& e) { FixedText<5> t; kqeha(t, e); }, "(E-UNEXPECTED VALUE OF KQRCON(13:13))"},
  };
  for (const auto& c : cases) {
    kqrun_reset();
    kqrun::kqrcon(19) = 'n';  // the messages go to the terminal
    // Each case needs an empty error text. A query made with an error already set may repair the
    // bad letter instead of stopping, as the duplicate-header query further down does.
    ErrorText err;
    const std::string out = expect_stop([&] { c.get(err); }, 4);
    EXPECT_NE(out.find(c.text), std::string::npos) << c.text << "\n" << out;
  }
}

TEST_F(KqRun, RecoveryGetterReturnsTheError) {
  kqrun_reset();
  kqslog(false, 0, " ", e);
  // Starts as true, so the false checked below must have been set by the getter.
  bool isrec = true;
  kqrec(isrec, e);
  EXPECT_FALSE(isrec);
  EXPECT_EQ(e, "E-UNEXPECTED VALUE OF KQRCON(1:1)");
  // Unlike the getters in the test above, this one does not end the run: it stores 'n' in the
  // unset position, reports through e and returns.
  EXPECT_EQ(kqrun::kqrcon(1), 'n');
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE: KQREC)"), std::string::npos) << cap.out;
}

TEST_F(KqRun, UnitsGoWithTheirFlags) {
  // The unit is only handed back when the flag says there is one. With 'n' the 55 is not returned
  // and the caller's 7 survives; with 'u' the same 55 replaces it.
  kqssti('n', 55, e);
  char issti = '?';
  std::int32_t unit = 7;
  kqsti(issti, unit, e);
  EXPECT_EQ(issti, 'n');
  EXPECT_EQ(unit, 7);
  kqssti('u', 55, e);
  kqsti(issti, unit, e);
  EXPECT_EQ(issti, 'u');
  EXPECT_EQ(unit, 55);
  std::int32_t v = 0;
  kqpvi(v);
  EXPECT_EQ(v, 1);  // no version stored yet
  kqspvi(41000);
  kqpvi(v);
  EXPECT_EQ(v, 41000);
}

TEST_F(KqRun, BadSetterValuesStop) {
  std::string out = expect_stop([&] { kqslog(true, 60, "x", e); }, 4);
  // The refused unit is already in the array when the run stops, so a stop does not mean that the
  // old value was kept.
  EXPECT_EQ(kqruni::kqrcni[3], 60);
  EXPECT_NE(out.find("(E-Unexpected OUTCH)"), std::string::npos);
  out = expect_stop([&] { kqseha("ON", e); }, 4);
  EXPECT_NE(out.find("(E-Unexpected EHA)"), std::string::npos);
  out = expect_stop([&] { kqssti('x', 1, e); }, 4);
  EXPECT_NE(out.find("(E-Unexpected ISSTI)"), std::string::npos);
  // Three characters are too few for the getter, whatever value is stored; the other tests give it
  // five.
  out = expect_stop([&] { FixedText<3> t; kqeha(t, e); }, 4);
  EXPECT_NE(out.find("(E-LLEHA problem)"), std::string::npos);
}

TEST_F(KqRun, EchoOfHeaderArrays) {
  FixedText<5> t;
  // "local" fills all five positions, so the shorter "off" that follows also proves that the last
  // two characters are blanked.
  kqseha("local", e);
  kqeha(t, e);
  EXPECT_EQ(t, "local");
  kqseha("off", e);
  kqeha(t, e);
  EXPECT_EQ(t, "off");
}

TEST_F(KqRun, FilesToDeleteAtTheEnd) {
  FixedText<512> name("keep.me");
  bool on = false;
  std::int32_t unit = 77;
  // The first letter of the action is 's' to set or '?' to ask, and the second picks the 'o' or
  // the 'e' entry, each with its own flag, unit and name. Setting an entry to off discards what
  // was passed with it: the query gives unit -1000 and a blank name, not 77 and "keep.me".
  kqdfro("so", on, unit, std::span<char>(name.data(), 512), e);
  FixedText<20> got("x");
  bool q = true;
  kqdfro("?o", q, unit, std::span<char>(got.data(), 20), e);
  EXPECT_FALSE(q);
  EXPECT_EQ(unit, -1000);
  EXPECT_TRUE(got.blank());
  on = true;
  unit = 12;
  name = "old.har";
  kqdfro("se", on, unit, std::span<char>(name.data(), 512), e);
  kqdfro("?e", q, unit, std::span<char>(got.data(), 20), e);
  EXPECT_TRUE(q);
  EXPECT_EQ(unit, 12);
  EXPECT_EQ(got, "old.har");
  on = false;  // unit 12 holds no file: the end of the run must not try to delete it
  kqdfro("se", on, unit, std::span<char>(name.data(), 512), e);
  const std::string out = expect_stop([&] { kqdfro("xx", on, unit, std::span<char>(got.data(), 20), e); }, 4);
  EXPECT_NE(out.find("(E-Unexpected ACTION xx)"), std::string::npos);
}

TEST_F(KqRun, DuplicateHeaders) {
  char fat = 'w', occ = 'n';
  // "s" stores the two letters, "o" records an occurrence on a unit, and "m" prints the closing
  // message. The local fat is blanked before "o", so the 'w' seen afterwards comes from the stored
  // setting.
  kqdphs("s", fat, occ, 0, e);
  fat = ' ';
  occ = 'y';
  kqdphs("o", fat, occ, 6, e);  // unit 6: standard output, no file name
  EXPECT_EQ(fat, 'w');
  kqdphs("m", fat, occ, 0, e);
  EXPECT_NE(cap.out.find("%%WARNING. There have been duplicate headers on at least one file."), std::string::npos);
  // The warning text is left in e as well as printed, which is why the second half of the test
  // works with a separate e2.
  EXPECT_EQ(e, "W-Have been duplicate headers");
  // With "d" an occurrence ends the run as a user error.
  fat = 'd';
  occ = 'n';
  ErrorText e2;
  kqdphs("s", fat, occ, 0, e2);
  occ = 'y';
  const std::string out = expect_stop([&] { kqdphs("o", fat, occ, 6, e2); }, 1);
  EXPECT_NE(out.find("(E-Duplicate headers)"), std::string::npos);
}

// While an error is being reported, a query puts both bad positions right without stopping.
TEST_F(KqRun, DuplicateHeaderQueryResetsBothPositionsDuringAnError) {
  kqrun::kqrcon(16) = 'x';
  kqrun::kqrcon(18) = 'z';
  ErrorText earlier("E-Earlier problem");
  char fat = ' ', occ = ' ';
  kqdphs("?", fat, occ, 0, earlier);
  // The fallbacks are 'd', under which an occurrence ends the run, and 'n' for none so far.
  EXPECT_EQ(kqrun::kqrcon(16), 'd');
  EXPECT_EQ(kqrun::kqrcon(18), 'n');
  EXPECT_EQ(earlier, "E-Earlier problem");
}

TEST_F(KqRun, LineCountsPerSource) {
  char ch = ' ';
  std::int32_t l = 0, c = 0, cur = 0;
  // The sources 'n' and 'u' have separate counters. After 'b' and two 'i' calls 'n' stands at 2,
  // while the first 'i' for 'u' gives 1.
  kqstil('b', 'n', ch, l, c, cur, e);
  kqstil('i', 'n', ch, l, c, cur, e);
  kqstil('i', 'n', ch, l, c, cur, e);
  EXPECT_EQ(cur, 2);
  kqstil('i', 'u', ch, l, c, cur, e);
  EXPECT_EQ(cur, 1);
  ch = 'x';
  l = 4;
  c = 9;
  kqstil('s', 'u', ch, l, c, cur, e);
  ch = ' ';
  // Clears the locals, so the values checked next must come from the record that 's' stored for
  // 'u'. The query names source 'a', yet it returns that record and the count 1 of 'u'.
  l = c = cur = 0;
  kqstil('?', 'a', ch, l, c, cur, e);
  EXPECT_EQ(ch, 'x');
  EXPECT_EQ(l, 4);
  EXPECT_EQ(c, 9);
  EXPECT_EQ(cur, 1);
  // Asks for the counter of 'n', which is still 2 after the calls made for 'u'.
  kqstil('L', 'n', ch, l, c, cur, e);
  EXPECT_EQ(cur, 2);
}

}  // namespace
