// Tests of the older sparse LU family: analyse, solve and refactorize on seeded matrices, the failure codes, the
// space statistics and retries, and singular matrices with the abort switches off and on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma28ax.hpp"
#include "lu/ma28bx.hpp"
#include "lu/ma28c.hpp"
#include "lu/ma30ax.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using lu_work::view;

// A matrix as a list of entries.
struct Entries {
  std::int32_t n = 0;
  std::vector<float> a;
  std::vector<std::int32_t> irn, icn;
  void add(std::int32_t i, std::int32_t j, float v) {
    irn.push_back(i);
    icn.push_back(j);
    a.push_back(v);
  }
  std::int32_t nz() const { return static_cast<std::int32_t>(a.size()); }
};

// A seeded sparse matrix with a dominant diagonal and about `per_row` off-diagonal entries per row, rows and
// columns shuffled and the entries listed in a shuffled order. Reducible: block lower triangular with `blocks`
// diagonal blocks before the shuffle; each diagonal block (the whole matrix when irreducible) holds a cycle
// through its indices, so that it cannot be split further.
Entries random_matrix(unsigned seed, std::int32_t n, int per_row, bool reducible, int blocks = 4) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-1.0f, 1.0f);
  std::uniform_int_distribution<std::int32_t> idx(1, n);
  std::vector<int> block(static_cast<std::size_t>(n + 1), 0);
  if (reducible)
    for (std::int32_t i = 1; i <= n; ++i) block[i] = (i - 1) * blocks / n;
  std::vector<std::vector<float>> dense(static_cast<std::size_t>(n + 1), std::vector<float>(n + 1, 0.0f));
  for (std::int32_t i = 1; i <= n; ++i)
    for (int t = 0; t < per_row; ++t) {
      const std::int32_t j = idx(gen);
      if (j != i && block[j] <= block[i]) dense[i][j] = val(gen);
    }
  std::int32_t first = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i > first) dense[i][i - 1] = val(gen) + 2.0f;
    if (i == n || block[i + 1] != block[i]) {
      if (i > first) dense[first][i] = val(gen) - 2.0f;
      first = i + 1;
    }
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    float s = 1.0f;
    for (std::int32_t j = 1; j <= n; ++j) s += std::fabs(dense[i][j]);
    dense[i][i] = s;
  }
  std::vector<std::int32_t> pr(static_cast<std::size_t>(n)), pc(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) pr[i] = pc[i] = i + 1;
  std::shuffle(pr.begin(), pr.end(), gen);
  std::shuffle(pc.begin(), pc.end(), gen);
  Entries listed;
  for (std::int32_t i = 1; i <= n; ++i)
    for (std::int32_t j = 1; j <= n; ++j)
      if (dense[i][j] != 0.0f) listed.add(pr[i - 1], pc[j - 1], dense[i][j]);
  std::vector<std::size_t> order(listed.a.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::shuffle(order.begin(), order.end(), gen);
  Entries e;
  e.n = n;
  for (std::size_t k : order) e.add(listed.irn[k], listed.icn[k], listed.a[k]);
  return e;
}

// The arrays of one analyse and what it returned.
struct Factors {
  std::int32_t n = 0, nz = 0, licn = 0, lirn = 0, iflag = 0;
  std::vector<float> a, w;
  std::vector<std::int32_t> irn, icn, ikeep, iw;
  FArrayView<std::int32_t, 2> keep() {
    return FArrayView<std::int32_t, 2>(ikeep.data(), {FBounds{1, n}, FBounds{1, 5}});
  }
};

Factors analyse(const Entries& m, std::int32_t licn, std::int32_t lirn, float u = 0.1f) {
  Factors f;
  f.n = m.n;
  f.nz = m.nz();
  f.licn = licn;
  f.lirn = lirn;
  f.a.assign(static_cast<std::size_t>(std::max({licn, m.nz(), 1})), 0.0f);
  f.icn.assign(static_cast<std::size_t>(std::max({licn, m.nz(), 1})), 0);
  f.irn.assign(static_cast<std::size_t>(std::max({lirn, m.nz(), 1})), 0);
  std::copy(m.a.begin(), m.a.end(), f.a.begin());
  std::copy(m.icn.begin(), m.icn.end(), f.icn.begin());
  std::copy(m.irn.begin(), m.irn.end(), f.irn.begin());
  const std::int32_t n1 = std::max(m.n, 1);
  f.ikeep.assign(static_cast<std::size_t>(5 * n1), 0);
  f.iw.assign(static_cast<std::size_t>(8 * n1), 0);
  f.w.assign(static_cast<std::size_t>(n1 + 1), 123.0f);  // one beyond N, to see that it stays
  ErrorText errmes;
  ma28ax(m.n, m.nz(), view(f.a), licn, view(f.irn), lirn, view(f.icn), u,
         FArrayView<std::int32_t, 2>(f.ikeep.data(), {FBounds{1, n1}, FBounds{1, 5}}),
         FArrayView<std::int32_t, 2>(f.iw.data(), {FBounds{1, n1}, FBounds{1, 8}}), view(f.w), f.iflag, errmes);
  return f;
}

std::vector<float> solve(Factors& f, std::vector<float> b, std::int32_t mtype) {
  std::vector<float> w(static_cast<std::size_t>(f.n));
  ma28c(f.n, view(f.a), f.licn, view(f.icn), f.keep(), view(b), view(w), mtype);
  return b;
}

// max |b - op(A) x| / max (|op(A)| |x|), op(A) = A for mtype 1 and A^T otherwise.
double relative_residual(const Entries& m, const std::vector<float>& x, const std::vector<float>& b, int mtype) {
  std::vector<double> r(b.begin(), b.end()), s(b.size(), 0.0);
  for (std::int32_t k = 0; k < m.nz(); ++k) {
    const std::int32_t i = (mtype == 1 ? m.irn[k] : m.icn[k]) - 1;
    const std::int32_t j = (mtype == 1 ? m.icn[k] : m.irn[k]) - 1;
    r[i] -= static_cast<double>(m.a[k]) * x[j];
    s[i] += std::fabs(static_cast<double>(m.a[k]) * x[j]);
  }
  double rm = 0.0, sm = 0.0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    rm = std::max(rm, std::fabs(r[i]));
    sm = std::max(sm, s[i]);
  }
  return sm > 0.0 ? rm / sm : rm;
}

std::vector<float> seeded_rhs(std::int32_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-10.0f, 10.0f);
  std::vector<float> b(static_cast<std::size_t>(n));
  for (auto& v : b) v = val(gen);
  return b;
}

// A float residual bound that grows with the order.
double bound(std::int32_t n) { return 32.0 * n * std::numeric_limits<float>::epsilon(); }

class Ma28 : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    ma28_records_reset_for_tests();
    bdma28();
    bdma30();
    bdmc19();
    bdmc23();
  }
  void TearDown() override {
    ma28_records_reset_for_tests();
    RunCapture::TearDown();
  }
  // The terminal lines as the routines wrote them (the terminal puts one blank in front of each).
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& l : cap.terminal) out.push_back(!l.empty() && l[0] == ' ' ? l.substr(1) : l);
    return out;
  }
  bool shows(std::string_view text) const {
    for (const auto& l : lines())
      if (l == text) return true;
    return false;
  }
  bool has_line_starting(std::string_view text) const {
    for (const auto& l : lines())
      if (l.rfind(text, 0) == 0) return true;
    return false;
  }
};

struct SolveCase {
  unsigned seed;
  std::int32_t n;
  int per_row;
  bool reducible;
  bool lblock;
};

TEST_F(Ma28, AnalyseAndSolveWithinTheBound) {
  const std::vector<SolveCase> cases = {
      {1, 12, 2, true, true},  {2, 40, 3, true, true},   {3, 40, 3, true, false}, {4, 60, 4, false, true},
      {5, 60, 4, false, false}, {6, 1, 0, false, true},  {7, 25, 6, true, true},  {8, 80, 2, false, true},
  };
  for (const auto& c : cases) {
    for (const std::int32_t mtype : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "seed " << c.seed << " n " << c.n << " lblock " << c.lblock << " mtype "
                                      << mtype);
      bdma28();
      ma28e.lblock = c.lblock;
      const Entries m = random_matrix(c.seed, c.n, c.per_row, c.reducible);
      Factors f = analyse(m, 8 * m.nz() + 20, 4 * m.nz() + 20);
      ASSERT_EQ(f.iflag, 0);
      EXPECT_EQ(ma28f.irank, c.n);
      if (!c.lblock || !c.reducible) { EXPECT_EQ(f.keep()(1, 5), -1); }
      if (c.lblock && c.reducible && c.n > 4) {
        EXPECT_GT(mc23b.num, 1);
        EXPECT_EQ(xqma28a.maxdiagnumrows, mc23b.large);
        EXPECT_EQ(xqma28a.totdiagnumnz, m.nz() - (ma28g.idisp[0] - 1));  // all but the off-diagonal entries
      }
      const auto b = seeded_rhs(c.n, c.seed + 100);
      const auto ipn = f.keep()(c.n, 2);
      const auto x = solve(f, b, mtype);
      EXPECT_EQ(f.keep()(c.n, 2), ipn);  // restored
      EXPECT_LE(relative_residual(m, x, b, mtype), bound(c.n));
      EXPECT_EQ(ma28f.resid, 0.0f);
    }
  }
}

// The refactorize with new values on the analysed pattern gives the solution of the new matrix, the same as a
// fresh analyse of it.
TEST_F(Ma28, RefactorizeReproducesTheSolution) {
  for (const bool reducible : {true, false}) {
    SCOPED_TRACE(reducible);
    const Entries m = random_matrix(11, 50, 3, reducible);
    Factors f = analyse(m, 8 * m.nz(), 4 * m.nz());
    ASSERT_EQ(f.iflag, 0);
    Entries m2 = m;
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> scale(0.5f, 1.5f);
    for (auto& v : m2.a) v *= scale(gen);
    std::copy(m2.a.begin(), m2.a.end(), f.a.begin());
    std::vector<std::int32_t> ivect = m2.irn, jvect = m2.icn, iw(static_cast<std::size_t>(5 * m.n));
    ErrorText errmes;
    std::int32_t iflag = 99;
    const auto icn_before = f.icn;
    const auto keep_before = f.ikeep;
    ma28bx(m.n, m2.nz(), view(f.a), f.licn, view(ivect), view(jvect), view(f.icn), f.keep(),
           FArrayView<std::int32_t, 2>(iw.data(), {FBounds{1, m.n}, FBounds{1, 5}}), view(f.w), iflag, errmes);
    EXPECT_GE(iflag, 0);
    EXPECT_EQ(f.icn, icn_before);
    EXPECT_EQ(f.ikeep, keep_before);
    const auto b = seeded_rhs(m.n, 3);
    const auto x = solve(f, b, 1);
    EXPECT_LE(relative_residual(m2, x, b, 1), bound(m.n));
    const auto xt = solve(f, b, 2);
    EXPECT_LE(relative_residual(m2, xt, b, 2), bound(m.n));
    // A fresh analyse of the new values (it writes the factor positions of its own).
    Factors g = analyse(m2, 8 * m.nz(), 4 * m.nz());
    const auto y = solve(g, b, 1);
    for (std::int32_t i = 0; i < m.n; ++i) EXPECT_NEAR(x[i], y[i], 1e-4f * (1.0f + std::fabs(y[i])));
  }
}

Entries from_dense(const std::vector<std::vector<float>>& rows, bool keep_zeros = false) {
  Entries e;
  e.n = static_cast<std::int32_t>(rows.size());
  for (std::int32_t i = 1; i <= e.n; ++i)
    for (std::int32_t j = 1; j <= e.n; ++j)
      if (keep_zeros || rows[i - 1][j - 1] != 0.0f) e.add(i, j, rows[i - 1][j - 1]);
  return e;
}

Entries drop_zero_entries(Entries e, const std::vector<std::pair<std::int32_t, std::int32_t>>& keep_zero = {}) {
  Entries out;
  out.n = e.n;
  for (std::int32_t k = 0; k < e.nz(); ++k) {
    const bool kept = std::find(keep_zero.begin(), keep_zero.end(), std::make_pair(e.irn[k], e.icn[k])) !=
                      keep_zero.end();
    if (e.a[k] != 0.0f || kept) out.add(e.irn[k], e.icn[k], e.a[k]);
  }
  return out;
}

struct SizeCase {
  std::int32_t n, nz, licn, lirn, iflag;
  std::string line;
};

TEST_F(Ma28, SizeChecksInOrder) {
  const std::vector<SizeCase> cases = {
      {0, 1, 5, 5, -8, " Error return from MA28A because    N OUT OF RANGE =          0"},
      {2, 0, 0, 0, -9, " Error return from MA28A because    NZ NON POSITIVE =          0"},
      {2, 3, 2, 5, -10, " Error return from MA28A because    LICN TOO SMALL =          2"},
      {2, 3, 5, 2, -11, " Error return from MA28A because    LIRN TOO SMALL =          2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iflag);
    cap.terminal.clear();
    Entries m;
    m.n = c.n;
    for (std::int32_t k = 0; k < c.nz; ++k) m.add(1, 1, 1.0f);
    const Factors f = analyse(m, c.licn, c.lirn);
    EXPECT_EQ(f.iflag, c.iflag);
    EXPECT_EQ(lines(), std::vector<std::string>{c.line});
  }
}

TEST_F(Ma28, IndicesOutOfRangeAreAllReported) {
  Entries m = from_dense({{1, 2}, {3, 4}});
  m.irn[1] = 0;
  m.icn[3] = 3;
  const Factors f = analyse(m, 20, 20);
  EXPECT_EQ(f.iflag, -12);
  const std::vector<std::string> want = {"",
                                         " Error return from MA28A because indices found out of range.",
                                         " ",
                                         " Element number 2 with value 2.000000 is out of range with",
                                         "  indices 0 and 2.",
                                         " Element number 4 with value 4.000000 is out of range with",
                                         "  indices 2 and 3."};
  EXPECT_EQ(lines(), want);
}

TEST_F(Ma28, DuplicatesAreSummed) {
  Entries m = from_dense({{4, 0, 1}, {0, 5, 1}, {1, 0, 6}});
  m.add(2, 3, 2.0f);
  m.add(2, 3, 4.0f);
  Factors f = analyse(m, 60, 60);
  EXPECT_EQ(f.iflag, -14);
  int dup_lines = 0;
  for (const auto& l : lines()) dup_lines += l.rfind(" Duplicate element in position 2, 3 with value", 0) == 0;
  EXPECT_EQ(dup_lines, 2);
  EXPECT_TRUE(has_line_starting(" Duplicate element in position 2, 3 with value 2.0"));
  EXPECT_TRUE(has_line_starting(" Duplicate element in position 2, 3 with value 4.0"));
  const auto b = seeded_rhs(3, 9);
  const auto x = solve(f, b, 1);
  EXPECT_LE(relative_residual(m, x, b, 1), bound(3));  // the residual of the listed entries: their sum is used
}

TEST_F(Ma28, OrderOneMatrix) {
  Entries m = from_dense({{-3}});
  Factors f = analyse(m, 5, 5);
  EXPECT_EQ(f.iflag, 0);
  EXPECT_EQ(f.w[0], 3.0f);    // no growth term, plus the largest modulus
  EXPECT_EQ(f.w[1], 123.0f);  // W(2) is not written for N = 1
  const auto x = solve(f, {6.0f}, 1);
  EXPECT_EQ(x[0], -2.0f);
}

// The analyse records the space it needed: a little less fails with the kernel's lines, the amount itself
// succeeds.
TEST_F(Ma28, SpaceTooSmallThenRetryAtTheMinimum) {
  const Entries m = random_matrix(21, 60, 5, false);
  const Factors big = analyse(m, 20 * m.nz(), 20 * m.nz());
  ASSERT_EQ(big.iflag, 0);
  const std::int32_t minicn = ma28f.minicn, minirn = ma28f.minirn;
  ASSERT_GT(minicn, m.nz());
  ASSERT_GT(minirn, m.nz());

  // The largest too small LICN, and the largest too small LIRN.
  Factors f;
  std::int32_t licn = minicn;
  do {
    cap.terminal.clear();
    f = analyse(m, --licn, 20 * m.nz());
  } while (f.iflag == 0 && licn > m.nz());
  EXPECT_EQ(f.iflag, -5);
  EXPECT_TRUE(shows(" LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE"));
  EXPECT_TRUE(shows(" ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH"));
  EXPECT_TRUE(has_line_starting(" AT STAGE "));
  EXPECT_TRUE(shows(" Error return from MA28A because    ERROR RETURN FROM MA30A/AD"));
  EXPECT_GT(ma28f.icncp, 0);
  EXPECT_LE(ma28f.minicn, minicn);  // what was measured up to the stop

  std::int32_t lirn = minirn;
  do {
    cap.terminal.clear();
    f = analyse(m, 20 * m.nz(), --lirn);
  } while (f.iflag == 0 && lirn > m.nz());
  EXPECT_EQ(f.iflag, -3);
  EXPECT_TRUE(shows(" ERROR RETURN FROM MA30A/AD BECAUSE LIRN NOT BIG ENOUGH"));
  EXPECT_TRUE(has_line_starting(" AT STAGE "));
  EXPECT_GT(ma28f.irncp, 0);
  EXPECT_LE(ma28f.minirn, minirn);

  cap.terminal.clear();
  f = analyse(m, minicn, minirn);
  EXPECT_EQ(f.iflag, 0);
  const auto b = seeded_rhs(m.n, 4);
  EXPECT_LE(relative_residual(m, solve(f, b, 1), b, 1), bound(m.n));
}

// Without the third abort switch the analyse gives up the factors and goes on measuring: the space it reports
// then lets a second analyse succeed.
TEST_F(Ma28, GivingUpTheFactorsMeasuresTheSpace) {
  const Entries m = random_matrix(22, 50, 5, false);
  analyse(m, 20 * m.nz(), 20 * m.nz());
  const std::int32_t need = ma28f.minicn;
  bdma30();
  ma30e.abort3 = false;
  cap.terminal.clear();
  const Factors f = analyse(m, need - 10, 20 * m.nz());
  EXPECT_EQ(f.iflag, -5);
  EXPECT_TRUE(shows(" LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE"));
  EXPECT_FALSE(shows(" ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH"));
  EXPECT_GE(ma28f.minicn, need);

  // With hardly any room the row store stays too small even after the factors are given up.
  cap.terminal.clear();
  EXPECT_EQ(analyse(m, m.nz() + 4, 20 * m.nz()).iflag, -4);
  EXPECT_TRUE(shows(" ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH"));
  EXPECT_TRUE(has_line_starting(" AT STAGE "));
}

// The kernel called directly on one full block of order 2 held in positions 5..8 of A/ICN.
struct KernelCall {
  std::vector<std::int32_t> icn = {0, 0, 0, 0, 1, 2, 1, 2}, lenr = {2, 2}, lenrl = {0, 0}, idisp = {1, 5},
                            ip = {1, 2}, iq = {1, 2}, irn, work = std::vector<std::int32_t>(16, 0);
  std::vector<float> a = {0, 0, 0, 0, 4, 1, 1, 3};
  std::int32_t iflag = 99;
  void run(std::int32_t lirn, float& u) {
    irn.assign(static_cast<std::size_t>(std::max(lirn, 1)), 0);
    ErrorText errmes;
    auto col = [&](int k) { return lu_work::tail(view(work), 2 * k + 1, 2); };
    ma30ax(2, view(icn), view(a), 8, view(lenr), view(lenrl), view(idisp), view(ip), view(iq), view(irn), lirn,
           col(0), col(1), col(2), col(3), col(4), col(5), col(6), col(7), u, iflag, errmes);
  }
};

TEST_F(Ma28, KernelLirnBelowTheBlockFailsAtStageZero) {
  KernelCall k;
  float u = 0.1f;
  bdma30();
  k.run(3, u);
  EXPECT_EQ(k.iflag, -3);
  const std::vector<std::string> want = {" ERROR RETURN FROM MA30A/AD BECAUSE LIRN NOT BIG ENOUGH",
                                         " AT STAGE     0 IN BLOCK     1 WITH FIRST ROW     1 AND LAST ROW     2",
                                         " TO CONTINUE SET LIRN TO AT LEAST        4"};
  EXPECT_EQ(lines(), want);
  EXPECT_EQ(ma30f.minirn, 4);
}

TEST_F(Ma28, KernelThresholdIsBroughtIntoRange) {
  bdma30();
  for (const auto& [given, used] : std::vector<std::pair<float, float>>{
           {1.5f, 0.9999f}, {-0.1f, 0.0f}, {0.5f, 0.5f}, {std::numeric_limits<float>::quiet_NaN(), 0.9999f}}) {
    SCOPED_TRACE(given);
    KernelCall k;
    float u = given;
    k.run(8, u);
    EXPECT_EQ(u, used);
    EXPECT_EQ(k.iflag, 0);
    EXPECT_EQ(ma30f.irank, 2);
  }
}

struct SingularCase {
  std::string name;
  std::vector<std::vector<float>> rows;
  std::vector<std::pair<std::int32_t, std::int32_t>> zeros_kept;  // zero entries that are part of the pattern
  bool lblock, abort1, abort2;
  std::int32_t iflag, irank, negative_iq;
  std::vector<std::string> lines;
  std::vector<float> consistent_b, inconsistent_b;
};

TEST_F(Ma28, SingularMatrices) {
  const std::vector<std::vector<float>> structural = {{1, 0, 0}, {2, 0, 0}, {0, 1, 1}};
  const std::vector<std::vector<float>> numerical = {{1, 2, 0}, {2, 4, 0}, {0, 0, 1}};
  const std::string ma30 = " Error return from MA28A because    ERROR RETURN FROM MA30A/AD";
  const std::vector<SingularCase> cases = {
      {"structural, block split stops", structural, {}, true, true, true, -1, 0, 0,
       {"Error return from MC23A since  MATRIX IS STRUCTURALLY SINGULAR, RANK =      2",
        " Error return from MA28A because    ERROR RETURN FROM MC23A/AD"},
       {}, {}},
      {"structural, kernel stops", structural, {}, false, true, true, -1, 0, 0,
       {" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS STRUCTURALLY SINGULAR", ma30}, {}, {}},
      {"structural, going on in blocks", structural, {}, true, false, true, 1, 2, 1, {}, {1, 2, 2}, {1, 3, 2}},
      {"structural, going on in one block", structural, {}, false, false, true, 1, 2, 1, {}, {1, 2, 2}, {1, 3, 2}},
      {"numerical, stops", numerical, {}, true, true, true, -2, 0, 0,
       {" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR", ma30}, {}, {}},
      {"numerical, going on", numerical, {}, true, true, false, 2, 2, 1, {}, {3, 6, 1}, {3, 7, 1}},
      {"zero diagonal of order 2, stops", {{0, 0}, {0, 0}}, {{1, 1}, {2, 2}}, true, true, true, -2, 0, 0,
       {" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR", ma30}, {}, {}},
      {"zero diagonal of order 2, going on", {{0, 0}, {0, 0}}, {{1, 1}, {2, 2}}, true, true, false, 2, 0, 2, {},
       {0, 0}, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bdma28();
    ma28e.lblock = c.lblock;
    ma28f.abort1 = c.abort1;
    ma28f.abort2 = c.abort2;
    cap.terminal.clear();
    const Entries m = drop_zero_entries(from_dense(c.rows, true), c.zeros_kept);
    Factors f = analyse(m, 40, 40);
    EXPECT_EQ(f.iflag, c.iflag);
    if (f.iflag < 0) {
      EXPECT_EQ(lines(), c.lines);
      continue;
    }
    EXPECT_EQ(ma28f.irank, c.irank);
    int negative = 0;
    for (std::int32_t i = 1; i <= m.n; ++i) negative += f.keep()(i, 3) < 0;
    EXPECT_EQ(negative, c.negative_iq);
    const auto x = solve(f, c.consistent_b, 1);
    EXPECT_EQ(ma28f.resid, 0.0f);
    EXPECT_LE(relative_residual(m, x, c.consistent_b, 1), bound(m.n));
    solve(f, c.inconsistent_b, 1);
    EXPECT_GT(ma28f.resid, 0.0f);
    // The transposed solve of the same factors is consistent for A^T x = A^T y.
    std::vector<float> y(static_cast<std::size_t>(m.n), 1.0f), bt(static_cast<std::size_t>(m.n), 0.0f);
    for (std::int32_t k = 0; k < m.nz(); ++k) bt[m.icn[k] - 1] += m.a[k] * y[m.irn[k] - 1];
    const auto xt = solve(f, bt, 2);
    EXPECT_EQ(ma28f.resid, 0.0f);
    EXPECT_LE(relative_residual(m, xt, bt, 2), bound(m.n));
  }
}

class Ma28Refactorize : public Ma28 {
 protected:
  // Analyses rows, then refactorizes with the entries given; returns IFLAG of the refactorize.
  std::int32_t refactorize(Factors& f, const Entries& fresh) {
    std::copy(fresh.a.begin(), fresh.a.end(), f.a.begin());
    std::vector<std::int32_t> ivect = fresh.irn, jvect = fresh.icn, iw(static_cast<std::size_t>(5 * f.n));
    ErrorText errmes;
    std::int32_t iflag = 99;
    cap.terminal.clear();
    ma28bx(f.n, fresh.nz(), view(f.a), f.licn, view(ivect), view(jvect), view(f.icn), f.keep(),
           FArrayView<std::int32_t, 2>(iw.data(), {FBounds{1, f.n}, FBounds{1, 5}}), view(f.w), iflag, errmes);
    return iflag;
  }
};

TEST_F(Ma28Refactorize, FailureCodesAndWarnings) {
  // Two blocks: {1} then {2, 3}; entry (2,3) is fill-free, (3,1) lies in the lower off-diagonal block.
  const Entries m = from_dense({{2, 0, 0}, {1, 3, 1}, {1, 1, 4}});
  {
    SCOPED_TRACE("same values");
    Factors f = analyse(m, 40, 40);
    ASSERT_EQ(f.iflag, 0);
    EXPECT_EQ(refactorize(f, m), 0);
    const auto b = seeded_rhs(3, 1);
    EXPECT_LE(relative_residual(m, solve(f, b, 1), b, 1), bound(3));
  }
  {
    SCOPED_TRACE("a value in the zero upper off-diagonal block");
    Factors f = analyse(m, 40, 40);
    Entries bad = m;
    bad.add(1, 2, 1.0f);
    EXPECT_EQ(refactorize(f, bad), -13);
    EXPECT_TRUE(shows(" (Is nonzero 1, 2 in zero off-diagonal block.)"));
  }
  {
    SCOPED_TRACE("a value outside the factor pattern");
    // One block holding the cycle 1 -> 2 -> 3 -> 1; (1,3) is neither an entry nor a fill-in.
    const Entries cycle = from_dense({{4, 1, 0}, {0, 4, 1}, {1, 0, 4}});
    Factors f = analyse(cycle, 40, 40);
    ASSERT_EQ(f.iflag, 0);
    Entries bad = cycle;
    bad.add(1, 3, 1.0f);
    EXPECT_EQ(refactorize(f, bad), -13);
    EXPECT_TRUE(shows(" (Element 1, 3 was not in L/U pattern.)"));
    // (3,2) is a fill-in: a value there is accepted.
    Entries fill = cycle;
    fill.add(3, 2, 0.5f);
    EXPECT_EQ(refactorize(f, fill), 0);
    const auto b = seeded_rhs(3, 7);
    EXPECT_LE(relative_residual(fill, solve(f, b, 1), b, 1), bound(3));
  }
  {
    SCOPED_TRACE("an index out of range");
    Factors f = analyse(m, 40, 40);
    Entries bad = m;
    bad.irn[0] = 4;
    EXPECT_EQ(refactorize(f, bad), -12);
    EXPECT_TRUE(shows("  indices 4, 1 which are out of range."));
  }
  {
    SCOPED_TRACE("a zero pivot");
    const Entries full = from_dense({{1, 1}, {1, 2}});
    Factors f = analyse(full, 20, 20);
    ASSERT_EQ(f.iflag, 0);
    EXPECT_EQ(refactorize(f, from_dense({{1, 1}, {1, 1}})), -2);
    EXPECT_TRUE(has_line_starting(" (Cannot reuse pivots - singularity detected by MA30B in row "));
  }
  {
    SCOPED_TRACE("duplicates and a missing value");
    Factors f = analyse(m, 40, 40);
    Entries d;
    d.n = 3;
    for (std::int32_t k = 0; k < m.nz(); ++k)
      if (!(m.irn[k] == 3 && m.icn[k] == 1)) d.add(m.irn[k], m.icn[k], m.a[k]);
    d.add(2, 2, 1.0f);  // (2,2) becomes 4
    EXPECT_EQ(refactorize(f, d), -14);
    const Entries want = from_dense({{2, 0, 0}, {1, 4, 1}, {0, 1, 4}});
    const auto b = seeded_rhs(3, 2);
    EXPECT_LE(relative_residual(want, solve(f, b, 1), b, 1), bound(3));
  }
  {
    SCOPED_TRACE("a small pivot, and the ratio test switched off");
    const Entries band = from_dense({{1, 1, 0}, {1, 2, 1}, {0, 1, 3}});
    Factors f = analyse(band, 40, 40);
    const Entries tiny = from_dense({{1, 1, 0}, {1, 1.00001f, 1}, {0, 1, 3}});
    const std::int32_t iflag = refactorize(f, tiny);
    EXPECT_EQ(iflag, 2);
    EXPECT_LT(ma28f.rmin, ma28f.eps);
    ma28f.eps = 2.0f;
    EXPECT_EQ(refactorize(f, tiny), 0);
    EXPECT_EQ(ma28f.rmin, 2.0f);
  }
  {
    SCOPED_TRACE("sizes");
    Factors f = analyse(m, 40, 40);
    std::vector<std::int32_t> v(20, 1), iw(20);
    ErrorText errmes;
    std::int32_t iflag = 0;
    auto keep = f.keep();
    FArrayView<std::int32_t, 2> w2(iw.data(), {FBounds{1, 3}, FBounds{1, 5}});
    ma28bx(0, 3, view(f.a), 40, view(v), view(v), view(f.icn), keep, w2, view(f.w), iflag, errmes);
    EXPECT_EQ(iflag, -11);
    ma28bx(3, 0, view(f.a), 40, view(v), view(v), view(f.icn), keep, w2, view(f.w), iflag, errmes);
    EXPECT_EQ(iflag, -10);
    ma28bx(3, 41, view(f.a), 40, view(v), view(v), view(f.icn), keep, w2, view(f.w), iflag, errmes);
    EXPECT_EQ(iflag, -9);
  }
}

TEST_F(Ma28Refactorize, RefusedAfterAnAnalyseThatDropped) {
  ma28h.tol = 0.01f;
  // The update of (2,2) gives 1.001 - 1 * 1 = 0.001 (below TOL), which is dropped.
  const Entries m = from_dense({{1, 1, 0}, {1, 1.001f, 1}, {0, 1, 3}});
  Factors f = analyse(m, 40, 40);
  ASSERT_GE(f.iflag, 0);
  ASSERT_EQ(ma28h.ndrop, 1);
  EXPECT_EQ(refactorize(f, m), -15);
  const std::vector<std::string> want = {"", " Error return from MA28B with IFLAG -15.",
                                         " 1 entries dropped from structure by MA28A."};
  EXPECT_EQ(lines(), want);
}

// A lower triangular matrix with a full diagonal splits into N blocks of order 1. The split packs the front
// part when the two parts would meet: NZ + 3 positions (room for the longest row) suffice although four
// diagonal entries move; with no free position at all (LICN = NZ) the split reports LICN too small.
TEST_F(Ma28, LowerTriangularSplitPacksTheFront) {
  const Entries m = from_dense({{2, 0, 0, 0}, {1, 3, 0, 0}, {0, 1, 4, 0}, {5, 0, 1, 6}});
  cap.terminal.clear();
  EXPECT_EQ(analyse(m, m.nz(), m.nz()).iflag, -7);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Error return from MC23A since  LICN NOT BIG ENOUGH INCREASE BY      4",
                                               " Error return from MA28A because    ERROR RETURN FROM MC23A/AD"}));
  Factors f = analyse(m, m.nz() + 3, m.nz());
  ASSERT_EQ(f.iflag, 0);
  EXPECT_EQ(mc23b.num, 4);
  EXPECT_EQ(mc23b.large, 1);
  for (std::int32_t i = 1; i <= 4; ++i) EXPECT_EQ(f.keep()(i, 1), 1);  // one factor entry per row
  for (const std::int32_t mtype : {1, 2}) {
    const auto b = seeded_rhs(4, 8);
    EXPECT_LE(relative_residual(m, solve(f, b, mtype), b, mtype), bound(4));
  }
}

// After a structurally singular stop in the block split, the transversal's work column IW(.,6) lists the
// columns left unmatched and IKEEP(.,2) gives, for every column, the row placed there (unmatched rows fill
// unmatched columns in increasing order).
TEST_F(Ma28, StructuralSingularityLeavesTheUnmatchedColumns) {
  // Row 2 has only column 1, which row 1 holds; column 3 is reached by row 3 only, which takes column 2 first.
  const Entries m = from_dense({{1, 0, 0}, {2, 0, 0}, {0, 1, 1}, });
  Factors f = analyse(m, 40, 40);
  ASSERT_EQ(f.iflag, -1);
  EXPECT_EQ(mc23b.numnz, 2);
  const std::int32_t n = 3;
  EXPECT_EQ(f.iw[static_cast<std::size_t>(5 * n)], 3);  // IW(5N+1) = IW(1,6): the unmatched column
  EXPECT_EQ(f.keep()(3, 2), 2);                         // IKEEP(3,2) = IKEEP(N+3): the unmatched row
  EXPECT_EQ(f.keep()(1, 2), 1);
  EXPECT_EQ(f.keep()(2, 2), 3);
}

// Equal Markowitz costs: with the default search limit the first candidate found is kept; with NSRCH <= N+1
// the one with the larger ratio to its row's largest entry wins.
TEST_F(Ma28, KernelTieBreak) {
  for (const auto& [nsrch, first_column] : std::vector<std::pair<std::int32_t, std::int32_t>>{{32768, 1}, {3, 2}}) {
    SCOPED_TRACE(nsrch);
    bdma30();
    ma30i.nsrch = nsrch;
    KernelCall k;
    k.a = {0, 0, 0, 0, 1, 4, 4, 1};
    float u = 0.1f;
    k.run(8, u);
    EXPECT_EQ(k.iflag, 0);
    EXPECT_EQ(k.iq[0], first_column);
  }
}

// The resets put the controls back and leave the results of the last use.
TEST_F(Ma28, ResetsKeepTheResults) {
  ma28f.rmin = 0.25f;
  ma28f.resid = 3.0f;
  ma28f.minicn = 77;
  ma28f.eps = 0.5f;
  ma28h.nsrch = 4;
  ma30e.abort3 = false;
  mc23b.abort = true;
  mc23b.num = 5;
  mc19b.ifail = 3;
  bdma28();
  bdma30();
  bdmc19();
  bdmc23();
  EXPECT_EQ(ma28f.rmin, 0.25f);
  EXPECT_EQ(ma28f.resid, 3.0f);
  EXPECT_EQ(ma28f.minicn, 77);
  EXPECT_EQ(mc23b.num, 5);
  EXPECT_EQ(mc19b.ifail, 3);
  EXPECT_EQ(ma28f.eps, 1.0e-4f);
  EXPECT_EQ(ma28h.nsrch, 32768);
  EXPECT_TRUE(ma30e.abort3);
  EXPECT_FALSE(mc23b.abort);
  EXPECT_EQ(ma28h.maxit, 16);
  EXPECT_EQ(ma28h.cgce, 0.5f);
  EXPECT_TRUE(ma28e.lblock && ma28e.grow && ma28h.lbig);
}

// Many seeded matrices under every search setting (column lists kept or not, a short search limit), two
// thresholds, and the stores held at the least space the analyse reported, so that both are compressed often:
// every solve stays within the bound.
TEST_F(Ma28, SearchSettingsAndTightStores) {
  for (unsigned seed = 30; seed < 42; ++seed)
    for (const std::int32_t nsrch : {32768, 6, 1})
      for (const float u : {0.1f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " nsrch " << nsrch << " u " << u);
        bdma28();
        ma28h.nsrch = nsrch;
        const Entries m = random_matrix(seed, 20 + static_cast<std::int32_t>(seed % 5) * 10, 3 + seed % 3, seed % 2);
        Factors ample = analyse(m, 30 * m.nz(), 30 * m.nz(), u);
        ASSERT_EQ(ample.iflag, 0);
        const float growth = ample.w[0] / ma28h.themax;
        const auto b = seeded_rhs(m.n, seed);
        const auto x1 = solve(ample, b, 1), x2 = solve(ample, b, 2);
        const std::int32_t licn = ma28f.minicn, lirn = ma28f.minirn;
        Factors f = analyse(m, licn, lirn, u);
        ASSERT_EQ(f.iflag, 0);
        // The pivots do not depend on where the stores keep their entries: the same solutions, bit for bit.
        EXPECT_EQ(solve(f, b, 1), x1);
        EXPECT_EQ(solve(f, b, 2), x2);
        EXPECT_LE(relative_residual(m, x1, b, 1), bound(m.n) * std::max(1.0f, growth)) << growth;
        EXPECT_LE(relative_residual(m, x2, b, 2), bound(m.n) * std::max(1.0f, growth)) << growth;
      }
}

// A drop tolerance removes small updated entries (counted in NDROP) and the factors still solve the matrix
// approximately.
TEST_F(Ma28, DropTolerance) {
  const Entries m = random_matrix(50, 60, 4, false);
  ma28h.tol = 0.05f;
  Factors f = analyse(m, 20 * m.nz(), 20 * m.nz());
  ASSERT_GE(f.iflag, 0);
  EXPECT_GT(ma28h.ndrop, 0);
  const auto b = seeded_rhs(m.n, 5);
  EXPECT_LE(relative_residual(m, solve(f, b, 1), b, 1), 0.05);
}

}  // namespace
