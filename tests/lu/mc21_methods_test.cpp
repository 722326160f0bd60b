// Tests of mc21_methods::mc21a_interface (pattern by columns, iperm(row) = column, unmatched rows left 0): the
// greedy stage, the augmenting search and agreement with mc21a's structural rank.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lu/mc21_methods.hpp"
#include "lu/mc21a.hpp"
#include "lu/rb_tree.hpp"
#include "tests/lu/sparse_patterns.hpp"
#include "tests/support/run_capture.hpp"

using lu_test::Pattern;

namespace {

// The augmenting search as it stood before its steps between phases visited only the rows and columns that trees
// reached (every vertex scanned each time), kept as the oracle of the order test below.
constexpr std::int32_t alpha = 5;  // bottom-up levels once the frontier exceeds the unvisited rows / alpha
std::int32_t frozen_ms_bfs_graft(const graphgenbp::graph& g, FArray<std::int32_t, 1>& mate, std::int32_t& matched_rows) {
  const std::int32_t n = g.nrows;
  const std::int32_t nv = g.n;
  std::vector<std::int32_t> root, parent, flag, leaf, qf, qfnext, unmatchedu, nextunmatchedu;
  root.assign(static_cast<std::size_t>(nv) + 1, 0);
  parent.assign(static_cast<std::size_t>(n) + 1, 0);
  flag.assign(static_cast<std::size_t>(n) + 1, 0);
  leaf.assign(static_cast<std::size_t>(n) + 1, 0);
  auto at = [](std::vector<std::int32_t>& v, std::int32_t i) -> std::int32_t& { return v[static_cast<std::size_t>(i)]; };
  // A row vertex y (n < y <= nv) of an array of the rows.
  auto by_row = [n](std::vector<std::int32_t>& v, std::int32_t y) -> std::int32_t& {
    return v[static_cast<std::size_t>(y - n)];
  };
  // The neighbours of a column vertex x are n + col_adj[k], of a row vertex y row_adj[k], k = vtx[v] .. vtx[v + 1] - 1.
  const std::int32_t* const vtx = g.vtx_pointer.data() - 1;
  const std::int32_t* const col_adj = g.column_rows;
  const std::int32_t* const row_adj = g.endv.data() - 1 - g.m / 2;
  // x is a column vertex of an active tree: it has a root, and that root has found no unmatched row yet.
  auto active = [&](std::int32_t x) { return at(root, x) != 0 && at(leaf, at(root, x)) == 0; };

  for (std::int32_t x = 1; x <= n; ++x) {
    if (mate(x) == 0 && g.degree(x) > 0) {
      unmatchedu.push_back(x);
      at(root, x) = x;
      qf.push_back(x);
    }
  }
  std::int64_t u_count = n;  // estimate of unvisited row vertices

  while (true) {
    // Breadth-first search from every frontier vertex at once, one level at a time.
    while (!qf.empty()) {
      qfnext.clear();
      if (static_cast<std::int64_t>(qf.size()) > u_count / alpha) {
        for (std::int32_t y = n + 1; y <= nv; ++y) {
          if (by_row(flag, y) != 0) continue;
          for (std::int32_t k = vtx[y + 1] - 1; k >= vtx[y]; --k) {
            const std::int32_t x = row_adj[k];
            if (!active(x)) continue;
            by_row(flag, y) = 1;
            at(root, y) = at(root, x);
            by_row(parent, y) = x;
            if (mate(y) != 0) {
              at(root, mate(y)) = at(root, x);
              qfnext.push_back(mate(y));
            } else {
              at(leaf, at(root, x)) = y;
            }
            break;
          }
        }
      } else {
        for (const std::int32_t x : qf) {
          if (at(leaf, at(root, x)) != 0) continue;
          for (std::int32_t k = vtx[x]; k < vtx[x + 1]; ++k) {
            const std::int32_t y = n + col_adj[k];
            if (by_row(flag, y) != 0) continue;
            by_row(flag, y) = 1;
            at(root, y) = at(root, x);
            by_row(parent, y) = x;
            if (mate(y) == 0) {
              at(leaf, at(root, x)) = y;
              break;
            }
            at(root, mate(y)) = at(root, x);
            qfnext.push_back(mate(y));
          }
        }
      }
      u_count -= static_cast<std::int64_t>(qfnext.size());
      std::swap(qf, qfnext);
    }

    // Augment along the path of every tree that reached an unmatched row.
    bool augmented = false;
    nextunmatchedu.clear();
    for (const std::int32_t r : unmatchedu) {
      std::int32_t y = at(leaf, r);
      if (y == 0) {
        nextunmatchedu.push_back(r);
        continue;
      }
      augmented = true;
      while (y != 0) {
        const std::int32_t x = by_row(parent, y);
        const std::int32_t next = mate(x);
        mate(y) = x;
        mate(x) = y;
        y = next;
      }
    }
    std::swap(unmatchedu, nextunmatchedu);
    if (!augmented) break;

    // Graft the rows of used-up trees onto the active trees, or start every tree afresh.
    std::int64_t q = 0, rn = 0;
    for (std::int32_t v = 1; v <= nv; v += 100) {
      if (v <= n) {
        if (active(v)) ++q;
      } else if (at(root, v) != 0 && at(leaf, at(root, v)) != 0) {
        ++rn;
      }
    }
    qf.clear();
    if (q < rn / alpha) {
      for (std::int32_t y = n + 1; y <= nv; ++y) {
        if (at(root, y) == 0) continue;
        by_row(flag, y) = 0;
        at(root, y) = 0;
      }
      for (std::int32_t x = 1; x <= n; ++x)
        if (active(x)) at(root, x) = 0;
      for (const std::int32_t x : unmatchedu) {
        at(root, x) = x;
        at(leaf, x) = 0;
        qf.push_back(x);
      }
      u_count = n;
    } else {
      for (std::int32_t y = n + 1; y <= nv; ++y) {
        if (at(root, y) == 0 || at(leaf, at(root, y)) == 0) continue;
        by_row(flag, y) = 0;
        at(root, y) = 0;
        for (std::int32_t k = vtx[y + 1] - 1; k >= vtx[y]; --k) {
          const std::int32_t x = row_adj[k];
          if (!active(x)) continue;
          at(root, y) = at(root, x);
          by_row(parent, y) = x;
          by_row(flag, y) = 1;
          at(root, mate(y)) = at(root, x);
          qf.push_back(mate(y));
          break;
        }
      }
      u_count = n - static_cast<std::int64_t>(qf.size());
    }
  }

  std::int32_t matched = 0;
  for (std::int32_t x = 1; x <= n; ++x)
    if (mate(x) != 0) ++matched;
  matched_rows = matched;
  return matched;
}

class Mc21Interface : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    rb_tree::reset_for_tests();
  }

  // mc21a_interface on p stored by columns; iperm starts zeroed as the caller sets it.
  std::vector<std::int32_t> match(const Pattern& p, std::int32_t& numnz) {
    const auto cols = lu_test::compress(p, true);
    FArray<std::int32_t, 1> iperm(std::max(p.n, 1));
    iperm.fill(0);
    FArray<std::int32_t, 1> unused(std::max(p.n, 1));
    mc21_methods::mc21a_interface(p.n, cols.cindex(), static_cast<std::int32_t>(p.entries.size()), cols.cstart(),
                                  std::as_const(unused).view(), iperm.view(), numnz);
    return std::vector<std::int32_t>(iperm.data(), iperm.data() + p.n);
  }

  // The greedy matching alone, on the graph g of p by columns (cols, which g reads while it is used).
  static FArray<std::int32_t, 1> greedy_mate(const Pattern& p, const lu_test::Compressed& cols, graphgenbp::graph& g) {
    graphgenbp::build_graph(p.n, cols.cindex(), static_cast<std::int32_t>(p.entries.size()), cols.cstart(), g);
    FArray<std::int32_t, 1> mate(2 * p.n), unmatchedu;
    mate.fill(0);
    graphgenbp::karpsipserinits(g, unmatchedu, mate);
    return mate;
  }
  // The size of the greedy matching alone.
  static std::int32_t greedy_size(const Pattern& p) {
    const auto cols = lu_test::compress(p, true);
    graphgenbp::graph g;
    const FArray<std::int32_t, 1> mate = greedy_mate(p, cols, g);
    std::int32_t greedy = 0;
    for (std::int32_t j = 1; j <= p.n; ++j) greedy += mate(j) != 0 ? 1 : 0;
    return greedy;
  }

  // Every match is an entry, no column is used twice, the count is the structural rank and equals mc21a's.
  void expect_maximum(const Pattern& p, const std::vector<std::int32_t>& iperm, std::int32_t numnz) {
    std::vector<bool> used(static_cast<std::size_t>(p.n + 1), false);
    std::int32_t matched = 0;
    for (std::int32_t i = 1; i <= p.n; ++i) {
      const std::int32_t j = iperm[static_cast<std::size_t>(i - 1)];
      if (j == 0) continue;
      ++matched;
      ASSERT_TRUE(p.has(i, j)) << "row " << i << " column " << j;
      ASSERT_FALSE(used[static_cast<std::size_t>(j)]) << "column " << j << " twice";
      used[static_cast<std::size_t>(j)] = true;
    }
    EXPECT_EQ(matched, numnz);
    EXPECT_EQ(numnz, lu_test::structural_rank(p));
    const auto rows = lu_test::compress(p);
    FArray<std::int32_t, 1> perm(std::max(p.n, 1));
    FArray<std::int32_t, 2> iw(std::max(p.n, 1), 4);
    std::int32_t rank = -1;
    mc21a(p.n, rows.cindex(), static_cast<std::int32_t>(p.entries.size()), rows.cstart(), rows.clen(), perm.view(),
          rank, iw.view());
    EXPECT_EQ(numnz, rank);
  }
};

TEST_F(Mc21Interface, DiagonalIsMatchedByTheGreedyStage) {
  Pattern p{4, {{3, 3}, {1, 1}, {4, 4}, {2, 2}}};
  std::int32_t numnz = -1;
  const auto iperm = match(p, numnz);
  EXPECT_EQ(numnz, 4);
  EXPECT_EQ(iperm, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(has_line("  Karp-Sipser Initialization matched 4 rows corresponding to 100.00%"));
}

TEST_F(Mc21Interface, EmptyColumnLeavesExactlyOneRowUnmatched) {
  Pattern p{3, {{1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 1}}};  // column 2 is empty
  std::int32_t numnz = -1;
  const auto iperm = match(p, numnz);
  EXPECT_EQ(numnz, 2);
  EXPECT_EQ(std::count(iperm.begin(), iperm.end(), 0), 1);
  expect_maximum(p, iperm, numnz);
  EXPECT_TRUE(has_line("  Karp-Sipser Initialization matched 2 rows corresponding to 66.67%"));
}

TEST_F(Mc21Interface, FullTwoByTwoMatchesColumnOneToItsFirstStoredRow) {
  Pattern p{2, {{2, 1}, {1, 1}, {1, 2}, {2, 2}}};  // column 1 stores row 2 first
  std::int32_t numnz = -1;
  const auto iperm = match(p, numnz);
  EXPECT_EQ(numnz, 2);
  EXPECT_EQ(iperm, (std::vector<std::int32_t>{2, 1}));
}

TEST_F(Mc21Interface, VertexCountBeyondFourBytesIsAnAllocationFailure) {
  std::int32_t one[1] = {1};
  FArrayView<const std::int32_t, 1> v(one, {FBounds{1, 1}});
  FArrayView<std::int32_t, 1> out(one, {FBounds{1, 1}});
  std::int32_t numnz = -1;
  EXPECT_EQ(status_of([&] { mc21_methods::mc21a_interface(1500000000, v, 1, v, v, out, numnz); }), 1);
  EXPECT_TRUE(has_line("  %% Unable to allocate sufficient memory."));
  EXPECT_TRUE(has_line(" (ERROR RETURN FROM ROUTINE:MC21A_INTERFACE)"));
}

TEST_F(Mc21Interface, EmptyOrderMatchesNothing) {
  std::int32_t numnz = -1;
  EXPECT_TRUE(match(Pattern{0, {}}, numnz).empty());
  EXPECT_EQ(numnz, 0);
}

// Every 4 x 4 pattern is matched to its rank.
TEST_F(Mc21Interface, EveryFourByFourPatternIsMatchedToItsRank) {
  for (int bits = 0; bits < 65536; ++bits) {
    Pattern p{4, {}};
    for (int k = 0; k < 16; ++k)
      if (bits >> k & 1) p.entries.push_back({k % 4 + 1, k / 4 + 1});
    std::int32_t numnz = -1;
    const auto iperm = match(p, numnz);
    SCOPED_TRACE("pattern bits " + std::to_string(bits));
    expect_maximum(p, iperm, numnz);
    if (HasFailure()) break;
    cap.terminal.clear();
  }
}

// The greedy stage takes its vertices in the degree tree's order: the same matching, vertex for vertex,
// as a run that keeps every vertex in the cost-ordered tree and takes its first node each time, on
// patterns with many equal degrees (ties go by vertex number) and degrees lowered along the way.
TEST_F(Mc21Interface, GreedyStageTakesVerticesInTheDegreeTreeOrder) {
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    const std::int32_t n = static_cast<std::int32_t>(3 + seed % 60);
    const Pattern p = lu_test::random_pattern(n, 1.0 + (seed % 5), seed % 3 == 0, seed);
    const auto cols = lu_test::compress(p, true);
    graphgenbp::graph g;
    const FArray<std::int32_t, 1> mate = greedy_mate(p, cols, g);
    // The tree-driven run.
    FArray<std::int32_t, 1> tree_mate(2 * p.n), flag(2 * p.n);
    tree_mate.fill(0);
    flag.fill(0);
    FArray<rb_tree::rb_node_t, 1> nodes(2 * p.n);
    rb_tree::rb_node_t* tree = rb_tree::nilptr;
    for (std::int32_t v = 1; v <= g.n; ++v) {
      nodes(v).column = v;
      nodes(v).cost = static_cast<float>(g.degree(v));
      rb_tree::rbinsert(tree, &nodes(v));
    }
    while (rb_tree::rb_nequals(tree, rb_tree::nilptr))
      graphgenbp::findmatex(rb_tree::minimum(tree)->column, g, flag, tree_mate, tree, nodes, true);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (std::int32_t v = 1; v <= g.n; ++v) ASSERT_EQ(mate(v), tree_mate(v)) << "vertex " << v;
    cap.terminal.clear();
  }
}

// The greedy step as plain recursion, kept as the oracle of the test below: take v and its untaken neighbour of
// least current degree (the first on ties), then lower the degrees of the partner's and v's untaken neighbours in
// their lists' order, each neighbour that comes down to one taken at once the same way.
struct FrozenGreedy {
  const graphgenbp::graph& g;
  std::vector<std::int32_t> degree;  // -1 once taken
  FArray<std::int32_t, 1>& mate;
  void lower(std::int32_t owner) {
    for (std::int32_t k = g.vtx_pointer(owner); k < g.vtx_pointer(owner + 1); ++k) {
      const std::int32_t c = g.neighbour(k);
      if (degree[static_cast<std::size_t>(c)] <= 0) continue;
      if (--degree[static_cast<std::size_t>(c)] == 1) start(c);
    }
  }
  void start(std::int32_t v) {
    if (degree[static_cast<std::size_t>(v)] < 0) return;
    degree[static_cast<std::size_t>(v)] = -1;
    std::int32_t f = 0;
    for (std::int32_t k = g.vtx_pointer(v); k < g.vtx_pointer(v + 1); ++k) {
      const std::int32_t w = g.neighbour(k);
      if (degree[static_cast<std::size_t>(w)] < 0) continue;
      if (f == 0 || degree[static_cast<std::size_t>(w)] < degree[static_cast<std::size_t>(f)]) f = w;
    }
    if (f != 0) {
      degree[static_cast<std::size_t>(f)] = -1;
      mate(v) = f;
      mate(f) = v;
      lower(f);
    }
    lower(v);
  }
  void run() {
    std::vector<std::int32_t> order;
    for (std::int32_t d = 0; d <= g.n; ++d)
      for (std::int32_t v = 1; v <= g.n; ++v)
        if (g.degree(v) == d) order.push_back(v);
    for (const std::int32_t v : order) start(v);
  }
};

// The greedy stage gives the plain recursion's matching, vertex for vertex, on patterns from nearly triangular
// (most vertices of degree one or two, matched along chains) to dense.
TEST_F(Mc21Interface, GreedyStageMatchesThePlainRecursiveStep) {
  for (std::uint32_t seed = 1; seed <= 600; ++seed) {
    const std::int32_t n = static_cast<std::int32_t>(2 + seed % 70);
    const double per_column = seed % 4 == 0 ? 3.0 + (seed % 7) : 0.3 + 0.25 * (seed % 5);
    const Pattern p = lu_test::random_pattern(n, per_column, seed % 3 != 1, seed);
    const auto cols = lu_test::compress(p, true);
    graphgenbp::graph g;
    const FArray<std::int32_t, 1> mate = greedy_mate(p, cols, g);
    FArray<std::int32_t, 1> frozen_mate(2 * p.n);
    frozen_mate.fill(0);
    FrozenGreedy frozen{g, std::vector<std::int32_t>(static_cast<std::size_t>(g.n) + 1), frozen_mate};
    for (std::int32_t v = 1; v <= g.n; ++v) frozen.degree[static_cast<std::size_t>(v)] = g.degree(v);
    frozen.run();
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (std::int32_t v = 1; v <= g.n; ++v) ASSERT_EQ(mate(v), frozen_mate(v)) << "vertex " << v;
    cap.terminal.clear();
  }
}

// Small random patterns, among which the greedy stage now and then stops short of the rank.
TEST_F(Mc21Interface, SmallRandomPatternsWhereTheGreedyStageFallsShort) {
  int greedy_short = 0;
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    const std::int32_t n = static_cast<std::int32_t>(5 + seed % 40);
    const Pattern p = lu_test::random_pattern(n, 1.0 + (seed % 7), false, seed);
    std::int32_t numnz = -1;
    const auto iperm = match(p, numnz);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_maximum(p, iperm, numnz);
    if (greedy_size(p) < numnz) ++greedy_short;
    if (HasFailure()) break;
    cap.terminal.clear();
  }
  EXPECT_GT(greedy_short, 0);
}

// The augmenting search alone, from an empty matching and from a poor maximal one, over many phases.
TEST_F(Mc21Interface, SearchAloneReachesTheRankFromPoorStarts) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    const std::int32_t n = static_cast<std::int32_t>(50 + 61 * seed * seed % 3000);
    const Pattern p = seed % 4 == 0 ? lu_test::random_singular_pattern(n, 3.0, 7, seed)
                                    : lu_test::random_pattern(n, 1.0 + seed % 4, seed % 2 == 0, 500 + seed);
    const auto cols = lu_test::compress(p, true);
    graphgenbp::graph g;
    graphgenbp::build_graph(n, cols.cindex(), static_cast<std::int32_t>(p.entries.size()), cols.cstart(), g);
    const std::int32_t rank = lu_test::structural_rank(p);
    for (int start = 0; start < 2; ++start) {
      FArray<std::int32_t, 1> matei(2 * n);
      matei.fill(0);
      if (start == 1) {
        // Columns from the last, each to its last free row.
        for (std::int32_t j = n; j >= 1; --j)
          for (std::int32_t k = g.vtx_pointer(j + 1) - 1; k >= g.vtx_pointer(j); --k)
            if (matei(g.neighbour(k)) == 0) {
              matei(j) = g.neighbour(k);
              matei(g.neighbour(k)) = j;
              break;
            }
      }
      std::int32_t rows = -1, frozen_rows = -1;
      FArray<std::int32_t, 1> mate = matei, frozen_mate = matei;
      const std::int32_t got = graphgenbp::ms_bfs_graft(g, mate, rows);
      SCOPED_TRACE("seed " + std::to_string(seed) + " start " + std::to_string(start));
      EXPECT_EQ(got, rank);
      EXPECT_EQ(rows, rank);
      // The same matching as the search that scanned every vertex between phases, pair for pair.
      EXPECT_EQ(frozen_ms_bfs_graft(g, frozen_mate, frozen_rows), got);
      for (std::int32_t v = 1; v <= 2 * n; ++v) ASSERT_EQ(mate(v), frozen_mate(v)) << "vertex " << v;
      for (std::int32_t j = 1; j <= n; ++j) {
        if (mate(j) == 0) continue;
        ASSERT_EQ(mate(mate(j)), j);
        ASSERT_TRUE(p.has(mate(j) - n, j));
      }
    }
  }
}

TEST_F(Mc21Interface, RandomPatternsAreMatchedToTheirRank) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    const std::int32_t n = static_cast<std::int32_t>(20 + 41 * seed * seed % 3000);
    const Pattern p = seed % 3 == 0 ? lu_test::random_singular_pattern(n, 2.0, 3 + static_cast<std::int32_t>(seed), seed)
                                    : lu_test::random_pattern(n, seed % 2 ? 1.1 : 2.5, false, 1000 + seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + " n " + std::to_string(n));
    std::int32_t numnz = -1;
    const auto iperm = match(p, numnz);
    expect_maximum(p, iperm, numnz);
  }
}

}  // namespace
