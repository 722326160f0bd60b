// Action timing with a test clock: the time and action texts, the per-action line and records,
// the top list of submatrix times, and the reports of the longest actions.
#include "runtime/services/statement_timing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/option_records.hpp"
#include "tests/runtime/services_fixture.hpp"

namespace {

using namespace services_test;
namespace jq = jqxqcom1;

// Time moves only when a test assigns these, which makes the measured times exact and repeatable.
double clock_now = 0.0;
double test_clock() { return clock_now; }
double wall_now = 0.0;
double test_wall_clock() { return wall_now; }

class Timing : public ServicesModel {
 protected:
  void SetUp() override {
    ServicesModel::SetUp();
    // Both clocks are replaced, since the code under test picks one of them by action kind and
    // thread count.
    statement_timing::cpu_clock = &test_clock;
    statement_timing::wall_clock = &test_wall_clock;
    clock_now = wall_now = 0.0;
  }
  // One timed action of `seconds` on the test clock.
  void act(std::string_view kind, double seconds, std::int32_t igno, std::int32_t vcno = 0) {
    double start = 0.0;
    // The two clocks start far apart but advance by the same amount. The result is then the same
    // whichever clock is used, while mixing them between start and end would give a time wrong by
    // thousands of seconds.
    clock_now = 100.0;
    wall_now = 5000.0;
    // Stores the reading of the chosen clock in start, which the closing call needs to get the
    // difference.
    xqicpu1act(kind, start, e);
    clock_now += seconds;
    wall_now += seconds;
    xqcpu1act(kind, start, igno, vcno, e);
  }
  std::vector<std::string> lines() const { return cap.terminal; }
  ErrorText e;
};

TEST_F(Timing, TimeTexts) {
  // Times are rounded to four decimals, and one that would round to 0.0000 without being zero gets
  // words instead: 0.00004 does, 0.00006 becomes 0.0001. The value 12345.678 shows as 12345.6777
  // because that is the nearest float.
  const std::pair<float, const char*> cases[] = {
      {0.0F, "zero"}, {0.00004F, "less than 0.0001"}, {1.23456F, "1.2346"}, {0.00006F, "0.0001"},
      {12345.678F, "12345.6777"}, {-0.25F, "-0.2500"},
  };
  for (const auto& [t, text] : cases) {
    // Starts with old text to show that the call replaces it whole.
    FixedText<20> s("previous");
    xqcpu1actcpustring(t, s, e);
    EXPECT_EQ(s.trimmed(), text) << t;
  }
}

TEST_F(Timing, ActionTexts) {
  struct Case {
    const char* kind;
    std::int32_t igno;
    const char* var;
    const char* text;
  };
  const Case cases[] = {
      {"fm", 1, " ", "Formula for \"R1\" at line number 100"},
      {"fm", 2, " ", "Formula for \"R2\" (introduced in condensation)"},
      {"fm", 3, " ", "Formula at line number 300"},
      // A left-hand coefficient with a kind letter other than "u" and "e": the line alone.
      {"fm", 4, " ", "Formula at line number 400"},
      {"sm", 5, "V32            ", "Submat. Var \"V32\" eq \"E_one\""},
      {"bs", 5, "V8", "Bsolve. Var \"V8\" eq \"E_one\""},
      {"ud", 3, " ", "Update of Coefficient \"R2\""},
      {"ud ", 2, " ", "Update of Coefficient \"R1\""},
  };
  // For "ud" the number passed here is that of the coefficient, whereas xqcpu1act takes a
  // statement number and finds the coefficient itself. Trailing blanks in the kind or the variable
  // name don't change the text.
  for (const Case& c : cases) {
    FixedText<256> s("previous text");
    xqcpu1actstring(c.kind, c.igno, c.var, s, e);
    EXPECT_EQ(s.trimmed(), c.text);
  }
}

TEST_F(Timing, OneLinePerActionAndItsRecord) {
  act("fm", 1.23456, 1);
  act("fm", 0.00004, 2);
  act("ud", 0.5, 6);
  act("bs", 0.75, 5, 3);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "  [CPU 1.2346 sec. Formula for \"R1\" at line number 100.]",
                         "  [CPU less than 0.0001 sec. Formula for \"R2\" (introduced in condensation).]",
                         "  [CPU 0.5000 sec. Update of Coefficient \"R2\".]",
                         "  [CPU 0.7500 sec. Bsolve. Var \"V8\" eq \"E_one\".]",
                     }));
  EXPECT_FLOAT_EQ(jq::fmcputime(1), 1.23456F);
  EXPECT_FLOAT_EQ(jq::fmcputime(2), 0.00004F);
  // An update is recorded under its coefficient, here 3 for statement 6, and a backsolve under its
  // variable.
  EXPECT_FLOAT_EQ(jq::csudcputime(3), 0.5F);
  EXPECT_FLOAT_EQ(jq::vcbscputime(3), 0.75F);
  // With more than one submatrix thread the wall clock is read and the line says so.
  xqrun1::numthreadsforsm = 2;
  cap.terminal.clear();
  double start = 0.0;
  wall_now = 7.0;
  clock_now = 1.0;
  xqicpu1act("sm", start, e);
  EXPECT_EQ(start, 7.0);
  // Only the wall clock moves, by 0.5, while the processor clock stays at 1.0, so the printed time
  // can't come from the latter.
  wall_now = 7.5;
  xqcpu1act("sm", start, 5, 2, e);
  EXPECT_EQ(lines(), (std::vector<std::string>{"  [Elapsed 0.5000 sec. Submat. Var \"V32\" eq \"E_one\".]"}));
}

TEST_F(Timing, SubmatrixTopListFillsInOrderThenReplacesTheShortest) {
  // A time of 0 never enters.
  act("sm", 0.0, 5, 1);
  EXPECT_EQ(jq::minsmtopcpupos, 0);
  // Gives the times 1.5 to 10.5 in rising order, enough to fill all ten slots.
  for (int k = 1; k <= 10; ++k) act("sm", 0.5 + k, 5, 1 + k % 3);
  for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(jq::smtopcpuinfo(k).cpu, 0.5F + static_cast<float>(k)) << k;
  // With the list full, the position and time of its shortest entry are kept, so a new time needs
  // just one comparison.
  EXPECT_EQ(jq::minsmtopcpupos, 1);
  EXPECT_FLOAT_EQ(jq::minsmtopcputime, 1.5F);
  // Shorter than the shortest: not entered; longer: replaces slot 1, then slot 2 is the shortest.
  act("sm", 1.25, 5, 1);
  EXPECT_FLOAT_EQ(jq::smtopcpuinfo(1).cpu, 1.5F);
  act("sm", 20.0, 5, 3);
  EXPECT_FLOAT_EQ(jq::smtopcpuinfo(1).cpu, 20.0F);
  EXPECT_EQ(jq::smtopcpuinfo(1).vcno, 3);
  // The equation number is taken from statement 5, not passed in.
  EXPECT_EQ(jq::smtopcpuinfo(1).eqno, 1);
  EXPECT_EQ(jq::minsmtopcpupos, 2);
  EXPECT_FLOAT_EQ(jq::minsmtopcputime, 2.5F);
}

TEST_F(Timing, ReportsLongestFirstWithTiesToTheHigherNumber) {
  act("fm", 2.0, 1);
  act("fm", 3.0, 2);
  act("fm", 3.0, 3);
  cap.terminal.clear();
  // Statement number -1 asks for the report of that kind; the time argument plays no part.
  xqcpu1act("fm", 0.0, -1, 0, e);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         " ",
                         " Longest 3 Formula CPU times follow.",
                         "  [CPU 3.0000 sec. Formula at line number 300.]",
                         "  [CPU 3.0000 sec. Formula for \"R2\" (introduced in condensation).]",
                         "  [CPU 2.0000 sec. Formula for \"R1\" at line number 100.]",
                         " End of report of longest 3 CPU times.",
                         "  ",
                     }));
  // The report negates what it lists: a second report finds nothing.
  cap.terminal.clear();
  xqcpu1act("fm", 0.0, -1, 0, e);
  EXPECT_TRUE(lines().empty());
}

TEST_F(Timing, SubmatrixAndUpdateReports) {
  act("sm", 0.5, 5, 2);
  act("sm", 1.5, 5, 3);
  act("ud", 0.25, 6);
  cap.terminal.clear();
  // Each kind has its own report, and asking for one leaves the other's times to be listed.
  xqcpu1act("sm", 0.0, -1, 0, e);
  xqcpu1act("ud", 0.0, -1, 0, e);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         " ",
                         " Longest 2 Submatrix CPU times follow.",
                         "  [CPU 1.5000 sec. Submat. Var \"V8\" eq \"E_one\".]",
                         "  [CPU 0.5000 sec. Submat. Var \"V32\" eq \"E_one\".]",
                         " End of report of longest 2 CPU times.",
                         "  ",
                         " ",
                         " Longest 1 Update CPU times follow.",
                         "  [CPU 0.2500 sec. Update of Coefficient \"R2\".]",
                         " End of report of longest 1 CPU times.",
                         "  ",
                     }));
  // After the report a new time goes to the slot kept as the next one (the free slot 3); then
  // new times replace the negated entries, the most negative first.
  act("sm", 0.75, 5, 1);
  EXPECT_FLOAT_EQ(jq::smtopcpuinfo(3).cpu, 0.75F);
  // The report turned the times 0.5 and 1.5 into -0.5 and -1.5. With slot 3 filled, slot 2 holds
  // the lowest value and is next to be replaced.
  EXPECT_EQ(jq::minsmtopcpupos, 2);
  act("sm", 0.125, 5, 1);
  // Even a time this short gets in, as it is greater than any negated entry.
  EXPECT_FLOAT_EQ(jq::smtopcpuinfo(2).cpu, 0.125F);
  EXPECT_FLOAT_EQ(jq::smtopcpuinfo(1).cpu, -0.5F);
}

TEST_F(Timing, EmptyReportsAndStatementZeroWriteNothing) {
  // A time of zero is recorded but doesn't count as an entry to report.
  act("fm", 0.0, 1);
  cap.terminal.clear();
  for (const char* kind : {"fm", "sm", "bs", "ud"}) xqcpu1act(kind, 0.0, -1, 0, e);
  xqcpu1act("fm", 0.0, 0, 0, e);
  EXPECT_TRUE(lines().empty());
}

TEST_F(Timing, Stops) {
  double start = 0.0;
  EXPECT_EQ(status_of([&] { xqicpu1act("xx", start, e); }), 4);
  EXPECT_TRUE(error_says("XQICPU1Act", "E-Unexpected ACTTP: xx"));
  fresh_tables();
  build();
  // The kind is tested before the statement number: number 0 returns quietly for "fm" but doesn't
  // save an unknown kind.
  EXPECT_EQ(status_of([&] { xqcpu1act("st", 0.0, 0, 0, e); }), 4);
  EXPECT_TRUE(error_says("XQCPU1Act", "E-Unexpected ACTTP: st"));
  fresh_tables();
  build();
  // Set again after the tables are made fresh, because act depends on the test clock.
  statement_timing::cpu_clock = &test_clock;
  // The list is still empty, and its shortest time must then be zero. Any other value stops the
  // first entry.
  jq::minsmtopcputime = -1.0F;
  EXPECT_EQ(status_of([&] { act("sm", 0.5, 5, 1); }), 4);
  EXPECT_TRUE(error_says("XQCPU1Act", "E-Expect MinSMTopCPUTime zero"));
}

}  // namespace
