// Module mc21_methods with graphgenbp: Karp-Sipser greedy matching on a degree tree, then MS-BFS-Graft augmentation.
#include "lu/mc21_methods.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/platform.hpp"
#include "base/text/m_str.hpp"
#include "lu/alloc_check.hpp"

namespace graphgenbp {

namespace {

constexpr std::int32_t alpha = 5;  // bottom-up levels once the frontier exceeds the unvisited rows / alpha

}  // namespace

void build_graph(std::int32_t n,
                 FArrayView<const std::int32_t, 1> icn,
                 std::int32_t licn,
                 FArrayView<const std::int32_t, 1> ip,
                 graph& g) {
  g.nrows = n;
  g.n = lu_alloc::size4(2 * static_cast<std::int64_t>(n), "MC21A_INTERFACE");
  const std::int64_t entries = n > 0 ? std::max<std::int64_t>(static_cast<std::int64_t>(licn) - ip(1) + 1, 0) : 0;
  g.m = lu_alloc::size4(2 * entries, "MC21A_INTERFACE");
  const auto half = static_cast<std::int32_t>(entries);
  try {
    g.vtx_pointer.allocate(static_cast<std::int64_t>(g.n) + 1);
    g.endv.allocate(std::max(half, 1));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MC21A_INTERFACE");
  }
  // Both are written whole below: their pages mapped in at once, not faulted in one by one.
  platform::populate_for_write(g.vtx_pointer.data(), (static_cast<std::size_t>(g.n) + 1) * sizeof(std::int32_t));
  platform::populate_for_write(g.endv.data(), static_cast<std::size_t>(half) * sizeof(std::int32_t));
  // The columns' half is the pattern itself: entry k is the k-th row number from the first column's start on.
  if (half > 0 && !icn.contiguous())
    termination::final_error_stop("MC21A_INTERFACE", "E-Matching pattern not contiguous", termination::prog_err_id);
  g.column_rows = n > 0 ? icn.data() + (ip(1) - icn.lbound(1)) - 1 : nullptr;
  // The storage is value-initialised: every degree starts at 0.
  std::int32_t* const vtx = g.vtx_pointer.data() - 1;
  std::int32_t* const endv = g.endv.data() - 1 - half;  // endv[k], k = half + 1 .. m: the rows' half
  const std::int32_t* const rows = g.column_rows;
  // The rows' counts and list places lie anywhere: each row's count is fetched 24 entries before its entry, and the
  // place an entry is written to 12 before (from the count as it stands then).
  constexpr std::int32_t count_ahead = 24, place_ahead = 12;
  // The columns' starts; the rows' degrees, then each row list's end + 1 by a prefix sum from the end of the
  // columns' half.
  for (std::int32_t j = 1; j <= n; ++j) vtx[j] = ip(j) - ip(1) + 1;
  for (std::int32_t k = 1; k <= half; ++k) {
    if (k + count_ahead <= half) __builtin_prefetch(vtx + n + rows[k + count_ahead], 1);
    ++vtx[n + rows[k]];
  }
  std::int32_t start = half + 1;
  for (std::int32_t v = n + 1; v <= g.n; ++v) {
    start += vtx[v];
    vtx[v] = start;
  }
  vtx[g.n + 1] = start;
  // Place the columns from the last entry back, each row's list filled from its end: every row's list then holds
  // its columns in increasing order, and each vtx(v) of a row has come down to the start of v's list.
  for (std::int32_t j = n; j >= 1; --j) {
    const std::int32_t last = j < n ? vtx[j + 1] - 1 : half;
    for (std::int32_t k = last; k >= vtx[j]; --k) {
      if (k > count_ahead) __builtin_prefetch(vtx + n + rows[k - count_ahead], 1);
      if (k > place_ahead) __builtin_prefetch(endv + vtx[n + rows[k - place_ahead]] - 1, 1);
      endv[--vtx[n + rows[k]]] = j;
    }
  }
}

namespace {

// A frame of the greedy step's recursion: it works through the neighbours of u's partner f (stage 0), then of u
// itself (stage 1); stage 2 is stage 0 with stage 1 left out, when f was u's only untaken neighbour (u's others were
// taken already, and the taken stay so).
struct GreedyFrame {
  std::int32_t u, f, stage, pos;
};

// One greedy step from vertex u (findmatex) on 1-based raw arrays, the recursion kept on `stack`. The vertices'
// state is `vs`: vs.taken(v), vs.take(v) marks v taken, vs.degree(v) the current degree of an untaken v, a whole
// number (as float in a tree node or as an integer), lowered in place.
template <typename Vertices>
void greedy_step(std::int32_t u, const graph& g, std::int32_t* mate, Vertices& vs, std::vector<GreedyFrame>& stack) {
  const std::int32_t* const vtx = g.vtx_pointer.data() - 1;
  const std::int32_t nrows = g.nrows;
  // Vertex v's neighbours are list_of(v)[k] + shift_of(v) for k = vtx[v] .. vtx[v + 1] - 1.
  const std::int32_t* const col_adj = g.column_rows;
  const std::int32_t* const row_adj = g.endv.data() - 1 - g.m / 2;
  auto list_of = [&](std::int32_t v) { return v <= nrows ? col_adj : row_adj; };
  auto shift_of = [&](std::int32_t v) { return v <= nrows ? nrows : 0; };
  auto start = [&](std::int32_t v) {
    if (vs.taken(v)) return;
    vs.take(v);
    std::int32_t f = 0, untaken = 0;
    decltype(+vs.degree(v)) best = 0;
    const std::int32_t* const list = list_of(v);
    const std::int32_t shift = shift_of(v);
    for (std::int32_t k = vtx[v]; k < vtx[v + 1]; ++k) {
      const std::int32_t w = list[k] + shift;
      if (vs.taken(w)) continue;
      ++untaken;
      if (f == 0 || vs.degree(w) < best) {
        f = w;
        best = vs.degree(w);
      }
    }
    // Without an untaken neighbour there is nothing to lower: no frame.
    if (f != 0) {
      vs.take(f);
      mate[v] = f;
      mate[f] = v;
      stack.push_back({v, f, untaken == 1 ? 2 : 0, vtx[f]});
    }
  };
  stack.clear();
  start(u);
  while (!stack.empty()) {
    GreedyFrame& fr = stack.back();
    const std::int32_t owner = fr.stage == 1 ? fr.u : fr.f;
    const std::int32_t end = vtx[owner + 1];
    const std::int32_t* const list = list_of(owner);
    const std::int32_t shift = shift_of(owner);
    bool descended = false;
    std::int32_t pos = fr.pos;  // in a register while the frame is worked through
    while (pos < end) {
      const std::int32_t c = list[pos++] + shift;
      if (vs.taken(c) || vs.degree(c) <= 0) continue;
      vs.degree(c) -= 1;
      if (vs.degree(c) == 1) {
        fr.pos = pos;
        const std::size_t before = stack.size();
        start(c);  // may grow the stack: fr is not used after this
        if (stack.size() != before) {
          descended = true;
          break;
        }
      }
    }
    if (descended) continue;
    GreedyFrame& top = stack.back();
    if (top.stage == 0) {
      top.stage = 1;
      top.pos = vtx[top.u];
    } else {
      stack.pop_back();
    }
  }
}

// The vertices of findmatex: flags, and the degrees in the tree's nodes, each taken vertex deleted from the tree
// when modtree is set.
struct TreeVertices {
  std::int32_t* flag;
  FArray<rb_tree::rb_node_t, 1>& nodes;
  rb_tree::rb_node_t*& tree;
  bool modtree;
  bool taken(std::int32_t v) const { return flag[v] != 0; }
  void take(std::int32_t v) {
    flag[v] = 1;
    if (modtree) rb_tree::rbdelete(tree, &nodes(v));
  }
  float& degree(std::int32_t v) { return nodes(v).cost; }
};

// The vertices of the greedy start: one integer a vertex, its current degree (0 or more) while it is untaken and
// -1 once taken, so that the inner loop's test reads one word a neighbour. A taken vertex's degree is never read.
struct CountedVertices {
  std::int32_t* state;
  bool taken(std::int32_t v) const { return state[v] < 0; }
  void take(std::int32_t v) { state[v] = -1; }
  std::int32_t& degree(std::int32_t v) { return state[v]; }
};

}  // namespace

void findmatex(std::int32_t u,
               const graph& g,
               FArray<std::int32_t, 1>& flag,
               FArray<std::int32_t, 1>& mate,
               rb_tree::rb_node_t*& degreetree,
               FArray<rb_tree::rb_node_t, 1>& nodes,
               bool modtree) {
  std::vector<GreedyFrame> stack;
  TreeVertices vs{flag.data() - 1, nodes, degreetree, modtree};
  greedy_step(u, g, mate.data() - 1, vs, stack);
}

namespace {

// The words the greedy start and the augmenting search use, one block for both: the search's arrays take the
// pages the greedy start has written, so that a call touches fresh memory once. 5 n + 4 words for order n, none
// of them set here; the first 4 n + 1, which the greedy start writes whole, are mapped in at once.
std::unique_ptr<std::int32_t[]> match_words(std::int32_t n, const char* who) {
  const auto order = static_cast<std::size_t>(std::max(n, 0));
  try {
    auto words = std::make_unique_for_overwrite<std::int32_t[]>(5 * order + 4);
    platform::populate_for_write(words.get(), (4 * order + 1) * sizeof(std::int32_t));
    return words;
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(who);
  }
}

// karpsipserinits on the words of match_words(g.nrows): the vertices' states in words[0 .. 2n], the order in
// words[2n + 1 .. 4n].
void greedy_start(const graph& g, FArray<std::int32_t, 1>& unmatchedu, FArray<std::int32_t, 1>& mate,
                  std::int32_t* words) {
  const std::int32_t nv = g.n;
  std::int32_t* const state = words;  // see CountedVertices; element v set for every vertex before the steps
  std::vector<GreedyFrame> stack;
  // The degree tree's order: the vertices by their degree at the start, lower number first on ties (a degree
  // lowered later does not move its vertex), so its first untaken node is the next of this order not yet taken.
  // A counting sort by degree gives the order without the tree; the current degrees, whole numbers, are kept as
  // integers beside it.
  std::int32_t most = 0;
  std::int32_t* const order = words + nv + 1;  // every vertex placed by the counting sort
  const auto vertices = static_cast<std::size_t>(std::max(nv, 0));
  try {
    for (std::int32_t v = 1; v <= nv; ++v) {
      state[static_cast<std::size_t>(v)] = g.degree(v);
      most = std::max(most, g.degree(v));
    }
    std::vector<std::int32_t> first(static_cast<std::size_t>(most) + 2, 0);
    for (std::int32_t v = 1; v <= nv; ++v) ++first[static_cast<std::size_t>(g.degree(v)) + 1];
    for (std::size_t d = 1; d < first.size(); ++d) first[d] += first[d - 1];
    for (std::int32_t v = 1; v <= nv; ++v) order[static_cast<std::size_t>(first[static_cast<std::size_t>(g.degree(v))]++)] = v;
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("KARPSIPSERINITS");
  }
  CountedVertices vs{state};
  for (std::size_t k = 0; k < vertices; ++k)
    if (!vs.taken(order[k])) greedy_step(order[k], g, mate.data() - 1, vs, stack);
  const std::int32_t n = g.nrows;
  std::int32_t count = 0, unmatched = 0;
  for (std::int32_t j = 1; j <= n; ++j) {
    if (mate(j) != 0) {
      ++count;
    } else if (g.degree(j) > 0) {
      ++unmatched;
    }
  }
  try {
    unmatchedu.allocate(std::max(unmatched, 1));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("KARPSIPSERINITS");
  }
  std::int32_t k = 0;
  for (std::int32_t j = 1; j <= n; ++j)
    if (mate(j) == 0 && g.degree(j) > 0) unmatchedu(++k) = j;
  const float percent = n > 0 ? 100.0F * static_cast<float>(count) / static_cast<float>(n) : 0.0F;
  kq_output::kq_to_out('t', 0, std::string_view(" Karp-Sipser Initialization matched "), m_str::str_from_int(count),
                       std::string_view(" rows corresponding to "), m_str::str_from_re(percent, "F6.2"),
                       std::string_view("%"));
}

}  // namespace

void karpsipserinits(const graph& g, FArray<std::int32_t, 1>& unmatchedu, FArray<std::int32_t, 1>& mate) {
  greedy_start(g, unmatchedu, mate, match_words(g.nrows, "KARPSIPSERINITS").get());
}

namespace {

// f(r) for every row r = 1 .. rows whose flag (0 or 1) is set, in increasing order, eight flags read at once; f may
// change only the flag of the row it is given. A row has a root exactly when its flag is set (the two are set and
// cleared together), so this visits the rows in trees as a scan of all would, without marking them on the way in.
template <typename F>
void each_flagged(const std::uint8_t* flag, std::int32_t rows, F&& f) {
  std::int32_t r = 1;
  for (; r + 7 <= rows; r += 8) {
    std::uint64_t word;
    std::memcpy(&word, flag + r, sizeof word);  // a set flag is the lowest bit of its byte
    for (; word != 0; word &= word - 1) f(r + __builtin_ctzll(word) / 8);
  }
  for (; r <= rows; ++r)
    if (flag[r] != 0) f(r);
}

// The trees' arrays as raw arrays (root and mate by vertex, parent and flag by row vertex y, leaf by root column).
struct TreeArrays {
  std::int32_t *root, *leaf, *parent, *mate;
  std::uint8_t* flag;
};

// One top-down level: every frontier column x of a tree still active visits its rows not yet in a tree, in list
// order, until it reaches an unmatched one; the reached rows' mates form the next frontier (written from `next`
// on, their count returned). Kept out of line on raw arrays, so that its pointers stay in registers.
[[gnu::noinline]] std::int32_t top_down_level(const TreeArrays& t, std::int32_t n, const std::int32_t* vtx,
                                              const std::int32_t* col_adj, const std::int32_t* frontier,
                                              std::int32_t size, std::int32_t* next) {
  std::int32_t* const root = t.root;
  std::int32_t* const leaf = t.leaf;
  std::int32_t* const parent = t.parent;
  std::uint8_t* const flag = t.flag;
  const std::int32_t* const mate = t.mate;
  std::int32_t added = 0;
  for (std::int32_t q = 0; q < size; ++q) {
    // The frontier's columns lie anywhere: their list bounds are fetched 8 columns ahead, their lists and roots 4.
    if (q + 8 < size) __builtin_prefetch(vtx + frontier[q + 8]);
    if (q + 4 < size) {
      const std::int32_t ahead = frontier[q + 4];
      __builtin_prefetch(col_adj + vtx[ahead]);
      __builtin_prefetch(root + ahead);
    }
    const std::int32_t x = frontier[q];
    const std::int32_t rx = root[x];
    if (leaf[rx] != 0) continue;
    for (std::int32_t k = vtx[x], end = vtx[x + 1]; k < end; ++k) {
      const std::int32_t y = n + col_adj[k];
      if (flag[y] != 0) continue;
      flag[y] = 1;
      root[y] = rx;
      parent[y] = x;
      const std::int32_t my = mate[y];
      if (my == 0) {
        leaf[rx] = y;
        break;
      }
      root[my] = rx;
      next[added++] = my;
    }
  }
  return added;
}

// ms_bfs_graft on the words of match_words(g.nrows): root in words[0 .. 2n], leaf in words[2n + 1 .. 3n + 1], the
// rows' parents in words[3n + 2 .. 4n + 2], a top-down level's new frontier in words[4n + 3 .. 5n + 3].
std::int32_t augment(const graph& g, FArray<std::int32_t, 1>& mate, std::int32_t& matched_rows, std::int32_t* words) {
  const std::int32_t n = g.nrows;
  const std::int32_t nv = g.n;
  std::int32_t* const root = words;           // of every vertex
  std::int32_t* const leaf = words + nv + 1;  // of the column vertices that root trees
  // A row's parent in its tree: set when the row joins a tree, read only for rows in one; not zeroed.
  std::int32_t* const parent = leaf + n + 1;  // of row vertices
  // A top-down level's new frontier (each column joins once a phase at most): not zeroed, so that only the part
  // written is ever touched.
  std::int32_t* const level = parent + n + 1;
  std::fill(root, root + nv + 1, 0);
  std::fill(leaf, leaf + n + 1, 0);
  std::vector<std::int32_t> qf, qfnext, unmatchedu, nextunmatchedu;
  // Whether a row is in a tree: one byte a row, so that the searches' test of each row they reach reads a small
  // array.
  std::vector<std::uint8_t> flag;
  try {
    flag.assign(static_cast<std::size_t>(n) + 1, 0);    // of row vertices
    qf.reserve(static_cast<std::size_t>(n));
    qfnext.reserve(static_cast<std::size_t>(n));
    unmatchedu.reserve(static_cast<std::size_t>(n));
    nextunmatchedu.reserve(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MS_BFS_GRAFT");
  }
  auto at = [](std::int32_t* v, std::int32_t i) -> std::int32_t& { return v[i]; };
  // A row vertex y (n < y <= nv) of an array of the rows.
  auto by_row = [n](auto& v, std::int32_t y) -> auto& { return v[static_cast<std::size_t>(y - n)]; };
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
        const std::int32_t added = top_down_level(
            TreeArrays{root, leaf, parent - n, mate.data() - 1, flag.data() - n},
            n, vtx, col_adj, qf.data(), static_cast<std::int32_t>(qf.size()), level);
        qfnext.assign(level, level + added);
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
    // Every tree without a path has its root in the unmatched list, so with the list empty no tree is active: a
    // graft would attach no row, a rebuild start no tree, and the next phase would end with nothing augmented.
    if (unmatchedu.empty()) break;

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
      each_flagged(flag.data(), n, [&](std::int32_t r) {
        flag[static_cast<std::size_t>(r)] = 0;
        at(root, n + r) = 0;
      });
      for (std::int32_t x = 1; x <= n; ++x)
        if (active(x)) at(root, x) = 0;
      for (const std::int32_t x : unmatchedu) {
        at(root, x) = x;
        at(leaf, x) = 0;
        qf.push_back(x);
      }
      u_count = n;
    } else {
      each_flagged(flag.data(), n, [&](std::int32_t r) {
        const std::int32_t y = n + r;
        if (at(leaf, at(root, y)) == 0) return;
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
      });
      u_count = n - static_cast<std::int64_t>(qf.size());
    }
  }

  std::int32_t matched = 0;
  for (std::int32_t x = 1; x <= n; ++x)
    if (mate(x) != 0) ++matched;
  matched_rows = matched;
  return matched;
}

}  // namespace

std::int32_t ms_bfs_graft(const graph& g, FArray<std::int32_t, 1>& mate, std::int32_t& matched_rows) {
  return augment(g, mate, matched_rows, match_words(g.nrows, "MS_BFS_GRAFT").get());
}

}  // namespace graphgenbp

namespace mc21_methods {

void mc21a_interface(std::int32_t n,
                     FArrayView<const std::int32_t, 1> icn,
                     std::int32_t licn,
                     FArrayView<const std::int32_t, 1> ip,
                     FArrayView<const std::int32_t, 1> /*lenr*/,
                     FArrayView<std::int32_t, 1> iperm,
                     std::int32_t& numnz) {
  numnz = 0;
  if (n < 1) return;
  graphgenbp::graph g;
  graphgenbp::build_graph(n, icn, licn, ip, g);
  FArray<std::int32_t, 1> mate, unmatchedu;  // the greedy matching, then augmented in place
  try {
    mate.allocate(g.n);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MC21A_INTERFACE");
  }
  // Nearly every vertex is matched: the greedy start writes the mates all over the array.
  platform::populate_for_write(mate.data(), static_cast<std::size_t>(g.n) * sizeof(std::int32_t));
  const auto words = graphgenbp::match_words(n, "MC21A_INTERFACE");
  graphgenbp::greedy_start(g, unmatchedu, mate, words.get());
  std::int32_t matched_rows = 0;
  numnz = graphgenbp::augment(g, mate, matched_rows, words.get());
  for (std::int32_t j = 1; j <= n; ++j)
    if (mate(j) != 0) iperm(mate(j) - n) = j;
}

}  // namespace mc21_methods
