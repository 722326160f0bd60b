// The smallest singular values of the scaled matrix and where their vectors lie: subspace
// iteration with the factors (each step one solve with the transpose and one with the matrix),
// the vectors kept orthonormal, the value of each the 2-norm of the matrix times its vector.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <ostream>

#include "tools/lhscond/lhscond.hpp"

namespace lhscond {

namespace {

// y must be at least as long as x, whose length sets the loop.
double dot(const std::vector<double>& x, const std::vector<double>& y) {
  double sum = 0;
  for (std::size_t k = 0; k < x.size(); ++k) sum += x[k] * y[k];
  return sum;
}

// Modified Gram-Schmidt: each vector made orthogonal to those before it and of length 1. A vector
// that vanishes against the others is left 0.
void orthonormalise(std::vector<std::vector<double>>& v) {
  for (std::size_t j = 0; j < v.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      // The coefficient comes from v[j] as already reduced by the earlier vectors, not from its
      // starting value; this loses less orthogonality to rounding.
      const double c = dot(v[i], v[j]);
      for (std::size_t k = 0; k < v[j].size(); ++k) v[j][k] -= c * v[i][k];
    }
    const double length = std::sqrt(dot(v[j], v[j]));
    if (length > 0.0)
      for (double& e : v[j]) e /= length;
  }
}

// The matrix is stored by columns, so the product adds up x[j] times column j instead of forming
// one row at a time.
std::vector<double> times(const Matrix& a, const std::vector<double>& x) {
  std::vector<double> y(static_cast<std::size_t>(a.n), 0.0);
  for (std::int32_t j = 0; j < a.n; ++j)
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) y[a.row[e]] += a.value[e] * x[j];
  return y;
}

// The sums by name, largest first (the first `most`), each with its count where `counts` holds one.
void print_sums(const char* heading, const std::map<std::string, double>& by_name,
                const std::map<std::string, std::int64_t>& counts, std::size_t most, std::ostream& out) {
  // The map hands over the names in alphabetical order, and the stable sort keeps that order among
  // equal sums, so the output is repeatable.
  std::vector<std::pair<std::string, double>> sums(by_name.begin(), by_name.end());
  std::stable_sort(sums.begin(), sums.end(), [](const auto& p, const auto& q) { return p.second > q.second; });
  out << heading;
  char text[96];
  for (std::size_t k = 0; k < std::min(most, sums.size()); ++k) {
    std::snprintf(text, sizeof text, " %.3e", sums[k].second);
    out << "  " << sums[k].first << text;
    const auto n = counts.find(sums[k].first);
    if (n != counts.end()) out << " (" << n->second << ")";
    out << "\n";
  }
}

}  // namespace

std::vector<SingularPair> smallest_singular_pairs(const Matrix& a, const Solver& s, std::int32_t count,
                                                  std::int32_t iterations) {
  // A matrix of order n has no more than n pairs, so a larger count is cut down.
  const std::int32_t k = std::min(count, a.n);
  std::vector<std::vector<double>> v(static_cast<std::size_t>(k), std::vector<double>(a.n));
  // Starting vectors of varied sign and size, different for each pair.
  for (std::int32_t j = 0; j < k; ++j)
    for (std::int32_t i = 0; i < a.n; ++i)
      v[j][i] = std::sin(1.0 + 0.7 * i + 1.3 * j * (i % 7 + 1)) + 0.01 * ((i * 31 + j * 17) % 13);
  orthonormalise(v);
  // One pass multiplies x by the inverse of (transpose of A) * A, so the part along a singular
  // value s grows by 1 / s^2: a value of 0.1 gains a factor of 100 over a value of 1. The
  // transposed solve must come first; the other order would lead to the left vectors.
  for (std::int32_t it = 0; it < iterations; ++it) {
    for (std::vector<double>& x : v) {
      s.solve_transposed(x);
      s.solve(x);
    }
    // Without this in every pass, all the vectors would turn towards the smallest singular value
    // and their lengths could overflow.
    orthonormalise(v);
  }
  std::vector<SingularPair> pairs;
  for (std::vector<double>& x : v) {
    SingularPair p;
    // For a unit right vector x, A * x is the singular value times the left vector, so its length
    // is the value and dividing by it gives the left one. A value of 0 leaves the left vector at
    // 0.
    p.left = times(a, x);
    p.value = std::sqrt(dot(p.left, p.left));
    if (p.value > 0.0)
      for (double& e : p.left) e /= p.value;
    p.right = std::move(x);
    pairs.push_back(std::move(p));
  }
  // The iteration does not promise ascending values, so they are sorted here and the smallest
  // comes first.
  std::sort(pairs.begin(), pairs.end(), [](const SingularPair& x, const SingularPair& y) { return x.value < y.value; });
  return pairs;
}

void print_singular_pairs(const std::vector<SingularPair>& pairs, const Labels& labels, std::size_t most,
                          std::ostream& out, Scale how) {
  // Indices are sorted instead of values, since they are needed for the labels. Only the first m
  // are put in order, and a most beyond the length prints everything.
  const auto largest = [most](const std::vector<double>& x) {
    std::vector<std::int32_t> at(x.size());
    std::iota(at.begin(), at.end(), 0);
    const std::size_t m = std::min(most, at.size());
    std::partial_sort(at.begin(), at.begin() + static_cast<std::ptrdiff_t>(m), at.end(),
                      [&](std::int32_t p, std::int32_t q) { return std::abs(x[p]) > std::abs(x[q]); });
    at.resize(m);
    return at;
  };
  // The vectors have length 1, so no component exceeds 1 in size and fixed decimals suffice. The
  // sign is printed because it shows which components move together.
  const auto entry = [](const std::string& label, double value) {
    char text[48];
    std::snprintf(text, sizeof text, " %+.3f", value);
    return "  " + label + text + "\n";
  };
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    char value[32];
    std::snprintf(value, sizeof value, "%.3e", pairs[p].value);
    out << "singular value " << p + 1 << " (" << scaling_words(how) << ") " << value << "\n columns:\n";
    for (std::int32_t j : largest(pairs[p].right)) out << entry(labels.column(j), pairs[p].right[j]);
    out << " rows:\n";
    for (std::int32_t i : largest(pairs[p].left)) out << entry(labels.row(i), pairs[p].left[i]);
  }
}

// Solving for a unit vector, 1 at row and 0 elsewhere, yields that column of the inverse. Its
// entries are numbered by the columns of the matrix, hence the column labels, while the column
// itself is named by a row label.
void print_inverse_column(const Matrix& a, const Solver& s, std::int32_t row, const Labels& labels, std::size_t most,
                          std::ostream& out, Scale how, const std::string& heading) {
  std::vector<double> x(static_cast<std::size_t>(a.n), 0.0);
  x[static_cast<std::size_t>(row)] = 1.0;
  s.solve(x);
  double total = 0;
  std::map<std::string, double> by_variable;
  for (std::int32_t j = 0; j < a.n; ++j) {
    total += std::abs(x[j]);
    const std::string label = labels.column(j);
    // A label without a bracket is taken whole, as find then returns npos. Absolute values are
    // summed, so the sums by variable add up to the 1-norm but for rounding.
    by_variable[label.substr(0, label.find('('))] += std::abs(x[j]);
  }
  char text[96];
  std::snprintf(text, sizeof text, "%.3e", total);
  out << heading << " (" << scaling_words(how) << "): at " << labels.row(row) << ", 1-norm " << text
      << "\n columns:\n";
  std::vector<std::int32_t> at(x.size());
  std::iota(at.begin(), at.end(), 0);
  const std::size_t m = std::min(most, at.size());
  std::partial_sort(at.begin(), at.begin() + static_cast<std::ptrdiff_t>(m), at.end(),
                    [&](std::int32_t p, std::int32_t q) { return std::abs(x[p]) > std::abs(x[q]); });
  for (std::size_t k = 0; k < m; ++k) {
    std::snprintf(text, sizeof text, " %+.3e\n", x[at[k]]);
    out << "  " << labels.column(at[k]) << text;
  }
  // The empty map of counts leaves out the figures in brackets.
  print_sums(" by variable:\n", by_variable, {}, most, out);
}

void print_matrix_column(const Matrix& a, const Labels& labels, std::size_t most, std::ostream& out, Scale how) {
  std::int32_t widest = -1;
  // Starting below 0 lets even a column of zeros be chosen, so widest stays -1 only for a matrix
  // without columns or one whose sums are all NaN. On a tie the first column wins.
  double norm = -1;
  for (std::int32_t j = 0; j < a.n; ++j) {
    double sum = 0;
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) sum += std::abs(a.value[e]);
    if (sum > norm) {
      norm = sum;
      widest = j;
    }
  }
  if (widest < 0) return;
  std::map<std::string, double> by_equation;
  std::map<std::string, std::int64_t> rows;
  for (std::int64_t e = a.start[widest]; e < a.start[widest + 1]; ++e) {
    const std::string label = labels.row(a.row[e]);
    const std::string equation = label.substr(0, label.find('('));
    by_equation[equation] += std::abs(a.value[e]);
    // One is added for each stored entry, so this is the number of rows where the column has one
    // entry per row.
    ++rows[equation];
  }
  char text[96];
  std::snprintf(text, sizeof text, "%.3e", norm);
  out << "largest column of the matrix (" << scaling_words(how) << "): " << labels.column(widest) << ", 1-norm " << text << ", "
      << a.start[widest + 1] - a.start[widest] << " entries\n";
  print_sums(" by equation (rows):\n", by_equation, rows, most, out);
}

void print_columns_over(const std::vector<double>& norms, double matrix_norm, double line, const Labels& labels,
                        std::ostream& out, Scale how) {
  const double most = line / matrix_norm;
  struct Group {
    std::int64_t count = 0;
    double largest = 0;
    std::int32_t at = -1;
  };
  std::map<std::string, Group> by_equation;
  std::int64_t over = 0;
  for (std::size_t i = 0; i < norms.size(); ++i) {
    // A norm equal to the limit is not over it, and the negated test also passes by a NaN.
    if (!(norms[i] > most)) continue;
    ++over;
    const std::string label = labels.row(static_cast<std::int32_t>(i));
    Group& g = by_equation[label.substr(0, label.find('('))];
    ++g.count;
    // With a limit of 0 or more, the first norm of a group is above 0 and sets at, so
    // labels.row(g.at) below never gets -1.
    if (norms[i] > g.largest) g.largest = norms[i], g.at = static_cast<std::int32_t>(i);
  }
  // Copied out because a map can only be ordered by its key; groups with equal largest norms stay
  // in order of name.
  std::vector<std::pair<std::string, Group>> order(by_equation.begin(), by_equation.end());
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& p, const auto& q) { return p.second.largest > q.second.largest; });
  char text[160];
  std::snprintf(text, sizeof text, "columns of the inverse (%s) above %.3e, the condition %.3e over the 1-norm %.3e: %lld of %zu\n",
                scaling_words(how).c_str(), most, line, matrix_norm, static_cast<long long>(over), norms.size());
  out << text;
  if (over > 0) out << " by equation (rows):\n";
  for (const auto& [equation, g] : order) {
    std::snprintf(text, sizeof text, "  %s %lld, largest %.3e at ", equation.c_str(), static_cast<long long>(g.count), g.largest);
    out << text << labels.row(g.at) << "\n";
  }
}

}  // namespace lhscond
