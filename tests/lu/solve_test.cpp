// Tests of the step solve: the residual check over its three matrix layouts and its warnings, the
// refinement's NBAD rule, the refinement on factorised systems, and the accuracy warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "base/containers/kq_dicts.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma28ax.hpp"
#include "lu/solve_records.hpp"
#include "lu/step_solve.hpp"
#include "lu/wqrsid.hpp"
#include "lu/ma48_record.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/lu/ma48_layout.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using lu_work::view;

template <typename T>
FArrayView<const T, 1> cview(const std::vector<T>& x) {
  return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}

// A square matrix as entries (row, column, value), 1-based.
struct Matrix {
  std::int32_t n = 0;
  std::vector<std::int32_t> row, col;
  std::vector<float> val;
  void add(std::int32_t i, std::int32_t j, float v) {
    row.push_back(i);
    col.push_back(j);
    val.push_back(v);
  }
  std::int32_t nz() const { return static_cast<std::int32_t>(val.size()); }
};

// A seeded diagonally dominant sparse matrix.
Matrix seeded_matrix(unsigned seed, std::int32_t n, int per_row) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> v(-1.0f, 1.0f);
  std::uniform_int_distribution<std::int32_t> idx(1, n);
  Matrix m;
  m.n = n;
  for (std::int32_t i = 1; i <= n; ++i) {
    std::vector<std::int32_t> used{i};
    float s = 1.0f;
    for (int t = 0; t < per_row; ++t) {
      const std::int32_t j = idx(gen);
      if (std::find(used.begin(), used.end(), j) != used.end()) continue;
      used.push_back(j);
      const float a = v(gen);
      s += std::fabs(a);
      m.add(i, j, a);
    }
    m.add(i, i, s);
  }
  return m;
}

// The matrix in one of the residual check's layouts.
struct Layout {
  bool use48 = false, transposed = false;
  std::int32_t lhsst = 1;
  std::vector<float> coef;
  std::vector<std::int32_t> colv, rowv, keep;
};

Layout coordinate(const Matrix& m) {
  Layout l;
  l.lhsst = 3;  // the entries need not start at the first position
  l.coef.assign(2, 99.0f);
  l.colv.assign(2, 1);
  for (std::int32_t k = 0; k < m.nz(); ++k) {
    l.coef.push_back(m.val[k]);
    l.colv.push_back(m.col[k]);
    l.rowv.push_back(m.row[k]);
  }
  return l;
}

// The MA48 column layout (of A, or of A^T when transposed) with shuffled row and column permutations; each
// stored column's entries are split between its two stretches.
Layout ma48_layout(const Matrix& m, bool transposed, unsigned seed) {
  const std::int32_t n = m.n;
  std::mt19937 gen(seed);
  std::vector<std::int32_t> rp(n), cp(n);  // rp[i-1]: stored row of row i; cp[j-1]: column of stored column j
  for (std::int32_t i = 0; i < n; ++i) rp[i] = cp[i] = i + 1;
  std::shuffle(rp.begin(), rp.end(), gen);
  std::shuffle(cp.begin(), cp.end(), gen);
  Layout l;
  l.use48 = true;
  l.transposed = transposed;
  l.keep.assign(static_cast<std::size_t>(10 * n + 7), 0);
  auto K = [&](std::int32_t p) -> std::int32_t& { return l.keep[static_cast<std::size_t>(p - 1)]; };
  // Stored matrix S: for A, S(r, j) = A(i, cp(j)) with r = rp(i); for A^T, stored column j is equation cp(j)
  // and a stored row r stands for the column c of A with rp(c) = r.
  for (std::int32_t i = 1; i <= n; ++i) K(i) = rp[i - 1];
  for (std::int32_t j = 1; j <= n; ++j) K(n + j) = cp[j - 1];
  std::vector<std::vector<std::pair<std::int32_t, float>>> stored(n + 1);
  for (std::int32_t k = 0; k < m.nz(); ++k) {
    const std::int32_t i = m.row[k], c = m.col[k];
    const std::int32_t scol = transposed ? static_cast<std::int32_t>(std::find(cp.begin(), cp.end(), i) - cp.begin()) + 1
                                         : static_cast<std::int32_t>(std::find(cp.begin(), cp.end(), c) - cp.begin()) + 1;
    const std::int32_t srow = transposed ? rp[c - 1] : rp[i - 1];
    stored[scol].push_back({srow, m.val[k]});
  }
  std::vector<std::vector<std::pair<std::int32_t, float>>> first(n + 1), second(n + 1);
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::size_t half = stored[j].size() / 2;
    first[j].assign(stored[j].begin(), stored[j].begin() + static_cast<std::ptrdiff_t>(half));
    second[j].assign(stored[j].begin() + static_cast<std::ptrdiff_t>(half), stored[j].end());
  }
  auto place = [&](auto& part, std::int32_t base) {
    for (std::int32_t j = 1; j <= n; ++j) {
      K(base + j) = static_cast<std::int32_t>(l.coef.size()) + 1;
      for (auto [r, v] : part[j]) {
        l.coef.push_back(v);
        l.rowv.push_back(r);
      }
    }
    K(base + n + 1) = static_cast<std::int32_t>(l.coef.size()) + 1;
  };
  place(first, 4 * n);
  place(second, 5 * n + 1);
  l.colv.assign(1, 0);
  return l;
}

struct Check {
  std::vector<float> resid, lhsabv, mxsleq;
  std::vector<double> lhsval;
  double sum = 0.0, max = 0.0;
  ErrorText errmes;
};

Check run_check(const Layout& l, std::int32_t n, std::int32_t nz, const std::vector<float>& rhs,
                const std::vector<float>& x, bool warn, std::int32_t debg10 = 0) {
  Check c;
  c.resid.assign(n, 0.0f);
  c.lhsabv.assign(n, -1.0f);
  c.mxsleq.assign(n, -1.0f);
  c.lhsval.assign(n, -1.0);
  lu_solve::wqrsid(n, l.lhsst, nz, warn, "Cumulative solution", static_cast<std::int32_t>(l.coef.size()),
                   cview(l.coef), static_cast<std::int32_t>(l.colv.size()), cview(l.colv),
                   static_cast<std::int32_t>(l.rowv.size()), cview(l.rowv), cview(rhs), cview(x), view(c.resid),
                   false, 0, true, "    ", view(c.lhsval), view(c.lhsabv), view(c.mxsleq), debg10, l.use48,
                   static_cast<std::int32_t>(l.keep.size()),
                   l.keep.empty() ? FArrayView<const std::int32_t, 1>() : cview(l.keep), l.transposed, c.sum, c.max,
                   c.errmes);
  return c;
}

std::int32_t accuracy_count() {
  return kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("accuracy"), 0);
}

class Solve : public test_support::RunCapture {
 protected:
  // No equation tables here: rows are named by the equations-matrix default ("number i").
  void SetUp() override {
    RunCapture::SetUp();
    lu_hooks::kqeqn1 = &lu_hooks::default_kqeqn1;
    lu_hooks::eqdvlh = &lu_hooks::default_eqdvlh;
    lu_hooks::eqrcz2 = &lu_hooks::default_eqrcz2;
  }
  void TearDown() override {
    vqinc1::endcmp.deallocate();
    vqinc1::cvctp.deallocate();
    vqinc1::cvcnam.deallocate();
    vqinc5::itrefaccwarnvalues.deallocate();
    RunCapture::TearDown();
  }
  std::string all_text() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  static std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
};

TEST_F(Solve, ThreeLayoutsGiveTheSameRowSums) {
  const Matrix m = seeded_matrix(7, 40, 4);
  std::vector<float> x(40), rhs(40);
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> v(-2.0f, 2.0f);
  for (auto& e : x) e = v(gen);
  for (auto& e : rhs) e = v(gen);
  const Check ref = run_check(coordinate(m), 40, m.nz(), rhs, x, false);
  for (const bool transposed : {false, true}) {
    SCOPED_TRACE(transposed ? "transposed" : "column");
    const Check c = run_check(ma48_layout(m, transposed, 11), 40, 0, rhs, x, false);
    for (std::int32_t i = 0; i < 40; ++i) {
      EXPECT_NEAR(c.lhsval[i], ref.lhsval[i], 1e-12 * (1.0 + std::fabs(ref.lhsval[i])));
      EXPECT_NEAR(c.lhsabv[i], ref.lhsabv[i], 1e-5f * ref.lhsabv[i]);
      EXPECT_EQ(c.mxsleq[i], ref.mxsleq[i]);
    }
    EXPECT_NEAR(c.sum, ref.sum, 1e-6 * ref.sum);  // residuals are rounded to single precision
  }
  // mxsleq is the signed largest value: an equation whose variables are all negative has 0.
  EXPECT_GE(*std::min_element(ref.mxsleq.begin(), ref.mxsleq.end()), 0.0f);
}

// The MA48 column layout sums each equation's terms in the order of its stored entries (stored column by stored
// column, each column's two stretches in turn), bit for bit: on values over sixteen orders of magnitude another
// order gives other sums, which the second half of the test makes sure of.
TEST_F(Solve, Ma48LayoutSumsInTheStoredOrder) {
  Matrix m = seeded_matrix(9, 60, 5);
  for (std::int32_t k = 0; k < m.nz(); ++k) m.val[k] *= std::pow(10.0f, static_cast<float>(k % 17 - 8));
  std::vector<float> x(60), rhs(60, 0.0f);
  for (std::int32_t i = 0; i < 60; ++i) x[i] = (i % 3 == 0 ? -1.0f : 1.0f) * std::pow(10.0f, static_cast<float>(i % 5 - 2));
  const Layout l = ma48_layout(m, false, 13);
  const std::int32_t n = 60;
  auto K = [&](std::int32_t p) { return l.keep[static_cast<std::size_t>(p - 1)]; };
  std::vector<std::int32_t> eq_of_row(n + 1);
  for (std::int32_t i = 1; i <= n; ++i) eq_of_row[K(i)] = i;
  // The terms of each equation in the stored order.
  std::vector<std::vector<std::pair<float, float>>> terms(n + 1);  // (coefficient, value of its variable)
  for (std::int32_t j = 1; j <= n; ++j) {
    const float xj = x[K(n + j) - 1];
    for (const std::int32_t base : {4 * n + j, 5 * n + 1 + j})
      for (std::int32_t k = K(base); k < K(base + 1); ++k) terms[eq_of_row[l.rowv[k - 1]]].push_back({l.coef[k - 1], xj});
  }
  const Check c = run_check(l, n, 0, rhs, x, false);
  bool order_shows = false;
  for (std::int32_t i = 1; i <= n; ++i) {
    double sum = 0.0, reversed = 0.0;
    float abs_sum = 0.0f, largest = 0.0f;
    for (const auto& [a, v] : terms[i]) {
      sum += static_cast<double>(a * v);
      abs_sum += std::fabs(a * v);
      if (a != 0.0f) largest = std::max(largest, v);
    }
    for (auto t = terms[i].rbegin(); t != terms[i].rend(); ++t) reversed += static_cast<double>(t->first * t->second);
    EXPECT_EQ(c.lhsval[i - 1], sum) << "equation " << i;
    EXPECT_EQ(c.lhsabv[i - 1], abs_sum) << "equation " << i;
    EXPECT_EQ(c.mxsleq[i - 1], largest) << "equation " << i;
    order_shows = order_shows || reversed != sum;
  }
  EXPECT_TRUE(order_shows);
}

TEST_F(Solve, TransposedLayoutDoesNotDependOnTheThreadCount) {
#ifdef _OPENMP
  const Matrix m = seeded_matrix(21, 300, 6);
  std::vector<float> x(300), rhs(300, 0.5f);
  for (std::int32_t i = 0; i < 300; ++i) x[i] = std::sin(static_cast<float>(i));
  const Layout l = ma48_layout(m, true, 5);
  const int before = omp_get_max_threads();
  omp_set_num_threads(1);
  const Check one = run_check(l, 300, 0, rhs, x, false);
  for (const int t : {2, 8}) {
    omp_set_num_threads(t);
    const Check c = run_check(l, 300, 0, rhs, x, false);
    EXPECT_EQ(c.lhsval, one.lhsval);
    EXPECT_EQ(c.resid, one.resid);
    EXPECT_EQ(c.sum, one.sum);
    EXPECT_EQ(c.max, one.max);
  }
  omp_set_num_threads(before);
#else
  GTEST_SKIP() << "built without OpenMP";
#endif
}

// One equation x1 - x2 = b with x1, x2 chosen so that the sum of absolute terms is s and the residual r.
struct ClassCase {
  float s, r;
  bool warned;
};

TEST_F(Solve, SizeClassThresholds) {
  const std::vector<ClassCase> cases = {
      {0.5f, 0.0500001f, true},  {0.5f, 0.049f, false},    {2.0f, 0.0400001f, true}, {2.0f, 0.0399f, false},
      {0.005f, 0.0010001f, true}, {0.005f, 0.00099f, false}, {5e-6f, 4e-6f, false},
  };
  Matrix m;
  m.n = 1;
  m.add(1, 1, 1.0f);
  m.add(1, 2, -1.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "s " << c.s << " r " << c.r);
    // rhs = r, terms t and -t with 2t = s - r: residual r, sum of absolute terms s.
    const float t = (c.s - c.r) / 2.0f;
    const std::vector<float> rhs = {c.r, 0.0f};
    const std::vector<float> x = {t, t};
    const std::int32_t before = wqwens::nwens;
    Layout l = coordinate(m);
    // A 2-equation view whose second equation is empty and unmeasured.
    const Check chk = run_check(l, 2, m.nz(), rhs, x, true);
    EXPECT_EQ(wqwens::nwens - before, c.warned ? 1 : 0);
    EXPECT_EQ(chk.errmes.trimmed() == "W-One equation is not satisfied very accurately", c.warned);
  }
}

TEST_F(Solve, UnmeasuredEquationsAddNothing) {
  // Equation 1: rhs 0 and its only variable negative, so it is not measured although its residual is 1.
  Matrix m;
  m.n = 2;
  m.add(1, 1, 1.0f);
  m.add(2, 2, 1.0f);
  const Check c = run_check(coordinate(m), 2, m.nz(), {0.0f, 1.0f}, {-1.0f, 1.0f}, true);
  EXPECT_EQ(c.resid[0], 1.0f);
  EXPECT_EQ(c.sum, 0.0);
  EXPECT_EQ(wqwens::nwens, 0);
}

TEST_F(Solve, FifteenWarnedEquations) {
  Matrix m;
  m.n = 15;
  for (std::int32_t i = 1; i <= 15; ++i) m.add(i, i, 1.0f);
  xqdebg::debg[226] = 1;
  const Check c = run_check(coordinate(m), 15, m.nz(), std::vector<float>(15, 1.0f), std::vector<float>(15, 0.5f),
                            true, 1);
  xqdebg::debg[226] = 0;
  const std::string text = all_text();
  EXPECT_EQ(occurrences(text, "%%WARNING. Equation number "), 10u) << text;
  EXPECT_EQ(occurrences(text, "ROWMAP"), 10u);
  EXPECT_NE(text.find("(%% Another 5 such warnings for this RHS have been suppressed.)"), std::string::npos);
  EXPECT_NE(text.find("Cumulative solution"), std::string::npos);
  EXPECT_NE(text.find("MaxResidRat1="), std::string::npos);
  EXPECT_NE(text.find("Number of residual ratios is 15"), std::string::npos);
  EXPECT_EQ(wqwens::nwens, 15);
  EXPECT_EQ(accuracy_count(), 10);
  EXPECT_FLOAT_EQ(xqbas1::maxresidrat1wholesim, 0.5f / 1.5f);
  EXPECT_NEAR(c.sum, 15.0 / 3.0, 1e-6);
}

TEST_F(Solve, UnscaledCheckRestoresTheMatrix) {
  Matrix m = seeded_matrix(4, 6, 2);
  Layout l = coordinate(m);
  const std::vector<float> saved = l.coef;
  std::vector<float> rscal = {2, 4, 0.5f, 1, 8, 0.25f}, cscal = {1, 2, 4, 0.5f, 0.25f, 2};
  std::vector<float> rhs(6, 1.0f), x(6, 0.1f), resid(6), abv(6), mx(6);
  std::vector<double> val(6);
  ErrorText errmes;
  lu_solve::wqrsos(6, l.lhsst, m.nz(), true, "Cumulative solution", static_cast<std::int32_t>(l.coef.size()),
                   view(l.coef), static_cast<std::int32_t>(l.colv.size()), cview(l.colv),
                   static_cast<std::int32_t>(l.rowv.size()), cview(l.rowv), view(rhs), cview(x), view(resid), false,
                   0, true, "    ", view(val), view(abv), view(mx), 0, false, 0, FArrayView<const std::int32_t, 1>(),
                   cview(rscal), cview(cscal), false, errmes);
  for (std::size_t k = 0; k < saved.size(); ++k) EXPECT_FLOAT_EQ(l.coef[k], saved[k]);
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(rhs[i], 1.0f / rscal[i]);  // left unscaled
  // The check ran on the original matrix: row 1's sum is the unscaled entries times x.
  double row1 = 0.0;
  for (std::int32_t k = 0; k < m.nz(); ++k)
    if (m.row[k] == 1) row1 += static_cast<double>(m.val[k] / (rscal[0] * cscal[m.col[k] - 1])) * 0.1;
  EXPECT_NEAR(val[0], row1, 1e-6);
  EXPECT_NE(all_text().find("[Above relates to scaled problem, below to original.]"), std::string::npos);
}

// The MA48 column layout: entry k of stored column j is unscaled by rscal(stored row) * cscal(KEEP(n+j)) and
// rhs(i) by rscal(KEEP(i)); afterwards the matrix holds its scaled values again.
TEST_F(Solve, UnscaledCheckInTheMa48Layout) {
  const std::int32_t n = 6;
  const Matrix m = seeded_matrix(4, n, 2);
  Layout l = ma48_layout(m, false, 3);
  const std::vector<float> saved = l.coef;
  const std::vector<float> rscal = {2, 4, 0.5f, 1, 8, 0.25f}, cscal = {1, 2, 4, 0.5f, 0.25f, 2};
  std::vector<float> rhs(n, 1.0f), x(n), resid(n), abv(n), mx(n);
  for (std::int32_t i = 0; i < n; ++i) x[i] = 0.1f * static_cast<float>(i + 1);
  std::vector<double> val(n);
  ErrorText errmes;
  lu_solve::wqrsos(n, 1, 0, true, "Cumulative solution", static_cast<std::int32_t>(l.coef.size()), view(l.coef),
                   static_cast<std::int32_t>(l.colv.size()), cview(l.colv), static_cast<std::int32_t>(l.rowv.size()),
                   cview(l.rowv), view(rhs), cview(x), view(resid), false, 0, true, "    ", view(val), view(abv),
                   view(mx), 0, true, static_cast<std::int32_t>(l.keep.size()), cview(l.keep), cview(rscal),
                   cview(cscal), false, errmes);
  for (std::size_t k = 0; k < saved.size(); ++k) EXPECT_FLOAT_EQ(l.coef[k], saved[k]);
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t stored_row = l.keep[static_cast<std::size_t>(i - 1)];
    EXPECT_FLOAT_EQ(rhs[i - 1], 1.0f / rscal[stored_row - 1]);
    double sum = 0.0;
    for (std::int32_t k = 0; k < m.nz(); ++k)
      if (m.row[k] == i)
        sum += static_cast<double>(m.val[k] / (rscal[stored_row - 1] * cscal[m.col[k] - 1]) * x[m.col[k] - 1]);
    EXPECT_NEAR(val[i - 1], sum, 1e-5 * (1.0 + std::fabs(sum))) << i;
  }
}

struct NbadCase {
  double s, m, s0, m0;
  std::int32_t increase;
};

TEST(NbadRule, MeasureSequences) {
  const std::vector<NbadCase> cases = {
      {1.0, 0.5, 1.0, 0.6, 0},  // sum equal, maximum smaller
      {0.9, 0.6, 1.0, 0.6, 0},  // maximum equal, sum smaller
      {0.9, 0.5, 1.0, 0.6, 0},  // both smaller
      {1.1, 0.5, 1.0, 0.6, 1},  // sum larger, maximum smaller
      {0.9, 0.7, 1.0, 0.6, 1},  // maximum larger
      {1.1, 0.7, 1.0, 0.6, 2},  // both larger
      {1.0, 0.6, 1.0, 0.6, 2},  // both equal
  };
  for (const auto& c : cases)
    EXPECT_EQ(lu_solve::nbad_increase(c.s, c.m, c.s0, c.m0), c.increase) << c.s << " " << c.m;
}

// A factorised system on the MA28 path, with the unfactorised copy of the LHS after the factors.
struct System {
  Matrix m;
  std::int32_t n = 0, licn = 0, lhscst = 0;
  std::vector<float> a;
  std::vector<std::int32_t> icn, irn, ikeep;
  std::vector<float> r, w, y, abrd, cntl = std::vector<float>(5), error = std::vector<float>(3);
  std::vector<double> rd;
  std::vector<std::int32_t> iww, icntl = std::vector<std::int32_t>(9), info = std::vector<std::int32_t>(12);

  explicit System(const Matrix& mm) : m(mm), n(mm.n) {
    licn = 10 * m.nz() + 50;
    lhscst = licn + 1;
    a.assign(static_cast<std::size_t>(licn + m.nz()), 0.0f);
    icn.assign(a.size(), 0);
    std::vector<std::int32_t> rows(static_cast<std::size_t>(licn), 0);
    for (std::int32_t k = 0; k < m.nz(); ++k) {
      a[k] = a[licn + k] = m.val[k];
      icn[k] = icn[licn + k] = m.col[k];
      rows[k] = m.row[k];
    }
    irn = m.row;
    ikeep.assign(static_cast<std::size_t>(10 * n + 7), 0);
    std::vector<std::int32_t> iw(static_cast<std::size_t>(8 * n));
    std::vector<float> wa(static_cast<std::size_t>(n));
    std::int32_t iflag = 0;
    ErrorText errmes;
    ma28ax(n, m.nz(), view(a), licn, view(rows), licn, view(icn), 0.1f,
           FArrayView<std::int32_t, 2>(ikeep.data(), {FBounds{1, n}, FBounds{1, 5}}),
           FArrayView<std::int32_t, 2>(iw.data(), {FBounds{1, n}, FBounds{1, 8}}), view(wa), iflag, errmes);
    EXPECT_EQ(iflag, 0);
    r.assign(n, 0.0f);
    w.assign(4 * n, 0.0f);
    y.assign(n, 0.0f);
    abrd.assign(n, 0.0f);
    rd.assign(n, 0.0);
    iww.assign(9 * n, 0);
  }

  std::vector<float> solve(std::vector<float> b, bool itref, ErrorText& errmes) {
    std::vector<float> x(n, 0.0f);
    lu_solve::m4828i("xqvq", n, lhscst, m.nz(), static_cast<std::int32_t>(a.size()), licn, view(a), view(icn),
                     m.nz(), view(irn), view(ikeep), view(b), view(x), view(r), view(w), view(y), view(rd),
                     view(abrd), false, 0, true, "    ", "Cumulative solution", true, itref, false, 0, view(iww),
                     view(cntl), view(icntl), view(error), view(info), false, errmes);
    return x;
  }

  // The largest residual ratio of x, from the check itself.
  double max_ratio(const std::vector<float>& b, const std::vector<float>& x) {
    Layout l;
    l.lhsst = lhscst;
    l.coef = a;
    l.colv = icn;
    l.rowv = irn;
    return run_check(l, n, m.nz(), b, x, false).max;
  }
};

class Refinement : public Solve {
 protected:
  void SetUp() override {
    Solve::SetUp();
    ma28_records_reset_for_tests();
    bdma28();
    bdma30();
    bdmc19();
    bdmc23();
  }
  // No condensed variables to warn about: every component in one variable of type "x".
  void one_variable(std::int32_t n) {
    vqinc1::numcvc = 1;
    vqinc1::endcmp.allocate(1);
    vqinc1::endcmp(1) = n;
    vqinc1::cvctp.allocate(1);
    vqinc1::cvctp(1) = "x";
    vqinc5::itrefaccwarnvalues.allocate(n);
  }
};

TEST_F(Refinement, WellConditionedSystemsImprove) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::int32_t n = 60;
    one_variable(n);
    System s(seeded_matrix(seed, n, 5));
    std::vector<float> b(n);
    std::mt19937 gen(seed + 50);
    std::uniform_real_distribution<float> v(-10.0f, 10.0f);
    for (auto& e : b) e = v(gen);
    ErrorText errmes;
    ma28h.maxit = 16;
    const std::vector<float> plain = s.solve(b, false, errmes);
    EXPECT_EQ(ma28h.noiter, 0);
    const std::vector<float> refined = s.solve(b, true, errmes);
    EXPECT_LE(s.max_ratio(b, refined), s.max_ratio(b, plain));
    EXPECT_LE(ma28h.noiter, 16);
    ma28h.maxit = 1;
    s.solve(b, true, errmes);
    EXPECT_LE(ma28h.noiter, 1);
    TearDown();
    SetUp();
  }
}

TEST_F(Refinement, ZeroRightHandSideMakesNoIteration) {
  one_variable(20);
  System s(seeded_matrix(9, 20, 3));
  ma28h.maxit = 16;
  ErrorText errmes;
  const std::vector<float> x = s.solve(std::vector<float>(20, 0.0f), true, errmes);
  EXPECT_EQ(ma28h.noiter, 0);
  EXPECT_EQ(ma28h.errmax, 0.0f);
  for (float e : x) EXPECT_EQ(e, 0.0f);
  EXPECT_TRUE(cap.terminal.empty() || all_text().find("WARNING") == std::string::npos);
}

TEST_F(Refinement, NegativeIterationLimitStops) {
  one_variable(5);
  System s(seeded_matrix(2, 5, 2));
  ma28h.maxit = -1;
  ErrorText errmes;
  EXPECT_GT(status_of([&] { s.solve(std::vector<float>(5, 1.0f), true, errmes); }), 0);
  EXPECT_NE(all_text().find("Should not reach here"), std::string::npos);
}

// A nearly singular system: the residual measures stop improving and NBAD ends the refinement early, unless
// debug switch 229 keeps it going to the iteration limit.
TEST_F(Refinement, BadlyConditionedSystemsStopOnNbad) {
  const std::int32_t n = 10;
  Matrix h;
  h.n = n;
  for (std::int32_t i = 1; i <= n; ++i)
    for (std::int32_t j = 1; j <= n; ++j) h.add(i, j, 1.0f / static_cast<float>(i + j - 1));
  std::vector<float> b(n);
  for (std::int32_t i = 0; i < n; ++i) b[i] = 1.0f + 0.1f * static_cast<float>(i);
  for (const bool keep_going : {false, true}) {
    SCOPED_TRACE(keep_going);
    one_variable(n);
    System s(h);
    ma28h.maxit = 16;
    xqdebg::debg[229] = keep_going ? 1 : 0;
    ErrorText errmes;
    s.solve(b, true, errmes);
    xqdebg::debg[229] = 0;
    if (keep_going) {
      EXPECT_EQ(ma28h.noiter, 16);
    } else {
      EXPECT_LT(ma28h.noiter, 16);
    }
    TearDown();
    SetUp();
  }
}

// Debug switch 228: four passes on the same right-hand side, the first two with the absolute measures, the
// last two with the ratios; the switches are left as the last pass sets them.
TEST_F(Refinement, TestModeRunsFourPasses) {
  const std::int32_t n = 30;
  one_variable(n);
  System s(seeded_matrix(5, n, 4));
  std::vector<float> b(n);
  for (std::int32_t i = 0; i < n; ++i) b[i] = std::cos(static_cast<float>(i)) * 7.0f;
  ma28h.maxit = 3;
  xqdebg::debg[228] = 1;
  xqdebg::debg[10] = 1;
  ErrorText errmes;
  s.solve(b, true, errmes);
  xqdebg::debg[228] = 0;
  xqdebg::debg[10] = 0;
  EXPECT_EQ(xqdebg::debg[77], 0);
  EXPECT_EQ(xqdebg::debg[229], 0);
  EXPECT_EQ(xqdebg::debg[231], 0);
  // The lines of each pass end with its KPASS line.
  std::vector<std::string> passes(1);
  for (const auto& l : cap.terminal) {
    passes.back() += l + "\n";
    if (l.find(" KPASS=") != std::string::npos) passes.emplace_back();
  }
  // The ratio sum of the last ITERATION line of a pass and the one of its KPASS line.
  auto sums = [](const std::string& pass) {
    const auto it = pass.rfind("ITERATION");
    const auto a = pass.find("SumResidRat=", it) + 12;
    const auto k = pass.find("KPASS=");
    const auto b = pass.find("SumResidRat=", k) + 12;
    return std::make_pair(pass.substr(a, pass.find(',', a) - a), pass.substr(b, pass.find(',', b) - b));
  };
  ASSERT_EQ(passes.size(), 5u) << all_text();
  for (std::size_t p = 0; p < 4; ++p) {
    SCOPED_TRACE(p + 1);
    EXPECT_NE(passes[p].find(" KPASS=" + std::to_string(p + 1) + ". SumResidRat="), std::string::npos);
    EXPECT_NE(passes[p].find(", MaxResidRat="), std::string::npos);
    const bool absolute = p < 2;
    EXPECT_EQ(passes[p].find(". SUMRES=") != std::string::npos, absolute) << passes[p];
    EXPECT_EQ(passes[p].find(", SumResidRat0=") != std::string::npos, !absolute) << passes[p];
  }
  EXPECT_TRUE(passes[4].empty());
  // Pass 3 does not stop on NBAD, so its last iterate is accepted; pass 4 stops there and keeps the one before.
  EXPECT_NE(passes[3].find("NBAD = 2"), std::string::npos) << passes[3];
  EXPECT_EQ(sums(passes[2]).first, sums(passes[2]).second);
  EXPECT_NE(sums(passes[3]).first, sums(passes[3]).second);
}

// A system factorised on the MA48 path from a hand-made analysis: one block, rows and columns permuted. With
// transposed, A^T is factorised and the solve asks for the transpose (TRANS), as the step does then.
struct System48 {
  Matrix m;
  std::int32_t n = 0;
  bool transposed = false;
  ma48_layout::Layout l;
  std::vector<float> cntl = std::vector<float>(5), error = std::vector<float>(3), r, w, y, abrd;
  std::vector<std::int32_t> icntl = std::vector<std::int32_t>(9), info = std::vector<std::int32_t>(12), iww;
  std::vector<double> rd;

  System48(const Matrix& mm, bool trans)
      : m(mm), n(mm.n), transposed(trans), r(n), w(6 * n), y(n), abrd(n), iww(9 * n), rd(n) {
    ma48_layout::BlockForm f;
    f.m = f.n = n;
    for (std::int32_t k = 0; k < m.nz(); ++k)
      f.entries.push_back(trans ? ma48_layout::Entry{m.col[k], m.row[k], m.val[k]}
                                : ma48_layout::Entry{m.row[k], m.col[k], m.val[k]});
    f.block_order = {n};
    f.block_np = {n};
    std::mt19937 gen(8);
    f.row_position.resize(n);
    f.column_in_position.resize(n);
    for (std::int32_t i = 0; i < n; ++i) f.row_position[i] = f.column_in_position[i] = i + 1;
    std::shuffle(f.row_position.begin(), f.row_position.end(), gen);
    std::shuffle(f.column_in_position.begin(), f.column_in_position.end(), gen);
    l = ma48_layout::lay_out(f, 4 * m.nz() + 20 * n * n);
    ma48i(view(cntl), view(icntl));
    std::vector<float> wb(n);
    std::vector<std::int32_t> iwb(4 * n);
    float rinfo = 0.0f;
    ma48b(n, n, l.ne, 1, l.la(), view(l.a), view(l.irn), cview(l.jcn), view(l.keep), cview(cntl), cview(icntl),
          view(wb), view(iwb), view(info), rinfo);
    EXPECT_EQ(info[0], 0);
  }

  std::vector<float> solve(std::vector<float> b, bool itref, ErrorText& errmes) {
    std::vector<float> x(n, 0.0f);
    std::vector<std::int32_t> icn(1, 0);
    lu_solve::m4828i("xqvq", n, 1, 0, 1, l.la(), view(l.a), view(icn), l.la(), view(l.irn), view(l.keep), view(b),
                     view(x), view(r), view(w), view(y), view(rd), view(abrd), false, 0, true, "    ",
                     "Cumulative solution", true, itref, true, l.la(), view(iww), view(cntl), view(icntl),
                     view(error), view(info), transposed, errmes);
    return x;
  }

  // The largest residual ratio of x for A x = b, from the check on the coordinate layout of A.
  double max_ratio(const std::vector<float>& b, const std::vector<float>& x) {
    return run_check(coordinate(m), n, m.nz(), b, x, false).max;
  }
};

// The MA48 path: the iteration limit comes from ICNTL(9); the own refinement improves the plain solution of
// A x = b, for the factors of A and of its transpose; with debug switch 77 MA48C refines it itself.
TEST_F(Refinement, Ma48PathSolvesAndRefines) {
  const std::int32_t n = 40;
  for (const bool transposed : {false, true}) {
    SCOPED_TRACE(transposed);
    one_variable(n);
    Matrix a = seeded_matrix(13, n, 5);
    for (float& v : a.val) v *= 1.0f + 1e-3f * v;  // values not exactly representable sums
    System48 s(a, transposed);
    std::vector<float> b(n);
    for (std::int32_t i = 0; i < n; ++i) b[i] = std::sin(1.0f + static_cast<float>(i)) * 3.0f;
    ErrorText errmes;
    ma28h.maxit = 99;
    const std::vector<float> plain = s.solve(b, false, errmes);
    EXPECT_EQ(ma28h.maxit, 10);
    EXPECT_EQ(ma28h.noiter, 0);
    EXPECT_LT(s.max_ratio(b, plain), 1e-4);
    const std::vector<float> refined = s.solve(b, true, errmes);
    EXPECT_LE(s.max_ratio(b, refined), s.max_ratio(b, plain));
    EXPECT_GE(ma28h.noiter, 1);
    EXPECT_LE(ma28h.noiter, 10);
    xqdebg::debg[77] = 1;
    ma28h.noiter = -1;
    const std::vector<float> by_ma48c = s.solve(b, true, errmes);
    xqdebg::debg[77] = 0;
    EXPECT_EQ(ma28h.noiter, 0);
    EXPECT_LT(s.max_ratio(b, by_ma48c), 1e-4);
    TearDown();
    SetUp();
  }
}

struct SetCase {
  std::int32_t nsubto, kstepa, nmstsl;
  bool rcpu;
  std::vector<std::string> present, absent;
};

// The sets of columns solved by xqs3c, their labels and CPU lines; every column ends as the solution of
// A x = -c.
TEST_F(Refinement, SetsOfColumns) {
  const std::vector<SetCase> cases = {
      {0, 1, 1, true, {" (Cumulative solution obtained.)", " [CPU time for MA48C/MA28I is ",
                       " [CPU time for solution accuracy check is "},
       {"[CPU time for solving all RH sides", "Second cumulative"}},
      {2, 1, 1, true, {" [CPU time for solving all RH sides is "}, {"CPU time for MA48C", "Second cumulative"}},
      {0, 1, 3, false, {" (Second cumulative solution obtained.)", " (Third cumulative solution obtained.)"},
       {"CPU time"}},
      {0, 1, 2, false, {" (Second cumulative solution obtained.)"}, {"Third cumulative"}},
      {1, 2, 3, false, {" (Cumulative solution obtained.)"}, {"Second cumulative", "Third cumulative"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "nsubto " << c.nsubto << " kstepa " << c.kstepa << " nmstsl " << c.nmstsl);
    cap.terminal.clear();
    const std::int32_t n = 12;
    one_variable(n);
    System s(seeded_matrix(17, n, 3));
    ma28h.maxit = 16;
    const std::int32_t cols = c.nsubto + 1;
    std::vector<float> cum(static_cast<std::size_t>(n * cols)), mst(static_cast<std::size_t>(n * cols * 3));
    for (std::size_t k = 0; k < cum.size(); ++k) cum[k] = static_cast<float>(k % 7) - 3.0f;
    for (std::size_t k = 0; k < mst.size(); ++k) mst[k] = static_cast<float>(k % 5) + 1.0f;
    const std::vector<float> cum0 = cum, mst0 = mst;
    std::vector<float> rhs(n), itrefr(n), itrefy(n), itrfar(n), simrw(4 * n), rscal(n, 1.0f), cscal(n, 1.0f);
    std::vector<double> itrfrd(n);
    ErrorText errmes;
    lu_solve::xqs3c(n, n, FArrayView<float, 2>(cum.data(), {FBounds{1, n}, FBounds{1, cols}}), view(rhs),
                    static_cast<std::int32_t>(s.a.size()), s.m.nz(), static_cast<std::int32_t>(s.a.size()), 0,
                    view(s.a), view(s.icn), view(s.irn), static_cast<std::int32_t>(s.ikeep.size()), view(s.ikeep),
                    4 * n, view(simrw), true, true, c.kstepa, s.lhscst, 1, s.m.nz(), view(itrefr), view(itrefy),
                    view(itrfrd), view(itrfar), false, 0, c.rcpu, xqdebg::mmdebg, xqdebg::debg_view(), false,
                    view(s.cntl), view(s.icntl), view(s.error), view(s.info), 9 * n, view(s.iww), false, false, n,
                    view(rscal), view(cscal), 1, c.nmstsl, n, 3,
                    FArrayView<float, 3>(mst.data(), {FBounds{1, n}, FBounds{1, cols}, FBounds{1, 3}}), c.nsubto,
                    c.nsubto, errmes);
    const std::string text = all_text();
    for (const auto& p : c.present) EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
    for (const auto& p : c.absent) EXPECT_EQ(text.find(p), std::string::npos) << p << "\n" << text;
    // A x = -c for every solved column: the residual check of the solution against -c is small.
    auto check = [&](const std::vector<float>& sol, const std::vector<float>& c0, std::size_t offset) {
      std::vector<float> b(n), x(n);
      for (std::int32_t i = 0; i < n; ++i) {
        b[i] = -c0[offset + i];
        x[i] = sol[offset + i];
      }
      EXPECT_LT(s.max_ratio(b, x), 1e-5);
    };
    for (std::int32_t k = 0; k < cols; ++k) check(cum, cum0, static_cast<std::size_t>(k * n));
    for (std::int32_t plane = 2; plane <= 3; ++plane) {
      const bool solved = c.kstepa == 1 && (plane == 2 ? c.nmstsl > 1 : c.nmstsl >= 3);
      const std::size_t offset = static_cast<std::size_t>((plane - 1) * n * cols);
      if (solved) {
        check(mst, mst0, offset);
      } else {
        EXPECT_EQ(mst[offset], mst0[offset]);
      }
    }
    TearDown();
    SetUp();
  }
}

// Accuracy warnings: one component of a variable of the given type, its final value and largest value.
struct WarnCase {
  const char* type;
  float value, largest;
  bool warned;
  const char* loss;
};

TEST_F(Solve, AccuracyWarnings) {
  const std::vector<WarnCase> cases = {
      {"p", 0.05f, 50.0f, false, ""},
      {"p", 0.2f, 200.0f, true, "[Lose 3 figs.]"},
      {"c", 4.9f, 4900.0f, false, ""},
      {"c", 5.0f, 5000.0f, true, "[Lose 3 figs.]"},
      {"p", 1.0f, 794.0f, false, ""},  // lose 2.9
      {"p", 1.0f, 3.1622776e10f, true, "[Lose 10 figs.]"},  // lose 10.5
      {"p", 1.0f, 3.1622776e11f, true, "[Lose at least 10 figs.]"},  // lose 11.5
      {"x", 1.0f, 1e6f, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.value << " " << c.largest);
    cap.terminal.clear();
    vqinc1::numcvc = 1;
    vqinc1::endcmp.allocate(1);
    vqinc1::endcmp(1) = 1;
    vqinc1::cvctp.allocate(1);
    vqinc1::cvctp(1) = c.type;
    vqinc1::cvcnam.allocate(1);
    vqinc1::cvcnam(1) = "pfac";
    vqinc5::itrefaccwarnvalues.allocate(1);
    vqinc5::itrefaccwarnvalues(1) = c.largest;
    std::vector<float> x = {c.value};
    ErrorText errmes;
    lu_solve::refinement_accuracy_warnings(1, view(x), "Cumulative solution", errmes);
    const std::string text = all_text();
    EXPECT_EQ(text.find("ITERATIVE REFINEMENT ACCURACY WARNINGS") != std::string::npos, c.warned) << text;
    if (c.warned) {
      EXPECT_NE(text.find(c.loss), std::string::npos) << text;
      EXPECT_NE(text.find("pfac(1). Result:"), std::string::npos) << text;
      EXPECT_EQ(errmes.trimmed(), "W-Iterative refinement accuracy warnings");
    }
    TearDown();
    SetUp();
  }
}

TEST_F(Solve, TwelveAccuracyWarningsAndTheSuppression) {
  for (const bool lifted : {false, true}) {
    SCOPED_TRACE(lifted);
    cap.terminal.clear();
    xqdebg::debg[42] = lifted ? 1 : 0;
    vqinc1::numcvc = 2;
    vqinc1::endcmp.allocate(2);
    vqinc1::endcmp(1) = 3;
    vqinc1::endcmp(2) = 9;
    vqinc1::cvctp.allocate(2);
    vqinc1::cvctp(1) = "c";
    vqinc1::cvctp(2) = "p";
    vqinc5::itrefaccwarnvalues.allocate(12);
    std::vector<float> x(12, 10.0f);
    for (std::int32_t i = 1; i <= 12; ++i) vqinc5::itrefaccwarnvalues(i) = 1e5f;
    ErrorText errmes;
    lu_solve::refinement_accuracy_warnings(12, view(x), "Subtotal number 1", errmes);
    const std::string text = all_text();
    EXPECT_EQ(occurrences(text, ". Result:"), lifted ? 12u : 10u);
    EXPECT_EQ(text.find("(%% Another 2 iterative refinement accurace warnings") != std::string::npos, !lifted);
    EXPECT_NE(text.find("[End of iterative refinement accuracy warnings for Subtotal number 1]"), std::string::npos);
    EXPECT_EQ(accuracy_count(), lifted ? 12 : 10);
    xqdebg::debg[42] = 0;
    TearDown();
    SetUp();
  }
}

TEST_F(Solve, AccuracyWalkMustCoverTheColumns) {
  vqinc1::numcvc = 1;
  vqinc1::endcmp.allocate(1);
  vqinc1::endcmp(1) = 2;
  vqinc1::cvctp.allocate(1);
  vqinc1::cvctp(1) = "p";
  vqinc5::itrefaccwarnvalues.allocate(3);
  std::vector<float> x(3, 0.0f);
  ErrorText errmes;
  EXPECT_EQ(status_of([&] { lu_solve::refinement_accuracy_warnings(3, view(x), "Cumulative solution", errmes); }), 4);
  EXPECT_NE(all_text().find("numTested/N mismatch"), std::string::npos);
}

}  // namespace
