// The double-precision sparse LU of the condition estimate: right-looking elimination on the active
// part held by columns (with values) and by rows (pattern), the pivot chosen by Markowitz cost among
// the sparsest columns and rows, a dense remainder when the active part fills in.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "tools/lhscond/lhscond.hpp"

namespace lhscond {

namespace {

// Lists of the active rows (or columns) by their entry count, to find the sparsest ones at once.
class CountLists {
 public:
  // Counts run from 0 to n, so head_ has n + 1 slots. -1 ends a list, and in filed_ it marks an
  // index that is in no list.
  explicit CountLists(std::int32_t n)
      : head_(static_cast<std::size_t>(n) + 1, -1), next_(n, -1), prev_(n, -1), filed_(n, -1) {}
  // The lists are doubly linked through index arrays, so moving k to another count takes constant
  // time. A k already filed is taken out of its old list first, so callers just file it again when
  // its count changes.
  void file(std::int32_t k, std::int32_t count) {
    unfile(k);
    filed_[k] = count;
    next_[k] = head_[count];
    prev_[k] = -1;
    if (head_[count] >= 0) prev_[head_[count]] = k;
    head_[count] = k;
  }
  void unfile(std::int32_t k) {
    const std::int32_t c = filed_[k];
    if (c < 0) return;
    if (prev_[k] >= 0) next_[prev_[k]] = next_[k];
    else head_[c] = next_[k];
    if (next_[k] >= 0) prev_[next_[k]] = prev_[k];
    filed_[k] = -1;
  }
  std::int32_t first(std::int32_t count) const { return head_[count]; }
  std::int32_t next(std::int32_t k) const { return next_[k]; }

 private:
  std::vector<std::int32_t> head_, next_, prev_, filed_;
};

using Column = std::vector<std::pair<std::int32_t, double>>;

// Removes the first entry for which pred holds (order not kept); false where there is none.
template <class V, class P>
bool remove_one(V& v, P pred) {
  // The last element fills the gap, so positions taken earlier no longer hold. pred sees the entry
  // before it is overwritten and may copy its value out.
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (pred(v[k])) {
      v[k] = v.back();
      v.pop_back();
      return true;
    }
  }
  return false;
}

// How many of the sparsest candidates the pivot search looks at once it has one.
constexpr int kSearch = 4;
// The dense remainder: the active part of at most this order once half its positions are entries.
constexpr std::int64_t kDenseOrder = 3000;

}  // namespace

SparseLU::SparseLU(const Matrix& a, double threshold) : n_(a.n) {
  const std::int32_t n = a.n;
  std::vector<Column> cols(n);
  std::vector<std::vector<std::int32_t>> rows(n);
  std::int64_t active = 0;
  for (std::int32_t j = 0; j < n; ++j) {
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) {
      // Stored zeros are dropped here, but an entry that cancels to 0 during elimination stays in
      // cols and rows and still counts in active.
      if (a.value[e] == 0.0) continue;
      cols[j].push_back({a.row[e], a.value[e]});
      rows[a.row[e]].push_back(j);
      ++active;
    }
  }
  CountLists col_lists(n), row_lists(n);
  for (std::int32_t k = 0; k < n; ++k) {
    col_lists.file(k, static_cast<std::int32_t>(cols[k].size()));
    row_lists.file(k, static_cast<std::int32_t>(rows[k].size()));
  }
  std::vector<char> row_done(n, 0), col_done(n, 0);
  // Scratch map from a row to its place in one column. It has to be all -1 again before the next
  // column, because -1 is what tells fill-in from an existing entry.
  std::vector<std::int32_t> pos(n, -1);
  steps_.reserve(n);
  const auto singular = [&](const std::string& why) {
    return Error("E-The left-hand side is singular: " + why + " after " + std::to_string(steps_.size()) + " of " +
                 std::to_string(n) + " pivots");
  };
  const auto column_largest = [&](std::int32_t j) {
    double m = 0;
    for (const auto& [i, v] : cols[j]) m = std::max(m, std::abs(v));
    return m;
  };

  while (static_cast<std::int32_t>(steps_.size()) < n) {
    const std::int64_t m = n - static_cast<std::int64_t>(steps_.size());
    // With 100 rows left, 5000 entries are enough to go dense. A matrix that starts that full
    // takes no sparse step at all, and a last single pivot stays in this loop.
    if (m <= kDenseOrder && m > 1 && 2 * active >= m * m) break;
    // Pivoted rows and columns are unfiled, so list 0 holds only active ones that ran empty.
    if (col_lists.first(0) >= 0) throw singular("column " + std::to_string(col_lists.first(0) + 1) + " has no entry left");
    if (row_lists.first(0) >= 0) throw singular("row " + std::to_string(row_lists.first(0) + 1) + " has no entry left");

    // The pivot: the least Markowitz cost (r - 1)(c - 1) among the entries that pass the threshold,
    // the larger relative to its column's largest on a tie.
    std::int32_t p = -1, q = -1;
    double best_cost = std::numeric_limits<double>::infinity(), best_ratio = 0, best_value = 0;
    // An entry in a row of 3 and a column of 4 costs 2 * 3 = 6, the most new entries its
    // elimination can create. The threshold bounds the multipliers, which keeps rounding errors
    // from growing.
    const auto consider = [&](std::int32_t i, std::int32_t j, double v, double largest) {
      if (v == 0.0 || std::abs(v) < threshold * largest) return;
      const double cost = double(rows[i].size() - 1) * double(cols[j].size() - 1);
      const double ratio = std::abs(v) / largest;
      if (cost < best_cost || (cost == best_cost && ratio > best_ratio)) {
        best_cost = cost, best_ratio = ratio, best_value = v, p = i, q = j;
      }
    };
    int searched = 0;
    for (std::int32_t c = 1; c <= n; ++c) {
      // Until a pivot is found the limit kSearch does not apply, so a run of rejected candidates
      // cannot end the search early.
      for (std::int32_t j = col_lists.first(c); j >= 0 && (p < 0 || searched < kSearch); j = col_lists.next(j)) {
        const double largest = column_largest(j);
        if (largest == 0.0) continue;
        for (const auto& [i, v] : cols[j]) consider(i, j, v, largest);
        ++searched;
      }
      for (std::int32_t i = row_lists.first(c); i >= 0 && (p < 0 || searched < kSearch); i = row_lists.next(i)) {
        // rows holds no values, so each column is scanned for the entry of row i and for the
        // largest value the threshold needs.
        for (std::int32_t j : rows[i]) {
          double largest = 0, v = 0;
          for (const auto& [r, w] : cols[j]) {
            largest = std::max(largest, std::abs(w));
            if (r == i) v = w;
          }
          consider(i, j, v, largest);
        }
        ++searched;
      }
      // Once the lists up to c are searched, an entry not yet seen lies in a row and a column of
      // more than c entries and costs at least c * c. Nothing cheaper than best_cost can then
      // remain.
      if (p >= 0 && (searched >= kSearch || best_cost <= double(c - 1) * double(c - 1))) break;
    }
    if (p < 0) throw singular("every column left holds zeros only");

    Step s{p, q, best_value, {}, {}};
    for (const auto& [i, v] : cols[q]) {
      if (i == p) continue;
      s.lower.push_back({i, v / best_value});
      remove_one(rows[i], [&](std::int32_t j) { return j == q; });
    }
    // This takes off the whole pivot column, pivot included, so the loop over the pivot row below
    // skips q and takes off one for each other entry.
    active -= static_cast<std::int64_t>(cols[q].size());
    cols[q].clear();
    for (std::int32_t j : rows[p]) {
      if (j == q) continue;
      double v = 0;
      remove_one(cols[j], [&](const std::pair<std::int32_t, double>& e) {
        if (e.first != p) return false;
        v = e.second;
        return true;
      });
      --active;
      s.upper.push_back({j, v});
    }
    rows[p].clear();
    for (const auto& [j, u] : s.upper) {
      Column& cj = cols[j];
      // Positions of this column's entries by row, so that each multiplier finds its target at
      // once. With l = 0.5 and u = 4, an entry 3 becomes 1, and a missing one is added as -2.
      for (std::size_t k = 0; k < cj.size(); ++k) pos[cj[k].first] = static_cast<std::int32_t>(k);
      for (const auto& [i, l] : s.lower) {
        if (pos[i] >= 0) {
          cj[pos[i]].second -= l * u;
        } else {
          cj.push_back({i, -l * u});
          rows[i].push_back(j);
          ++active;
        }
      }
      for (const auto& e : cj) pos[e.first] = -1;
      col_lists.file(j, static_cast<std::int32_t>(cj.size()));
    }
    // The rows are filed only now, when both the loss of column q and the fill-in from all columns
    // of the pivot row are in their sizes.
    for (const auto& [i, l] : s.lower) row_lists.file(i, static_cast<std::int32_t>(rows[i].size()));
    row_lists.unfile(p);
    col_lists.unfile(q);
    row_done[p] = col_done[q] = 1;
    steps_.push_back(std::move(s));
  }

  // The dense remainder: partial pivoting down each column left, in the order of the columns.
  const std::int64_t m = n - static_cast<std::int64_t>(steps_.size());
  if (m == 0) return;
  // pos now maps each row left to its index in the dense block, and rest_rows and rest_cols map
  // back.
  std::vector<std::int32_t> rest_rows, rest_cols;
  for (std::int32_t k = 0; k < n; ++k) {
    if (!row_done[k]) pos[k] = static_cast<std::int32_t>(rest_rows.size()), rest_rows.push_back(k);
    if (!col_done[k]) rest_cols.push_back(k);
  }
  // At the largest order, 3000, this takes 72 million bytes.
  std::vector<double> d(static_cast<std::size_t>(m * m), 0.0);  // d[i + m * k]
  for (std::int64_t k = 0; k < m; ++k)
    for (const auto& [i, v] : cols[rest_cols[k]]) d[pos[i] + m * k] = v;
  std::vector<char> used(m, 0);
  // Rows are not swapped: used marks those already pivoted. big starts at 0 and the comparison is
  // strict, so a column of zeros leaves pi at -1.
  for (std::int64_t k = 0; k < m; ++k) {
    std::int64_t pi = -1;
    double big = 0;
    for (std::int64_t i = 0; i < m; ++i)
      if (!used[i] && std::abs(d[i + m * k]) > big) big = std::abs(d[i + m * k]), pi = i;
    if (pi < 0) throw singular("column " + std::to_string(rest_cols[k] + 1) + " holds zeros only");
    used[pi] = 1;
    const double piv = d[pi + m * k];
    Step s{rest_rows[pi], rest_cols[k], piv, {}, {}};
    for (std::int64_t i = 0; i < m; ++i) {
      if (used[i] || d[i + m * k] == 0.0) continue;
      const double l = d[i + m * k] / piv;
      s.lower.push_back({rest_rows[i], l});
      // The multiplier replaces the entry because the update of the later columns reads it from
      // there.
      d[i + m * k] = l;
    }
    for (std::int64_t c = k + 1; c < m; ++c) {
      const double u = d[pi + m * c];
      if (u == 0.0) continue;
      s.upper.push_back({rest_cols[c], u});
      for (std::int64_t i = 0; i < m; ++i)
        if (!used[i] && d[i + m * k] != 0.0) d[i + m * c] -= d[i + m * k] * u;
    }
    steps_.push_back(std::move(s));
  }
}

// x comes in by row and leaves by column. For the rows (2, 1) and (1, 3) with pivots 2 and 2.5,
// the right-hand side (3, 4) becomes (3, 2.5) going forward, and going back gives z[1] = 1 and
// z[0] = (3 - 1) / 2 = 1.
void SparseLU::solve(std::vector<double>& x) const {
  for (const Step& s : steps_) {
    const double t = x[s.row];
    if (t != 0.0)
      for (const auto& [i, l] : s.lower) x[i] -= l * t;
  }
  std::vector<double> z(n_, 0.0);
  // The upper entries of a step belong to columns pivoted later, so going backwards their z is
  // already known.
  for (auto s = steps_.rbegin(); s != steps_.rend(); ++s) {
    double t = x[s->row];
    for (const auto& [j, u] : s->upper) t -= u * z[j];
    z[s->col] = t / s->pivot;
  }
  x.swap(z);
}

// The factors are applied in the opposite order: first the pivots and upper parts forward, then
// the lower parts backward. Here x comes in by column and leaves by row, with w in between
// numbered by step.
void SparseLU::solve_transposed(std::vector<double>& x) const {
  std::vector<double> w(steps_.size(), 0.0);
  for (std::size_t k = 0; k < steps_.size(); ++k) {
    const Step& s = steps_[k];
    const double t = x[s.col] / s.pivot;
    w[k] = t;
    if (t != 0.0)
      for (const auto& [j, u] : s.upper) x[j] -= u * t;
  }
  std::vector<double> z(n_, 0.0);
  for (std::size_t k = steps_.size(); k-- > 0;) {
    const Step& s = steps_[k];
    double t = w[k];
    for (const auto& [i, l] : s.lower) t -= l * z[i];
    z[s.row] = t;
  }
  x.swap(z);
}

// The 1 is the pivot; the unit diagonal of the lower factor is not stored and not counted.
std::int64_t SparseLU::factor_entries() const {
  std::int64_t total = 0;
  for (const Step& s : steps_) total += 1 + static_cast<std::int64_t>(s.lower.size() + s.upper.size());
  return total;
}

// Infinity when there are no steps, as for a matrix of order 0.
double SparseLU::smallest_pivot() const {
  double least = std::numeric_limits<double>::infinity();
  for (const Step& s : steps_) least = std::min(least, std::abs(s.pivot));
  return least;
}

}  // namespace lhscond
