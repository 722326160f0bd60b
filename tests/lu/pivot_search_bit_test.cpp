// The pivot search of one block against a frozen copy of it as it stood before its speed-up: on a table of
// model-shaped blocks and seeds, over a first pass and next passes whose values change by 3 %, by 30 % and not at
// all, both must choose the same pivots and leave the same orders, counts, saved pivots, dependent columns,
// messages and kept state, bit for bit. The factorisation and the solve read nothing else of the search, so the
// same pivots give the same factors and solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lu/m_ma50flo.hpp"
#include "tests/lu/frozen_pivot_search.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// A block column by column: rows (1-based, distinct within a column) and values.
struct Block {
  std::int32_t m = 0;
  std::vector<std::int32_t> irn, starts;
  std::vector<float> a;
};

struct Shape {
  const char* name;
  std::int32_t m;
  std::int32_t per_col;     // off-diagonal entries a column, on average
  std::int32_t dense_cols;  // columns with entries in a third of the rows
  std::int32_t dense_rows;  // rows with entries in a fifth of the columns
  double ones;              // share of values exactly +1 or -1 (equal costs)
  std::int32_t zero_cols;   // columns of zeros (numerically singular)
  std::int32_t twin_cols;   // columns equal to their left neighbour (linearly dependent)
  std::uint32_t seed;
};

Block make_block(const Shape& s) {
  std::mt19937 rng(s.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const std::int32_t m = s.m;
  std::vector<std::vector<std::pair<std::int32_t, float>>> cols(static_cast<std::size_t>(m));
  std::vector<std::int32_t> dense_rows;
  for (std::int32_t k = 0; k < s.dense_rows; ++k) dense_rows.push_back(1 + static_cast<std::int32_t>(rng() % m));
  auto value = [&] {
    if (unit(rng) < s.ones) return unit(rng) < 0.5 ? 1.0F : -1.0F;
    const double v = std::pow(10.0, 6.0 * unit(rng) - 3.0);
    return static_cast<float>(unit(rng) < 0.5 ? v : -v);
  };
  for (std::int32_t j = 1; j <= m; ++j) {
    std::vector<char> used(static_cast<std::size_t>(m) + 1, 0);
    auto& col = cols[static_cast<std::size_t>(j - 1)];
    auto add = [&](std::int32_t i, float v) {
      if (used[static_cast<std::size_t>(i)] != 0) return;
      used[static_cast<std::size_t>(i)] = 1;
      col.emplace_back(i, v);
    };
    // A weak diagonal half of the time, so that pivots leave it.
    add(j, unit(rng) < 0.5 ? value() : 0.01F * value());
    const bool dense = j > m - s.dense_cols;
    const std::int32_t count = dense ? m / 3 : static_cast<std::int32_t>(rng() % (2 * s.per_col + 1));
    for (std::int32_t k = 0; k < count; ++k) {
      // Mostly near the diagonal (bands of a set), sometimes anywhere.
      const std::int32_t i = unit(rng) < 0.7 ? 1 + (j - 1 + static_cast<std::int32_t>(rng() % 40) + m - 20) % m
                                             : 1 + static_cast<std::int32_t>(rng() % m);
      add(i, value());
    }
    for (const std::int32_t r : dense_rows)
      if (unit(rng) < 0.2) add(r, value());
  }
  for (std::int32_t k = 0; k < s.zero_cols; ++k)
    for (auto& e : cols[static_cast<std::size_t>(rng() % m)]) e.second = 0.0F;
  for (std::int32_t k = 0; k < s.twin_cols; ++k) {
    const std::size_t j = 1 + rng() % (m - 1);
    cols[j] = cols[j - 1];
  }
  Block b;
  b.m = m;
  for (auto& col : cols) {
    b.starts.push_back(static_cast<std::int32_t>(b.irn.size()) + 1);
    for (auto [i, v] : col) {
      b.irn.push_back(i);
      b.a.push_back(v);
    }
  }
  return b;
}

// Every value changed by a factor in [1 - change, 1 + change], rounded to single precision.
void change_values(Block& b, double change, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> f(1.0 - change, 1.0 + change);
  for (float& v : b.a) v = static_cast<float>(v * f(rng));
}

// What a search leaves.
struct Outcome {
  std::int32_t np = -1;
  float rinfo = 0.0F, reuse_u = 0.0F;
  std::vector<std::int32_t> ip, iq, info, ipiv, jpiv, lindepj;
  std::int32_t nselect = -1, singular_j = 0, nto_sing = 0;
  bool attempt_reuse = false;
  std::vector<std::string> lines;
};

// Search(m, n, ne, a, irn, iq, u, ip, np, info, rinfo, lindepj) runs one search of block 1.
template <typename Search>
Outcome run(const Block& b, float u, Search&& search, console::CapturingConsole& cap) {
  const std::int32_t m = b.m, n = m, ne = static_cast<std::int32_t>(b.irn.size());
  FArray<std::int32_t, 1> ip, iq, info, lindepj;
  ip.allocate(m);
  iq.allocate(n);
  info.allocate(7);
  for (std::int32_t j = 1; j <= n; ++j) iq(j) = b.starts[static_cast<std::size_t>(j - 1)];
  Outcome o;
  cap.terminal.clear();
  search(m, n, ne, FArrayView<const float, 1>(b.a.data(), {FBounds{1, ne}}),
         FArrayView<const std::int32_t, 1>(b.irn.data(), {FBounds{1, ne}}), iq.view(), u, ip.view(), o.np,
         info.view(), o.rinfo, lindepj);
  o.lines = cap.terminal;
  for (std::int32_t i = 1; i <= m; ++i) o.ip.push_back(ip(i));
  for (std::int32_t j = 1; j <= n; ++j) o.iq.push_back(iq(j));
  for (std::int32_t k = 1; k <= 7; ++k) o.info.push_back(info(k));
  if (lindepj.allocated())
    for (std::int32_t k = 1; k <= lindepj.size(); ++k) o.lindepj.push_back(lindepj(k));
  return o;
}

template <typename Save>
void saved(Outcome& o, const Save& ps, float reuse_u, std::int32_t singular_j, std::int32_t nto_sing,
           bool attempt_reuse) {
  o.reuse_u = reuse_u;
  o.nselect = ps.nselect;
  for (std::int32_t k = 1; k <= ps.ipiv.size(); ++k) {
    o.ipiv.push_back(ps.ipiv(k));
    o.jpiv.push_back(ps.jpiv(k));
  }
  o.singular_j = singular_j;
  o.nto_sing = nto_sing;
  o.attempt_reuse = attempt_reuse;
}

void expect_same(const Outcome& now, const Outcome& then, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(now.np, then.np);
  EXPECT_EQ(now.ip, then.ip);
  EXPECT_EQ(now.iq, then.iq);
  EXPECT_EQ(now.info, then.info);
  EXPECT_EQ(now.rinfo, then.rinfo);
  EXPECT_EQ(now.reuse_u, then.reuse_u);
  EXPECT_EQ(now.nselect, then.nselect);
  EXPECT_EQ(now.ipiv, then.ipiv);
  EXPECT_EQ(now.jpiv, then.jpiv);
  EXPECT_EQ(now.lindepj, then.lindepj);
  EXPECT_EQ(now.singular_j, then.singular_j);
  EXPECT_EQ(now.nto_sing, then.nto_sing);
  EXPECT_EQ(now.attempt_reuse, then.attempt_reuse);
  EXPECT_EQ(now.lines, then.lines);
}

class SameAsBefore : public test_support::RunCapture, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    kept.blocks.allocate(1);
    namespace old = frozen_search::m_ma50flo;
    old::pivs.deallocate();
    old::pivs.allocate(1);
    old::attempt_reuse = false;
    old::singular_j = 0;
    old::nto_sing = 0;
    // Both searches under the same settings.
    old::lu_max_search = settings.max_search;
    old::lu_eps_col = settings.eps_col;
    old::lu_max_col_dense = settings.max_col_dense;
    old::lutreataszero = settings.treat_as_zero;
    old::lu_reuse_u = settings.reuse_u;
  }
  void TearDown() override {
    frozen_search::m_ma50flo::pivs.deallocate();
    RunCapture::TearDown();
  }

  // The program's search of block 1: afresh, or with reuse the saved pivots first.
  m_ma50flo::search_status search(bool reuse, std::int32_t m, std::int32_t n, std::int32_t ne,
                                  FArrayView<const float, 1> a, FArrayView<const std::int32_t, 1> irn,
                                  FArrayView<std::int32_t, 1> iq, float u, FArrayView<std::int32_t, 1> ip,
                                  std::int32_t& np, FArrayView<std::int32_t, 1> info, float& rinfo,
                                  FArray<std::int32_t, 1>& lindepj) {
    const m_ma50flo::block_entries block{m, n, ne, a, irn, u};
    const m_ma50flo::block_orders out{iq, ip, np, info, rinfo, lindepj};
    return reuse ? m_ma50flo::reuse_pivots(settings, kept, 1, block, out)
                 : m_ma50flo::search_block(settings, kept, 1, block, out);
  }
  // The frozen search of block 1, with its kept state as the program's was before.
  static void frozen(std::int32_t m, std::int32_t n, std::int32_t ne, FArrayView<const float, 1> a,
                     FArrayView<const std::int32_t, 1> irn, FArrayView<std::int32_t, 1> iq, float u,
                     FArrayView<std::int32_t, 1> ip, std::int32_t& np, FArrayView<std::int32_t, 1> info,
                     float& rinfo, FArray<std::int32_t, 1>& lindepj) {
    const float cntl[5] = {0.5F, u, 0.0F, 0.0F, 0.0F};
    const std::int32_t icntl[9] = {};
    frozen_search::m_ma50flo::ma48interface(m, n, ne, 3 * ne, a, irn, iq, FArrayView<const float, 1>(cntl, {FBounds{1, 5}}),
                                            FArrayView<const std::int32_t, 1>(icntl, {FBounds{1, 9}}), ip, np, info,
                                            rinfo, 1, lindepj);
  }

  const m_ma50flo::search_settings settings{};
  m_ma50flo::kept_pivots kept;
};

TEST_P(SameAsBefore, EveryPassChoosesTheSamePivotsAndLeavesTheSameState) {
  const Shape& s = GetParam();
  namespace old = frozen_search::m_ma50flo;
  Block b = make_block(s);
  const float u = 0.1F;
  struct Pass {
    const char* name;
    double change;
    bool reuse;
  };
  const Pass passes[] = {{"first", 0.0, false}, {"3 %", 0.03, true}, {"again 3 %", 0.03, true},
                         {"30 %", 0.3, true},   {"unchanged", 0.0, true}, {"fresh", 0.0, false}};
  std::uint32_t salt = s.seed * 7919U;
  for (const Pass& p : passes) {
    if (p.change > 0.0) change_values(b, p.change, ++salt);
    m_ma50flo::search_status status;
    Outcome now = run(b, u, [&](auto&&... args) { status = search(p.reuse, args...); }, cap);
    saved(now, kept.blocks(1), m_ma50flo::reuse_limit(settings, kept), status.singular_j, status.nto_sing,
          status.reused_all);
    EXPECT_EQ(status.rank, now.info[4]);
    // The frozen search kept its singular column from one search to the next; the status gives this search's.
    old::attempt_reuse = p.reuse;
    old::singular_j = 0;
    old::nto_sing = 0;
    Outcome then = run(b, u, frozen, cap);
    saved(then, old::pivs(1), old::lu_reuse_u, old::singular_j, old::nto_sing, old::attempt_reuse);
    expect_same(now, then, std::string(s.name) + ", pass " + p.name);
    if (::testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks,
    SameAsBefore,
    ::testing::Values(Shape{"tiny", 12, 2, 0, 0, 0.3, 0, 0, 1}, Shape{"small", 60, 3, 0, 1, 0.2, 0, 0, 2},
                      Shape{"small ones", 80, 3, 0, 2, 0.8, 0, 0, 3}, Shape{"medium", 400, 4, 0, 3, 0.2, 0, 0, 4},
                      Shape{"medium sparse", 700, 2, 0, 4, 0.1, 0, 0, 5},
                      Shape{"dense columns", 1500, 4, 4, 5, 0.2, 0, 0, 6},
                      Shape{"dense columns ones", 1200, 5, 3, 6, 0.6, 0, 0, 7},
                      Shape{"larger", 3000, 5, 6, 8, 0.3, 0, 0, 8}, Shape{"zero column", 300, 3, 0, 2, 0.2, 1, 0, 9},
                      Shape{"twin columns", 250, 3, 0, 2, 0.2, 0, 2, 10},
                      Shape{"twins and zeros", 900, 4, 2, 3, 0.4, 1, 3, 11}),
    [](const ::testing::TestParamInfo<Shape>& info) { return "case" + std::to_string(info.index); });

}  // namespace
