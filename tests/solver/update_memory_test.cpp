// Tests of the memory plan: totals, variable work positions, Data Work file records and the stops.
#include "solver/update_memory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "env/kqstrt.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using namespace jqxqcom1;

// Checks xqapr3, which reads the set, coefficient and variable tables, fills an UpdateMemoryPlan
// with totals and writes the work positions dwkpos and vcwkst back into the tables. A test
// describes its model in short rows of Cs and Vc, which the fixture spreads over the 1-based
// global arrays; it then runs the plan and compares totals, positions, printed lines or the stop
// text. The tables have to be filled before the plan runs, and the program name has to be XQPROG.
struct Cs {
  char type;
  char held;      // cssmch
  char updated;   // csiufm
  char postsim;   // cspostsim
  std::int32_t set;  // its one argument set, 0 for a single value
};
struct Vc {
  char status;
  std::vector<std::int32_t> sets;
};

// GoogleTest builds a new fixture for each test, so plan and e start fresh, while the tables are
// globals that the three builders overwrite.
class MemoryPlan : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    kqsprn("XQPROG", e);
  }
  void sets(const std::vector<std::int32_t>& sizes) {
    numst = mmnst = static_cast<std::int32_t>(sizes.size());
    ssz.allocate(numst);
    for (std::int32_t k = 1; k <= numst; ++k) ssz(k) = sizes[static_cast<std::size_t>(k - 1)];
  }
  void coefficients(const std::vector<Cs>& cs) {
    numcs = mmncs = static_cast<std::int32_t>(cs.size());
    for (auto* a : {&csnind, &csstnp, &cschlen}) a->allocate(numcs);
    for (auto* a : {&cstp, &cssmch, &csiufm, &cspostsim}) a->allocate(numcs);
    dwkpos.allocate(numcs);
    csnam.allocate(numcs);
    csstn.allocate(numcs);
    for (std::int32_t c = 1; c <= numcs; ++c) {
      const Cs& o = cs[static_cast<std::size_t>(c - 1)];
      cstp(c) = std::string(1, o.type);
      cssmch(c) = std::string(1, o.held);
      csiufm(c) = std::string(1, o.updated);
      cspostsim(c) = std::string(1, o.postsim);
      csnind(c) = o.set != 0 ? 1 : 0;
      csstnp(c) = c;
      csstn(c) = o.set;
      // The plan gives positions from 1 up, or 0 for none. An entry still at -7 was therefore not
      // written, and an expected 0 proves that it was.
      dwkpos(c) = -7;
    }
  }
  void variables(const std::vector<Vc>& vs) {
    numvc = mmnvc = static_cast<std::int32_t>(vs.size());
    for (auto* a : {&vcnind, &vcstnp}) a->allocate(numvc);
    vcstat.allocate(numvc);
    vcnam.allocate(numvc);
    // One entry more than there are variables: the last takes the position after the final stored
    // value, 18 when 17 values are stored.
    vcwkst.allocate(numvc + 1);
    std::vector<std::int32_t> all;
    for (std::int32_t v = 1; v <= numvc; ++v) {
      const Vc& o = vs[static_cast<std::size_t>(v - 1)];
      vcstat(v) = std::string(1, o.status);
      vcnind(v) = static_cast<std::int32_t>(o.sets.size());
      // Taken before the insert, so it points at the variable's own first set: the lists {3}, {2},
      // {3, 4}, {4} and {} start at 1, 2, 3, 5 and 6.
      vcstnp(v) = static_cast<std::int32_t>(all.size()) + 1;
      all.insert(all.end(), o.sets.begin(), o.sets.end());
      vcwkst(v) = -7;
    }
    // Keeps one entry even when no variable has a set.
    vcstn.allocate(std::max<std::size_t>(all.size(), 1));
    for (std::size_t i = 0; i < all.size(); ++i) vcstn(static_cast<std::int64_t>(i + 1)) = all[i];
    vcwkst(numvc + 1) = -7;
  }
  // A result of -1 means that the call returned without a stop. The fixed 4 is an input that comes
  // back as a part of plan.xmcndr.
  int plan_status(bool dosim = true, bool ucshm = false) {
    return status_of([&] { xqapr3("xq", dosim, ucshm, true, true, 4, plan, e); });
  }
  UpdateMemoryPlan plan;
  ErrorText e;
};

// Sets: 1 of 180, 2 of 181, 3 of 5, 4 of 2.
TEST_F(MemoryPlan, TotalsAndPositions) {
  sets({180, 181, 5, 2});
  coefficients({{'r', 'y', 'y', 'n', 1},
                {'r', 'n', 'y', 'n', 2},   // updated but not held: counts in TPUCM only
                {'i', 'y', 'n', 'n', 3},
                {'s', 'y', 'n', 'n', 3},   // string-valued: in neither total
                {'r', 'y', 'y', 'n', 0},
                {'r', 'y', 'n', 'y', 2}}); // post-simulation, not updated: in no total, no position
  variables({{'c', {3}}, {'s', {2}}, {'b', {3, 4}}, {'B', {4}}, {'o', {}}});
  ASSERT_EQ(plan_status(), -1) << e.view();
  EXPECT_EQ(plan.tprcm, 180 + 1);
  EXPECT_EQ(plan.tpicm, 5);
  EXPECT_EQ(plan.tpucm, 180 + 181 + 1);
  // 'c' over set 3 has 5 values, 'b' over sets 3 and 4 has 5 * 2 = 10, and 'B' over set 4 has 2;
  // 's' and 'o' are not stored.
  EXPECT_EQ(plan.xsmres, 5 + 10 + 2);
  EXPECT_EQ(plan.tmem, plan.tprcm + plan.tpicm + plan.tpucm + 17);
  // The size of the largest updated coefficient, here one that is not held.
  EXPECT_EQ(plan.xrcow, 181);
  // 'c' and 'b' give 5 + 10; 'B' counts in xsmres but not here.
  EXPECT_EQ(plan.xbncol, 15);
  // The 4 passed by plan_status plus the 10 values of the 'b' variable.
  EXPECT_EQ(plan.xmcndr, 4 + 10);
  // 180 values take records 1-2, 181 records 3-5, the single value starts at 6.
  const std::vector<std::int64_t> dwk{1, 3, 0, 0, 6, 0};
  for (std::int32_t c = 1; c <= numcs; ++c) EXPECT_EQ(dwkpos(c), dwk[static_cast<std::size_t>(c - 1)]) << c;
  // Variables 2 and 5 get 0 and take no room, so variable 3 starts at 1 + 5 = 6, variable 4 at 6 +
  // 10 = 16, and the closing entry is 16 + 2 = 18.
  const std::vector<std::int32_t> wk{1, 0, 6, 16, 0, 18};
  for (std::int32_t v = 1; v <= numvc + 1; ++v) EXPECT_EQ(vcwkst(v), wk[static_cast<std::size_t>(v - 1)]) << v;
}

// The debug lines (switch 97) on the terminal (after the terminal's leading blank) and the totals
// on the report file, numbers without leading blanks.
TEST_F(MemoryPlan, DebugAndReportLines) {
  sets({180, 5});
  coefficients({{'r', 'y', 'y', 'n', 1}, {'i', 'y', 'n', 'n', 2}});
  variables({{'c', {2}}});
  xqdebg::debg[97] = 1;
  kqsrpt(true, 57, e);
  ASSERT_EQ(plan_status(), -1) << e.view();
  for (const char* line : {"  DRCMEM=180, DICMEM=5", "  DUCMEMI8=180, XSMRESI8=5", "  TMEM=370"})
    EXPECT_TRUE(has_line(line)) << line;
  // TMEM is 180 + 5 + 180 + 5: the real coefficient counts once as held and once as updated.
  const std::vector<std::string> report{"TPRCM = 180", "TPICM = 5", "TPUCM = 180", "XSMRES = 5", "TMEM = 370"};
  EXPECT_EQ(test_support::captured_unit_lines[57], report);
  xqdebg::debg[97] = 0;
}

TEST_F(MemoryPlan, RecordsOfOneCoefficient) {
  sets({1, 180, 181, 360, 361});
  coefficients({{'r', 'y', 'y', 'n', 1}, {'r', 'y', 'y', 'n', 2}, {'r', 'y', 'y', 'n', 3}, {'r', 'y', 'y', 'n', 4},
                {'r', 'y', 'y', 'n', 5}});
  // One record plus one for every 180 values begun: 180 gives 1 + 1, 181 gives 1 + 2 and 361 gives
  // 1 + 3.
  const std::vector<std::int64_t> records{2, 2, 3, 3, 4};
  for (std::int32_t c = 1; c <= 5; ++c) EXPECT_EQ(xqcsmr(c, e), records[static_cast<std::size_t>(c - 1)]) << c;
}

TEST_F(MemoryPlan, NoStoredVariables) {
  sets({3});
  coefficients({{'r', 'y', 'n', 'n', 1}});
  variables({{'s', {1}}, {'o', {1}}});
  ASSERT_EQ(plan_status(), -1) << e.view();
  EXPECT_EQ(plan.xsmres, 0);
  EXPECT_EQ(plan.xbncol, 0);
  EXPECT_EQ(vcwkst(1), 0);
  EXPECT_EQ(vcwkst(2), 0);
  // With nothing stored, the closing entry is still the first position.
  EXPECT_EQ(vcwkst(3), 1);
}

TEST_F(MemoryPlan, WithoutSimulationNothingChanges) {
  sets({3});
  coefficients({{'r', 'y', 'y', 'n', 1}});
  variables({{'c', {1}}});
  ASSERT_EQ(plan_status(false), -1);
  EXPECT_EQ(plan.tpucm, 0);
  EXPECT_EQ(plan.xsmres, 0);
  EXPECT_EQ(dwkpos(1), -7);
  EXPECT_EQ(vcwkst(1), -7);
}

TEST_F(MemoryPlan, Stops) {
  struct Case {
    const char* what;
    Cs c;
    bool ucshm;
    std::vector<std::int32_t> var_sets;
    const char* text;
  } cases[] = {
      {"post-simulation updated", {'r', 'y', 'y', 'y', 1}, false, {1}, "E-Expect TPUCMI8=XUCMEM"},
      {"shared memory", {'r', 'y', 'y', 'n', 1}, true, {1}, "E-Expect UCSHM to be false"},
      {"type", {'x', 'y', 'n', 'n', 1}, false, {1}, "E-Unexpected CSTP: x"},
      // 50000 x 50000 components: positions past the 4-byte range.
      {"work storage", {'r', 'y', 'n', 'n', 1}, false, {2, 2, 1}, "E-Variable work storage beyond 2147483647 values"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    sets({3, 50000});
    coefficients({k.c});
    // In the work storage case the first variable has 50000 * 50000 * 3 = 7500000000 values, so
    // the 'b' variable after it would start beyond the limit.
    variables({{'c', k.var_sets}, {'b', {1}}});
    e.clear();
    EXPECT_NE(plan_status(true, k.ucshm), -1);
    EXPECT_EQ(e.trimmed(), std::string_view(k.text)) << e.view();
  }
}

TEST_F(MemoryPlan, ProgramNameAndPreliminaryPass) {
  sets({3});
  coefficients({{'r', 'y', 'n', 'n', 1}});
  variables({{'c', {1}}});
  // The program name is still right here, so the false fourth argument, which plan_status passes
  // as true, is what causes the stop.
  EXPECT_NE(status_of([&] { xqapr3("xq", true, false, false, true, 0, plan, e); }), -1);
  EXPECT_EQ(e.trimmed(), "E-Expect DIDPRE to be true here");
  kqsprn("OTHER", e);
  e.clear();
  EXPECT_NE(plan_status(), -1);
  EXPECT_EQ(e.trimmed(), "E-Unexpected PRNAME OTHER");
}

}  // namespace
