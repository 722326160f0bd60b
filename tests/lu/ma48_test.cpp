// Block triangular factorize and solve: matrices laid out in block form are factorized and solved within the bound
// by every JOB, refinement and its stopping rules, the error estimate, the failure codes and the listings.
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/run/xqdebg.hpp"
#include "lu/ma48_record.hpp"
#include "tests/lu/ma48_layout.hpp"
#include "tests/lu/unit_capture.hpp"

namespace {

using ma48_layout::BlockForm;
using ma48_layout::Entry;
using ma48_layout::Layout;
using ma48_layout::random_form;

using unit_capture::cv;
using unit_capture::v;

// Factorize and solve of one laid-out matrix.
struct Solver {
  // Holds A, IRN, JCN and KEEP for the life of the Solver. factorize() rewrites A, IRN and KEEP in
  // place, so a later factorize() or solve() works on what the previous call left there.
  Layout l;
  std::vector<float> cntl = std::vector<float>(5);
  std::vector<std::int32_t> icntl = std::vector<std::int32_t>(9);
  std::vector<std::int32_t> info = std::vector<std::int32_t>(12, 0);
  float rinfo = 0.0F;
  // Starts at -1, which no backward error can be, so a test can tell an ERROR element the solve
  // wrote from one it left alone. It is not reset between solves.
  std::vector<float> error = std::vector<float>(3, -1.0F);

  // Lays out the matrix and loads the default controls, but does not factorize. Tests change cntl
  // and icntl after this and before the call they want affected. la must be at least the number of
  // entries, because lay_out writes A(1..NE) and the pattern into arrays of that length.
  Solver(const BlockForm& f, std::int32_t la) : l(ma48_layout::lay_out(f, la)) {
    ma48i(v(cntl), v(icntl));
  }
  // Runs ma48b with fresh workspace on each call: M reals and 2M+2N integers. The outcome is left
  // in info and rinfo for the caller to check, as several tests expect a failure code here.
  void factorize(std::int32_t job) {
    std::vector<float> w(l.m);
    std::vector<std::int32_t> iw(2 * l.m + 2 * l.n);
    ma48b(l.m, l.n, l.ne, job, l.la(), v(l.a), v(l.irn), cv(l.jcn), v(l.keep), cv(cntl), cv(icntl), v(w), v(iw),
          v(info), rinfo);
  }
  // New values for the entries, in the caller's order.
  void set_values(const BlockForm& f) {
    // Overwrites A(1..NE) and nothing else, so whatever a previous factorize stored after NE
    // stays. f must list the same positions in the same order as the form given to the
    // constructor, since the map in JCN is not rebuilt.
    for (std::int32_t k = 1; k <= l.ne; ++k) l.a[k - 1] = f.entries[k - 1].value;
  }
  // Solves A x = rhs, or the transposed system, with the stored factors. rhs is handed over as
  // writable, so callers that need it afterwards keep a copy. Without info1 the helper itself
  // expects a zero return code; a test that provokes an error must pass info1 to receive the code
  // instead.
  std::vector<float> solve(std::vector<float>& rhs, bool trans, std::int32_t job, std::int32_t* info1 = nullptr) {
    std::vector<float> x(std::max(l.m, l.n), 0.0F);
    std::vector<float> w(4 * std::max(l.m, l.n) + 2 * l.m, 0.0F);
    std::vector<std::int32_t> iw(std::max(l.m, l.n), 0);
    std::vector<std::int32_t> sinfo(1, 0);
    // The solution of A x = b has N elements, that of the transposed system M. For 6 rows and 4
    // columns x has 4 elements untransposed and 6 transposed.
    x.resize(trans ? l.m : l.n);
    ma48c(l.m, l.n, trans, job, l.la(), cv(l.a), cv(l.irn), cv(l.keep), cv(cntl), cv(icntl), v(rhs), v(x), v(error),
          v(w), v(iw), v(sinfo));
    if (info1 != nullptr) {
      *info1 = sinfo[0];
    } else {
      EXPECT_EQ(sinfo[0], 0);
    }
    // Keeps the integer workspace, in which ma48c leaves the class of each equation, for the test
    // of the backward error's row classes.
    last_iw = iw;
    return x;
  }
  std::vector<std::int32_t> last_iw;
};

// b = A x for a random x, and the scaled residual of a computed solution, from the dense matrix.
std::vector<float> rhs_for(const BlockForm& f, bool trans, unsigned seed) {
  // Building b from a known x makes the system consistent even with more rows than columns. The
  // same seed gives the same b for the same form and direction, so a test can rebuild it.
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-1.0F, 1.0F);
  const std::vector<double> d = ma48_layout::dense(f);
  const std::int32_t nx = trans ? f.m : f.n;
  std::vector<float> x(nx);
  for (float& e : x) e = val(gen);
  std::vector<float> b(trans ? f.n : f.m, 0.0F);
  for (std::int32_t i = 1; i <= static_cast<std::int32_t>(b.size()); ++i) {
    double s = 0.0;
    // d is stored by columns, so element (i, j) is at (j-1)*M + i-1; with M = 6, element (2, 3) is
    // d[13]. The transposed product runs down column i instead of along row i. The sum is kept in
    // double and rounded to float once, so b carries little error of its own.
    for (std::int32_t j = 1; j <= nx; ++j) s += trans ? d[(i - 1) * f.m + j - 1] * x[j - 1] : d[(j - 1) * f.m + i - 1] * x[j - 1];
    b[i - 1] = static_cast<float>(s);
  }
  return b;
}

// Returns the largest residual divided by max(M, N) * epsilon * norm(A) * norm(x), with the
// largest absolute row sum of the matrix actually applied as norm(A). A backward stable solve
// gives a value of order 1, whatever the scale of the data, hence the bound of 10 in the tests. An
// all-zero x makes the divisor zero, and the infinity or NaN that results fails the EXPECT_LE.
double scaled_residual(const BlockForm& f, const std::vector<float>& x, const std::vector<float>& b, bool trans) {
  const std::vector<double> d = ma48_layout::dense(f);
  const std::int32_t rows = trans ? f.n : f.m;
  const std::int32_t cols = trans ? f.m : f.n;
  double r = 0.0, anorm = 0.0, xnorm = 0.0;
  for (std::int32_t i = 1; i <= rows; ++i) {
    double s = 0.0, a = 0.0;
    for (std::int32_t j = 1; j <= cols; ++j) {
      const double e = trans ? d[(i - 1) * f.m + j - 1] : d[(j - 1) * f.m + i - 1];
      s += e * x[j - 1];
      a += std::fabs(e);
    }
    // b is subtracted in double, so the cancellation between two nearly equal numbers does not add
    // float rounding to the residual being measured.
    r = std::max(r, std::fabs(s - b[i - 1]));
    anorm = std::max(anorm, a);
  }
  for (float e : x) xnorm = std::max(xnorm, static_cast<double>(std::fabs(e)));
  return r / (std::max(f.m, f.n) * static_cast<double>(std::numeric_limits<float>::epsilon()) * anorm * xnorm);
}

struct FormCase {
  std::string name;
  BlockForm form;
};

std::vector<FormCase> forms() {
  std::vector<FormCase> c;
  // NP equals the order, so all 20 columns are taken in sparse form.
  c.push_back({"one_ordinary_block", random_form({20}, {20}, 1)});
  // NP = 8 of 20 leaves 12 columns to the dense part of the block factorize.
  c.push_back({"one_block_with_dense_part", random_form({20}, {8}, 2)});
  // With density 0 no off-diagonal entry is drawn, so the form has exactly its 12 diagonal
  // entries. BlockLayout and AllTriangularNeedsNoBlockFactorize depend on that count.
  c.push_back({"diagonal_as_one_triangular_block", random_form({12}, {-1}, 3, true, 0.0)});
  c.push_back({"upper_triangular_block", random_form({9}, {-1}, 4)});
  // Mixes the block kinds: all sparse, triangular, and 2 sparse columns with 4 dense ones, coupled
  // by entries above the blocks.
  c.push_back({"three_blocks", random_form({5, 4, 6}, {5, -1, 2}, 5)});
  // Covers a triangular block of order 1 and, with NP = 0, a block that is dense from its first
  // column. Without permutation the caller's numbering is also the permuted one.
  c.push_back({"four_blocks_unpermuted", random_form({3, 1, 7, 2}, {-1, -1, 7, 0}, 6, false)});
  {
    // Duplicates: two entries repeat earlier ones and are summed.
    BlockForm f = random_form({4, 5}, {4, 5}, 7);
    // The copies must go at the end: FastRefactorizationOnNewValues finds them as the last two
    // entries and pairs them with entries 0 and 3.
    f.entries.push_back(f.entries[0]);
    f.entries.push_back(f.entries[3]);
    c.push_back({"duplicates", f});
  }
  return c;
}

class SolveEdges : public test_support::RunCapture {
 protected:
  bool said(const std::string& iterations) const {
    return has_line("  [Number of iterations in MA48C was " + iterations + ".]");
  }
};

// The arrays are filled with -9 first, so an element ma48i failed to set would show up in the
// comparison. The switch changes the first real control alone, from 0.4 to 0.5.
TEST(Controls, DefaultsAndTheDensityOfDebugSwitch207) {
  for (const bool switch207 : {false, true}) {
    xqdebg::debg[207] = switch207 ? 1 : 0;
    std::vector<float> cntl(5, -9.0F);
    std::vector<std::int32_t> icntl(9, -9);
    ma48i(v(cntl), v(icntl));
    // The switch is global, so it is cleared right after the call, before other code can see it.
    xqdebg::debg[207] = 0;
    EXPECT_EQ(cntl, (std::vector<float>{switch207 ? 0.5F : 0.4F, 0.1F, 0.0F, 0.0F, 0.05F}));
    EXPECT_EQ(icntl, (std::vector<std::int32_t>{0, 0, 0, 3, 256, 1, 1, 0, 10}));
  }
}

TEST(BlockLayout, KeepAndPatternAsTheAnalyseLeavesThem) {
  for (const FormCase& c : forms()) {
    const Layout l = ma48_layout::lay_out(c.form, 2 * static_cast<std::int32_t>(c.form.entries.size()) + 400);
    const Ma48Offsets o = ma48_offsets(l.m, l.n);
    const auto keep = [&](std::int32_t i) { return l.keep[i - 1]; };
    // The off-diagonal parts are stored straight after the diagonal-block parts, so the end
    // pointer of the one is the start pointer of the other.
    EXPECT_EQ(keep(o.iptro + 1), keep(o.iptrd + l.n + 1)) << c.name;
    // The last pointer is one past the stored pattern, so less 1 it counts the distinct entries in
    // range. Adding the repeats and the rejected entries must give NE back; in the duplicates form
    // two of the NE entries are repeats.
    EXPECT_EQ(keep(o.iptro + l.n + 1) - 1 + l.duplicates + l.out_of_range, l.ne) << c.name;
    EXPECT_EQ(keep(o.kblock + 3), l.nb) << c.name;
    // A negative first element of the map is the sign that duplicates exist and must be summed.
    EXPECT_EQ(l.jcn[0] < 0, l.duplicates > 0) << c.name;
    if (c.name == "diagonal_as_one_triangular_block") {
      // The second word of a block's record is minus the order for a triangular block, here -12,
      // and NP for an ordinary one.
      EXPECT_EQ(keep(o.kblock + 2), -12);
      EXPECT_EQ(keep(o.iptro + 1), keep(o.iptro + l.n + 1)) << "no off-diagonal entries";
    }
  }
}

TEST_F(SolveEdges, EveryFormSolvesWithinTheBoundBothWays) {
  for (const FormCase& c : forms()) {
    Solver s(c.form, 2 * static_cast<std::int32_t>(c.form.entries.size()) + 2000);
    s.factorize(1);
    ASSERT_EQ(s.info[0], 0) << c.name;
    // INFO(5) is the rank, which is full for all these forms.
    EXPECT_EQ(s.info[4], c.form.n) << c.name;
    for (const bool trans : {false, true}) {
      for (const std::int32_t job : {1, 2, 3, 4}) {
        // b stays as given for the residual while rhs goes to the solve, which is held to preserve
        // it under JOB 1 and not under the others.
        std::vector<float> b = rhs_for(c.form, trans, 9), rhs = b;
        const std::vector<float> x = s.solve(rhs, trans, job);
        EXPECT_LE(scaled_residual(c.form, x, b, trans), 10.0) << c.name << " job " << job << (trans ? " A^T" : "");
        if (job == 1) {
          EXPECT_EQ(rhs, b) << c.name;
        }
        if (job == 4) {
          EXPECT_GE(s.error[2], 0.0F) << c.name;
          // ERROR(3) estimates the relative error of x. The bound is loose because that error
          // grows with the condition of the matrix, unlike the residual checked above.
          EXPECT_LT(s.error[2], 1e-3F) << c.name;
        }
      }
    }
  }
}

// JOB 2 reuses the pivot order JOB 1 found, so it depends on the new values staying near the old
// ones. Factors between 0.8 and 1.2 keep the strong diagonal strong. The residual is taken with
// the new matrix g, so factors left over from the old values would fail the bound.
TEST_F(SolveEdges, FastRefactorizationOnNewValues) {
  for (const FormCase& c : forms()) {
    Solver s(c.form, 2 * static_cast<std::int32_t>(c.form.entries.size()) + 2000);
    s.factorize(1);
    ASSERT_EQ(s.info[0], 0) << c.name;
    BlockForm g = c.form;
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> d(0.8F, 1.2F);
    for (Entry& e : g.entries) e.value *= d(gen);
    if (c.name == "duplicates") {
      // Keep the repeats equal to the entries they repeat, as one entry split in two.
      const std::size_t k = g.entries.size();
      g.entries[k - 2].value = g.entries[0].value;
      g.entries[k - 1].value = g.entries[3].value;
    }
    s.set_values(g);
    s.factorize(2);
    ASSERT_EQ(s.info[0], 0) << c.name;
    for (const bool trans : {false, true}) {
      std::vector<float> b = rhs_for(g, trans, 5), rhs = b;
      EXPECT_LE(scaled_residual(g, s.solve(rhs, trans, 1), b, trans), 10.0) << c.name;
    }
  }
}

// Blocks of order 3, 4 and 3 put the triangular block in columns 4 to 7. The form is not permuted,
// so entry (5, 5) in the caller's numbering is on its diagonal. A triangular matrix with a zero on
// its diagonal is singular, which makes the expected rank 9 of 10.
TEST_F(SolveEdges, TriangularBlockWithASmallDiagonal) {
  BlockForm f = random_form({3, 4, 3}, {3, -1, 3}, 8, false);
  // The diagonal of permuted column 5 (in the triangular block) becomes zero.
  const auto zero_diagonal = [](BlockForm& g) {
    for (Entry& e : g.entries)
      if (e.row == 5 && e.col == 5) e.value = 0.0F;
  };
  {
    // JOB 1 turns the block into an ordinary one, for this call and later ones.
    BlockForm g = f;
    zero_diagonal(g);
    Solver s(g, 4000);
    s.factorize(1);
    const Ma48Offsets o = ma48_offsets(10, 10);
    // This is the second word of block 2's record, less 1 for the zero-based vector. lay_out
    // stored -4 there; the positive 4 shows that the block is now ordinary with all its columns in
    // sparse form.
    EXPECT_EQ(s.l.keep[o.kblock + 3 * 2 - 1 - 1], 4);
    EXPECT_EQ(s.info[0], 2) << "the block is singular";
    EXPECT_EQ(s.info[4], 9);
  }
  {
    // JOB 2 refuses it.
    Solver s(f, 4000);
    s.factorize(1);
    ASSERT_EQ(s.info[0], 0);
    BlockForm g = f;
    zero_diagonal(g);
    s.set_values(g);
    // A JOB 2 call has no pivot search to fall back on for the lost diagonal, so the call fails
    // where JOB 1 converts the block.
    s.factorize(2);
    EXPECT_EQ(s.info[0], -7);
  }
}

// LA = 2*NE is the smallest length ma48b accepts. Either the factors fit in it, or the call
// returns -3 with the length it needs in INFO(4). That length is then tried exactly, with no
// margin, so a count that came out too low would fail the second factorize.
TEST_F(SolveEdges, CountingModeFromTheLeastLength) {
  for (const FormCase& c : forms()) {
    const std::int32_t ne = static_cast<std::int32_t>(c.form.entries.size());
    Solver s(c.form, 2 * ne);
    s.factorize(1);
    if (s.info[0] == 0) {
      EXPECT_EQ(s.info[3], 2 * ne) << c.name;
      continue;
    }
    ASSERT_EQ(s.info[0], -3) << c.name;
    Solver t(c.form, s.info[3]);
    t.factorize(1);
    ASSERT_EQ(t.info[0], 0) << c.name << " with LA = " << s.info[3];
    std::vector<float> b = rhs_for(c.form, false, 1), rhs = b;
    EXPECT_LE(scaled_residual(c.form, t.solve(rhs, false, 1), b, false), 10.0) << c.name;
  }
}

// Triangular blocks are used as they stand: no operations are counted, the required length is just
// 2*NE = 2*12 = 24, and the number of the largest factorized block stays at -1 for none.
TEST_F(SolveEdges, AllTriangularNeedsNoBlockFactorize) {
  Solver s(random_form({12}, {-1}, 3, true, 0.0), 100);
  s.factorize(1);
  EXPECT_EQ(s.info[0], 0);
  EXPECT_EQ(s.info[4], 12);
  EXPECT_EQ(s.rinfo, 0.0F);
  EXPECT_EQ(s.info[3], 24);
  EXPECT_EQ(xqma48b1.maxnzludiagblocknumber, -1);
}

TEST_F(SolveEdges, FactorizeStatisticsNameTheFirstOfEqualBlocks) {
  // Two equal ordinary blocks [[2, 1], [1, 3]]: four factor entries each (L of column 1, U and L of column 2).
  BlockForm f;
  f.m = f.n = 4;
  f.block_order = {2, 2};
  f.block_np = {2, 2};
  // The offsets 0 and 2 place the same block in rows and columns 1 to 2 and 3 to 4, with nothing
  // coupling them.
  for (const std::int32_t o : {0, 2}) {
    f.entries.push_back({o + 1, o + 1, 2.0F});
    f.entries.push_back({o + 2, o + 1, 1.0F});
    f.entries.push_back({o + 1, o + 2, 1.0F});
    f.entries.push_back({o + 2, o + 2, 3.0F});
  }
  Solver s(f, 200);
  s.factorize(1);
  ASSERT_EQ(s.info[0], 0);
  // Each block contributes 4, giving 8 in total and a maximum of 4. On a tie the first block keeps
  // the maximum, so the block number is 1.
  EXPECT_EQ(xqma48b1.totnzludiag, 8);
  EXPECT_EQ(xqma48b1.maxnzludiag, 4);
  EXPECT_EQ(xqma48b1.maxnzludiagblocknumber, 1);
  EXPECT_EQ(xqma48b1.nzbeforelargestnzlu, 4);
  const Ma48Offsets o = ma48_offsets(4, 4);
  // KBLOCK+3 is the third word of block 1's record, yet it holds NB. For the other blocks the
  // third word tells where the factors start, as the next check reads for block 2 at KBLOCK+6.
  EXPECT_EQ(s.l.keep[o.kblock + 3 - 1], 2) << "NB back in its place";
  EXPECT_EQ(s.l.keep[o.kblock + 6 - 1], 7) << "block 2's factors follow block 1's";
}

// A laid-out matrix with a unit diagonal as one ordinary block; solutions are exact.
BlockForm diagonal_form(std::vector<float> diag) {
  // The permutations are left empty, which lay_out takes as the identity, and entry k is diagonal
  // element k.
  BlockForm f;
  f.m = f.n = static_cast<std::int32_t>(diag.size());
  f.block_order = {f.n};
  f.block_np = {f.n};
  for (std::int32_t i = 1; i <= f.n; ++i) f.entries.push_back({i, i, diag[i - 1]});
  return f;
}

// Runs each JOB against the limit on passes in ICNTL(9). A limit of 0 with refinement gives -8 and
// a zero x; JOB 2 makes its single pass and writes no iteration message.
TEST_F(SolveEdges, JobsAndPassLimits) {
  struct Case {
    std::string name;
    std::int32_t job, passes;
    std::int32_t info1;
    std::string message;  // "" when none is written
    bool x_zero;
  };
  const std::vector<Case> cases{
      {"solve only", 1, 10, 0, "", false},
      {"one pass, limit 1", 2, 1, 0, "", false},
      {"one pass, limit 10", 2, 10, 0, "", false},
      {"refine, no passes", 3, 0, -8, "-1", true},
      {"estimate, no passes", 4, 0, -8, "-1", true},
      {"exact at the first pass", 3, 10, 0, "0", false},
      {"exact with estimate", 4, 10, 0, "0", false},
  };
  // Powers of two divide without rounding: 2/2, 4/4, 1/0.5 and 16/8 give exactly 1, 1, 2, 2. That
  // permits comparison by equality and a first pass with zero backward error.
  const BlockForm f = diagonal_form({2.0F, 4.0F, 0.5F, 8.0F});
  for (const Case& c : cases) {
    // The captured output accumulates over the cases, so a message of an earlier case would
    // otherwise be found again.
    cap.terminal.clear();
    Solver s(f, 100);
    s.factorize(1);
    s.icntl[8] = c.passes;
    std::vector<float> rhs{2.0F, 4.0F, 1.0F, 16.0F};
    const std::vector<float> original = rhs;
    std::int32_t info1 = 99;
    // info1 is passed because two cases return -8, which the helper would otherwise report as a
    // failure.
    const std::vector<float> x = s.solve(rhs, false, c.job, &info1);
    EXPECT_EQ(info1, c.info1) << c.name;
    if (c.x_zero) {
      EXPECT_EQ(x, std::vector<float>(4, 0.0F)) << c.name;
    } else {
      EXPECT_EQ(x, (std::vector<float>{1.0F, 1.0F, 2.0F, 2.0F})) << c.name;
    }
    if (c.message.empty()) {
      for (const std::string& l : cap.terminal) EXPECT_EQ(l.find("Number of iterations"), std::string::npos) << c.name;
    } else {
      EXPECT_TRUE(said(c.message)) << c.name;
    }
    if (c.job == 1) {
      EXPECT_EQ(rhs, original);
      // The -1 put in by the Solver is still there: JOB 1 computes no backward errors, though it
      // does set ERROR(3) to 0.
      EXPECT_EQ(s.error[0], -1.0F) << "ERROR(1) untouched";
      EXPECT_EQ(s.error[2], 0.0F);
    } else {
      EXPECT_EQ(s.error[0], 0.0F) << c.name;
      EXPECT_EQ(s.error[1], 0.0F) << c.name;
    }
  }
}

TEST_F(SolveEdges, AWorseSecondPassIsUndone) {
  // The residuals are formed with three times the factorized matrix, so every pass of refinement doubles the
  // residual: the second pass is worse than the first, whose solution and backward errors come back.
  const BlockForm f = random_form({3, 6}, {3, 6}, 4);
  Solver s(f, 2000);
  s.factorize(1);
  ASSERT_EQ(s.info[0], 0);
  // The factors lie after NE and keep the old matrix A, while the residuals now use 3A. The first
  // solution x leaves b - 3b = -2b. Correcting it by -2x gives -x, whose residual is b + 3b = 4b,
  // twice as large.
  for (std::int32_t k = 1; k <= s.l.ne; ++k) s.l.a[k - 1] *= 3.0F;
  const std::vector<float> b = rhs_for(f, false, 2);
  for (const std::int32_t job : {3, 4}) {
    std::vector<float> rhs = b;
    // JOB 2 stops after the first pass, so its solution and errors are the reference that JOB 3
    // and JOB 4 must return to.
    const std::vector<float> x2 = s.solve(rhs, false, 2);
    const std::vector<float> e2 = s.error;
    // The first pass must leave a large error; a negligible one would end the refinement before
    // the worse second pass is tried.
    EXPECT_GT(e2[0] + e2[1], 0.1F);
    cap.terminal.clear();
    // The JOB 2 solve may have overwritten rhs, so it is set again.
    rhs = b;
    const std::vector<float> x3 = s.solve(rhs, false, job);
    EXPECT_TRUE(said("0")) << job;
    EXPECT_EQ(x3, x2) << job;
    EXPECT_EQ(s.error[0], e2[0]) << job;
    EXPECT_EQ(s.error[1], e2[1]) << job;
  }
}

TEST_F(SolveEdges, RowClassesOfTheBackwardError) {
  // x = (1, 0, 0): rows 2 and 3 have a zero right-hand side and zero products. Row 3 has no entries at all (a
  // singular matrix): TAU = 0 there and it stays out of OMEGA(2).
  BlockForm f;
  f.m = f.n = 3;
  f.block_order = {3};
  f.block_np = {3};
  // Column 3 is (1, 1, 0), the sum of columns 1 and 2, so the rank is 2.
  f.entries = {{1, 1, 1.0F}, {2, 2, 1.0F}, {1, 3, 1.0F}, {2, 3, 1.0F}};
  Solver s(f, 100);
  s.factorize(1);
  EXPECT_EQ(s.info[0], 2);
  std::vector<float> rhs{1.0F, 0.0F, 0.0F};
  const std::vector<float> x = s.solve(rhs, false, 2);
  EXPECT_EQ(x, (std::vector<float>{1.0F, 0.0F, 0.0F}));
  // Row 1 has a nonzero right-hand side and falls in class 1. In rows 2 and 3 the right-hand side
  // and the products are all zero, which puts them in class 2.
  EXPECT_EQ(s.last_iw, (std::vector<std::int32_t>{1, 2, 2}));
  EXPECT_EQ(s.error[0], 0.0F);
  EXPECT_EQ(s.error[1], 0.0F);
}

// A rectangular matrix has no inverse whose norm could be estimated, so JOB 4 refines as usual and
// leaves ERROR(3) at 0.
TEST_F(SolveEdges, RectangularMatrixHasNoErrorEstimate) {
  // 6 rows, 4 columns, one block; a consistent right-hand side is solved, refined, and ERROR(3) stays 0.
  BlockForm f;
  f.m = 6;
  f.n = 4;
  f.block_order = {4};
  f.block_np = {4};
  std::mt19937 gen(12);
  std::uniform_real_distribution<float> val(-1.0F, 1.0F);
  for (std::int32_t j = 1; j <= 4; ++j)
    for (std::int32_t i = 1; i <= 6; ++i)
      if (i == j || val(gen) > 0.2F) f.entries.push_back({i, j, i == j ? 3.0F : val(gen)});
  Solver s(f, 2000);
  s.factorize(1);
  ASSERT_EQ(s.info[0], 0);
  EXPECT_EQ(s.info[4], 4);
  // b is formed as A times some x, so the 6 equations in 4 unknowns do have a solution and the
  // residual can be near zero.
  std::vector<float> b = rhs_for(f, false, 6), rhs = b;
  const std::vector<float> x = s.solve(rhs, false, 4);
  EXPECT_LE(scaled_residual(f, x, b, false), 10.0);
  EXPECT_EQ(s.error[2], 0.0F);
}

// Float sums depend on the order of addition, so results are compared by equality, not within a
// tolerance: a sum split differently for 1, 2 and 8 threads would show up. JOB 4 brings the
// residuals, the refinement and the error estimate into the comparison.
TEST_F(SolveEdges, TransposedResidualDoesNotDependOnTheThreadCount) {
  const BlockForm f = random_form({15, 10, 25}, {15, -1, 10}, 21);
  Solver s(f, 20000);
  s.factorize(1);
  ASSERT_EQ(s.info[0], 0);
  std::vector<std::vector<float>> results;
  std::vector<std::vector<float>> errors;
  // The thread count outlives the test, so the old value is put back before the checks.
  const int before = omp_get_max_threads();
  for (const int threads : {1, 2, 8}) {
    omp_set_num_threads(threads);
    std::vector<float> rhs = rhs_for(f, true, 4);
    results.push_back(s.solve(rhs, true, 4));
    errors.push_back(s.error);
  }
  omp_set_num_threads(before);
  EXPECT_EQ(results[1], results[0]);
  EXPECT_EQ(results[2], results[0]);
  EXPECT_EQ(errors[1], errors[0]);
  EXPECT_EQ(errors[2], errors[0]);
}

using Ma48Units = unit_capture::UnitCapture;

// The arrays come from a valid matrix of order 4 and the bad argument is passed to ma48b directly,
// so each case has one thing wrong. For LA the limit is 2*NE: with 4 entries 7 is refused and 8 is
// named as the least.
TEST_F(Ma48Units, FactorizeErrors) {
  struct Case {
    std::string name;
    std::int32_t m, n, ne, job, la;
    std::int32_t info1;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"m", 0, 4, 4, 1, 100, -1, {" Error return from MA48B/BD because M =         0 and N =         4"}},
      {"ne", 4, 4, 0, 1, 100, -2, {" Error return from MA48B/BD because NE =         0"}},
      {"la", 4, 4, 4, 1, 7, -3, {" Error return from MA48B/BD because LA is         7", " and must be at least         8"}},
      {"job", 4, 4, 4, 5, 100, -6, {" Error return from MA48B/BD because JOB =          5"}},
  };
  for (const Case& c : cases) {
    Solver s(diagonal_form({1.0F, 2.0F, 3.0F, 4.0F}), 100);
    // ICNTL(1) is the unit for error messages and ICNTL(3) the print level, where 1 is enough for
    // errors. The defaults write nothing, so both must be set before the call whose lines are
    // captured.
    s.icntl[0] = kUnit;
    s.icntl[2] = 1;
    std::vector<float> w(8);
    std::vector<std::int32_t> iw(20);
    const auto lines = on_unit([&] {
      ma48b(c.m, c.n, c.ne, c.job, c.la, v(s.l.a), v(s.l.irn), cv(s.l.jcn), v(s.l.keep), cv(s.cntl), cv(s.icntl),
            v(w), v(iw), v(s.info), s.rinfo);
    });
    EXPECT_EQ(s.info[0], c.info1) << c.name;
    EXPECT_EQ(lines, c.lines) << c.name;
  }
  // Dropped entries bar JOB 2; a small triangular diagonal under JOB 2 is incompatible.
  {
    BlockForm f = diagonal_form({1.0F, 2.0F, 3.0F});
    f.entries.push_back({1, 2, 1e-6F});
    Solver s(f, 100);
    // CNTL(3) is the drop tolerance. The entry 1e-6 lies below 1e-3, so it is dropped and counted
    // in INFO(6). JOB 2 then has no place for it in the stored factors and refuses.
    s.cntl[2] = 1e-3F;
    s.factorize(1);
    EXPECT_EQ(s.info[5], 1);
    s.icntl[0] = kUnit;
    s.icntl[2] = 1;
    EXPECT_EQ(on_unit([&] { s.factorize(2); }),
              (std::vector<std::string>{" Error return from MA48B/BD with JOB greater than 1",
                                        " and entries dropped during previous factorization"}));
    EXPECT_EQ(s.info[0], -6);
  }
  {
    // A single triangular block without permutation, so entry (2, 2) is on the diagonal JOB 2
    // relies on.
    BlockForm f = random_form({4}, {-1}, 2, false);
    Solver s(f, 100);
    s.factorize(1);
    for (Entry& e : f.entries)
      if (e.row == 2 && e.col == 2) e.value = 0.0F;
    s.set_values(f);
    s.icntl[0] = kUnit;
    s.icntl[2] = 1;
    EXPECT_EQ(on_unit([&] { s.factorize(2); }),
              (std::vector<std::string>{" Error return from MA48B/BD with JOB=2 because ",
                                        " the matrix is incompatible with expectations"}));
    EXPECT_EQ(s.info[0], -7);
  }
}

TEST_F(Ma48Units, ABrokenLayoutIsAnInternalError) {
  // A block whose NP exceeds its order cannot come from an analyse.
  BlockForm f = diagonal_form({1.0F, 2.0F});
  f.block_np = {3};
  Solver s(f, 100);
  // This does not come back as an INFO code: the run ends with status 4, which status_of catches,
  // and the message names the block and the code.
  EXPECT_EQ(status_of([&] { s.factorize(1); }), 4);
  bool named = false;
  for (const std::string& l : cap.terminal) named = named || l.find("E-Broken factor layout: block 1 gave code -7") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(Ma48Units, SolveErrorsAndListings) {
  Solver s(diagonal_form({2.0F, 4.0F}), 100);
  s.factorize(1);
  s.icntl[0] = kUnit;
  s.icntl[2] = 1;
  std::int32_t info1 = 0;
  std::vector<float> rhs{2.0F, 4.0F};
  std::vector<float> x(2), w(8);
  std::vector<std::int32_t> iw(2), sinfo(1);
  EXPECT_EQ(on_unit([&] {
              ma48c(2, 2, false, 5, s.l.la(), cv(s.l.a), cv(s.l.irn), cv(s.l.keep), cv(s.cntl), cv(s.icntl), v(rhs),
                    v(x), v(s.error), v(w), v(iw), v(sinfo));
            }),
            (std::vector<std::string>{" Error return from MA48C/CD because JOB =          5"}));
  EXPECT_EQ(sinfo[0], -6);
  // ICNTL(9) = 0 allows no pass at all, so refinement cannot converge; the value is repeated in
  // the message.
  s.icntl[8] = 0;
  EXPECT_EQ(on_unit([&] { s.solve(rhs, false, 3, &info1); }),
            (std::vector<std::string>{" Error return from MA48C/CD because of nonconvergence of iterative refinement",
                                      " Error INFO(1) = -8  with ICNTL(9) =          0"}));
  EXPECT_EQ(info1, -8);
  // Level 3 on MP: the entry and exit records.
  s.icntl[8] = 10;
  // ICNTL(2) is the unit for the listings, separate from the error unit; level 3 is needed for the
  // entry and exit records.
  s.icntl[1] = kUnit;
  s.icntl[2] = 3;
  rhs = {2.0F, 4.0F};
  const auto lines = on_unit([&] { s.solve(rhs, false, 2); });
  ASSERT_GE(lines.size(), 6U);
  EXPECT_EQ(lines[1], " Entering MA48C with");
  EXPECT_EQ(lines[2], " M =       2     N =       2     LA =     100      JOB = 2");
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Leaving MA48C with INFO(1) =     0"), lines.end());
  // The solution is 2/2 and 4/4, so the printed digits are exact.
  EXPECT_NE(std::find(lines.begin(), lines.end(), " X =      1.0000E+00  1.0000E+00"), lines.end());
}

TEST_F(Ma48Units, FactorizeListingAtLevelThree) {
  // Block 2 has order 3 and NP = 1, which leaves two dense columns for the level 4 listing to show
  // as a full block.
  Solver s(random_form({2, 3}, {-1, 1}, 5, false), 200);
  s.icntl[1] = kUnit;
  s.icntl[2] = 3;
  const auto lines = on_unit([&] { s.factorize(1); });
  ASSERT_GE(lines.size(), 6U);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Entering MA48B with");
  const auto has = [&](const std::string& t) { return std::find(lines.begin(), lines.end(), t) != lines.end(); };
  EXPECT_TRUE(has(" Only first column of up to 10 blocks printed"));
  EXPECT_TRUE(has(" Leaving MA48B with"));
  EXPECT_TRUE(has(" INFO(1)   =      0"));
  EXPECT_TRUE(has(" Factorized matrix by blocks"));
  EXPECT_TRUE(has(" Contents of KEEP array"));
  // Level 4: every column, and the dense part of block 2, in the factorize and the solve listings.
  s.icntl[2] = 4;
  // The factorize is listed first, then the solve on the factors it has just renewed.
  for (const bool solve : {false, true}) {
    const auto all = on_unit([&] {
      if (solve) {
        std::vector<float> rhs(5, 1.0F);
        s.solve(rhs, false, 4);
      } else {
        s.factorize(1);
      }
    });
    const auto in_all = [&](const std::string& t) { return std::find(all.begin(), all.end(), t) != all.end(); };
    EXPECT_TRUE(in_all(" Full block")) << solve;
    EXPECT_TRUE(in_all(" Reals by columns")) << solve;
    EXPECT_FALSE(in_all(" Only first column of up to 10 blocks printed")) << solve;
  }
}

// The traced column is given in the permuted matrix and reported relative to the block being
// solved. Column 5 is 5 - 4 + 1 = 2 within block 2 and 5 - 1 + 1 = 5 counted from the start of
// block 1, so both blocks write a line.
TEST_F(Ma48Units, BlockSolveTrace) {
  const BlockForm f = random_form({3, 4}, {3, 4}, 9, false);
  Solver s(f, 400);
  s.factorize(1);
  std::vector<float> rhs = rhs_for(f, false, 1);
  // Starting from 0 lets the next check prove that a solve with the switch off does not write this
  // global.
  x0impdr.x0impdrelcolno = 0;
  s.solve(rhs, false, 1);
  EXPECT_EQ(x0impdr.x0impdrelcolno, 0) << "untouched with the switch off";
  xqdebg::debg[24] = 1;
  x0impd.x0impdwellpermcolno = 5;
  rhs = rhs_for(f, false, 1);
  s.solve(rhs, false, 1);
  // The switch and both column numbers are global, so they are put back to 0 for the tests that
  // follow.
  xqdebg::debg[24] = 0;
  x0impd.x0impdwellpermcolno = 0;
  EXPECT_TRUE(has_line(" MA48D. X0ImpDRelColNo=2"));   // block 2 starts at column 4
  EXPECT_TRUE(has_line(" MA48D. X0ImpDRelColNo=5"));   // block 1 starts at column 1
  x0impdr.x0impdrelcolno = 0;
}

}  // namespace
