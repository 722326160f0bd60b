// Tests of mc21a (maximum transversal by rows, completed permutation) and mc13d (block lower triangular form).
#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <string>
#include <vector>

#include "lu/mc13d.hpp"
#include "lu/mc21a.hpp"
#include "tests/lu/sparse_patterns.hpp"

using lu_test::Pattern;

namespace {

struct Transversal {
  FArray<std::int32_t, 1> iperm;
  std::int32_t numnz = -7;
};

Transversal run_mc21a(const Pattern& p) {
  const auto rows = lu_test::compress(p);
  Transversal t;
  t.iperm.allocate(std::max(p.n, 1));
  t.iperm.fill(-5);
  FArray<std::int32_t, 2> iw(std::max(p.n, 1), 4);
  mc21a(p.n, rows.cindex(), static_cast<std::int32_t>(rows.index.size()), rows.cstart(), rows.clen(), t.iperm.view(),
        t.numnz, iw.view());
  return t;
}

Pattern make(std::int32_t n, std::vector<std::pair<std::int32_t, std::int32_t>> e) { return Pattern{n, std::move(e)}; }

// Checks what holds for every result: a full permutation whose diagonal hits count numnz = structural rank.
void expect_maximum_transversal(const Pattern& p, const Transversal& t) {
  ASSERT_TRUE(lu_test::is_permutation(t.iperm, p.n));
  std::int32_t hits = 0;
  for (std::int32_t j = 1; j <= p.n; ++j) hits += p.has(t.iperm(j), j) ? 1 : 0;
  EXPECT_EQ(t.numnz, lu_test::structural_rank(p));
  EXPECT_GE(hits, t.numnz);  // completed positions may land on entries too
}

struct Mc21Case {
  std::string name;
  Pattern p;
  std::int32_t numnz;
  std::vector<std::int32_t> iperm;  // expected exactly
};

class Mc21aTable : public ::testing::TestWithParam<Mc21Case> {};

TEST_P(Mc21aTable, GivesTheExpectedPermutation) {
  const auto& c = GetParam();
  const auto t = run_mc21a(c.p);
  EXPECT_EQ(t.numnz, c.numnz);
  for (std::int32_t j = 1; j <= c.p.n; ++j) EXPECT_EQ(t.iperm(j), c.iperm[static_cast<std::size_t>(j - 1)]) << j;
  expect_maximum_transversal(c.p, t);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    Mc21aTable,
    ::testing::Values(
        Mc21Case{"identity", make(3, {{1, 1}, {2, 2}, {3, 3}}), 3, {1, 2, 3}},
        Mc21Case{"anti_diagonal", make(3, {{1, 3}, {2, 2}, {3, 1}}), 3, {3, 2, 1}},
        // Row 2 is empty: it takes the one position left.
        Mc21Case{"empty_row", make(3, {{1, 1}, {1, 2}, {3, 3}, {3, 2}}), 2, {1, 2, 3}},
        // Rows 1 and 2 hold only column 2: row 2 and column 1 stay unmatched and are paired by the completion.
        Mc21Case{"two_rows_one_column", make(3, {{1, 2}, {2, 2}, {3, 3}}), 2, {2, 1, 3}},
        // The cheap choice of row 1 (column 1) blocks row 2; an augmenting path moves row 1 to column 2.
        Mc21Case{"needs_augmenting_path", make(2, {{1, 1}, {1, 2}, {2, 1}}), 2, {2, 1}},
        Mc21Case{"duplicates", make(2, {{1, 2}, {1, 2}, {2, 1}, {2, 1}}), 2, {2, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(Mc21a, EmptyOrderLeavesPermutationUntouched) {
  Pattern p{0, {}};
  const auto t = run_mc21a(p);
  EXPECT_EQ(t.numnz, 0);
  EXPECT_EQ(t.iperm(1), -5);
}

TEST(Mc21a, RandomPatternsGiveMaximumTransversals) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    const std::int32_t n = static_cast<std::int32_t>(5 + 37 * seed * seed % 3000);
    const Pattern p = seed % 3 == 0 ? lu_test::random_singular_pattern(n, 1.5, 4 + static_cast<std::int32_t>(seed), seed)
                                    : lu_test::random_pattern(n, seed % 2 ? 1.2 : 3.0, false, seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + " n " + std::to_string(n));
    expect_maximum_transversal(p, run_mc21a(p));
  }
}

TEST(Mc21a, UnmatchedRowsFillUnmatchedPositionsInIncreasingOrder) {
  // Rows 1, 3 and 5 compete for column 1 only; columns 2 and 4 are left, rows 3 and 5 fill them in order.
  Pattern p = make(5, {{1, 1}, {3, 1}, {5, 1}, {2, 3}, {4, 5}});
  const auto t = run_mc21a(p);
  EXPECT_EQ(t.numnz, 3);
  EXPECT_EQ(t.iperm(1), 1);
  EXPECT_EQ(t.iperm(3), 2);
  EXPECT_EQ(t.iperm(5), 4);
  EXPECT_EQ(t.iperm(2), 3);
  EXPECT_EQ(t.iperm(4), 5);
}

// ---- mc13d ----

struct Blocks {
  FArray<std::int32_t, 1> ior, ib;
  FArray<std::int32_t, 2> iw;
  std::int32_t num = -7;
};

Blocks run_mc13d(const Pattern& p) {
  const auto rows = lu_test::compress(p);
  Blocks b;
  const std::int32_t m = std::max(p.n, 1);
  b.ior.allocate(m);
  b.ib.allocate(m);
  b.iw.allocate(m, 3);
  b.ior.fill(-5);
  b.ib.fill(-5);
  mc13d(p.n, rows.cindex(), static_cast<std::int32_t>(rows.index.size()), rows.cstart(), rows.clen(), b.ior.view(),
        b.ib.view(), b.num, b.iw.view());
  return b;
}

// Block lower triangular under ior, each block strongly connected, iw(:, 2) the inverse of ior.
void expect_block_form(const Pattern& p, const Blocks& b) {
  const std::int32_t n = p.n;
  ASSERT_TRUE(lu_test::is_permutation(b.ior, n));
  ASSERT_GE(b.num, 1);
  EXPECT_EQ(b.ib(1), 1);
  std::vector<std::int32_t> block_of_pos(static_cast<std::size_t>(n + 1));
  for (std::int32_t k = 1; k <= b.num; ++k) {
    const std::int32_t last = k < b.num ? b.ib(k + 1) - 1 : n;
    ASSERT_LE(b.ib(k), last);
    for (std::int32_t pos = b.ib(k); pos <= last; ++pos) block_of_pos[static_cast<std::size_t>(pos)] = k;
  }
  std::vector<std::int32_t> pos_of(static_cast<std::size_t>(n + 1));
  for (std::int32_t k = 1; k <= n; ++k) pos_of[static_cast<std::size_t>(b.ior(k))] = k;
  for (std::int32_t i = 1; i <= n; ++i) EXPECT_EQ(b.iw(i, 2), pos_of[static_cast<std::size_t>(i)]);
  std::vector<std::vector<std::int32_t>> out(static_cast<std::size_t>(n + 1)), in(static_cast<std::size_t>(n + 1));
  for (auto [r, c] : p.entries) {
    const auto br = block_of_pos[static_cast<std::size_t>(pos_of[static_cast<std::size_t>(r)])];
    const auto bc = block_of_pos[static_cast<std::size_t>(pos_of[static_cast<std::size_t>(c)])];
    ASSERT_LE(bc, br) << "entry (" << r << ", " << c << ") above the block diagonal";
    if (bc == br) {
      out[static_cast<std::size_t>(r)].push_back(c);
      in[static_cast<std::size_t>(c)].push_back(r);
    }
  }
  // Strong connectivity: from the block's first node every node is reachable forwards and backwards.
  auto reach = [&](const std::vector<std::vector<std::int32_t>>& adj, std::int32_t from) {
    std::vector<bool> seen(static_cast<std::size_t>(n + 1), false);
    std::queue<std::int32_t> q;
    q.push(from);
    seen[static_cast<std::size_t>(from)] = true;
    std::int32_t count = 0;
    while (!q.empty()) {
      const auto v = q.front();
      q.pop();
      ++count;
      for (auto w : adj[static_cast<std::size_t>(v)])
        if (!seen[static_cast<std::size_t>(w)]) {
          seen[static_cast<std::size_t>(w)] = true;
          q.push(w);
        }
    }
    return count;
  };
  for (std::int32_t k = 1; k <= b.num; ++k) {
    const std::int32_t last = k < b.num ? b.ib(k + 1) - 1 : n;
    const std::int32_t size = last - b.ib(k) + 1;
    const std::int32_t first = b.ior(b.ib(k));
    EXPECT_EQ(reach(out, first), size) << "block " << k;
    EXPECT_EQ(reach(in, first), size) << "block " << k;
  }
}

struct Mc13Case {
  std::string name;
  Pattern p;
  std::vector<std::int32_t> ior;
  std::vector<std::int32_t> ib;
};

class Mc13dTable : public ::testing::TestWithParam<Mc13Case> {};

TEST_P(Mc13dTable, GivesTheExpectedBlocks) {
  const auto& c = GetParam();
  const auto b = run_mc13d(c.p);
  ASSERT_EQ(b.num, static_cast<std::int32_t>(c.ib.size()));
  for (std::int32_t k = 1; k <= c.p.n; ++k) EXPECT_EQ(b.ior(k), c.ior[static_cast<std::size_t>(k - 1)]) << k;
  for (std::int32_t k = 1; k <= b.num; ++k) EXPECT_EQ(b.ib(k), c.ib[static_cast<std::size_t>(k - 1)]) << k;
  expect_block_form(c.p, b);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    Mc13dTable,
    ::testing::Values(Mc13Case{"identity", make(3, {{1, 1}, {2, 2}, {3, 3}}), {1, 2, 3}, {1, 2, 3}},
                      Mc13Case{"full", make(2, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}), {2, 1}, {1}},
                      Mc13Case{"lower", make(3, {{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}), {1, 2, 3}, {1, 2, 3}},
                      Mc13Case{"upper", make(3, {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}), {3, 2, 1}, {1, 2, 3}},
                      Mc13Case{"duplicates", make(2, {{1, 1}, {1, 2}, {1, 2}, {2, 2}, {2, 2}}), {2, 1}, {1, 2}}),
    [](const auto& info) { return info.param.name; });

// Every other element of `storage` (2 n long) from element `first` (0 or 1), as a view 1..n.
FArrayView<std::int32_t, 1> every_other(std::vector<std::int32_t>& storage, std::int32_t n, std::size_t first) {
  farray_detail::Layout<1> l;
  l.lo = {1};
  l.ext = {n};
  l.stride = {2};
  return FArrayView<std::int32_t, 1>(storage.data() + first, l);
}

// Through views whose elements do not lie one after another (the pattern, the results and the work columns taken
// as every other element of interleaved storage) and through mc13e's separate work columns, the search gives what
// it gives on contiguous arrays: the same order, blocks, count and inverse permutation.
TEST(Mc13d, StridedViewsAndSeparateWorkColumnsGiveTheSameBlocks) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    const std::int32_t n = static_cast<std::int32_t>(4 + 71 * seed % 400);
    Pattern p = lu_test::random_pattern(n, seed % 2 ? 0.9 : 2.5, false, 300 + seed);
    for (std::int32_t j = 1; j <= n; ++j)
      if (!p.has(j, j)) p.entries.push_back({j, j});
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Blocks want = run_mc13d(p);
    const auto rows = lu_test::compress(p);
    const auto nz = static_cast<std::int32_t>(rows.index.size());
    std::vector<std::int32_t> icn(2 * static_cast<std::size_t>(nz)), start(2 * static_cast<std::size_t>(n)),
        len(2 * static_cast<std::size_t>(n));
    for (std::int32_t k = 1; k <= nz; ++k) icn[2 * static_cast<std::size_t>(k) - 1] = rows.cindex()(k);
    for (std::int32_t k = 1; k <= n; ++k) {
      start[2 * static_cast<std::size_t>(k) - 1] = rows.cstart()(k);
      len[2 * static_cast<std::size_t>(k) - 1] = rows.clen()(k);
    }
    auto as_const = [](FArrayView<std::int32_t, 1> v) { return FArrayView<const std::int32_t, 1>(v.data(), v.layout()); };
    std::vector<std::int32_t> results(2 * static_cast<std::size_t>(n), -5), work(6 * static_cast<std::size_t>(n), -5);
    farray_detail::Layout<2> wl;
    wl.lo = {1, 1};
    wl.ext = {n, 3};
    wl.stride = {2, 2 * static_cast<std::int64_t>(n)};
    std::int32_t num = -7;
    mc13d(n, as_const(every_other(icn, nz, 1)), nz, as_const(every_other(start, n, 1)),
          as_const(every_other(len, n, 1)), every_other(results, n, 0), every_other(results, n, 1), num,
          FArrayView<std::int32_t, 2>(work.data(), wl));
    ASSERT_EQ(num, want.num);
    for (std::int32_t k = 1; k <= n; ++k) {
      EXPECT_EQ(results[2 * static_cast<std::size_t>(k) - 2], want.ior(k)) << k;
      EXPECT_EQ(work[2 * (static_cast<std::size_t>(n) + static_cast<std::size_t>(k)) - 2], want.iw(k, 2)) << k;
    }
    for (std::int32_t k = 1; k <= num; ++k) EXPECT_EQ(results[2 * static_cast<std::size_t>(k) - 1], want.ib(k)) << k;

    FArray<std::int32_t, 1> ior(n), ib(n), lowl(n), numb(n), prev(n);
    num = -7;
    mc13e(n, rows.cindex(), nz, rows.cstart(), rows.clen(), ior.view(), ib.view(), num, lowl.view(), numb.view(),
          prev.view());
    ASSERT_EQ(num, want.num);
    for (std::int32_t k = 1; k <= n; ++k) {
      EXPECT_EQ(ior(k), want.ior(k)) << k;
      EXPECT_EQ(numb(k), want.iw(k, 2)) << k;
      EXPECT_EQ(lowl(k), n + 1) << k;
    }
    for (std::int32_t k = 1; k <= num; ++k) EXPECT_EQ(ib(k), want.ib(k)) << k;
  }
}

// Tarjan's search as plain recursion, kept as the oracle of the order test below: edges in list order, a node
// reached again lowers the least position to its own (a placed node's is n + 1), a root places the nodes above it
// on the stack, the top first.
struct FrozenTarjan {
  std::int32_t n;
  const lu_test::Compressed& rows;
  std::vector<std::int32_t> numb, lowl, stack, ior, ib;
  std::int32_t placed = 0;
  void visit(std::int32_t v) {
    stack.push_back(v);
    numb[static_cast<std::size_t>(v)] = lowl[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(stack.size());
    for (std::int32_t k = rows.cstart()(v); k < rows.cstart()(v) + rows.clen()(v); ++k) {
      const std::int32_t w = rows.cindex()(k);
      if (numb[static_cast<std::size_t>(w)] == 0) visit(w);
      lowl[static_cast<std::size_t>(v)] = std::min(lowl[static_cast<std::size_t>(v)], lowl[static_cast<std::size_t>(w)]);
    }
    if (lowl[static_cast<std::size_t>(v)] < numb[static_cast<std::size_t>(v)]) return;
    ib.push_back(placed + 1);
    std::int32_t w = 0;
    do {
      w = stack.back();
      stack.pop_back();
      lowl[static_cast<std::size_t>(w)] = n + 1;
      numb[static_cast<std::size_t>(w)] = ++placed;
      ior.push_back(w);
    } while (w != v);
  }
};

// The search gives the plain recursion's order and blocks, node for node, on patterns from nearly triangular (most
// blocks of one node, chains of them) to dense, with and without a zero-free diagonal.
TEST(Mc13d, GivesThePlainRecursionsOrderAndBlocks) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    const std::int32_t n = static_cast<std::int32_t>(1 + seed % 90);
    const double per_row = seed % 4 == 0 ? 2.0 + (seed % 5) : 0.2 + 0.3 * (seed % 4);
    const Pattern p = lu_test::random_pattern(n, per_row, seed % 3 != 0, 500 + seed);
    const auto rows = lu_test::compress(p);
    FrozenTarjan frozen{n, rows, std::vector<std::int32_t>(static_cast<std::size_t>(n) + 1),
                        std::vector<std::int32_t>(static_cast<std::size_t>(n) + 1), {}, {}, {}};
    for (std::int32_t v = 1; v <= n; ++v)
      if (frozen.numb[static_cast<std::size_t>(v)] == 0) frozen.visit(v);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Blocks got = run_mc13d(p);
    ASSERT_EQ(got.num, static_cast<std::int32_t>(frozen.ib.size()));
    for (std::int32_t k = 1; k <= n; ++k) ASSERT_EQ(got.ior(k), frozen.ior[static_cast<std::size_t>(k - 1)]) << k;
    for (std::int32_t k = 1; k <= got.num; ++k) ASSERT_EQ(got.ib(k), frozen.ib[static_cast<std::size_t>(k - 1)]) << k;
  }
}

TEST(Mc13d, EmptyOrderTouchesNothing) {
  const auto b = run_mc13d(Pattern{0, {}});
  EXPECT_EQ(b.num, 0);
  EXPECT_EQ(b.ior(1), -5);
  EXPECT_EQ(b.ib(1), -5);
}

TEST(Mc13d, RandomPatternsAfterTransversalAreBlockTriangular) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    const std::int32_t n = static_cast<std::int32_t>(3 + 53 * seed * seed % 2500);
    // Sparse patterns give many blocks, denser ones a few big ones.
    Pattern p = lu_test::random_pattern(n, seed % 2 ? 0.9 : 2.5, false, 100 + seed);
    // Make the diagonal zero-free the way callers do: rows permuted by mc21a's iperm.
    const auto t = run_mc21a(p);
    std::vector<std::int32_t> new_row(static_cast<std::size_t>(n + 1));
    for (std::int32_t j = 1; j <= n; ++j) new_row[static_cast<std::size_t>(t.iperm(j))] = j;
    Pattern q{n, {}};
    for (auto [r, c] : p.entries) q.entries.push_back({new_row[static_cast<std::size_t>(r)], c});
    for (std::int32_t j = 1; j <= n; ++j)
      if (!q.has(j, j)) q.entries.push_back({j, j});  // positions the completion filled
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_block_form(q, run_mc13d(q));
  }
}

}  // namespace
