// Module m_ma50flo: pivot search of one diagonal block with pivot reuse, dense-column screening and the
// singularity analysis.
#include "lu/m_ma50flo.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "base/output/kq_output.hpp"
#include "base/text/m_str.hpp"
#include "lu/alloc_check.hpp"
#include "lu/ma50flo_methods.hpp"

namespace m_ma50flo {

using namespace ma50flo_types;
using namespace ma50flo_methods;

namespace {

// The two candidate queues of a search, each ordered by key with ties in the order of arrival. Keys and arrival
// numbers together order every entry strictly, so any queue that keeps that order gives the same choices.

// The known costs: a four-way heap of (key, arrival number) that columns leave lazily (taking one out moves its
// ticket on, and its entry is skipped when it comes to the top); rebuilt from its members when the skipped entries
// outnumber them. Four children a node halve the levels of a binary heap, and so the cache misses of a pop.
class CandidateQueue {
 public:
  struct Entry {
    float key;
    std::int32_t column;
    std::uint64_t seq;
  };
  void clear() {
    heap_.clear();
    members_ = 0;
  }
  void push(float key, std::int32_t column, std::uint64_t seq) {
    heap_.push_back({key, column, seq});
    sift_up(heap_.size() - 1);
    ++members_;
  }
  // The first member, the skipped entries above it dropped; nullptr when there is none.
  const Entry* top();
  void left() { --members_; }  // a member was taken out

 private:
  static bool earlier(const Entry& a, const Entry& b) { return a.key < b.key || (a.key == b.key && a.seq < b.seq); }
  void sift_up(std::size_t i) {
    const Entry e = heap_[i];
    while (i > 0) {
      const std::size_t parent = (i - 1) / 4;
      if (!earlier(e, heap_[parent])) break;
      heap_[i] = heap_[parent];
      i = parent;
    }
    heap_[i] = e;
  }
  void sift_down(std::size_t i) {
    const std::size_t size = heap_.size();
    const Entry e = heap_[i];
    for (;;) {
      const std::size_t first = 4 * i + 1;
      if (first >= size) break;
      std::size_t best = first;
      const std::size_t last = std::min(first + 4, size);
      for (std::size_t c = first + 1; c < last; ++c)
        if (earlier(heap_[c], heap_[best])) best = c;
      if (!earlier(heap_[best], e)) break;
      heap_[i] = heap_[best];
      i = best;
    }
    heap_[i] = e;
  }
  void pop() {
    heap_.front() = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) sift_down(0);
  }
  std::vector<Entry> heap_;
  std::int64_t members_ = 0;
};

// The touched columns, keyed by their entry count (a whole number): a list per key in order of arrival, linked
// through the columns, and a two-level bit map of the keys in use. Putting a column in, taking it out and finding
// the first cost a few steps each, whatever the number of members. The keys' tables grow to the largest key met.
class CountQueue {
 public:
  void allocate(std::int32_t ncols, std::int32_t max_key) {
    max_key_ = std::max(max_key, 0);
    head_.clear();
    tail_.clear();
    bits_.clear();
    summary_.clear();
    grow_keys(std::min<std::size_t>(static_cast<std::size_t>(max_key_) + 1, 4096));
    next_.assign(static_cast<std::size_t>(std::max(ncols, 0)) + 1, 0);
    prev_.assign(next_.size(), 0);
    key_of_.assign(next_.size(), -1);
    lowest_ = head_.size();
  }
  void release() {
    for (auto* v : {&head_, &tail_, &next_, &prev_, &key_of_}) std::vector<std::int32_t>().swap(*v);
    std::vector<std::uint64_t>().swap(bits_);
    std::vector<std::uint64_t>().swap(summary_);
    lowest_ = 0;
  }
  // Column j joins the end of the list of key (a whole number from 0 to the largest key given).
  void push(float key, std::int32_t j) {
    const auto k = static_cast<std::int64_t>(key);
    if (static_cast<float>(k) != key || k < 0 || k > max_key_)
      termination::final_error_stop("MA50_FLO", "E-Entry count outside the candidates' keys", termination::prog_err_id);
    const auto kk = static_cast<std::size_t>(k);
    if (kk >= head_.size()) {
      try {
        grow_keys(std::min(std::max(2 * head_.size(), kk + 1), static_cast<std::size_t>(max_key_) + 1));
      } catch (const std::bad_alloc&) {
        lu_alloc::failed("MA50_FLO");
      }
    }
    const auto jj = static_cast<std::size_t>(j);
    if (key_of_[jj] >= 0) remove(j);
    key_of_[jj] = static_cast<std::int32_t>(k);
    next_[jj] = 0;
    prev_[jj] = tail_[kk];
    if (tail_[kk] != 0) {
      next_[static_cast<std::size_t>(tail_[kk])] = j;
    } else {
      head_[kk] = j;
      bits_[kk / 64] |= std::uint64_t{1} << (kk % 64);
      summary_[kk / 4096] |= std::uint64_t{1} << ((kk / 64) % 64);
    }
    tail_[kk] = j;
    lowest_ = std::min(lowest_, kk);
  }
  void remove(std::int32_t j) {
    const auto jj = static_cast<std::size_t>(j);
    if (key_of_[jj] < 0) return;
    const auto kk = static_cast<std::size_t>(key_of_[jj]);
    const std::int32_t p = prev_[jj], q = next_[jj];
    if (p != 0) {
      next_[static_cast<std::size_t>(p)] = q;
    } else {
      head_[kk] = q;
    }
    if (q != 0) {
      prev_[static_cast<std::size_t>(q)] = p;
    } else {
      tail_[kk] = p;
    }
    if (head_[kk] == 0) {
      bits_[kk / 64] &= ~(std::uint64_t{1} << (kk % 64));
      if (bits_[kk / 64] == 0) summary_[kk / 4096] &= ~(std::uint64_t{1} << ((kk / 64) % 64));
    }
    key_of_[jj] = -1;
  }
  // The first member (least key, earliest arrival) and its key; false when there is none.
  bool first(std::int32_t& j, float& key) {
    const std::size_t keys = head_.size();
    std::size_t k = lowest_;
    if (k >= keys) return false;
    std::size_t w = k / 64;
    std::uint64_t word = bits_[w] & (~std::uint64_t{0} << (k % 64));
    if (word == 0) {
      // The next word in use, through the summary.
      const std::size_t from = w + 1;
      std::size_t s = from / 64;
      std::uint64_t sword = s < summary_.size() ? summary_[s] & (~std::uint64_t{0} << (from % 64)) : 0;
      while (sword == 0) {
        if (++s >= summary_.size()) {
          lowest_ = keys;
          return false;
        }
        sword = summary_[s];
      }
      w = s * 64 + static_cast<std::size_t>(__builtin_ctzll(sword));
      word = bits_[w];
    }
    k = w * 64 + static_cast<std::size_t>(__builtin_ctzll(word));
    lowest_ = k;
    j = head_[k];
    key = static_cast<float>(k);
    return true;
  }

 private:
  void grow_keys(std::size_t keys) {
    const bool none = lowest_ >= head_.size();
    head_.resize(keys, 0);
    tail_.resize(keys, 0);
    bits_.resize((keys + 63) / 64, 0);
    summary_.resize((bits_.size() + 63) / 64, 0);
    if (none) lowest_ = keys;
  }
  std::int32_t max_key_ = 0;
  std::vector<std::int32_t> head_, tail_;        // per key: first and last column, 0 for none
  std::vector<std::int32_t> next_, prev_, key_of_;  // per column; key_of_ -1 when not a member
  std::vector<std::uint64_t> bits_, summary_;    // keys in use; words of bits_ in use
  std::size_t lowest_ = 0;                       // no key below this one is in use
};

constexpr std::int8_t in_none = 0, in_known = 1, in_aux = 2;

// Per column during a search: the queue holding it and the arrival number of its entry in the known costs.
std::vector<std::int8_t> tree_of;
std::vector<std::uint64_t> ticket;
std::uint64_t arrivals = 0;
CandidateQueue known_queue;
CountQueue aux_queue;

const CandidateQueue::Entry* CandidateQueue::top() {
  auto live = [&](const Entry& e) {
    const auto j = static_cast<std::size_t>(e.column);
    return tree_of[j] == in_known && ticket[j] == e.seq;
  };
  if (heap_.size() > 1024 && static_cast<std::int64_t>(heap_.size()) > 4 * members_) {
    heap_.erase(std::remove_if(heap_.begin(), heap_.end(), [&](const Entry& e) { return !live(e); }), heap_.end());
    if (heap_.size() > 1)
      for (std::size_t i = (heap_.size() - 2) / 4 + 1; i-- > 0;) sift_down(i);
  }
  while (!heap_.empty() && !live(heap_.front())) pop();
  return heap_.empty() ? nullptr : &heap_.front();
}

void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }

void allocate_flags(std::int32_t m, std::int32_t n) {
  try {
    used_row.allocate(std::max(m, 1));
    used_col.allocate(std::max(n, 1));
    tree_of.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, in_none);
    ticket.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MA50_FLO");
  }
  used_row.fill(false);
  used_col.fill(false);
}

void take_out_of_tree(FArray<cost_node, 1>& /*piv_costs*/, std::int32_t j) {
  auto& where = tree_of[static_cast<std::size_t>(j)];
  if (where == in_known) known_queue.left();
  if (where == in_aux) aux_queue.remove(j);
  where = in_none;
  ticket[static_cast<std::size_t>(j)] = 0;
}

void put_in_known(FArray<cost_node, 1>& piv_costs, std::int32_t j) {
  piv_costs(j).column = j;
  const auto k = static_cast<std::size_t>(j);
  ticket[k] = ++arrivals;
  tree_of[k] = in_known;
  known_queue.push(piv_costs(j).cost, j, arrivals);
}

// Column j joins the touched columns at the end of those of its entry count.
void put_in_aux(FArray<cost_node, 1>& piv_costs, std::int32_t j) {
  const auto k = static_cast<std::size_t>(j);
  ticket[k] = 0;
  tree_of[k] = in_aux;
  aux_queue.push(piv_costs(j).cost, j);
}

// Costs every column not yet used into its node and puts the column into the known costs' queue.
void cost_all_columns(FArray<rowvec_p, 1>& rows, FArray<ivec_p, 1>& cols, FArray<cost_node, 1>& piv_costs, float u) {
  for (std::int32_t j = 1; j <= cols.size(); ++j) {
    if (used_col(j)) continue;
    std::int32_t prow = 0;
    current_cost(cols(j), rows, piv_costs(j).cost, lutreataszero, u, prow);
    put_in_known(piv_costs, j);
  }
}

// Position of row p in a column's main list, by bisection (0 when absent).
std::int32_t position_in(const ind_val& list, std::int32_t p) {
  std::int32_t lo = 1, hi = list.vec_len;
  while (lo <= hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    if (list.ivec(mid) == p) return mid;
    if (list.ivec(mid) < p) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return 0;
}

// Gives pivs(iblock) arrays of length n when it has none of that length.
void ensure_saved_pivots(std::int32_t iblock, std::int32_t n, bool fresh) {
  // The search then indexes pivs(iblock): no way on without it.
  if (!pivs.allocated() || iblock < 1 || iblock > pivs.size())
    termination::final_error_stop("MA50_FLO", "E-Block number outside the saved pivots", termination::prog_err_id);
  pivot_save& ps = pivs(iblock);
  if (fresh || !ps.ipiv.allocated() || ps.ipiv.size() != n || ps.jpiv.size() != n) {
    try {
      ps.ipiv.allocate(std::max(n, 1));
      ps.jpiv.allocate(std::max(n, 1));
    } catch (const std::bad_alloc&) {
      lu_alloc::failed("MA50_FLO");
    }
    ps.ipiv.fill(0);
    ps.jpiv.fill(0);
    if (!fresh) ps.nselect = 0;
  }
}

// Whether saved pivot k of block iblock can be taken; prints the refusal lines when not.
bool saved_pivot_holds(FArray<ivec_p, 1>& cols, std::int32_t iblock, std::int32_t k) {
  const pivot_save& ps = pivs(iblock);
  const std::int32_t r = ps.ipiv(k), c = ps.jpiv(k);
  auto refuse = [&](std::string_view reason) {
    kq_output::kq_to_out('t', 0, std::string_view(" Failed Reusing pivots in subblock "), m_str::str_from_int(iblock),
                         std::string_view(" for pivot "), m_str::str_from_int(k), std::string_view(" out of "),
                         m_str::str_from_int(ps.nselect));
    say(reason);
    return false;
  };
  auto unstable = [&](float ratio) {
    return refuse(std::string("    The pivot elements stability of ") + std::string(m_str::str_from_re(ratio, "F7.5").view()) +
                  " is less than KQLUClassicReuseU");
  };
  if (r < 1 || r > used_row.size() || c < 1 || c > cols.size() || used_row(r) || used_col(c))
    return refuse("    The pivot column was marked as dense and filtered");
  ivec_p& col = cols(c);
  const float mx = get_maxent(col);
  if (mx == 0.0F) return false;
  const bool has_fill = col.aug.ipow >= 0;
  float value = 0.0F;
  bool found = false;
  if (const std::int32_t pos = find_in_ordered_row(r, std::as_const(col.base.ivec).view(), 1, col.base.vec_len)) {
    value = col.base.rvec(pos);
    found = true;
  } else if (has_fill) {
    if (const std::int32_t pa = find_in_ordered_row(r, std::as_const(col.aug.ivec).view(), 1, col.aug.vec_len)) {
      value = col.aug.rvec(pa);
      found = true;
    }
  }
  if (!found) {
    if (has_fill) return unstable(0.0F);
    return refuse("    The pivot element is not part of the matrix anymore");
  }
  const float ratio = std::fabs(value) / mx;
  if (ratio < lu_reuse_u) return unstable(ratio);
  return true;
}

}  // namespace

void screen_dense_columns(const std::vector<std::int32_t>& col_to_screen,
                          std::int32_t len_cts,
                          float thresh,
                          std::int32_t mat_size,
                          FArray<ivec_p, 1>& col_row_map,
                          FArray<rowvec_p, 1>& row_col_map,
                          FArray<cost_node, 1>& /*piv_costs*/,
                          std::int32_t& ncol_dense,
                          std::int32_t& nrow_dense,
                          FArrayView<std::int32_t, 1> ip,
                          FArrayView<std::int32_t, 1> iq) {
  const auto n = static_cast<std::int32_t>(col_row_map.size());
  const auto m = static_cast<std::int32_t>(row_col_map.size());
  const float size = static_cast<float>(std::max(mat_size, 1));
  for (std::int32_t t = 0; t < len_cts; ++t) {
    if (ncol_dense >= lu_max_col_dense) break;
    const std::int32_t j = col_to_screen[static_cast<std::size_t>(t)];
    if (used_col(j)) continue;
    ivec_p& col = col_row_map(j);
    const std::int32_t c = col.nelement;
    if (!(static_cast<float>(c) / size > thresh && (c > 249 || thresh < 0.0F))) continue;
    iq(n - ncol_dense) = j;
    ++ncol_dense;
    merge_col_val_vec(col);
    for (std::int32_t k = 1; k <= col.base.vec_len; ++k) {
      const std::int32_t i = col.base.ivec(k);
      if (used_row(i)) continue;
      rowvec_p& row = row_col_map(i);
      row.nelement -= 1;
      row.nscreened_rows += 1.0F;
      reweigh(row_col_map, i);
      if (row.nelement == 0) {
        used_row(i) = true;
        ip(i) = m - nrow_dense;
        ++nrow_dense;
        release_row(row);
      }
    }
    used_col(j) = true;
    release_col(col);
  }
}

void apply_pivot(std::int32_t p,
                 std::int32_t q,
                 FArray<rowvec_p, 1>& row_col_map,
                 FArray<ivec_p, 1>& col_row_map,
                 ivec_p& fill_in,
                 std::int32_t msize,
                 FArray<cost_node, 1>& piv_costs,
                 std::vector<std::int32_t>& stash,
                 std::int32_t& ncol_dense,
                 std::int32_t& nrow_dense,
                 float eps_col,
                 FArrayView<std::int32_t, 1> ip,
                 FArrayView<std::int32_t, 1> iq) {
  ivec_p& colq = col_row_map(q);
  rowvec_p& rowp = row_col_map(p);
  merge_col_val_vec(colq);
  filter_row_col(rowp);

  const std::int32_t nadd = rowp.vec_len;
  const std::int32_t* const qrows = colq.base.ivec.data() - 1;
  rowvec_p* const rows = row_col_map.data() - 1;
  for (std::int32_t k = 1; k <= colq.base.vec_len; ++k) {
    if (k + 4 <= colq.base.vec_len) __builtin_prefetch(&rows[qrows[k + 4]]);
    const std::int32_t i = qrows[k];
    if (i == p) continue;
    rowvec_p& row = rows[i];
    resize_row_vec(row, nadd);
    row.nelement -= 1;
    if (rowp.nscreened_rows > 0.0F)
      row.nscreened_rows = std::min(static_cast<float>(ncol_dense), row.nscreened_rows + eps_col * rowp.nscreened_rows);
    reweigh(row_col_map, i);
  }
  const std::int32_t piv_pos = position_in(colq.base, p);
  used_row(p) = true;
  used_col(q) = true;

  stash.assign(rowp.ivec.data(), rowp.ivec.data() + rowp.vec_len);
  // The columns' records and lists lie apart in memory: the next ones are fetched while one is updated.
  const std::size_t ncols = stash.size();
  ivec_p* const cols = col_row_map.data() - 1;
  for (std::size_t t = 0; t < ncols; ++t) {
    if (t + 3 < ncols) __builtin_prefetch(&cols[stash[t + 3]]);
    if (t + 2 < ncols) {
      const ivec_p& next = cols[stash[t + 2]];
      if (next.base.vec_len > 0) {
        __builtin_prefetch(next.base.ivec.data());
        __builtin_prefetch(next.base.ivec.data() + next.base.vec_len - 1);
        __builtin_prefetch(next.base.rvec.data());
      }
      if (next.aug.ipow >= 0) __builtin_prefetch(next.aug.ivec.data());
    }
    const std::int32_t j = stash[t];
    if (j == q) continue;
    apply_pivot_to_col(p, cols[j], colq, row_col_map, fill_in, j, piv_pos, lutreataszero);
  }
  if (!attempt_reuse) {
    for (const std::int32_t j : stash) {
      take_out_of_tree(piv_costs, j);
      if (j == q) continue;
      piv_costs(j).cost = static_cast<float>(col_row_map(j).nelement);
      piv_costs(j).column = -j;
      put_in_aux(piv_costs, j);
    }
  }
  screen_dense_columns(stash, static_cast<std::int32_t>(stash.size()), eps_col, msize, col_row_map, row_col_map,
                       piv_costs, ncol_dense, nrow_dense, ip, iq);
  release_col(colq);
  release_row(rowp);
}

void ma50_flo(FArray<rowvec_p, 1>& row_col_map,
              FArray<ivec_p, 1>& col_row_map,
              std::int32_t m,
              std::int32_t n,
              FArrayView<std::int32_t, 1> ip,
              FArrayView<std::int32_t, 1> iq,
              std::int32_t& np,
              std::int32_t& nnum_sing,
              std::int32_t iblock,
              FArrayView<std::int32_t, 1> /*info*/,
              float u) {
  static constexpr std::string_view me = "MA50_FLO";
  ivec_p fill_in;
  FArray<cost_node, 1> piv_costs;
  std::vector<std::int32_t> stash;
  std::vector<cost_node*> held;  // the nodes a step looked at, back into the known costs' queue after it
  try {
    piv_costs.allocate(std::max(n, 1));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(me);
  }
  allocate_flags(m, n);
  known_queue.clear();
  try {
    aux_queue.allocate(n, m);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(me);
  }
  const float eps_col = std::min(std::max(lu_eps_col, 0.0F), 1.0F);
  if (!attempt_reuse) cost_all_columns(row_col_map, col_row_map, piv_costs, u);

  for (std::int32_t i = 1; i <= m; ++i) ip(i) = 0;
  for (std::int32_t j = 1; j <= n; ++j) iq(j) = 0;
  np = 0;
  nnum_sing = 0;
  std::int32_t ncol_dense = 0, nrow_dense = 0;
  if (lu_reuse_u < 0.0F) lu_reuse_u = u;
  ensure_saved_pivots(iblock, n, !attempt_reuse);
  pivot_save& ps = pivs(iblock);

  auto take_pivot = [&](std::int32_t row, std::int32_t col, std::int32_t k) {
    ++np;
    iq(np) = col;
    ip(row) = np;
    ps.jpiv(np) = col;
    ps.ipiv(np) = row;
    apply_pivot(row, col, row_col_map, col_row_map, fill_in, m - k, piv_costs, stash, ncol_dense, nrow_dense, eps_col,
                ip, iq);
  };

  for (std::int32_t k = 1; k <= m; ++k) {
    if (attempt_reuse && k <= ps.nselect) {
      if (saved_pivot_holds(col_row_map, iblock, k)) {
        take_pivot(ps.ipiv(k), ps.jpiv(k), k);
        if (np + ncol_dense == n) break;
        continue;
      }
      attempt_reuse = false;
      cost_all_columns(row_col_map, col_row_map, piv_costs, u);
    }

    // Normal search: a few of the cheapest known columns, then touched columns that may still beat the best.
    float best = std::numeric_limits<float>::max();
    std::int32_t choice = 0, choice_row = 0;
    held.clear();
    const float limit_known = static_cast<float>(k) * (0.1F * static_cast<float>(lu_max_search)) / static_cast<float>(m);
    std::int32_t taken = 0;
    while (static_cast<float>(taken) < limit_known) {
      const CandidateQueue::Entry* top = known_queue.top();
      if (top == nullptr) break;
      const std::int32_t j = top->column;
      cost_node* node = &piv_costs(j);
      take_out_of_tree(piv_costs, j);
      if (used_col(j)) continue;  // a stale node: dropped
      ++taken;
      if (best > static_cast<float>(col_row_map(j).nelement - 2)) {
        std::int32_t prow = 0;
        current_cost(col_row_map(j), row_col_map, node->cost, lutreataszero, u, prow);
        if (node->cost < best) {
          best = node->cost;
          choice = j;
          choice_row = prow;
        }
      }
      held.push_back(node);
    }
    const float limit_aux = static_cast<float>(lu_max_search) * static_cast<float>(k) / static_cast<float>(m);
    taken = 0;
    while (static_cast<float>(taken) < limit_aux) {
      std::int32_t j = 0;
      float key = 0.0F;
      if (!aux_queue.first(j, key) || key - 2.0F > best) break;
      cost_node* node = &piv_costs(j);
      take_out_of_tree(piv_costs, j);
      node->column = j;
      if (used_col(j)) continue;
      ++taken;
      std::int32_t prow = 0;
      current_cost(col_row_map(j), row_col_map, node->cost, lutreataszero, u, prow);
      if (node->cost < best) {
        best = node->cost;
        choice = j;
        choice_row = prow;
      }
      held.push_back(node);
    }
    for (cost_node* node : held) put_in_known(piv_costs, node->column);

    if (choice == 0) break;
    if (choice_row != 0) {
      take_pivot(choice_row, choice, k);
      if (np + ncol_dense == n) break;
    } else {
      // Numerically zero: moved to the trailing part.
      ++nnum_sing;
      if (nnum_sing == 1) {
        singular_j = choice;
        nto_sing = k - 1;
      }
      screen_dense_columns({choice}, 1, -1.0F, m - k, col_row_map, row_col_map, piv_costs, ncol_dense, nrow_dense, ip,
                           iq);
    }
  }

  ps.nselect = np;
  std::int32_t pos = np;
  for (std::int32_t j = 1; j <= n; ++j)
    if (!used_col(j)) iq(++pos) = j;
  pos = np;
  for (std::int32_t i = 1; i <= m; ++i)
    if (!used_row(i)) ip(i) = ++pos;
  known_queue.clear();
  aux_queue.release();
  tree_of.clear();
  ticket.clear();
  used_row.deallocate();
  used_col.deallocate();
}

namespace {

// The block as given, to rebuild its vectors for each pass of the singularity analysis.
struct BlockInput {
  std::int32_t m, n, ne;
  FArrayView<const float, 1> a;
  FArrayView<const std::int32_t, 1> irn;
  FArrayView<const std::int32_t, 1> starts;
};

// Works out a set of linearly dependent columns of a block found numerically singular: the first column without a
// pivot and the pivots before it are eliminated again, that column first, until the set stops shrinking.
void analyse_singularity(const BlockInput& in, std::int32_t iblock, float u, FArray<std::int32_t, 1>& lindepj) {
  say("Found numerical singularity in model. Starting the analysis:");
  pivot_save& ps = pivs(iblock);
  const std::int32_t m = in.m, n = in.n;
  FArray<std::int32_t, 1> ip_work, iq_work;
  FArray<cost_node, 1> no_nodes;
  try {
    ip_work.allocate(std::max(m, 1));
    iq_work.allocate(std::max(n, 1));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MA48INTERFACE");
  }
  std::vector<std::int32_t> stash;
  for (std::int32_t r = 0;; ++r) {
    FArray<rowvec_p, 1> rows;
    FArray<ivec_p, 1> cols;
    convert_classic(rows, cols, m, n, in.ne, in.irn, in.starts, in.a);
    attempt_reuse = true;  // no trees in this pass
    allocate_flags(m, n);
    ivec_p fill_in;
    ip_work.fill(0);
    iq_work.fill(0);
    std::int32_t ncol_dense = 0, nrow_dense = 0;

    std::vector<std::int32_t> pass{singular_j};
    for (std::int32_t k = 1; k <= nto_sing; ++k) pass.push_back(ps.jpiv(k));
    std::vector<bool> in_pass(static_cast<std::size_t>(n) + 1, false);
    for (const std::int32_t c : pass) in_pass[static_cast<std::size_t>(c)] = true;
    std::vector<std::int32_t> others;
    for (std::int32_t j = 1; j <= n; ++j)
      if (!in_pass[static_cast<std::size_t>(j)]) others.push_back(j);
    screen_dense_columns(others, static_cast<std::int32_t>(others.size()), 0.0F, m - (nto_sing + 1), cols, rows,
                         no_nodes, ncol_dense, nrow_dense, ip_work.view(), iq_work.view());
    for (std::int32_t j = 1; j <= n; ++j)
      if (!used_col(j)) merge_col_val_vec(cols(j));
    for (std::int32_t i = 1; i <= m; ++i)
      if (!used_row(i)) filter_row_col(rows(i));

    // Columns of the pass scaled to largest absolute value 1; a zero column is dependent by itself.
    bool dependency = false;
    for (const std::int32_t c : pass) {
      ivec_p& col = cols(c);
      const float mx = get_maxent(col);
      if (mx == 0.0F) {
        ps.jpiv(1) = c;
        singular_j = c;
        nto_sing = 0;
        dependency = true;
        break;
      }
      for (std::int32_t k = 1; k <= col.base.vec_len; ++k) col.base.rvec(k) /= mx;
      col.max_known = false;
    }
    if (!dependency) {
      std::int32_t eliminated = 0;
      for (const std::int32_t c : pass) {
        float cost = 0.0F;
        std::int32_t prow = 0;
        current_cost(cols(c), rows, cost, 1.0E-5F, u, prow);
        if (prow == 0) {
          nto_sing = eliminated;
          singular_j = c;
          dependency = true;
          break;
        }
        ++eliminated;
        ps.jpiv(eliminated) = c;
        ps.ipiv(eliminated) = prow;
        apply_pivot(prow, c, rows, cols, fill_in, m - eliminated, no_nodes, stash, ncol_dense, nrow_dense, 1.1F,
                    ip_work.view(), iq_work.view());
      }
    }
    attempt_reuse = false;
    used_row.deallocate();
    used_col.deallocate();

    std::vector<std::int32_t> result;
    if (dependency && r >= nto_sing) {
      say("Fully analysed singularity. Please see below for involved components.");
      result.push_back(singular_j);
      for (std::int32_t k = 1; k <= nto_sing; ++k) result.push_back(ps.jpiv(k));
    } else if (dependency && r < 20) {
      continue;
    } else {
      say("\\\\n   %%W-Failed to fully analyse singularity due to numerics");
      say("   The following output will only contain a subset of the linear dependent system\\\\n");
      for (std::int32_t k = 1; k <= std::min(r, n); ++k) result.push_back(ps.jpiv(k));
    }
    try {
      lindepj.allocate(static_cast<std::int64_t>(result.size()));
    } catch (const std::bad_alloc&) {
      lu_alloc::failed("MA48INTERFACE");
    }
    for (std::size_t k = 0; k < result.size(); ++k) lindepj(static_cast<std::int64_t>(k) + 1) = result[k];
    return;
  }
}

}  // namespace

void ma48interface(std::int32_t m,
                   std::int32_t n,
                   std::int32_t ne,
                   std::int32_t /*la*/,
                   FArrayView<const float, 1> a,
                   FArrayView<const std::int32_t, 1> irn,
                   FArrayView<std::int32_t, 1> iq,
                   FArrayView<const float, 1> cntl,
                   FArrayView<const std::int32_t, 1> /*icntl*/,
                   FArrayView<std::int32_t, 1> ip,
                   std::int32_t& np,
                   FArrayView<std::int32_t, 1> info,
                   float& rinfo,
                   std::int32_t iblock,
                   FArray<std::int32_t, 1>& lindepj) {
  std::vector<std::int32_t> starts;
  try {
    starts.assign(iq.data(), iq.data() + std::max(n, 0));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MA48INTERFACE");
  }
  const BlockInput input{m, n, ne, a, irn, FArrayView<const std::int32_t, 1>(starts.data(), {FBounds{1, n}})};
  FArray<rowvec_p, 1> rows;
  FArray<ivec_p, 1> cols;
  convert_classic(rows, cols, m, n, ne, irn, input.starts, a);
  float u = cntl(2);
  u = std::isnan(u) ? 1.0F : std::min(std::max(u, 0.0F), 1.0F);
  std::int32_t nnum_sing = 0;
  ma50_flo(rows, cols, m, n, ip, iq, np, nnum_sing, iblock, info, u);
  rows.deallocate();
  cols.deallocate();

  for (std::int32_t k = 1; k <= 7; ++k) info(k) = 0;
  info(3) = ne;
  rinfo = 1.0E7F;
  if (nnum_sing == 0) {
    info(5) = m;
    info(7) = m - np;
    return;
  }
  info(1) = 1;
  info(5) = m - nnum_sing;
  info(7) = m - np;
  if (nnum_sing > 0 && !lindepj.allocated()) analyse_singularity(input, iblock, u, lindepj);
}

void reset_for_tests() {
  lu_max_search = 32;
  lu_eps_col = 0.05F;
  lu_max_col_dense = 40000;
  lutreataszero = 0.0F;
  lu_reuse_u = -1.0F;
  kqluoptimize = false;
  attempt_reuse = false;
  pivs.deallocate();
  rb_tree::reset_for_tests();
  known_queue.clear();
  aux_queue.release();
  singular_j = 0;
  nto_sing = 0;
  used_row.deallocate();
  used_col.deallocate();
  tree_of.clear();
  ticket.clear();
  arrivals = 0;
  ma50flo_methods::n_reduced = 0;
}

}  // namespace m_ma50flo
