// The matrix's scaling, the refined solves and the estimate of the inverse's 1-norm.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/lhscond/lhscond.hpp"

namespace lhscond {

Matrix from_entries(std::int32_t rows, std::int32_t cols, std::vector<Entry> entries) {
  if (rows != cols)
    throw Error("E-The left-hand side is not square: " + std::to_string(rows) + " rows, " + std::to_string(cols) +
                " columns");
  // Fewer entries than rows leave a row without any: named from the entries alone, before tables of
  // the rows' size are made (a file of a few lines may give any size up to 2^31 - 1).
  if (static_cast<std::int64_t>(entries.size()) < rows) {
    std::vector<std::int32_t> used;
    used.reserve(entries.size());
    for (const Entry& e : entries) used.push_back(e.row);
    std::sort(used.begin(), used.end());
    std::int32_t first_empty = 0;
    for (const std::int32_t r : used)
      if (r == first_empty) ++first_empty;
    throw Error("E-The left-hand side is singular: row " + std::to_string(first_empty + 1) + " has no nonzero entry");
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& x, const Entry& y) { return x.col != y.col ? x.col < y.col : x.row < y.row; });
  Matrix a;
  a.n = rows;
  a.start.assign(static_cast<std::size_t>(rows) + 1, 0);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    if (e.row < 0 || e.row >= rows || e.col < 0 || e.col >= cols)
      throw Error("E-An entry lies outside the " + std::to_string(rows) + " rows and columns: (" +
                  std::to_string(e.row + 1) + ", " + std::to_string(e.col + 1) + ")");
    if (k > 0 && entries[k - 1].row == e.row && entries[k - 1].col == e.col) {
      a.value.back() += e.value;
      continue;
    }
    a.row.push_back(e.row);
    a.value.push_back(e.value);
    ++a.start[e.col + 1];
  }
  for (std::int32_t j = 0; j < rows; ++j) a.start[j + 1] += a.start[j];
  return a;
}

double norm1(const Matrix& a) {
  double most = 0;
  for (std::int32_t j = 0; j < a.n; ++j) {
    double sum = 0;
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) sum += std::abs(a.value[e]);
    most = std::max(most, sum);
  }
  return most;
}

Scaling scale_to_unit(Matrix& a) {
  Scaling s;
  s.row_scale.assign(a.n, 0.0);
  s.col_scale.assign(a.n, 0.0);
  for (std::int64_t e = 0; e < a.entries(); ++e)
    s.row_scale[a.row[e]] = std::max(s.row_scale[a.row[e]], std::abs(a.value[e]));
  for (std::int32_t i = 0; i < a.n; ++i) {
    if (s.row_scale[i] == 0.0)
      throw Error("E-The left-hand side is singular: row " + std::to_string(i + 1) + " has no nonzero entry");
    s.row_scale[i] = 1.0 / s.row_scale[i];
  }
  for (std::int32_t j = 0; j < a.n; ++j) {
    double largest = 0;
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) {
      a.value[e] *= s.row_scale[a.row[e]];
      largest = std::max(largest, std::abs(a.value[e]));
    }
    if (largest == 0.0)
      throw Error("E-The left-hand side is singular: column " + std::to_string(j + 1) + " has no nonzero entry");
    s.col_scale[j] = 1.0 / largest;
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) a.value[e] *= s.col_scale[j];
  }
  return s;
}

Solver::Solver(const Matrix& a, double threshold) : a_(a), lu_(a, threshold) {}

void Solver::solve(std::vector<double>& x) const {
  const std::vector<double> b = x;
  lu_.solve(x);
  refine(x, b, false);
}

void Solver::solve_transposed(std::vector<double>& x) const {
  const std::vector<double> b = x;
  lu_.solve_transposed(x);
  refine(x, b, true);
}

// A few steps of iterative refinement, each kept only where it makes the residual smaller.
void Solver::refine(std::vector<double>& x, const std::vector<double>& b, bool transposed) const {
  const auto residual = [&](const std::vector<double>& y, std::vector<double>& r) {
    r = b;
    for (std::int32_t j = 0; j < a_.n; ++j) {
      for (std::int64_t e = a_.start[j]; e < a_.start[j + 1]; ++e) {
        if (transposed) r[j] -= a_.value[e] * y[a_.row[e]];
        else r[a_.row[e]] -= a_.value[e] * y[j];
      }
    }
    double most = 0;
    for (double v : r) most = std::max(most, std::abs(v));
    return most;
  };
  std::vector<double> r, trial;
  double size = residual(x, r);
  for (int pass = 0; pass < 3 && size > 0.0 && std::isfinite(size); ++pass) {
    if (transposed) lu_.solve_transposed(r);
    else lu_.solve(r);
    trial = x;
    for (std::int32_t k = 0; k < a_.n; ++k) trial[k] += r[k];
    std::vector<double> next;
    const double trial_size = residual(trial, next);
    if (!(trial_size < size)) break;
    x.swap(trial);
    r.swap(next);
    size = trial_size;
  }
}

double inverse_norm1_estimate(std::int32_t n, const Solve& solve, const Solve& solve_transposed, std::int32_t* column) {
  const auto norm = [](const std::vector<double>& v) {
    double sum = 0;
    for (double e : v) sum += std::abs(e);
    return sum;
  };
  const auto signs = [](const std::vector<double>& v) {
    std::vector<double> s(v.size());
    for (std::size_t k = 0; k < v.size(); ++k) s[k] = v[k] < 0 ? -1.0 : 1.0;
    return s;
  };
  const auto largest_at = [](const std::vector<double>& v) {
    return static_cast<std::int32_t>(std::max_element(v.begin(), v.end(), [](double x, double y) {
                                       return std::abs(x) < std::abs(y);
                                     }) - v.begin());
  };
  if (column != nullptr) *column = -1;
  if (n == 0) return 0;
  std::vector<double> x(n, 1.0 / n);
  solve(x);
  double estimate = norm(x);
  if (n > 1) {
    std::vector<double> sign = signs(x);
    std::vector<double> z = sign;
    solve_transposed(z);
    std::int32_t j = largest_at(z);
    double column_norm = -1.0;
    for (int iteration = 2; iteration <= 5; ++iteration) {
      std::fill(x.begin(), x.end(), 0.0);
      x[j] = 1.0;
      solve(x);
      const double previous = estimate;
      estimate = std::max(estimate, norm(x));
      if (column != nullptr && norm(x) > column_norm) *column = j, column_norm = norm(x);
      std::vector<double> next = signs(x);
      if (next == sign || estimate <= previous) break;
      sign.swap(next);
      z = sign;
      solve_transposed(z);
      const std::int32_t last = j;
      j = largest_at(z);
      if (std::abs(z[last]) == std::abs(z[j])) break;
    }
    // The alternating vector catches what the search can miss (matrices where it is far below).
    for (std::int32_t i = 0; i < n; ++i) x[i] = (i % 2 == 0 ? 1.0 : -1.0) * (1.0 + double(i) / double(n - 1));
    solve(x);
    estimate = std::max(estimate, 2.0 * norm(x) / (3.0 * n));
  }
  return estimate;
}

Report condition_report(Matrix a) {
  Report r;
  r.rows = a.n;
  r.entries = a.entries();
  const double given_norm = norm1(a);
  const Scaling s = scale_to_unit(a);
  const Solver solver(a);
  r.factor_entries = solver.lu().factor_entries();
  r.smallest_pivot = solver.lu().smallest_pivot();
  r.scaled_norm = norm1(a);
  r.scaled_inverse_norm = inverse_norm1_estimate(
      a.n, [&](std::vector<double>& x) { solver.solve(x); }, [&](std::vector<double>& x) { solver.solve_transposed(x); },
      &r.worst_row);
  r.scaled_condition = r.scaled_norm * r.scaled_inverse_norm;
  // The given matrix is R^-1 As C^-1: its inverse C As^-1 R, its transpose's R As^-T C.
  const double inverse = inverse_norm1_estimate(
      a.n,
      [&](std::vector<double>& x) {
        for (std::int32_t i = 0; i < a.n; ++i) x[i] *= s.row_scale[i];
        solver.solve(x);
        for (std::int32_t j = 0; j < a.n; ++j) x[j] *= s.col_scale[j];
      },
      [&](std::vector<double>& x) {
        for (std::int32_t j = 0; j < a.n; ++j) x[j] *= s.col_scale[j];
        solver.solve_transposed(x);
        for (std::int32_t i = 0; i < a.n; ++i) x[i] *= s.row_scale[i];
      });
  r.condition = given_norm * inverse;
  return r;
}

}  // namespace lhscond
