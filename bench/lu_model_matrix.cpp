// The seeded generator of a square system shaped like the model's LHS (see lu_model_matrix.hpp).
#include "bench/lu_model_matrix.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>

#include "base/core/farray.hpp"
#include "lu/mc21a.hpp"

namespace lu_model_matrix {

namespace {

// splitmix64: the same sequence on every platform and library.
struct Rng {
  std::uint64_t s;
  explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}
  std::uint64_t next() {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  std::int32_t below(std::int32_t k) { return static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(k)); }
  double sign() { return (next() & 1U) != 0U ? 1.0 : -1.0; }
};

// Sets: regions, commodities, activities, factors, margins and the two halves of a split variable.
enum Set : std::int32_t { REG, COM, ACT, FAC, MAR, DIR, NSETS };

using Shape = std::vector<std::int32_t>;  // set ids, the first the fastest index

struct ShapeWeight {
  Shape shape;
  double weight;
};
const std::vector<ShapeWeight>& shape_mix() {
  static const std::vector<ShapeWeight> mix{
      {{}, 30},         {{REG}, 15},      {{COM}, 6},           {{ACT}, 4},
      {{FAC, REG}, 5},  {{COM, REG}, 15}, {{ACT, REG}, 12},     {{FAC, ACT, REG}, 5},
      {{COM, ACT, REG}, 3}, {{COM, REG, REG}, 3}, {{MAR, COM, REG, REG}, 2}};
  return mix;
}

std::vector<std::int32_t> set_sizes_for(double t) {
  auto r = [](double x, std::int32_t lo, std::int32_t hi) {
    return std::clamp(static_cast<std::int32_t>(std::lround(x)), lo, hi);
  };
  return {r(t, 1, 1 << 20), r(1.2 * t, 1, 1 << 20), r(1.1 * t, 1, 1 << 20), r(t / 4, 1, 5), r(t / 8, 1, 3), 2};
}

std::int64_t shape_size(const Shape& sh, const std::vector<std::int32_t>& sizes) {
  std::int64_t k = 1;
  for (std::int32_t id : sh) k *= sizes[id];
  return k;
}

struct Block {
  Shape shape;          // of the variable block
  std::int32_t group;   // position in the block triangular order of groups
  bool split = false;   // owned by two equation blocks (its last set is DIR)
  bool dense = false;   // a dense column
};

std::vector<Block> draw_blocks(const Settings& s, Rng& rng) {
  const auto& mix = shape_mix();
  double total = 0;
  for (const auto& m : mix) total += m.weight;
  std::vector<Block> b(s.variable_blocks);
  for (auto& blk : b) {
    double u = rng.uniform() * total;
    std::size_t k = 0;
    while (k + 1 < mix.size() && u >= mix[k].weight) u -= mix[k++].weight;
    blk.shape = mix[k].shape;
  }
  // The last ones are the dense columns.
  const std::int32_t nd = std::min(s.dense_columns, s.variable_blocks / 2);
  for (std::int32_t k = 0; k < nd; ++k) {
    b[s.variable_blocks - 1 - k].shape = {};
    b[s.variable_blocks - 1 - k].dense = true;
  }
  // Split blocks make up the surplus of equation blocks: a mid-sized block gets the set DIR as its slowest index.
  std::int32_t surplus = s.equation_blocks - s.variable_blocks;
  for (std::int32_t tries = 0; surplus > 0 && tries < 100000; ++tries) {
    Block& blk = b[rng.below(s.variable_blocks - nd)];
    if (blk.split || blk.shape.size() != 2) continue;
    blk.shape.push_back(DIR);
    blk.split = true;
    --surplus;
  }
  return b;
}

// Index helpers: a linear 0-based index of a shape from its indices and back.
void unpack(std::int64_t lin, const Shape& sh, const std::vector<std::int32_t>& sizes, std::vector<std::int32_t>& idx) {
  idx.resize(sh.size());
  for (std::size_t k = 0; k < sh.size(); ++k) {
    idx[k] = static_cast<std::int32_t>(lin % sizes[sh[k]]);
    lin /= sizes[sh[k]];
  }
}

// A coupling of an equation shape to a variable shape: every variable index taken from a matching equation index
// (a projection, one entry a row) or all but one (a sum over that set's elements, one entry per element, or
// where that is too wide a mapping of the row's first index to one element).
struct Coupling {
  bool ok = false;
  std::vector<std::int32_t> from;  // per variable position: the equation position, or -1 for the summed one
  std::int32_t per_row = 0;
};
Coupling couple(const Shape& e, const Shape& v, const std::vector<std::int32_t>& sizes) {
  Coupling c;
  std::vector<bool> used(e.size(), false);
  std::int32_t free_pos = -1;
  c.from.assign(v.size(), -1);
  for (std::size_t k = 0; k < v.size(); ++k) {
    for (std::size_t j = 0; j < e.size(); ++j)
      if (!used[j] && e[j] == v[k]) {
        used[j] = true;
        c.from[k] = static_cast<std::int32_t>(j);
        break;
      }
    if (c.from[k] < 0) {
      if (free_pos >= 0) return c;
      free_pos = static_cast<std::int32_t>(k);
    }
  }
  c.ok = true;
  c.per_row = free_pos < 0 ? 1 : sizes[v[free_pos]];
  return c;
}

std::int32_t total_rows(const std::vector<Block>& b, const std::vector<std::int32_t>& sizes) {
  std::int64_t n = 0;
  for (const auto& blk : b) n += shape_size(blk.shape, sizes);
  return static_cast<std::int32_t>(std::min<std::int64_t>(n, 1 << 30));
}

float as_float(double x) { return static_cast<float>(x); }

// Tarjan's strongly connected components of the graph with an edge i -> adj[k] for k in start[i] .. start[i+1]-1
// (nodes 0-based), iteratively: the component number of each node.
std::vector<std::int32_t> strong_components(std::int32_t n, const std::vector<std::int64_t>& start,
                                            const std::vector<std::int32_t>& adj) {
  std::vector<std::int32_t> index(n, -1), low(n, 0), comp(n, -1), stack;
  std::vector<char> on_stack(n, 0);
  std::vector<std::pair<std::int32_t, std::int64_t>> calls;  // node and its next edge
  std::int32_t counter = 0, ncomp = 0;
  for (std::int32_t root = 0; root < n; ++root) {
    if (index[root] >= 0) continue;
    calls.push_back({root, start[root]});
    index[root] = low[root] = counter++;
    stack.push_back(root);
    on_stack[root] = 1;
    while (!calls.empty()) {
      auto& [v, e] = calls.back();
      if (e < start[v + 1]) {
        const std::int32_t w = adj[e++];
        if (index[w] < 0) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          on_stack[w] = 1;
          calls.push_back({w, start[w]});
        } else if (on_stack[w] != 0) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      const std::int32_t done = v;
      calls.pop_back();
      if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[done]);
      if (low[done] == index[done]) {
        std::int32_t w = -1;
        while (w != done) {
          w = stack.back();
          stack.pop_back();
          on_stack[w] = 0;
          comp[w] = ncomp;
        }
        ++ncomp;
      }
    }
  }
  return comp;
}

// A maximum transversal of the row lists (0-based): the row placed in each position, so that as many positions as
// the structural rank hold an entry on the diagonal; unmatched rows fill the remaining positions.
std::vector<std::int32_t> maximum_transversal(std::int32_t n, const std::vector<std::int64_t>& start,
                                              const std::vector<std::int32_t>& adj) {
  const auto entries = static_cast<std::int32_t>(adj.size());
  FArray<std::int32_t, 1> icn(std::max(entries, 1)), ip(n), lenr(n), iperm(n);
  for (std::int32_t k = 0; k < entries; ++k) icn(k + 1) = adj[k] + 1;
  for (std::int32_t i = 0; i < n; ++i) {
    ip(i + 1) = static_cast<std::int32_t>(start[i]) + 1;
    lenr(i + 1) = static_cast<std::int32_t>(start[i + 1] - start[i]);
  }
  FArray<std::int32_t, 2> iw(n, 4);
  std::int32_t numnz = 0;
  mc21a(n, std::as_const(icn).view(), std::max(entries, 1), std::as_const(ip).view(), std::as_const(lenr).view(),
        iperm.view(), numnz, iw.view());
  std::vector<std::int32_t> placed(n);
  for (std::int32_t j = 0; j < n; ++j) placed[j] = iperm(j + 1) - 1;
  return placed;
}

}  // namespace

Matrix generate(const Settings& s) {
  Rng rng(s.seed);
  std::vector<Block> blocks = draw_blocks(s, rng);
  // The scale of the sets that brings the order nearest the target.
  double lo = 0.5, hi = 4096;
  for (int it = 0; it < 60; ++it) {
    const double mid = 0.5 * (lo + hi);
    (total_rows(blocks, set_sizes_for(mid)) < s.rows ? lo : hi) = mid;
  }
  // The nearer of the two bracketing orders.
  const std::vector<std::int32_t> below = set_sizes_for(lo), above = set_sizes_for(hi);
  const std::vector<std::int32_t> sizes =
      s.rows - total_rows(blocks, below) < total_rows(blocks, above) - s.rows ? below : above;
  // Groups in the block triangular order: one that holds about big_block_share of the rows (the dense columns
  // among them) between a leading and a trailing group of a few blocks drawn at random, so that the large group
  // keeps blocks of every shape.
  {
    std::vector<std::int32_t> drawn(blocks.size());
    std::iota(drawn.begin(), drawn.end(), 0);
    for (std::size_t k = drawn.size() - 1; k > 0; --k)
      std::swap(drawn[k], drawn[static_cast<std::size_t>(rng.below(static_cast<std::int32_t>(k) + 1))]);
    const double rows_all = total_rows(blocks, sizes);
    const double edge_rows = 0.5 * (1.0 - s.big_block_share) * rows_all;
    const std::size_t edge_blocks = std::max<std::size_t>(1, blocks.size() / 40);
    std::vector<std::int32_t> group(blocks.size(), 1);
    double rows_in[3] = {0.0, 0.0, 0.0};
    std::size_t blocks_in[3] = {0, 0, 0};
    for (std::int32_t k : drawn) {
      if (blocks[k].dense) continue;
      const double size = static_cast<double>(shape_size(blocks[k].shape, sizes));
      for (std::int32_t g : {0, 2})
        if (blocks_in[g] < edge_blocks && rows_in[g] + size <= edge_rows) {
          group[k] = g;
          rows_in[g] += size;
          ++blocks_in[g];
          break;
        }
    }
    std::vector<Block> ordered;
    for (std::int32_t g = 0; g < 3; ++g)
      for (std::size_t k = 0; k < blocks.size(); ++k)
        if (group[k] == g) {
          ordered.push_back(blocks[k]);
          ordered.back().group = g;
        }
    blocks.swap(ordered);
  }
  Matrix a;
  a.set_sizes = sizes;
  const std::int32_t nv = s.variable_blocks;
  std::vector<std::int32_t> eq_var;  // per equation block its variable block
  std::vector<Shape> eq_shape;
  std::vector<std::int32_t> first_row_of_var(nv);
  std::int32_t pos = 1;
  for (std::int32_t v = 0; v < nv; ++v) {
    const Block& blk = blocks[v];
    const std::int32_t size = static_cast<std::int32_t>(shape_size(blk.shape, sizes));
    a.var_first.push_back(pos);
    a.var_size.push_back(size);
    a.var_group.push_back(blk.group);
    first_row_of_var[v] = pos;
    if (blk.split) {
      const Shape half(blk.shape.begin(), blk.shape.end() - 1);
      for (int d = 0; d < 2; ++d) {
        a.eq_first.push_back(pos + d * size / 2);
        a.eq_size.push_back(size / 2);
        eq_var.push_back(v);
        eq_shape.push_back(half);
      }
    } else {
      a.eq_first.push_back(pos);
      a.eq_size.push_back(size);
      eq_var.push_back(v);
      eq_shape.push_back(blk.shape);
    }
    pos += size;
  }
  a.n = pos - 1;
  a.target_entries = std::llround(s.entries_per_row * a.n);

  // Couplings in two passes. First the sums over one set (rows dense in one set, which close the cycles of the
  // large strongly connected blocks), within the group, in a random order of the blocks while 70 % of the budget
  // of couplings lasts;
  // then projections and small sums, each block's budget carried so that the total comes near the target.
  std::int32_t ndense = 0;
  for (const auto& blk : blocks) ndense += blk.dense ? 1 : 0;
  const double base = std::max(0.0, s.entries_per_row - 1.0 - ndense * s.dense_share);
  std::vector<std::int32_t> group_first(nv + 1, 0), group_last(nv + 1, 0);
  for (std::int32_t v = nv - 1; v >= 0; --v) group_first[blocks[v].group] = v;
  for (std::int32_t v = 0; v < nv; ++v) group_last[blocks[v].group] = v;
  std::vector<std::int32_t> idx, vidx;
  std::vector<std::vector<Entry>> rows(a.n + 1);
  const std::int32_t neq = static_cast<std::int32_t>(eq_var.size());
  std::vector<std::set<std::int32_t>> partners(neq);
  std::vector<double> got(neq, 0.0);  // entries a row so far, per equation block
  // A partner of equation block e: within its group at the odds given, else in a later group (above the block
  // diagonal).
  auto partner = [&](std::int32_t e, double within) {
    const std::int32_t g = blocks[eq_var[e]].group;
    if (rng.uniform() < within || g == blocks[nv - 1].group) return group_first[g] + rng.below(group_last[g] - group_first[g] + 1);
    const std::int32_t from = group_last[g] + 1;
    return from + rng.below(nv - from);
  };
  // Adds the coupling of e to v when its entries a row lie in [lo, hi].
  auto try_couple = [&](std::int32_t e, std::int32_t v, std::int32_t lo, double hi) {
    if (v == eq_var[e] || blocks[v].dense || partners[e].count(v) != 0) return false;
    const Shape& es = eq_shape[e];
    const Shape& vs = blocks[v].shape;
    Coupling c = couple(es, vs, sizes);
    if (!c.ok) return false;
    // A sum too wide for the budget becomes a mapping: the free index a function of the row's first index.
    const bool mapped = c.per_row > hi && c.per_row > 1 && lo <= 1;
    if (mapped) c.per_row = 1;
    if (c.per_row < lo || c.per_row > hi) return false;
    partners[e].insert(v);
    got[e] += c.per_row;
    const double magnitude = std::pow(10.0, rng.uniform(-1.0, 1.0));
    for (std::int32_t r = 0; r < a.eq_size[e]; ++r) {
      unpack(r, es, sizes, idx);
      vidx.assign(vs.size(), 0);
      std::int32_t free_pos = -1;
      for (std::size_t k = 0; k < vs.size(); ++k) {
        if (c.from[k] >= 0) vidx[k] = idx[c.from[k]];
        else free_pos = static_cast<std::int32_t>(k);
      }
      const std::int32_t count = free_pos < 0 || mapped ? 1 : sizes[vs[free_pos]];
      for (std::int32_t q = 0; q < count; ++q) {
        if (mapped) vidx[free_pos] = ((idx.empty() ? 0 : idx[0]) * 7 + 1) % sizes[vs[free_pos]];
        else if (free_pos >= 0) vidx[free_pos] = q;
        std::int64_t lin = 0, stride = 1;
        for (std::size_t k = 0; k < vs.size(); ++k) {
          lin += vidx[k] * stride;
          stride *= sizes[vs[k]];
        }
        const double x = rng.sign() * magnitude * rng.uniform(0.1, 1.0);
        rows[a.eq_first[e] + r].push_back({a.eq_first[e] + r, first_row_of_var[v] + static_cast<std::int32_t>(lin), x});
      }
    }
    return true;
  };
  std::vector<std::int32_t> order(neq);
  std::iota(order.begin(), order.end(), 0);
  for (std::int32_t k = neq - 1; k > 0; --k) std::swap(order[k], order[rng.below(k + 1)]);
  double sum_budget = 0.7 * base * a.n;
  std::vector<std::vector<std::int32_t>> summed_by(nv);  // per variable block the equation blocks summing over it
  for (std::int32_t e : order) {
    if (sum_budget <= 0) break;
    for (int tries = 0; tries < 60; ++tries)
      if (const std::int32_t v = partner(e, 1.0); try_couple(e, v, 2, 64)) {
        sum_budget -= got[e] * a.eq_size[e];
        summed_by[v].push_back(e);
        break;
      }
  }
  double spent = 0.0;
  for (std::int32_t e = 0; e < neq; ++e) spent += got[e] * a.eq_size[e];
  const double rest = std::max(0.0, base - spent / a.n);  // entries a row left for the second pass
  double carry = 0.0;                                     // entries short of the target so far
  for (std::int32_t e = 0; e < neq; ++e) {
    const std::int32_t size = a.eq_size[e];
    const double budget = std::clamp(rest + carry / size, 0.0, 4.0 * base + 1.0);
    const double before = got[e];
    // The rows of a block that others sum over project onto those others' variables: the cycle closes.
    for (std::int32_t y : summed_by[eq_var[e]])
      if (got[e] - before < budget - 0.5) try_couple(e, eq_var[y], 1, 1);
    for (int tries = 0; tries < 200 && got[e] - before < budget - 0.5; ++tries)
      try_couple(e, partner(e, 0.85), 1, budget + 0.5 - (got[e] - before));
    carry += (rest - (got[e] - before)) * size;
  }
  // Rounds of repair tie the large group into one strongly connected block: a variable block with elements outside
  // the largest component gets a projection or a sum from the equation block most inside it that can have one,
  // and its own equation blocks a coupling into the variable block most inside it that they can reach.
  for (int round = 0; round < 6; ++round) {
    std::vector<std::int64_t> start(a.n + 1, 0);
    for (std::int32_t i = 1; i <= a.n; ++i) start[i] = start[i - 1] + 1 + static_cast<std::int64_t>(rows[i].size());
    std::vector<std::int32_t> adj(static_cast<std::size_t>(start[a.n]));
    for (std::int32_t i = 1; i <= a.n; ++i) {
      std::int64_t k = start[i - 1];
      adj[k++] = i - 1;
      for (const Entry& t : rows[i]) adj[k++] = t.col - 1;
    }
    const std::vector<std::int32_t> comp = strong_components(a.n, start, adj);
    std::vector<std::int32_t> count(a.n, 0);
    for (std::int32_t c : comp) ++count[c];
    const auto giant = static_cast<std::int32_t>(std::max_element(count.begin(), count.end()) - count.begin());
    if (count[giant] >= s.big_block_share * a.n) break;
    // The share of a block's elements in the largest component.
    auto inside = [&](std::int32_t first, std::int32_t size) {
      std::int32_t in = 0;
      for (std::int32_t r = 0; r < size; ++r) in += comp[first + r - 1] == giant ? 1 : 0;
      return static_cast<double>(in) / std::max(size, 1);
    };
    std::vector<double> eq_in(neq), var_in(nv);
    for (std::int32_t e = 0; e < neq; ++e) eq_in[e] = inside(a.eq_first[e], a.eq_size[e]);
    for (std::int32_t v = 0; v < nv; ++v) var_in[v] = inside(a.var_first[v], a.var_size[v]);
    std::vector<std::int32_t> sources, targets;
    for (std::int32_t e = 0; e < neq; ++e)
      if (blocks[eq_var[e]].group == 1 && eq_in[e] > 0.0) sources.push_back(e);
    for (std::int32_t v = 0; v < nv; ++v)
      if (blocks[v].group == 1 && !blocks[v].dense && var_in[v] > 0.0) targets.push_back(v);
    std::stable_sort(sources.begin(), sources.end(), [&](std::int32_t x, std::int32_t y) { return eq_in[x] > eq_in[y]; });
    std::stable_sort(targets.begin(), targets.end(), [&](std::int32_t x, std::int32_t y) { return var_in[x] > var_in[y]; });
    for (std::int32_t v = 0; v < nv; ++v) {
      if (blocks[v].dense || blocks[v].group != 1 || var_in[v] == 1.0) continue;
      for (std::int32_t e : sources)
        if (try_couple(e, v, 1, 64)) break;
      for (std::int32_t e = 0; e < neq; ++e) {
        if (eq_var[e] != v) continue;
        for (std::int32_t w : targets)
          if (try_couple(e, w, 1, 64)) break;
      }
    }
  }
  // Dense columns: scalar variables of the large group with entries in every row of a share of the equation blocks
  // of that group and the one before it (so that they stay above the block diagonal).
  for (std::int32_t v = 0; v < nv; ++v) {
    if (!blocks[v].dense) continue;
    const std::int32_t col = first_row_of_var[v];
    const double magnitude = std::pow(10.0, rng.uniform(-1.0, 1.0));
    for (std::int32_t e = 0; e < neq; ++e) {
      if (blocks[eq_var[e]].group > blocks[v].group || eq_var[e] == v || rng.uniform() >= s.dense_share) continue;
      for (std::int32_t r = 0; r < a.eq_size[e]; ++r) {
        const std::int32_t i = a.eq_first[e] + r;
        rows[i].push_back({i, col, rng.sign() * magnitude * rng.uniform(0.1, 1.0)});
      }
    }
  }
  // The diagonal dominates the rows of a share of the equation blocks and is below the sum of the others' magnitudes
  // in the rest; then rows and columns scaled blockwise, values rounded to single precision.
  std::vector<double> diag_factor(a.n + 1, 1.5);
  for (std::int32_t e = 0; e < neq; ++e) {
    const double f = rng.uniform() < s.dominant_share ? 1.5 : rng.uniform(0.05, 0.6);
    for (std::int32_t r = 0; r < a.eq_size[e]; ++r) diag_factor[a.eq_first[e] + r] = f;
  }
  std::vector<double> row_scale(a.n + 1), col_scale(a.n + 1);
  for (std::int32_t e = 0; e < neq; ++e) {
    const double f = std::pow(10.0, rng.uniform(-2.0, 2.0));
    for (std::int32_t r = 0; r < a.eq_size[e]; ++r) row_scale[a.eq_first[e] + r] = f;
  }
  for (std::int32_t v = 0; v < nv; ++v) {
    const double f = std::pow(10.0, rng.uniform(-2.0, 2.0));
    for (std::int32_t r = 0; r < a.var_size[v]; ++r) col_scale[a.var_first[v] + r] = f;
  }
  // The diagonal is set against the scaled row, so that the share of dominant rows holds after the scaling.
  a.entries.reserve(a.target_entries + a.target_entries / 10);
  for (std::int32_t i = 1; i <= a.n; ++i) {
    double sum = 0.0;
    for (const Entry& t : rows[i]) sum += std::fabs(t.value) * col_scale[t.col];
    const double d = rng.sign() * (diag_factor[i] * sum + (0.1 + rng.uniform()) * col_scale[i]) / col_scale[i];
    a.entries.push_back({i, i, d});
    a.entries.insert(a.entries.end(), rows[i].begin(), rows[i].end());
    std::vector<Entry>().swap(rows[i]);
  }
  for (Entry& t : a.entries) t.value = as_float(t.value * row_scale[t.row] * col_scale[t.col]);
  return a;
}

Matrix next_pass(const Matrix& a, std::uint64_t salt, double change) {
  Rng rng(salt ^ 0xA5A5A5A5ULL);
  Matrix b = a;
  for (Entry& t : b.entries) {
    const double f = 1.0 + rng.uniform(-change, change);
    t.value = as_float(t.value * f);
    if (t.value == 0.0) t.value = a.entries.front().value;  // never a zero where one was not
  }
  return b;
}

Matrix below_diagonal_variant(const Matrix& a, std::uint64_t salt) {
  Rng rng(salt ^ 0x5A5A5A5AULL);
  Matrix b = a;
  // Rows of a block in a later group, columns of a block in an earlier one.
  const std::int32_t nb = static_cast<std::int32_t>(a.var_first.size());
  if (nb < 2 || a.var_group.front() == a.var_group.back()) return b;
  std::vector<double> diag(a.n + 1, 1.0);
  for (const Entry& t : a.entries)
    if (t.row == t.col) diag[t.row] = t.value;
  const std::int32_t count = std::max(3, a.n / 20000);
  std::set<std::pair<std::int32_t, std::int32_t>> added;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t vr = rng.below(nb), vc = rng.below(nb);
    if (a.var_group[vc] >= a.var_group[vr]) {
      --k;
      continue;
    }
    const std::int32_t row = a.var_first[vr] + rng.below(a.var_size[vr]);
    const std::int32_t col = a.var_first[vc] + rng.below(a.var_size[vc]);
    if (!added.insert({row, col}).second) continue;
    b.entries.push_back({row, col, as_float(0.01 * diag[row])});
  }
  return b;
}

bool zero_free_diagonal(const Matrix& a) {
  std::vector<bool> seen(a.n + 1, false);
  for (const Entry& t : a.entries)
    if (t.row == t.col && t.value != 0.0) seen[t.row] = true;
  return std::all_of(seen.begin() + 1, seen.end(), [](bool x) { return x; });
}

Hardness hardness(const Matrix& a) {
  Hardness h;
  const std::int32_t n = a.n;
  if (n <= 0) return h;
  // Row lists of the column numbers (0-based).
  std::vector<std::int64_t> start(n + 1, 0);
  std::vector<std::int32_t> adj(a.entries.size());
  for (const Entry& t : a.entries) ++start[t.row];
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<std::int64_t> fill(start.begin(), start.end() - 1);
  for (const Entry& t : a.entries) adj[fill[t.row - 1]++] = t.col - 1;
  // The blocks of the block triangular form are the strongly connected components of the pattern once a maximum
  // transversal is on the diagonal: row placed[j] goes to position j, an edge j -> c for each column c of that row.
  // (Without the matching a matrix whose diagonal has gaps can show one block where it has several.)
  const std::vector<std::int32_t> placed = maximum_transversal(n, start, adj);
  std::vector<std::int64_t> pstart(n + 1, 0);
  std::vector<std::int32_t> padj(adj.size());
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int32_t r = placed[j];
    pstart[j + 1] = pstart[j] + (start[r + 1] - start[r]);
    std::copy(adj.begin() + start[r], adj.begin() + start[r + 1], padj.begin() + pstart[j]);
  }
  const std::vector<std::int32_t> comp = strong_components(n, pstart, padj);
  std::vector<std::int32_t> sizes(n, 0);
  for (std::int32_t c : comp) ++sizes[c];
  const std::int32_t largest = *std::max_element(sizes.begin(), sizes.end());
  h.largest_block_rows = largest;
  h.largest_block_share = static_cast<double>(largest) / n;
  std::vector<double> diag(n + 1, 0.0), others(n + 1, 0.0);
  double lo = HUGE_VAL, hi = 0.0;
  for (const Entry& t : a.entries) {
    const double v = std::fabs(t.value);
    (t.row == t.col ? diag[t.row] : others[t.row]) += v;
    if (v > 0.0) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  std::int32_t weak = 0;
  for (std::int32_t i = 1; i <= n; ++i) weak += diag[i] < others[i] ? 1 : 0;
  h.non_dominant_share = static_cast<double>(weak) / n;
  h.orders_of_magnitude = hi > 0.0 ? std::log10(hi / lo) : 0.0;
  return h;
}

}  // namespace lu_model_matrix
