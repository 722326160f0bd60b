// Tests of the pivot search of one block: orders, threshold stability of every pivot (checked by a dense
// elimination in double), dense columns, reuse of saved pivots and its refusals, and the singularity analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/output/kq_files_end.hpp"
#include "lu/m_ma50flo.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// A block column by column: (row, value) pairs.
using Columns = std::vector<std::vector<std::pair<std::int32_t, float>>>;

struct Search {
  std::int32_t m = 0, n = 0, np = -1;
  FArray<std::int32_t, 1> ip, iq, info;
  float rinfo = 0.0F;
  FArray<std::int32_t, 1> lindepj;
};

class PivotSearch : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    reset();
  }
  // Default settings, nothing kept, and the next search a fresh one.
  void reset() {
    settings = m_ma50flo::search_settings{};
    kept = m_ma50flo::kept_pivots{};
    kept.blocks.allocate(1);
    reuse = false;
  }

  // The search of block 1: a fresh one, or with reuse the saved pivots tried first; its status goes to last.
  Search run(std::int32_t m, const Columns& cols, float u) {
    std::vector<std::int32_t> irn, starts;
    std::vector<float> a;
    for (const auto& col : cols) {
      starts.push_back(static_cast<std::int32_t>(irn.size()) + 1);
      for (auto [r, v] : col) {
        irn.push_back(r);
        a.push_back(v);
      }
    }
    Search s;
    s.m = m;
    s.n = static_cast<std::int32_t>(cols.size());
    const auto ne = static_cast<std::int32_t>(irn.size());
    s.ip.allocate(m);
    s.iq.allocate(s.n);
    for (std::int32_t j = 1; j <= s.n; ++j) s.iq(j) = starts[static_cast<std::size_t>(j - 1)];
    s.info.allocate(7);
    const m_ma50flo::block_entries block{m, s.n, ne, FArrayView<const float, 1>(a.data(), {FBounds{1, ne}}),
                                         FArrayView<const std::int32_t, 1>(irn.data(), {FBounds{1, ne}}), u};
    const m_ma50flo::block_orders out{s.iq.view(), s.ip.view(), s.np, s.info.view(), s.rinfo, s.lindepj};
    last = reuse ? m_ma50flo::reuse_pivots(settings, kept, 1, block, out)
                 : m_ma50flo::search_block(settings, kept, 1, block, out);
    EXPECT_EQ(last.rank, s.info(5));
    return s;
  }

  m_ma50flo::search_settings settings;
  m_ma50flo::kept_pivots kept;
  bool reuse = false;
  m_ma50flo::search_status last;

  bool has_text(std::string_view text) const {
    return std::any_of(cap.terminal.begin(), cap.terminal.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

// A block number past the saved pivots ends the run even when a special handling lets error_stop
// return: the search would index the pivots of that block.
TEST_F(PivotSearch, ABlockPastTheSavedPivotsEndsTheRun) {
  const float a[] = {1.0F};
  const std::int32_t irn[] = {1};
  FArray<std::int32_t, 1> ip, iq, info, lindepj;
  ip.allocate(1);
  iq.allocate(1);
  iq(1) = 1;
  info.allocate(7);
  std::int32_t np = 0;
  float rinfo = 0.0F;
  termination_types::activate_error_handling("xqvqen1clos");
  const int status = status_of([&] {
    const m_ma50flo::block_entries block{1, 1, 1, FArrayView<const float, 1>(a, {FBounds{1, 1}}),
                                         FArrayView<const std::int32_t, 1>(irn, {FBounds{1, 1}}), 0.1F};
    m_ma50flo::search_block(settings, kept, 2, block, {iq.view(), ip.view(), np, info.view(), rinfo, lindepj});
  });
  termination_types::deactivate_error_handling("xqvqen1clos");
  EXPECT_EQ(status, 4);
  EXPECT_TRUE(has_text("E-Block number outside the saved pivots"));
}

bool is_perm(const FArray<std::int32_t, 1>& p, std::int32_t n) {
  std::vector<bool> hit(static_cast<std::size_t>(n) + 1, false);
  for (std::int32_t k = 1; k <= n; ++k) {
    if (p(k) < 1 || p(k) > n || hit[static_cast<std::size_t>(p(k))]) return false;
    hit[static_cast<std::size_t>(p(k))] = true;
  }
  return true;
}

// Replays the pivots on a dense copy in double: each pivot must pass max(z, u * largest value of its column in the
// rows not yet pivoted). Returns the rank of what is left: the rows not pivoted against the columns after the pivots.
std::int32_t expect_stable_pivots(const Columns& cols, std::int32_t m, const Search& s, float u, float z) {
  const std::int32_t n = s.n;
  std::vector<std::vector<double>> a(static_cast<std::size_t>(m) + 1, std::vector<double>(static_cast<std::size_t>(n) + 1));
  for (std::int32_t j = 1; j <= n; ++j)
    for (auto [r, v] : cols[static_cast<std::size_t>(j - 1)]) a[r][j] = v;
  std::vector<std::int32_t> row_at(static_cast<std::size_t>(m) + 1);
  for (std::int32_t i = 1; i <= m; ++i) row_at[static_cast<std::size_t>(s.ip(i))] = i;
  std::vector<bool> done(static_cast<std::size_t>(m) + 1, false);
  for (std::int32_t k = 1; k <= s.np; ++k) {
    const std::int32_t p = row_at[static_cast<std::size_t>(k)], q = s.iq(k);
    double mx = 0.0;
    for (std::int32_t i = 1; i <= m; ++i)
      if (!done[static_cast<std::size_t>(i)]) mx = std::max(mx, std::fabs(a[i][q]));
    const double piv = a[p][q];
    EXPECT_GE(std::fabs(piv), std::max<double>(z, u * mx) * (1.0 - 1e-3)) << "pivot " << k;
    done[static_cast<std::size_t>(p)] = true;
    for (std::int32_t i = 1; i <= m; ++i) {
      if (done[static_cast<std::size_t>(i)] || a[i][q] == 0.0) continue;
      const double f = a[i][q] / piv;
      for (std::int32_t j = 1; j <= n; ++j) a[i][j] -= f * a[p][j];
    }
  }
  // Rank of the rest by elimination with partial pivoting.
  std::int32_t rank = 0;
  for (std::int32_t k = s.np + 1; k <= n; ++k) {
    const std::int32_t q = s.iq(k);
    std::int32_t best = 0;
    for (std::int32_t i = 1; i <= m; ++i)
      if (!done[static_cast<std::size_t>(i)] && (best == 0 || std::fabs(a[i][q]) > std::fabs(a[best][q]))) best = i;
    if (best == 0 || std::fabs(a[best][q]) < 1e-9) continue;
    ++rank;
    done[static_cast<std::size_t>(best)] = true;
    for (std::int32_t i = 1; i <= m; ++i) {
      if (done[static_cast<std::size_t>(i)] || a[i][q] == 0.0) continue;
      const double f = a[i][q] / a[best][q];
      for (std::int32_t j = 1; j <= n; ++j) a[i][j] -= f * a[best][j];
    }
  }
  return rank;
}

// A random block with a strong diagonal: nonsingular, with off-diagonal entries of about `per_col` per column.
Columns random_block(std::int32_t n, double per_col, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::int32_t> row(1, n);
  std::uniform_real_distribution<float> val(-1.0F, 1.0F);
  Columns cols(static_cast<std::size_t>(n));
  for (std::int32_t j = 1; j <= n; ++j) {
    std::set<std::int32_t> rows{j};
    const auto extra = static_cast<int>(per_col + val(gen));
    for (int k = 0; k < extra; ++k) rows.insert(row(gen));
    for (std::int32_t r : rows) cols[static_cast<std::size_t>(j - 1)].push_back({r, r == j ? 4.0F + val(gen) : val(gen)});
    std::shuffle(cols[static_cast<std::size_t>(j - 1)].begin(), cols[static_cast<std::size_t>(j - 1)].end(), gen);
  }
  return cols;
}

struct RandomCase {
  std::int32_t n;
  double per_col;
  float u;
  std::uint32_t seed;
  bool dense_part;  // fill-in makes columns dense enough to move out
};

class RandomBlocks : public PivotSearch, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(RandomBlocks, OrdersArePermutationsAndEveryPivotIsStable) {
  const auto& c = GetParam();
  const Columns cols = random_block(c.n, c.per_col, c.seed);
  const Search s = run(c.n, cols, c.u);
  ASSERT_TRUE(is_perm(s.iq, c.n));
  ASSERT_TRUE(is_perm(s.ip, c.n));
  EXPECT_EQ(s.info(1), 0);
  EXPECT_EQ(s.info(3), static_cast<std::int32_t>([&] {
              std::size_t ne = 0;
              for (const auto& col : cols) ne += col.size();
              return ne;
            }()));
  EXPECT_EQ(s.info(5), c.n);
  EXPECT_EQ(s.info(7), c.n - s.np);
  EXPECT_EQ(s.rinfo, 1.0E7F);
  // The columns after the pivots are the ones moved to the full part: with the pivots they make up the block.
  if (c.n <= 600) {
    EXPECT_EQ(expect_stable_pivots(cols, c.n, s, c.u, 0.0F), c.n - s.np);
  }
  if (c.dense_part) {
    EXPECT_LT(s.np, c.n);
  } else {
    EXPECT_EQ(s.np, c.n);
  }
  EXPECT_FALSE(s.lindepj.allocated());
  EXPECT_EQ(kept.blocks(1).nselect, s.np);
}

INSTANTIATE_TEST_SUITE_P(Seeds,
                         RandomBlocks,
                         ::testing::Values(RandomCase{30, 3.0, 0.1F, 1, false}, RandomCase{120, 2.0, 0.5F, 2, false},
                                           RandomCase{300, 4.0, 1.0F, 3, false}, RandomCase{250, 6.0, 0.01F, 4, false},
                                           RandomCase{400, 1.5, 0.1F, 5, false}, RandomCase{600, 6.0, 0.1F, 8, false}, RandomCase{600, 15.0, 0.1F, 9, true}, RandomCase{500, 30.0, 0.5F, 10, true},
                                           RandomCase{3000, 3.0, 0.1F, 6, true}, RandomCase{2000, 8.0, 0.1F, 7, true}));

// Equal costs go in the order the nodes entered the tree: with depth 10 one node is looked at per step; with 32
// the first step also looks at column 2, which re-enters the tree after column 3.
TEST_F(PivotSearch, EqualCostsAreTakenInTheOrderTheyEnteredTheTree) {
  for (auto [depth, order] : std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>{{10, {1, 2, 3}}, {32, {1, 3, 2}}}) {
    settings.max_search = depth;
    const Search s = run(3, {{{1, 1.0F}}, {{2, 1.0F}}, {{3, 1.0F}}}, 0.1F);
    EXPECT_EQ(s.np, 3);
    for (std::int32_t k = 1; k <= 3; ++k) {
      EXPECT_EQ(s.iq(k), order[static_cast<std::size_t>(k - 1)]) << depth;
      EXPECT_EQ(s.ip(order[static_cast<std::size_t>(k - 1)]), k) << depth;
    }
  }
}

TEST_F(PivotSearch, NegativeReuseLimitBecomesTheFirstThreshold) {
  run(3, {{{1, 1.0F}}, {{2, 1.0F}}, {{3, 1.0F}}}, 0.1F);
  EXPECT_FLOAT_EQ(m_ma50flo::reuse_limit(settings, kept), 0.1F);
  run(3, {{{1, 1.0F}}, {{2, 1.0F}}, {{3, 1.0F}}}, 0.7F);
  EXPECT_FLOAT_EQ(m_ma50flo::reuse_limit(settings, kept), 0.1F);
}

// A column with 250 entries among 1000 remaining rows moves to the full part once the first pivot touches it; with
// 249 it stays and is pivoted.
TEST_F(PivotSearch, DenseColumnsMoveToTheFullPart) {
  for (std::int32_t dense_rows : {251, 250}) {
    reset();
    const std::int32_t n = 1001;
    Columns cols(n);
    cols[0] = {{1, 10.0F}};
    for (std::int32_t i = 1; i <= dense_rows; ++i) cols[1].push_back({i, i == 2 ? 10.0F : 1.0F});
    for (std::int32_t j = 3; j <= n; ++j) cols[static_cast<std::size_t>(j - 1)] = {{j, 10.0F}};
    const Search s = run(n, cols, 0.1F);
    ASSERT_TRUE(is_perm(s.iq, n));
    ASSERT_TRUE(is_perm(s.ip, n));
    EXPECT_EQ(s.iq(1), 1);
    if (dense_rows == 251) {
      EXPECT_EQ(s.np, n - 1);
      EXPECT_EQ(s.iq(n), 2);
      EXPECT_EQ(s.ip(2), n);  // its diagonal row is left empty and moves out with it
    } else {
      EXPECT_EQ(s.np, n);
    }
    EXPECT_EQ(s.info(1), 0);
  }
}

TEST_F(PivotSearch, SecondSearchTakesEverySavedPivot) {
  const Columns cols = random_block(200, 3.0, 11);
  const Search first = run(200, cols, 0.1F);
  reuse = true;
  cap.terminal.clear();
  const Search second = run(200, cols, 0.1F);
  EXPECT_FALSE(has_text("Failed Reusing"));
  EXPECT_TRUE(last.reused_all);
  EXPECT_EQ(second.np, first.np);
  for (std::int32_t k = 1; k <= 200; ++k) {
    EXPECT_EQ(second.iq(k), first.iq(k));
    EXPECT_EQ(second.ip(k), first.ip(k));
  }
}

struct Refusal {
  std::string name;
  Columns second;  // the block of the second search (the first is the 3 x 3 identity)
  std::vector<std::string> lines;
};

class Refusals : public PivotSearch, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, RefusedSavedPivotIsReportedAndTheRestSearched) {
  settings.max_search = 10;  // saved pivots (1, 1), (2, 2), (3, 3)
  run(3, {{{1, 1.0F}}, {{2, 1.0F}}, {{3, 1.0F}}}, 0.1F);
  reuse = true;
  cap.terminal.clear();
  const Search s = run(3, GetParam().second, 0.1F);
  for (const auto& line : GetParam().lines) EXPECT_TRUE(has_line(line)) << line;
  EXPECT_FALSE(last.reused_all);
  ASSERT_TRUE(is_perm(s.iq, 3));
  ASSERT_TRUE(is_perm(s.ip, 3));
  EXPECT_EQ(s.np, 3);
  expect_stable_pivots(GetParam().second, 3, s, 0.1F, 0.0F);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    Refusals,
    ::testing::Values(
        // Saved pivot 2 = (2, 2) has dropped to 0.01 of its column's largest value.
        Refusal{"unstable",
                {{{1, 1.0F}}, {{2, 0.01F}, {3, 1.0F}}, {{3, 1.0F}, {2, 1.0F}}},
                {"  Failed Reusing pivots in subblock 1 for pivot 2 out of 3",
                 "     The pivot elements stability of 0.01000 is less than KQLUClassicReuseU"}},
        // Saved pivot 1 = (1, 1) is no longer an entry.
        Refusal{"absent",
                {{{2, 1.0F}}, {{1, 1.0F}, {2, 0.5F}}, {{3, 1.0F}}},
                {"  Failed Reusing pivots in subblock 1 for pivot 1 out of 3",
                 "     The pivot element is not part of the matrix anymore"}}),
    [](const auto& info) { return info.param.name; });

// Saved pivots whose row is already used are refused with the dense line; one in a zero column silently.
TEST_F(PivotSearch, SavedPivotInAUsedRowOrAZeroColumnIsRefused) {
  for (bool zero_column : {false, true}) {
    reset();
    auto& ps = kept.blocks(1);
    ps.ipiv.allocate(2);
    ps.jpiv.allocate(2);
    ps.ipiv(1) = 1;
    ps.jpiv(1) = 1;
    ps.ipiv(2) = zero_column ? 2 : 1;  // (1, 2): row 1 is taken by the first pivot
    ps.jpiv(2) = 2;
    ps.nselect = 2;
    reuse = true;
    cap.terminal.clear();
    const Columns used_row_block{{{1, 1.0F}, {2, 1.0F}}, {{1, 1.0F}, {2, 3.0F}}};
    const Columns zero_block{{{1, 1.0F}}, {{2, 0.0F}}};
    const Search s = run(2, zero_column ? zero_block : used_row_block, 0.1F);
    EXPECT_FALSE(last.reused_all);
    EXPECT_EQ(has_line("     The pivot column was marked as dense and filtered"), !zero_column);
    EXPECT_EQ(has_text("Failed Reusing"), !zero_column);
    ASSERT_TRUE(is_perm(s.iq, 2));
    ASSERT_TRUE(is_perm(s.ip, 2));
  }
}

// A column the search takes for zero but which the analysis, with its own small threshold, can pivot: no
// dependency is found and the analysis says so.
TEST_F(PivotSearch, AnalysisThatFindsNoDependencyWarns) {
  settings.treat_as_zero = 0.5F;
  const Search s = run(2, {{{1, 1.0F}}, {{2, 0.1F}}}, 0.1F);
  EXPECT_EQ(s.info(1), 1);
  EXPECT_EQ(s.info(5), 1);
  EXPECT_EQ(s.np, 1);
  EXPECT_TRUE(has_text("   %%W-Failed to fully analyse singularity due to numerics"));
  EXPECT_TRUE(has_text("   The following output will only contain a subset of the linear dependent system"));
  ASSERT_TRUE(s.lindepj.allocated());
  EXPECT_EQ(s.lindepj.size(), 0);
}

TEST_F(PivotSearch, ZeroBlockHasNoPivotsAndIsItsOwnDependency) {
  const Search s = run(3, {{{1, 0.0F}}, {{2, 0.0F}, {1, 0.0F}}, {{3, 0.0F}}}, 0.1F);
  EXPECT_EQ(s.np, 0);
  EXPECT_EQ(s.info(1), 1);
  EXPECT_EQ(s.info(5), 0);
  EXPECT_EQ(s.info(7), 3);
  ASSERT_TRUE(is_perm(s.iq, 3));
  ASSERT_TRUE(is_perm(s.ip, 3));
  EXPECT_TRUE(has_line(" Found numerical singularity in model. Starting the analysis:"));
  EXPECT_TRUE(has_line(" Fully analysed singularity. Please see below for involved components."));
  ASSERT_TRUE(s.lindepj.allocated());
  ASSERT_EQ(s.lindepj.size(), 1);
  EXPECT_EQ(s.lindepj(1), 1);
  EXPECT_FALSE(last.reused_all);
  EXPECT_EQ(last.rank, 0);
  EXPECT_EQ(last.singular_j, 1);
  EXPECT_EQ(last.nto_sing, 0);
}

// Rank of some columns of a block, by elimination in double with a relative tolerance.
std::int32_t rank_of(const Columns& cols, std::int32_t m, const FArray<std::int32_t, 1>& which) {
  std::vector<std::vector<double>> v;
  for (std::int32_t k = 1; k <= which.size(); ++k) {
    std::vector<double> col(static_cast<std::size_t>(m) + 1, 0.0);
    for (auto [r, x] : cols[static_cast<std::size_t>(which(k) - 1)]) col[static_cast<std::size_t>(r)] += x;
    v.push_back(col);
  }
  std::int32_t rank = 0;
  std::vector<bool> used(static_cast<std::size_t>(m) + 1, false);
  for (auto& col : v) {
    double scale = 0.0;
    for (double x : col) scale = std::max(scale, std::fabs(x));
    std::int32_t best = 0;
    for (std::int32_t i = 1; i <= m; ++i)
      if (!used[static_cast<std::size_t>(i)] && (best == 0 || std::fabs(col[i]) > std::fabs(col[best]))) best = i;
    if (best == 0 || std::fabs(col[best]) <= 1e-4 * std::max(scale, 1e-30)) continue;
    used[static_cast<std::size_t>(best)] = true;
    ++rank;
    for (auto& other : v) {
      if (&other == &col) continue;
      const double f = other[best] / col[best];
      for (std::int32_t i = 1; i <= m; ++i) other[i] -= f * col[i];
    }
  }
  return rank;
}

struct DependentCase {
  std::string name;
  bool identical;  // column 9 a copy of column 5, else column 7 = column 3 + 2 * column 11
  float treat_as_zero;
};

class DependentColumns : public PivotSearch, public ::testing::WithParamInterface<DependentCase> {};

TEST_P(DependentColumns, SingularityAnalysisFindsDependentColumns) {
  const auto& c = GetParam();
  settings.treat_as_zero = c.treat_as_zero;
  const std::int32_t n = 60;
  Columns cols = random_block(n, 3.0, 77);
  if (c.identical) {
    cols[8] = cols[4];
  } else {
    std::vector<double> sum(n + 1, 0.0);
    for (auto [r, v] : cols[2]) sum[r] += v;
    for (auto [r, v] : cols[10]) sum[r] += 2.0 * v;
    cols[6].clear();
    for (std::int32_t r = 1; r <= n; ++r)
      if (sum[r] != 0.0) cols[6].push_back({r, static_cast<float>(sum[r])});
  }
  const Search s = run(n, cols, 0.1F);
  ASSERT_TRUE(is_perm(s.iq, n));
  ASSERT_TRUE(is_perm(s.ip, n));
  EXPECT_EQ(s.info(1), 1);
  EXPECT_EQ(s.info(5), n - 1);
  ASSERT_TRUE(s.lindepj.allocated());
  ASSERT_GE(s.lindepj.size(), 2);
  std::set<std::int32_t> distinct;
  for (std::int32_t k = 1; k <= s.lindepj.size(); ++k) {
    ASSERT_GE(s.lindepj(k), 1);
    ASSERT_LE(s.lindepj(k), n);
    distinct.insert(s.lindepj(k));
  }
  EXPECT_EQ(static_cast<std::int64_t>(distinct.size()), s.lindepj.size());
  EXPECT_LT(rank_of(cols, n, s.lindepj), s.lindepj.size());
  EXPECT_TRUE(has_line(" Fully analysed singularity. Please see below for involved components."));
  if (c.identical) {
    EXPECT_EQ(distinct, (std::set<std::int32_t>{5, 9}));
  } else {
    EXPECT_EQ(distinct, (std::set<std::int32_t>{3, 7, 11}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         DependentColumns,
                         ::testing::Values(DependentCase{"identical", true, 0.0F},
                                           DependentCase{"combination", false, 1.0E-4F}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
