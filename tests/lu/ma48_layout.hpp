// Test helper: lays out KEEP, A, IRN and JCN as the MA48 analyse leaves them, for a matrix given in block upper
// triangular form, so that the factorize and the solve can be tested on their own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "lu/ma48_record.hpp"

namespace ma48_layout {

struct Entry {
  std::int32_t row, col;  // in the caller's numbering
  float value;
};

// The matrix and its block form. Rows and columns are permuted as given: input row i stands in permuted row
// row_position[i-1]; permuted column j is input column column_in_position[j-1] (both identity when empty). The
// permuted matrix has blocks of the orders given; block_np[jb] is -1 for a triangular block (upper triangular
// with its whole diagonal, as the analyse marks it) or the NP of an ordinary block (the columns its block
// factorize takes in sparse form, 0..order).
struct BlockForm {
  std::int32_t m = 0, n = 0;
  std::vector<Entry> entries;
  std::vector<std::int32_t> block_order, block_np;
  std::vector<std::int32_t> row_position, column_in_position;
};

// What the analyse leaves.
struct Layout {
  std::int32_t m = 0, n = 0, ne = 0, nb = 0;
  std::vector<float> a;            // LA: A(1..NE) the entries in the caller's order
  std::vector<std::int32_t> irn;   // LA: the permuted pattern by blocks, zeros in the tail up to NE
  std::vector<std::int32_t> jcn;   // NE: the map
  std::vector<std::int32_t> keep;  // M+5N+3NB+2
  std::int32_t duplicates = 0, out_of_range = 0;
  std::int32_t la() const { return static_cast<std::int32_t>(a.size()); }
};

inline Layout lay_out(const BlockForm& f, std::int32_t la) {
  Layout l;
  l.m = f.m;
  l.n = f.n;
  l.ne = static_cast<std::int32_t>(f.entries.size());
  l.nb = static_cast<std::int32_t>(f.block_order.size());
  const Ma48Offsets o = ma48_offsets(f.m, f.n);
  l.keep.assign(static_cast<std::size_t>(f.m + 5 * f.n + 3 * l.nb + 2), 0);
  const auto keep = [&](std::int32_t i) -> std::int32_t& { return l.keep[static_cast<std::size_t>(i - 1)]; };
  std::vector<std::int32_t> rowpos(f.m), colpos(f.n + 1);
  for (std::int32_t i = 1; i <= f.m; ++i) rowpos[i - 1] = f.row_position.empty() ? i : f.row_position[i - 1];
  for (std::int32_t j = 1; j <= f.n; ++j) {
    const std::int32_t c = f.column_in_position.empty() ? j : f.column_in_position[j - 1];
    colpos[c] = j;
    keep(f.m + j) = c;
  }
  for (std::int32_t i = 1; i <= f.m; ++i) keep(i) = rowpos[i - 1];
  // The block of each permuted column and the first row of its block.
  std::vector<std::int32_t> first_row(f.n + 1), last_row(f.n + 1), triangular(f.n + 1);
  std::int32_t j1 = 1;
  for (std::int32_t jb = 1; jb <= l.nb; ++jb) {
    for (std::int32_t j = j1; j < j1 + f.block_order[jb - 1]; ++j) {
      first_row[j] = j1;
      last_row[j] = l.nb == 1 ? f.m : j1 + f.block_order[jb - 1] - 1;
      triangular[j] = f.block_np[jb - 1] < 0;
    }
    keep(o.kblock + 3 * jb - 2) = f.block_order[jb - 1];
    keep(o.kblock + 3 * jb - 1) = f.block_np[jb - 1] < 0 ? -f.block_order[jb - 1] : f.block_np[jb - 1];
    j1 += f.block_order[jb - 1];
  }
  keep(o.kblock + 3) = l.nb;
  // Entries of each permuted column: diagonal-block part (diagonal first in a triangular block), off-diagonal part.
  std::vector<std::vector<std::int32_t>> diag(f.n + 1), off(f.n + 1);
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> first_of;
  std::vector<std::int32_t> dup_of(l.ne + 1, 0);
  for (std::int32_t k = 1; k <= l.ne; ++k) {
    const Entry& e = f.entries[k - 1];
    if (e.row < 1 || e.row > f.m || e.col < 1 || e.col > f.n) {
      ++l.out_of_range;
      dup_of[k] = -1;
      continue;
    }
    const auto [it, fresh] = first_of.emplace(std::make_pair(e.row, e.col), k);
    if (!fresh) {
      ++l.duplicates;
      dup_of[k] = it->second;
      continue;
    }
    const std::int32_t pr = rowpos[e.row - 1];
    const std::int32_t pc = colpos[e.col];
    if (pr >= first_row[pc]) {
      EXPECT_LE(pr, last_row[pc]) << "entry below its diagonal block";
      if (triangular[pc] && pr == pc) {
        diag[pc].insert(diag[pc].begin(), k);
      } else {
        diag[pc].push_back(k);
      }
    } else {
      off[pc].push_back(k);
    }
  }
  l.a.assign(static_cast<std::size_t>(la), 0.0F);
  l.irn.assign(static_cast<std::size_t>(la), 0);
  l.jcn.assign(static_cast<std::size_t>(l.ne), 0);
  std::int32_t pos = 1;
  for (const auto& [base, parts] : {std::make_pair(o.iptrd, &diag), std::make_pair(o.iptro, &off)}) {
    for (std::int32_t j = 1; j <= f.n; ++j) {
      keep(base + j) = pos;
      for (std::int32_t k : (*parts)[j]) {
        l.irn[pos - 1] = rowpos[f.entries[k - 1].row - 1];
        l.jcn[k - 1] = pos++;
      }
    }
    keep(base + f.n + 1) = pos;
  }
  for (std::int32_t k = 1; k <= l.ne; ++k) {
    if (dup_of[k] > 0) l.jcn[k - 1] = l.jcn[dup_of[k] - 1];
    if (dup_of[k] < 0) l.jcn[k - 1] = l.ne;
    l.a[k - 1] = f.entries[k - 1].value;
  }
  if (l.duplicates > 0) l.jcn[0] = -l.jcn[0];
  return l;
}

// The dense matrix of the entries in the caller's numbering (duplicates summed, out-of-range ones left out).
inline std::vector<double> dense(const BlockForm& f) {
  std::vector<double> d(static_cast<std::size_t>(f.m) * f.n, 0.0);
  for (const Entry& e : f.entries)
    if (e.row >= 1 && e.row <= f.m && e.col >= 1 && e.col <= f.n) d[(e.col - 1) * f.m + e.row - 1] += e.value;
  return d;
}

// Random entries of a permuted matrix in block upper triangular form, given in the caller's numbering through
// the permutations. Triangular blocks are upper triangular with their diagonal; ordinary blocks random with a
// strong diagonal; off-diagonal entries above the blocks.
inline BlockForm random_form(std::vector<std::int32_t> orders, std::vector<std::int32_t> nps, unsigned seed,
                             bool permute = true, double density = 0.3) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-1.0F, 1.0F);
  std::uniform_real_distribution<double> pick(0.0, 1.0);
  BlockForm f;
  for (std::int32_t o : orders) f.n += o;
  f.m = f.n;
  f.block_order = orders;
  f.block_np = nps;
  f.row_position.resize(f.m);
  f.column_in_position.resize(f.n);
  for (std::int32_t i = 0; i < f.n; ++i) f.row_position[i] = f.column_in_position[i] = i + 1;
  if (permute) {
    std::shuffle(f.row_position.begin(), f.row_position.end(), gen);
    std::shuffle(f.column_in_position.begin(), f.column_in_position.end(), gen);
  }
  // Inverse of row_position: the input row standing in each permuted row.
  std::vector<std::int32_t> row_at(f.m + 1);
  for (std::int32_t i = 1; i <= f.m; ++i) row_at[f.row_position[i - 1]] = i;
  std::int32_t j1 = 1;
  for (std::size_t b = 0; b < orders.size(); ++b) {
    const std::int32_t j2 = j1 + orders[b] - 1;
    for (std::int32_t j = j1; j <= j2; ++j) {
      for (std::int32_t i = 1; i <= j2; ++i) {
        const bool diag = i == j;
        bool take = diag;
        if (!diag && i >= j1) take = nps[b] < 0 ? (i < j && pick(gen) < density) : pick(gen) < density;
        if (!diag && i < j1) take = pick(gen) < density / 2;
        if (!take) continue;
        float x = val(gen);
        if (diag) x = x >= 0 ? x + 2.0F : x - 2.0F;
        f.entries.push_back({row_at[i], f.column_in_position[j - 1], x});
      }
    }
    j1 = j2 + 1;
  }
  std::shuffle(f.entries.begin(), f.entries.end(), gen);
  return f;
}

}  // namespace ma48_layout
