// Test helpers for the sparse ordering tests: seeded random patterns, pattern storage by rows and columns, and
// an independent structural-rank oracle (simple augmenting paths).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "base/core/farray.hpp"

namespace lu_test {

// A square n x n pattern: entries (row, column), 1-based, possibly with duplicates.
struct Pattern {
  std::int32_t n = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> entries;
  bool has(std::int32_t r, std::int32_t c) const {
    return std::find(entries.begin(), entries.end(), std::make_pair(r, c)) != entries.end();
  }
};

// Compressed storage by rows (or by columns when by_columns): index(start(k) .. start(k)+len(k)-1) are the other
// indices of line k, in the order the entries are given.
struct Compressed {
  FArray<std::int32_t, 1> index, start, len;
  FArrayView<const std::int32_t, 1> cindex() const { return index.view(); }
  FArrayView<const std::int32_t, 1> cstart() const { return start.view(); }
  FArrayView<const std::int32_t, 1> clen() const { return len.view(); }
};

inline Compressed compress(const Pattern& p, bool by_columns = false) {
  Compressed c;
  const std::int32_t n = p.n;
  const auto ne = static_cast<std::int32_t>(p.entries.size());
  c.index.allocate(std::max(ne, 1));
  c.start.allocate(std::max(n, 1));
  c.len.allocate(std::max(n, 1));
  c.len.fill(0);
  for (auto [r, col] : p.entries) c.len(by_columns ? col : r) += 1;
  std::int32_t pos = 1;
  for (std::int32_t k = 1; k <= n; ++k) {
    c.start(k) = pos;
    pos += c.len(k);
  }
  std::vector<std::int32_t> next(static_cast<std::size_t>(n + 1));
  for (std::int32_t k = 1; k <= n; ++k) next[static_cast<std::size_t>(k)] = c.start(k);
  for (auto [r, col] : p.entries) {
    const std::int32_t line = by_columns ? col : r;
    c.index(next[static_cast<std::size_t>(line)]++) = by_columns ? r : col;
  }
  return c;
}

// A seeded random pattern: each row gets about `per_row` entries; with `diagonal` every (i, i) is present.
inline Pattern random_pattern(std::int32_t n, double per_row, bool diagonal, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::int32_t> pick(1, n);
  Pattern p;
  p.n = n;
  std::set<std::pair<std::int32_t, std::int32_t>> seen;
  auto add = [&](std::int32_t r, std::int32_t c) {
    if (seen.insert({r, c}).second) p.entries.push_back({r, c});
  };
  if (diagonal)
    for (std::int32_t i = 1; i <= n; ++i) add(i, i);
  const auto extra = static_cast<std::int64_t>(per_row * n);
  for (std::int64_t k = 0; k < extra; ++k) add(pick(gen), pick(gen));
  std::shuffle(p.entries.begin(), p.entries.end(), gen);
  return p;
}

// A random structurally singular pattern: the rows of `dead_rows` many columns are restricted to a few columns
// (Hall's condition fails), so the structural rank is below n.
inline Pattern random_singular_pattern(std::int32_t n, double per_row, std::int32_t dead, std::uint32_t seed) {
  Pattern p = random_pattern(n, per_row, false, seed);
  std::mt19937 gen(seed + 17);
  std::uniform_int_distribution<std::int32_t> small(1, std::max(1, dead));
  // Rows 1..dead+1 may only use columns 1..dead.
  std::vector<std::pair<std::int32_t, std::int32_t>> kept;
  for (auto [r, c] : p.entries)
    if (r > dead + 1) kept.push_back({r, c});
  for (std::int32_t r = 1; r <= dead + 1; ++r) kept.push_back({r, small(gen)});
  p.entries = kept;
  return p;
}

// Structural rank by repeated augmenting paths (Kuhn): slow but obviously right.
inline std::int32_t structural_rank(const Pattern& p) {
  const std::int32_t n = p.n;
  std::vector<std::vector<std::int32_t>> cols_of_row(static_cast<std::size_t>(n + 1));
  for (auto [r, c] : p.entries) cols_of_row[static_cast<std::size_t>(r)].push_back(c);
  std::vector<std::int32_t> row_of_col(static_cast<std::size_t>(n + 1), 0);
  std::vector<std::int32_t> seen(static_cast<std::size_t>(n + 1), 0);
  std::int32_t stamp = 0;
  std::function<bool(std::int32_t)> augment = [&](std::int32_t r) {
    for (std::int32_t c : cols_of_row[static_cast<std::size_t>(r)]) {
      if (seen[static_cast<std::size_t>(c)] == stamp) continue;
      seen[static_cast<std::size_t>(c)] = stamp;
      if (row_of_col[static_cast<std::size_t>(c)] == 0 || augment(row_of_col[static_cast<std::size_t>(c)])) {
        row_of_col[static_cast<std::size_t>(c)] = r;
        return true;
      }
    }
    return false;
  };
  std::int32_t rank = 0;
  for (std::int32_t r = 1; r <= n; ++r) {
    ++stamp;
    if (augment(r)) ++rank;
  }
  return rank;
}

inline bool is_permutation(const FArray<std::int32_t, 1>& perm, std::int32_t n) {
  std::vector<bool> hit(static_cast<std::size_t>(n + 1), false);
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t v = perm(k);
    if (v < 1 || v > n || hit[static_cast<std::size_t>(v)]) return false;
    hit[static_cast<std::size_t>(v)] = true;
  }
  return true;
}

}  // namespace lu_test
