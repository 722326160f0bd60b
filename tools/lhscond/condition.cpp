// The matrix's scaling, the refined solves and the estimate of the inverse's 1-norm.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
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
      if (a.repeated++ == 0) a.repeated_row = e.row, a.repeated_col = e.col;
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

namespace {

// Each row's largest magnitude; a row without a nonzero entry refused, naming it.
std::vector<double> row_largest(const Matrix& a) {
  std::vector<double> largest(static_cast<std::size_t>(a.n), 0.0);
  for (std::int64_t e = 0; e < a.entries(); ++e)
    largest[a.row[e]] = std::max(largest[a.row[e]], std::abs(a.value[e]));
  for (std::int32_t i = 0; i < a.n; ++i)
    if (largest[i] == 0.0)
      throw Error("E-The left-hand side is singular: row " + std::to_string(i + 1) + " has no nonzero entry");
  return largest;
}

}  // namespace

Scaling scale_to_unit(Matrix& a) {
  Scaling s;
  s.row_scale = row_largest(a);
  s.col_scale.assign(a.n, 0.0);
  for (std::int32_t i = 0; i < a.n; ++i) s.row_scale[i] = 1.0 / s.row_scale[i];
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

Scaling equilibrate(Matrix& a, double tolerance, std::int32_t most_sweeps) {
  Scaling s;
  s.row_scale.assign(a.n, 1.0);
  s.col_scale.assign(a.n, 1.0);
  for (;;) {
    std::vector<double> row = row_largest(a), col(static_cast<std::size_t>(a.n), 0.0);
    s.off = 0;
    for (std::int32_t j = 0; j < a.n; ++j) {
      for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) col[j] = std::max(col[j], std::abs(a.value[e]));
      if (col[j] == 0.0)
        throw Error("E-The left-hand side is singular: column " + std::to_string(j + 1) + " has no nonzero entry");
      s.off = std::max(s.off, std::abs(col[j] - 1.0));
    }
    for (const double r : row) s.off = std::max(s.off, std::abs(r - 1.0));
    if (s.off <= tolerance || s.sweeps >= most_sweeps) return s;
    // Both halves of the sweep from the matrix before it: the rows' and the columns' square roots.
    for (double& r : row) r = 1.0 / std::sqrt(r);
    for (double& c : col) c = 1.0 / std::sqrt(c);
    for (std::int32_t j = 0; j < a.n; ++j) {
      for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) a.value[e] *= row[a.row[e]] * col[j];
      s.col_scale[j] *= col[j];
    }
    for (std::int32_t i = 0; i < a.n; ++i) s.row_scale[i] *= row[i];
    ++s.sweeps;
  }
}

Scaling scale(Matrix& a, Scale how) { return how == Scale::equilibrated ? equilibrate(a) : scale_to_unit(a); }

std::string scaling_words(Scale how) {
  return how == Scale::equilibrated ? "rows and columns equilibrated" : "rows and columns scaled";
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

namespace {

double sum_of_magnitudes(const std::vector<double>& v) {
  double sum = 0;
  for (double e : v) sum += std::abs(e);
  return sum;
}

// Hager's method in Higham's form: one test vector, at most five pairs of solves, then the
// alternating test vector.
double single_vector_estimate(std::int32_t n, const Solve& solve, const Solve& solve_transposed, std::int32_t* column,
                              double* column_norm_found) {
  const auto norm = sum_of_magnitudes;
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
  if (n == 0) return 0;
  std::vector<double> x(n, 1.0 / n);
  solve(x);
  double estimate = norm(x);
  if (n > 1) {
    std::vector<double> sign = signs(x);
    std::vector<double> z = sign;
    solve_transposed(z);
    std::int32_t j = largest_at(z);
    double& column_norm = *column_norm_found;
    for (int iteration = 2; iteration <= 5; ++iteration) {
      std::fill(x.begin(), x.end(), 0.0);
      x[j] = 1.0;
      solve(x);
      const double previous = estimate;
      estimate = std::max(estimate, norm(x));
      if (norm(x) > column_norm) *column = j, column_norm = norm(x);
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


// Higham and Tisseur's block form: t test columns at once (the first all 1/n, the others random
// signs over n), each step's signs kept apart from one another and from the step before, and the
// unit columns of the next step taken from the rows of largest transposed solution that no step
// has tried yet; at most five steps of t solves. The first step tries at least kStartColumns: from
// one or two starts the search can climb to a column well below the largest and stop there (on the
// synthetic database at scale 1, 0.43 of it with two or six start columns), and every start column
// adds a row of the inverse to pick the next step's unit columns from, at two solves each.
double block_estimate(std::int32_t n, std::int32_t t, const Solve& solve, const Solve& solve_transposed,
                      std::int32_t* column, double* column_norm_found) {
  constexpr int kSteps = 5;
  constexpr std::int32_t kStartColumns = 16;
  t = std::min(t, n);
  const std::int32_t later = t;  // the test columns of every step after the first
  t = std::max(t, std::min(kStartColumns, n));
  // A fixed seed: the same matrix gives the same figure on every run.
  std::mt19937 random(20001u);
  const auto random_signs = [&](std::vector<double>& s) {
    for (double& e : s) e = (random() & 1u) != 0 ? 1.0 : -1.0;
  };
  // Sign vectors are parallel where they agree, or disagree, everywhere.
  const auto parallel = [n](const std::vector<double>& s, const std::vector<double>& u) {
    double dot = 0;
    for (std::int32_t i = 0; i < n; ++i) dot += s[i] * u[i];
    return std::abs(dot) == double(n);
  };
  const auto parallel_to_any = [&](const std::vector<double>& s, const std::vector<std::vector<double>>& set,
                                   std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
      if (parallel(s, set[k])) return true;
    return false;
  };
  // A small order has few sign vectors apart (2^(n-1)): the draws give up after a few tries.
  const int tries = 40;
  std::vector<std::vector<double>> x(t, std::vector<double>(n, 1.0));
  for (std::int32_t j = 1; j < t; ++j)
    for (int attempt = 0; attempt < tries && (attempt == 0 || parallel_to_any(x[j], x, j)); ++attempt) random_signs(x[j]);
  for (std::vector<double>& v : x)
    for (double& e : v) e /= n;
  std::vector<std::int32_t> at(t, -1);  // the unit columns of the step (none on the first)
  std::vector<bool> tried(n, false);
  std::vector<std::vector<double>> sign, previous;
  std::vector<double> h(n);
  std::vector<std::int32_t> order(n);
  double estimate = 0, old = 0;
  std::int32_t best = -1;
  for (int step = 1;; ++step) {
    std::int32_t largest = 0;
    double most = -1;
    for (std::int32_t j = 0; j < t; ++j) {
      solve(x[j]);
      const double size = sum_of_magnitudes(x[j]);
      if (size > most) most = size, largest = j;
      if (at[j] >= 0 && size > *column_norm_found) *column = at[j], *column_norm_found = size;
    }
    estimate = most;
    if (step >= 2 && (estimate > old || step == 2)) best = at[largest];
    if (step >= 2 && estimate <= old) {
      estimate = old;
      break;
    }
    old = estimate;
    if (step == kSteps) break;
    previous.swap(sign);
    sign.assign(t, std::vector<double>(n));
    for (std::int32_t j = 0; j < t; ++j)
      for (std::int32_t i = 0; i < n; ++i) sign[j][i] = x[j][i] < 0 ? -1.0 : 1.0;
    bool all_seen = !previous.empty();
    for (std::int32_t j = 0; j < t && all_seen; ++j) all_seen = parallel_to_any(sign[j], previous, previous.size());
    if (all_seen) break;
    for (std::int32_t j = 0; j < t; ++j)
      for (int attempt = 0; attempt < tries && (parallel_to_any(sign[j], sign, j) ||
                                                parallel_to_any(sign[j], previous, previous.size()));
           ++attempt)
        random_signs(sign[j]);
    std::fill(h.begin(), h.end(), 0.0);
    for (std::int32_t j = 0; j < t; ++j) {
      std::vector<double> z = sign[j];
      solve_transposed(z);
      for (std::int32_t i = 0; i < n; ++i) h[i] = std::max(h[i], std::abs(z[i]));
    }
    if (step >= 2 && *std::max_element(h.begin(), h.end()) == h[best]) break;
    if (t > later) {
      t = later;
      x.resize(t);
      at.resize(t);
    }
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t p, std::int32_t q) { return h[p] > h[q]; });
    if (std::all_of(order.begin(), order.begin() + t, [&](std::int32_t i) { return tried[i]; })) break;
    // The first t rows not yet tried.
    std::int32_t taken = 0;
    for (std::int32_t k = 0; k < n && taken < t; ++k)
      if (!tried[order[k]]) at[taken++] = order[k];
    if (taken < t) break;
    for (std::int32_t j = 0; j < t; ++j) {
      tried[at[j]] = true;
      std::fill(x[j].begin(), x[j].end(), 0.0);
      x[j][at[j]] = 1.0;
    }
  }
  return estimate;
}

}  // namespace

double inverse_norm1_estimate(std::int32_t n, const Solve& solve, const Solve& solve_transposed, std::int32_t* column,
                              std::int32_t block) {
  std::int32_t found = -1;
  double found_norm = -1.0;
  double estimate = single_vector_estimate(n, solve, solve_transposed, &found, &found_norm);
  // The block form searches more widely but may stop elsewhere: the larger of the two lower bounds.
  if (block > 1 && n > 1) estimate = std::max(estimate, block_estimate(n, block, solve, solve_transposed, &found, &found_norm));
  if (column != nullptr) *column = found;
  return estimate;
}

double inverse_norm1_exact(std::int32_t n, const Solve& solve, std::int32_t* column, std::vector<double>* sizes) {
  double most = 0;
  if (column != nullptr) *column = -1;
  if (sizes != nullptr) sizes->assign(static_cast<std::size_t>(n), 0.0);
  std::vector<double> x(n);
  for (std::int32_t j = 0; j < n; ++j) {
    std::fill(x.begin(), x.end(), 0.0);
    x[j] = 1.0;
    solve(x);
    const double size = sum_of_magnitudes(x);
    if (sizes != nullptr) (*sizes)[static_cast<std::size_t>(j)] = size;
    if (size > most) {
      most = size;
      if (column != nullptr) *column = j;
    }
  }
  return most;
}

Report condition_report(Matrix a, std::int32_t block, bool exact, Scale how) {
  Report r;
  r.rows = a.n;
  r.entries = a.entries();
  const double given_norm = norm1(a);
  const Scaling s = scale(a, how);
  r.sweeps = s.sweeps;
  r.scaling_off = s.off;
  const Solver solver(a);
  r.factor_entries = solver.lu().factor_entries();
  r.smallest_pivot = solver.lu().smallest_pivot();
  r.scaled_norm = norm1(a);
  const Solve scaled = [&](std::vector<double>& x) { solver.solve(x); };
  r.scaled_inverse_norm = inverse_norm1_estimate(
      a.n, scaled, [&](std::vector<double>& x) { solver.solve_transposed(x); }, &r.worst_row, block);
  r.scaled_condition = r.scaled_norm * r.scaled_inverse_norm;
  // The given matrix is R^-1 As C^-1: its inverse C As^-1 R, its transpose's R As^-T C.
  const Solve given = [&](std::vector<double>& x) {
    for (std::int32_t i = 0; i < a.n; ++i) x[i] *= s.row_scale[i];
    solver.solve(x);
    for (std::int32_t j = 0; j < a.n; ++j) x[j] *= s.col_scale[j];
  };
  const double inverse = inverse_norm1_estimate(
      a.n, given,
      [&](std::vector<double>& x) {
        for (std::int32_t j = 0; j < a.n; ++j) x[j] *= s.col_scale[j];
        solver.solve_transposed(x);
        for (std::int32_t i = 0; i < a.n; ++i) x[i] *= s.row_scale[i];
      },
      nullptr, block);
  r.condition = given_norm * inverse;
  if (exact) {
    r.exact_scaled_inverse_norm = inverse_norm1_exact(a.n, scaled, &r.exact_worst_row, &r.exact_column_norms);
    r.exact_scaled_condition = r.scaled_norm * r.exact_scaled_inverse_norm;
    r.exact_condition = given_norm * inverse_norm1_exact(a.n, given);
  }
  return r;
}

}  // namespace lhscond
