// Whole-matrix analyse: seeded reducible and irreducible matrices analysed, factorized and solved within the
// bound; the layout it leaves checked entry by entry; its edge cases and errors as one table; the growable form
// on the equations-matrix store grows it and gives the fixed form's results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "base/output/kq_files_end.hpp"
#include "base/run/xqdebg.hpp"
#include "lu/ma48_record.hpp"
#include "lu/xqmnz.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/lu/unit_capture.hpp"
#include "tests/lu/reducible.hpp"
#include "tests/support/run_capture.hpp"

namespace {

namespace store = xqmnz;
using unit_capture::cv;
using unit_capture::v;
using reducible_matrix::Problem;
using reducible_matrix::Triplet;
using reducible_matrix::reducible;

// What one analyse leaves, with the arrays it worked in.
struct Analysed {
  Problem p;
  std::int32_t job = 1, la = 0;
  std::vector<float> cntl = std::vector<float>(5);
  std::vector<std::int32_t> icntl = std::vector<std::int32_t>(9);
  std::vector<float> a;
  std::vector<std::int32_t> irn, jcn, keep, iw, info = std::vector<std::int32_t>(12, 0);
  // Starts at -1 so that the 0.0 a triangular matrix must report can only have been written by the
  // analyse.
  float rinfo = -1.0F;

  // ma48i fills CNTL and ICNTL with the defaults, so a test changes single controls after
  // construction and before run().
  explicit Analysed(Problem prob) : p(std::move(prob)) { ma48i(v(cntl), v(icntl)); }
  // The block count sits at 1-based position M + 5N + 2 + 3 of KEEP, the same place check_layout
  // would reach as KBLOCK + 3. It has a meaning only after an analyse that did not return an
  // error.
  std::int32_t nb() const { return keep[p.m + 5 * p.n + 2 + 3 - 1]; }
  // Takes a 1-based position in KEEP, so the layout formulas in the tests can be written with the
  // routine's own numbering while the vector stays 0-based.
  std::int32_t k(std::int32_t i) const { return keep[i - 1]; }

  // Puts the entries back in input order and zeroes the rest up to LA. The analyse overwrites IRN
  // and JCN with its permuted pattern and map, so a second run on the same object depends on this
  // reload.
  void load(std::int32_t la_in) {
    la = la_in;
    a.assign(la, 0.0F);
    irn.assign(la, 0);
    jcn.assign(la, 0);
    for (std::int32_t e = 0; e < p.ne(); ++e) {
      a[e] = p.t[e].value;
      irn[e] = p.t[e].row;
      jcn[e] = p.t[e].col;
    }
    // KEEP and IW are sized here only when still empty. A test can therefore preset the JOB 2
    // permutations in KEEP or the column marks in IW before run(), and they survive the load. It
    // also means both carry over from one run to the next.
    if (keep.empty()) keep.assign(p.m + 9 * p.n + 2, 0);
    if (iw.empty()) iw.assign(6 * p.m + 3 * p.n, 0);
  }
  void run(std::int32_t la_in) {
    load(la_in);
    ma48a(p.m, p.n, p.ne(), job, la, v(a), v(irn), v(jcn), v(keep), cv(cntl), cv(icntl), v(iw), v(info), rinfo);
  }
};

// The layout checked against the input: every kept entry maps to a position holding its permuted row in its
// permuted column; the permuted matrix is block upper triangular; a triangular block's columns start with their
// diagonal; the tail of the pattern is zero; duplicates share a position.
void check_layout(const Analysed& r) {
  const std::int32_t m = r.p.m, n = r.p.n, ne = r.p.ne();
  // All offsets are added to 1-based indices: column j of the diagonal blocks starts at KEEP(IPTRD
  // + j), and its part above the blocks at KEEP(IPTRO + j).
  const Ma48Offsets o = ma48_offsets(m, n);
  const std::int32_t nb = r.nb();
  // The part above the diagonal blocks begins exactly where the blocks' own entries end, so the
  // two parts fill one contiguous run of positions.
  EXPECT_EQ(r.k(o.iptro + 1), r.k(o.iptrd + n + 1));
  // col_of records which permuted column owns each position. It is filled while walking the column
  // pointers and read back below, when the map of the input entries is followed. Index 0 is unused
  // in all of these.
  std::vector<std::int32_t> col_of(ne + 1, 0), first_row(n + 1), last_row(n + 1);
  std::vector<bool> triangular(n + 1);
  std::int32_t j1 = 1;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    // Three KEEP entries are stepped over per block: the order at KBLOCK + 3 jb - 2, and a value
    // whose negative sign marks a triangular block at KBLOCK + 3 jb - 1. For jb = 2 these are
    // KBLOCK + 4 and KBLOCK + 5.
    const std::int32_t order = r.k(o.kblock + 3 * jb - 2);
    for (std::int32_t j = j1; j < j1 + order; ++j) {
      first_row[j] = j1;
      // With a single block the rows may run to M rather than to the last column, since a
      // rectangular matrix is analysed as one block: the 5 by 3 case has rows up to 5 under three
      // columns.
      last_row[j] = nb == 1 ? m : j1 + order - 1;
      triangular[j] = r.k(o.kblock + 3 * jb - 1) < 0;
    }
    j1 += order;
  }
  // The block orders must add up to N, so j1 ends one past the last column.
  EXPECT_EQ(j1, n + 1);
  for (std::int32_t j = 1; j <= n; ++j) {
    for (std::int32_t q = r.k(o.iptrd + j); q < r.k(o.iptrd + j + 1); ++q) {
      col_of[q] = j;
      EXPECT_GE(r.irn[q - 1], first_row[j]);
      EXPECT_LE(r.irn[q - 1], last_row[j]);
      if (triangular[j] && q == r.k(o.iptrd + j)) {
        EXPECT_EQ(r.irn[q - 1], j);
      }
    }
    for (std::int32_t q = r.k(o.iptro + j); q < r.k(o.iptro + j + 1); ++q) {
      col_of[q] = j;
      // Strictly above the block's first row: together with the range check on the blocks this is
      // what makes the permuted matrix block upper triangular.
      EXPECT_LT(r.irn[q - 1], first_row[j]);
    }
  }
  // Dropped and merged entries leave unused positions at the end of the pattern. With 7 entries of
  // which one is out of range, positions 1 to 6 are used and position 7 must hold row 0.
  for (std::int32_t q = r.k(o.iptro + n + 1); q <= ne; ++q) EXPECT_EQ(r.irn[q - 1], 0);
  std::int32_t removed = 0;
  for (std::int32_t e = 1; e <= ne; ++e) {
    const Triplet& t = r.p.t[e - 1];
    // After the analyse JCN holds the position of every input entry. The sign is stripped because
    // a negative first element is used as the flag for duplicates, checked at the end.
    const std::int32_t pos = std::abs(r.jcn[e - 1]);
    if (t.row < 1 || t.row > m || t.col < 1 || t.col > n) {
      // An out-of-range entry has no place in the pattern and is mapped to NE. It has to be left
      // out before the checks below, which would use its row or column as an index into KEEP.
      EXPECT_EQ(pos, ne);
      ++removed;
      continue;
    }
    // These two are assertions because pos indexes irn and col_of next. A failure leaves this
    // helper, not the test that called it.
    ASSERT_GE(pos, 1);
    ASSERT_LT(pos, r.k(o.iptro + n + 1));
    // The two permutations run in opposite directions: KEEP(i) gives the new position of original
    // row i, while KEEP(M + j) gives the original column standing at new position j. Hence the row
    // is looked up from the input and the column from the layout.
    EXPECT_EQ(r.irn[pos - 1], r.k(t.row));
    EXPECT_EQ(r.k(m + col_of[pos]), t.col);
  }
  // INFO(11) counts the duplicates. For 7 entries with one duplicate, 6 positions are used and 6 +
  // 1 must give NE again.
  removed += r.info[10];
  EXPECT_EQ(r.k(o.iptro + n + 1) - 1 + removed, ne);
  EXPECT_EQ(r.jcn[0] < 0, r.info[10] > 0);
}

// Factorizes and solves A x = b and A^T x = b: the worst scaled residual.
double solve_residual(Analysed& r, unsigned seed) {
  const std::int32_t m = r.p.m, n = r.p.n;
  // INFO(4) is taken as the room the factorize needs. The arrays grow to it but are not cut below
  // LA, so the analysed pattern in IRN is preserved.
  r.a.resize(std::max<std::int64_t>(r.la, r.info[3]), 0.0F);
  r.irn.resize(r.a.size(), 0);
  const std::int32_t la = static_cast<std::int32_t>(r.a.size());
  std::vector<float> w(m);
  std::vector<std::int32_t> iw(2 * m + 2 * n), finfo(12, 0);
  float frinfo = 0.0F;
  // The factorize expects the values in input order and moves them through the map in JCN, so
  // whatever the analyse left in A is replaced first.
  for (std::int32_t e = 0; e < r.p.ne(); ++e) r.a[e] = r.p.t[e].value;
  ma48b(m, n, r.p.ne(), 1, la, v(r.a), v(r.irn), cv(r.jcn), v(r.keep), cv(r.cntl), cv(r.icntl), v(w), v(iw), v(finfo),
        frinfo);
  // A positive code is a warning and is accepted here; negative ones are errors.
  EXPECT_GE(finfo[0], 0);
  // A dense copy stored column after column in double. Duplicates are summed and out-of-range
  // entries skipped, which is the matrix the analyse and factorize are meant to have seen.
  std::vector<double> d(static_cast<std::size_t>(m) * n, 0.0);
  double norm = 0.0;
  for (const Triplet& t : r.p.t)
    if (t.row >= 1 && t.row <= m && t.col >= 1 && t.col <= n) d[(t.col - 1) * m + t.row - 1] += t.value;
  // The largest row sum of absolute values. The same norm scales the residual of the transposed
  // solve too.
  for (std::int32_t i = 0; i < m; ++i) {
    double s = 0.0;
    for (std::int32_t j = 0; j < n; ++j) s += std::fabs(d[j * m + i]);
    norm = std::max(norm, s);
  }
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-1.0F, 1.0F);
  double worst = 0.0;
  for (const bool trans : {false, true}) {
    // Right-hand side, solution and residual loop all have length N, so this helper is to be
    // called with square matrices.
    std::vector<float> rhs(n);
    for (float& x : rhs) x = val(gen);
    // The solve gets b as a writable array, so rhs keeps the original for the residual.
    std::vector<float> b = rhs, x(n, 0.0F), error(3, 0.0F), sw(4 * n + 2 * m, 0.0F);
    std::vector<std::int32_t> siw(n, 0), sinfo(12, 0);
    ma48c(m, n, trans, 1, la, cv(r.a), cv(r.irn), cv(r.keep), cv(r.cntl), cv(r.icntl), v(b), v(x), v(error), v(sw),
          v(siw), v(sinfo));
    EXPECT_EQ(sinfo[0], 0);
    double res = 0.0, xn = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      double s = -rhs[i];
      // For the transposed system the two indices change places: d[i * m + j] is the entry in row
      // j and column i.
      for (std::int32_t j = 0; j < n; ++j) s += (trans ? d[i * m + j] : d[j * m + i]) * x[j];
      res = std::max(res, std::fabs(s));
      xn = std::max(xn, static_cast<double>(std::fabs(x[i])));
    }
    // Dividing by the order, the norm and the largest solution element makes one bound serve all
    // sizes. With n = 40, norm 5 and largest |x| 2 the divisor is 4.8e-5, so a residual of 4.8e-4
    // just reaches the callers' limit of 10.
    worst = std::max(worst, res / (n * 1.2e-7 * norm * xn));
  }
  return worst;
}

// Each case goes through analyse, layout check and solve. Those with JOB 1 are then analysed again
// from the permutations just found, which ties JOB 1 and JOB 2 together.
TEST(WholeAnalyse, SeededMatricesSolveWithinTheBound) {
  struct Case {
    std::vector<std::int32_t> orders;
    std::int32_t job;
    std::int32_t minblk;
  };
  const std::vector<Case> cases{
      {{40}, 1, 1},                        // irreducible
      {{5, 1, 1, 1, 12, 3, 1, 9, 2}, 1, 1},  // reducible, triangular runs among the blocks
      {{5, 1, 1, 1, 12, 3, 1, 9, 2}, 1, 4},  // small blocks merged into larger ones
      {{5, 1, 1, 1, 12, 3, 1, 9, 2}, 3, 1},  // one block, diagonal pivots
      {{1, 1, 1, 1, 1, 1}, 1, 1},          // triangular
  };
  // Raised before use, so the cases run with seeds 21 to 25. Inserting a case changes the matrices
  // of all the cases after it.
  unsigned seed = 20;
  for (const Case& c : cases) {
    ++seed;
    Analysed r(reducible(c.orders, seed));
    r.job = c.job;
    // ICNTL(6) is the least block order aimed at when small blocks are merged.
    r.icntl[5] = c.minblk;
    r.run(3 * r.p.ne() + 8 * r.p.n);
    const std::string what = "seed " + std::to_string(seed) + " job " + std::to_string(c.job);
    ASSERT_GE(r.info[0], 0) << what;
    EXPECT_EQ(r.info[4], r.p.n) << what;
    // The layout has to be checked before solve_residual, which hands IRN and KEEP to the
    // factorize as writable arrays.
    check_layout(r);
    if (c.job == 1) {
      // Triangular blocks and the last block are left out of the minimum, as they may stay below
      // the requested order. Starting from N lets the check pass when no block is counted.
      std::int32_t smallest = r.p.n;
      const Ma48Offsets o = ma48_offsets(r.p.m, r.p.n);
      for (std::int32_t jb = 1; jb <= r.nb(); ++jb)
        if (r.k(o.kblock + 3 * jb - 1) >= 0 && jb < r.nb())
          smallest = std::min(smallest, r.k(o.kblock + 3 * jb - 2));
      EXPECT_GE(smallest, c.minblk) << what;
      // The case is recognised by its six orders, so another case with six blocks would be held to
      // the same expectations.
      if (c.orders.size() == 6) {  // all of order 1: one triangular block
        EXPECT_EQ(r.nb(), 1) << what;
        EXPECT_EQ(r.k(o.kblock + 2), -6) << what;
      }
    }
    EXPECT_LE(solve_residual(r, seed), 10.0) << what;
    // The permutations found, given back with JOB 2, analyse as one block that factorizes as well.
    if (c.job == 1) {
      // KEEP is set before run(), so load() leaves the permutations in place. JOB 2 does not
      // search for blocks and yields a single one, even where JOB 1 found several.
      Analysed again(r.p);
      again.job = 2;
      again.keep = r.keep;
      again.run(3 * r.p.ne() + 8 * r.p.n);
      ASSERT_GE(again.info[0], 0) << what;
      EXPECT_EQ(again.nb(), 1) << what;
      check_layout(again);
      EXPECT_LE(solve_residual(again, seed + 1), 10.0) << what;
    }
  }
}

// The analyse's edge cases and errors.
TEST(WholeAnalyse, EdgeCases) {
  struct Case {
    std::string name;
    Problem p;
    std::int32_t job;
    std::int32_t la_less;  // LA = 3 NE + 8 N - la_less (la_less < 0: LA = 2 NE + la_less + 1)
    std::int32_t icntl7;
    std::vector<std::int32_t> keep_in;  // JOB 2
    std::int32_t info1;                 // expected INFO(1), -99: not checked
    std::int32_t nb, mblock1;           // -99: not checked
    std::int32_t info5, info7, info10, info11, info12;  // -99: not checked
  };
  // The entries form the cycle 1, 2, 3, 1 next to the diagonal, so no permutation splits the
  // matrix: one non-triangular block of order 3.
  const Problem cyc3{3, 3, {{1, 1, 2.0F}, {2, 1, 1.0F}, {2, 2, 2.0F}, {3, 2, 1.0F}, {3, 3, 2.0F}, {1, 3, 1.0F}}};
  const Problem singular{3, 3, {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 3.0F}, {3, 3, 1.0F}, {3, 2, 1.0F},
                                {1, 3, 1.0F}}};
  const Problem struct_singular{4, 4, {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 2.0F}, {2, 2, 1.0F}, {1, 3, 1.0F},
                                       {2, 3, 1.0F}, {3, 4, 1.0F}, {4, 4, 1.0F}}};
  const Problem upper{4, 4, {{1, 1, 2.0F}, {1, 2, 1.0F}, {2, 2, 2.0F}, {1, 4, 1.0F}, {3, 3, 2.0F}, {2, 4, 1.0F},
                             {4, 4, 2.0F}}};
  // The zero is stored as an entry, so it counts for the structural rank, INFO(10) = 3, but not as
  // a pivot, INFO(5) = 2. The analyse still returns 0.
  const Problem diagonal{3, 3, {{1, 1, 2.0F}, {2, 2, 0.0F}, {3, 3, 2.0F}}};
  Problem out_of_range = cyc3;
  out_of_range.t.push_back({4, 1, 5.0F});
  Problem duplicate = cyc3;
  duplicate.t.push_back({2, 2, 1.0F});
  const Problem rectangular{5, 3, {{1, 1, 1.0F}, {2, 2, 1.0F}, {3, 3, 1.0F}, {4, 1, 1.0F}, {5, 2, 1.0F}}};
  const Problem one{1, 1, {{1, 1, 3.0F}}};
  std::vector<std::int32_t> repeated_row(3 + 9 * 3 + 2, 0), repeated_col(3 + 9 * 3 + 2, 0);
  // Identity permutations: rows in KEEP(1) to KEEP(3), columns in KEEP(4) to KEEP(6). The two
  // lines after it make them 1, 1, 3 for the rows and 1, 2, 1 for the columns, so that only one of
  // the two is faulty in each vector.
  for (std::int32_t i = 0; i < 3; ++i) repeated_row[i] = repeated_row[3 + i] = repeated_col[i] = repeated_col[3 + i] = i + 1;
  repeated_row[1] = 1;
  repeated_col[5] = 1;
  const std::vector<Case> cases{
      {"LA one short", cyc3, 1, -1, 1, {}, -3, -99, -99, -99, -99, -99, -99, -99},
      {"JOB 2 repeated row", cyc3, 2, 0, 1, repeated_row, -5, -99, -99, -99, -99, -99, -99, -99},
      {"JOB 2 repeated column", cyc3, 2, 0, 1, repeated_col, -5, -99, -99, -99, -99, -99, -99, -99},
      {"JOB 4", cyc3, 4, 0, 1, {}, -6, -99, -99, -99, -99, -99, -99, -99},
      {"structurally singular, an error", struct_singular, 1, 0, 1, {}, -4, -99, -99, -99, -99, 3, -99, -99},
      {"structurally singular, one block", struct_singular, 1, 0, 0, {}, 2, 1, -99, 3, 4, 3, 0, 0},
      {"numerically singular block", singular, 1, 0, 1, {}, -99, -99, -99, -99, -99, 3, 0, 0},
      {"out of range", out_of_range, 1, 0, 1, {}, 1, 1, -99, 3, 3, 3, 0, 1},
      {"duplicate", duplicate, 1, 0, 1, {}, 1, 1, -99, 3, 3, 3, 1, 0},
      {"duplicate, one block", duplicate, 3, 0, 1, {}, 1, 1, -99, 3, 3, 3, 1, 0},
      {"upper triangular", upper, 1, 0, 1, {}, 0, 1, -4, 4, 0, 4, 0, 0},
      {"diagonal with a zero", diagonal, 1, 0, 1, {}, 0, 1, -3, 2, 0, 3, 0, 0},
      {"rectangular", rectangular, 1, 0, 1, {}, 0, 1, -99, 3, 5, 3, 0, 0},
      {"one entry", one, 1, 0, 1, {}, 0, 1, -99, 1, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Analysed r(c.p);
    r.job = c.job;
    r.icntl[6] = c.icntl7;
    if (!c.keep_in.empty()) r.keep = c.keep_in;
    // A negative la_less is added to 2 NE: with NE = 6 and -1 this gives 11, one below the least
    // LA of 12. Otherwise the room is generous, 3 * 6 + 8 * 3 = 42 for the same matrix.
    const std::int32_t la = c.la_less < 0 ? 2 * c.p.ne() + c.la_less : 3 * c.p.ne() + 8 * c.p.n - c.la_less;
    // Loaded once ahead of run() just to copy the row indices as given. They are compared after
    // the LA error, which must leave them unchanged.
    r.load(la);
    const std::vector<std::int32_t> irn_before = r.irn;
    r.run(la);
    const auto check = [&](std::int32_t expected, std::int32_t got, const char* what) {
      if (expected != -99) {
        EXPECT_EQ(got, expected) << c.name << ": " << what;
      }
    };
    check(c.info1, r.info[0], "INFO(1)");
    if (c.info1 == -3) {
      EXPECT_EQ(r.info[2], 2 * c.p.ne()) << c.name;
      EXPECT_EQ(r.irn, irn_before) << c.name;
    }
    // Checked ahead of the exit for errors because the structural rank is also reported along with
    // the structural singularity error -4.
    check(c.info10, r.info[9], "INFO(10)");
    // After an error there is no finished layout in KEEP to look at.
    if (r.info[0] < 0) continue;
    check(c.nb, r.nb(), "NB");
    check(c.mblock1, r.keep[r.p.m + 5 * r.p.n + 2 + 2 - 1], "MBLOCK(1)");
    check(c.info5, r.info[4], "INFO(5)");
    check(c.info7, r.info[6], "INFO(7)");
    check(c.info11, r.info[10], "INFO(11)");
    check(c.info12, r.info[11], "INFO(12)");
    check_layout(r);
  }
}

// A triangular matrix needs no block analyse: no operations, and the statistics say there is no such block.
TEST(WholeAnalyse, StatisticsRecords) {
  Analysed up(Problem{3, 3, {{1, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 1.0F}, {3, 3, 1.0F}, {2, 3, 1.0F}}});
  up.run(30);
  EXPECT_EQ(up.rinfo, 0.0F);
  // The statistics are global records that describe the analyse just run, so they are read before
  // the next one starts. Block number and size read -1 when there is no non-triangular block.
  EXPECT_EQ(xqma48a1.maxnzbeforediag, 0);
  EXPECT_EQ(xqma48a1.maxnzbeforediagblocknumber, -1);
  EXPECT_EQ(xqma48a1.maxnzbeforediagblocksize, -1);
  EXPECT_EQ(xqma48a2.totnztriangblocks, 5);
  EXPECT_EQ(xqma48a2.totnzoffdiagonal, 0);
  // Blocks of orders 2 (first) and 3 (last) with two entries between them.
  Analysed two(Problem{5, 5, {{1, 1, 2.0F}, {2, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 2.0F}, {3, 3, 2.0F}, {4, 3, 1.0F},
                               {4, 4, 2.0F}, {5, 4, 1.0F}, {5, 5, 2.0F}, {3, 5, 1.0F}, {1, 3, 1.0F}, {2, 5, 1.0F}}});
  two.run(80);
  ASSERT_EQ(two.info[0], 0);
  ASSERT_EQ(two.nb(), 2);
  // Block 1 holds the four entries in rows and columns 1 and 2, block 2 the six in 3 to 5, and (1,
  // 3) and (2, 5) lie above the blocks. The larger count, 6, belongs to block 2 of order 3.
  EXPECT_EQ(xqma48a1.maxnzbeforediag, 6);
  EXPECT_EQ(xqma48a1.maxnzbeforediagblocknumber, 2);
  EXPECT_EQ(xqma48a1.maxnzbeforediagblocksize, 3);
  EXPECT_EQ(xqma48a2.totnztriangblocks, 0);
  EXPECT_EQ(xqma48a2.totnzoffdiagonal, 2);
  EXPECT_GT(two.rinfo, 0.0F);
}

// Structurally singular with ICNTL(7) set: the unmatched rows and each row's paired column are left behind.
TEST(WholeAnalyse, DeficiencyListsAfterStructuralSingularity) {
  // Rows 3 and 4 meet only column 4; columns 1 to 3 meet only rows 1 and 2: rank 3, one row unmatched.
  Analysed r(Problem{4, 4, {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 2.0F}, {2, 2, 1.0F}, {1, 3, 1.0F}, {2, 3, 1.0F},
                             {3, 4, 1.0F}, {4, 4, 1.0F}}});
  r.run(60);
  ASSERT_EQ(r.info[0], -4);
  EXPECT_EQ(r.info[9], 3);
  const std::int32_t n = 4;
  // The completed transversal pairs every row with a distinct column; exactly one pair is not an entry.
  std::vector<std::int32_t> paired(r.iw.begin() + 5 * n + 1, r.iw.begin() + 6 * n + 1);
  // A sorted copy proves that the columns are distinct. The list itself must stay in row order,
  // since paired[row - 1] is read below.
  std::vector<std::int32_t> sorted = paired;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::int32_t>{1, 2, 3, 4}));
  std::vector<std::int32_t> unmatched;
  for (std::int32_t row = 1; row <= n; ++row) {
    const bool entry = std::any_of(r.p.t.begin(), r.p.t.end(),
                                   [&](const Triplet& t) { return t.row == row && t.col == paired[row - 1]; });
    if (!entry) unmatched.push_back(row);
  }
  ASSERT_EQ(unmatched.size(), 1U);
  // With N = 4 and rank 3 the list of unmatched rows has one element, at KEEP(5N + 1), and it has
  // to be the row whose paired column was made up.
  EXPECT_EQ(r.keep[5 * n], unmatched[0]);
}

// With ICNTL(8) the columns marked 0 in IW go last in their block and are counted in LBLOCK.
TEST(WholeAnalyse, ChangedColumnsLast) {
  const Problem p{4, 4, {{1, 1, 3.0F}, {2, 1, 1.0F}, {2, 2, 3.0F}, {3, 2, 1.0F}, {3, 3, 3.0F}, {4, 3, 1.0F},
                         {4, 4, 3.0F}, {1, 4, 1.0F}}};
  struct Case {
    std::int32_t job;
    std::vector<std::int32_t> marks;
    std::int32_t lblock;
  };
  // With JOB 3 the count equals the number of marks that are 0. With JOB 2 the given identity
  // order stands, and the single mark on column 3 gives 2, for columns 3 and 4.
  for (const Case& c : {Case{3, {1, 0, 1, 0}, 2}, Case{2, {1, 1, 0, 1}, 2}, Case{3, {1, 1, 1, 1}, 0}}) {
    Analysed r(p);
    r.job = c.job;
    r.icntl[7] = 1;
    r.keep.assign(4 + 9 * 4 + 2, 0);
    for (std::int32_t i = 0; i < 4; ++i) r.keep[i] = r.keep[4 + i] = i + 1;
    // IW is sized here, ahead of run(), so that load() does not replace the marks with zeros.
    r.iw.assign(6 * 4 + 3 * 4, 0);
    std::copy(c.marks.begin(), c.marks.end(), r.iw.begin());
    r.run(40);
    ASSERT_GE(r.info[0], 0) << c.job;
    const Ma48Offsets o = ma48_offsets(4, 4);
    // JOB 2 and JOB 3 leave one block, whose count then stands at KBLOCK + 4, right after the
    // three entries of that block.
    EXPECT_EQ(r.k(o.kblock + 3 * 1 + 1), c.lblock) << c.job;
    check_layout(r);
    if (c.job == 3) {
      // The marked-0 columns stand in the last positions.
      std::vector<std::int32_t> last;
      // For marks 1, 0, 1, 0 these are positions 3 and 4, which must hold columns 2 and 4. Their
      // order among themselves is left open, hence the sort.
      for (std::int32_t j = 4 - c.lblock + 1; j <= 4; ++j) last.push_back(r.k(4 + j));
      std::sort(last.begin(), last.end());
      std::vector<std::int32_t> zeros;
      for (std::int32_t j = 1; j <= 4; ++j)
        if (c.marks[j - 1] == 0) zeros.push_back(j);
      EXPECT_EQ(last, zeros);
    }
  }
}

// A block that needs more room than LA leaves: -3 with the need found so far, the other blocks still analysed.
TEST(WholeAnalyse, BlockShortOfSpace) {
  Analysed r(reducible({40, 1, 40}, 7, 0.15));
  r.cntl[0] = 1.0F;  // no dense switch: all the fill-in is sparse
  // 2 NE is the smallest LA the argument check accepts, so the -3 comes from within a block and
  // not from that check.
  r.run(2 * r.p.ne());
  ASSERT_EQ(r.info[0], -3);
  EXPECT_GT(r.info[2], 2 * r.p.ne());
  EXPECT_EQ(r.info[7], 80);  // both non-triangular blocks were analysed
  // INFO(3) is the need found so far: each retry with it gets further, and the analyse completes.
  Analysed again(r.p);
  again.cntl[0] = 1.0F;
  std::int32_t la = r.info[2];
  // The count keeps a need that stops growing from looping for ever. If the tries run out with -3,
  // the assertion after the loop fails.
  for (std::int32_t tries = 0; tries < 50; ++tries) {
    again.run(la);
    if (again.info[0] != -3) break;
    EXPECT_GT(again.info[2], la);
    la = again.info[2];
  }
  ASSERT_GE(again.info[0], 0);
  check_layout(again);
}

// Messages on the units: each error's lines on LP at print level 1, warnings on MP at level 2, the entry and exit
// summaries at level 3.
class AnalyseMessages : public unit_capture::UnitCapture {};

TEST_F(AnalyseMessages, ErrorsAndWarningsOnTheirUnits) {
  const Problem cyc3{3, 3, {{1, 1, 2.0F}, {2, 1, 1.0F}, {2, 2, 2.0F}, {3, 2, 1.0F}, {3, 3, 2.0F}, {1, 3, 1.0F}}};
  const Problem struct_singular{4, 4, {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 2.0F}, {2, 2, 1.0F}, {1, 3, 1.0F},
                                       {2, 3, 1.0F}, {3, 4, 1.0F}, {4, 4, 1.0F}}};
  Problem no_rows = cyc3;
  no_rows.m = 0;
  Problem no_entries = cyc3;
  no_entries.t.clear();
  Problem warned = cyc3;
  // Entry 7 repeats (2, 2), which is entry 3, and entry 8 has row 0. The numbers 8 and 3 in the
  // expected messages come from these places.
  warned.t.push_back({2, 2, 1.0F});
  warned.t.push_back({0, 3, 1.0F});
  // All ones, so both permutations repeat an index.
  std::vector<std::int32_t> bad_keep(3 + 9 * 3 + 2, 1);
  struct Case {
    Problem p;
    std::int32_t job, la, level;
    std::vector<std::int32_t> keep;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {no_rows, 1, 20, 1, {}, {" Error return from MA48A/AD because M =         0 and N =         3"}},
      {no_entries, 1, 20, 1, {}, {" Error return from MA48A/AD because NE =         0"}},
      {cyc3, 1, 11, 1, {},
       {" Error return from MA48A/AD because LA is        11", " and must be at least        12"}},
      {cyc3, 4, 20, 1, {}, {" Error return from MA48A/AD because JOB =          4"}},
      {cyc3, 2, 20, 1, bad_keep, {" Error return from MA48A/AD because faulty permutations input when JOB = 2"}},
      {struct_singular, 1, 40, 1, {},
       {" Error return from MA48A/AD because matrix structurally  singular",
        " order is       4 and structural rank      3"}},
      {warned, 1, 40, 2, {},
       {" Message from MA48A/AD .. indices for entry       8 are     0     3",
        " Message from MA48A/AD .. duplicate in position       3 with indices     2     2",
        " Message from MA48A/AD ..       1 duplicates found",
        " Message from MA48A/AD ..       1 out-of-range indices found"}},
  };
  for (const Case& c : cases) {
    Analysed r(c.p);
    r.job = c.job;
    r.keep = c.keep;
    r.icntl[0] = r.icntl[1] = kUnit;
    r.icntl[2] = c.level;
    const std::vector<std::string> lines = on_unit([&] { r.run(c.la); });
    // The whole list is compared, so an extra line or a different order fails as well as a wrong
    // text.
    EXPECT_EQ(lines, c.lines) << c.lines.front();
  }
}

TEST_F(AnalyseMessages, SummariesAtLevelThree) {
  Analysed r(reducible({4, 1, 3}, 9));
  r.icntl[1] = kUnit;
  r.icntl[2] = 3;
  const std::vector<std::string> lines = on_unit([&] { r.run(3 * r.p.ne() + 40); });
  ASSERT_GE(r.info[0], 0);
  for (const char* expected : {" Entering MA48A with", " Entries:", " Leaving MA48A with",
                               " Permuted matrix by blocks (IRN)", " Diagonal blocks", " JCN (MAP) =",
                               " Contents of KEEP array", " Block structure information from KEEP"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  const auto at = std::find(lines.begin(), lines.end(), " Entering MA48A with");
  ASSERT_NE(at, lines.end());
  // Numbers are right-aligned in fixed widths: NE and LA take seven characters after the equals
  // sign, so a two-digit count is preceded by five blanks.
  EXPECT_EQ(*(at + 1), " M =      8     N =     8     NE =" + std::string(7 - std::to_string(r.p.ne()).size(), ' ') +
                           std::to_string(r.p.ne()) + "     JOB = 1     LA =" +
                           std::string(7 - std::to_string(r.la).size(), ' ') + std::to_string(r.la));
}

// ---- the growable form ----

class GrowableAnalyse : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    std::int32_t u = 0;
    ErrorText e;
    kquni2("begin", u, std::string_view(), e);
    // The store's work file goes into this test's own scratch directory. TearDown resets the store
    // while the directory member still exists.
    kqbas1_variables::xqmnzworkfile = dir.file("store.w5k");
  }
  void TearDown() override {
    store::reset_for_tests();
    RunCapture::TearDown();
  }
  // The problem into the store, whose three arrays have length la.
  static void fill_store(const Problem& p, std::int32_t la) {
    // The store is global, so it is emptied before being allocated at the new length. LA must be
    // at least NE for the copy below to fit.
    store::reset_for_tests();
    kqbas1_variables::compressma48a = "no ";  // an earlier run may have turned compression on
    ErrorText e;
    store::allmnz2("p", la, la, la, e);
    for (std::int32_t e = 1; e <= p.ne(); ++e) {
      store::eqcoef(e) = p.t[e - 1].value;
      store::eqrow(e) = p.t[e - 1].row;
      store::eqcol(e) = p.t[e - 1].col;
    }
  }
  struct Stats {
    // Starts at -7 because -1 is a genuine result, meaning no such block. A value the analyse did
    // not set stays recognisable.
    std::int32_t maxnz = -7, block = -7, size = -7, tri = -7, off = -7;
  };
  // The matrix arrays are not passed: ma48ag works on the store, so fill_store must come first,
  // and the caller's a, irn and jcn stay empty.
  static void run(Analysed& r, Stats& s, ErrorText& err) {
    if (r.keep.empty()) r.keep.assign(r.p.m + 9 * r.p.n + 2, 0);
    r.iw.assign(6 * r.p.m + 3 * r.p.n, 0);
    ma48ag(r.p.m, r.p.n, r.p.ne(), r.job, v(r.keep), cv(r.cntl), cv(r.icntl), v(r.iw), v(r.info), r.rinfo,
           xqdebg::mmdebg, lu_const(xqdebg::debg_view()), s.maxnz, s.block, s.size, s.tri, s.off, err);
  }
  std::int32_t count_lines(std::string_view start) const {
    return static_cast<std::int32_t>(std::count_if(cap.terminal.begin(), cap.terminal.end(), [&](const std::string& l) {
      return l.rfind(start, 0) == 0;
    }));
  }
  ScratchDir dir;
};

TEST_F(GrowableAnalyse, GrowsTheStoreAndGivesTheFixedResults) {
  unsigned seed = 60;
  for (const std::vector<std::int32_t>& orders :
       {std::vector<std::int32_t>{70}, std::vector<std::int32_t>{30, 1, 1, 40, 2}}) {
    ++seed;
    Analysed fixed(reducible(orders, seed, 0.12));
    fixed.run(30 * fixed.p.ne());
    ASSERT_GE(fixed.info[0], 0);
    // Copied right after the fixed form ran, before the growable runs can touch the global
    // records. The growable form returns the same five numbers through its arguments.
    const xqma48a1_common s1 = xqma48a1;
    const xqma48a2_common s2 = xqma48a2;
    for (const bool exact : {false, true}) {
      xqdebg::debg[128] = exact ? 1 : 0;
      // The request lines are counted per run, so those of the previous round have to go.
      cap.terminal.clear();
      Analysed grown(fixed.p);
      // The least length accepted, which forces the store to grow during the analyse.
      fill_store(grown.p, 2 * grown.p.ne());
      Stats s;
      ErrorText err;
      run(grown, s, err);
      const std::string what = "seed " + std::to_string(seed) + (exact ? " exact" : " with room to spare");
      ASSERT_GE(grown.info[0], 0) << what;
      const std::int32_t requests = count_lines("  [Exit from MA50AG since must increase MMNZ, MMNZ1 and MMNZ2");
      EXPECT_GT(requests, 0) << what;
      EXPECT_GT(store::eqrow.size(), 2 * grown.p.ne()) << what;
      EXPECT_TRUE(has_line("  [MA48AG. Minimum value of MMNZ to analyse is " + std::to_string(grown.info[2]) + "."))
          << what;
      // The same permutations, pattern, map and information as the fixed-space analyse with ample room.
      EXPECT_EQ(grown.keep, fixed.keep) << what;
      const std::int32_t ne = grown.p.ne();
      // The permuted pattern and the map fill the first NE positions; what lies beyond is work
      // space and is not compared.
      EXPECT_TRUE(std::equal(fixed.irn.begin(), fixed.irn.begin() + ne, &store::eqrow(1))) << what;
      EXPECT_TRUE(std::equal(fixed.jcn.begin(), fixed.jcn.begin() + ne, &store::eqcol(1))) << what;
      for (std::size_t k = 0; k < 12; ++k) {
        if (k == 1 || k == 2) continue;  // compressions and the space found differ
        EXPECT_EQ(grown.info[k], fixed.info[k]) << what << " INFO(" << k + 1 << ")";
      }
      EXPECT_EQ(grown.rinfo, fixed.rinfo) << what;
      EXPECT_EQ(s.maxnz, s1.maxnzbeforediag);
      EXPECT_EQ(s.block, s1.maxnzbeforediagblocknumber);
      EXPECT_EQ(s.size, s1.maxnzbeforediagblocksize);
      EXPECT_EQ(s.tri, s2.totnztriangblocks);
      EXPECT_EQ(s.off, s2.totnzoffdiagonal);
      // The store's layout factorizes and solves.
      grown.la = static_cast<std::int32_t>(store::eqrow.size());
      grown.a.assign(store::eqcoef.view().data(), store::eqcoef.view().data() + grown.la);
      grown.irn.assign(store::eqrow.view().data(), store::eqrow.view().data() + grown.la);
      grown.jcn.assign(store::eqcol.view().data(), store::eqcol.view().data() + ne);
      EXPECT_LE(solve_residual(grown, seed), 10.0) << what;
    }
    xqdebg::debg[128] = 0;
  }
}

// Debug switches: the block's call line (112), its CPU line (117) and the reallocation summary (178).
TEST_F(GrowableAnalyse, DebugLines) {
  Analysed r(reducible({60}, 3, 0.12));
  fill_store(r.p, 2 * r.p.ne());
  for (std::int32_t k : {112, 117, 178}) xqdebg::debg[k] = 1;
  Stats s;
  ErrorText err;
  run(r, s, err);
  // Switched off before any assertion, so a failing check cannot leave the global switches on for
  // later tests.
  for (std::int32_t k : {112, 117, 178}) xqdebg::debg[k] = 0;
  ASSERT_GE(r.info[0], 0);
  EXPECT_TRUE(has_line("  [MA48AX. Calling MA50AX, JB=1, NR=60.]"));
  // Matched by its beginning, as the time that follows differs from run to run.
  EXPECT_EQ(count_lines(" MA48AG. Block 1, size 60 (non-triangular      ). CPU="), 1);
  const std::int32_t requests = count_lines("  [Exit from MA50AG since must increase MMNZ, MMNZ1 and MMNZ2");
  ASSERT_GT(requests, 0);
  // The total in the summary must agree with the number of single requests printed on the way.
  EXPECT_TRUE(has_line("  There were " + std::to_string(requests) +
                       " reallocations of MMNZ etc in MA48AG via routine XQSVRAMNZ."));
  EXPECT_EQ(count_lines("   CPU time for these reallocations was "), 1);
}

// The growable form is stricter than the fixed one: a row index of 0 or a duplicate ends the run,
// where the fixed form warns with INFO(1) = 1 and goes on.
TEST_F(GrowableAnalyse, BadInputStopsTheRun) {
  const Problem cyc3{3, 3, {{1, 1, 2.0F}, {2, 1, 1.0F}, {2, 2, 2.0F}, {3, 2, 1.0F}, {3, 3, 2.0F}, {1, 3, 1.0F}}};
  struct Case {
    std::string name;
    Problem p;
    std::int32_t job, la;
    std::string text;
  };
  Problem zero_row = cyc3;
  zero_row.t[3].row = 0;
  Problem duplicate = cyc3;
  duplicate.t.push_back({2, 2, 1.0F});
  Problem no_rows = cyc3;
  no_rows.m = 0;
  Problem no_entries = cyc3;
  no_entries.t.clear();
  const std::vector<Case> cases{
      {"no rows", no_rows, 1, 20, "E-Expect M and N > 0"},
      {"no entries", no_entries, 1, 20, "E-Expect NE > 0"},
      {"LA short", cyc3, 1, 11, "E-Expect LA >= 2*NE"},
      {"JOB 5", cyc3, 5, 20, "E-Unexpected JOB"},
      {"row index 0", zero_row, 1, 20, "E-Index out of range for entry"},
      {"duplicate", duplicate, 1, 20, "E-Duplicate entry"},
  };
  for (const Case& c : cases) {
    // Cleared for every case, so a text left by an earlier one cannot satisfy the search.
    cap.out.clear();
    // LA reaches ma48ag as the length of the store, not as an argument. The maximum keeps room for
    // all entries whatever LA a case asks for.
    fill_store(c.p, std::max(c.la, c.p.ne()));
    Analysed r(c.p);
    r.job = c.job;
    Stats s;
    ErrorText err;
    EXPECT_EQ(status_of([&] { run(r, s, err); }), 4) << c.name;
    EXPECT_NE(cap.out.find(c.text), std::string::npos) << c.name;
  }
}

// Where the stop returns (a closure-only run), argument errors return the fixed form's code with the store
// untouched, and an out-of-range entry is counted and dropped as the fixed form does.
TEST_F(GrowableAnalyse, WhenTheStopReturns) {
  termination_types::activate_error_handling("xqvqen1clos");
  const Problem cyc3{3, 3, {{1, 1, 2.0F}, {2, 1, 1.0F}, {2, 2, 2.0F}, {3, 2, 1.0F}, {3, 3, 2.0F}, {1, 3, 1.0F}}};
  struct Case {
    std::int32_t m, job, la, info1;
  };
  for (const Case& c : {Case{0, 1, 20, -1}, Case{3, 1, 11, -3}, Case{3, 7, 20, -6}}) {
    Problem p = cyc3;
    p.m = c.m;
    fill_store(p, c.la);
    const std::vector<std::int32_t> rows(&store::eqrow(1), &store::eqrow(1) + c.la);
    Analysed r(p);
    r.job = c.job;
    Stats s;
    ErrorText err;
    // Sized for three rows in all cases, including the one that passes M = 0.
    r.keep.assign(3 + 9 * 3 + 2, 0);
    run(r, s, err);
    EXPECT_EQ(r.info[0], c.info1);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), &store::eqrow(1)));
  }
  Problem out = cyc3;
  out.t.push_back({4, 1, 5.0F});
  fill_store(out, 40);
  Analysed r(out);
  Stats s;
  ErrorText err;
  run(r, s, err);
  EXPECT_EQ(r.info[0], 1);
  EXPECT_EQ(r.info[11], 1);
  // Error handling is global state and has to be turned off again, or later tests would see stops
  // that return.
  termination_types::deactivate_error_handling("xqvqen1clos");
}

// Faulty JOB 2 permutations and structural singularity return their codes after the closing line.
TEST_F(GrowableAnalyse, ErrorCodesWithTheClosingLine) {
  const Problem struct_singular{4, 4, {{1, 1, 1.0F}, {2, 1, 1.0F}, {1, 2, 2.0F}, {2, 2, 1.0F}, {1, 3, 1.0F},
                                       {2, 3, 1.0F}, {3, 4, 1.0F}, {4, 4, 1.0F}}};
  fill_store(struct_singular, 40);
  Analysed r(struct_singular);
  Stats s;
  ErrorText err;
  run(r, s, err);
  EXPECT_EQ(r.info[0], -4);
  EXPECT_EQ(count_lines("  [MA48AG. Minimum value of MMNZ to analyse is "), 1);
  // The first analyse worked in the store, so the entries are written again.
  fill_store(struct_singular, 40);
  Analysed perm(struct_singular);
  perm.job = 2;
  perm.keep.assign(4 + 9 * 4 + 2, 1);
  run(perm, s, err);
  EXPECT_EQ(perm.info[0], -5);
  // The terminal lines are not cleared in between, so the second run brings the total to 2.
  EXPECT_EQ(count_lines("  [MA48AG. Minimum value of MMNZ to analyse is "), 2);
}

}  // namespace
