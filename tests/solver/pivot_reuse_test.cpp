// MA48 pivot reuse of the classic step: position classes of new entries, seeded block-triangular LHS sequences
// through the step driver (reuse, modified pivots, partial reuse, fresh analyses, keep adding) against fresh
// analyses, the bulk modification against the one-at-a-time one, the room test of the merged LHS, and whole
// submatrices added on hand-filled model tables.
#include "solver/pivot_reuse.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "cmf/lu_settings.hpp"
#include "lu/ma48mod.hpp"
#include "lu/run_units.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_driver.hpp"
#include "solver/classic_pivots.hpp"
#include "solver/classic_step.hpp"
#include "solver/pivot_reuse_modify.hpp"
#include "solver/pivot_reuse_setup.hpp"
#include "solver/pivot_reuse_submatrix.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/har/record_files.hpp"
#include "tests/support/step_model.hpp"

namespace {

using Entry = test_support::StepEntry;
using System = test_support::StepSystem;

// ---- position classes -------------------------------------------------------------------------------------

// Six permuted positions in blocks [1], [2..4] (triangular) and [5..6]; the identity permutations.
void block_table() {
  const std::int32_t n = 6;
  vqinc5::iww.allocate(9 * n);
  vqinc5::iww.fill(0);
  vqinc5::ikeep1.allocate(10 * n + 7);
  for (std::int32_t i = 1; i <= n; ++i) vqinc5::ikeep1(i) = vqinc5::ikeep1(n + i) = i;
  const std::int32_t bs = 2 * n + 1;
  const std::vector<std::pair<std::int32_t, std::int32_t>> blocks = {{1, 1}, {2, 4}, {5, 6}};
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (std::int32_t p = blocks[b].first; p <= blocks[b].second; ++p) {
      vqinc5::iww(bs + p) = b == 1 ? -blocks[b].first : blocks[b].first;
      vqinc5::iww(bs + n + p) = blocks[b].second;
      vqinc5::iww(bs + 2 * n + p) = static_cast<std::int32_t>(b) + 1;
      vqinc5::iww(bs + 3 * n + p) = blocks[b].second - blocks[b].first + 1;
    }
}

TEST(PositionClasses, BlockEndsAndNeighbours) {
  block_table();
  struct Case {
    std::int32_t row, col;
    const char* cls;
    std::int32_t block, order;
  };
  const std::vector<Case> cases = {
      {3, 2, "in", 2, 3},     {3, 4, "in", 2, 3},     {3, 1, "below", -1, -1}, {3, 5, "above", -1, -1},
      {2, 2, "in", 2, 3},     {4, 1, "below", -1, -1}, {1, 1, "in", 1, 1},     {1, 2, "above", -1, -1},
      {5, 4, "below", -1, -1}, {6, 5, "in", 3, 2},    {6, 6, "in", 3, 2},     {5, 6, "in", 3, 2},
  };
  ErrorText e;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    std::string cls;
    std::int32_t b = 0, order = 0;
    pivot_reuse::xqsim3pm2(c.row, c.col, 6, 13, cls, b, order, e);
    EXPECT_EQ(cls, c.cls);
    EXPECT_EQ(b, c.block);
    EXPECT_EQ(order, c.order);
  }
}

// The counters: one per class, per permuted column of its class, per block for "in", and per unpermuted column
// whatever the class.
TEST(PositionClasses, CountersOfPlacedEntries) {
  block_table();
  // Permuted row of row r is 7 - r; the column at permuted position p is 7 - p.
  for (std::int32_t i = 1; i <= 6; ++i) vqinc5::ikeep1(i) = vqinc5::ikeep1(6 + i) = 7 - i;
  pivot_reuse::NewEntries c;
  c.allocate(6);
  c.allocate_blocks(3);
  ErrorText e;
  std::string cls;
  const std::vector<std::pair<std::int32_t, std::int32_t>> entries = {{4, 4}, {4, 6}, {3, 2}, {6, 1}, {6, 3}};
  std::vector<std::string> classes;
  for (const auto& [row, pc] : entries) {
    pivot_reuse::xqsim3pm1(row, pc, 6, 13, cls, c, e);
    classes.push_back(cls);
  }
  // Rows 4, 4, 3, 6, 6 have permuted rows 3, 3, 4, 1, 1.
  EXPECT_EQ(classes, (std::vector<std::string>{"in", "above", "in", "in", "above"}));
  EXPECT_EQ(c.numnewindiag, 3);
  EXPECT_EQ(c.numnewabovediag, 2);
  EXPECT_EQ(c.numnewbelowdiag, 0);
  EXPECT_EQ(c.newfoundindiagblock(1), 1);
  EXPECT_EQ(c.newfoundindiagblock(2), 2);
  EXPECT_EQ(c.numnewindiagpermcol(4), 1);
  EXPECT_EQ(c.numnewoffdiagpermcol(6), 1);
  EXPECT_EQ(c.numnewoffdiagpermcol(3), 1);
  EXPECT_EQ(c.numnewincol(3), 1);  // permuted positions 4, 6, 2, 1, 3 are columns 3, 1, 5, 6, 4
  EXPECT_EQ(c.numnewincol(1), 1);
  EXPECT_EQ(c.numnewincol(6), 1);
  pivot_reuse::xqsim3pm1(1, 1, 6, 13, cls, c, e);  // permuted row 6 against column 1: below
  EXPECT_EQ(cls, "below");
  EXPECT_EQ(c.numnewbelowdiag, 1);
  EXPECT_EQ(c.numnewincol(6), 2);
}

// ---- LHS sequences through the step driver ------------------------------------------------------------------

struct Settings {
  std::int32_t kstepa = 1;
  std::string keepadding = " ", modify = " ";
};

class Reuse : public har_test::RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    test_support::step_driver_begin(dir.file("store.w5k"), e);
    xqpf1::rupiv = true;
    use(test_support::block_triangular_system(4711));
  }
  void TearDown() override {
    test_support::step_driver_end();
    RecordFiles::TearDown();
  }
  void use(const System& s) {
    sys = s;
    test_support::step_model(sys);
    xqun1::swkun = new_seq(dir.file("shocks.swk"));
    test_support::write_step_shocks(xqun1::swkun, s, e);
    xqun1::pwkun = new_seq(dir.file("pivots.pwk"));
  }
  void load(const System& s, std::int32_t len = 400) { test_support::load_step_store(s, len, e); }
  std::int32_t lhs_entries(const System& s) const {
    return static_cast<std::int32_t>(std::count_if(s.entries.begin(), s.entries.end(),
                                                   [&](const Entry& en) { return en.col <= s.n; }));
  }
  // The entry count of the first step's pivot information, as the caller keeps it between steps.
  std::int32_t lhsnz1 = 0;
  // One pass of a three-pass simulation with the classic driver, or the own-LU driver's fresh step.
  int run(const Settings& st, bool classic = true) {
    cap.terminal.clear();
    errmes = "";
    bool use48 = true, scaleq = false;
    float prevas = 0.0f;
    std::int32_t newtcn = 0;
    return stops([&] {
      if (classic)
        classic_step::xqsim("xq", false, use48, scaleq, false, " ", " ", false, " ", st.kstepa, 3, newtcn, 1, false,
                            0.0, 1.0, false, 0, lhsnz1, prevas, st.keepadding, st.modify, false, false, errmes);
      else
        xqsim_kq::xqsim_opt("xq", false, use48, scaleq, false, " ", " ", false, " ", 1, 3, newtcn, 1, false, 0.0,
                            1.0, false, 0, 0, prevas, " ", " ", false, false, errmes);
    });
  }
  std::vector<float> solution() const {
    std::vector<float> x;
    for (std::int32_t i = 1; i <= sys.n; ++i) x.push_back(vqinc5::cumcol(i, 1));
    return x;
  }
  // The own-LU driver's x of the system, on a pivot work file of its own.
  std::vector<float> fresh(const System& s) {
    const std::int32_t keep = xqun1::pwkun;
    xqun1::pwkun = new_seq(dir.file("fresh.pwk"));
    load(s);
    EXPECT_EQ(run(Settings{}, false), -1) << terminal();
    fio::close(xqun1::pwkun);
    xqun1::pwkun = keep;
    return solution();
  }
  static void expect_close(const std::vector<float>& x, const std::vector<float>& y) {
    ASSERT_EQ(x.size(), y.size());
    float big = 1.0f;
    for (float v : y) big = std::max(big, std::fabs(v));
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], y[i], 1e-4f * big) << i;
  }
  int count(std::string_view piece) const {
    int k = 0;
    for (const auto& l : cap.terminal)
      if (l.find(piece) != std::string::npos) ++k;
    return k;
  }
  // Runs the step and checks its x against a fresh analysis of the same system.
  void step(const System& s, const Settings& st) {
    const std::vector<float> want = fresh(s);
    load(s);
    ASSERT_EQ(run(st), -1) << terminal();
    expect_close(solution(), want);
  }

  // The stored block triangular form as step 1 left it in KEEP.
  struct Form {
    std::vector<std::int32_t> prow, pcol, first, last, tri;  // by row, by column, by permuted position
  };
  Form form() const {
    const std::int32_t n = sys.n;
    auto& keep = vqinc5::ikeep1;
    Form f;
    f.prow.assign(static_cast<std::size_t>(n) + 1, 0);
    f.pcol = f.first = f.last = f.tri = f.prow;
    for (std::int32_t i = 1; i <= n; ++i) {
      f.prow[static_cast<std::size_t>(i)] = keep(i);
      f.pcol[static_cast<std::size_t>(keep(n + i))] = i;
    }
    std::int32_t at = 0;
    for (std::int32_t jb = 1; jb <= keep(6 * n + 5); ++jb) {
      const std::int32_t order = keep(6 * n + 3 * jb);
      for (std::int32_t p = at + 1; p <= at + order; ++p) {
        f.first[static_cast<std::size_t>(p)] = at + 1;
        f.last[static_cast<std::size_t>(p)] = at + order;
        f.tri[static_cast<std::size_t>(p)] = keep(6 * n + 1 + 3 * jb) < 0 ? 1 : 0;
      }
      at += order;
    }
    return f;
  }
  enum class Where { above, in_full, in_tri_above, in_tri_below, below };
  // The first position of the LHS without an entry in the stored form's region w.
  std::pair<std::int32_t, std::int32_t> position(const Form& f, Where w) const {
    for (std::int32_t c = 1; c <= sys.n; ++c)
      for (std::int32_t r = 1; r <= sys.n; ++r) {
        if (std::any_of(sys.entries.begin(), sys.entries.end(), [&](const Entry& en) { return en.row == r && en.col == c; }))
          continue;
        const auto pr = static_cast<std::size_t>(f.prow[static_cast<std::size_t>(r)]);
        const std::int32_t pc = f.pcol[static_cast<std::size_t>(c)];
        const bool in = pc >= f.first[pr] && pc <= f.last[pr];
        const bool ok = w == Where::above       ? pc > f.last[pr]
                        : w == Where::below     ? pc < f.first[pr]
                        : w == Where::in_full   ? in && f.tri[pr] == 0
                        : w == Where::in_tri_above ? in && f.tri[pr] == 1 && static_cast<std::int32_t>(pr) < pc
                                                : in && f.tri[pr] == 1 && static_cast<std::int32_t>(pr) > pc;
        if (ok) return {r, c};
      }
    ADD_FAILURE() << "no free position of that class";
    return {1, 1};
  }
  // The system with new values from the seed, without the entries dropped and with the entries added.
  static System next_step(std::uint32_t seed, const std::vector<std::pair<std::int32_t, std::int32_t>>& add,
                          const std::vector<std::pair<std::int32_t, std::int32_t>>& drop = {}) {
    System s = test_support::block_triangular_system(seed);
    s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(),
                                   [&](const Entry& en) {
                                     return std::find(drop.begin(), drop.end(), std::make_pair(en.row, en.col)) != drop.end();
                                   }),
                    s.entries.end());
    for (const auto& [r, c] : add) s.entries.push_back({r, c, 0.25f});
    std::stable_sort(s.entries.begin(), s.entries.end(), [](const Entry& a, const Entry& b) { return a.col < b.col; });
    return s;
  }
  // The pattern slot tag's row indices and column starts on the pivot work file.
  std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>> slot(std::string_view tag) {
    const std::int32_t u = xqun1::pwkun;
    std::array<char, 4> tf{};
    kqrew(u, e);
    posfil(u, tag, tf, e);
    std::vector<std::int32_t> rows(400), starts(400);
    std::int32_t nr = 0, nc = 0;
    rd1i1b(u, 400, rows, 1, nr, "    ", tf, e);
    rd1i1b(u, 400, starts, 1, nc, "    ", tf, e);
    rows.resize(static_cast<std::size_t>(nr));
    starts.resize(static_cast<std::size_t>(nc));
    return {rows, starts};
  }
  // The positions (row, column) of a stored pattern.
  static std::set<std::pair<std::int32_t, std::int32_t>> positions(const std::vector<std::int32_t>& rows,
                                                                   const std::vector<std::int32_t>& starts) {
    std::set<std::pair<std::int32_t, std::int32_t>> p;
    for (std::size_t c = 0; c < starts.size(); ++c) {
      const std::size_t end = c + 1 < starts.size() ? static_cast<std::size_t>(starts[c + 1]) : rows.size() + 1;
      for (std::size_t k = static_cast<std::size_t>(starts[c]); k < end; ++k)
        p.insert({rows[k - 1], static_cast<std::int32_t>(c) + 1});
    }
    return p;
  }
  static std::set<std::pair<std::int32_t, std::int32_t>> positions(const System& s) {
    std::set<std::pair<std::int32_t, std::int32_t>> p;
    for (const Entry& en : s.entries)
      if (en.col <= s.n) p.insert({en.row, en.col});
    return p;
  }

  // Every row named as a component of the equation block E_x.
  static void rows_of_e_x(std::int32_t i, std::span<char> name, std::int32_t& len, ErrorText&) {
    const std::string t = "E_x(\"r" + std::to_string(i) + "\")";
    std::fill(name.begin(), name.end(), ' ');
    std::copy(t.begin(), t.end(), name.begin());
    len = static_cast<std::int32_t>(t.size());
  }
  // The comparison of the store's LHS (lhsnz entries) with step 1's pattern of p entries, called directly as
  // step 2 does.
  struct Compared {
    std::int32_t lhsnz = 0;
    bool nd48a = true, modified = false, allabove = false;
  };
  Compared compare(std::int32_t lhsnz, std::int32_t p, bool keepadding = false, std::string_view modify = " ") {
    Compared c;
    c.lhsnz = lhsnz;
    std::int32_t pivot = p, lhsnz1 = 0;
    bool job2 = false, ikeep1read = false;
    std::string lhsath = "LH1 ";
    cap.terminal.clear();
    pivot_reuse::xqsim3(true, true, false, false, false, 2, 1, 1, 1, c.lhsnz, pivot, lhsnz1, 1000, 1000,
                        xqun1::pwkun, c.nd48a, lhsath, keepadding, false, "PIV1", c.modified, c.allabove, job2, modify,
                        ikeep1read, e);
    return c;
  }

  System sys;
  ErrorText e;
};

// Step 1 stores its pattern and pivots; step 2 brings a pattern of one class of change against them.
TEST_F(Reuse, StepTwoAgainstTheStoredStepOne) {
  struct Case {
    const char* name;
    bool drop;  // a subset of the stored pattern
    int where;  // the region of the one new entry (-1 none)
    std::vector<const char*> lines;
    bool analysed;
    const char* modify = " ";  // "pivots modify MA48"
  };
  using W = Where;
  const std::vector<Case> cases = {
      {"subset", true, -1, {" (Calculating the LU decomposition reusing pivots.)"}, false},
      {"above", false, static_cast<int>(W::above),
       {"Are 1 \"new\" entries above the diagonal blocks.", " [ModifyPivotInfo is true. Writing pivot info in XQSIM.]",
        " (Calculating the LU decomposition reusing pivots.)"},
       false},
      {"in a full block", false, static_cast<int>(W::in_full),
       {"Are 1 \"new\" entries in the diagonal blocks.", " [Calling MA48B with JOB=1 - partial reuse of pivots]"},
       false},
      {"above the diagonal of a triangular block", false, static_cast<int>(W::in_tri_above),
       {"Are 1 \"new\" entries in the diagonal blocks.", " [Calling MA48B with JOB=1 - partial reuse of pivots]"},
       false},
      {"below", false, static_cast<int>(W::below),
       {"(Unable to reuse pivots - more LHS entries this time)"},
       true},
      {"below the diagonal of a triangular block", false, static_cast<int>(W::in_tri_below),
       {" [Not reusing pivots since otherwise triangular diagonal", "(Unable to reuse pivots - more LHS entries this time)"},
       true},
      {"in a full block, modifying above only", false, static_cast<int>(W::in_full),
       {"   the diagonal blocks.]", "(Unable to reuse pivots - more LHS entries this time)"}, true, "above"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use(test_support::block_triangular_system(4711));
    load(sys);
    ASSERT_EQ(run(Settings{}), -1) << terminal();
    const std::int32_t stored = classic_pivots::lhsnzpivot;
    EXPECT_EQ(stored, lhs_entries(sys));
    EXPECT_EQ(classic_pivots::lhsath, "LH1 ");
    std::vector<std::pair<std::int32_t, std::int32_t>> add, drop;
    if (c.drop) drop.push_back({1, 4});
    if (c.where >= 0) add.push_back(position(form(), static_cast<Where>(c.where)));
    const System s2 = next_step(99, add, drop);
    Settings st;
    st.kstepa = 2;
    st.modify = c.modify;
    step(s2, st);
    for (const char* l : c.lines) EXPECT_EQ(count(l), 1) << l << "\n" << terminal();
    EXPECT_EQ(count(" [Calling MA48AG"), c.analysed ? 1 : 0) << terminal();
    // A class that excludes modification ends the classification: no counts are reported.
    EXPECT_EQ(count(" \"new\" entries above the diagonal blocks."), c.analysed || c.where < 0 ? 0 : 1);
    // What the next step compares with: the stored pattern, grown by a modification's entry.
    const bool modified = c.where >= 0 && !c.analysed;
    if (c.analysed || modified) {
      EXPECT_EQ(classic_pivots::lhsath, "LH2 ");
      const auto [rows, starts] = slot("LH2 ");
      EXPECT_EQ(positions(rows, starts), positions(s2));
    } else {
      EXPECT_EQ(classic_pivots::lhsath, "LH1 ");
      EXPECT_EQ(classic_pivots::lhsnzpivot, stored);
    }
  }
}

// Keep adding: a step's new entry enlarges the stored pattern to the union of both patterns and is analysed
// afresh; a third step inside the union then reuses its pivots.
TEST_F(Reuse, KeepAddingStoresTheUnion) {
  load(sys);
  Settings st;
  st.keepadding = "yes";
  st.modify = "no";
  ASSERT_EQ(run(st), -1) << terminal();
  const System s1 = sys;
  const auto add = position(form(), Where::below);
  const System s2 = next_step(7, {add}, {{5, 9}});
  st.kstepa = 2;
  step(s2, st);
  EXPECT_EQ(count("(Unable to reuse pivots - one entry in new position)"), 1) << terminal();
  EXPECT_EQ(count(" (Increased number of entries on left hand side"), 1);
  EXPECT_EQ(count(" to assist in reusing pivots.)"), 1);
  const auto [rows, starts] = slot("LH2 ");
  std::set<std::pair<std::int32_t, std::int32_t>> want = positions(s1);
  want.insert(add);
  EXPECT_EQ(positions(rows, starts), want);
  EXPECT_EQ(classic_pivots::lhsnzpivot, lhs_entries(s1) + 1);

  const System s3 = next_step(13, {});
  st.kstepa = 3;
  step(s3, st);
  EXPECT_EQ(count(" (Calculating the LU decomposition reusing pivots.)"), 1) << terminal();
  EXPECT_EQ(count(" [Calling MA48AG"), 0);
}

// The merged LHS needs the stored pattern and this step's entries in all three arrays: a column-index array one
// short of that gives the notice and a fresh analysis with the arrays as they were; exactly enough reuses.
TEST_F(Reuse, RoomOfTheMergedLhs) {
  load(sys);
  ASSERT_EQ(run(Settings{}), -1) << terminal();
  const std::int32_t p = classic_pivots::lhsnzpivot, lhsnz = lhs_entries(sys);
  for (const std::int32_t spare : {-1, 0}) {
    SCOPED_TRACE(spare);
    test_support::load_step_store(sys, 400, e);
    const std::vector<float> coef(xqmnz::eqcoef.data(), xqmnz::eqcoef.data() + lhsnz);
    const std::vector<std::int32_t> row(xqmnz::eqrow.data(), xqmnz::eqrow.data() + lhsnz);
    const std::vector<std::int32_t> col(xqmnz::eqcol.data(), xqmnz::eqcol.data() + lhsnz);
    // eqcol shorter than the other two arrays.
    xqmnz::eqcol.deallocate();
    xqmnz::eqcol.allocate(p + lhsnz + spare);
    std::copy(col.begin(), col.end(), xqmnz::eqcol.data());
    xqmnz::mmnz2 = p + lhsnz + spare;
    xqmnz::minmmnz = xqmnz::mmnz2;
    const Compared c = compare(lhsnz, p);
    EXPECT_EQ(count("(Unable to reuse pivots - MMNZ too small)"), spare < 0 ? 1 : 0) << terminal();
    EXPECT_EQ(c.nd48a, spare < 0);
    if (spare < 0) {
      EXPECT_EQ(c.lhsnz, lhsnz);
      EXPECT_TRUE(std::equal(coef.begin(), coef.end(), xqmnz::eqcoef.data()));
      EXPECT_TRUE(std::equal(row.begin(), row.end(), xqmnz::eqrow.data()));
      EXPECT_TRUE(std::equal(col.begin(), col.end(), xqmnz::eqcol.data()));
    }
    // Put the step-1 slot back for the next case.
    classic_pivots::lhsath = "LH1 ";
    classic_pivots::pivath = "PIV1";
    classic_pivots::lhsnzpivot = p;
  }
}

// Debug switch 98 stops the collecting of new entries even under keep adding: with modifying off nothing can
// take a new entry, so the step gives up and its own LHS comes back instead of the union of the patterns.
TEST_F(Reuse, SwitchNinetyEightStopsCollectingNewEntries) {
  load(sys);
  ASSERT_EQ(run(Settings{}), -1) << terminal();
  const std::int32_t p = classic_pivots::lhsnzpivot;
  const System s2 = next_step(8, {position(form(), Where::below)}, {{1, 4}});
  const std::int32_t lhsnz = lhs_entries(s2);
  ASSERT_EQ(lhsnz, p);
  struct Case {
    bool debg98;
    std::int32_t lhsnz;  // what the comparison leaves
    int increased;       // the "(Increased number of entries" notice
  };
  for (const Case& c : {Case{false, p + 1, 1}, Case{true, p, 0}}) {
    SCOPED_TRACE(c.debg98);
    xqdebg::debg[98] = c.debg98 ? 1 : 0;
    load(s2);
    const std::vector<std::int32_t> row(xqmnz::eqrow.data(), xqmnz::eqrow.data() + lhsnz);
    const Compared got = compare(lhsnz, p, true, "no");
    xqdebg::debg[98] = 0;
    EXPECT_EQ(count("(Unable to reuse pivots - one entry in new position)"), 1) << terminal();
    EXPECT_EQ(count(" (Increased number of entries on left hand side"), c.increased) << terminal();
    EXPECT_TRUE(got.nd48a);
    EXPECT_EQ(got.lhsnz, c.lhsnz);
    if (c.debg98) {
      EXPECT_TRUE(std::equal(row.begin(), row.end(), xqmnz::eqrow.data()));
    }
  }
}

// Giving up for a step: this step's own LHS comes back, with its column starts to the end of the last column,
// and the notice says whether the step has more entries than the stored pattern.
TEST_F(Reuse, GivingUpRestoresTheStepsOwnLhs) {
  load(sys);
  ASSERT_EQ(run(Settings{}), -1) << terminal();
  const std::int32_t p = classic_pivots::lhsnzpivot, n = sys.n;
  const auto below = position(form(), Where::below);
  struct Case {
    std::vector<std::pair<std::int32_t, std::int32_t>> drop;
    const char* line;
  };
  for (const Case& c : {Case{{}, "(Unable to reuse pivots - more LHS entries this time)"},
                        Case{{{1, 4}}, "(Unable to reuse pivots - one entry in new position)"}}) {
    SCOPED_TRACE(c.line);
    const System s2 = next_step(8, {below}, c.drop);
    const std::int32_t lhsnz = lhs_entries(s2);
    load(s2);
    const std::vector<float> coef(xqmnz::eqcoef.data(), xqmnz::eqcoef.data() + lhsnz);
    const std::vector<std::int32_t> row(xqmnz::eqrow.data(), xqmnz::eqrow.data() + lhsnz);
    const std::vector<std::int32_t> col(xqmnz::eqcol.data(), xqmnz::eqcol.data() + lhsnz);
    const std::vector<std::int32_t> starts(vqinc5::colptr.data(), vqinc5::colptr.data() + n + 1);
    const Compared got = compare(lhsnz, p);  // neither keep adding nor a class that allows modifying
    EXPECT_EQ(count(c.line), 1) << terminal();
    EXPECT_TRUE(got.nd48a);
    EXPECT_FALSE(got.modified);
    EXPECT_EQ(got.lhsnz, lhsnz);
    EXPECT_TRUE(std::equal(coef.begin(), coef.end(), xqmnz::eqcoef.data()));
    EXPECT_TRUE(std::equal(row.begin(), row.end(), xqmnz::eqrow.data()));
    EXPECT_TRUE(std::equal(col.begin(), col.end(), xqmnz::eqcol.data()));
    EXPECT_TRUE(std::equal(starts.begin(), starts.end(), vqinc5::colptr.data()));
    classic_pivots::lhsnzpivot = p;
  }
}

// The bulk modification and the one-at-a-time one (debug switch 108) on the same input: the same values, rows,
// position map, column starts and KEEP, apart from the flag of a triangular block that gets an entry below its
// diagonal (its order in bulk, 0 one at a time).
TEST_F(Reuse, BulkModificationMatchesOneAtATime) {
  load(sys);
  ASSERT_EQ(run(Settings{}), -1) << terminal();
  const Form f = form();
  const std::int32_t p = classic_pivots::lhsnzpivot, n = sys.n;
  const System s2 = next_step(5,
                              {position(f, Where::above), position(f, Where::in_full),
                               position(f, Where::in_tri_above), position(f, Where::in_tri_below)});
  const std::int32_t lhsnz = lhs_entries(s2), e4 = lhsnz - p;
  ASSERT_EQ(e4, 4);
  xqdebg::debg[169] = 1;  // the entry below a triangular block's diagonal is taken in
  struct Result {
    std::vector<float> coef;
    std::vector<std::int32_t> row, map, rows, colptr, keep;
  };
  const auto modify = [&](bool one_at_a_time) {
    xqdebg::debg[108] = one_at_a_time ? 1 : 0;
    load(s2);
    const Compared c = compare(lhsnz, p);
    const std::int32_t nz = c.lhsnz;
    EXPECT_TRUE(c.modified) << terminal();
    EXPECT_FALSE(c.allabove);
    EXPECT_FALSE(c.nd48a);
    EXPECT_EQ(nz, p + e4);
    EXPECT_EQ(count(one_at_a_time ? "Block number " : "no longer triangular [2]"), 1) << terminal();
    Result r;
    r.coef.assign(xqmnz::eqcoef.data(), xqmnz::eqcoef.data() + nz);
    r.row.assign(xqmnz::eqrow.data(), xqmnz::eqrow.data() + nz);
    r.map.assign(xqmnz::eqcol.data(), xqmnz::eqcol.data() + nz);
    r.rows.assign(xqmnz::eqcol.data() + nz, xqmnz::eqcol.data() + 2 * nz);
    r.colptr.assign(vqinc5::colptr.data(), vqinc5::colptr.data() + n + 1);
    r.keep.assign(vqinc5::ikeep1.data(), vqinc5::ikeep1.data() + 6 * n + 2 + 3 * vqinc5::ikeep1(6 * n + 5));
    return r;
  };
  Result bulk = modify(false);
  Result single = modify(true);
  xqdebg::debg[108] = xqdebg::debg[169] = 0;
  EXPECT_EQ(bulk.coef, single.coef);
  EXPECT_EQ(bulk.row, single.row);
  EXPECT_EQ(bulk.map, single.map);
  EXPECT_EQ(bulk.rows, single.rows);
  EXPECT_EQ(bulk.colptr, single.colptr);
  // The triangular flags differ by design; everything else in KEEP agrees.
  ASSERT_EQ(bulk.keep.size(), single.keep.size());
  int flags = 0;
  for (std::size_t k = 0; k < bulk.keep.size(); ++k) {
    const std::int32_t pos = static_cast<std::int32_t>(k) + 1;
    if (pos > 6 * n + 1 && (pos - 6 * n - 1) % 3 == 0 && bulk.keep[k] != single.keep[k]) {
      EXPECT_EQ(single.keep[k], 0);
      EXPECT_EQ(bulk.keep[k], bulk.keep[k - 1]);  // the block's order
      ++flags;
      continue;
    }
    EXPECT_EQ(bulk.keep[k], single.keep[k]) << "KEEP(" << pos << ")";
  }
  EXPECT_EQ(flags, 1);
  // The modified pattern holds every old and new position, each once.
  std::set<std::pair<std::int32_t, std::int32_t>> got;
  for (std::int32_t c = 1; c <= n; ++c)
    for (std::int32_t k = bulk.colptr[static_cast<std::size_t>(c) - 1]; k < bulk.colptr[static_cast<std::size_t>(c)]; ++k)
      got.insert({bulk.rows[static_cast<std::size_t>(k) - 1], c});
  EXPECT_EQ(got, positions(s2));
  // The position map is a permutation of the permuted storage.
  std::vector<std::int32_t> map = bulk.map;
  std::sort(map.begin(), map.end());
  for (std::size_t k = 0; k < map.size(); ++k) EXPECT_EQ(map[k], static_cast<std::int32_t>(k) + 1);
}

// Without keeping the factors the permuted storage grows in place behind the stored pattern: a row-index array
// shorter than the enlarged pattern is an internal error, not a reason to grow; exactly enough is modified.
TEST_F(Reuse, InBlockModificationNeedsTheRowIndexRoom) {
  load(sys);
  ASSERT_EQ(run(Settings{}), -1) << terminal();
  const std::int32_t p = classic_pivots::lhsnzpivot, n = sys.n;
  const auto [r, c] = position(form(), Where::in_full);
  const System s2 = next_step(5, {});
  const std::int32_t lhsnz = lhs_entries(s2);
  for (const std::int32_t room : {p, p + 1}) {
    SCOPED_TRACE(room);
    errmes = e = "";
    load(s2);
    pivot_reuse::Merged m;
    m.copyskippos = p;
    bool can = false, ikeep1read = false;
    std::string go;
    pivot_reuse::xqsim3pr(true, false, false, can, lhsnz, m, p, n, xqun1::pwkun, "LH1 ", "PIV1", ikeep1read, go, e);
    ASSERT_EQ(go, "    ");
    // One new entry in a full diagonal block, stored behind the merged LHS.
    pivot_reuse::NewEntries ne;
    ne.allocate(n);
    ne.allocate_blocks(m.numdiagblocks);
    std::string cls;
    pivot_reuse::xqsim3pm1(r, vqinc5::iww(n + 1 + c), n, m.blockskipiww, cls, ne, e);
    ASSERT_EQ(cls, "in");
    m.newskipeqcoef = m.newskipeqrow = m.newskipeqcol = p + lhsnz;
    m.numbernewentries = 1;
    xqmnz::eqcoef(p + lhsnz + 1) = 0.25f;
    xqmnz::eqrow(p + lhsnz + 1) = r;
    xqmnz::eqcol(p + lhsnz + 1) = c;
    const std::int32_t mmnz = xqmnz::mmnz;
    xqmnz::mmnz = room;  // the capacity the modification sees
    std::int32_t pivot = p, skip = 0;
    cap.terminal.clear();
    const int status = stops([&] {
      pivot_reuse::xqsim3m(m, "PIV1", false, xqun1::pwkun, pivot, false, n, ne, skip, errmes);
    });
    xqmnz::mmnz = mmnz;
    EXPECT_EQ(count("E-EQROW too small for the modified pattern"), room == p ? 1 : 0) << terminal();
    EXPECT_EQ(status == -1, room > p);
    if (room > p) {
      EXPECT_EQ(pivot, p + 1);
    }
  }
}

// Debug switch 147 names every new entry by its equation and variable (up to the first "("); a row whose
// equation block is not among the equations stops the run.
TEST_F(Reuse, NewEntriesNamedByEquationAndVariable) {
  load(sys);
  ASSERT_EQ(run(Settings{}), -1) << terminal();
  const auto [r, c] = position(form(), Where::above);
  const System s2 = next_step(21, {{r, c}});
  lu_hooks::kqeqn1 = &rows_of_e_x;
  xqdebg::debg[147] = 1;
  for (const bool known : {true, false}) {
    SCOPED_TRACE(known);
    jqxqcom1::numeq = 1;
    jqxqcom1::eqnam.allocate(1);
    jqxqcom1::eqnam(1) = known ? "E_x" : "E_y";
    load(s2);
    Compared got;
    const int status = stops([&] { got = compare(lhs_entries(s2), classic_pivots::lhsnzpivot); });
    EXPECT_EQ(status == -1, known);
    if (known) {
      EXPECT_TRUE(got.modified);
      EXPECT_EQ(count("[XQSIM3. \"New\" entry "), 1) << terminal();
      EXPECT_EQ(count(" [Eq: E_x. Var: x.]"), 1) << terminal();
      EXPECT_EQ(count("Increasing NumberNewEntries to 1"), 1);
      EXPECT_EQ(count("[Added single entry "), 1);
      EXPECT_EQ(count(" This entry would be above diagonal blocks in permuted matrix."), 1);
      // Put the step-1 slot back for the next case.
      classic_pivots::lhsnzpivot = lhs_entries(sys);
    } else {
      EXPECT_EQ(count("E-Unknown equation block"), 1) << terminal();
    }
  }
  xqdebg::debg[147] = 0;
}

// Debug switch 149 with keep adding: the submatrix of a new entry (equation E_x, variable x, which occurs twice
// in it) is added whole to the enlarged pattern, each position once.
TEST_F(Reuse, KeepAddingWithWholeSubmatrices) {
  Settings st;
  st.keepadding = "yes";
  load(sys);
  ASSERT_EQ(run(st), -1) << terminal();
  const auto [r, c] = position(form(), Where::below);
  const System s2 = next_step(3, {{r, c}});
  lu_hooks::kqeqn1 = &rows_of_e_x;
  using namespace jqxqcom1;
  numeq = 1;
  eqnam.allocate(1);
  eqnam(1) = "E_x";
  eqstat.allocate(1);
  eqstat(1) = "c";
  neq.allocate(1);
  neq(1) = sys.n;
  eqnsubmat.allocate(1);
  eqnsubmat(1) = 1;
  eqoccinfo.allocate(3);
  eqoccinfo(1) = 1;  // x, twice, arguments from 0
  eqoccinfo(2) = 2;
  eqoccinfo(3) = 0;
  numvc = 2;
  vcnam.allocate(2);
  vcnam(1) = "x";
  vcnam(2) = "s";
  vcstat.allocate(2);
  vcstat(1) = "c";
  vcstat(2) = "c";
  xqdebg::debg[149] = 1;
  load(s2);
  Compared got;
  ASSERT_EQ(stops([&] {
              std::string lhsath = "LH1 ";
              std::int32_t pivot = classic_pivots::lhsnzpivot, lhsnz1 = 0;
              bool job2 = false, ikeep1read = false;
              got.lhsnz = lhs_entries(s2);
              pivot_reuse::xqsim3(true, true, false, false, false, 2, 1, 1, 1, got.lhsnz, pivot, lhsnz1, 1000, 1000,
                                  xqun1::pwkun, got.nd48a, lhsath, true, false, "PIV1", got.modified, got.allabove,
                                  job2, " ", ikeep1read, e);
            }),
            -1)
      << terminal();
  xqdebg::debg[149] = 0;
  EXPECT_TRUE(got.nd48a);
  EXPECT_EQ(count("[NOCC=2 so not SpecialCase.]"), 1) << terminal();
  const std::int32_t full = sys.n * sys.n;
  EXPECT_EQ(got.lhsnz, full);
  EXPECT_EQ(count("NumberNewEntries2=" + std::to_string(full - lhs_entries(s2))), 1);
  // Column-sorted, every position once, the new entry with its value and the added ones at zero.
  std::set<std::pair<std::int32_t, std::int32_t>> seen;
  for (std::int32_t col = 1; col <= sys.n; ++col)
    for (std::int32_t k = vqinc5::colptr(col); k < vqinc5::colptr(col + 1); ++k) {
      EXPECT_EQ(xqmnz::eqcol(k), col);
      seen.insert({xqmnz::eqrow(k), col});
      if (xqmnz::eqrow(k) == r && col == c) {
        EXPECT_EQ(xqmnz::eqcoef(k), 0.25f);
      }
    }
  EXPECT_EQ(static_cast<std::int32_t>(seen.size()), full);
}

// ---- whole submatrices ---------------------------------------------------------------------------------------

// Model tables of three condensed variables p(COM, REG) (6 components), q(REG) (2) and z(ONE) (1) and three
// equations E_p(COM, REG), E_q(REG) and E_z over eight ALL indexes of ONE; the LHS holds the diagonal.
class Submatrix : public har_test::RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    using namespace jqxqcom1;
    vqinc1::totrow = 9;
    vqinc1::numcvc = 3;
    vqinc1::cvcnam.allocate(3);
    vqinc1::cvcnam(1) = "p";
    vqinc1::cvcnam(2) = "q";
    vqinc1::cvcnam(3) = "z";
    vqinc1::cvcncp.allocate(3);
    vqinc1::endcmp.allocate(3);
    const std::int32_t comps[] = {6, 2, 1};
    for (std::int32_t i = 1; i <= 3; ++i) vqinc1::cvcncp(i) = vqinc1::endcmp(i) = comps[i - 1];
    numvc = 3;
    vcnam.allocate(3);
    vcstat.allocate(3);
    vcnind.allocate(3);
    vcstnp.allocate(3);
    for (std::int32_t i = 1; i <= 3; ++i) {
      vcnam(i) = vqinc1::cvcnam(i);
      vcstat(i) = "c";
    }
    // Sets: 1 REG (2), 2 COM (3), 3 a subset of COM (2), 4 ONE (1).
    ssz.allocate(4);
    ssz(1) = 2;
    ssz(2) = 3;
    ssz(3) = 2;
    ssz(4) = 1;
    vcstn.allocate(4);
    vcstn(1) = 2;  // p: COM, REG
    vcstn(2) = 1;
    vcstn(3) = 1;  // q: REG
    vcstn(4) = 4;  // z: ONE
    vcnind(1) = 2, vcstnp(1) = 1;
    vcnind(2) = 1, vcstnp(2) = 3;
    vcnind(3) = 1, vcstnp(3) = 4;
    numeq = 3;
    eqnam.allocate(3);
    eqnam(1) = "E_p";
    eqnam(2) = "E_q";
    eqnam(3) = "E_z";
    eqstat.allocate(3);
    for (std::int32_t i = 1; i <= 3; ++i) eqstat(i) = "c";
    neq.allocate(3);
    neq(1) = 6;
    neq(2) = 2;
    neq(3) = 1;
    eqnind.allocate(3);
    eqstnp.allocate(3);
    eqstn.allocate(11);
    eqnind(1) = 2, eqstnp(1) = 1, eqstn(1) = 2, eqstn(2) = 1;  // E_p(COM, REG)
    eqnind(2) = 1, eqstnp(2) = 3, eqstn(3) = 1;                 // E_q(REG)
    eqnind(3) = 8, eqstnp(3) = 4;                               // E_z over ONE eight times
    for (std::int32_t i = 4; i <= 11; ++i) eqstn(i) = 4;
    eqnsubmat.allocate(3);
    eqnsubmat(1) = eqnsubmat(2) = eqnsubmat(3) = 1;
    eqoccinfo.allocate(9);
    vcoccinfo.allocate(8);
    vcoccsinfo.allocate(8);
    vqinc5::colptr.allocate(10);
  }
  // The occurrence of equation e: variable v, NOCC, and the index numbers and sets of its arguments.
  void occurrence(std::int32_t e, std::int32_t v, std::int32_t nocc, std::vector<std::pair<std::int32_t, std::int32_t>> args) {
    using namespace jqxqcom1;
    const std::int32_t p = 2 * (e - 1);  // two argument slots per equation
    eqoccinfo(3 * e - 2) = v;
    eqoccinfo(3 * e - 1) = nocc;
    eqoccinfo(3 * e) = p;
    for (std::size_t a = 0; a < args.size(); ++a) {
      vcoccinfo(p + static_cast<std::int32_t>(a) + 1) = args[a].first;
      vcoccsinfo(p + static_cast<std::int32_t>(a) + 1) = args[a].second;
    }
  }
  // The diagonal LHS of 9 entries in a store of len.
  void diagonal(std::int32_t len) {
    xqmnz::reset_for_tests();
    xqmnz::allmnz2("p", len, len, len, e);
    for (std::int32_t k = 1; k <= 9; ++k) {
      xqmnz::eqcoef(k) = 1.0f;
      xqmnz::eqrow(k) = xqmnz::eqcol(k) = vqinc5::colptr(k) = k;
    }
    vqinc5::colptr(10) = 10;
  }
  std::set<std::pair<std::int32_t, std::int32_t>> added(std::int32_t lhsnz) const {
    std::set<std::pair<std::int32_t, std::int32_t>> s;
    for (std::int32_t c = 1; c <= 9; ++c)
      for (std::int32_t k = vqinc5::colptr(c); k < vqinc5::colptr(c + 1); ++k) {
        EXPECT_EQ(xqmnz::eqcol(k), c);
        if (xqmnz::eqrow(k) != c) {
          EXPECT_EQ(xqmnz::eqcoef(k), 0.0f);
          s.insert({xqmnz::eqrow(k), c});
        }
      }
    EXPECT_EQ(vqinc5::colptr(10), lhsnz + 1);
    return s;
  }
  int count(std::string_view piece) const {
    int k = 0;
    for (const auto& l : cap.terminal)
      if (l.find(piece) != std::string::npos) ++k;
    return k;
  }
  ErrorText e;
};

using Positions = std::set<std::pair<std::int32_t, std::int32_t>>;

// The rectangle of rows r0+1 .. r0+nr and columns c0+1 .. c0+nc without the diagonal.
Positions rectangle(std::int32_t r0, std::int32_t nr, std::int32_t c0, std::int32_t nc) {
  Positions p;
  for (std::int32_t r = r0 + 1; r <= r0 + nr; ++r)
    for (std::int32_t c = c0 + 1; c <= c0 + nc; ++c)
      if (r != c) p.insert({r, c});
  return p;
}

TEST_F(Submatrix, WaysOfFilling) {
  struct Case {
    const char* name;
    std::int32_t eq, var, nocc;
    std::vector<std::pair<std::int32_t, std::int32_t>> args;  // index number, set of each argument
    std::int32_t endogenous;                                  // endcmp of the variable
    const char* line;
    Positions want;
  };
  // E_p rows 1-6 (COM fastest last: row = 2 (c - 1) + r), p columns 1-6 (col = c + 3 (r - 1)).
  const Positions special_p = {{2, 4}, {3, 2}, {4, 5}, {5, 3}};
  const std::vector<Case> cases = {
      {"SpecialCase1", 1, 1, 1, {{1, 2}, {2, 1}}, 6, nullptr, special_p},
      {"a summed argument", 2, 1, 1, {{2, 2}, {1, 1}}, 6, nullptr,
       {{7, 1}, {7, 2}, {7, 3}, {8, 4}, {8, 5}, {8, 6}}},
      {"NOCC 2", 1, 1, 2, {{1, 2}, {2, 1}}, 6, "[NOCC=2 so not SpecialCase.]", rectangle(0, 6, 0, 6)},
      {"no ALL index", 2, 2, 1, {{3, 1}}, 2, "[No EQALLs found in variable so not SpecialCase.]",
       rectangle(6, 2, 6, 2)},
      {"a subset argument", 1, 1, 1, {{1, 3}, {2, 1}}, 6,
       "[Set AllArgsOk false due to arg number 1, so not SpecialCase.]", rectangle(0, 6, 0, 6)},
      {"8 ALL indexes", 3, 3, 1, {{1, 4}}, 1, "[One of NEQALL and NVARG more than 7, so not SpecialCase.]", {}},
      {"exogenous components", 1, 1, 1, {{1, 2}, {2, 1}}, 6, "[Variable has exogenous components so not SpecialCase.]",
       rectangle(0, 6, 0, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    diagonal(100);
    occurrence(c.eq, c.var, c.nocc, c.args);
    vqinc1::endcmp(c.var) = c.endogenous;
    if (std::string_view(c.name) == "exogenous components") vqinc1::cvcncp(1) = 8;  // more components than block columns
    pivot_reuse::Submatrices sm;
    sm.numnewsubmat = 1;
    sm.newsubmatcvcno = {c.var};
    sm.newsubmateqno = {c.eq};
    std::int32_t lhsnz = 9;
    cap.terminal.clear();
    pivot_reuse::xqsim3sm(sm, false, lhsnz, 100, 100, 100, e);
    vqinc1::cvcncp(1) = 6;
    EXPECT_TRUE(sm.storedsubmatentriesok);
    if (c.line != nullptr) {
      EXPECT_EQ(count(c.line), 1) << c.line << "\n" << terminal();
    }
    EXPECT_EQ(count("so not SpecialCase."), c.line != nullptr ? 1 : 0) << terminal();
    EXPECT_EQ(lhsnz, 9 + static_cast<std::int32_t>(c.want.size()));
    EXPECT_EQ(added(lhsnz), c.want);
    EXPECT_EQ(count("NumberNewEntries2=" + std::to_string(c.want.size())), 1);
  }
}

// A store with room for two more entries: the third position of SpecialCase1 stops the filling, the count
// printed is the two stored.
TEST_F(Submatrix, FullStoreStopsAdding) {
  diagonal(11);
  occurrence(1, 1, 1, {{1, 2}, {2, 1}});
  pivot_reuse::Submatrices sm;
  sm.numnewsubmat = 1;
  sm.newsubmatcvcno = {1};
  sm.newsubmateqno = {1};
  std::int32_t lhsnz = 9;
  pivot_reuse::xqsim3sm(sm, false, lhsnz, 11, 11, 11, e);
  EXPECT_FALSE(sm.storedsubmatentriesok);
  EXPECT_EQ(count("SpecialCase1. Setting StoredSubmatEntriesOk false. ThisEqCoefPos=12, MaxEqCoefPosUse=11."), 1)
      << terminal();
  EXPECT_EQ(count("NumberNewEntries2=2"), 1);
  EXPECT_EQ(lhsnz, 11);
  EXPECT_EQ(added(lhsnz), (Positions{{3, 2}, {5, 3}}));  // the first index runs fastest
}

}  // namespace
