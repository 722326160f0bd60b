// A seeded square system shaped like the model's LHS: equation blocks over variable blocks whose sizes are products
// of set sizes, each with its own variable block on the diagonal and structured couplings to other blocks.
#pragma once

#include <cstdint>
#include <vector>

namespace lu_model_matrix {

// One entry, 1-based.
struct Entry {
  std::int32_t row, col;
  double value;
};

struct Settings {
  std::int32_t rows = 300'000;       // target order (the set sizes are scaled to come near it)
  double entries_per_row = 10.0;     // target entries per row
  std::int32_t equation_blocks = 421;
  std::int32_t variable_blocks = 418;
  std::int32_t dense_columns = 4;    // scalar variables with entries in many rows
  double dense_share = 0.12;         // the share of equation blocks each dense column reaches, every row of them
  double big_block_share = 0.99;     // the share of rows in the large group of the block triangular order
  double dominant_share = 0.4;       // the share of equation blocks whose rows are diagonally dominant
  std::uint64_t seed = 1;
};

struct Matrix {
  std::int32_t n = 0;
  std::vector<Entry> entries;
  // Equation and variable blocks: first row (column) and order; the owner of each equation block's diagonal.
  std::vector<std::int32_t> eq_first, eq_size, var_first, var_size;
  std::vector<std::int32_t> var_group;  // per variable block its group in the block triangular order
  std::vector<std::int32_t> set_sizes;  // the set sizes used
  std::int64_t target_entries = 0;      // entries_per_row times n
};

// The first pass's matrix.
Matrix generate(const Settings& s);
// The next pass: the same pattern, every value changed by up to change (a fraction; seeded by salt).
Matrix next_pass(const Matrix& a, std::uint64_t salt, double change = 0.03);
// A variant with a few new entries below the block diagonal of the block triangular form that the generator builds
// (rows of a later group in columns of an earlier one), so that the earlier block structure no longer holds.
Matrix below_diagonal_variant(const Matrix& a, std::uint64_t salt);

// Whether every diagonal entry is present and nonzero.
bool zero_free_diagonal(const Matrix& a);

// What makes the system hard: the rows of the largest block of its block triangular form (the largest strongly
// connected component once a maximum transversal is on the diagonal) and their share of all rows, the share of rows whose diagonal is below the sum of the other magnitudes, and the decimal orders
// of magnitude between the smallest and the largest nonzero magnitude.
struct Hardness {
  double largest_block_share = 0, non_dominant_share = 0, orders_of_magnitude = 0;
  std::int32_t largest_block_rows = 0;
};
Hardness hardness(const Matrix& a);

}  // namespace lu_model_matrix
