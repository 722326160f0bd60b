// Test helpers: seeded random sparse matrices held by columns, products with them and the residual bound.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace sparse_block {

// An M x N matrix by columns: column j is vals/rows[ptr[j-1]-1 .. ptr[j]-2] (1-based ptr, rows 1-based).
struct Columns {
  std::int32_t m = 0, n = 0;
  std::vector<float> vals;
  std::vector<std::int32_t> rows;
  std::vector<std::int32_t> ptr;  // n+1 entries
  std::int32_t ne() const { return static_cast<std::int32_t>(vals.size()); }
};

// Random pattern of the given density plus the whole diagonal (magnitude about 1 + diag_boost), values in
// (-1, 1), rows within a column in increasing order.
inline Columns random_columns(std::int32_t m, std::int32_t n, double density, unsigned seed, float diag_boost = 1.0F) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-1.0F, 1.0F);
  std::uniform_real_distribution<double> pick(0.0, 1.0);
  Columns c;
  c.m = m;
  c.n = n;
  c.ptr.push_back(1);
  for (std::int32_t j = 1; j <= n; ++j) {
    for (std::int32_t i = 1; i <= m; ++i) {
      if (i == j) {
        const float v = val(gen);
        c.vals.push_back(v >= 0 ? v + diag_boost : v - diag_boost);
        c.rows.push_back(i);
      } else if (pick(gen) < density) {
        c.vals.push_back(val(gen));
        c.rows.push_back(i);
      }
    }
    c.ptr.push_back(static_cast<std::int32_t>(c.vals.size()) + 1);
  }
  return c;
}

// y = A x (trans false, x of n) or A^T x (trans true, x of m), in double.
inline std::vector<double> product(const Columns& a, const std::vector<float>& x, bool trans) {
  std::vector<double> y(static_cast<std::size_t>(trans ? a.n : a.m), 0.0);
  for (std::int32_t j = 1; j <= a.n; ++j) {
    for (std::int32_t k = a.ptr[j - 1]; k < a.ptr[j]; ++k) {
      const std::int32_t i = a.rows[k - 1];
      if (trans) {
        y[j - 1] += static_cast<double>(a.vals[k - 1]) * x[i - 1];
      } else {
        y[i - 1] += static_cast<double>(a.vals[k - 1]) * x[j - 1];
      }
    }
  }
  return y;
}

// The infinity norm of A (trans false) or of A^T.
inline double norm_inf(const Columns& a, bool trans) {
  std::vector<double> s(static_cast<std::size_t>(trans ? a.n : a.m), 0.0);
  for (std::int32_t j = 1; j <= a.n; ++j)
    for (std::int32_t k = a.ptr[j - 1]; k < a.ptr[j]; ++k)
      s[(trans ? j : a.rows[k - 1]) - 1] += std::fabs(a.vals[k - 1]);
  return s.empty() ? 0.0 : *std::max_element(s.begin(), s.end());
}

inline double max_abs(const std::vector<float>& v, std::size_t count) {
  double r = 0.0;
  for (std::size_t i = 0; i < count && i < v.size(); ++i) r = std::max(r, static_cast<double>(std::fabs(v[i])));
  return r;
}

// ||A x - b||inf / (n eps ||A||inf ||x||inf): the residual in units of the single-precision bound.
inline double scaled_residual(const Columns& a, const std::vector<float>& x, const std::vector<float>& b, bool trans) {
  const std::vector<double> ax = product(a, x, trans);
  double r = 0.0;
  for (std::size_t i = 0; i < ax.size(); ++i) r = std::max(r, std::fabs(ax[i] - b[i]));
  const double nx = max_abs(x, static_cast<std::size_t>(trans ? a.m : a.n));
  const double scale = std::max(a.m, a.n) * static_cast<double>(std::numeric_limits<float>::epsilon()) *
                       norm_inf(a, trans) * nx;
  return scale > 0.0 ? r / scale : r;
}

// A right-hand side b = A x for a random x (so that a singular A still has a solution).
inline std::vector<float> consistent_rhs(const Columns& a, bool trans, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-1.0F, 1.0F);
  std::vector<float> x(static_cast<std::size_t>(trans ? a.m : a.n));
  for (float& v : x) v = val(gen);
  const std::vector<double> b = product(a, x, trans);
  return std::vector<float>(b.begin(), b.end());
}

}  // namespace sparse_block
