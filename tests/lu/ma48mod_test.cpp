// The own analyse with the growable factorize and the solve on the equations-matrix store: seeded block matrices
// solved within the bound, reuse across calls (and its failures), the analyse's edge cases, and the factorize's
// JOB 81, debug switches and argument stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/lu_settings.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48mod.hpp"
#include "lu/solve_records.hpp"
#include "lu/xqmnz.hpp"
#include "tests/lu/reducible.hpp"
#include "tests/lu/unit_capture.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace store = xqmnz;
using reducible_matrix::Problem;
using reducible_matrix::reducible;
using unit_capture::cv;
using unit_capture::v;

// One LHS on the store: analysed, factorized and solved as the default path does it.
struct Road {
  Problem p;
  std::vector<float> cntl = std::vector<float>(5);
  std::vector<std::int32_t> icntl = std::vector<std::int32_t>(9);
  std::vector<std::int32_t> keep, info = std::vector<std::int32_t>(12, 0);
  float rinfo = 0.0F;
  FArray<std::int32_t, 1> lindepj;
  ErrorText errmes;
  ma48mod::kept_analysis* memory = nullptr;  // the analyses' kept state; the program's when null

  explicit Road(Problem prob) : p(std::move(prob)) {
    ma48i(v(cntl), v(icntl));
    keep.assign(p.m + 8 * p.n + 2, 0);
  }
  std::int32_t n() const { return p.n; }
  std::int32_t nb() const { return keep[p.m + 5 * p.n + 2 + 3 - 1]; }
  // The store at `len` entries each, holding the entries.
  void load(std::int32_t len) {
    ErrorText e;
    store::reset_for_tests();
    store::allmnz2("p", len, len, len, e);
    for (std::int32_t k = 1; k <= p.ne(); ++k) {
      store::eqcoef(k) = p.t[k - 1].value;
      store::eqrow(k) = p.t[k - 1].row;
      store::eqcol(k) = p.t[k - 1].col;
    }
  }
  std::int32_t la() const { return static_cast<std::int32_t>(std::min(store::eqrow.size(), store::eqcoef.size())); }
  void analyse(std::int32_t job = 1) {
    lindepj.deallocate();
    ma48mod::ma48a_clean(memory != nullptr ? *memory : ma48mod::program_analysis(), p.m, p.n, p.ne(), job, la(),
                         store::eqcoef.view(), store::eqrow.view(), store::eqcol.view(), v(keep), cv(cntl), cv(icntl),
                         v(info), rinfo, lindepj);
  }
  void factorize(std::int32_t& job) {
    std::vector<float> c = cntl, w(p.m);
    c[1] = 0.0F;  // the factorize keeps the analysed pivots
    std::vector<std::int32_t> iw(2 * p.m + 2 * p.n);
    errmes = "";
    ma48bg(p.m, p.n, p.ne(), job, lu_const(store::eqcol.view()), v(keep), cv(c), cv(icntl), v(w), v(iw), v(info),
           rinfo, xqdebg::mmdebg, lu_const(xqdebg::debg_view()), errmes);
  }
  // The scaled residual of a solve with a seeded right-hand side.
  double residual(unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> val(-1.0F, 1.0F);
    const std::int32_t nn = p.n;
    std::vector<float> xs(nn);
    for (float& x : xs) x = val(gen);
    std::vector<double> bd(nn, 0.0), absrow(nn, 0.0);
    for (const auto& t : p.t) {
      if (t.row < 1 || t.row > nn || t.col < 1 || t.col > nn) continue;
      bd[t.row - 1] += static_cast<double>(t.value) * xs[t.col - 1];
    }
    std::vector<float> rhs(nn), x(nn), error(3), w(6 * nn);
    for (std::int32_t i = 0; i < nn; ++i) rhs[i] = static_cast<float>(bd[i]);
    std::vector<std::int32_t> iw(nn), sinfo(12, 0);
    ma48c(nn, nn, false, 1, la(), lu_const(store::eqcoef.view()), lu_const(store::eqrow.view()), cv(keep), cv(cntl),
          cv(icntl), v(rhs), v(x), v(error), v(w), v(iw), v(sinfo));
    EXPECT_EQ(sinfo[0], 0);
    double r = 0.0, norm = 0.0, xmax = 0.0;
    std::vector<double> ax(nn, 0.0);
    for (const auto& t : p.t) {
      if (t.row < 1 || t.row > nn || t.col < 1 || t.col > nn) continue;
      ax[t.row - 1] += static_cast<double>(t.value) * x[t.col - 1];
      absrow[t.row - 1] += std::fabs(t.value);
    }
    for (std::int32_t i = 0; i < nn; ++i) {
      r = std::max(r, std::fabs(ax[i] - bd[i]));
      norm = std::max(norm, absrow[i]);
      xmax = std::max(xmax, std::fabs(static_cast<double>(x[i])));
    }
    return r / (norm * std::max(xmax, 1e-30) * 1.2e-7 * nn);
  }
};

// The same pattern with new seeded values (the diagonal kept strong).
Problem revalued(Problem p, unsigned seed, float low = 0.5F, float high = 1.5F) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(low, high);
  for (auto& t : p.t) t.value *= val(gen);
  return p;
}

// p without the entry that the last analysis matched to the row.
Problem without_matched_entry(const Problem& p, std::int32_t row) {
  const std::int32_t col = ma48mod::program_analysis().diag_perm(row);
  Problem q{p.m, p.n, {}};
  for (const auto& t : p.t)
    if (!(t.row == row && t.col == col)) q.t.push_back(t);
  return q;
}

class OwnAnalyse : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), e);
    kqbas1_variables::xqmnzworkfile = dir.file("store.w5k");
  }
  void TearDown() override {
    store::reset_for_tests();
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
    RunCapture::TearDown();
  }
  // Whether the message was written (the terminal shows it after one blank).
  bool printed(std::string_view line) const {
    std::string shown(1, ' ');
    shown.append(line);
    return has_line(shown);
  }
  void forget_lines() { cap.terminal.clear(); }
  ScratchDir dir;
  ErrorText e;
};

// Analysed, factorized on a store of 2 NE (so it grows), solved; then again with new values, reusing everything.
TEST_F(OwnAnalyse, BlockMatricesSolveWithinTheBoundAndReuseAcrossCalls) {
  const std::vector<std::vector<std::int32_t>> cases{{30, 1, 1, 20, 5}, {60}, {10, 10, 10, 10}, {1, 1, 1, 1}, {40, 1, 25}};
  unsigned seed = 400;
  for (const auto& orders : cases) {
    ++seed;
    const std::string what = "orders starting " + std::to_string(orders[0]) + " of " + std::to_string(orders.size());
    Road r(reducible(orders, seed, 0.15));
    r.load(2 * r.p.ne());
    const std::int64_t start_size = store::eqrow.size();
    r.analyse();
    ASSERT_EQ(r.info[0], 0) << what;
    EXPECT_EQ(r.info[9], r.n()) << what;
    std::int32_t job = 1;
    r.factorize(job);
    ASSERT_EQ(r.info[0], 0) << what;
    EXPECT_EQ(r.info[4], r.n()) << what;
    if (orders[0] > 1) {
      EXPECT_GT(store::eqrow.size(), start_size) << what;
    }
    EXPECT_LE(r.residual(seed), 10.0) << what;
    const std::int32_t nb = r.nb();

    forget_lines();
    Road again(revalued(r.p, seed + 50));
    again.load(2 * again.p.ne());
    again.analyse();
    ASSERT_EQ(again.info[0], 0) << what;
    EXPECT_TRUE(printed(" Reusing permutations for zero free diagonal")) << what;
    EXPECT_TRUE(printed(" Reusing strong connect permutations")) << what;
    EXPECT_EQ(again.nb(), nb) << what;
    again.factorize(job);
    ASSERT_EQ(again.info[0], 0) << what;
    EXPECT_LE(again.residual(seed + 1), 10.0) << what;
  }
}

// The kept blocks were merged more coarsely than the next analysis merges them (the least block order lowered in
// between): the kept transversal and blocks are taken again, and the blocks beyond the kept pivots start without.
TEST_F(OwnAnalyse, FinerMergingOnReuseTakesTheKeptBlocks) {
  Road r(reducible({3, 4, 1, 5, 2, 6, 1, 3}, 431, 0.15));
  r.icntl[5] = 20;  // ICNTL(6): a block below order 20 absorbs the next
  r.load(2 * r.p.ne());
  r.analyse();
  ASSERT_EQ(r.info[0], 0);
  std::int32_t job = 1;
  r.factorize(job);
  ASSERT_EQ(r.info[0], 0);
  const std::int32_t coarse = r.nb();

  forget_lines();
  Road again(revalued(r.p, 432));
  again.icntl[5] = 1;
  again.load(2 * again.p.ne());
  again.analyse();
  ASSERT_EQ(again.info[0], 0);
  EXPECT_TRUE(printed(" Reusing strong connect permutations"));
  EXPECT_GT(again.nb(), coarse);
  again.factorize(job);
  ASSERT_EQ(again.info[0], 0);
  EXPECT_EQ(again.info[4], again.n());
  EXPECT_LE(again.residual(433), 10.0);
}

// The pattern is given column after column, so the first analysis keeps its arrangement; the second, whose new
// entry breaks the kept blocks, neither takes it nor keeps its own.
TEST_F(OwnAnalyse, EntryBelowTheBlockDiagonalRecomputesBlocksAndPivots) {
  const auto by_column = [](const auto& x, const auto& y) { return x.col < y.col; };
  Problem p = reducible({12, 12}, 31, 0.2);
  std::stable_sort(p.t.begin(), p.t.end(), by_column);
  Road r(p);
  r.load(4 * r.p.ne());
  r.analyse();
  ASSERT_EQ(r.info[0], 0);
  ASSERT_EQ(r.nb(), 2);
  EXPECT_TRUE(ma48mod::program_analysis().arrangement.valid);
  // An entry in a row of the second block's... first block rows under the second block's columns: find a row of
  // block 2 (final positions 13..24) and a column of block 1 (final positions 1..12) and join them.
  const std::int32_t m = r.p.m;
  std::int32_t row_in_2 = 0, col_in_1 = r.keep[m + 1 - 1];
  for (std::int32_t i = 1; i <= m; ++i)
    if (r.keep[i - 1] == 13) row_in_2 = i;
  Problem joined = r.p;
  joined.t.push_back({row_in_2, col_in_1, 0.5F});
  std::stable_sort(joined.t.begin(), joined.t.end(), by_column);
  forget_lines();
  Road again(joined);
  again.load(4 * again.p.ne());
  again.analyse();
  ASSERT_EQ(again.info[0], 0);
  EXPECT_TRUE(printed(" Failed reusing strong connect permutation: recomputing pivot structure"));
  EXPECT_FALSE(printed(" ReUse of pivots successful"));
  EXPECT_FALSE(ma48mod::program_analysis().arrangement.valid);  // a pattern that broke the blocks is not kept
  EXPECT_EQ(again.nb(), 1);  // the two blocks are now one strongly connected block
  std::int32_t job = 1;
  again.factorize(job);
  ASSERT_EQ(again.info[0], 0);
  EXPECT_LE(again.residual(5), 10.0);
}

// A saved transversal that the new pattern no longer has is not reused: the transversal is computed afresh.
TEST_F(OwnAnalyse, StaleTransversalIsComputedAfresh) {
  // 4 x 4 with entries on the diagonal and on the cycle (i+1, i): both are transversals.
  Problem p{4, 4, {}};
  for (std::int32_t i = 1; i <= 4; ++i) {
    p.t.push_back({i, i, 4.0F});
    p.t.push_back({i % 4 + 1, i, 1.0F});
  }
  Road r(p);
  r.load(4 * r.p.ne());
  r.analyse();
  ASSERT_EQ(r.info[0], 0);
  const std::int32_t matched1 = ma48mod::program_analysis().diag_perm(1);
  // Drop the entry that matched row 1: the other transversal remains.
  const Problem q = without_matched_entry(p, 1);
  forget_lines();
  Road again(q);
  again.load(4 * again.p.ne());
  again.analyse();
  EXPECT_FALSE(printed(" Reusing permutations for zero free diagonal"));
  ASSERT_EQ(again.info[0], 0);
  EXPECT_EQ(again.info[9], 4);
  EXPECT_NE(ma48mod::program_analysis().diag_perm(1), matched1);
  std::int32_t job = 1;
  again.factorize(job);
  ASSERT_EQ(again.info[0], 0);
  EXPECT_LE(again.residual(8), 10.0);
  // And one that leaves no full transversal at all is structurally singular, not a broken layout.
  Problem s = q;
  s.t.erase(std::remove_if(s.t.begin(), s.t.end(), [](const auto& t) { return t.row == 2; }), s.t.end());
  Road third(s);
  third.load(4 * third.p.ne());
  third.analyse();
  EXPECT_EQ(third.info[0], -4);
  EXPECT_EQ(third.info[9], 3);
}

// An entry of the kept transversal that drops out (a coefficient that came out exactly zero) leaves the kept blocks
// valid: the fresh transversal matches within them, so the blocks are reused. Rows and columns are numbered apart
// (block A rows 2, 3 and columns 1, 3; block B row 1 and column 2), so a block table read by column would refuse.
TEST_F(OwnAnalyse, FreshTransversalWithinTheKeptBlocksReusesThem) {
  Problem p{3, 3, {{2, 1, 4.0F}, {3, 1, 1.0F}, {2, 3, 1.0F}, {3, 3, 4.0F}, {1, 2, 2.0F}, {2, 2, 0.5F}}};
  Road r(p);
  r.load(4 * r.p.ne());
  r.analyse();
  ASSERT_EQ(r.info[0], 0);
  ASSERT_EQ(ma48mod::program_analysis().nblock_save, 2);
  const std::int32_t matched2 = ma48mod::program_analysis().diag_perm(2);
  ASSERT_TRUE(matched2 == 1 || matched2 == 3);
  forget_lines();
  Road again(without_matched_entry(p, 2));
  again.load(4 * again.p.ne());
  again.analyse();
  ASSERT_EQ(again.info[0], 0);
  EXPECT_FALSE(printed(" Reusing permutations for zero free diagonal"));
  EXPECT_EQ(ma48mod::program_analysis().diag_perm(2), 4 - matched2);
  EXPECT_TRUE(printed(" Reusing strong connect permutations"));
  EXPECT_FALSE(printed(" Failed reusing strong connect permutation: recomputing pivot structure"));
  std::int32_t job = 1;
  again.factorize(job);
  ASSERT_EQ(again.info[0], 0);
  EXPECT_EQ(again.info[4], 3);
  EXPECT_LE(again.residual(9), 10.0);
}

TEST_F(OwnAnalyse, AnalyseEdgeCases) {
  const Problem cyc3{3, 3, {{1, 1, 2.0F}, {2, 1, 1.0F}, {2, 2, 2.0F}, {3, 2, 1.0F}, {3, 3, 2.0F}, {1, 3, 1.0F}}};
  struct Case {
    std::string name;
    Problem p;
    std::int32_t job;
    std::int32_t info1, info5, info10, info11, info12;
  };
  Problem empty_rc{3, 3, {{1, 1, 1.0F}, {1, 2, 1.0F}, {3, 1, 1.0F}, {3, 2, 2.0F}}};  // row 2 and column 3 empty
  Problem diagonal{4, 4, {{1, 1, 1.0F}, {2, 2, 0.0F}, {3, 3, 3.0F}, {4, 4, 4.0F}}};
  Problem duplicate = cyc3;
  duplicate.t.push_back({2, 2, 1.0F});
  // Upper triangular, so one triangular block: the diagonal (2, 2) given twice goes into its reserved slot both
  // times, the above-diagonal (1, 2) given twice into one place.
  Problem triangular_twice{3, 3, {{1, 1, 2.0F}, {2, 2, 1.5F}, {1, 2, 1.0F}, {2, 2, 1.5F}, {1, 2, 1.0F}, {3, 3, 4.0F},
                                  {2, 3, 1.0F}}};
  Problem row0 = cyc3;
  row0.t.push_back({0, 2, 1.0F});
  const std::vector<Case> cases{
      {"empty row and column", empty_rc, 1, -4, 0, 2, 0, 0},
      {"diagonal", diagonal, 1, 0, 3, 4, 0, 0},  // a zero on a triangular block's diagonal is left to the factorize
      {"duplicate", duplicate, 1, 1, 3, 3, 1, 0},
      {"duplicates in a triangular block", triangular_twice, 1, 1, 3, 3, 2, 0},
      {"row 0", row0, 1, 1, 3, 3, 0, 1},
      {"job 4", cyc3, 4, -6, -1, -1, -1, -1},
      {"order 1", Problem{1, 1, {{1, 1, 3.0F}}}, 1, 0, 1, 1, 0, 0},
      {"order 0", Problem{0, 0, {}}, 1, -1, -1, -1, -1, -1},
      // Not square: rows 2 and 3, then column 3, have no match.
      {"more rows than columns", Problem{4, 2, {{1, 1, 1.0F}, {4, 2, 2.0F}}}, 1, -4, 0, 2, 0, 0},
      {"more columns than rows", Problem{2, 3, {{1, 1, 1.0F}, {2, 2, 2.0F}}}, 1, -4, 0, 2, 0, 0},
  };
  for (const Case& c : cases) {
    Road r(c.p);
    r.load(2 * r.p.ne());
    std::fill(r.info.begin(), r.info.end(), -1);
    r.analyse(c.job);
    EXPECT_EQ(r.info[0], c.info1) << c.name;
    EXPECT_EQ(r.info[4], c.info5) << c.name;
    EXPECT_EQ(r.info[9], c.info10) << c.name;
    EXPECT_EQ(r.info[10], c.info11) << c.name;
    EXPECT_EQ(r.info[11], c.info12) << c.name;
    if (c.name == "empty row and column") {
      EXPECT_EQ(r.keep[0], 2);
      EXPECT_EQ(r.keep[3], 3);
    } else if (c.name == "diagonal") {
      EXPECT_EQ(r.nb(), 1);
      EXPECT_EQ(r.keep[r.p.m + 5 * r.p.n + 2 + 2 - 1], -4);  // one triangular block of order 4
    } else if (c.name == "duplicate" || c.name == "duplicates in a triangular block") {
      EXPECT_LT(store::eqcol(1), 0);
      if (c.name == "duplicate") {
        EXPECT_EQ(store::eqcol(7), std::abs(store::eqcol(3)));  // summed into the first (2, 2)
      } else {
        EXPECT_EQ(store::eqcol(4), store::eqcol(2));  // both (2, 2) in the diagonal's slot
        EXPECT_EQ(store::eqcol(5), store::eqcol(3));  // both (1, 2) in one place
        EXPECT_EQ(r.nb(), 1);
      }
      std::int32_t job = 1;
      r.factorize(job);
      ASSERT_EQ(r.info[0], 0);
      EXPECT_LE(r.residual(3), 10.0);
    } else if (c.name == "row 0") {
      EXPECT_EQ(store::eqcol(7), 7);
    } else if (c.name == "more rows than columns") {
      EXPECT_EQ(r.keep[0], 2);
      EXPECT_EQ(r.keep[1], 3);
    } else if (c.name == "more columns than rows") {
      EXPECT_EQ(r.keep[2], 3);
    } else if (c.name == "order 1") {
      EXPECT_EQ(r.nb(), 1);
      std::int32_t job = 1;
      r.factorize(job);
      ASSERT_EQ(r.info[0], 0);
      EXPECT_LE(r.residual(3), 10.0);
    }
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
  }
}

// Out-of-range entries first, in the middle and last are dropped where they stand: each gets NE as its place and
// every other entry the place and the layout it has without them.
TEST_F(OwnAnalyse, OutOfRangeEntriesAnywhereLeaveTheOthersInPlace) {
  const Problem cyc3{3, 3, {{1, 1, 2.0F}, {2, 1, 1.0F}, {2, 2, 2.0F}, {3, 2, 1.0F}, {3, 3, 2.0F}, {1, 3, 1.0F}}};
  Road plain(cyc3);
  plain.load(2 * plain.p.ne());
  plain.analyse();
  ASSERT_EQ(plain.info[0], 0);
  std::vector<std::int32_t> places;
  for (std::int32_t k = 1; k <= plain.p.ne(); ++k) places.push_back(store::eqcol(k));
  ma48mod::reset_for_tests();
  lu_settings_reset_for_tests();
  Problem bad = cyc3;
  bad.t.insert(bad.t.begin(), {0, 2, 1.0F});
  bad.t.insert(bad.t.begin() + 4, {2, 9, 1.0F});
  bad.t.push_back({3, 0, 1.0F});
  Road r(bad);
  r.load(2 * r.p.ne());
  r.analyse();
  EXPECT_EQ(r.info[0], 1);
  EXPECT_EQ(r.info[11], 3);
  std::vector<std::int32_t> kept;
  for (std::int32_t k = 1; k <= r.p.ne(); ++k) {
    if (k == 1 || k == 5 || k == 9) {
      EXPECT_EQ(store::eqcol(k), 9) << k;
    } else {
      kept.push_back(store::eqcol(k));
    }
  }
  EXPECT_EQ(kept, places);
  EXPECT_EQ(r.keep, plain.keep);
  ma48mod::reset_for_tests();
  lu_settings_reset_for_tests();
}

TEST_F(OwnAnalyse, AnalysesWithTheirOwnKeptStateLeaveEachOtherAlone) {
  // The program's analyses keep one structure; an analysis of another pattern with its own kept state between two
  // of them neither spoils their reuse nor takes theirs.
  const Problem first = reducible({12, 6}, 3, 0.2), other = reducible({5, 9, 7}, 4, 0.25);
  ma48mod::kept_analysis mine;
  Road a(first);
  a.load(4 * a.p.ne());
  a.analyse();
  ASSERT_EQ(a.info[0], 0);
  forget_lines();
  Road b(other);
  b.memory = &mine;
  b.load(4 * b.p.ne());
  b.analyse();
  ASSERT_EQ(b.info[0], 0);
  EXPECT_FALSE(printed(" Reusing permutations for zero free diagonal"));
  EXPECT_TRUE(mine.attempt_reuse);
  EXPECT_EQ(mine.diag_perm.size(), other.n);
  for (Road* r : {&a, &b}) {
    forget_lines();
    Road again(revalued(r->p, 7));
    again.memory = r->memory;
    again.load(4 * again.p.ne());
    again.analyse();
    EXPECT_EQ(again.info[0], 0);
    EXPECT_TRUE(printed(" Reusing permutations for zero free diagonal"));
    EXPECT_TRUE(printed(" Reusing strong connect permutations"));
    EXPECT_EQ(again.keep, r->keep);
  }
  EXPECT_EQ(ma48mod::program_analysis().diag_perm.size(), first.n);
}

// An analysis of the same pattern takes the kept arrangement of the last one; it must leave exactly what arranging
// afresh leaves (the analysis's arrays, the store's values and rows the factorize reads, the lines) and factorize and
// solve to the same results bit for bit, whether every kept pivot holds (the kept final layout is taken) or some
// block's pivots are chosen again (the entries are ordered afresh from their kept places); a pattern that differs in
// any entry, or its order, is arranged afresh. Only a pattern given column after column without duplicates is kept
// (the step driver sorts the LHS by column). The work space a(ne+1:2ne), irn(ne+1:2ne) is the factorize's to write.
TEST_F(OwnAnalyse, KeptArrangementLeavesWhatArrangingAfreshLeaves) {
  struct Case {
    std::string name;
    Problem first, next;
    bool kept;   // whether the first analysis keeps its arrangement
    bool taken;  // whether the next takes it
    bool solvable = true;
    int reused = -1;  // 1: every kept pivot holds, 0: some block's are chosen again (-1: either)
  };
  auto by_column = [](Problem p) {
    std::stable_sort(p.t.begin(), p.t.end(), [](const auto& x, const auto& y) { return x.col < y.col; });
    return p;
  };
  auto has = [](const Problem& p, std::int32_t row, std::int32_t col) {
    return std::any_of(p.t.begin(), p.t.end(), [&](const auto& t) { return t.row == row && t.col == col; });
  };
  const Problem shuffled = reducible({30, 1, 1, 20, 5}, 441, 0.15);
  const Problem blocks = by_column(shuffled), triangular = by_column(reducible({1, 1, 1, 1, 1}, 442, 0.3));
  Problem reversed = revalued(blocks, 443);  // each column's entries listed in the other order
  for (auto from = reversed.t.begin(); from != reversed.t.end();) {
    const auto to = std::find_if(from, reversed.t.end(), [&](const auto& t) { return t.col != from->col; });
    std::reverse(from, to);
    from = to;
  }
  Problem moved = revalued(blocks, 444);  // one entry's row moved within its column, the count unchanged
  for (std::int32_t r = 1; r <= moved.m; ++r) {
    if (!has(moved, r, moved.t.back().col)) {
      moved.t.back().row = r;
      break;
    }
  }
  Problem shifted = revalued(blocks, 449);  // a column's last entry moved to the next column, every row as it was
  for (std::size_t k = 0; k + 1 < shifted.t.size(); ++k) {
    if (shifted.t[k].col < shifted.t[k + 1].col && !has(shifted, shifted.t[k].row, shifted.t[k + 1].col)) {
      shifted.t[k].col = shifted.t[k + 1].col;
      break;
    }
  }
  Problem twice = blocks;  // a duplicate: nothing is kept
  twice.t.insert(twice.t.begin() + 1, twice.t[0]);
  // Negative zeros on the diagonal of the triangular blocks: their slots are zeroed and added into (a positive zero).
  Problem zeros = triangular;
  for (auto& t : zeros.t) t.value = -0.0F;
  const std::vector<Case> cases{
      {"blocks, values changed by a thousandth at most", blocks, revalued(blocks, 452, 0.999F, 1.001F), true, true,
       true, 1},
      {"blocks, new values", blocks, revalued(blocks, 446), true, true, true, 0},
      {"triangular, new values", triangular, revalued(triangular, 447), true, true},
      {"triangular, negative zeros", triangular, zeros, true, true, false},
      {"each column's entries in the other order", blocks, reversed, true, false},
      {"an entry's row moved", blocks, moved, true, false},
      {"an entry moved to the next column", blocks, shifted, true, false},
      {"duplicate entry", twice, revalued(twice, 448), false, false},
      {"duplicate entry in the next pattern only", blocks, revalued(twice, 451), true, false},
      {"not given column after column", shuffled, revalued(shuffled, 450), false, false},
  };
  for (const Case& c : cases) {
    Road r(c.first);
    r.load(2 * r.p.ne());
    r.analyse();
    ASSERT_GE(r.info[0], 0) << c.name;
    EXPECT_EQ(ma48mod::program_analysis().arrangement.valid, c.kept) << c.name;
    ma48mod::kept_analysis afresh = ma48mod::program_analysis();
    afresh.arrangement.valid = false;
    struct Outcome {
      std::vector<std::int32_t> keep, info, rows, cols;
      std::vector<float> values;
      decltype(cap.terminal) lines;
      std::vector<std::int32_t> counts;  // the analysis's statistics records
      std::vector<std::int32_t> factorized_keep, factorized_info;
      double residual = 0;
    };
    auto next = [&](ma48mod::kept_analysis* memory) {
      forget_lines();
      Road again(c.next);
      again.memory = memory;
      again.load(2 * again.p.ne());
      for (std::int64_t k = again.p.ne() + 1; k <= 2 * again.p.ne(); ++k) {  // the work space as a step leaves it
        store::eqcoef(k) = 7.5F;
        store::eqrow(k) = 3;
      }
      again.analyse();
      Outcome out{again.keep, again.info, {}, {}, {}, cap.terminal,
                  {xqma48a1.maxnzbeforediag, xqma48a1.maxnzbeforediagblocknumber, xqma48a1.maxnzbeforediagblocksize,
                   xqma48a2.totnztriangblocks, xqma48a2.totnzoffdiagonal},
                  {},
                  {},
                  0.0};
      for (std::int64_t k = 1; k <= again.p.ne(); ++k) {
        out.rows.push_back(store::eqrow(k));
        out.values.push_back(store::eqcoef(k));
        out.cols.push_back(store::eqcol(k));
      }
      if (!c.solvable) return out;
      std::int32_t job = 1;
      again.factorize(job);
      EXPECT_EQ(again.info[0], 0) << c.name;
      out.factorized_keep = again.keep;
      out.factorized_info = again.info;
      out.residual = again.residual(9);
      EXPECT_LE(out.residual, 10.0) << c.name;
      return out;
    };
    const Outcome fresh = next(&afresh), taken = next(nullptr);
    EXPECT_EQ(ma48mod::program_analysis().arrangement.taken, c.taken ? 1 : 0) << c.name;
    EXPECT_EQ(taken.keep, fresh.keep) << c.name;
    EXPECT_EQ(taken.info, fresh.info) << c.name;
    EXPECT_EQ(taken.rows, fresh.rows) << c.name;
    EXPECT_EQ(taken.cols, fresh.cols) << c.name;
    ASSERT_EQ(taken.values.size(), fresh.values.size()) << c.name;
    for (std::size_t k = 0; k < taken.values.size(); ++k)  // bit for bit: a negative zero is not a zero
      EXPECT_EQ(std::signbit(taken.values[k]), std::signbit(fresh.values[k])) << c.name << " " << k;
    EXPECT_EQ(taken.values, fresh.values) << c.name;
    EXPECT_EQ(taken.lines, fresh.lines) << c.name;
    EXPECT_EQ(taken.counts, fresh.counts) << c.name;
    EXPECT_EQ(taken.factorized_keep, fresh.factorized_keep) << c.name;
    EXPECT_EQ(taken.factorized_info, fresh.factorized_info) << c.name;
    EXPECT_EQ(taken.residual, fresh.residual) << c.name;  // the same solution, bit for bit
    if (c.reused >= 0) {
      const std::string_view held = c.reused == 1 ? "ReUse of pivots successful" : "Only part of previous pivots have been reused";
      EXPECT_TRUE(std::any_of(taken.lines.begin(), taken.lines.end(),
                              [&](const std::string& line) { return line.find(held) != std::string::npos; }))
          << c.name;
    }
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
  }
}

// Passes whose new values refuse some kept pivots (a block's orders chosen again) and passes after them: each takes
// the kept arrangement, its final places moved where a block's column order changed, and leaves what arranging
// afresh with the same kept pivots leaves, bit for bit; the places it keeps are those of the new orders.
TEST_F(OwnAnalyse, KeptPlacesFollowReorderedBlocksFromPassToPass) {
  Problem base = reducible({12, 1, 8, 1, 6}, 461, 0.5);
  std::stable_sort(base.t.begin(), base.t.end(), [](const auto& x, const auto& y) { return x.col < y.col; });
  const std::int32_t ne = base.ne();
  Road start(base);
  start.load(2 * ne);
  start.analyse();
  ASSERT_GE(start.info[0], 0);
  ASSERT_TRUE(ma48mod::program_analysis().arrangement.valid);
  struct Outcome {
    std::vector<std::int32_t> keep, info, rows, cols, factorized_keep;
    std::vector<float> values;
    double residual = 0;
  };
  auto pass = [&](const Problem& p, ma48mod::kept_analysis* memory) {
    Road r(p);
    r.memory = memory;
    r.load(2 * ne);
    r.analyse();
    Outcome out{r.keep, r.info, {}, {}, {}, {}, 0.0};
    for (std::int64_t k = 1; k <= ne; ++k) {
      out.rows.push_back(store::eqrow(k));
      out.cols.push_back(store::eqcol(k));
      out.values.push_back(store::eqcoef(k));
    }
    std::int32_t job = 1;
    r.factorize(job);
    EXPECT_EQ(r.info[0], 0);
    out.factorized_keep = r.keep;
    out.residual = r.residual(11);
    return out;
  };
  const std::vector<Problem> passes{revalued(base, 462, 0.2F, 5.0F), revalued(base, 463, 0.999F, 1.001F),
                                    revalued(base, 464, 0.2F, 5.0F), revalued(base, 465, 0.2F, 5.0F)};
  std::int32_t reordered = 0;
  for (std::size_t k = 0; k < passes.size(); ++k) {
    ma48mod::kept_analysis afresh = ma48mod::program_analysis();
    afresh.arrangement.valid = false;
    const std::vector<std::int32_t> orders_before = ma48mod::program_analysis().arrangement.blkcol;
    const Outcome fresh = pass(passes[k], &afresh), taken = pass(passes[k], nullptr);
    EXPECT_EQ(ma48mod::program_analysis().arrangement.taken, static_cast<std::int32_t>(k) + 1) << k;
    EXPECT_EQ(taken.keep, fresh.keep) << k;
    EXPECT_EQ(taken.info, fresh.info) << k;
    EXPECT_EQ(taken.rows, fresh.rows) << k;
    EXPECT_EQ(taken.cols, fresh.cols) << k;
    EXPECT_EQ(taken.values, fresh.values) << k;
    EXPECT_EQ(taken.factorized_keep, fresh.factorized_keep) << k;
    EXPECT_EQ(taken.residual, fresh.residual) << k;
    if (ma48mod::program_analysis().arrangement.blkcol != orders_before) ++reordered;
  }
  EXPECT_GE(reordered, 2);  // the places moved in more than one pass, a later one from places moved before
}

// Entries given column after column are read down each column's run; the same entries given in another order
// (each column's entries in the same order among themselves) are chained: both leave the same analysis, entry for
// entry, with empty columns at either end or inside and with a duplicate.
TEST_F(OwnAnalyse, ColumnRunsLeaveWhatTheChainsLeave) {
  auto by_column = [](Problem p) {
    std::stable_sort(p.t.begin(), p.t.end(), [](const auto& x, const auto& y) { return x.col < y.col; });
    return p;
  };
  auto without_column = [](Problem p, std::int32_t col) {
    p.t.erase(std::remove_if(p.t.begin(), p.t.end(), [&](const auto& t) { return t.col == col; }), p.t.end());
    return p;
  };
  const Problem blocks = by_column(reducible({30, 1, 1, 20, 5}, 451, 0.15));
  Problem twice = blocks;
  twice.t.insert(twice.t.begin() + 3, twice.t[2]);
  twice.t[3].value = 0.25F;
  struct Case {
    std::string name;
    Problem p;
  };
  const std::vector<Case> cases{
      {"blocks", blocks},
      {"triangular", by_column(reducible({1, 1, 1, 1, 1, 1}, 452, 0.4))},
      {"first column empty", without_column(blocks, 1)},
      {"last column empty", without_column(blocks, blocks.n)},
      {"a column inside empty", without_column(blocks, 17)},
      {"a duplicate", twice},
  };
  struct Outcome {
    std::vector<std::int32_t> keep, info, rows, cols;  // cols in the order of the entries given column after column
    std::vector<float> values;                         // the arranged ones (the given ones stay as given)
  };
  auto analysed = [&](const Problem& p, const std::vector<std::size_t>& given) {
    ma48mod::reset_for_tests();
    Problem q = p;
    for (std::size_t k = 0; k < given.size(); ++k) q.t[k] = p.t[given[k]];
    Road r(q);
    r.load(2 * r.p.ne());
    r.analyse();
    Outcome out{r.keep, r.info, {}, std::vector<std::int32_t>(given.size()), {}};
    for (std::int64_t k = 1; k <= 2 * r.p.ne(); ++k) {
      out.rows.push_back(store::eqrow(k));
      if (k > r.p.ne()) out.values.push_back(store::eqcoef(k));
    }
    for (std::size_t k = 0; k < given.size(); ++k) out.cols[given[k]] = store::eqcol(static_cast<std::int64_t>(k) + 1);
    return out;
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> in_order(c.p.t.size()), dealt;  // dealt: one entry of each column in turn
    for (std::size_t k = 0; k < in_order.size(); ++k) in_order[k] = k;
    for (std::size_t round = 0; dealt.size() < in_order.size(); ++round) {
      std::vector<std::size_t> seen(static_cast<std::size_t>(c.p.n) + 1, 0);
      for (std::size_t k = 0; k < in_order.size(); ++k) {
        const auto col = static_cast<std::size_t>(c.p.t[k].col);
        if (seen[col]++ == round) dealt.push_back(k);
      }
    }
    ASSERT_NE(dealt, in_order) << c.name;
    const Outcome runs = analysed(c.p, in_order), chains = analysed(c.p, dealt);
    EXPECT_EQ(runs.info, chains.info) << c.name;
    EXPECT_EQ(runs.keep, chains.keep) << c.name;
    if (runs.info[0] < 0) continue;  // structurally singular: the unmatched rows and columns are all there is
    EXPECT_EQ(runs.rows, chains.rows) << c.name;
    EXPECT_EQ(runs.values, chains.values) << c.name;
    EXPECT_EQ(runs.cols, chains.cols) << c.name;
  }
}

TEST_F(OwnAnalyse, ChangedComplementarityStateSkipsReuse) {
  Road r(reducible({10, 10}, 2, 0.2));
  r.load(4 * r.p.ne());
  r.analyse();
  ASSERT_EQ(r.info[0], 0);
  cplog9::cpstatechprevstep = true;
  forget_lines();
  r.load(4 * r.p.ne());
  r.analyse();
  cplog9::cpstatechprevstep = false;
  EXPECT_EQ(r.info[0], 0);
  EXPECT_FALSE(printed(" Reusing permutations for zero free diagonal"));
  EXPECT_FALSE(printed(" Reusing strong connect permutations"));
}

// ---- the growable factorize ----

TEST_F(OwnAnalyse, Job81FactorizesWhenTheFactorsFitAndRefusesToGrow) {
  // Fits: the call is a JOB 1 and the caller's JOB reads 1.
  {
    Road r(reducible({20}, 12, 0.2));
    r.load(40 * r.p.ne());
    r.analyse();
    std::int32_t job = 81;
    r.factorize(job);
    EXPECT_EQ(job, 1);
    EXPECT_EQ(r.info[0], 0);
    EXPECT_LE(r.residual(2), 10.0);
  }
  // Outgrows: -7 after the line, KEEP(KBLOCK+3) no longer NB (the caller must analyse afresh); switch 36 grows.
  for (const bool grow : {false, true}) {
    forget_lines();
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
    Road r(reducible({60}, 13, 0.12));
    r.load(2 * r.p.ne());
    r.analyse();
    ASSERT_EQ(r.info[0], 0);
    const std::int32_t nb = r.nb();
    xqdebg::debg[36] = grow ? 1 : 0;
    std::int32_t job = 81;
    r.factorize(job);
    xqdebg::debg[36] = 0;
    if (grow) {
      EXPECT_EQ(r.info[0], 0);
      EXPECT_EQ(r.nb(), nb);
      EXPECT_LE(r.residual(4), 10.0);
    } else {
      EXPECT_EQ(r.info[0], -7);
      bool said = false;
      for (const auto& l : cap.terminal) said = said || l.find("Since JOB=1, will redo LU from scratch") != std::string::npos;
      EXPECT_TRUE(said);
      EXPECT_NE(r.nb(), nb);
      // Analysing afresh and factorizing with JOB 1 then works.
      r.load(2 * r.p.ne());
      r.analyse();
      job = 1;
      r.factorize(job);
      EXPECT_EQ(r.info[0], 0);
      EXPECT_LE(r.residual(4), 10.0);
    }
  }
}

// Grown through many requests, the factors are those of the fixed-space factorize given ample room.
TEST_F(OwnAnalyse, GrowableFactorizeGivesTheFixedFormsFactors) {
  unsigned seed = 600;
  for (const auto& orders : std::vector<std::vector<std::int32_t>>{{50}, {20, 1, 30, 2, 2}}) {
    ++seed;
    Road r(reducible(orders, seed, 0.15));
    r.load(2 * r.p.ne());
    r.analyse();
    ASSERT_EQ(r.info[0], 0);
    // The analysed arrays, copied for the fixed form with room to spare.
    const std::int32_t ne = r.p.ne(), big = 60 * ne + 2000;
    std::vector<float> a(big, 0.0F);
    std::vector<std::int32_t> irn(big, 0), jcn(ne), keep = r.keep;
    std::copy(&store::eqcoef(1), &store::eqcoef(1) + 2 * ne, a.begin());
    std::copy(&store::eqrow(1), &store::eqrow(1) + 2 * ne, irn.begin());
    std::copy(&store::eqcol(1), &store::eqcol(1) + ne, jcn.begin());
    std::vector<float> c = r.cntl, w(r.p.m);
    c[1] = 0.0F;
    std::vector<std::int32_t> iw(2 * r.p.m + 2 * r.p.n), info(12, 0);
    float rinfo = 0.0F;
    ma48b(r.p.m, r.p.n, ne, 1, big, v(a), v(irn), cv(jcn), v(keep), cv(c), cv(r.icntl), v(w), v(iw), v(info), rinfo);
    ASSERT_EQ(info[0], 0);
    xqdebg::debg[178] = 1;
    std::int32_t job = 1;
    r.factorize(job);
    xqdebg::debg[178] = 0;
    ASSERT_EQ(r.info[0], 0);
    for (const std::size_t k : {3, 4, 5}) EXPECT_EQ(r.info[k], info[k]) << "INFO(" << k + 1 << ")";
    EXPECT_EQ(r.keep, keep);
    // Both sets of factors give the same solution, bit for bit.
    const std::int32_t n = r.p.n;
    std::vector<float> rhs1(n), rhs2, x1(n), x2(n), error(3), w1(6 * n), w2(6 * n);
    for (std::int32_t i = 0; i < n; ++i) rhs1[i] = static_cast<float>(i % 7) - 3.0F;
    rhs2 = rhs1;
    std::vector<std::int32_t> iw1(n), iw2(n), sinfo(12, 0);
    ma48c(n, n, false, 1, big, cv(a), cv(irn), cv(keep), cv(r.cntl), cv(r.icntl), v(rhs1), v(x1), v(error), v(w1),
          v(iw1), v(sinfo));
    ma48c(n, n, false, 1, r.la(), lu_const(store::eqcoef.view()), lu_const(store::eqrow.view()), cv(r.keep),
          cv(r.cntl), cv(r.icntl), v(rhs2), v(x2), v(error), v(w2), v(iw2), v(sinfo));
    EXPECT_EQ(x1, x2);
    bool reported = false;
    for (const auto& l : cap.terminal) reported = reported || l.find("reallocations of MMNZ etc in MA48BG") != std::string::npos;
    EXPECT_TRUE(reported);
  }
  // No growth: no report.
  forget_lines();
  Road r(reducible({20}, 5, 0.2));
  r.load(50 * r.p.ne());
  r.analyse();
  xqdebg::debg[178] = 1;
  std::int32_t job = 1;
  r.factorize(job);
  xqdebg::debg[178] = 0;
  ASSERT_EQ(r.info[0], 0);
  for (const auto& l : cap.terminal) EXPECT_EQ(l.find("reallocations of MMNZ"), std::string::npos);
}

TEST_F(OwnAnalyse, FactorizeDebugSwitches) {
  // 31 with JOB 2: -7 before any block is touched, the factorize statistics unchanged; with JOB 1 no effect.
  {
    Road r(reducible({15, 15}, 21, 0.2));
    r.load(20 * r.p.ne());
    r.analyse();
    std::int32_t job = 1;
    r.factorize(job);
    ASSERT_EQ(r.info[0], 0);
    xqma48b1.totnzludiag = 12345;
    xqdebg::debg[31] = 1;
    job = 2;
    r.factorize(job);
    EXPECT_EQ(r.info[0], -7);
    EXPECT_EQ(xqma48b1.totnzludiag, 12345);
    EXPECT_TRUE(printed("debg_loc(31). Pretending MA48BG failed (JOB=2)"));
    job = 1;
    r.load(20 * r.p.ne());
    r.analyse();
    r.factorize(job);
    xqdebg::debg[31] = 0;
    EXPECT_EQ(r.info[0], 0);
  }
  // 128: a growth after a request is exactly the size asked for; 178: the growth report; 114 and 117: block lines.
  for (std::int32_t k : {114, 117, 128, 178}) xqdebg::debg[k] = 1;
  forget_lines();
  Road r(reducible({60}, 14, 0.12));
  r.load(2 * r.p.ne());
  r.analyse();
  std::int32_t job = 1;
  r.factorize(job);
  for (std::int32_t k : {114, 117, 128, 178}) xqdebg::debg[k] = 0;
  ASSERT_EQ(r.info[0], 0);
  EXPECT_TRUE(printed(" [MA48BG. Calling MA50BG, JB=1, NR=60.]"));
  std::int32_t cpu_lines = 0, growth_lines = 0;
  for (const auto& l : cap.terminal) {
    if (l.rfind(" MA48BG. Block 1, size 60 (non-triangular). CPU=", 0) == 0) ++cpu_lines;
    if (l.find("reallocations of MMNZ etc in MA48BG via routine XQSVRAMNZ.") != std::string::npos) ++growth_lines;
  }
  EXPECT_EQ(cpu_lines, 1);
  EXPECT_EQ(growth_lines, 1);
  EXPECT_LE(r.residual(9), 10.0);
}

// 127: the two slowest blocks are reported after the block loop and before the closing listing of the factorize.
TEST_F(OwnAnalyse, SlowestBlocksAreReportedBeforeTheClosingListing) {
  Road r(reducible({40, 40}, 31, 0.2));
  r.load(40 * r.p.ne());
  r.analyse();
  ASSERT_EQ(r.info[0], 0);
  r.icntl[1] = 6;  // the listings on the terminal
  r.icntl[2] = 3;
  forget_lines();
  xqdebg::debg[127] = 1;
  std::int32_t job = 1;
  r.factorize(job);
  xqdebg::debg[127] = 0;
  ASSERT_EQ(r.info[0], 0);
  // Standard output in order: the terminal lines and the records of unit 6.
  const std::size_t largest = cap.out.find("Largest CPU is block ");
  const std::size_t second = cap.out.find("2nd largest CPU is block ");
  const std::size_t leaving = cap.out.find("Leaving MA48B with");
  ASSERT_NE(largest, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(leaving, std::string::npos);
  EXPECT_LT(largest, second);
  EXPECT_LT(second, leaving);
}

TEST_F(OwnAnalyse, FactorizeArgumentErrorsStop) {
  struct Case {
    std::string name;
    std::int32_t m, ne, job, len;
    std::string text;
  };
  const std::vector<Case> cases{
      {"no rows", 0, 6, 1, 20, "E-Expect M and N > 0"},
      {"no entries", 3, 0, 1, 20, "E-Expect NE > 0"},
      {"LA short", 3, 6, 1, 11, "E-Expect LA >= 2*NE"},
      {"JOB 5", 3, 6, 5, 20, "E-Unexpected JOB"},
  };
  for (const Case& c : cases) {
    store::reset_for_tests();
    store::allmnz2("p", c.len, c.len, c.len, e);
    std::vector<std::int32_t> keep(40, 0), iw(20), info(12);
    std::vector<float> cntl(5), w(4);
    std::vector<std::int32_t> icntl(9);
    ma48i(v(cntl), v(icntl));
    float rinfo = 0.0F;
    ErrorText err;
    std::int32_t job = c.job;
    const int status = status_of([&] {
      ma48bg(c.m, 3, c.ne, job, lu_const(store::eqcol.view()), v(keep), cv(cntl), cv(icntl), v(w), v(iw), v(info),
             rinfo, xqdebg::mmdebg, lu_const(xqdebg::debg_view()), err);
    });
    EXPECT_NE(status, -1) << c.name;
    EXPECT_EQ(std::string(err.trimmed()), c.text) << c.name;
    test_support::fresh_run_state();
  }
}

}  // namespace
