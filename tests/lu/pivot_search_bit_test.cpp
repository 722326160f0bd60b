// The pivot search of one block against a frozen copy of it as it stood before its speed-up: on a table of
// model-shaped blocks and seeds, over a first pass and next passes whose values change by 3 %, by 30 % and not at
// all, both must choose the same pivots and leave the same orders, counts, saved pivots, dependent columns,
// messages and kept state, bit for bit. The factorisation and the solve read nothing else of the search, so the
// same pivots give the same factors and solutions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lu/m_ma50flo.hpp"
#include "tests/lu/frozen_pivot_search.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// A block column by column: rows (1-based, distinct within a column unless a case says otherwise) and values;
// its columns are as many as its starts.
struct Block {
  std::int32_t m = 0;
  std::vector<std::int32_t> irn, starts;
  std::vector<float> a;
  std::int32_t n() const { return static_cast<std::int32_t>(starts.size()); }
  // The positions (0-based) of column j's entries: [first, end).
  std::int32_t first(std::int32_t j) const { return starts[static_cast<std::size_t>(j - 1)] - 1; }
  std::int32_t end(std::int32_t j) const {
    return j < n() ? starts[static_cast<std::size_t>(j)] - 1 : static_cast<std::int32_t>(irn.size());
  }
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
      // Mostly near the diagonal (bands of a set), sometimes anywhere; 20 rows either way wrap round (m + 19 rows
      // up keep the remainder's operand positive in a block of fewer than 20 rows).
      const std::int32_t i = unit(rng) < 0.7 ? 1 + (j - 1 + static_cast<std::int32_t>(rng() % 40) + 20 * m - 20) % m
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

// b with each column's rows once, in the order first given: a row given again adds its value into the first.
Block added_up(const Block& b) {
  Block once;
  once.m = b.m;
  std::vector<std::int32_t> place(static_cast<std::size_t>(b.m) + 1, -1);
  for (std::int32_t j = 1; j <= b.n(); ++j) {
    const auto first = static_cast<std::int32_t>(once.irn.size());
    once.starts.push_back(first + 1);
    for (std::int32_t p = b.first(j); p < b.end(j); ++p) {
      const std::int32_t i = b.irn[static_cast<std::size_t>(p)];
      std::int32_t& at = place[static_cast<std::size_t>(i)];
      if (at >= first) {
        once.a[static_cast<std::size_t>(at)] += b.a[static_cast<std::size_t>(p)];
        continue;
      }
      at = static_cast<std::int32_t>(once.irn.size());
      once.irn.push_back(i);
      once.a.push_back(b.a[static_cast<std::size_t>(p)]);
    }
  }
  return once;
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
  const std::int32_t m = b.m, n = b.n(), ne = static_cast<std::int32_t>(b.irn.size());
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

// The program's search and the frozen one side by side, each with its own kept pivots of one block.
class BothSearches : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    start(m_ma50flo::search_settings{});
  }
  // Both searches afresh under the same settings.
  void start(const m_ma50flo::search_settings& with) {
    settings = with;
    kept = m_ma50flo::kept_pivots{};
    kept.blocks.allocate(1);
    namespace old = frozen_search::m_ma50flo;
    old::pivs.deallocate();
    old::pivs.allocate(1);
    old::attempt_reuse = false;
    old::singular_j = 0;
    old::nto_sing = 0;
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

  // One pass of both searches on b, afresh or with reuse; what either leaves must be the same (unless not
  // compared).
  std::pair<m_ma50flo::search_status, Outcome> both(const Block& b, bool reuse, const std::string& where,
                                                    bool compared = true) {
    namespace old = frozen_search::m_ma50flo;
    const float u = 0.1F;
    m_ma50flo::search_status status;
    Outcome now = run(b, u, [&](auto&&... args) { status = search(reuse, args...); }, cap);
    saved(now, kept.blocks(1), m_ma50flo::reuse_limit(settings, kept), status.singular_j, status.nto_sing,
          status.reused_all);
    EXPECT_EQ(status.rank, now.info[4]) << where;
    // The frozen search kept its singular column from one search to the next; the status gives this search's.
    old::attempt_reuse = reuse;
    old::singular_j = 0;
    old::nto_sing = 0;
    // The search adds up a row a column lists twice before it searches; the search as it stood before took such
    // a block only while no pivot row was listed twice, so its measure is the block added up.
    Outcome then = run(added_up(b), u, frozen, cap);
    saved(then, old::pivs(1), old::lu_reuse_u, old::singular_j, old::nto_sing, old::attempt_reuse);
    if (compared) expect_same(now, then, where);
    return {status, now};
  }

  m_ma50flo::search_settings settings;
  m_ma50flo::kept_pivots kept;
};

class SameAsBefore : public BothSearches, public ::testing::WithParamInterface<Shape> {};

// Under the default settings and under a drop tolerance that drops small fill-ins and multipliers. A next pass
// whose saved pivots all hold without a column moved to the full part is taken by the column-wise replay, which
// must leave what the frozen search's simulated elimination leaves; the blocks without dense columns move none.
TEST_P(SameAsBefore, EveryPassChoosesTheSamePivotsAndLeavesTheSameState) {
  const Shape& s = GetParam();
  struct Pass {
    const char* name;
    double change;
    bool reuse;
  };
  const Pass passes[] = {{"first", 0.0, false}, {"3 %", 0.03, true}, {"again 3 %", 0.03, true},
                         {"30 %", 0.3, true},   {"unchanged", 0.0, true}, {"fresh", 0.0, false},
                         {"1 %", 0.01, true}};
  m_ma50flo::search_settings dropping;
  dropping.treat_as_zero = 1.0E-3F;
  for (const m_ma50flo::search_settings& with : {m_ma50flo::search_settings{}, dropping}) {
    start(with);
    Block b = make_block(s);
    std::uint32_t salt = s.seed * 7919U;
    for (const Pass& p : passes) {
      if (p.change > 0.0) change_values(b, p.change, ++salt);
      const std::string where = std::string(s.name) + ", drop tolerance " + std::to_string(with.treat_as_zero) +
                                ", pass " + p.name;
      const auto [status, now] = both(b, p.reuse, where);
      EXPECT_TRUE(!status.by_columns || status.reused_all) << where;
      if (p.reuse && s.dense_cols == 0) {
        EXPECT_EQ(status.by_columns, now.attempt_reuse) << where;
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The known costs renumber their members when the arrival numbers run out (every few steps here, or at every
// arrival once the members outnumber the limit): the choices must not move, ties in equal costs included.
TEST_F(BothSearches, RenumberedArrivalsChooseTheSamePivots) {
  struct Restore {
    ~Restore() { m_ma50flo::probes = m_ma50flo::search_probes{}; }
  } restore;
  const Shape shapes[] = {Shape{"small ones", 80, 3, 0, 2, 0.8, 0, 0, 3}, Shape{"medium", 400, 4, 0, 3, 0.2, 0, 0, 4}};
  for (const Shape& s : shapes) {
    for (const std::uint32_t limit : {50U, 600U, 5000U}) {
      m_ma50flo::probes.arrival_limit = limit;
      start(m_ma50flo::search_settings{});
      Block b = make_block(s);
      const std::string where = std::string(s.name) + ", renumbered after " + std::to_string(limit);
      both(b, false, where + ", first pass");
      change_values(b, 0.3, s.seed);
      both(b, true, where + ", 30 %");
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The search's state when it refuses a saved pivot, in a form two states compare by: the step; each column not
// yet pivoted with its counts, its main list slot by slot (rows and value bits, the zero slots of rows pivoted
// since its last merge included), whether it has a fill-in list, and that list's live entries; each row not yet
// pivoted with its count, its weight from columns moved to the full part and its columns not yet pivoted, in order.
std::vector<std::int64_t> state_of(std::int32_t step, const FArray<ma50flo_types::rowvec_p, 1>& rows,
                                   const FArray<ma50flo_types::ivec_p, 1>& cols, const ma50flo_types::used_flags& used) {
  std::vector<std::int64_t> s{step};
  auto bits = [](float v) {
    std::uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return static_cast<std::int64_t>(u);
  };
  for (std::int32_t j = 1; j <= cols.size(); ++j) {
    if (used.col(j)) continue;
    const ma50flo_types::ivec_p& c = cols(j);
    s.insert(s.end(), {-j, c.nelement, c.nelement_aug, c.base.vec_len, c.aug.ipow >= 0 ? 1 : 0});
    for (std::int32_t k = 1; k <= c.base.vec_len; ++k) s.insert(s.end(), {c.base.ivec(k), bits(c.base.rvec(k))});
    if (c.aug.ipow < 0) continue;
    for (std::int32_t k = 1; k <= c.aug.vec_len; ++k)
      if (!used.row(c.aug.ivec(k))) s.insert(s.end(), {c.aug.ivec(k), bits(c.aug.rvec(k))});
  }
  for (std::int32_t i = 1; i <= rows.size(); ++i) {
    if (used.row(i)) continue;
    const ma50flo_types::rowvec_p& r = rows(i);
    s.insert(s.end(), {-i, r.nelement, bits(r.nscreened_rows)});
    for (std::int32_t k = 1; k <= r.vec_len; ++k)
      if (!used.col(r.ivec(k))) s.push_back(r.ivec(k));
  }
  return s;
}

// Whether every column not yet pivoted whose largest magnitude is cached holds that magnitude in its lists.
bool cached_maxima_hold(const FArray<ma50flo_types::ivec_p, 1>& cols, const ma50flo_types::used_flags& used) {
  for (std::int32_t j = 1; j <= cols.size(); ++j) {
    const ma50flo_types::ivec_p& c = cols(j);
    if (used.col(j) || !c.max_known) continue;
    float mx = 0.0F;
    for (std::int32_t k = 1; k <= c.base.vec_len; ++k) mx = std::max(mx, std::fabs(c.base.rvec(k)));
    if (c.aug.ipow >= 0)
      for (std::int32_t k = 1; k <= c.aug.vec_len; ++k)
        if (!used.row(c.aug.ivec(k))) mx = std::max(mx, std::fabs(c.aug.rvec(k)));
    if (mx != c.maxent) return false;
  }
  return true;
}

// A next pass whose saved pivots are refused part of the way: the replay hands the search the state its own
// simulated elimination reaches before the refused pivot, list by list, and the search goes on from it to the
// same end. The passes change the values by 3 % and 30 %, under the default settings and a drop tolerance.
TEST_P(SameAsBefore, ARefusedPivotHandsTheSearchTheStateOfItsOwnElimination) {
  const Shape& s = GetParam();
  struct Seen {
    std::int32_t refusals = 0;
    std::vector<std::int64_t> state;
    bool maxima = true;
  };
  Seen seen;
  m_ma50flo::probes.on_refusal = [&seen](std::int32_t step, const auto& rows, const auto& cols, const auto& used) {
    if (++seen.refusals == 1) seen.state = state_of(step, rows, cols, used);
    seen.maxima = seen.maxima && cached_maxima_hold(cols, used);
  };
  struct Restore {
    ~Restore() { m_ma50flo::probes = m_ma50flo::search_probes{}; }
  } restore;
  m_ma50flo::search_settings dropping;
  dropping.treat_as_zero = 1.0E-3F;
  std::int32_t handed = 0;
  for (const m_ma50flo::search_settings& with : {m_ma50flo::search_settings{}, dropping}) {
    start(with);
    Block b = make_block(s);
    const float u = 0.1F;
    auto pass = [&](bool reuse, bool replay) {
      m_ma50flo::probes.replay = replay;
      seen = Seen{};
      m_ma50flo::search_status status;
      Outcome o = run(b, u, [&](auto&&... args) { status = search(reuse, args...); }, cap);
      saved(o, kept.blocks(1), m_ma50flo::reuse_limit(settings, kept), status.singular_j, status.nto_sing,
            status.reused_all);
      return std::make_tuple(o, status, seen);
    };
    pass(false, true);
    std::uint32_t salt = s.seed * 104729U;
    for (const double change : {0.03, 0.3, 0.03}) {
      change_values(b, change, ++salt);
      const m_ma50flo::kept_pivots before = kept;
      const auto [by_search, plain, simulated] = pass(true, false);
      kept = before;
      const auto [by_replay, status, replayed] = pass(true, true);
      const std::string where = std::string(s.name) + ", drop tolerance " + std::to_string(with.treat_as_zero) +
                                ", change " + std::to_string(change);
      expect_same(by_replay, by_search, where);
      EXPECT_EQ(replayed.refusals, simulated.refusals) << where;
      // Under the default settings a saved pivot refused past the first step is handed on, not searched afresh
      // (a handed state whose rows' counts miss a fill-in falls back to the search).
      if (with.treat_as_zero == m_ma50flo::search_settings{}.treat_as_zero && simulated.refusals > 0 &&
          simulated.state.at(0) > 1) {
        EXPECT_TRUE(status.replayed > 0 && !status.by_columns) << where << ", refused at " << simulated.state.at(0);
      }
      if (status.replayed > 0 && !status.by_columns) {
        ++handed;
        EXPECT_EQ(replayed.state.at(0), status.replayed + 1) << where;
        EXPECT_TRUE(replayed.state == simulated.state) << where;
        EXPECT_TRUE(replayed.maxima) << where;
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
  // A block without zero or equal columns is refused somewhere in these passes, past its first pivot (one of one
  // or two rows has hardly a pivot past its first).
  if (s.zero_cols == 0 && s.twin_cols == 0 && s.m > 2) {
    EXPECT_GT(handed, 0);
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
                      Shape{"twins and zeros", 900, 4, 2, 3, 0.4, 1, 3, 11}, Shape{"one row", 1, 0, 0, 0, 0.0, 0, 0, 12},
                      Shape{"one zero", 1, 0, 0, 0, 0.0, 1, 0, 13}, Shape{"two rows", 2, 1, 0, 0, 0.5, 0, 0, 14}),
    [](const ::testing::TestParamInfo<Shape>& info) { return "case" + std::to_string(info.index); });

// The next pass's block as a case makes it from the first pass's block and its saved pivots, and how the replay
// and the search must meet it. A case that aims at one saved pivot picks a quiet one: the last whose column holds
// no row pivoted before it and another row beside its own, so that its value at its step is the given value.
struct Saved {
  std::vector<std::int32_t> step_of_row;  // 0: not pivoted
  const m_ma50flo::pivot_save& ps;
  const std::int32_t nselect;
  std::int32_t quiet = 0;  // the quiet saved pivot (0: none)
  Saved(const m_ma50flo::pivot_save& p, const Block& b)
      : step_of_row(static_cast<std::size_t>(b.m) + 1, 0), ps(p), nselect(p.nselect) {
    for (std::int32_t k = 1; k <= ps.nselect; ++k) step_of_row[static_cast<std::size_t>(ps.ipiv(k))] = k;
    quiet = quiet_step(b);
  }
  std::int32_t quiet_step(const Block& b) const {
    for (std::int32_t k = ps.nselect; k >= 1; --k) {
      const std::int32_t c = ps.jpiv(k);
      bool earlier = false, other = false;
      for (std::int32_t p = b.first(c); p < b.end(c); ++p) {
        const std::int32_t s = step_of_row[static_cast<std::size_t>(b.irn[static_cast<std::size_t>(p)])];
        earlier |= s != 0 && s < k;
        other |= s == 0 || s > k;
      }
      if (!earlier && other) return k;
    }
    return 0;
  }
  // Position of step k's pivot entry in b.
  std::int32_t pivot_entry(const Block& b, std::int32_t k) const {
    const std::int32_t c = ps.jpiv(k);
    for (std::int32_t p = b.first(c); p < b.end(c); ++p)
      if (b.irn[static_cast<std::size_t>(p)] == ps.ipiv(k)) return p;
    return -1;
  }
  // Position of an entry of step k's column in another row than the pivot's.
  std::int32_t other_entry(const Block& b, std::int32_t k) const {
    const std::int32_t c = ps.jpiv(k);
    for (std::int32_t p = b.first(c); p < b.end(c); ++p)
      if (b.irn[static_cast<std::size_t>(p)] != ps.ipiv(k)) return p;
    return -1;
  }
};

// Entry p of b taken out, or (copy) given a second time right after itself.
void remove_entry(Block& b, std::int32_t p) {
  b.irn.erase(b.irn.begin() + p);
  b.a.erase(b.a.begin() + p);
  for (std::int32_t& s : b.starts)
    if (s > p + 1) --s;
}
void repeat_entry(Block& b, std::int32_t p) {
  b.irn.insert(b.irn.begin() + p, b.irn[static_cast<std::size_t>(p)]);
  b.a.insert(b.a.begin() + p, b.a[static_cast<std::size_t>(p)]);
  for (std::int32_t& s : b.starts)
    if (s > p + 1) ++s;
}
// Only the entries for which keep(row, column) holds.
template <typename Keep>
void keep_entries(Block& b, Keep keep) {
  Block kept;
  kept.m = b.m;
  for (std::int32_t j = 1; j <= b.n(); ++j) {
    kept.starts.push_back(static_cast<std::int32_t>(kept.irn.size()) + 1);
    for (std::int32_t p = b.first(j); p < b.end(j); ++p) {
      if (!keep(b.irn[static_cast<std::size_t>(p)], j)) continue;
      kept.irn.push_back(b.irn[static_cast<std::size_t>(p)]);
      kept.a.push_back(b.a[static_cast<std::size_t>(p)]);
    }
  }
  b = std::move(kept);
}

struct NextPass {
  const char* name;
  void (*prepare)(Block&);  // the first pass's block from the generated one
  // The next pass's block; returns the saved pivot aimed at (0: none).
  std::int32_t (*change)(Block&, const Saved&);
  bool all_hold;    // the search takes every saved pivot
  bool by_columns;  // the replay takes the whole block
  bool refused;     // the search reports the aimed-at pivot as the first one refused (else it reports none)
  // Whether the frozen search's next pass is the measure. With a NaN in a column its largest magnitude is the
  // BLAS search's answer over the column's lists, stale slots included, which the two searches lay out
  // differently; there only the replay's part is checked: it must leave the block to the search.
  bool compared = true;
};

void as_generated(Block&) {}
std::int32_t unchanged(Block&, const Saved&) { return 0; }

const NextPass next_passes[] = {
    {"the same values", as_generated, unchanged, true, true, false},
    {"every value doubled", as_generated,
     [](Block& b, const Saved&) {
       for (float& v : b.a) v *= 2.0F;
       return 0;
     },
     true, true, false},
    {"a saved pivot's value zero", as_generated,
     [](Block& b, const Saved& s) {
       const std::int32_t k = s.quiet;
       b.a[static_cast<std::size_t>(s.pivot_entry(b, k))] = 0.0F;
       return k;
     },
     false, false, true},
    {"a saved pivot's value far below its column's", as_generated,
     [](Block& b, const Saved& s) {
       const std::int32_t k = s.quiet;
       const auto other = static_cast<std::size_t>(s.other_entry(b, k));
       b.a[static_cast<std::size_t>(s.pivot_entry(b, k))] = 1.0E-3F * b.a[other];
       return k;
     },
     false, false, true},
    {"a saved pivot's value NaN", as_generated,
     [](Block& b, const Saved& s) {
       const std::int32_t k = s.quiet;
       b.a[static_cast<std::size_t>(s.pivot_entry(b, k))] = std::numeric_limits<float>::quiet_NaN();
       return k;
     },
     false, false, false, false},
    {"a NaN beside a saved pivot", as_generated,
     [](Block& b, const Saved& s) {
       const std::int32_t k = s.quiet;
       b.a[static_cast<std::size_t>(s.other_entry(b, k))] = std::numeric_limits<float>::quiet_NaN();
       return k;
     },
     false, false, false, false},
    {"an infinity beside a saved pivot", as_generated,
     [](Block& b, const Saved& s) {
       const std::int32_t k = s.quiet;
       b.a[static_cast<std::size_t>(s.other_entry(b, k))] = std::numeric_limits<float>::infinity();
       return k;
     },
     false, false, true},
    {"a saved pivot's entry left out", as_generated,
     [](Block& b, const Saved& s) {
       const std::int32_t k = s.quiet;
       remove_entry(b, s.pivot_entry(b, k));
       return k;
     },
     false, false, true},
    {"a row listed twice in a column in both passes", [](Block& b) { repeat_entry(b, b.first(b.n() / 2)); },
     unchanged, true, true, false},
    {"a row listed twice in a column in the next pass only", as_generated,
     [](Block& b, const Saved&) {
       repeat_entry(b, b.first(b.n() / 2));
       return 0;
     },
     true, true, false},
    {"a saved pivot's row listed twice in its column in the next pass only", as_generated,
     [](Block& b, const Saved& s) {
       repeat_entry(b, s.pivot_entry(b, s.quiet));
       return 0;
     },
     true, true, false},
    {"the first saved pivot's row listed twice in its column in the next pass only", as_generated,
     [](Block& b, const Saved& s) {
       repeat_entry(b, s.pivot_entry(b, 1));
       return 0;
     },
     true, true, false},
    {"a saved pivot's entry given again with the opposite value, adding up to zero", as_generated,
     [](Block& b, const Saved& s) {
       const std::int32_t k = s.quiet;
       const std::int32_t p = s.pivot_entry(b, k);
       repeat_entry(b, p);
       b.a[static_cast<std::size_t>(p) + 1] = -b.a[static_cast<std::size_t>(p)];
       return k;
     },
     false, false, true},
    {"every entry given twice in both passes",
     [](Block& b) {
       for (std::int32_t p = static_cast<std::int32_t>(b.irn.size()) - 1; p >= 0; --p) repeat_entry(b, p);
     },
     unchanged, true, true, false},
    {"two equal rows",
     [](Block& b) {
       // Row 2 made a copy of row 1: the block is singular and its analysis rewrites the saved pivots.
       std::vector<std::pair<std::int32_t, float>> row1;
       for (std::int32_t j = 1; j <= b.n(); ++j)
         for (std::int32_t p = b.first(j); p < b.end(j); ++p)
           if (b.irn[static_cast<std::size_t>(p)] == 1) row1.emplace_back(j, b.a[static_cast<std::size_t>(p)]);
       keep_entries(b, [](std::int32_t i, std::int32_t) { return i != 2; });
       for (auto it = row1.rbegin(); it != row1.rend(); ++it) {
         const std::int32_t p = b.first(it->first);
         b.irn.insert(b.irn.begin() + p, 2);
         b.a.insert(b.a.begin() + p, it->second);
         for (std::int32_t j = it->first + 1; j <= b.n(); ++j) ++b.starts[static_cast<std::size_t>(j - 1)];
       }
     },
     unchanged, false, false, false},
    {"more rows than columns",
     [](Block& b) {
       const std::int32_t n = b.n() - 7;
       keep_entries(b, [n](std::int32_t, std::int32_t j) { return j <= n; });
       b.starts.resize(static_cast<std::size_t>(n));
     },
     unchanged, true, true, false},
    {"more columns than rows",
     [](Block& b) {
       b.m -= 7;
       keep_entries(b, [m = b.m](std::int32_t i, std::int32_t) { return i <= m; });
     },
     unchanged, false, false, false},
};

class NextPasses : public BothSearches, public ::testing::WithParamInterface<NextPass> {};

// The next pass of a generated block, changed as each case says: both searches leave the same, the replay takes
// the block exactly when every saved pivot holds, and the refusal reported is the one the case aims at.
TEST_P(NextPasses, TheReplayTakesTheBlockExactlyWhenTheSearchWouldTakeEverySavedPivot) {
  const NextPass& c = GetParam();
  Block b = make_block(Shape{"base", 300, 3, 0, 2, 0.2, 0, 0, 21});
  c.prepare(b);
  both(b, false, std::string(c.name) + ", first pass");
  if (::testing::Test::HasFailure()) return;
  const Saved s(kept.blocks(1), b);
  ASSERT_GT(s.quiet, 1) << "no quiet saved pivot after the first";
  const std::int32_t k = c.change(b, s);
  const auto [status, now] = both(b, true, std::string(c.name) + ", next pass", c.compared);
  EXPECT_EQ(status.by_columns, c.by_columns);
  // A refused pivot hands the state before it to the search; the fallbacks take nothing of the replay.
  EXPECT_EQ(status.replayed, c.refused ? k - 1 : c.by_columns ? s.nselect : 0);
  if (!c.compared) return;
  EXPECT_EQ(status.reused_all, c.all_hold);
  std::vector<std::string> refusals;
  for (const std::string& line : now.lines)
    if (line.find("Failed Reusing") != std::string::npos) refusals.push_back(line);
  if (c.refused) {
    EXPECT_EQ(refusals, std::vector<std::string>{"  Failed Reusing pivots in subblock 1 for pivot " +
                                                 std::to_string(k) + " out of " + std::to_string(s.nselect)});
  } else {
    EXPECT_EQ(refusals, std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NextPasses, ::testing::ValuesIn(next_passes),
                         [](const ::testing::TestParamInfo<NextPass>& info) {
                           return "case" + std::to_string(info.index);
                         });

// Every saved pivot holds, and the screening moves columns that have none to the full part (emptying rows with
// dense ones among them): the replay hands the search the state after the last saved pivot, and the search, which
// has nothing left to take, leaves what its own pass over the saved pivots would.
TEST_F(BothSearches, ASavedSequenceThatHoldsWithColumnsMovedIsHandedOverAfterItsLastPivot) {
  const Shape shapes[] = {Shape{"dense columns", 3000, 4, 6, 0, 0.2, 0, 0, 41},
                          Shape{"dense columns and rows", 3000, 5, 6, 8, 0.3, 0, 0, 8}};
  for (const Shape& shape : shapes) {
    start(m_ma50flo::search_settings{});
    const Block b = make_block(shape);
    both(b, false, std::string(shape.name) + ", first pass");
    const std::int32_t nselect = kept.blocks(1).nselect;
    ASSERT_LT(nselect, b.n()) << shape.name << ": no column moved";
    const auto [status, now] = both(b, true, std::string(shape.name) + ", next pass");
    EXPECT_FALSE(status.by_columns) << shape.name;
    EXPECT_EQ(status.replayed, nselect) << shape.name;
    EXPECT_TRUE(status.reused_all) << shape.name;
  }
}

// The replay keeps its work arrays from block to block, their contents unset: the marks and values the last
// block left (the same block's, column for column, on its next pass again) must not pass for those of the block
// at hand, nor a smaller block's room fall short of a larger one after it.
TEST_F(BothSearches, ReplaysOfBlocksOfEverySizeInTurnTakeTheirBlocksAlike) {
  const Shape shapes[] = {Shape{"large", 1200, 3, 0, 0, 0.2, 0, 0, 31}, Shape{"small", 300, 3, 0, 2, 0.2, 0, 0, 21},
                          Shape{"tiny", 40, 2, 0, 0, 0.2, 0, 0, 5}, Shape{"larger", 1500, 3, 0, 0, 0.2, 0, 0, 32},
                          Shape{"small again", 300, 3, 0, 2, 0.2, 0, 0, 22}};
  for (const Shape& shape : shapes) {
    start(m_ma50flo::search_settings{});
    const Block b = make_block(shape);
    both(b, false, std::string(shape.name) + ", first pass");
    for (const char* pass : {", next pass", ", next pass again"}) {
      const auto [status, now] = both(b, true, shape.name + std::string(pass));
      EXPECT_TRUE(status.by_columns) << shape.name << pass;
      EXPECT_TRUE(status.reused_all) << shape.name << pass;
    }
  }
}

}  // namespace
