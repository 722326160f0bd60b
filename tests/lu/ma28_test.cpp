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
  f.a.assign(static_cast<std::size_t>(std::max(licn, 1)), 0.0f);
  f.icn.assign(static_cast<std::size_t>(std::max(licn, 1)), 0);
  f.irn.assign(static_cast<std::size_t>(std::max(lirn, 1)), 0);
  std::copy(m.a.begin(), m.a.end(), f.a.begin());
  std::copy(m.icn.begin(), m.icn.end(), f.icn.begin());
  std::copy(m.irn.begin(), m.irn.end(), f.irn.begin());
  const std::int32_t n1 = std::max(m.n, 1);
  f.ikeep.assign(static_cast<std::size_t>(5 * n1), 0);
  f.iw.assign(static_cast<std::size_t>(8 * n1), 0);
  f.w.assign(static_cast<std::size_t>(n1), 0.0f);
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
  bool has_line_starting(std::string_view text) const {
    for (const auto& l : cap.terminal)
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
      if (c.lblock && c.reducible && c.n > 4) { EXPECT_GT(mc23b.num, 1); }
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

}  // namespace
