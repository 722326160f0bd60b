// The condition estimate of a saved left-hand side: the double-precision LU's solves, the estimate
// against the exact 1-norm condition of small matrices, the refusals, and the synthetic run's own
// left-hand side read from its Equations file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/core/console.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/header_patch.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace {

using lhscond::Entry;
using lhscond::Matrix;

// The matrix as a dense column-major array.
std::vector<double> dense(const Matrix& a) {
  std::vector<double> d(static_cast<std::size_t>(a.n) * a.n, 0.0);
  for (std::int32_t j = 0; j < a.n; ++j)
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) d[a.row[e] + static_cast<std::size_t>(a.n) * j] = a.value[e];
  return d;
}

double dense_norm1(const std::vector<double>& d, std::int32_t n) {
  double most = 0;
  for (std::int32_t j = 0; j < n; ++j) {
    double sum = 0;
    for (std::int32_t i = 0; i < n; ++i) sum += std::abs(d[i + static_cast<std::size_t>(n) * j]);
    most = std::max(most, sum);
  }
  return most;
}

// The exact inverse by Gauss-Jordan with partial pivoting (the matrices here are small and regular).
std::vector<double> dense_inverse(std::vector<double> d, std::int32_t n) {
  std::vector<double> inv(static_cast<std::size_t>(n) * n, 0.0);
  for (std::int32_t i = 0; i < n; ++i) inv[i + static_cast<std::size_t>(n) * i] = 1.0;
  const auto at = [n](std::vector<double>& m, std::int32_t i, std::int32_t j) -> double& {
    return m[i + static_cast<std::size_t>(n) * j];
  };
  for (std::int32_t k = 0; k < n; ++k) {
    std::int32_t p = k;
    for (std::int32_t i = k + 1; i < n; ++i)
      if (std::abs(at(d, i, k)) > std::abs(at(d, p, k))) p = i;
    for (std::int32_t j = 0; j < n; ++j) std::swap(at(d, k, j), at(d, p, j)), std::swap(at(inv, k, j), at(inv, p, j));
    const double piv = at(d, k, k);
    for (std::int32_t j = 0; j < n; ++j) at(d, k, j) /= piv, at(inv, k, j) /= piv;
    for (std::int32_t i = 0; i < n; ++i) {
      if (i == k || at(d, i, k) == 0.0) continue;
      const double f = at(d, i, k);
      for (std::int32_t j = 0; j < n; ++j) at(d, i, j) -= f * at(d, k, j), at(inv, i, j) -= f * at(inv, k, j);
    }
  }
  return inv;
}

// The exact 1-norm condition of the matrix scaled as the tool scales it.
double exact_scaled_condition(Matrix a) {
  lhscond::scale_to_unit(a);
  const std::vector<double> d = dense(a);
  return dense_norm1(d, a.n) * dense_norm1(dense_inverse(d, a.n), a.n);
}

double exact_condition(const Matrix& a) {
  const std::vector<double> d = dense(a);
  return dense_norm1(d, a.n) * dense_norm1(dense_inverse(d, a.n), a.n);
}

// n by n: in each column a larger entry at the row of a permutation and `per_column` smaller ones at
// random rows, of varied sign; `diagonal` adds a diagonal (else the pivots must be sought off it).
Matrix random_matrix(std::int32_t n, int per_column, bool diagonal, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::int32_t> pick(0, n - 1);
  std::uniform_real_distribution<double> part(-1.0, 1.0);
  std::vector<Entry> e;
  for (std::int32_t j = 0; j < n; ++j) {
    if (diagonal) e.push_back({j, j, 4.0});
    // A permutation's entry in every column keeps the pattern structurally nonsingular.
    // The columns differ in size by up to a factor of 100.
    const double size = std::pow(10.0, j % 3 - 1);
    e.push_back({(j * 7 + 3) % n, j, size * (3.0 + j % 4) * (j % 3 == 0 ? -1.0 : 1.0)});
    for (int k = 0; k < per_column; ++k) e.push_back({pick(gen), j, size * part(gen)});
  }
  return lhscond::from_entries(n, n, e);
}

std::vector<double> times(const Matrix& a, const std::vector<double>& x, bool transposed) {
  std::vector<double> y(a.n, 0.0);
  for (std::int32_t j = 0; j < a.n; ++j)
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) {
      if (transposed) y[j] += a.value[e] * x[a.row[e]];
      else y[a.row[e]] += a.value[e] * x[j];
    }
  return y;
}

TEST(LhscondLU, SolvesWithTheMatrixAndItsTranspose) {
  // Sparse, with the dense remainder, and with pivots off the diagonal.
  struct Case {
    std::int32_t n;
    int per_column;
    bool diagonal;
  };
  for (const Case c : {Case{40, 1, true}, Case{200, 2, false}, Case{300, 6, false}, Case{5, 1, false}}) {
    const Matrix a = random_matrix(c.n, c.per_column, c.diagonal, 11u + static_cast<unsigned>(c.n));
    const lhscond::Solver s(a);
    // The error the matrix's own condition allows in double precision.
    const double allowed = 1e-14 * exact_condition(a);
    EXPECT_LT(allowed, 1e-6) << "n " << c.n;
    std::vector<double> want(c.n);
    for (std::int32_t k = 0; k < c.n; ++k) want[k] = 1.0 + k % 5 - 0.25 * k;
    for (bool transposed : {false, true}) {
      std::vector<double> x = times(a, want, transposed);
      if (transposed) s.solve_transposed(x);
      else s.solve(x);
      for (std::int32_t k = 0; k < c.n; ++k)
        ASSERT_NEAR(x[k], want[k], allowed * (1.0 + std::abs(want[k]))) << "n " << c.n << " transposed " << transposed << " at " << k;
    }
  }
}

TEST(LhscondLU, SingularMatricesAreRefused) {
  // Two equal columns; a column that cancels to zero in the elimination.
  const Matrix equal = lhscond::from_entries(3, 3, {{0, 0, 1}, {1, 0, 2}, {0, 1, 1}, {1, 1, 2}, {2, 2, 1}});
  const Matrix cancels = lhscond::from_entries(2, 2, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}});
  for (const Matrix* a : {&equal, &cancels}) {
    try {
      lhscond::SparseLU lu(*a);
      FAIL() << "no fault";
    } catch (const lhscond::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("E-The left-hand side is singular", 0), 0u) << e.what();
    }
  }
}

TEST(LhscondEstimate, KnownConditions) {
  // Upper bidiagonal (1 on the diagonal, -1 above): its inverse is all ones above the diagonal, so
  // ||A||_1 ||A^-1||_1 = 2n.
  std::vector<Entry> bi;
  for (std::int32_t i = 0; i < 40; ++i) {
    bi.push_back({i, i, 1.0});
    if (i > 0) bi.push_back({i - 1, i, -1.0});
  }
  struct Case {
    const char* name;
    Matrix a;
    double scaled, given;
  };
  const double eps = 1e-6;
  const std::vector<Case> cases = {
      {"diagonal", lhscond::from_entries(3, 3, {{0, 0, 1.0}, {1, 1, 1e-3}, {2, 2, 5.0}}), 1.0, 5000.0},
      {"bidiagonal", lhscond::from_entries(40, 40, bi), 80.0, 80.0},
      {"anti-diagonal", lhscond::from_entries(3, 3, {{2, 0, 7.0}, {1, 1, -2.0}, {0, 2, 0.5}}), 1.0, 14.0},
      // [[1, 1], [1, 1 + eps]]: inverse [[1 + eps, -1], [-1, 1]] / eps.
      {"nearly singular", lhscond::from_entries(2, 2, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1 + eps}}),
       exact_scaled_condition(lhscond::from_entries(2, 2, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1 + eps}})),
       (2 + eps) * (2 + eps) / eps},
  };
  for (const Case& c : cases) {
    const lhscond::Report r = lhscond::condition_report(c.a);
    EXPECT_NEAR(r.scaled_condition, c.scaled, 1e-7 * c.scaled) << c.name;
    EXPECT_NEAR(r.condition, c.given, 1e-7 * c.given) << c.name;
    EXPECT_EQ(r.rows, c.a.n) << c.name;
  }
}

TEST(LhscondEstimate, WithinAFactorOfThreeOfTheExactCondition) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    const Matrix a = random_matrix(60, 2, seed % 2 == 0, seed);
    // One test vector and the block of two (the seeds beyond 6).
    const lhscond::Report r = lhscond::condition_report(a, seed <= 6 ? 1 : 2);
    const double scaled = exact_scaled_condition(a), given = exact_condition(a);
    EXPECT_LE(r.scaled_condition, scaled * (1 + 1e-8)) << "seed " << seed;
    EXPECT_GE(r.scaled_condition, scaled / 3) << "seed " << seed;
    EXPECT_LE(r.condition, given * (1 + 1e-8)) << "seed " << seed;
    EXPECT_GE(r.condition, given / 3) << "seed " << seed;
  }
}

// Columns 1 to n-1 of b are all c, the last is a zero-sum column of size a < (n-1) c by position:
// the sum of b's columns is positive, so one test vector's transposed solve sees the column sums and
// never the last column, whose 1-norm n a is the largest; the alternating vector gets about 4a/3.
std::vector<double> hidden_column(std::int32_t n, double c, double a) {
  std::vector<double> b(static_cast<std::size_t>(n) * n, c);
  for (std::int32_t i = 0; i < n; ++i) b[i + static_cast<std::size_t>(n) * (n - 1)] = (i / 2) % 2 == 0 ? a : -a;
  return b;
}

// The 1-norm of dense b's operator through its products (b in place of an inverse).
double estimate_of(const std::vector<double>& b, std::int32_t n, std::int32_t block) {
  const auto product = [&](bool transposed) {
    return [&b, n, transposed](std::vector<double>& x) {
      std::vector<double> y(n, 0.0);
      for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
          y[i] += (transposed ? b[j + static_cast<std::size_t>(n) * i] : b[i + static_cast<std::size_t>(n) * j]) * x[j];
      x = y;
    };
  };
  return lhscond::inverse_norm1_estimate(n, product(false), product(true), nullptr, block);
}

TEST(LhscondEstimate, TheBlockFormFindsTheColumnOneVectorMisses) {
  struct Case {
    std::int32_t n;
    double c, a;
  };
  for (const Case k : {Case{8, 1.0, 6.0}, Case{32, 1.0, 20.0}, Case{64, 0.5, 30.0}}) {
    const std::vector<double> b = hidden_column(k.n, k.c, k.a);
    const double exact = dense_norm1(b, k.n);
    EXPECT_DOUBLE_EQ(exact, k.n * k.a) << "n " << k.n;
    // One vector stops at a column of all c (or the alternating vector's figure), far below.
    EXPECT_LT(estimate_of(b, k.n, 1), exact / 4) << "n " << k.n;
    for (std::int32_t t : {2, 3}) EXPECT_NEAR(estimate_of(b, k.n, t), exact, 1e-12 * exact) << "n " << k.n << " t " << t;
  }
}

// The hidden column at twice the others' size: a start column's solution takes its signs only where the
// start's other entries nearly cancel (one start in four at order 40, one in nine at 200), else those of
// the columns of c, whose transposed solve never sees it. Searches from the first two or three start
// columns stopped at n c, half the largest; the first step's sixteen find it at these orders (with the
// fixed seed; at some other orders all sixteen miss it).
TEST(LhscondEstimate, TheBlockFormsFirstStepFindsAColumnFewStartsMiss) {
  for (const std::int32_t n : {40, 100, 200}) {
    const std::vector<double> b = hidden_column(n, 1.0, 2.0);
    const double exact = dense_norm1(b, n);
    EXPECT_DOUBLE_EQ(exact, 2.0 * n) << "n " << n;
    for (std::int32_t t : {2, 3}) EXPECT_NEAR(estimate_of(b, n, t), exact, 1e-12 * exact) << "n " << n << " t " << t;
  }
}

TEST(LhscondEstimate, TheBlockFormIsExactOnSmallRandomMatrices) {
  struct Case {
    std::int32_t n;
    int per_column;
    unsigned seed;
  };
  for (const Case k : {Case{5, 1, 3}, Case{20, 2, 4}, Case{60, 2, 5}, Case{60, 3, 6}, Case{120, 2, 7}}) {
    const Matrix a = random_matrix(k.n, k.per_column, k.seed % 2 == 0, k.seed);
    const double scaled = exact_scaled_condition(a), given = exact_condition(a);
    const lhscond::Report one = lhscond::condition_report(a, 1), two = lhscond::condition_report(a);
    EXPECT_NEAR(two.scaled_condition, scaled, 1e-9 * scaled) << "n " << k.n;
    EXPECT_NEAR(two.condition, given, 1e-9 * given) << "n " << k.n;
    // Never below the single vector's figure, which stays as it was.
    EXPECT_GE(two.scaled_condition, one.scaled_condition) << "n " << k.n;
    EXPECT_GE(two.condition, one.condition) << "n " << k.n;
  }
}

TEST(LhscondEstimate, RepeatedPositionsAddUp) {
  const Matrix a = lhscond::from_entries(2, 2, {{1, 1, 1.0}, {0, 0, 2.0}, {1, 1, 3.0}, {0, 0, -1.0}});
  EXPECT_EQ(a.entries(), 2);
  EXPECT_NEAR(lhscond::condition_report(a).condition, 4.0, 1e-12);
}

// n by n with about `per_column` entries a column besides the diagonal, magnitudes spread over
// 10^-6 .. 10^6 and signs mixed: rows and columns far from any largest of 1.
Matrix spread_matrix(std::int32_t n, int per_column, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::int32_t> pick(0, n - 1);
  std::uniform_real_distribution<double> power(-6.0, 6.0);
  std::vector<Entry> e;
  for (std::int32_t j = 0; j < n; ++j) {
    e.push_back({j, j, std::pow(10.0, power(gen))});
    for (int k = 0; k < per_column; ++k) e.push_back({pick(gen), j, (k % 2 == 0 ? -1.0 : 1.0) * std::pow(10.0, power(gen))});
  }
  return lhscond::from_entries(n, n, e);
}

// Each row's and each column's largest magnitude.
std::pair<std::vector<double>, std::vector<double>> largest_by_row_and_column(const Matrix& a) {
  std::vector<double> rows(a.n, 0.0), cols(a.n, 0.0);
  for (std::int32_t j = 0; j < a.n; ++j)
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) {
      rows[a.row[e]] = std::max(rows[a.row[e]], std::abs(a.value[e]));
      cols[j] = std::max(cols[j], std::abs(a.value[e]));
    }
  return {rows, cols};
}

// Both scalings leave every row's and every column's largest magnitude at 1, keep the pattern and are
// diagonal (a = R given C). The single pass does so too: after the rows every row holds a 1 and every
// entry is at most 1, so a column holding a row's 1 keeps its scale, and any other is scaled up to its
// own largest, at most 1 everywhere. The equilibration then has nothing to do on its result, and
// needs a few dozen sweeps at most from magnitudes spread over twelve orders (the logarithms halve).
TEST(LhscondScaling, EveryRowsAndEveryColumnsLargestIsOne) {
  struct Case {
    const char* name;
    Matrix given;
  };
  const std::vector<Case> cases = {{"random 40", random_matrix(40, 1, true, 3u)},
                                   {"random 300", random_matrix(300, 6, false, 5u)},
                                   {"spread 50", spread_matrix(50, 2, 7u)},
                                   {"spread 400", spread_matrix(400, 5, 9u)}};
  for (const Case& c : cases) {
    for (const lhscond::Scale how : {lhscond::Scale::one_pass, lhscond::Scale::equilibrated}) {
      const std::string what = std::string(c.name) + (how == lhscond::Scale::one_pass ? " one pass" : " equilibrated");
      Matrix a = c.given;
      const lhscond::Scaling s = lhscond::scale(a, how);
      EXPECT_EQ(a.start, c.given.start) << what;
      EXPECT_EQ(a.row, c.given.row) << what;
      const double within = how == lhscond::Scale::one_pass ? 1e-15 : lhscond::kEquilibrateTolerance;
      const auto [rows, cols] = largest_by_row_and_column(a);
      for (std::int32_t k = 0; k < a.n; ++k) {
        ASSERT_NEAR(rows[k], 1.0, within) << what << " row " << k;
        ASSERT_NEAR(cols[k], 1.0, within) << what << " column " << k;
      }
      EXPECT_LE(s.off, within) << what;
      for (std::int32_t j = 0; j < a.n; ++j)
        for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e)
          ASSERT_NEAR(a.value[e], s.row_scale[a.row[e]] * c.given.value[e] * s.col_scale[j], 1e-14) << what;
      if (how == lhscond::Scale::equilibrated) {
        EXPECT_GE(s.sweeps, 1) << what;
        EXPECT_LE(s.sweeps, 40) << what;
      }
    }
    Matrix once = c.given;
    lhscond::scale_to_unit(once);
    EXPECT_EQ(lhscond::equilibrate(once).sweeps, 0) << c.name;
  }
}

// Scalings that give every row and column a largest of 1 are many, and their conditions differ. Here
// the single pass puts the whole spread on the rows, [[1, 1, 1], [0, 1, 0], [0, 1, 1e-4]], condition
// 6e4; one sweep of square roots splits it between rows and columns, [[1, 0.01, 1], [0, 1, 0], [0, 1,
// 0.01]], condition 2.01 * 200.99. A matrix whose rows and columns already have a largest of 1 is left
// as it is, to the bit, by both.
TEST(LhscondScaling, TheEquilibrationsConditionAgainstTheSinglePasss) {
  const Matrix given = lhscond::from_entries(
      3, 3, {{0, 0, 0.01}, {0, 1, 0.01}, {0, 2, 0.01}, {1, 1, 100.0}, {2, 1, 100.0}, {2, 2, 0.01}});
  Matrix once = given, swept = given;
  lhscond::scale_to_unit(once);
  const lhscond::Scaling s = lhscond::equilibrate(swept);
  EXPECT_EQ(s.sweeps, 1);
  EXPECT_NEAR(exact_condition(once), 6e4, 1e-6 * 6e4);
  EXPECT_NEAR(exact_condition(swept), 2.01 * 200.99, 1e-6 * 404);
  for (const lhscond::Scale how : {lhscond::Scale::one_pass, lhscond::Scale::equilibrated}) {
    const lhscond::Report r = lhscond::condition_report(given, lhscond::kDefaultBlock, true, how);
    const double want = how == lhscond::Scale::one_pass ? 6e4 : 2.01 * 200.99;
    EXPECT_NEAR(r.exact_scaled_condition, want, 1e-6 * want);
    EXPECT_NEAR(r.scaled_condition, want, 1e-6 * want);
    // The matrix as given is the same whichever factors solve it.
    EXPECT_NEAR(r.exact_condition, exact_condition(given), 1e-6 * exact_condition(given));
  }
  const Matrix unit = lhscond::from_entries(
      3, 3, {{0, 0, 1.0}, {1, 0, 0.25}, {0, 1, -0.5}, {2, 1, 1.0}, {1, 2, -1.0}, {2, 2, 0.5}});
  for (const lhscond::Scale how : {lhscond::Scale::one_pass, lhscond::Scale::equilibrated}) {
    Matrix a = unit;
    const lhscond::Scaling u = lhscond::scale(a, how);
    EXPECT_EQ(a.value, unit.value);
    EXPECT_EQ(u.row_scale, std::vector<double>(3, 1.0));
    EXPECT_EQ(u.col_scale, std::vector<double>(3, 1.0));
    EXPECT_EQ(u.sweeps, 0);
  }
}

// A unit diagonal with the block [[1, 1], [1, 0.9]] at rows and columns 2 and 3 (1-based), which the
// scaling leaves as it is: the smallest singular value is the block's, sqrt((3.81 - sqrt(3.81^2 -
// 0.04)) / 2), its vectors on the block alone; the others are 1 (the diagonal's, whose vectors are
// any unit vectors of its three positions) and the block's larger one.
Matrix block_matrix() {
  return lhscond::from_entries(5, 5, {{0, 0, 1}, {1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {2, 2, 0.9}, {3, 3, 1}, {4, 4, 1}});
}
const double kBlockSmallest = std::sqrt((3.81 - std::sqrt(3.81 * 3.81 - 0.04)) / 2);

TEST(LhscondVectors, TheSmallestSingularValuesAndWhereTheirVectorsLie) {
  Matrix a = block_matrix();
  lhscond::scale_to_unit(a);
  const lhscond::Solver s(a);
  const std::vector<lhscond::SingularPair> pairs = lhscond::smallest_singular_pairs(a, s, 2);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_NEAR(pairs[0].value, kBlockSmallest, 1e-12);
  EXPECT_NEAR(pairs[1].value, 1.0, 1e-9);
  // Both vectors of the smallest lie on the block's positions alone.
  for (const std::vector<double>* x : {&pairs[0].right, &pairs[0].left}) {
    ASSERT_EQ(x->size(), 5u);
    for (std::size_t k : {0u, 3u, 4u}) EXPECT_NEAR((*x)[k], 0.0, 1e-9) << k;
    EXPECT_NEAR((*x)[1] * (*x)[1] + (*x)[2] * (*x)[2], 1.0, 1e-12);
  }
  // A v = sigma u, and A^T u = sigma v.
  const std::vector<double> av = times(a, pairs[0].right, false), atu = times(a, pairs[0].left, true);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_NEAR(av[k], pairs[0].value * pairs[0].left[k], 1e-10) << k;
    EXPECT_NEAR(atu[k], pairs[0].value * pairs[0].right[k], 1e-10) << k;
  }
  // More values than the order: as many as there are.
  EXPECT_EQ(lhscond::smallest_singular_pairs(a, s, 9).size(), 5u);
}

class LhscondProgram : public ::testing::Test {
 protected:
  int run(const std::vector<std::string>& args) {
    out.str(""), err.str("");
    return lhscond::run(args, out, err);
  }
  ScratchDir dir;
  std::ostringstream out, err;
};

TEST_F(LhscondProgram, PrintsTheFiguresOfAMatrixMarketFile) {
  make_file(dir.file("a.mtx"),
            "%%MatrixMarket matrix coordinate real general\n% the diagonal case\n3 3 3\n1 1 1\n2 2 1e-3\n3 3 5\n");
  ASSERT_EQ(run({dir.file("a.mtx")}), 0) << err.str();
  const std::string o = out.str();
  EXPECT_NE(o.find("rows 3\n"), std::string::npos) << o;
  EXPECT_NE(o.find("entries 3\n"), std::string::npos) << o;
  // The scaled condition's two factors, each on its line (scripts/condition prints them by scale).
  EXPECT_NE(o.find("1-norm (rows and columns scaled) 1.000e+00\n"), std::string::npos) << o;
  EXPECT_NE(o.find("1-norm of the inverse, estimate 1.000e+00\n"), std::string::npos) << o;
  EXPECT_NE(o.find("condition estimate (1-norm, rows and columns scaled) 1.000e+00\n"), std::string::npos) << o;
  EXPECT_NE(o.find("condition estimate (1-norm, as given) 5.000e+03\n"), std::string::npos) << o;
  EXPECT_EQ(err.str(), "");
}

// --equilibrate: the scaled figures on the equilibration's scaling, named so, with its sweeps; the
// default's figures and words as before (scripts/condition reads them). The 3 by 3 case of
// TheEquilibrationsConditionAgainstTheSinglePasss: 6e4 one way, 403.99 the other.
TEST_F(LhscondProgram, EquilibratesWhenAsked) {
  make_file(dir.file("a.mtx"), "%%MatrixMarket matrix coordinate real general\n3 3 6\n"
                               "1 1 0.01\n1 2 0.01\n1 3 0.01\n2 2 100\n3 2 100\n3 3 0.01\n");
  ASSERT_EQ(run({"--exact", dir.file("a.mtx")}), 0) << err.str();
  EXPECT_NE(out.str().find("\ncondition estimate (1-norm, rows and columns scaled) 6.000e+04\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("equilibrat"), std::string::npos) << out.str();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--equilibrate", "--exact", "--worst", "2", dir.file("a.mtx")},
        {"--exact", "--worst", "2", "--equilibrate", dir.file("a.mtx")}}) {
    ASSERT_EQ(run(args), 0) << err.str();
    const std::string o = out.str();
    EXPECT_EQ(o.rfind("rows 3\nentries 6\nequilibrated in 1 sweep, every row's and column's largest magnitude within ", 0), 0u) << o;
    EXPECT_NE(o.find("\n1-norm (rows and columns equilibrated) 2.010e+00\n1-norm of the inverse, estimate 2.010e+02\n"
                     "condition estimate (1-norm, rows and columns equilibrated) 4.040e+02\n"),
              std::string::npos)
        << o;
    EXPECT_NE(o.find("\ncondition (1-norm, rows and columns equilibrated, every column solved) 4.040e+02\n"), std::string::npos) << o;
    EXPECT_NE(o.find("\nlargest column of the matrix (rows and columns equilibrated): column 2, 1-norm 2.010e+00, 3 entries\n"),
              std::string::npos)
        << o;
    EXPECT_NE(o.find("\nlargest column of the inverse found (rows and columns equilibrated): at row "), std::string::npos) << o;
    EXPECT_EQ(o.find("scaled"), std::string::npos) << o;
  }
}

// A report that cannot be written (standard output on a full device) is a failure after the work, not a
// success, whichever form the report takes.
TEST_F(LhscondProgram, AReportThatCannotBeWrittenIsAFailure) {
  make_file(dir.file("a.mtx"), "%%MatrixMarket matrix coordinate real general\n2 2 2\n1 1 1\n2 2 1\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{dir.file("a.mtx")},
                                               {"--vectors", "1", "--worst", "1", dir.file("a.mtx")}}) {
    fensyn_fixtures::RefusingStream refusing;
    std::ostringstream e;
    EXPECT_EQ(lhscond::run(args, refusing, e), 1) << args.size();
    EXPECT_EQ(e.str(), "E-Unable to write lhscond's report to standard output\n");
  }
  // A refusal says only its own fault.
  fensyn_fixtures::RefusingStream refusing;
  std::ostringstream e;
  EXPECT_EQ(lhscond::run({dir.file("none.mtx")}, refusing, e), 1);
  EXPECT_EQ(e.str(), "E-Unable to open \"" + dir.file("none.mtx") + "\"\n");
}

// Repeated positions are added up and named: the program's LU stops at them, so the figures of such
// a file are not the run's.
TEST_F(LhscondProgram, NamesRepeatedEntries) {
  make_file(dir.file("r.mtx"),
            "%%MatrixMarket matrix coordinate real general\n3 3 5\n1 1 1\n3 2 1\n2 2 0.5\n3 3 5\n2 2 0.5\n");
  ASSERT_EQ(run({dir.file("r.mtx")}), 0) << err.str();
  EXPECT_NE(out.str().find("repeated entries 1, added up (the first at row 2, column 2)\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("entries 4\n"), std::string::npos) << out.str();
  out.str("");
  make_file(dir.file("a.mtx"), "%%MatrixMarket matrix coordinate real general\n2 2 2\n1 1 1\n2 2 1\n");
  ASSERT_EQ(run({dir.file("a.mtx")}), 0) << err.str();
  EXPECT_EQ(out.str().find("repeated"), std::string::npos) << out.str();
}

TEST_F(LhscondProgram, NamesWhereTheSmallestSingularVectorsLie) {
  make_file(dir.file("b.mtx"), "%%MatrixMarket matrix coordinate real general\n5 5 7\n1 1 1\n2 2 1\n3 2 1\n2 3 1\n"
                               "3 3 0.9\n4 4 1\n5 5 1\n");
  ASSERT_EQ(run({"--vectors", "1", dir.file("b.mtx")}), 0) << err.str();
  char value[64];
  std::snprintf(value, sizeof value, "singular value 1 (rows and columns scaled) %.3e\n columns:\n", kBlockSmallest);
  const std::string o = out.str();
  EXPECT_NE(o.find("condition estimate (1-norm, as given)"), std::string::npos) << o;
  const std::size_t at = o.find(value);
  ASSERT_NE(at, std::string::npos) << o;
  // The block's two positions come first, in either order, each with its component.
  const std::string rest = o.substr(at + std::string(value).size());
  EXPECT_TRUE(rest.rfind("  column 3 ", 0) == 0 || rest.rfind("  column 2 ", 0) == 0) << rest;
  EXPECT_NE(rest.find(" rows:\n  row "), std::string::npos) << rest;
  EXPECT_EQ(o.find("singular value 2"), std::string::npos) << o;
  // The rows asked for, before the report, each entry by its column, as given.
  ASSERT_EQ(run({"--rows", "row 3", dir.file("b.mtx")}), 0) << err.str();
  EXPECT_EQ(out.str().rfind("row 3: column 2 1 column 3 0.9\nrows 5\n", 0), 0u) << out.str();
  EXPECT_EQ(run({"--rows"}), 1);
  EXPECT_EQ(err.str(), "E---rows takes the start of the rows' labels\n");
}

// The row whose unit right-hand side gives the largest solution: the matrix [1 0 0; -1 0.02 0; 0.3
// 1 1], scaled as it is, has inverse columns of 1-norms 101.3, 100 and 1; the first's solution is
// (1, 50, -50.3). The components and the sums by variable come largest first. Before it, the
// matrix's own column of the largest 1-norm, the first (2.3), by the rows it lies on.
TEST_F(LhscondProgram, NamesTheRowTheInverseEstimateRestsOn) {
  make_file(dir.file("w.mtx"), "%%MatrixMarket matrix coordinate real general\n3 3 6\n1 1 1\n2 1 -1\n2 2 0.02\n"
                               "3 1 0.3\n3 2 1\n3 3 1\n");
  ASSERT_EQ(run({"--worst", "2", dir.file("w.mtx")}), 0) << err.str();
  const std::string o = out.str();
  EXPECT_NE(o.find("1-norm (rows and columns scaled) 2.300e+00\n1-norm of the inverse, estimate 1.013e+02\n"),
            std::string::npos)
      << o;
  // Without labels every column is a variable of its own.
  EXPECT_NE(o.find("largest column of the matrix (rows and columns scaled): column 1, 1-norm 2.300e+00, 3 entries\n"
                   " by equation (rows):\n  row 1 1.000e+00 (1)\n  row 2 1.000e+00 (1)\nlargest column of the inverse"),
            std::string::npos)
      << o;
  EXPECT_NE(o.find("largest column of the inverse found (rows and columns scaled): at row 1, 1-norm 1.013e+02\n columns:\n"
                   "  column 3 -5.030e+01\n  column 2 +5.000e+01\n by variable:\n  column 3 5.030e+01\n"
                   "  column 2 5.000e+01\n"),
            std::string::npos)
      << o;
  EXPECT_EQ(o.find("singular value"), std::string::npos) << o;
  // Every column solved: the same norm, at the same row; one test vector finds it too.
  ASSERT_EQ(run({"--exact", "--block", "1", dir.file("w.mtx")}), 0) << err.str();
  EXPECT_NE(out.str().find("1-norm of the inverse, estimate 1.013e+02\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("LU entries 7, smallest pivot 2.000e-02\n1-norm of the inverse, every column solved 1.013e+02 "
                           "(at row 1)\ncondition (1-norm, rows and columns scaled, every column solved) 2.330e+02\n"
                           "condition (1-norm, as given, every column solved) 2.330e+02\n"),
            std::string::npos)
      << out.str();
}

TEST_F(LhscondProgram, RefusesWhatItCannotEstimate) {
  const std::string head = "%%MatrixMarket matrix coordinate real general\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"rect.mtx", head + "2 3 2\n1 1 1\n2 2 1\n", "E-The left-hand side is not square: 2 rows, 3 columns"},
      {"emptyrow.mtx", head + "2 2 2\n1 1 1\n1 2 1\n", "E-The left-hand side is singular: row 2 has no nonzero entry"},
      {"zerocol.mtx", head + "2 2 3\n1 1 1\n2 2 0\n2 1 1\n", "E-The left-hand side is singular: column 2 has no nonzero entry"},
      // Fewer entries than rows: refused without tables of the rows' size (here some GB).
      {"fewentries.mtx", head + "100000000 100000000 3\n1 1 1\n2 2 1\n4 4 1\n",
       "E-The left-hand side is singular: row 3 has no nonzero entry"},
      {"singular.mtx", head + "2 2 4\n1 1 1\n2 1 2\n1 2 2\n2 2 4\n", "E-The left-hand side is singular"},
      {"norows.mtx", head + "0 0 0\n", "E-The left-hand side has no rows: there is no condition to estimate"},
      {"broken.mtx", head + "2 2 2\n1 1 x\n", "E-"},
      {"notmm.txt", "hello\n", "E-"},
  };
  for (const Case& c : cases) {
    make_file(dir.file(c.name), c.bytes);
    // The equilibration refuses what the single pass refuses, but for a singular matrix whose elimination
    // cancels to 0 exactly only without rounding: its factors, square roots, leave a pivot of 1e-16
    // there, and a condition of 1e16 says what the refusal does.
    for (const bool equilibrate : {false, true}) {
      if (equilibrate && std::string(c.name) == "singular.mtx") {
        EXPECT_EQ(run({"--equilibrate", dir.file(c.name)}), 0) << err.str();
        const std::string key = "condition estimate (1-norm, rows and columns equilibrated) ";
        ASSERT_NE(out.str().find(key), std::string::npos) << out.str();
        EXPECT_GT(std::stod(out.str().substr(out.str().find(key) + key.size())), 1e15) << out.str();
        continue;
      }
      EXPECT_EQ(run(equilibrate ? std::vector<std::string>{"--equilibrate", dir.file(c.name)}
                                : std::vector<std::string>{dir.file(c.name)}),
                1)
          << c.name;
      EXPECT_EQ(err.str().rfind(c.message, 0), 0u) << c.name << ": " << err.str();
      EXPECT_EQ(out.str(), "") << c.name;
    }
  }
  EXPECT_EQ(run({}), 1);
  const std::string usage =
      "E-Usage: lhscond [--equilibrate] [--block T] [--exact [--over LINE]] [--vectors K] [--worst K] [--rows LABEL] "
      "FILE.mtx | "
      "lhscond [--equilibrate] [--block T] [--exact [--over LINE]] [--bound] [--vectors K] [--worst K] [--rows LABEL] "
      "[--shift EQUATION FROM TO SHARE ...] [--column ROW ...] EQFILE CMF | "
      "lhscond [--equilibrate] --compare LOG1 N1 LOG2 N2 [EQFILE CMF]\n";
  EXPECT_EQ(err.str(), usage);
  for (const char* count : {"0", "x", "", "12345"}) {
    EXPECT_EQ(run({"--vectors", count, dir.file("rect.mtx")}), 1) << count;
    EXPECT_EQ(err.str(), "E---vectors takes the number of singular values, 1 to 9999\n") << count;
    EXPECT_EQ(run({"--worst", count, dir.file("rect.mtx")}), 1) << count;
    EXPECT_EQ(err.str(), "E---worst takes the number of components, 1 to 9999\n") << count;
    EXPECT_EQ(run({"--block", count, dir.file("rect.mtx")}), 1) << count;
    EXPECT_EQ(err.str(), "E---block takes the number of test columns, 1 to 9999\n") << count;
  }
  EXPECT_EQ(run({dir.file("none.eq4"), dir.file("none.cmf")}), 1);
  EXPECT_EQ(err.str().rfind("E-", 0), 0u) << err.str();
  // The homogeneity bounds need the variables' types, which a Matrix Market file lacks.
  make_file(dir.file("two.mtx"), head + "2 2 2\n1 1 1\n2 2 1\n");
  EXPECT_EQ(run({"--bound", dir.file("two.mtx")}), 1);
  EXPECT_EQ(err.str(), "E---bound needs an Equations file and its Command file, beside it the auxiliary table fenmor.axt\n");
  EXPECT_EQ(out.str(), "");
  // A word that is no option is not taken for a file, and a missing file is not called malformed.
  // --equilibrate after --compare is one of its files.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"--vectors", "2", "--colour", dir.file("rect.mtx")},
                                               {dir.file("rect.mtx"), "--vectors", "2"},
                                               {dir.file("rect.mtx"), "--equilibrate"}}) {
    EXPECT_EQ(run(args), 1) << args.front();
    EXPECT_EQ(err.str(), usage);
  }
  EXPECT_EQ(run({dir.file("none.mtx")}), 1);
  EXPECT_EQ(err.str(), "E-Unable to open \"" + dir.file("none.mtx") + "\"\n");
  for (const std::string& odd : {std::string("/dev/null"), dir.path()}) {
    EXPECT_EQ(run({odd}), 1) << odd;
    EXPECT_EQ(err.str(), "E-\"" + odd + "\" is not a regular file\n");
  }
  // A second file that is no header array file: one line with the reader's reason, nothing printed.
  console::CapturingConsole terminal;
  {
    const console::ScopedConsole quiet(terminal);
    EXPECT_EQ(run({dir.file("notmm.txt"), dir.file("notmm.txt")}), 1);
  }
  EXPECT_EQ(err.str().rfind("E-Unable to read \"" + dir.file("notmm.txt") + "\": Not a header array file", 0), 0u)
      << err.str();
  EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
  EXPECT_EQ(terminal.out + terminal.err + out.str(), "");
}

// The options of the what-ifs and of the count over the line: each refusal one E- line, nothing printed.
TEST_F(LhscondProgram, RefusesShiftsAndLinesItCannotTake) {
  make_file(dir.file("two.mtx"), "%%MatrixMarket matrix coordinate real general\n2 2 2\n1 1 1\n2 2 1\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--over", "1e6", dir.file("two.mtx")}, "E---over needs --exact: it counts every column of the inverse"},
      {{"--exact", "--over", "0", dir.file("two.mtx")}, "E---over takes the condition's line, a number above 0"},
      {{"--exact", "--over", "1e6x", dir.file("two.mtx")}, "E---over takes the condition's line, a number above 0"},
      {{"--exact", "--over", "nan", dir.file("two.mtx")}, "E---over takes the condition's line, a number above 0"},
      {{"--exact", "--over"}, "E---over takes the condition's line, a number above 0"},
      {{"--shift", "E_a", "u", "v", "1.5", dir.file("two.mtx")}, "E---shift takes a share from 0 to 1, not \"1.5\""},
      {{"--shift", "E_a", "u", "v", "-0.1", dir.file("two.mtx")}, "E---shift takes a share from 0 to 1, not \"-0.1\""},
      {{"--shift", "E_a", "u", "v", "half", dir.file("two.mtx")}, "E---shift takes a share from 0 to 1, not \"half\""},
      {{"--shift", "E_a", "u", "v"}, "E---shift takes an equation, two variables and a share (0 to 1)"},
      {{"--shift", "E_a", "u", "v", "0.5", dir.file("two.mtx")},
       "E---shift needs an Equations file and its Command file: it finds rows and columns by their names"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 1) << c.message;
    EXPECT_EQ(err.str(), c.message + "\n");
    EXPECT_EQ(out.str(), "") << c.message;
  }
}

// A matrix of order 4 whose rows and columns are named as an Equations file names them: E_m balances
// q against d and s (the weights 0.6 and 0.3 of a market's sales), E_d and E_s set d and s, E_x p.
struct Named {
  Matrix a;
  lhscond::Labels labels;
};
Named named_market(double d_weight, double s_weight) {
  Named n;
  n.a = lhscond::from_entries(4, 4, {{0, 0, 1.0}, {0, 1, -d_weight}, {0, 2, -s_weight}, {1, 1, 1.0}, {1, 3, 0.5},
                                     {2, 2, 1.0}, {2, 3, -0.25}, {3, 3, 1.0}});
  n.labels.rows = {"E_m(c3,r1)", "E_d(c3,r1)", "E_s(c3,r1)", "E_x(r1)"};
  n.labels.columns = {"q(c3,r1)", "d(c3,r1)", "s(c3,r1)", "p(r1)"};
  return n;
}

// The shift moves the share of one entry onto the other in the equation's rows that hold both, the
// pair's sum kept (the matrix is then the one a database of those weights gives), and nothing else.
TEST(LhscondShift, MovesWeightBetweenTwoEntriesOfARow) {
  for (const double share : {0.0, 0.25, 1.0}) {
    Named n = named_market(0.6, 0.3);
    EXPECT_EQ(lhscond::shift_weight(n.a, n.labels, "E_m", "d", "s", share), 1);
    const Named want = named_market(0.6 * (1 - share), 0.3 + 0.6 * share);
    ASSERT_EQ(n.a.entries(), want.a.entries());
    for (std::int64_t e = 0; e < n.a.entries(); ++e) {
      EXPECT_EQ(n.a.row[e], want.a.row[e]);
      EXPECT_NEAR(n.a.value[e], want.a.value[e], 1e-15) << share << " at " << e;
    }
  }
  // A row holding neither, or one of the two, is left: E_d holds d but not s.
  Named n = named_market(0.6, 0.3);
  EXPECT_EQ(lhscond::shift_weight(n.a, n.labels, "E_d", "d", "p", 0.5), 1);
  EXPECT_DOUBLE_EQ(n.a.value[2], 1.0 - 0.5);  // E_d's d (entries by column)
  EXPECT_DOUBLE_EQ(n.a.value[5], 0.5 + 0.5);  // E_d's p
  struct Refusal {
    const char *equation, *from, *to;
    std::string message;
  };
  for (const Refusal& r : std::vector<Refusal>{
           {"E_m", "d", "p", "E---shift found no row of E_m holding both d and p"},
           {"E_q", "d", "s", "E---shift found no row of E_q holding both d and s"},
           {"E_m", "d", "d", "E---shift moves weight between two variables, not from d onto itself"}}) {
    Named m = named_market(0.6, 0.3);
    try {
      lhscond::shift_weight(m.a, m.labels, r.equation, r.from, r.to, 0.5);
      ADD_FAILURE() << r.message;
    } catch (const lhscond::Error& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
  // Two entries of one variable in a row: which one would take the weight is not the tool's to choose,
  // and the matrix is left as it was.
  Named two = named_market(0.6, 0.3);
  two.labels.columns[3] = "s(c3,r2)";
  const std::vector<double> before = two.a.value;
  try {
    lhscond::shift_weight(two.a, two.labels, "E_s", "p", "s", 0.5);
    ADD_FAILURE();
  } catch (const lhscond::Error& e) {
    EXPECT_EQ(std::string(e.what()), "E---shift found no row of E_s holding both p and s");
  }
  two.labels.columns[1] = "s(c3,r3)";
  try {
    lhscond::shift_weight(two.a, two.labels, "E_m", "q", "s", 0.5);
    ADD_FAILURE();
  } catch (const lhscond::Error& e) {
    EXPECT_EQ(std::string(e.what()), "E---shift moves one entry onto one in each row; E_m(c3,r1) holds several of s");
  }
  EXPECT_EQ(two.a.value, before);
}

// The columns of the inverse over the line's share: counted by equation, the equation of the largest
// first, a column at the threshold itself not counted.
TEST(LhscondOver, CountsTheInversesColumnsAboveTheLineByEquation) {
  lhscond::Labels labels;
  labels.rows = {"E_pds3(c3,r1)", "E_pds3(c3,r2)", "E_qc(c1,r1)", "E_pt(c3)", "E_pds3(c3,r3)"};
  const std::vector<double> norms = {30.0, 50.0, 80.0, 20.0, 10.0};
  std::ostringstream out;
  lhscond::print_columns_over(norms, 10.0, 200.0, labels, out);
  EXPECT_EQ(out.str(),
            "columns of the inverse (rows and columns scaled) above 2.000e+01, the condition 2.000e+02 over the 1-norm "
            "1.000e+01: 3 of 5\n"
            " by equation (rows):\n"
            "  E_qc 1, largest 8.000e+01 at E_qc(c1,r1)\n"
            "  E_pds3 2, largest 5.000e+01 at E_pds3(c3,r2)\n");
  out.str("");
  lhscond::print_columns_over(norms, 10.0, 1000.0, labels, out);
  EXPECT_EQ(out.str(),
            "columns of the inverse (rows and columns scaled) above 1.000e+02, the condition 1.000e+03 over the 1-norm "
            "1.000e+01: 0 of 5\n");
}

// A left-hand side of order 2 as debug switch 170 prints it into a LOG (lines begin with a blank).
std::string printed(const std::string& colptr, const std::string& entries, std::int32_t nz) {
  return " DEBG(170). \n  (TOTROW+1) COLPTR values follow:\n" + colptr + " LHSNZ=" + std::to_string(nz) +
         ", TOTROW=2. Nonzeros in LHS follow in order EQCOEF,EQROW.\n" + entries;
}

// Two printed left-hand sides compared entry by entry: each difference over its row's largest
// magnitude, an entry one of them lacks against 0, gathered by block; one within the tolerance
// counts as equal. The second print of a LOG is the second step's.
TEST_F(LhscondProgram, ComparesPrintedLeftHandSidesEntryByEntry) {
  make_file(dir.file("a.log"), " (Beginning a simulation.)\n" + printed(" 1\n 3\n 4\n", " 4 1\n 1 2\n 2 2\n", 3) +
                                   " between the steps\n" +
                                   printed(" 1\n 3\n 5\n", " 4 1\n 1 2\n 0.5 1\n 2 2\n", 4));
  make_file(dir.file("b.log"), printed(" 1\n 2\n 3\n", " 4.04 1\n 2.000001 2\n", 2));
  const std::vector<Matrix> a = lhscond::read_printed_lhs(dir.file("a.log"));
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(dense(a[1]), (std::vector<double>{4, 1, 0.5, 2}));
  const Matrix b = lhscond::read_printed_lhs(dir.file("b.log")).at(0);
  lhscond::Labels labels;
  labels.rows = {"E_one(r1)", "E_two(r1)"};
  labels.columns = {"x(r1)", "y(r1)"};
  const lhscond::Difference d = lhscond::compare(a[1], b, labels, 1e-6);
  EXPECT_EQ(d.entries, (std::pair<std::int64_t, std::int64_t>{4, 2}));
  EXPECT_EQ(d.common, 2);
  EXPECT_EQ(d.alone, (std::pair<std::int64_t, std::int64_t>{2, 0}));
  // (1,1): 0.04 of row 1's 4.04; (2,1) alone, 1 of row 2's 2; (1,2) alone, 0.5 of 4.04; (2,2) within
  // single precision, equal.
  EXPECT_EQ(d.differing, 3);
  ASSERT_EQ(d.blocks.size(), 3u);
  EXPECT_EQ(d.blocks[0].equation, "E_two");
  EXPECT_EQ(d.blocks[0].variable, "x");
  EXPECT_NEAR(d.blocks[0].largest, 0.5, 1e-6);
  EXPECT_TRUE(std::isnan(d.blocks[0].values.second));
  EXPECT_EQ(d.blocks[1].row + " " + d.blocks[1].column, "E_one(r1) y(r1)");
  EXPECT_NEAR(d.blocks[2].largest, 0.04 / 4.04, 1e-7);
  // The program prints the same, and says which print of a LOG it takes.
  ASSERT_EQ(run({"--compare", dir.file("a.log"), "1", dir.file("a.log"), "1"}), 0) << err.str();
  EXPECT_EQ(out.str(), "entries 3 and 3, 3 at the same positions, 0 and 0 alone\n"
                       "entries that differ by more than 1e-06 of their row's largest: 0\n");
  EXPECT_EQ(run({"--compare", dir.file("a.log"), "3", dir.file("b.log"), "1"}), 1);
  EXPECT_EQ(err.str(), "E-\"" + dir.file("a.log") + "\" prints 2 left-hand sides, not one numbered \"3\"\n");
  // A print cut short, or whose pointers do not fit its entries, is refused.
  make_file(dir.file("short.log"), printed(" 1\n 3\n 4\n", " 4 1\n 1 2\n", 3));
  make_file(dir.file("pointers.log"), printed(" 1\n 3\n 5\n", " 4 1\n 1 2\n 2 2\n", 3));
  for (const char* name : {"short.log", "pointers.log"}) {
    EXPECT_EQ(run({"--compare", dir.file(name), "1", dir.file("b.log"), "1"}), 1) << name;
    EXPECT_EQ(err.str().rfind("E-\"" + dir.file(name) + "\": the left-hand side printed 1 ", 0), 0u) << err.str();
  }
  // A folder or a device is no LOG, not one that prints no left-hand side; a missing LOG is named.
  struct Odd {
    std::string name, message;
  };
  for (const Odd& o : {Odd{dir.path(), "E-\"" + dir.path() + "\" is not a regular file"},
                       Odd{"/dev/null", "E-\"/dev/null\" is not a regular file"},
                       Odd{dir.file("none.log"), "E-Cannot read \"" + dir.file("none.log") + "\""}}) {
    for (const bool first : {true, false}) {
      const std::vector<std::string> args = first
                                                ? std::vector<std::string>{"--compare", o.name, "1", dir.file("b.log"), "1"}
                                                : std::vector<std::string>{"--compare", dir.file("b.log"), "1", o.name, "1"};
      EXPECT_EQ(run(args), 1) << o.name;
      EXPECT_EQ(err.str(), o.message + "\n") << o.name;
      EXPECT_EQ(out.str(), "") << o.name;
    }
  }
}

// The generic records of an auxiliary statement file (records "    sf", then four blanks, the equation's
// and the variable's numbers, the kind and the coefficient's number) give a block's coefficients as the
// compiled routines' reads do: a block whose generic record takes its entries from a first-pass
// coefficient (E_xghg's on xghgd from QGHGXD) is named with it and not counted among the blocks built
// from none; one of a constant or of a coefficient worked out on every pass still is. Before the
// generic records' coefficients were not read, and E_xghg's records counted among those built from
// none.
TEST_F(LhscondProgram, GenericRecordsAreBuiltFromTheirCoefficients) {
  const auto le32 = [](std::int32_t v) {
    std::string b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  const auto rec = [&](const std::string& payload) {
    return le32(static_cast<std::int32_t>(payload.size())) + payload + le32(static_cast<std::int32_t>(payload.size()));
  };
  const std::string sf = rec("    sf");
  // Equation 2 (E_xghg) on variables 3 (xghgd, QGHGXD 1055) and 4 (xghgm, QGHGXM 1056), then on
  // variable 2 (a constant) and equation 1 on variable 1 (coefficient 7, worked out every pass).
  const std::string axs = rec("BEQS") + sf + rec("    " + le32(2) + le32(3) + "cf" + le32(1055)) + rec("    " + le32(2)) +
                          sf + rec("    " + le32(2) + le32(4) + "cf" + le32(1056)) + sf +
                          rec("    " + le32(2) + le32(2) + "rc" + le32(0)) + sf + rec("    " + le32(1) + le32(1) + "cf" + le32(7));
  make_file(dir.file("fenmor.axs"), axs);
  const std::vector<fensyn::GenericRecord> records = fensyn::read_generic_records(dir.file("fenmor.axs"));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(std::tie(records[0].equation, records[0].variable, records[0].coef), std::make_tuple(2, 3, 1055));
  EXPECT_EQ(records[2].coef, 0);  // a constant's
  fensyn::EquationsFile eq;
  eq.equations = {"E_qo", "E_xghg"};
  eq.variables = {"qo", "xghg", "xghgd", "xghgm"};
  lhscond::FirstPass first;
  first.origin = {{1055, 1055}, {1056, 1056}};
  first.names = {{1055, "QGHGXD"}, {1056, "QGHGXM"}};
  first.reads[{"E_xghg", "xghg"}] = {1054};  // a compiled block's read, not a first-pass coefficient
  lhscond::add_generic_records(first, records, eq);
  EXPECT_EQ(first.built_from("E_xghg", "xghgd"), std::vector<std::int32_t>{1055});
  EXPECT_EQ(first.built_from("E_xghg", "xghg"), std::vector<std::int32_t>{});
  lhscond::Difference d;
  for (const char* v : {"xghgd", "xghgm", "xghg"}) {
    lhscond::Difference::Block b;
    b.equation = "E_xghg", b.variable = v, b.entries = 1, b.largest = 1e-5, b.row = "E_xghg(g1)";
    b.column = std::string(v) + "(g1)", b.values = {1.0, 1.00001};
    d.blocks.push_back(b);
  }
  d.blocks.push_back(d.blocks.back());
  d.blocks.back().equation = "E_qo", d.blocks.back().variable = "qo";
  std::ostringstream report;
  lhscond::print_difference(d, 1e-6, report, &first);
  const std::string r = report.str();
  EXPECT_NE(r.find("E_xghg xghgd: 1, largest 1e-05 at E_xghg(g1) xghgd(g1) (1 and 1.00001); a generic record; from the "
                   "first pass: QGHGXD (1055)\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("E_xghg xghgm: 1, largest 1e-05 at E_xghg(g1) xghgm(g1) (1 and 1.00001); a generic record; from the "
                   "first pass: QGHGXM (1056)\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("\nblocks that differ built from no coefficient set on the first pass only: 2\n"), std::string::npos) << r;
  // A file cut inside a record is refused with its name.
  make_file(dir.file("cut.axs"), axs.substr(0, axs.size() - 3));
  try {
    fensyn::read_generic_records(dir.file("cut.axs"));
    ADD_FAILURE() << "no refusal";
  } catch (const fensyn::Error& e) {
    EXPECT_EQ(std::string(e.what()), "E-\"" + dir.file("cut.axs") + "\" ends inside a record");
  }
}

// With --equilibrate each difference is taken in the equilibrated scaling of the two: a difference of
// 1e-4 in an entry of 1 beside a row's 1000 is 1e-7 of the row's largest, within single precision,
// but that column's factor makes it 3.2e-6 of the equilibrated matrix, where the row's and the
// column's largest are both 1.
TEST_F(LhscondProgram, ComparesInTheEquilibratedScalingWhenAsked) {
  make_file(dir.file("a.log"), printed(" 1\n 2\n 4\n", " 1000 1\n 1 1\n 1 2\n", 3));
  make_file(dir.file("b.log"), printed(" 1\n 2\n 4\n", " 1000 1\n 1.0001 1\n 1 2\n", 3));
  const Matrix a = lhscond::read_printed_lhs(dir.file("a.log")).at(0), b = lhscond::read_printed_lhs(dir.file("b.log")).at(0);
  EXPECT_EQ(lhscond::compare(a, b, {}, 1e-6).differing, 0);
  const lhscond::Difference d = lhscond::compare(a, b, {}, 1e-6, lhscond::Scale::equilibrated);
  ASSERT_EQ(d.differing, 1);
  EXPECT_EQ(d.blocks.at(0).row + " " + d.blocks.at(0).column, "row 1 column 2");
  EXPECT_NEAR(d.blocks.at(0).largest, 1e-4 / std::sqrt(1000.0), 0.01 * 1e-4 / std::sqrt(1000.0));
  ASSERT_EQ(run({"--compare", dir.file("a.log"), "1", dir.file("b.log"), "1"}), 0) << err.str();
  EXPECT_EQ(out.str(), "entries 3 and 3, 3 at the same positions, 0 and 0 alone\n"
                       "entries that differ by more than 1e-06 of their row's largest: 0\n");
  ASSERT_EQ(run({"--equilibrate", "--compare", dir.file("a.log"), "1", dir.file("b.log"), "1"}), 0) << err.str();
  EXPECT_EQ(out.str().rfind("entries 3 and 3, 3 at the same positions, 0 and 0 alone\n"
                            "entries that differ by more than 1e-06 with rows and columns equilibrated: 1\n"
                            "row 1 column 2: 1, largest 3.16",
                            0),
            0u)
      << out.str();
}

// The bound ||a||_1 ||x||_1 / ||a x||_1 never exceeds the exact condition, and meets it where x is
// the inverse's largest column; the smallest singular value is at most ||a x||_2 / ||x||_2.
TEST(LhscondBound, AtMostTheExactConditionAndEqualInTheWorstDirection) {
  // The 2 by 2 case by hand: [1 1; 1 1-d] maps (1, -1) to (0, d); its condition is 4 / d, and its
  // singular values are about 2 and d / 2.
  const double d = 1e-3;
  const Matrix two = lhscond::from_entries(2, 2, {{0, 0, 1.0}, {1, 0, 1.0}, {0, 1, 1.0}, {1, 1, 1.0 - d}});
  const lhscond::DirectionBound b = lhscond::direction_bound(two, {1.0, -1.0});
  EXPECT_NEAR(b.bound1, 4.0 / d, 1e-9 * 4.0 / d);
  EXPECT_NEAR(b.bound1, exact_scaled_condition(two), 1e-9 * b.bound1);
  EXPECT_EQ(b.columns, 2);
  EXPECT_NEAR(b.sigma_above, d / std::sqrt(2.0), 1e-15);
  EXPECT_GE(b.sigma_above, d / 2.0 * (1.0 - 1e-6));  // the smallest singular value, 4.99875e-4
  EXPECT_NEAR(lhscond::norm2_below(two, 30), 2.0, 1e-3);
  // A direction the matrix maps to 0 shows it singular.
  const Matrix flat = lhscond::from_entries(2, 2, {{0, 0, 1.0}, {1, 0, 1.0}, {0, 1, 1.0}, {1, 1, 1.0}});
  EXPECT_TRUE(std::isinf(lhscond::direction_bound(flat, {1.0, -1.0}).bound1));
  // Random matrices, scaled as the report scales them: random directions stay below the exact
  // condition; each column of the inverse x = a^-1 e_j gives ||a|| ||x||, the largest the condition.
  for (const auto& [n, per_column, diagonal, seed] : std::vector<std::tuple<std::int32_t, int, bool, unsigned>>{
           {6, 2, true, 1u}, {9, 3, false, 2u}, {12, 2, false, 3u}}) {
    Matrix a = random_matrix(n, per_column, diagonal, seed);
    lhscond::scale_to_unit(a);
    const double exact = exact_scaled_condition(a);
    const std::vector<double> inverse = dense_inverse(dense(a), n);
    double most = 0;
    for (std::int32_t j = 0; j < n; ++j) {
      const std::vector<double> x(inverse.begin() + static_cast<std::ptrdiff_t>(j) * n, inverse.begin() + static_cast<std::ptrdiff_t>(j + 1) * n);
      most = std::max(most, lhscond::direction_bound(a, x).bound1);
    }
    EXPECT_NEAR(most, exact, 1e-9 * exact) << n;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> part(-1.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<double> x(static_cast<std::size_t>(n));
      for (double& v : x) v = part(gen);
      EXPECT_LE(lhscond::direction_bound(a, x).bound1, exact * (1.0 + 1e-12)) << n;
    }
  }
}

// A free column moved to the weighted median of its rows' balancing moves: rows 1 and 2 hold the
// homogeneous pair (1, -1 on x1, x2), row 3 is off by 0.5 until the free x3 moves by -0.25 there;
// row 4 wants x3 at +1 with a weight of 0.1 against 2, so the median takes row 3's move.
TEST(LhscondBound, BalancingAFreeColumnStrengthensTheBound) {
  const Matrix a = lhscond::from_entries(
      4, 4, {{0, 0, 1.0}, {0, 1, 1.0}, {1, 0, 1.0}, {1, 1, 0.9}, {2, 0, 0.5}, {2, 2, 2.0}, {3, 2, 0.1}, {3, 3, 1.0}});
  std::vector<double> x = {1.0, -1.0, 0.0, -0.1};
  const lhscond::DirectionBound before = lhscond::direction_bound(a, x);
  lhscond::balance_direction(a, x, {false, false, true, false}, 5);
  EXPECT_NEAR(x[2], -0.25, 1e-15);
  EXPECT_EQ(x[0], 1.0);  // only the free column moves
  EXPECT_EQ(x[3], -0.1);
  const lhscond::DirectionBound after = lhscond::direction_bound(a, x);
  EXPECT_NEAR(after.residual[2], 0.0, 1e-15);
  EXPECT_GT(after.bound1, before.bound1);
  EXPECT_LE(after.bound1, exact_scaled_condition(a) * (1.0 + 1e-12));
  // On random matrices and directions, with every other column free, the ratio never shrinks and
  // the fixed columns stay where they were.
  for (unsigned seed = 1; seed <= 5; ++seed) {
    Matrix r = random_matrix(10, 3, seed % 2 == 0, seed);
    lhscond::scale_to_unit(r);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> part(-1.0, 1.0);
    std::vector<double> z(10);
    for (double& v : z) v = part(gen);
    std::vector<bool> free(10);
    for (std::size_t k = 0; k < free.size(); ++k) free[k] = k % 2 == 1;
    const std::vector<double> given = z;
    const double ratio = lhscond::direction_bound(r, z).bound1;
    lhscond::balance_direction(r, z, free, 10);
    EXPECT_GE(lhscond::direction_bound(r, z).bound1, ratio) << seed;
    for (std::size_t k = 0; k < free.size(); k += 2) EXPECT_EQ(z[k], given[k]) << seed;
  }
}

// The bound of each price held in place of the numeraire, worked out from the rows and columns the
// exchange touches, against the closure built and scaled anew for each: a system of 8 rows and 9
// columns, column 8 the held numeraire, of entries 0.1 to 10 so that the exchange moves row and
// column scales; row 7 only column 6 reaches, which may not be held.
TEST(LhscondBound, EachPriceInPlaceOfTheNumeraireAsIfTheClosureHeldIt) {
  const std::int32_t rows = 8, cols = 9;
  std::mt19937 gen(7u);
  std::uniform_real_distribution<double> size(-1.0, 1.0);
  std::uniform_int_distribution<std::int32_t> pick(0, rows - 2);
  std::vector<std::vector<std::pair<std::int32_t, double>>> by_column(cols);
  for (std::int32_t j = 0; j < cols; ++j) {
    std::vector<bool> used(rows, false);
    const auto add = [&](std::int32_t i) {
      if (used[i]) return;
      used[i] = true;
      by_column[j].push_back({i, std::pow(10.0, size(gen)) * (size(gen) < 0 ? -1.0 : 1.0)});
    };
    if (j < rows - 1) add(j);  // a diagonal keeps the closures square and mostly regular
    if (j == 6) add(7);
    if (j == 8) add(0), add(3), add(5);
    for (int k = 0; k < 3; ++k) add(pick(gen));
    std::sort(by_column[j].begin(), by_column[j].end());
  }
  lhscond::Columns c;
  c.rows = rows;
  c.start.push_back(0);
  for (const auto& column : by_column) {
    for (const auto& [i, v] : column) c.row.push_back(i), c.value.push_back(v);
    c.start.push_back(static_cast<std::int64_t>(c.row.size()));
  }
  std::vector<bool> exogenous(cols, false);
  exogenous[8] = true;
  const std::vector<double> x = {1.0, -0.5, 0.0, 2.0, 1.0, 0.0, 1.0, 0.25, 1.0};
  const std::vector<bool> candidate = {true, true, true, false, true, true, true, true, false};
  const std::vector<lhscond::NumeraireBound> found = lhscond::numeraire_bounds(c, exogenous, x, 8, candidate);
  std::map<std::int32_t, lhscond::NumeraireBound> by_candidate;
  for (const lhscond::NumeraireBound& b : found) by_candidate[b.column] = b;
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), [](const auto& p, const auto& q) { return p.bound1 < q.bound1; }));
  EXPECT_EQ(by_candidate.count(6), 0u);  // row 7 would be empty
  EXPECT_EQ(by_candidate.count(3), 0u);  // not a candidate
  EXPECT_EQ(found.size(), 6u);
  for (const auto& [k, b] : by_candidate) {
    std::vector<bool> held(cols, false);
    held[static_cast<std::size_t>(k)] = true;
    const lhscond::ScaledClosure s = lhscond::scaled_closure(c, held);
    std::vector<double> xs(s.column.size());
    for (std::size_t q = 0; q < xs.size(); ++q) xs[q] = x[static_cast<std::size_t>(s.column[q])] / s.scaling.col_scale[q];
    const lhscond::DirectionBound d = lhscond::direction_bound(s.a, xs);
    EXPECT_NEAR(b.matrix_norm1, d.matrix_norm1, 1e-12 * d.matrix_norm1) << k;
    EXPECT_NEAR(b.x_norm1, d.x_norm1, 1e-12 * d.x_norm1) << k;
    EXPECT_NEAR(b.residual_norm1, d.residual_norm1, 1e-12 * d.residual_norm1) << k;
    EXPECT_NEAR(b.bound1, d.bound1, 1e-11 * d.bound1) << k;
  }
}

// The synthetic run's own left-hand side: the Equations file under the repaired closure.
class LhscondReady : public fensyn_fixtures::ReadyTest {};

TEST_F(LhscondReady, EstimatesTheFirstStepsLeftHandSide) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  std::ostringstream out, err;
  ASSERT_EQ(lhscond::run({shared + "/syn.eq4", shared + "/ready/syn.cmf"}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("rows " + std::to_string(f.pattern.rows) + "\n"), std::string::npos) << out.str();
  const Matrix a = lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf");
  const lhscond::Report r = lhscond::condition_report(a);
  EXPECT_TRUE(std::isfinite(r.scaled_condition)) << out.str();
  EXPECT_GE(r.scaled_condition, 1.0);
  EXPECT_EQ(r.rows, f.pattern.rows);
  // The singular vectors are labelled by the equations and the variables with their elements.
  out.str("");
  ASSERT_EQ(lhscond::run({"--vectors", "2", shared + "/syn.eq4", shared + "/ready/syn.cmf"}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("singular value 2 (rows and columns scaled) "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(" rows:\n  E_"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("(r"), std::string::npos) << out.str();
  // So is the row the inverse's estimate rests on, and its solution is summed by variable name.
  out.str("");
  ASSERT_EQ(lhscond::run({"--worst", "3", shared + "/syn.eq4", shared + "/ready/syn.cmf"}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("largest column of the inverse found (rows and columns scaled): at E_"), std::string::npos) << out.str();
  // The matrix's own widest column, its rows gathered by equation with their count.
  const std::size_t widest = out.str().find("largest column of the matrix (rows and columns scaled): ");
  ASSERT_NE(widest, std::string::npos) << out.str();
  const std::size_t equations = out.str().find(" entries\n by equation (rows):\n  E_", widest);
  ASSERT_NE(equations, std::string::npos) << out.str();
  // An equation's name without its elements, then its sum and its rows' count.
  const std::size_t first = out.str().find("  E_", equations);
  const std::string line = out.str().substr(first, out.str().find('\n', first) - first);
  EXPECT_EQ(line.find('('), line.rfind(" (") + 1) << line;
  EXPECT_EQ(line.back(), ')') << line;
  const std::size_t sums = out.str().find(" by variable:\n  ");
  ASSERT_NE(sums, std::string::npos) << out.str();
  EXPECT_EQ(out.str().find('(', sums), std::string::npos) << out.str();
  out.str("");
  ASSERT_EQ(lhscond::run({"--rows", "E_pds4(", shared + "/syn.eq4", shared + "/ready/syn.cmf"}, out, err), 0) << err.str();
  EXPECT_EQ(out.str().rfind("E_pds4(c3,r1): qc(c3,r1) 1 ", 0), 0u) << out.str();
}

// The converter that writes the left-hand side as a Matrix Market file for this estimate: a name that
// cannot take the file (a folder of that name) is said on one E- line naming it, status 1, the folder as
// it was and no temporary left beside it (before, the rename's exception text, and its temporary kept).
// A name that can takes the matrix, which reads back as the estimate reads the Equations file.
TEST_F(LhscondReady, TheConverterSaysWhenItCannotPlaceTheMatrix) {
  namespace fs = std::filesystem;
  const std::string program =
      fs::path(FENMOR_BINARY).parent_path().parent_path().parent_path().string() + "/bench/step/bench_lhs_to_mtx";
  if (!fs::exists(program)) GTEST_SKIP() << "the benchmarks are not built";
  fs::create_directories(dir.file("taken"));
  make_file(dir.file("taken/inside"), "kept\n");
  const test_support::ProgramRun r =
      test_support::run_program(program, dir.path(), {shared + "/syn.eq4", shared + "/ready/syn.cmf", "taken"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "E-Unable to write \"taken\": Is a directory\n");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"taken"});
  EXPECT_EQ(file_bytes(dir.file("taken/inside")), "kept\n");
  const test_support::ProgramRun made =
      test_support::run_program(program, dir.path(), {shared + "/syn.eq4", shared + "/ready/syn.cmf", "lhs.mtx"});
  ASSERT_EQ(made.status, 0) << made.err;
  const Matrix a = lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf");
  const Matrix b = lhscond::read_matrix_market(dir.file("lhs.mtx"));
  EXPECT_EQ(b.n, a.n);
  EXPECT_EQ(b.start, a.start);
  EXPECT_EQ(b.row, a.row);
  // Each value written with the 9 figures that give its single-precision value back.
  ASSERT_EQ(b.value.size(), a.value.size());
  for (std::size_t k = 0; k < a.value.size(); ++k)
    ASSERT_EQ(static_cast<float>(b.value[k]), static_cast<float>(a.value[k])) << k;
}

// Every column of the scaled inverse solved (one solve a row, some 0.4 s at scale 1): the estimate is a
// lower bound that meets the largest column here (at E_pds4(c3,r2)) with a block of two or three. The
// single vector stops at 0.41 of it (with E_qc's supply on E_c1_cr's v235 the largest column lay at
// E_c1_cr(c3,r2), the single vector at 0.77 and the block of two at 0.95; before the land-augmenting
// changes were technology, on a database whose largest column lay elsewhere, the block of two met it and
// the single vector came within 1e-4).
// On the synthetic run's left-hand side: the count over a line just below the exact condition holds the
// largest column every column solved finds, and the inverse's column at that row, asked by name, has
// that 1-norm; qst given the whole of the margin's domestic weight in E_pds3 (its three rows of c3)
// changes the figures, and a row not in the matrix is refused.
TEST_F(LhscondReady, CountsTheColumnsOverALineAndPrintsANamedColumn) {
  const std::string eq = shared + "/syn.eq4", cmf_file = shared + "/ready/syn.cmf";
  std::ostringstream out, err;
  ASSERT_EQ(lhscond::run({"--exact", eq, cmf_file}, out, err), 0) << err.str();
  const auto after = [](const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << key << "\n" << text;
    return at == std::string::npos ? std::string() : text.substr(at + key.size(), text.find('\n', at) - at - key.size());
  };
  const std::string exact = after(out.str(), "1-norm of the inverse, every column solved ");
  const std::string worst_row = exact.substr(exact.find("(at ") + 4, exact.size() - exact.find("(at ") - 5);
  const double inverse = std::stod(exact), condition = std::stod(after(out.str(), "every column solved) "));
  out.str("");
  char line[32];
  // The report's figures have four digits: a line 1 percent below holds the largest column.
  std::snprintf(line, sizeof line, "%.6e", condition * 0.99);
  ASSERT_EQ(lhscond::run({"--exact", "--over", line, eq, cmf_file}, out, err), 0) << err.str();
  const std::string over = after(out.str(), "columns of the inverse (rows and columns scaled) above ");
  EXPECT_EQ(over.find(": 0 of "), std::string::npos) << out.str();
  const std::string group = out.str().substr(out.str().find(" by equation (rows):\n") + 21);
  const std::string equation = worst_row.substr(0, worst_row.find('('));
  EXPECT_EQ(group.rfind("  " + equation + " ", 0), 0u) << out.str();
  EXPECT_EQ(group.substr(0, group.find('\n')).substr(group.find(" at ") + 4), worst_row) << out.str();
  EXPECT_NEAR(std::stod(group.substr(group.find("largest ") + 8)), inverse, 1e-3 * inverse) << out.str();
  out.str("");
  ASSERT_EQ(lhscond::run({"--worst", "2", "--column", worst_row, eq, cmf_file}, out, err), 0) << err.str();
  const std::string named = after(out.str(), "column of the inverse (rows and columns scaled): at " + worst_row + ", 1-norm ");
  EXPECT_NEAR(std::stod(named), inverse, 1e-3 * inverse) << out.str();
  out.str("");
  ASSERT_EQ(lhscond::run({"--shift", "E_pds3", "qds", "qst", "1", eq, cmf_file}, out, err), 0) << err.str();
  EXPECT_EQ(out.str().rfind("shifted 1 of qds's entries onto qst's in 3 rows of E_pds3\n", 0), 0u) << out.str();
  EXPECT_NE(std::stod(after(out.str(), "1-norm of the inverse, estimate ")), inverse) << out.str();
  out.str("");
  EXPECT_EQ(lhscond::run({"--worst", "2", "--column", "E_pds3(c9,r9)", eq, cmf_file}, out, err), 1);
  EXPECT_EQ(err.str(), "E---column: no row E_pds3(c9,r9) in the left-hand side\n");
  err.str("");
  EXPECT_EQ(lhscond::run({"--column", worst_row, eq, cmf_file}, out, err), 1);
  EXPECT_EQ(err.str(), "E---column needs --worst K: the components it prints\n");
  err.str("");
  EXPECT_EQ(lhscond::run({"--bound", "--shift", "E_pds3", "qds", "qst", "1", eq, cmf_file}, out, err), 1);
  EXPECT_EQ(err.str(), "E---shift and --bound cannot be given together\n");
}

// An Equations file with a count damaged, a column pointer past the next one's, a value that is not a
// finite number, a header's size past what the file holds, an argument count short, fewer values than entries, or the file cut short: one E- line naming the fault (the header array reader's own
// reason), and no crash or attempt at making room for it. The repair refuses each too, the Command file
// untouched (a refusal of the sizes left the console on a report gone out of scope: the next read crashed).
// On the synthetic run's left-hand side every direction's bound stays below the condition that every
// column solved gives (the role closure holds one price, the numeraire, at scale 1), and without the
// auxiliary table beside the Command file the bounds are refused.
TEST_F(LhscondReady, TheHomogeneityBoundsStayBelowTheExactCondition) {
  std::ostringstream out, err;
  ASSERT_EQ(lhscond::run({"--exact", "--bound", shared + "/syn.eq4", shared + "/ready/syn.cmf"}, out, err), 0) << err.str();
  const std::string o = out.str();
  const auto after = [&](const std::string& text, std::size_t from) {
    const std::size_t at = o.find(text, from);
    return at == std::string::npos ? std::pair<double, std::size_t>{-1.0, at}
                                   : std::pair<double, std::size_t>{std::stod(o.substr(at + text.size())), at + text.size()};
  };
  const double exact = after("condition (1-norm, rows and columns scaled, every column solved) ", 0).first;
  ASSERT_GT(exact, 0.0) << o;
  std::int32_t lines = 0;
  for (auto at = after("condition (1-norm) at least ", 0); at.second != std::string::npos;
       at = after("condition (1-norm) at least ", at.second)) {
    ++lines;
    // The lines of other closures (a price held in place of the numeraire) come after "each price".
    if (at.second > o.find("each price held")) break;
    EXPECT_GT(at.first, 0.0) << o;
    EXPECT_LE(at.first, exact) << o;
  }
  EXPECT_GE(lines, 4) << o;
  EXPECT_NE(o.find("direction nominal (prices and values 1): columns "), std::string::npos) << o;
  EXPECT_NE(o.find("direction nominal in r1 (its prices and values 1): "), std::string::npos) << o;
  EXPECT_NE(o.find("prices and values held: 1, the numeraire pgdpwrld\n"), std::string::npos) << o;
  EXPECT_NE(o.find("each price held in place of pgdpwrld, the balanced nominal direction: "), std::string::npos) << o;
  EXPECT_NE(o.find(" of a weaker bound than "), std::string::npos) << o;
  // The role's other numeraire, the world's export price index, among the five weakest or after them.
  EXPECT_NE(o.find("\n  pxwwld: condition (1-norm) at least "), std::string::npos) << o;
  // The Command file alone, elsewhere: no types to take the directions from.
  make_file(dir.file("syn.cmf"), file_bytes(shared + "/ready/syn.cmf"));
  std::ostringstream out2, err2;
  EXPECT_EQ(lhscond::run({"--bound", shared + "/syn.eq4", dir.file("syn.cmf")}, out2, err2), 1);
  EXPECT_EQ(err2.str(), "E-No auxiliary table \"" + dir.file("fenmor.axt") + "\" with the variables' types (VCNM, VCVT)\n");
}

// With --equilibrate the homogeneity directions bound the equilibrated matrix's condition, which every
// column solved gives, from below; the prices held in place of the numeraire are left to the single
// pass, whose scaling their closures' figures rescale in part.
TEST_F(LhscondReady, TheEquilibratedBoundsStayBelowTheEquilibratedCondition) {
  std::ostringstream out, err;
  ASSERT_EQ(lhscond::run({"--equilibrate", "--exact", "--bound", shared + "/syn.eq4", shared + "/ready/syn.cmf"}, out, err), 0)
      << err.str();
  const std::string o = out.str();
  const std::string solved = "condition (1-norm, rows and columns equilibrated, every column solved) ";
  ASSERT_NE(o.find(solved), std::string::npos) << o;
  const double exact = std::stod(o.substr(o.find(solved) + solved.size()));
  EXPECT_NE(o.find("bounds from below (rows and columns equilibrated), by directions x "), std::string::npos) << o;
  std::int32_t lines = 0;
  const std::string bound = "condition (1-norm) at least ";
  for (std::size_t at = o.find(bound); at != std::string::npos; at = o.find(bound, at + 1)) {
    ++lines;
    EXPECT_LE(std::stod(o.substr(at + bound.size())), exact) << o;
  }
  EXPECT_GE(lines, 4) << o;
  EXPECT_NE(o.find("\neach price held in place of pgdpwrld: with rows and columns scaled once only (without --equilibrate)\n"),
            std::string::npos)
      << o;
  // The single pass already leaves every row's and column's largest at 1 here (within a rounding).
  Matrix a = lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf");
  lhscond::scale_to_unit(a);
  EXPECT_EQ(lhscond::equilibrate(a).sweeps, 0);
}

TEST_F(LhscondReady, RefusesAnEquationsFileWithADamagedCount) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> damage;
    const char* message;
  };
  // Puts the 4 bytes of value at the k-th value of a header's first data record.
  const auto set_value = [](const std::string& file, const char* header, std::size_t k, const auto value) {
    return test_support::patch_header(file, header, [&](std::string& bytes, std::size_t second) {
      // The first data record follows the description record; its values after 4 blanks and 7 counts.
      std::int32_t n = 0;
      std::memcpy(&n, bytes.data() + second, 4);
      std::memcpy(bytes.data() + second + 8 + static_cast<std::size_t>(n) + 4 + 32 + 4 * (k - 1), &value, 4);
      return true;
    });
  };
  const std::size_t variables = fensyn::read_equations_file(shared + "/syn.eq4").variables.size();
  const Case cases[] = {
      {"the 11th column pointer",
       [&](const std::string& file) { return set_value(file, "CPTR", 11, std::int32_t{100000000}); },
       "has a column pointer out of order: column 11"},
      {"the 3rd value a NaN",
       [&](const std::string& file) { return set_value(file, "NONZ", 3, std::numeric_limits<float>::quiet_NaN()); },
       "has an entry that is not a finite number: entry 3"},
      {"the 4th value infinite",
       [&](const std::string& file) { return set_value(file, "NONZ", 4, std::numeric_limits<float>::infinity()); },
       "has an entry that is not a finite number: entry 4"},
      {"the 5th value minus infinite",
       [&](const std::string& file) { return set_value(file, "NONZ", 5, -std::numeric_limits<float>::infinity()); },
       "has an entry that is not a finite number: entry 5"},
      {"a size of EQAR", [](const std::string& file) { return test_support::set_header_extent(file, "EQAR", 0, 100000000); },
       "header \"EQAR\" has sizes that the file cannot hold"},
      // The repair crashed on either, the other tools went on.
      {"VCNA one short",
       [&](const std::string& file) {
         return test_support::set_header_extent(file, "VCNA", 0, static_cast<std::int32_t>(variables) - 1);
       },
       "has names and argument counts that differ in number"},
      {"EQNA none", [](const std::string& file) { return test_support::set_header_extent(file, "EQNA", 0, 0); },
       "has names and argument counts that differ in number"},
      // Made up as zeros: "the left-hand side is singular: row 1 has no nonzero entry".
      {"NONZ none", [](const std::string& file) { return test_support::set_header_extent(file, "NONZ", 1, 0); },
       "has a short matrix"},
      {"the file cut within a record",
       [](const std::string& file) {
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2 + 3);
         return true;
       },
       ": End of file during read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bad = dir.file("bad.eq4");
    make_file(bad, file_bytes(shared + "/syn.eq4"));
    ASSERT_TRUE(c.damage(bad));
    kqrun::kqrcon(19) = ' ';  // the LOG state of a tool's process: no run start-up has set it
    std::ostringstream out, err;
    EXPECT_EQ(lhscond::run({bad, shared + "/ready/syn.cmf"}, out, err), 1);
    EXPECT_EQ(err.str().rfind("E-", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    std::ostringstream repair_out, repair_err;
    const std::string cmf = dir.file("syn.cmf");
    make_file(cmf, file_bytes(shared + "/ready/syn.cmf"));
    EXPECT_EQ(fensyn::repair_command_file(bad, cmf, repair_out, repair_err), 1);
    EXPECT_EQ(repair_err.str().rfind("E-", 0), 0u) << repair_err.str();
    EXPECT_EQ(file_bytes(cmf), file_bytes(shared + "/ready/syn.cmf"));
  }
}

// The estimate never passes the largest column of the inverse. On the ready database (the margin's
// makers emitting) a block of one stops at 0.44 of it (2.66e3 against 6.02e3 at E_pds4(c3,r3)), two and
// three at 0.81 and sixteen meet it, as the default blocks of 48 (the repair's) do; while the makers
// emitted nothing one stopped at 0.55 (2.75e3 against 5.02e3) and two to sixteen met it; earlier, since
// the households' margin flows follow their margins, every block up to sixteen stopped at 0.54 of it, at
// the gas-tax column E_d_EI(r1,c2,gov,r2) (3.51e3 against 6.44e3 at E_pds4(c3,r3)). While the flows lay a step ahead of their margins (8.15e3 to 8.30e3 at E_pds4(c3,r2))
// blocks of two or three stopped within 15 percent of it and sixteen met it (13.3 percent short, 7.20e3
// against 8.30e3, with the better conditioned of columns of one size kept; 12.7 percent with the final
// demands grown with the regions, 1.80e4 against 2.07e4); on a database where E_afaB's and E_ao's
// records entered nothing, two or three start columns stopped at 0.43 of it (3.51e3 at
// E_d_EI(r1,c2,gov,r2) against 8.15e3) and the first step's sixteen start columns met it.
TEST_F(LhscondReady, TheEstimateMeetsTheLargestColumnOfTheInverse) {
  const Matrix a = lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf");
  const lhscond::Report one = lhscond::condition_report(a, 1), two = lhscond::condition_report(a, 2),
                        three = lhscond::condition_report(a, 3), sixteen = lhscond::condition_report(a, 16),
                        wide = lhscond::condition_report(a, lhscond::kDefaultBlock, true);
  const double exact = wide.exact_scaled_inverse_norm;
  EXPECT_GE(exact, 1.0);
  EXPECT_EQ(wide.exact_worst_row, wide.worst_row);
  for (const auto& [r, below] :
       {std::pair{&one, 0.6}, std::pair{&two, 0.5}, std::pair{&three, 0.5}, std::pair{&sixteen, 0.5}, std::pair{&wide, 1e-9}}) {
    EXPECT_LE(r->scaled_inverse_norm, exact * (1 + 1e-9));
    EXPECT_GE(r->scaled_inverse_norm, exact * (1 - below));
  }
  EXPECT_LE(wide.condition, wide.exact_condition * (1 + 1e-9));
  EXPECT_GE(wide.condition, sixteen.condition);
  EXPECT_GE(sixteen.condition, three.condition);
  EXPECT_GE(three.condition, two.condition);
  EXPECT_GE(two.condition, one.condition);
}

// With every column solved, --worst prints the column the exact figure rests on, not the one the estimate's
// search stopped at (on the make-supply database at scale 1 a column of 0.83 of the largest): the same row
// and the same 1-norm.
TEST(LhscondMakeSupply, EveryColumnSolvedTheWorstColumnIsTheLargest) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-make", {"--make-supply"});
  std::ostringstream out, err;
  ASSERT_EQ(lhscond::run({"--exact", "--worst", "1", shared + "/syn.eq4", shared + "/ready/syn.cmf"}, out, err), 0) << err.str();
  const std::string o = out.str();
  const std::string solved = "1-norm of the inverse, every column solved ", found = "largest column of the inverse found (rows and columns scaled): at ";
  const std::size_t a = o.find(solved), b = o.find(found);
  ASSERT_NE(a, std::string::npos) << o;
  ASSERT_NE(b, std::string::npos) << o;
  // "N (at ROW)" and "ROW, 1-norm N".
  const std::string exact = o.substr(a + solved.size(), o.find('\n', a) - a - solved.size());
  const std::string worst = o.substr(b + found.size(), o.find('\n', b) - b - found.size());
  const std::size_t open = exact.find(" (at ");
  ASSERT_NE(open, std::string::npos) << exact;
  EXPECT_EQ(worst, exact.substr(open + 5, exact.size() - open - 6) + ", 1-norm " + exact.substr(0, open)) << o;
}

// A small system for the real miss: E_qc holds a quantity qc against an invented variable v235 that
// E_c1_cr sets to 0, E_qx moves qx with the exogenous qo, and E_chg weighs the change variable dv
// (its ideal 0) against qx. The ideal real change: qo, qc and qx up 1.
fensyn::EquationsFile real_miss_system() {
  fensyn::EquationsFile f;
  f.variables = {"qo", "qc", "v235", "qx", "dv"};
  f.components = {1, 1, 1, 1, 1};
  f.variable_sets.assign(5, {});
  f.equations = {"E_qc", "E_c1_cr", "E_qx", "E_chg"};
  f.equation_rows = {1, 1, 1, 1};
  f.equation_sets.assign(4, {});
  // Columns qo, qc, v235, qx, dv; rows E_qc 1, E_c1_cr 2, E_qx 3, E_chg 4.
  f.pattern.rows = 4;
  f.pattern.colptr = {1, 2, 3, 5, 7, 8};
  f.pattern.rowind = {3, 1, 1, 2, 3, 4, 4};
  f.values = {-1.0F, 1.0F, 1.4F, 1.5F, 1.0F, -0.6F, 1.0F};
  return f;
}
const std::map<std::string, double> kRealIdeal = {{"qo", 1.0}, {"qc", 1.0}, {"qx", 1.0}};
const std::vector<bool> kRealExogenous = {true, false, false, false, false};

// A real change (qo up 1) leaves E_qc off by 1, which alone makes qc miss by -1; E_qx balances and is
// not listed, and the total miss is the simulation's result less the ideal (qc 0 against 1, dv 0.6
// against 0).
TEST(LhscondRealMiss, NamesTheBlocksARealChangeLeavesUnbalanced) {
  const fensyn::EquationsFile f = real_miss_system();
  const lhscond::RealMiss m = lhscond::real_miss(f, kRealExogenous, kRealIdeal, 2);
  ASSERT_EQ(m.blocks.size(), 2u);
  EXPECT_EQ(m.blocks[0].block, "E_qc");
  EXPECT_DOUBLE_EQ(m.blocks[0].residual, 1.0);
  EXPECT_NEAR(m.blocks[0].miss, -1.0, 1e-12);
  EXPECT_EQ(m.blocks[0].at, "qc");
  // E_chg: qx's -0.6 with dv at 0; alone it moves dv by 0.6.
  EXPECT_EQ(m.blocks[1].block, "E_chg");
  EXPECT_NEAR(m.blocks[1].residual, 0.6, 1e-6);
  EXPECT_NEAR(m.blocks[1].miss, 0.6, 1e-6);
  EXPECT_EQ(m.blocks[1].at, "dv");
  ASSERT_EQ(m.largest.size(), 2u);
  EXPECT_EQ(m.largest[0].first, "qc");
  EXPECT_NEAR(m.largest[0].second, -1.0, 1e-12);
  EXPECT_EQ(m.largest[1].first, "dv");
  EXPECT_NEAR(m.largest[1].second, 0.6, 1e-6);
  // Each block's share of the miss at the total's largest column (qc): E_qc all of it, E_chg none.
  EXPECT_NEAR(m.blocks[0].share, -1.0, 1e-12);
  EXPECT_EQ(m.blocks[1].share, 0.0);
  // A closure that is not square is refused.
  EXPECT_THROW(lhscond::real_miss(f, {true, true, false, false, false}, kRealIdeal), lhscond::Error);
}

// A change variable without a level (dv: the program's check leaves it out) named untested: no miss is
// named at it, so E_chg, whose rows move dv alone, names none, and the largest misses are all tested.
TEST(LhscondRealMiss, NamesNoMissAtAnUntestedVariable) {
  const lhscond::RealMiss m = lhscond::real_miss(real_miss_system(), kRealExogenous, kRealIdeal, 8, 1e-5, {"dv"});
  ASSERT_EQ(m.blocks.size(), 2u);
  EXPECT_EQ(m.blocks[0].at, "qc");
  EXPECT_NEAR(m.blocks[0].share, -1.0, 1e-12);
  EXPECT_EQ(m.blocks[1].block, "E_chg");
  EXPECT_NEAR(m.blocks[1].residual, 0.6, 1e-6);  // still found: the row is off
  EXPECT_EQ(m.blocks[1].miss, 0.0);
  EXPECT_EQ(m.blocks[1].at, "-");
  ASSERT_EQ(m.largest.size(), 3u);  // qc, v235 and qx: dv is left out
  EXPECT_EQ(m.largest[0].first, "qc");
  for (const auto& [at, miss] : m.largest) EXPECT_NE(at, "dv") << miss;
}

// A system for telling the equations' own form from the records under a real change (q, y and the
// exogenous w up 1; the exogenous shifter z stays): E_a holds q (beside z, which stays: a level of 0),
// E_b sets y to half of w.
fensyn::EquationsFile own_rows_system() {
  fensyn::EquationsFile f;
  f.variables = {"q", "y", "w", "z"};
  f.components = {1, 1, 1, 1};
  f.variable_sets.assign(4, {});
  f.equations = {"E_a", "E_b"};
  f.equation_rows = {1, 1};
  f.equation_sets.assign(2, {});
  f.pattern.rows = 2;
  f.pattern.colptr = {1, 2, 3, 4, 5};
  f.pattern.rowind = {1, 2, 2, 1};
  f.values = {1.0F, 1.0F, -0.5F, 2.0F};
  return f;
}

// Both rows are off by the real change. A row is the equations' own when no record's entry weighs a
// moved column, or when its one term is its one endogenous entry in an equation with compiled entries
// (E_a with a record on q beside z's compiled entry: whatever the record's value the row holds q at 0).
// E_b with a record on w is the records', and so is E_a when records make all of it: their misses (y
// by -0.5, q by -1) are then not set aside.
TEST(LhscondRealMiss, SetsAsideWhatTheEquationsOwnRowsMove) {
  struct Case {
    std::set<std::pair<std::string, std::string>> records;
    std::int32_t own_a, own_b;
    std::vector<std::pair<std::string, double>> aside;
  };
  const std::vector<Case> cases = {
      {{}, 1, 1, {{"q", -1.0}, {"y", -0.5}}},
      {{{"E_a", "q"}}, 1, 1, {{"q", -1.0}, {"y", -0.5}}},
      {{{"E_a", "q"}, {"E_b", "w"}}, 1, 0, {{"q", -1.0}}},
      {{{"E_b", "y"}, {"E_b", "w"}}, 1, 0, {{"q", -1.0}}},
      {{{"E_a", "q"}, {"E_a", "z"}}, 0, 1, {{"y", -0.5}}},
  };
  const std::map<std::string, double> ideal = {{"q", 1.0}, {"y", 1.0}, {"w", 1.0}};
  for (const Case& c : cases) {
    const lhscond::RealMiss m =
        lhscond::real_miss(own_rows_system(), {false, false, true, true}, ideal, 8, 1e-5, {}, &c.records);
    ASSERT_EQ(m.blocks.size(), 2u);
    EXPECT_EQ(m.blocks[0].off, 1);
    EXPECT_EQ(m.blocks[0].own, c.own_a) << c.records.size();
    EXPECT_EQ(m.blocks[1].off, 1);
    EXPECT_EQ(m.blocks[1].own, c.own_b) << c.records.size();
    ASSERT_EQ(m.aside.size(), c.aside.size()) << c.records.size();
    for (std::size_t i = 0; i < c.aside.size(); ++i) {
      EXPECT_EQ(m.aside[i].first, c.aside[i].first);
      EXPECT_NEAR(m.aside[i].second, c.aside[i].second, 1e-6);
    }
  }
  // Without records nothing is told apart or set aside.
  const lhscond::RealMiss plain = lhscond::real_miss(own_rows_system(), {false, false, true, true}, ideal);
  EXPECT_EQ(plain.blocks[0].own, 0);
  EXPECT_TRUE(plain.aside.empty());
}

// The records' pairs by the Equations file's names; numbers outside its blocks name nothing.
TEST(LhscondRealMiss, NamesTheRecordsPairsByTheFilesBlocks) {
  const std::set<std::pair<std::string, std::string>> pairs =
      lhscond::record_pairs({{2, 3, 7}, {1, 1, 0}, {3, 1, 7}, {1, 5, 7}}, own_rows_system());
  EXPECT_EQ(pairs, (std::set<std::pair<std::string, std::string>>{{"E_b", "w"}, {"E_a", "q"}}));
}

}  // namespace
