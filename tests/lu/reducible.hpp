// Test helper: seeded matrices that are block upper triangular after hidden row and column permutations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace reducible_matrix {

struct Triplet {
  std::int32_t row, col;
  float value;
};

struct Problem {
  std::int32_t m = 0, n = 0;
  std::vector<Triplet> t;
  std::int32_t ne() const { return static_cast<std::int32_t>(t.size()); }
};

// A matrix that is block upper triangular after hidden permutations: blocks of the orders given, each with a
// strong diagonal and a cycle through its rows (so that it is irreducible), random entries above the blocks.
inline Problem reducible(const std::vector<std::int32_t>& orders, unsigned seed, double density = 0.25) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-1.0F, 1.0F);
  std::uniform_real_distribution<double> pick(0.0, 1.0);
  Problem p;
  for (std::int32_t o : orders) p.n += o;
  p.m = p.n;
  std::vector<std::int32_t> rowp(p.n), colp(p.n);
  std::iota(rowp.begin(), rowp.end(), 1);
  std::iota(colp.begin(), colp.end(), 1);
  std::shuffle(rowp.begin(), rowp.end(), gen);
  std::shuffle(colp.begin(), colp.end(), gen);
  std::int32_t j1 = 1;
  for (std::int32_t o : orders) {
    const std::int32_t j2 = j1 + o - 1;
    for (std::int32_t j = j1; j <= j2; ++j) {
      for (std::int32_t i = 1; i <= j2; ++i) {
        const bool cycle = o > 1 && (i == j + 1 || (j == j2 && i == j1));
        bool take = i == j || cycle;
        if (!take) take = pick(gen) < (i >= j1 ? density : density / 3);
        if (!take) continue;
        float x = val(gen);
        if (i == j) x = x >= 0 ? x + 3.0F : x - 3.0F;
        p.t.push_back({rowp[i - 1], colp[j - 1], x});
      }
    }
    j1 = j2 + 1;
  }
  std::shuffle(p.t.begin(), p.t.end(), gen);
  return p;
}

}  // namespace reducible_matrix
