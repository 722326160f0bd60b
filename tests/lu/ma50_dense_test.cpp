// Dense LU kernels: the three schemes agree on rank and interchanges, rows permuted by IPIV equal L x U; the list
// compressor packs linked lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lu/ma50_record.hpp"

namespace {

using Matrix = std::vector<float>;  // column-major, m x n

struct Shape {
  std::string name;
  std::int32_t m, n;
  Matrix a;
  float pivtol;
  std::int32_t rank;                 // expected rank
  std::vector<std::int32_t> ipiv;    // expected IPIV when given
};

Matrix random_matrix(std::int32_t m, std::int32_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(-1.0F, 1.0F);
  Matrix a(static_cast<std::size_t>(m) * n);
  for (float& v : a) v = d(gen);
  return a;
}

float& at(Matrix& a, std::int32_t m, std::int32_t i, std::int32_t j) { return a[(j - 1) * m + (i - 1)]; }

std::vector<Shape> shapes() {
  std::vector<Shape> s;
  s.push_back({"square", 6, 6, random_matrix(6, 6, 1), 0.0F, 6, {}});
  s.push_back({"wide", 3, 5, random_matrix(3, 5, 2), 0.0F, 3, {}});
  s.push_back({"tall", 7, 3, random_matrix(7, 3, 3), 0.0F, 3, {}});
  s.push_back({"all_zero", 3, 4, Matrix(12, 0.0F), 0.0F, 0, {-1, -1, -1, -1}});
  {
    // Column 3 repeats column 1, whose pivot 4 makes every multiplier exact; column 6 is zero.
    Matrix a = random_matrix(6, 6, 4);
    const float c1[6] = {4.0F, 2.0F, 1.0F, 3.0F, -1.0F, 0.5F};
    for (int i = 1; i <= 6; ++i) {
      at(a, 6, i, 1) = c1[i - 1];
      at(a, 6, i, 3) = c1[i - 1];
      at(a, 6, i, 6) = 0.0F;
    }
    s.push_back({"rank_deficient", 6, 6, a, 0.0F, 4, {}});
  }
  // Ties: rows 2 and 3 share the largest magnitude of column 1; the first is taken.
  s.push_back({"tied", 4, 2, {1.0F, -3.0F, 3.0F, 2.0F, 1.0F, 1.0F, 1.0F, 1.0F}, 0.0F, 2, {}});
  // Column 1's largest candidate equals PIVTOL: rejected and moved to the end.
  s.push_back({"equal_pivtol", 2, 2, {0.5F, 0.25F, 1.0F, 2.0F}, 0.5F, 1, {2, -1}});
  {
    // Zero columns inside and beyond the first panels, and more columns than one panel of 256.
    Matrix a = random_matrix(300, 280, 5);
    for (int i = 1; i <= 300; ++i) {
      at(a, 300, i, 2) = 0.0F;
      at(a, 300, i, 7) = 0.0F;
      at(a, 300, i, 280) = 0.0F;
    }
    s.push_back({"panels_with_zero_columns", 300, 280, a, 0.0F, 277, {}});
  }
  {
    Matrix a = random_matrix(9, 12, 6);
    for (int i = 1; i <= 9; ++i) at(a, 9, i, 4) = 0.0F;
    s.push_back({"wide_with_zero_column", 9, 12, a, 0.0F, 9, {}});
  }
  return s;
}

struct Result {
  Matrix a;
  std::vector<std::int32_t> ipiv;
  std::int32_t rank = -1;
};

// kernel: 'e', 'f' or 'g' (with block size nb).
Result factorize(const Shape& s, char kernel, std::int32_t nb) {
  Result r;
  r.a = s.a;
  r.ipiv.assign(static_cast<std::size_t>(s.n), 0);
  FArrayView<float, 2> a(r.a.data(), {FBounds{1, s.m}, FBounds{1, s.n}});
  I1 ipiv(r.ipiv.data(), {FBounds{1, s.n}});
  if (kernel == 'e') ma50e(s.m, s.n, a, s.m, s.pivtol, ipiv, r.rank);
  if (kernel == 'f') ma50f(s.m, s.n, a, s.m, s.pivtol, ipiv, r.rank);
  if (kernel == 'g') ma50g(s.m, s.n, a, s.m, nb, s.pivtol, ipiv, r.rank);
  return r;
}

// Replays the column moves that IPIV records: the position of each original column.
std::vector<std::int32_t> column_order(const Shape& s, const Result& r) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(s.n));
  for (std::int32_t j = 0; j < s.n; ++j) order[j] = j + 1;
  std::int32_t j = 1;
  std::int32_t rejected = 0;
  for (std::int32_t k = 1; k <= s.n; ++k) {
    const std::int32_t last = s.n - rejected;
    if (rejected < s.n - r.rank && -r.ipiv[last - 1] == j) {
      std::swap(order[j - 1], order[last - 1]);
      ++rejected;
    } else {
      ++j;
    }
  }
  return order;
}

// max |P A Q - L U| / (|L| |U|) over the accepted columns, in units of k eps.
void expect_factors(const Shape& s, const Result& r, const std::string& what) {
  const std::vector<std::int32_t> order = column_order(s, r);
  Matrix paq(static_cast<std::size_t>(s.m) * s.n);
  for (std::int32_t j = 1; j <= s.n; ++j)
    for (std::int32_t i = 1; i <= s.m; ++i) paq[(j - 1) * s.m + i - 1] = s.a[(order[j - 1] - 1) * s.m + i - 1];
  for (std::int32_t i = 1; i <= r.rank; ++i)
    for (std::int32_t j = 1; j <= s.n; ++j) std::swap(at(paq, s.m, i, j), at(paq, s.m, r.ipiv[i - 1], j));
  Matrix lu = r.a;
  const double eps = std::numeric_limits<float>::epsilon();
  for (std::int32_t j = 1; j <= r.rank; ++j) {
    for (std::int32_t i = 1; i <= s.m; ++i) {
      double sum = 0.0;
      double mag = 0.0;
      for (std::int32_t k = 1; k <= std::min(i, j); ++k) {
        const double l = k == i ? 1.0 : at(lu, s.m, i, k);
        sum += l * at(lu, s.m, k, j);
        mag += std::fabs(l * at(lu, s.m, k, j));
      }
      const double bound = 4.0 * std::min(i, j) * eps * mag + 1e-30;
      EXPECT_LE(std::fabs(at(paq, s.m, i, j) - sum), bound) << what << " entry " << i << "," << j;
    }
  }
}

TEST(DenseKernels, AgreeOnRankAndInterchangesAndFactorize) {
  for (const Shape& s : shapes()) {
    const Result e = factorize(s, 'e', 0);
    EXPECT_EQ(e.rank, s.rank) << s.name;
    if (!s.ipiv.empty()) {
      EXPECT_EQ(e.ipiv, s.ipiv) << s.name;
    }
    const std::vector<std::pair<char, std::int32_t>> others{{'f', 0}, {'g', 1}, {'g', 3}, {'g', 256}};
    for (const auto& [kernel, nb] : others) {
      const std::string what = s.name + " kernel " + kernel + " nb " + std::to_string(nb);
      const Result o = factorize(s, kernel, nb);
      EXPECT_EQ(o.rank, e.rank) << what;
      EXPECT_EQ(o.ipiv, e.ipiv) << what;
      expect_factors(s, o, what);
    }
    expect_factors(s, e, s.name + " kernel e");
  }
}

TEST(DenseKernels, TiesTakeTheFirstRowAndRejectedColumnsAreZero) {
  for (const Shape& s : shapes()) {
    for (const char kernel : {'e', 'f', 'g'}) {
      const Result r = factorize(s, kernel, 3);
      if (s.name == "tied") {
        EXPECT_EQ(r.ipiv[0], 2) << kernel;
      }
      if (s.name == "all_zero") {
        for (float v : r.a) EXPECT_EQ(v, 0.0F) << kernel;
      }
      if (s.name == "wide") {
        // After M pivots the remaining columns are rejected without a search.
        EXPECT_EQ(r.ipiv[3], -4) << kernel;
        EXPECT_EQ(r.ipiv[4], -4) << kernel;
      }
    }
  }
  // N < 1: rank 0, nothing touched.
  std::int32_t rank = 7;
  ma50e(3, 0, FArrayView<float, 2>(), 3, 0.0F, I1(), rank);
  EXPECT_EQ(rank, 0);
}

TEST(ListCompressor, PacksListsInOrderOfTheirFirstPositions) {
  // Positions 1..9: list 2 at 1..2, garbage at 3, list 1 at 4..6 with a free position at 5, list 3 empty (0),
  // garbage at 7, list 4 at 8..9.
  std::vector<float> a{20, 21, 99, 10, 99, 11, 99, 40, 41};
  std::vector<std::int32_t> ind{5, 6, 0, 3, 0, 4, 0, 7, 8};
  std::vector<std::int32_t> iptr{4, 1, 0, 8};
  for (const bool reals : {true, false}) {
    std::vector<float> av = a;
    std::vector<std::int32_t> iv = ind;
    std::vector<std::int32_t> pv = iptr;
    std::int32_t disp = 10;
    ma50d(9, F1(av.data(), {FBounds{1, 9}}), I1(iv.data(), {FBounds{1, 9}}), I1(pv.data(), {FBounds{1, 4}}), 4,
          disp, reals);
    EXPECT_EQ(disp, 7);
    EXPECT_EQ(pv, (std::vector<std::int32_t>{3, 1, 0, 5}));
    EXPECT_EQ(std::vector<std::int32_t>(iv.begin(), iv.begin() + 6), (std::vector<std::int32_t>{5, 6, 3, 4, 7, 8}));
    if (reals) {
      EXPECT_EQ(std::vector<float>(av.begin(), av.begin() + 6), (std::vector<float>{20, 21, 10, 11, 40, 41}));
    } else {
      EXPECT_EQ(av, a);
    }
  }
  std::int32_t disp = 1;
  std::vector<std::int32_t> pv{0};
  ma50d(0, F1(), I1(), I1(pv.data(), {FBounds{1, 1}}), 1, disp, true);
  EXPECT_EQ(disp, 1);
}

}  // namespace
