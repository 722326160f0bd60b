// The closure squared by a matching over the pattern the blocks foresee (fensyn --match-closure):
// the matching on small patterns, and the first run of the synthetic database on it, which needs
// no repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/formula_sets.hpp"
#include "tools/fensyn/transversal.hpp"

namespace {

// An entry of a small foreseen pattern: row, column (1-based) and how sure it is (0 a generic
// record's constant, 1 a compiled block's at the row's own elements, 3 one its loops may reach).
struct Entry {
  std::int32_t row, col, kind;
};

fensyn::SystemPattern pattern_of(std::int32_t rows, std::int32_t cols, const std::vector<Entry>& entries, int most) {
  fensyn::SystemPattern p;
  p.rows = rows;
  p.colptr.assign(1, 1);
  for (std::int32_t j = 1; j <= cols; ++j) {
    for (const Entry& e : entries)
      if (e.col == j && e.kind <= most) p.rowind.push_back(e.row);
    p.colptr.push_back(static_cast<std::int32_t>(p.rowind.size()) + 1);
  }
  return p;
}

fensyn::ForeseenPattern foreseen(std::int32_t rows, std::int32_t cols, const std::vector<Entry>& entries) {
  fensyn::ForeseenPattern f;
  f.sure = pattern_of(rows, cols, entries, 0);
  f.likely = pattern_of(rows, cols, entries, 1);
  f.partly = pattern_of(rows, cols, entries, 2);
  f.all = pattern_of(rows, cols, entries, 3);
  f.own = pattern_of(rows, cols, {}, 0);
  return f;
}

TEST(FensynMatchedClosure, RowsTakeSureEntriesFirstAndFreeTheLowestTierTheyReach) {
  struct Case {
    const char* what;
    std::int32_t rows, cols;
    std::vector<Entry> entries;
    std::vector<bool> start;  // exogenous in the closure squared by count
    std::vector<int> tier;
    std::vector<bool> want;
  };
  const Case cases[] = {
      // Row 1's only sure entry is on column 2: it takes it, and column 1 (a compiled entry in
      // either row) keeps row 2; column 3, of a later tier, stays exogenous.
      {"a sure entry before a compiled one", 2, 3, {{1, 1, 1}, {2, 1, 1}, {1, 2, 0}, {2, 3, 0}},
       {false, true, true}, {0, 1, 2}, {false, false, true}},
      // Column 1 has no entry: exogenous; the row it leaves takes column 3 of the lower tier.
      {"an empty column given up", 2, 4, {{1, 2, 0}, {2, 3, 0}, {2, 4, 0}},
       {false, false, true, true}, {0, 0, 1, 2}, {true, false, false, true}},
      // Columns of tier 0 stay exogenous: row 2 is left without a column.
      {"tier 0 never freed", 2, 3, {{1, 1, 0}, {2, 2, 0}, {2, 3, 1}},
       {false, true, true}, {0, 0, 0}, {false, true, true}},
      // Row 2 reaches only column 2, which row 1 holds: row 1 moves on to column 3 by a likely entry.
      {"a path through likely entries", 2, 3, {{1, 2, 0}, {1, 3, 1}, {2, 2, 1}},
       {true, false, true}, {1, 0, 1}, {true, false, false}},
      // Row 2's only entry is one a loop may reach (kind 3): the last resort takes it.
      {"the last resort", 2, 3, {{1, 1, 0}, {2, 2, 3}},
       {false, true, true}, {0, 1, 1}, {false, false, true}},
      // Row 2 reaches only column 1, which row 1 holds; row 1's other column is of tier 2, so the
      // tier-1 pass finds no path. What that pass's search reached is passed over in that pass
      // alone: the tier-2 pass goes through column 1 again and row 1 moves on to column 3.
      {"a row a pass leaves goes on in the next pass", 2, 3, {{1, 1, 0}, {2, 1, 0}, {1, 3, 0}},
       {false, true, true}, {1, 1, 2}, {false, true, false}},
      // Rows 2 and 3 reach only column 1, held by row 1, whose other column is of no tier: both
      // searches fail (the second passes over what the first reached); row 5 still takes column 4,
      // its search going first through column 2, which row 4 holds.
      {"failed searches and a path beside them", 5, 4,
       {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {1, 3, 0}, {4, 2, 0}, {5, 2, 0}, {5, 4, 0}},
       {false, false, true, true}, {1, 1, 0, 1}, {false, false, true, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fensyn::matched_closure(foreseen(c.rows, c.cols, c.entries), c.tier, c.start), c.want) << c.what;
}

// Of two held scalar slacks on the same rows only the first is freed: their entries may be
// proportional (E_tot's v318 and v319), so rows 2 and 3 cannot take both and row 3 is left. The
// columns of one variable over sets may share rows and are freed as before, and so is a scalar on
// rows of its own. Each case's variables: the columns from first_column on.
TEST(FensynMatchedClosure, OnlyOneOfTwoScalarsOnTheSameRowsIsFreed) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> first_column;
    std::vector<Entry> entries;
    std::vector<bool> want;
  };
  const Case cases[] = {
      {"two scalars on the same rows", {1, 2, 3, 4}, {{1, 1, 0}, {2, 2, 0}, {3, 2, 0}, {2, 3, 0}, {3, 3, 0}}, {false, false, true}},
      {"one variable's two columns", {1, 2, 4}, {{1, 1, 0}, {2, 2, 0}, {3, 2, 0}, {2, 3, 0}, {3, 3, 0}}, {false, false, false}},
      {"a scalar on rows of its own", {1, 2, 3, 4}, {{1, 1, 0}, {2, 2, 0}, {3, 2, 0}, {3, 3, 0}}, {false, false, false}},
  };
  for (const Case& c : cases) {
    fensyn::ForeseenPattern f = foreseen(3, 3, c.entries);
    f.first_column = c.first_column;
    EXPECT_EQ(fensyn::matched_closure(f, {0, 2, 2}, {false, true, true}), c.want) << c.what;
  }
}

// The columns surplus on their rows (one variable of one component per column here): a group of
// columns with no entry outside some rows outnumbers them, and the densest go, the higher number
// first at equal entries; exogenous columns and columns with no entry are not counted.
TEST(FensynSurplusColumns, TheDensestOfAGroupThatOutnumbersItsRowsGo) {
  struct Case {
    const char* what;
    std::int32_t rows, cols;
    std::vector<Entry> entries;
    std::vector<std::int32_t> exogenous;  // columns the closure holds
    std::vector<std::int32_t> want;       // columns found surplus
  };
  const Case cases[] = {
      {"two columns on one row: the higher goes", 1, 2, {{1, 1, 3}, {1, 2, 3}}, {}, {2}},
      {"the denser goes", 2, 3, {{1, 1, 3}, {2, 1, 3}, {1, 2, 3}, {2, 3, 3}}, {}, {1}},
      {"an entry outside the rows", 2, 2, {{1, 1, 3}, {1, 2, 3}, {2, 2, 3}}, {}, {}},
      {"an exogenous column not counted", 1, 2, {{1, 1, 3}, {1, 2, 3}}, {2}, {}},
      {"a column with no entry left to the run", 1, 2, {{1, 1, 3}}, {}, {}},
      {"every layer's entries count", 1, 2, {{1, 1, 0}, {1, 2, 1}}, {}, {2}},
  };
  for (const Case& c : cases) {
    fensyn::ForeseenPattern f = foreseen(c.rows, c.cols, c.entries);
    for (std::int32_t j = 1; j <= c.cols + 1; ++j) f.first_column.push_back(j);
    std::vector<fensyn::Exogenous> closure;
    for (std::int32_t j : c.exogenous) closure.push_back({j, {}});
    std::vector<std::int32_t> got;
    for (const fensyn::Exogenous& x : fensyn::surplus_columns(f, closure)) {
      EXPECT_EQ(x.components, std::vector<std::int32_t>{1}) << c.what;
      got.push_back(x.variable);
    }
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// The first run of the synthetic database on the matched closure: status 0 with no repair, every row
// matched over the run's own pattern, and every entry the pattern foresees as sure in the run's
// Equations file.
class FensynMatchedClosureRun : public fensyn_fixtures::FilesTest {};

TEST_F(FensynMatchedClosureRun, TheFirstRunEndsWithStatusZeroWithoutTheRepair) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--make-supply", "--unbalanced-profits"}}) {
    const std::string what = options.empty() ? "default" : options[0];
    const std::string sub = dir.file(options.empty() ? "default" : "make");
    std::vector<std::string> args = {"--match-closure"};
    args.insert(args.end(), options.begin(), options.end());
    const test_support::ProgramRun r = fensyn_fixtures::generate_and_run(sub, "", args);
    EXPECT_EQ(r.status, 0) << what << "\n" << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
    ASSERT_TRUE(std::filesystem::exists(sub + "/syn.eq4")) << what;
    std::ostringstream check, check_err;
    EXPECT_EQ(fensyn::check_closure(sub + "/syn.eq4", sub + "/syn.cmf", check, check_err), 0) << what << check.str();
    // The repair ends 0 and, on the make-supply database (on the accounts as generated: with the balance
    // by the firms' purchases it gives up one column, qxs), finds nothing to do. On the default one the
    // matched closure holds a dependency within rounding (the government's imports of c1 in r1 against
    // the households' gas-tax rows; smallest scaled singular value some 3e-8), which no structural
    // matching sees: the repair's numerical pass may give up a column there.
    std::ostringstream repair, repair_err;
    EXPECT_EQ(fensyn::repair_command_file(sub + "/syn.eq4", sub + "/syn.cmf", repair, repair_err), 0) << what;
    if (!options.empty()) {
      EXPECT_NE(repair.str().find(", 0 dependent columns given up"), std::string::npos) << what << repair.str();
    }
  }
}

// The default database (scale 1, or the scale given) with the run's set sizes.
fensyn::Database default_database(std::int32_t scale = 1) {
  fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  fensyn::place_equations_and_updates(p);
  const std::string store = std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt";
  fensyn::Sizes sizes;
  sizes.scale = scale;
  fensyn::Database db = fensyn::invent(p, fensyn::read_store(store), sizes);
  db.simulation = fensyn::simulation(p, db, store);
  const fensyn::FormulaSets picked = fensyn::work_out_formula_sets(p, db);
  db.simulation.run_sizes = fensyn::formula_set_sizes(picked, db);
  db.simulation.run_members = picked.members;
  fensyn::make_homogeneous(db.simulation, db);
  return db;
}

// The default database's pattern as fensyn foresees it.
std::optional<fensyn::ForeseenPattern> foreseen_default() {
  const fensyn::Database db = default_database();
  return fensyn::foreseen_pattern(db.simulation, db);
}

// The surplus pass's layer built from the blocks without the widest layer is the one read from it:
// the same marks, the same narrow columns' rows, the same counts of each row's wide endogenous
// columns, under no closure and under one that holds every other variable (wide columns among them).
// Also at scale 3 with the first third of the activities' makes (MAKES, coefficient 39) zero: E_qo1's
// blocks on the purchases (afa, pfa) enter their columns in every row that makes something, more
// rows than kWidest, which the layer from the blocks takes whole, the rows that make nothing left out.
TEST(FensynSurplusColumns, TheLayerFromTheBlocksIsTheWidestLayersNarrowPart) {
  for (const std::int32_t scale : {1, 3}) {
  fensyn::Database db = default_database(scale);
  if (scale == 3) {
    std::vector<float>& makes = db.coef(39).reals;
    ASSERT_EQ(db.coef(39).name, "MAKES");
    std::fill(makes.begin(), makes.begin() + static_cast<std::ptrdiff_t>(makes.size() / 3), 0.0F);
  }
  const std::optional<fensyn::ForeseenPattern> f = fensyn::foreseen_pattern(db.simulation, db);
  ASSERT_TRUE(f.has_value());
  std::vector<fensyn::Exogenous> every_other;
  for (std::int32_t v = 1; v <= static_cast<std::int32_t>(db.simulation.variables.size()); v += 2) every_other.push_back({v, {}});
  every_other.push_back({2, {1, 3}});
  for (const std::vector<fensyn::Exogenous>& closure : {std::vector<fensyn::Exogenous>{}, every_other}) {
    const std::string what = (closure.empty() ? "no closure" : "every other variable") + std::string(" at scale ") + std::to_string(scale);
    const fensyn::NarrowLayer want = fensyn::narrow_layer(*f, closure);
    const std::optional<fensyn::NarrowLayer> got = fensyn::narrow_layer(db.simulation, db, closure);
    ASSERT_TRUE(got.has_value()) << what;
    EXPECT_EQ(got->rows, want.rows) << what;
    EXPECT_EQ(got->first_column, want.first_column) << what;
    EXPECT_EQ(got->exogenous, want.exogenous) << what;
    EXPECT_EQ(got->entries, want.entries) << what;
    EXPECT_EQ(got->start, want.start) << what;
    EXPECT_EQ(got->rowind, want.rowind) << what;
    EXPECT_EQ(got->wide, want.wide) << what;
    // Both kinds of column and a row beyond kWidest on either side, so that the comparison covers them.
    EXPECT_GT(std::count(want.entries.begin(), want.entries.end(), fensyn::kWidest + 1), 0) << what;
    EXPECT_GT(std::count(want.wide.begin(), want.wide.end(), fensyn::kWidest + 1), 0) << what;
    std::vector<std::int32_t> got_fixed, want_fixed;
    for (const fensyn::Exogenous& x : fensyn::surplus_columns(*got))
      for (std::int32_t c : x.components) got_fixed.push_back(f->first_column[static_cast<std::size_t>(x.variable - 1)] + c - 1);
    for (const fensyn::Exogenous& x : fensyn::surplus_columns(want))
      for (std::int32_t c : x.components) want_fixed.push_back(f->first_column[static_cast<std::size_t>(x.variable - 1)] + c - 1);
    EXPECT_EQ(got_fixed, want_fixed) << what;
  }
  }
}

// Every entry of the run's matrix lies in the widest layer, on which the role closure finds the
// columns surplus on their rows (a column of the run outside it could make a group look surplus),
// but for the variables the pattern marks unforeseen, which that rule never counts, and 20 entries
// of the nests' rows in r3 on pfa and qfa at the parent node (the repair takes up a group the
// rule misjudged there).
TEST_F(FensynMatchedClosureRun, EveryEntryOfTheRunsMatrixIsInTheWidestLayer) {
  const std::string sub = dir.file("wide");
  const test_support::ProgramRun r = fensyn_fixtures::generate_and_run(sub, "", {});
  ASSERT_TRUE(std::filesystem::exists(sub + "/syn.eq4")) << r.out;
  const fensyn::EquationsFile file = fensyn::read_equations_file(sub + "/syn.eq4");
  const std::optional<fensyn::ForeseenPattern> f = foreseen_default();
  ASSERT_TRUE(f.has_value());
  ASSERT_EQ(f->all.rows, file.pattern.rows);
  ASSERT_EQ(f->all.columns(), file.pattern.columns());
  std::int64_t entries = 0, missing = 0, nests = 0;
  std::string first, unforeseen;
  std::vector<char> left_out(static_cast<std::size_t>(file.pattern.columns()), 0);
  for (std::size_t v = 0; v < f->unforeseen.size(); ++v)
    if (f->unforeseen[v]) {
      unforeseen += " " + file.variables.at(v);
      for (std::int32_t j = f->first_column[v]; j < f->first_column[v + 1]; ++j) left_out[static_cast<std::size_t>(j - 1)] = 1;
    }
  // The silent records' scalar, E_del_ttaxr's record on v91 (its entries 0: v91 is a price, the only
  // one of its row), and compiled blocks with elements outside their variable's set.
  EXPECT_EQ(unforeseen, " v3 v91 pgdpwrld pxw vmwcom pmw vexp vimp pexp pimp");
  for (std::int32_t j = 1; j <= file.pattern.columns(); ++j) {
    if (left_out[static_cast<std::size_t>(j - 1)]) continue;
    const auto all_begin = f->all.rowind.begin() + f->all.colptr[static_cast<std::size_t>(j - 1)] - 1;
    const auto all_end = f->all.rowind.begin() + f->all.colptr[static_cast<std::size_t>(j)] - 1;
    std::vector<std::int32_t> all(all_begin, all_end);
    std::sort(all.begin(), all.end());
    for (std::int32_t e = file.pattern.colptr[static_cast<std::size_t>(j - 1)]; e < file.pattern.colptr[static_cast<std::size_t>(j)]; ++e) {
      const std::int32_t row = file.pattern.rowind[static_cast<std::size_t>(e - 1)];
      ++entries;
      if (std::binary_search(all.begin(), all.end(), row)) continue;
      const std::string column = fensyn::column_label(file, j);
      // Known gap: the nests' compiled blocks in r3 reach the parent of the row's node there.
      if (fensyn::row_label(file, row).rfind("E_qfa", 0) == 0 && (column.rfind("pfa(", 0) == 0 || column.rfind("qfa(", 0) == 0)) {
        ++nests;
        continue;
      }
      if (missing++ == 0) first = fensyn::row_label(file, row) + " " + column;
    }
  }
  EXPECT_GT(entries, 10000);
  EXPECT_LE(nests, 20);
  EXPECT_EQ(missing, 0) << "first: " << first;
}

TEST_F(FensynMatchedClosureRun, EverySureEntryIsInTheRunsMatrix) {
  const std::string sub = dir.file("run");
  const test_support::ProgramRun r = fensyn_fixtures::generate_and_run(sub, "", {"--match-closure"});
  ASSERT_TRUE(std::filesystem::exists(sub + "/syn.eq4")) << r.out;
  const fensyn::EquationsFile file = fensyn::read_equations_file(sub + "/syn.eq4");
  const std::optional<fensyn::ForeseenPattern> f = foreseen_default();
  ASSERT_TRUE(f.has_value());
  ASSERT_EQ(f->sure.rows, file.pattern.rows);
  ASSERT_EQ(f->sure.columns(), file.pattern.columns());
  std::int64_t sure = 0, missing = 0;
  std::string first;
  for (std::int32_t j = 1; j <= file.pattern.columns(); ++j) {
    const auto run_begin = file.pattern.rowind.begin() + file.pattern.colptr[static_cast<std::size_t>(j - 1)] - 1;
    const auto run_end = file.pattern.rowind.begin() + file.pattern.colptr[static_cast<std::size_t>(j)] - 1;
    std::vector<std::int32_t> run(run_begin, run_end);
    std::sort(run.begin(), run.end());
    for (std::int32_t e = f->sure.colptr[static_cast<std::size_t>(j - 1)]; e < f->sure.colptr[static_cast<std::size_t>(j)]; ++e) {
      const std::int32_t row = f->sure.rowind[static_cast<std::size_t>(e - 1)];
      ++sure;
      if (std::binary_search(run.begin(), run.end(), row)) continue;
      if (missing++ == 0) first = fensyn::row_label(file, row) + " " + fensyn::column_label(file, j);
    }
  }
  EXPECT_GT(sure, 1000);
  EXPECT_EQ(missing, 0) << "first: " << first;
}

}  // namespace
