// Tests of the equations-matrix store: allocation, growth through the scratch file under a
// limited allocator (rates, tries, kept contents, counters, messages), the hand-back to the
// analysis, the shrinking of eqcol and the per-thread arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/option_records.hpp"
#include "lu/xqmnz.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace kv = kqbas1_variables;

// Drives the matrix store inside a captured run, with the work file in a scratch directory. A
// typical test fills the arrays with a known pattern, then installs an allocation gate that plays
// the part of limited memory, calls the routine under test and checks sizes, counters, printed
// lines and the pattern. The store, the gate and the run variables are shared globals, so they are
// reset between table cases and after each test.
class StoreTest : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), e);
    kv::xqmnzworkfile = dir.file("store.w5k");
  }
  void TearDown() override {
    // The store is global and the gate set by limit_memory points into this fixture, so the reset
    // is done while the fixture still exists.
    xqmnz::reset_for_tests();
    RunCapture::TearDown();
  }
  // A fresh run for the next case of a table: no store, no output, no recorded requests.
  void next_case() {
    xqmnz::reset_for_tests();
    test_support::fresh_run_state();
    // Named again after the run state is made fresh, so that a growth in the next case still
    // writes in this test's scratch directory.
    kv::xqmnzworkfile = dir.file("store.w5k");
    cap.terminal.clear();
    requests.clear();
  }
  // Allocations above `limit` entries fail; every request is recorded.
  void limit_memory(std::int64_t limit) {
    // The request is recorded before it is judged, so refused sizes appear in the list too. Call
    // this after fill_store when the list is checked, or the first allocation's sizes will be in
    // it.
    xqmnz::allocation_gate = [this, limit](std::string_view, std::int64_t n) {
      requests.push_back(n);
      return n <= limit;
    };
  }
  // The store at the sizes given, holding a pattern in every position.
  void fill_store(std::int32_t nrow, std::int32_t ncoef, std::int32_t ncol) {
    // The three patterns differ in sign or scale (position 6 holds 6, 3.0 and -6), so contents
    // restored into the wrong array or shifted by one place are noticed. Halves of such small
    // integers are exact in single precision, which lets pattern_kept compare with plain equality.
    xqmnz::allmnz2("p", nrow, ncoef, ncol, e);
    for (std::int32_t k = 1; k <= nrow; ++k) xqmnz::eqrow(k) = k;
    for (std::int32_t k = 1; k <= ncoef; ++k) xqmnz::eqcoef(k) = 0.5f * static_cast<float>(k);
    for (std::int32_t k = 1; k <= ncol; ++k) xqmnz::eqcol(k) = -k;
  }
  // True when positions 1..n of each array still hold the pattern.
  static bool pattern_kept(std::int32_t nrow, std::int32_t ncoef, std::int32_t ncol) {
    for (std::int32_t k = 1; k <= nrow; ++k)
      if (xqmnz::eqrow(k) != k) return false;
    for (std::int32_t k = 1; k <= ncoef; ++k)
      if (xqmnz::eqcoef(k) != 0.5f * static_cast<float>(k)) return false;
    for (std::int32_t k = 1; k <= ncol; ++k)
      if (xqmnz::eqcol(k) != -k) return false;
    return true;
  }
  std::string all_lines() const {
    std::string s;
    for (const auto& l : cap.terminal) s += l + "\n";
    return s;
  }
  platform::InstantSleep instant;
  ScratchDir dir;
  ErrorText e;
  std::vector<std::int64_t> requests;
};

// The short form passes its second size to both eqcoef and eqcol: 100 and 120 give 100, 120, 120.
// The two derived minima are then 100. Action "d" replaces an existing store with one of new
// sizes, here 7, 8 and 9, and the minimum follows to 7.
TEST_F(StoreTest, AllocationSizesAndFill) {
  xqmnz::allmnz("p", 100, 120, e);
  EXPECT_EQ(xqmnz::mmnz, 100);
  EXPECT_EQ(xqmnz::mmnz1, 120);
  EXPECT_EQ(xqmnz::mmnz2, 120);
  EXPECT_EQ(xqmnz::mmnz48, 100);
  EXPECT_EQ(xqmnz::minmmnz, 100);
  for (std::int32_t k = 1; k <= 120; ++k) ASSERT_EQ(xqmnz::eqcoef(k), -246.123f);
  xqmnz::allmnz2("d", 7, 8, 9, e);
  EXPECT_EQ(xqmnz::eqrow.size(), 7);
  EXPECT_EQ(xqmnz::eqcoef.size(), 8);
  EXPECT_EQ(xqmnz::eqcol.size(), 9);
  EXPECT_EQ(xqmnz::minmmnz, 7);
}

// Action "e" asks for 1.2, 1.1, 1.05 and 1.0 times the size given, and after a success above the
// minimum it settles one step lower, which leaves some memory spare. With a limit of 1150, 1200 is
// refused, 1100 fits and 1050 is kept. With a limit of 1000 only the last try fits, and there is
// no lower step to settle on.
TEST_F(StoreTest, EnlargedAllocationFallsBack) {
  struct Case {
    std::int64_t limit;
    std::int32_t size;  // each array after "e" 1000, 1000, 1000
    // Sizes asked for eqrow alone, in order, including both the refused ones and the one tested
    // and then given up.
    std::vector<std::int64_t> eqrow_requests;
    std::string line;
  };
  const Case cases[] = {
      {1 << 30, 1100, {1200, 1100}, ""},
      {1150, 1050, {1200, 1100, 1050}, "(ALLMNZ2 - TRY 1 did not work)"},
      {1000, 1000, {1200, 1100, 1050, 1000}, "(ALLMNZ2 - TRY 3 did not work)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    xqmnz::reset_for_tests();
    cap.terminal.clear();
    // A one-entry store made before the gate is set, so this request is not in the recorded list.
    xqmnz::allmnz2("p", 1, 1, 1, e);
    std::vector<std::int64_t> rows;
    xqmnz::allocation_gate = [&](std::string_view name, std::int64_t n) {
      if (name == "eqrow") rows.push_back(n);
      return n <= c.limit;
    };
    xqmnz::allmnz2("e", 1000, 1000, 1000, e);
    EXPECT_EQ(xqmnz::mmnz, c.size);
    EXPECT_EQ(xqmnz::mmnz1, c.size);
    EXPECT_EQ(xqmnz::mmnz2, c.size);
    EXPECT_EQ(rows, c.eqrow_requests);
    if (!c.line.empty()) {
      EXPECT_NE(all_lines().find(c.line), std::string::npos) << all_lines();
    }
  }
}

// Wrong actions, sizes or states stop with status 4, while a failed allocation, or one on top of
// an existing store, stops with status 1. In the last case the limit of 999 is one below the
// smallest try of 1000, so the whole series of tries is used up.
TEST_F(StoreTest, AllocationErrors) {
  struct Case {
    std::string action;
    bool allocated_before;
    // n2 serves as the size of both eqcoef and eqcol; the 10 and 9 case shows that eqcoef may not
    // be shorter than eqrow.
    std::int32_t n1, n2;
    std::int64_t limit;
    int status;
    std::string text;
  };
  const Case cases[] = {
      {"x", false, 10, 10, 1 << 30, 4, "E-Unexpected ACTION"},
      {"p", false, 10, 9, 1 << 30, 4, "E-MMNZ/MMNZ1 problem"},
      {"p", true, 10, 10, 1 << 30, 1, "Trying to allocate something already allocated"},
      {"d", false, 10, 10, 1 << 30, 4, "Trying to deallocate something not allocated"},
      {"e", true, 1000, 1000, 999, 1, "Unable to allocate sufficient memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action + " " + c.text);
    next_case();
    if (c.allocated_before) xqmnz::allmnz2("p", 5, 5, 5, e);
    limit_memory(c.limit);
    EXPECT_EQ(status_of([&] { xqmnz::allmnz2(c.action, c.n1, c.n2, c.n2, e); }), c.status);
    EXPECT_NE(all_lines().find(c.text), std::string::npos) << all_lines();
  }
}

// One growth: the settings, the store before, the memory limit, and what must follow.
struct Growth {
  std::string name;
  std::string rate;
  bool trymore;
  std::string dowhich;
  std::string caller;
  // Largest number of entries one array may be given.
  std::int64_t limit;
  std::int32_t row, coef, col;  // sizes after (0: the same as before)
  // A negative count means the counter is not checked for this case.
  std::int32_t try1fails, try2fails;
  bool reallocnotdone;
  std::string line;  // a line that must appear ("" none)
};

// Each case grows a store of 800 to a minimum of 1000, so the sizes in the table read as rates:
// 1500 is 1.5 times the minimum. Where "veryfast" meets a limit of 1400 it ends at 1350, and at
// 1120 a second pass of smaller values ends at 1100. With a limit of 999 not even the minimum
// fits, and the analysis caller gets its old store back with compression turned on.
TEST_F(StoreTest, GrowthTable) {
  const std::int64_t ample = 1 << 30;
  const Growth cases[] = {
      {"veryfast keeps what it tests", "veryfast", true, "3", "XQSIM3", ample, 1500, 1500, 1500, 0, 0, false, ""},
      {"medium keeps a little less", "medium", true, "3", "XQSIM3", ample, 1100, 1100, 1100, 0, 0, false, ""},
      {"fast keeps a little less", "fast", true, "3", "XQSIM3", ample, 1250, 1250, 1250, 0, 0, false, ""},
      {"one try without trymore", "veryfast", false, "3", "XQSIM3", ample, 1000, 1000, 1000, 0, 0, false, ""},
      {"one try when slow", "slow", true, "3", "XQSIM3", ample, 1000, 1000, 1000, 0, 0, false, ""},
      {"without trymore the rate is not looked at", "quick", false, "3", "XQSIM3", ample, 1000, 1000, 1000, 0, 0, false,
       ""},
      {"fr leaves eqcol", "veryfast", true, "fr", "XQSIM5", ample, 1500, 1500, 0, 0, 0, false, ""},
      {"first try fails", "veryfast", true, "3", "XQSIM3", 1400, 1350, 1350, 1350, 1, 0, false,
       "(XQSVRAMNZ - TRY 1 did not work)"},
      {"second pass with smaller values", "veryfast", true, "3", "XQSIM3", 1120, 1100, 1100, 1100, 1, 1, false,
       " [Trying 1150 failed. Trying smaller values.]"},
      {"medium, second try", "medium", true, "3", "ma48bg", 1150, 1050, 1050, 1050, 1, 0, false,
       "(XQSVRAMNZ - TRY 1 did not work)"},
      {"only the minimum fits", "fast", true, "3", "XQSIM3", 1000, 1000, 1000, 1000, -1, -1, false, ""},
      {"analysis compresses instead", "veryfast", true, "3", "ma48ag", 999, 0, 0, 0, -1, -1, true,
       "  Instead turning on compression within MA48AG and"},
  };
  for (const Growth& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    kv::increasemmnzratema48 = c.rate;
    fill_store(800, 800, 800);
    // Set after the fill, so the limit applies to the growth only.
    limit_memory(c.limit);
    bool notdone = false;
    xqmnz::xqsvramnz(c.caller, c.dowhich, c.trymore, 1000, notdone, e);
    EXPECT_EQ(notdone, c.reallocnotdone);
    EXPECT_EQ(xqmnz::mmnz, c.row ? c.row : 800);
    EXPECT_EQ(xqmnz::mmnz1, c.coef ? c.coef : 800);
    EXPECT_EQ(xqmnz::mmnz2, c.col ? c.col : 800);
    EXPECT_EQ(xqmnz::eqrow.size(), xqmnz::mmnz);
    // The two minima differ when eqcol is left alone: after "fr" the sizes are 1500, 1500 and 800,
    // so minmmnz is 800 but mmnz48, which ignores eqcol, is 1500.
    EXPECT_EQ(xqmnz::minmmnz, std::min({xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2}));
    EXPECT_EQ(xqmnz::mmnz48, std::min(xqmnz::mmnz, xqmnz::mmnz1));
    EXPECT_TRUE(pattern_kept(800, 800, 800));
    // Positions beyond the old length carry a marker value, different from the one a first
    // allocation uses. The loop is empty when the store stayed at 800.
    for (std::int32_t k = 801; k <= xqmnz::mmnz1; ++k) ASSERT_EQ(xqmnz::eqcoef(k), -123.123f) << k;
    // Only a growth that took place is counted; handing the problem back to the analysis leaves
    // the counter at zero.
    EXPECT_EQ(xqmnz::numnwalnz, c.reallocnotdone ? 0 : 1);
    if (c.try1fails >= 0) {
      EXPECT_EQ(xqmnz::numtry1fails, c.try1fails);
    }
    if (c.try2fails >= 0) {
      EXPECT_EQ(xqmnz::numtry2fails, c.try2fails);
    }
    if (!c.line.empty()) {
      EXPECT_NE(all_lines().find(c.line), std::string::npos) << all_lines();
    }
    EXPECT_EQ(kv::compressma48a == FixedText<3>("yes"), c.reallocnotdone);
    // The work file must be gone after a growth and also after one that was given up.
    EXPECT_FALSE(fio::inquire_file(dir.file("store.w5k")).exists);
  }
}

TEST_F(StoreTest, ArrayLongEnoughIsNotReallocated) {
  fill_store(800, 2000, 800);
  bool notdone = false;
  // Used here as a recorder, with a limit too high to matter. It has to follow fill_store, whose
  // own request for 2000 entries would otherwise fail the last check.
  limit_memory(1 << 30);
  xqmnz::xqsvramnz("XQSIM3", "3", true, 1000, notdone, e);
  EXPECT_EQ(xqmnz::mmnz, 1500);
  // 2000 is already above the target of 1500, so eqcoef keeps its length while the other two
  // arrays grow.
  EXPECT_EQ(xqmnz::mmnz1, 2000);
  EXPECT_EQ(xqmnz::mmnz2, 1500);
  EXPECT_TRUE(pattern_kept(800, 2000, 800));
  for (const std::int64_t n : requests) EXPECT_NE(n, 2000);
}

// The analysis can go on without a larger store by compressing, so the growth is declined in three
// situations: enough growths already, tries that kept failing, or no memory. The first two have
// ample memory, which shows that the counters alone decide. Once compression is already on there
// is nothing left to fall back on, and lack of memory stops the run with status 1.
TEST_F(StoreTest, AnalysisHandBack) {
  struct Case {
    std::string name;
    std::int32_t numnwalnz, try1fails, try2fails;
    std::string compress;
    std::int64_t limit;
    bool notdone;
    int status;
    std::string line;
  };
  const Case cases[] = {
      {"grown a few times", 4, 0, 0, "no", 1 << 30, true, -1, "Have increased MMNZ etc a few times before"},
      {"tries kept failing", 0, 2, 1, "no", 1 << 30, true, -1, "Looks like cannot increase MMNZ etc much more"},
      {"no memory, compression on", 0, 0, 0, "no", 900, true, -1, "     of insufficient memory."},
      {"no memory, compression already on", 0, 0, 0, "yes", 900, false, 1, "Unable to allocate sufficient memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    fill_store(800, 800, 800);
    // Set by hand after next_case, which brings the counters back to their starting values.
    xqmnz::numnwalnz = c.numnwalnz;
    xqmnz::numtry1fails = c.try1fails;
    xqmnz::numtry2fails = c.try2fails;
    kv::compressma48a = c.compress;
    limit_memory(c.limit);
    bool notdone = false;
    EXPECT_EQ(status_of([&] { xqmnz::xqsvramnz("ma48ag", "3", true, 1000, notdone, e); }), c.status);
    EXPECT_NE(all_lines().find(c.line), std::string::npos) << all_lines();
    // A negative status means the call returned normally; notdone and the store are only looked at
    // then.
    if (c.status < 0) {
      EXPECT_EQ(notdone, c.notdone);
      EXPECT_EQ(xqmnz::mmnz, 800);
      EXPECT_EQ(xqmnz::minmmnz, 800);
      EXPECT_TRUE(pattern_kept(800, 800, 800));
      EXPECT_EQ(kv::compressma48a, FixedText<3>("yes"));
      EXPECT_EQ(xqmnz::numnwalnz, c.numnwalnz);
    }
  }
}

// At "veryfast" the first try would be 1.5 times 1800000000, or 2700000000, which does not fit a
// 32-bit integer. The rate is therefore lowered to "slow", whose single try is the minimum itself.
TEST_F(StoreTest, RateLoweredNearTheIntegerLimit) {
  fill_store(800, 800, 800);
  kv::increasemmnzratema48 = "veryfast";
  xqmnz::allocation_gate = [this](std::string_view, std::int64_t n) {
    requests.push_back(n);
    return n <= 800;  // only the old sizes can be had again
  };
  bool notdone = false;
  xqmnz::xqsvramnz("ma48ag", "3", true, 1800000000, notdone, e);
  EXPECT_EQ(kv::increasemmnzratema48, FixedText<8>("slow"));
  EXPECT_TRUE(notdone);
  EXPECT_NE(all_lines().find("\"slow\" since new minimum value 1800000000 for MMNZ"), std::string::npos);
  EXPECT_NE(all_lines().find("is close to the largest value 2147483647 allowed."), std::string::npos);
  EXPECT_NE(all_lines().find("kqd5.5.2.2"), std::string::npos) << all_lines();
  // One try at exactly the minimum for each array, then the old sizes again.
  const std::vector<std::int64_t> expected{1800000000, 800, 800, 800};
  // The order matters: one refusal at the new size ends the attempt, and the three requests for
  // 800 show that all the arrays had been released and were made again before their contents came
  // back.
  EXPECT_EQ(requests, expected);
  EXPECT_TRUE(pattern_kept(800, 800, 800));
}

// All four are caught before the store is touched, so the pattern survives. The new minimum must
// be strictly larger than the present size: 800 against 800 is refused, and zero falls under the
// negative-value message. The rate "quick" is rejected here because trymore is true; without it
// the rate is not read.
TEST_F(StoreTest, GrowthErrors) {
  struct Case {
    std::string dowhich, rate;
    std::int32_t newmin;
    std::string text;
  };
  const Case cases[] = {
      {"2", "veryfast", 1000, "E-Unexpected DOWHICH: 2"},
      {"3", "veryfast", 0, "E-Negative NewMinValue"},
      {"3", "veryfast", 800, "E-NewMinValue not bigger than TESTVAL"},
      {"3", "quick", 1000, "E-Unexpected value of IncreaseMMNZRateMA48: quick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    next_case();
    fill_store(800, 800, 800);
    kv::increasemmnzratema48 = c.rate;
    bool notdone = false;
    EXPECT_EQ(status_of([&] { xqmnz::xqsvramnz("XQSIM", c.dowhich, true, c.newmin, notdone, e); }), 4);
    // These messages are looked for in the error text, not among the terminal lines.
    EXPECT_NE(e.view().find(c.text), std::string_view::npos) << e.view();
    EXPECT_TRUE(pattern_kept(800, 800, 800));
  }
}

// The work file has to be opened before any array is released, because after that the file holds
// the only copy of the contents.
TEST_F(StoreTest, UnopenableWorkFileStopsWithTheStoreIntact) {
  fill_store(800, 800, 800);
  kv::xqmnzworkfile = dir.file("no/such/dir/store.w5k");
  bool notdone = false;
  EXPECT_EQ(status_of([&] { xqmnz::xqsvramnz("XQSIM", "3", true, 1000, notdone, e); }), 1);
  EXPECT_EQ(e.trimmed(), "E-Unable to open work file");
  EXPECT_TRUE(pattern_kept(800, 800, 800));
}

TEST_F(StoreTest, EqcolShrinksKeepingItsStart) {
  fill_store(800, 800, 800);
  xqmnz::xqsvraeqcol(500, e);
  EXPECT_EQ(xqmnz::mmnz2, 500);
  EXPECT_EQ(xqmnz::minmmnz, 500);
  EXPECT_TRUE(pattern_kept(800, 800, 500));
  EXPECT_NE(all_lines().find("  [XQSVRAEQCOL. Reallocating MMNZ2 from 800 down to 500.]"), std::string::npos);
  // The length is now 500, so 501 would be a growth, which this routine refuses with status 4.
  EXPECT_EQ(status_of([&] { xqmnz::xqsvraeqcol(501, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-NewValue,DimOrig problem");
}

// Thread numbers start at 1 for the extra threads and are stored one place lower, so thread 2 is
// at index 1. Unlike the main store, action "d" here keeps the entries: going from 10 to 20 places
// leaves the fourth value at 40 and the count at 4.
TEST_F(StoreTest, PerThreadArrays) {
  xqmnz::all1eqnzth("p", 2, 10, e);
  EXPECT_EQ(xqmnz::mmnz_th[1], 10);
  for (std::int32_t k = 1; k <= 4; ++k) xqmnz::eqrow_th[1](k) = 10 * k;
  xqmnz::eqnz_th[1] = 4;
  xqmnz::all1eqnzth("d", 2, 20, e);
  EXPECT_EQ(xqmnz::eqrow_th[1].size(), 20);
  EXPECT_EQ(xqmnz::eqrow_th[1](4), 40);
  EXPECT_EQ(xqmnz::eqnz_th[1], 4);
  xqmnz::dall1eqnzth(2, e);
  EXPECT_EQ(xqmnz::mmnz_th[1], 0);
  xqmnz::all1eqnzth("p", 0, 10, e);  // the master thread uses the main arrays
  EXPECT_FALSE(xqmnz::eqrow.allocated());
  EXPECT_EQ(status_of([&] { xqmnz::all1eqnzth("p", 5, 10, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected ThreadNum");
  EXPECT_EQ(status_of([&] { xqmnz::all1eqnzth("q", 1, 10, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected ACTION: q");
}

// The arrays of every thread but the master's, made and released together: none on one thread.
TEST_F(StoreTest, EveryThreadsArraysTogether) {
  for (const std::int32_t threads : {3, 1}) {
    SCOPED_TRACE(threads);
    xqrun1::numthreadsforsm = threads;
    xqmnz::alleqnzth(12, e);
    for (std::size_t k = 0; k < xqmnz::mmnz_th.size(); ++k) {
      // Slot k belongs to thread k + 1. With three threads, numbered 0 to 2, slots 0 and 1 get 12
      // entries and later slots none; with one thread no slot is filled.
      const std::int32_t want = static_cast<std::int32_t>(k) + 1 < threads ? 12 : 0;
      EXPECT_EQ(xqmnz::mmnz_th[k], want) << k;
      EXPECT_EQ(static_cast<std::int32_t>(xqmnz::eqcoef_th[k].size()), want) << k;
    }
    EXPECT_FALSE(xqmnz::eqrow.allocated());
    xqmnz::dalleqnzth(e);
    for (std::size_t k = 0; k < xqmnz::mmnz_th.size(); ++k) {
      EXPECT_EQ(xqmnz::mmnz_th[k], 0) << k;
      EXPECT_FALSE(xqmnz::eqcol_th[k].allocated()) << k;
    }
    EXPECT_FALSE(is_error(e));
  }
}

// Rounded to single precision, 16777217 becomes 16777216, one below the minimum. Such a try must
// be passed over, not reported as a bad value, and the last try must use the exact integer.
TEST_F(StoreTest, MinimumAboveSinglePrecisionReachesTheLastTry) {
  // 16777217 is not a single-precision number: the products of the smaller tries round below it.
  struct Case {
    std::string caller;
    int status;
    std::string line;
  };
  const Case cases[] = {
      {"ma48ag", -1, "  Instead turning on compression within MA48AG and"},
      {"XQSIM3", 1, "Unable to allocate sufficient memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    next_case();
    fill_store(800, 800, 800);
    // Growth is refused at each size, yet the old 800 can be had again, which the analysis caller
    // needs to go on with its store intact.
    limit_memory(800);
    bool notdone = false;
    EXPECT_EQ(status_of([&] { xqmnz::xqsvramnz(c.caller, "3", true, 16777217, notdone, e); }), c.status);
    EXPECT_NE(all_lines().find(c.line), std::string::npos) << all_lines();
    EXPECT_EQ(all_lines().find("E-Bad TryValue"), std::string::npos);
    EXPECT_NE(std::find(requests.begin(), requests.end(), 16777217), requests.end());  // the last try was made
    // Requests are either the old size being restored or a real try; anything between would be a
    // try below the minimum.
    for (const std::int64_t n : requests) EXPECT_TRUE(n == 800 || n >= 16777217) << n;
    if (c.status < 0) {
      EXPECT_TRUE(pattern_kept(800, 800, 800));
    }
  }
}

}  // namespace
