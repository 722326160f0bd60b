// Tests of the pivot search's sparse vectors: capacities, building a block, column cost, list intersection,
// merges of fill-ins, the update of a column by a pivot, row compaction and the "mat.dat" reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/fio/fio.hpp"
#include "lu/ma50flo_methods.hpp"
#include "lu/ma50flo_types.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

using namespace ma50flo_types;
using namespace ma50flo_methods;

namespace {

// A block given column by column: (row, value) pairs per column.
using Block = std::vector<std::vector<std::pair<std::int32_t, float>>>;

struct Built {
  FArray<rowvec_p, 1> rows;
  FArray<ivec_p, 1> cols;
};

Built build(std::int32_t m, const Block& block) {
  std::vector<std::int32_t> irn, starts;
  std::vector<float> a;
  for (const auto& col : block) {
    starts.push_back(static_cast<std::int32_t>(irn.size()) + 1);
    for (auto [r, v] : col) {
      irn.push_back(r);
      a.push_back(v);
    }
  }
  const auto n = static_cast<std::int32_t>(block.size());
  const auto ne = static_cast<std::int32_t>(irn.size());
  Built b;
  convert_classic(b.rows, b.cols, m, n, ne, FArrayView<const std::int32_t, 1>(irn.data(), {FBounds{1, ne}}),
                  FArrayView<const std::int32_t, 1>(starts.data(), {FBounds{1, n}}),
                  FArrayView<const float, 1>(a.data(), {FBounds{1, ne}}));
  return b;
}

class Ma50floMethods : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
  }
  void flags(std::int32_t m, std::int32_t n) {
    used.row.allocate(m);
    used.row.fill(false);
    used.col.allocate(n);
    used.col.fill(false);
  }
  used_flags used;  // none used until flags() is called
};

TEST_F(Ma50floMethods, ListsGetTheNextPowerOfTwoAbove) {
  for (auto [entries, slots] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {5, 8}, {7, 8}, {8, 16}, {9, 16}}) {
    Block block(1);
    for (int k = 0; k < entries; ++k) block[0].push_back({k + 1, 1.0F});
    auto b = build(std::max(entries, 1), block);
    EXPECT_EQ(b.cols(1).base.ivec.size(), slots) << entries;
    EXPECT_EQ(pow2(b.cols(1).base.ipow), slots);
  }
  EXPECT_EQ(status_of([] { capacity_exponent(std::int64_t{1} << 30, "TEST"); }), 1);
  // The rule itself: pow2(k) is the least power of two above the entries, at every size up to the largest.
  auto rule = [](std::int64_t entries) {
    std::int32_t k = 1;
    while (pow2(k) <= entries) ++k;
    return k;
  };
  std::vector<std::int64_t> sizes{-3, 0, (std::int64_t{1} << 30) - 1};
  for (std::int64_t e = 1; e <= 4100; ++e) sizes.push_back(e);
  for (int b = 12; b < 30; ++b)
    for (const std::int64_t d : {-1, 0, 1}) sizes.push_back((std::int64_t{1} << b) + d);
  for (const std::int64_t e : sizes) EXPECT_EQ(capacity_exponent(e, "TEST"), rule(e)) << e;
}


// The lists' arrays come from a pool that takes them back: an array given back is handed out again for its size,
// zeroed as a fresh one, and the pool's chunks go back to the heap only once no array of it is in use.
TEST_F(Ma50floMethods, PooledArraysAreZeroedAgainAndKeptWhileInUse) {
  List<std::int32_t> a;
  a.allocate(16);
  std::int32_t* const first = a.data();
  a.fill(7);
  a.deallocate();
  a.allocate(9);  // the same size of array: the one given back
  EXPECT_EQ(a.data(), first);
  for (std::int64_t k = 1; k <= a.size(); ++k) EXPECT_EQ(a(k), 0) << k;
  // Short arrays of every small size of the pool, each given back dirty and taken again by a shorter one.
  for (const std::int64_t slots : {2, 4, 8}) {
    List<float> s;
    s.allocate(slots);
    float* const at = s.data();
    s.fill(-3.0F);
    s.deallocate();
    s.allocate(slots - 1);
    EXPECT_EQ(s.data(), at) << slots;
    for (std::int64_t k = 1; k <= s.size(); ++k) EXPECT_EQ(s(k), 0.0F) << slots << " " << k;
  }
  List<float> big;
  big.allocate(1 << 16);  // beyond the pool's sizes: straight from the heap, zeroed too
  EXPECT_EQ(big(1 << 16), 0.0F);
  big.deallocate();
  a(3) = 5;
  list_pool::release_unused();  // a is in use: its chunk stays
  EXPECT_GT(list_pool::held_bytes(), 0U);
  EXPECT_EQ(a(3), 5);
  List<std::int32_t> copy = a;  // copies are arrays of their own
  List<std::int32_t> moved = std::move(a);
  EXPECT_FALSE(a.allocated());
  EXPECT_NE(copy.data(), moved.data());
  EXPECT_EQ(copy(3), 5);
  EXPECT_EQ(moved(3), 5);
  copy.deallocate();
  moved.deallocate();
  list_pool::release_unused();
  EXPECT_EQ(list_pool::held_bytes(), 0U);
}
TEST_F(Ma50floMethods, BuildingSortsColumnsAndOrdersRowsByColumn) {
  auto b = build(3, {{{3, 30.0F}, {1, 10.0F}, {2, 20.0F}}, {{2, 5.0F}}, {{3, -1.0F}, {1, 2.0F}}});
  const ivec_p& c1 = b.cols(1);
  ASSERT_EQ(c1.base.vec_len, 3);
  EXPECT_EQ(c1.nelement, 3);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(c1.base.ivec(k), k);
    EXPECT_EQ(c1.base.rvec(k), 10.0F * static_cast<float>(k));
  }
  EXPECT_EQ(b.cols(3).base.ivec(1), 1);
  EXPECT_EQ(b.cols(3).base.rvec(1), 2.0F);
  const rowvec_p& r3 = b.rows(3);
  EXPECT_EQ(r3.nelement, 2);
  EXPECT_EQ(r3.ivec(1), 1);
  EXPECT_EQ(r3.ivec(2), 3);
  EXPECT_EQ(b.rows(2).ivec(2), 2);
}

// A column that lists a row twice is built by sorting: every entry kept, the rows' counts with both copies, and
// the columns before it built only once.
TEST_F(Ma50floMethods, BuildingKeepsARowListedTwice) {
  auto b = build(3, {{{2, 1.0F}, {3, 3.0F}}, {{3, 7.0F}, {1, 4.0F}, {3, 8.0F}}, {{1, 5.0F}}});
  const ivec_p& c2 = b.cols(2);
  ASSERT_EQ(c2.base.vec_len, 3);
  EXPECT_EQ(c2.nelement, 3);
  EXPECT_EQ(c2.base.ivec(1), 1);
  EXPECT_EQ(c2.base.ivec(2), 3);
  EXPECT_EQ(c2.base.ivec(3), 3);
  EXPECT_EQ(c2.base.rvec(1), 4.0F);
  EXPECT_EQ(std::min(c2.base.rvec(2), c2.base.rvec(3)), 7.0F);
  EXPECT_EQ(std::max(c2.base.rvec(2), c2.base.rvec(3)), 8.0F);
  ASSERT_EQ(b.cols(1).base.vec_len, 2);
  EXPECT_EQ(b.cols(1).base.rvec(2), 3.0F);
  const rowvec_p& r3 = b.rows(3);
  ASSERT_EQ(r3.vec_len, 3);
  EXPECT_EQ(r3.nelement, 3);
  EXPECT_EQ(r3.ivec(1), 1);
  EXPECT_EQ(r3.ivec(2), 2);
  EXPECT_EQ(r3.ivec(3), 2);
  EXPECT_EQ(b.rows(1).vec_len, 2);
  row_weights weights;
  weights.set_from(b.rows);
  EXPECT_EQ(weights[3], 2.0F);
}

struct CostCase {
  std::string name;
  Block block;  // column 1 is costed; other columns give the rows their counts
  std::int32_t m;
  float zero_val, u;
  float cost;
  std::int32_t ipiv;
};

class CostTable : public Ma50floMethods, public ::testing::WithParamInterface<CostCase> {};

TEST_P(CostTable, CostAndPivotRow) {
  const auto& c = GetParam();
  auto b = build(c.m, c.block);
  float cost = 0.0F;
  std::int32_t ipiv = -1;
  // The weights kept beside the rows and those worked out from the records give the same cost.
  row_weights kept, none;
  kept.set_from(b.rows);
  for (const row_weights* w : {&kept, &none}) {
    current_cost(b.cols(1), b.rows, *w, cost, c.zero_val, c.u, ipiv);
    EXPECT_FLOAT_EQ(cost, c.cost);
    EXPECT_EQ(ipiv, c.ipiv);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    CostTable,
    ::testing::Values(
        CostCase{"all_zero", {{{1, 0.0F}, {2, 0.0F}}}, 2, 0.0F, 0.1F, -100.0F, 0},
        CostCase{"below_zero_value", {{{1, 0.5F}}}, 1, 0.5F, 0.1F, -100.0F, 0},
        // 0.2 is below 0.1 * 3.0: the row of 3.0 (4 entries) is the pivot row, cost (4-1)*(2-1) - 1 = 2.
        CostCase{"threshold",
                 {{{1, 3.0F}, {2, 0.2F}}, {{1, 1.0F}}, {{1, 1.0F}}, {{1, 1.0F}}},
                 2, 0.0F, 0.1F, 2.0F, 1},
        // Without the threshold the short row of 0.2 wins: 1*(2-1) - 0.2/3.
        CostCase{"no_threshold",
                 {{{1, 3.0F}, {2, 0.2F}}, {{1, 1.0F}}, {{1, 1.0F}}, {{1, 1.0F}}},
                 2, 0.0F, 0.0F, 1.0F - 0.2F / 3.0F, 2},
        // With no threshold at all an exact zero still never pivots (it would tie with the row of 2.0 and win).
        CostCase{"zero_never_pivots",
                 {{{1, 0.0F}, {2, 2.0F}}, {{2, 1.0F}}, {{2, 1.0F}}},
                 2, 0.0F, 0.0F, 1.0F, 2},
        // Equal costs: the first entry met wins.
        CostCase{"tie", {{{1, 1.0F}, {2, 1.0F}}}, 2, 0.0F, 0.5F, 0.0F, 1}),
    [](const auto& info) { return info.param.name; });

// Intersection over lengths that pick each method, against a plain set intersection.
TEST_F(Ma50floMethods, IntersectionMarksCommonEntriesWhateverTheMethod) {
  std::mt19937 gen(7);
  for (auto [tar, bas] : std::vector<std::pair<int, int>>{{300, 100}, {50, 100}, {5, 100}, {2, 1000}, {1, 1}, {40, 40}}) {
    std::set<std::int32_t> ts, bs;
    std::uniform_int_distribution<std::int32_t> pick(1, 3 * std::max(tar, bas));
    while (static_cast<int>(ts.size()) < tar) ts.insert(pick(gen));
    while (static_cast<int>(bs.size()) < bas) bs.insert(pick(gen));
    std::vector<std::int32_t> target(ts.begin(), ts.end()), base(bs.begin(), bs.end());
    // Pre-mark one entry that is common, as an earlier call would have.
    std::int32_t premarked = 0;
    for (std::size_t k = 0; k < target.size(); ++k)
      if (bs.count(target[k])) {
        premarked = static_cast<std::int32_t>(k) + 1;
        break;
      }
    if (premarked) target[static_cast<std::size_t>(premarked - 1)] = -999;
    // And the last common one, so that a marked entry ends the stretch the methods work on.
    for (std::size_t k = target.size(); k-- > 0;)
      if (bs.count(target[k])) {
        target[k] = -998;
        break;
      }
    const auto expect = target;
    const std::int32_t pivpos = static_cast<std::int32_t>(target.size()) / 2 + 1;
    std::int32_t pip = 0;
    intersect_lists_2_m(FArrayView<std::int32_t, 1>(target.data(), {FBounds{1, tar}}), tar,
                        FArrayView<const std::int32_t, 1>(base.data(), {FBounds{1, bas}}), bas, pivpos, pip, 10);
    for (int k = 0; k < tar; ++k) {
      const std::int32_t before = expect[static_cast<std::size_t>(k)];
      if (before < 0) {
        EXPECT_EQ(target[static_cast<std::size_t>(k)], before);
        continue;
      }
      auto it = std::lower_bound(base.begin(), base.end(), before);
      if (it != base.end() && *it == before) {
        const auto pos = static_cast<std::int32_t>(it - base.begin()) + 1;
        EXPECT_EQ(target[static_cast<std::size_t>(k)], -pos - 10) << tar << " " << bas;
        if (k + 1 == pivpos) {
          EXPECT_EQ(pip, pos);
        }
      } else {
        EXPECT_EQ(target[static_cast<std::size_t>(k)], before) << tar << " " << bas;
      }
    }
  }
}

// Column update against the same elimination done densely: one pivot applied to every other column.
TEST_F(Ma50floMethods, ColumnUpdateMatchesDenseElimination) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> val(-2.0F, 2.0F);
  std::bernoulli_distribution present(0.3);
  const std::int32_t m = 40, n = 40;
  std::vector<std::vector<float>> dense(m + 1, std::vector<float>(n + 1, 0.0F));
  Block block(n);
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t i = 1; i <= m; ++i)
      if (i == j || present(gen)) {
        dense[i][j] = val(gen) + (i == j ? 5.0F : 0.0F);
        block[static_cast<std::size_t>(j - 1)].push_back({i, dense[i][j]});
      }
  auto b = build(m, block);
  flags(m, n);
  const std::int32_t p = 1, q = 1;
  ivec_p& colq = b.cols(q);
  merge_col_val_vec(used, colq);
  for (std::int32_t k = 1; k <= colq.base.vec_len; ++k)
    if (colq.base.ivec(k) != p) resize_row_vec(used, b.rows(colq.base.ivec(k)), b.rows(p).vec_len);
  std::int32_t piv_pos = 0;
  for (std::int32_t k = 1; k <= colq.base.vec_len; ++k)
    if (colq.base.ivec(k) == p) piv_pos = k;
  used.row(p) = true;
  used.col(q) = true;
  ivec_p fill_in;
  std::vector<std::int32_t> row_p(b.rows(p).ivec.data(), b.rows(p).ivec.data() + b.rows(p).vec_len);
  row_weights weights;
  weights.set_from(b.rows);
  for (std::int32_t j : row_p)
    if (j != q) apply_pivot_to_col(used, p, b.cols(j), colq, b.rows, weights, fill_in, j, piv_pos, 0.0F);
  // The rows that gained fill-ins were reweighed.
  for (std::int32_t i = 1; i <= m; ++i) EXPECT_EQ(weights[i], weight_of(b.rows(i))) << i;
  for (std::int32_t j = 2; j <= n; ++j) {
    const float f = dense[p][j] / dense[p][q];
    std::vector<float> expect(m + 1, 0.0F), got(m + 1, 0.0F);
    for (std::int32_t i = 2; i <= m; ++i) expect[i] = dense[i][j] - f * dense[i][q];
    ivec_p& col = b.cols(j);
    merge_col_val_vec(used, col);
    std::int32_t live = 0;
    for (std::int32_t k = 1; k <= col.base.vec_len; ++k) {
      ASSERT_NE(col.base.ivec(k), p);
      if (k > 1) {
        ASSERT_LT(col.base.ivec(k - 1), col.base.ivec(k));
      }
      got[col.base.ivec(k)] = col.base.rvec(k);
      ++live;
    }
    EXPECT_EQ(live, col.nelement);
    for (std::int32_t i = 2; i <= m; ++i) EXPECT_NEAR(got[i], expect[i], 1e-5F) << i << " " << j;
  }
  // Every fill-in row now lists the columns it gained.
  for (std::int32_t i = 2; i <= m; ++i) {
    std::int32_t count = 0;
    for (std::int32_t j = 2; j <= n; ++j) count += dense[i][j] != 0.0F || (dense[p][j] != 0.0F && dense[i][q] != 0.0F);
    const rowvec_p& row = b.rows(i);
    std::set<std::int32_t> listed(row.ivec.data(), row.ivec.data() + row.vec_len);
    listed.erase(q);
    EXPECT_EQ(static_cast<std::int32_t>(listed.size()), count) << i;
  }
}

TEST_F(Ma50floMethods, SmallMultiplierLeavesTheColumnButZeroesThePivotRow) {
  auto b = build(3, {{{1, 4.0F}, {2, 1.0F}, {3, 1.0F}}, {{1, 0.004F}, {2, 7.0F}}});
  flags(3, 2);
  used.row(1) = true;
  used.col(1) = true;
  ivec_p fill_in;
  row_weights weights;
  apply_pivot_to_col(used, 1, b.cols(2), b.cols(1), b.rows, weights, fill_in, 2, 1, 0.01F);  // multiplier 0.001 < 0.01
  const ivec_p& c2 = b.cols(2);
  EXPECT_EQ(c2.base.rvec(1), 0.0F);
  EXPECT_EQ(c2.base.rvec(2), 7.0F);
  EXPECT_EQ(c2.nelement, 1);
  EXPECT_LT(c2.aug.ipow, 0);
  EXPECT_EQ(b.rows(3).nelement, 1);
}

// 21 new fill-ins are folded into a main list of 200 at once, but kept apart from one of 300.
TEST_F(Ma50floMethods, FillInsAreFoldedWhenTheyExceedATenth) {
  for (auto [main_len, folded] : std::vector<std::pair<int, bool>>{{200, true}, {300, false}}) {
    const std::int32_t m = main_len * 2 + 100;
    Block block(1);
    for (int k = 1; k <= main_len; ++k) block[0].push_back({2 * k, 1.0F});
    auto b = build(m, block);
    flags(m, 1);
    ivec_p fill_in;
    allocate_list(fill_in.base, 21, "TEST");
    for (int k = 1; k <= 21; ++k) {
      fill_in.base.ivec(k) = 2 * k - 1;  // odd rows, between the even ones
      fill_in.base.rvec(k) = 0.5F;
    }
    fill_in.base.vec_len = 21;
    ivec_p& col = b.cols(1);
    merge_col_val_fill(used, col, fill_in);
    EXPECT_EQ(col.nelement, main_len + 21);
    if (folded) {
      EXPECT_LT(col.aug.ipow, 0);
      EXPECT_EQ(col.nelement_aug, 0);
      ASSERT_EQ(col.base.vec_len, main_len + 21);
      for (int k = 1; k < col.base.vec_len; ++k) ASSERT_LT(col.base.ivec(k), col.base.ivec(k + 1));
      EXPECT_EQ(col.base.ivec(1), 1);
      EXPECT_EQ(col.base.rvec(1), 0.5F);
    } else {
      EXPECT_EQ(col.nelement_aug, 21);
      EXPECT_EQ(col.aug.vec_len, 21);
      EXPECT_EQ(col.base.vec_len, main_len);
    }
    float mx = get_maxent(col);
    EXPECT_EQ(mx, 1.0F);
  }
}

TEST_F(Ma50floMethods, RowCompactionDropsEliminatedColumns) {
  auto b = build(1, {{{1, 1.0F}}, {{1, 1.0F}}, {{1, 1.0F}}, {{1, 1.0F}}});
  flags(1, 4);
  used.col(2) = true;
  used.col(4) = true;
  rowvec_p& row = b.rows(1);
  row.nelement = 2;
  filter_row_col(used, row);
  EXPECT_EQ(row.vec_len, 2);
  EXPECT_EQ(row.ivec(1), 1);
  EXPECT_EQ(row.ivec(2), 3);
  EXPECT_EQ(row.ivec(3), 0);
  // A count that disagrees with the kept columns is an internal error.
  used.col(3) = true;
  row.nelement = 0;
  EXPECT_NE(status_of([&] { filter_row_col(used, row); }), -1);
  EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(),
                          [](const std::string& l) { return l.find("BAD") != std::string::npos; }));
}

// The "mat.dat" test entry: a good file builds its block; records that do not match the counts stop the run.
class ParseMatrix : public Ma50floMethods, public ::testing::WithParamInterface<int> {};

std::string record(const void* data, std::int32_t bytes) {
  std::string r(4, '\0');
  std::memcpy(r.data(), &bytes, 4);
  r.append(static_cast<const char*>(data), static_cast<std::size_t>(bytes));
  r.append(r.substr(0, 4));
  return r;
}

TEST_P(ParseMatrix, ChecksTheCountsAgainstTheRecords) {
  ScratchDir dir;
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const int damage = GetParam();  // 0 none; 1 a row number too few; 2 a column start too many; 3 a row out of range
  std::int32_t counts[3] = {2, 2, 3};
  std::int32_t rows[3] = {1, 2, damage == 3 ? 5 : 2};
  std::int32_t starts[3] = {1, 3, 4};
  float values[3] = {1.0F, 2.0F, 3.0F};
  std::string file = record(counts, 12) + record(rows, damage == 1 ? 8 : 12) + record(starts, damage == 2 ? 12 : 8) +
                     record(values, 12);
  make_file(dir.file("mat.dat"), file);
  FArray<rowvec_p, 1> r;
  FArray<ivec_p, 1> c;
  std::int32_t m = 0, n = 0, ne = 0;
  const int status = status_of([&] { parse_matrix(r, c, m, n, ne); });
  std::filesystem::current_path(home);
  if (damage == 0) {
    EXPECT_EQ(status, -1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(ne, 3);
    EXPECT_EQ(c(2).base.rvec(1), 3.0F);
    EXPECT_EQ(r(2).nelement, 2);
  } else {
    EXPECT_EQ(status, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Damage, ParseMatrix, ::testing::Values(0, 1, 2, 3));

}  // namespace
