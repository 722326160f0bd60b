// Module m_ma50flo: pivot search of one diagonal block with pivot reuse, dense-column screening and the
// singularity analysis.
#include "lu/m_ma50flo.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "base/output/kq_output.hpp"
#include "base/text/m_str.hpp"
#include "cmf/lu_settings.hpp"
#include "lu/alloc_check.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma50flo_methods.hpp"

namespace m_ma50flo {

using namespace ma50flo_types;
using namespace ma50flo_methods;

namespace {

// The two candidate queues of a search, each ordered by key with ties in the order of arrival. Keys and arrival
// numbers together order every entry strictly, so any queue that keeps that order gives the same choices.

// The known costs: a four-way heap of (key, arrival number) that columns leave lazily (taking one out moves its
// ticket on, and its entry is skipped when it comes to the top); rebuilt from its members when the skipped entries
// outnumber them. Four children a node halve the levels of a binary heap, and so the cache misses of a pop. Key
// and arrival number are one 64-bit word (the key's bits in an order that compares as the floats do, -0 as +0,
// above a 32-bit arrival number), so that an entry is placed by one comparison. The keys are never NaN.
class CandidateQueue {
 public:
  struct Entry {
    std::uint64_t order;
    std::int32_t column;
  };
  static std::uint64_t order_of(float key, std::uint32_t seq) {
    const auto bits = std::bit_cast<std::uint32_t>(key + 0.0F);
    const std::uint32_t ordered = (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
    return (std::uint64_t{ordered} << 32) | seq;
  }
  void clear() {
    heap_.clear();
    members_ = 0;
  }
  // A new member; it takes the place of a skipped entry at the top when there is one (one sift instead of the
  // pop that would drop that entry and the push). An entry is live as for top().
  void push(float key, std::int32_t column, std::uint32_t seq, const std::vector<std::uint32_t>& ticket) {
    ++members_;
    const Entry e{order_of(key, seq), column};
    if (!heap_.empty() && !live(heap_.front(), ticket)) {
      heap_.front() = e;
      sift_down(0);
      return;
    }
    heap_.push_back(e);
    sift_up(heap_.size() - 1);
  }
  // Members into an empty queue without ordering them; order() then orders them all at once (the same queue as
  // one push each: its first member is the least entry, whatever the layout).
  void append(float key, std::int32_t column, std::uint32_t seq) {
    ++members_;
    heap_.push_back(Entry{order_of(key, seq), column});
  }
  void order() {
    if (heap_.size() > 1)
      for (std::size_t i = (heap_.size() - 2) / 4 + 1; i-- > 0;) sift_down(i);
  }
  bool empty() const { return heap_.empty(); }
  // The first member, the skipped entries above it dropped; nullptr when there is none. An entry is live while
  // its column is in this queue under the same arrival number (ticket(j) == its number; 0 when not in it).
  const Entry* top(const std::vector<std::uint32_t>& ticket);
  void left() { --members_; }  // a member was taken out
  // The members again under arrival numbers 1, 2, ... in their order, their tickets with them; the skipped entries
  // dropped. Returns the last number given.
  std::uint32_t renumber(std::vector<std::uint32_t>& ticket);

 private:
  static bool live(const Entry& e, const std::vector<std::uint32_t>& ticket) {
    return ticket[static_cast<std::size_t>(e.column)] == static_cast<std::uint32_t>(e.order);
  }
  void sift_up(std::size_t i) {
    const Entry e = heap_[i];
    while (i > 0) {
      const std::size_t parent = (i - 1) / 4;
      if (e.order >= heap_[parent].order) break;
      heap_[i] = heap_[parent];
      i = parent;
    }
    heap_[i] = e;
  }
  void sift_down(std::size_t i) {
    const std::size_t size = heap_.size();
    Entry* const h = heap_.data();
    const Entry e = h[i];
    for (;;) {
      const std::size_t first = 4 * i + 1;
      if (first >= size) break;
      std::size_t best = first;
      if (first + 4 <= size) {
        // All four children: the least of two pairs, without branches.
        const std::size_t a = h[first + 1].order < h[first].order ? first + 1 : first;
        const std::size_t b = h[first + 3].order < h[first + 2].order ? first + 3 : first + 2;
        best = h[b].order < h[a].order ? b : a;
      } else {
        for (std::size_t c = first + 1; c < size; ++c)
          if (h[c].order < h[best].order) best = c;
      }
      if (h[best].order >= e.order) break;
      h[i] = h[best];
      i = best;
    }
    h[i] = e;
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

const CandidateQueue::Entry* CandidateQueue::top(const std::vector<std::uint32_t>& ticket) {
  if (heap_.size() > 1024 && static_cast<std::int64_t>(heap_.size()) > 2 * members_) {
    heap_.erase(std::remove_if(heap_.begin(), heap_.end(), [&](const Entry& e) { return !live(e, ticket); }),
                heap_.end());
    order();
  }
  while (!heap_.empty() && !live(heap_.front(), ticket)) pop();
  return heap_.empty() ? nullptr : &heap_.front();
}

std::uint32_t CandidateQueue::renumber(std::vector<std::uint32_t>& ticket) {
  heap_.erase(std::remove_if(heap_.begin(), heap_.end(), [&](const Entry& e) { return !live(e, ticket); }),
              heap_.end());
  // Sorted by order, the heap holds its order and the numbers follow it.
  std::sort(heap_.begin(), heap_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  std::uint32_t seq = 0;
  for (Entry& e : heap_) {
    ++seq;
    e.order = (e.order & ~std::uint64_t{0xFFFFFFFFU}) | seq;
    ticket[static_cast<std::size_t>(e.column)] = seq;
  }
  members_ = static_cast<std::int64_t>(heap_.size());
  return seq;
}

// Element j of a 1-based array, without the general index arithmetic (the search's hot paths).
template <typename T>
T& at(FArray<T, 1>& a, std::int32_t j) {
  return a.data()[j - 1];
}

void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }

// A column's cost as the search last worked it out (its entry count while it waits among the touched columns).
struct cost_node {
  float cost = 0.0F;
};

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

// The block as given, to rebuild its vectors for each pass of the singularity analysis.
struct BlockInput {
  std::int32_t m, n, ne;
  FArrayView<const float, 1> a;
  FArrayView<const std::int32_t, 1> irn;
  FArrayView<const std::int32_t, 1> starts;
};

// The state a search takes over from the column-wise replay of the saved pivots: the steps before first_step
// taken, the columns the screening moved to the full part in their order, and the rows that left empty.
struct handed_state {
  std::int32_t first_step = 1;
  std::vector<std::int32_t> moved_cols, emptied_rows;
};

// The work of one search of one block: the used rows and columns, the two candidate queues and the costs.
class Search {
 public:
  Search(const search_settings& settings, float u) : settings_(settings), u_(u) {}

  // The pivots of the block into ip, iq and np (see ma48interface of the earlier layout); the pivots taken go to
  // ps. With reuse, the saved pivots of ps are tried first, in order; those before handed.first_step are taken
  // already, rows and cols holding the simulated elimination after them. Returns the columns without a pivot.
  std::int32_t run(FArray<rowvec_p, 1>& rows, FArray<ivec_p, 1>& cols, std::int32_t m, std::int32_t n,
                   FArrayView<std::int32_t, 1> ip, FArrayView<std::int32_t, 1> iq, std::int32_t& np, pivot_save& ps,
                   std::int32_t iblock, float reuse_u, bool reuse, const handed_state& handed);
  // Whether every saved pivot was taken (after a run with reuse).
  bool reused_all() const { return reusing_; }
  std::int32_t singular_j() const { return singular_j_; }
  std::int32_t nto_sing() const { return nto_sing_; }

  // Works out a set of linearly dependent columns of a block found numerically singular: the first column without
  // a pivot and the pivots before it are eliminated again, that column first, until the set stops shrinking.
  void analyse_singularity(const BlockInput& in, pivot_save& ps, FArray<std::int32_t, 1>& lindepj);

 private:
  void allocate_flags(std::int32_t m, std::int32_t n);
  void release_flags();
  void take_out_of_queue(std::int32_t j);
  void put_in_known(std::int32_t j);
  void put_in_aux(std::int32_t j);
  void cost_all_columns(FArray<rowvec_p, 1>& rows, FArray<ivec_p, 1>& cols);
  bool saved_pivot_holds(FArray<ivec_p, 1>& cols, const pivot_save& ps, std::int32_t iblock, std::int32_t k,
                         float reuse_u);
  void apply_pivot(std::int32_t p, std::int32_t q, FArray<rowvec_p, 1>& row_col_map, FArray<ivec_p, 1>& col_row_map,
                   ivec_p& fill_in, std::int32_t msize, std::vector<std::int32_t>& stash, std::int32_t& ncol_dense,
                   std::int32_t& nrow_dense, float eps_col, FArrayView<std::int32_t, 1> ip,
                   FArrayView<std::int32_t, 1> iq);
  void screen_dense_columns(const std::vector<std::int32_t>& col_to_screen, float thresh, std::int32_t mat_size,
                            FArray<ivec_p, 1>& col_row_map, FArray<rowvec_p, 1>& row_col_map,
                            std::int32_t& ncol_dense, std::int32_t& nrow_dense, FArrayView<std::int32_t, 1> ip,
                            FArrayView<std::int32_t, 1> iq);

  const search_settings& settings_;
  const float u_;
  used_flags used_;
  row_weights weights_;  // of the block's rows while a pass works on them
  FArray<cost_node, 1> piv_costs_;
  // Per column: the queue holding it and the arrival number of its entry in the known costs (0 when not there).
  std::vector<std::int8_t> queue_of_;
  std::vector<std::uint32_t> ticket_;
  std::uint32_t arrivals_ = 0;
  CandidateQueue known_queue_;
  CountQueue aux_queue_;
  // While saved pivots are taken (and in the singularity analysis) no column costs are kept.
  bool reusing_ = false;
  std::int32_t singular_j_ = 0;  // first column found without a pivot
  std::int32_t nto_sing_ = 0;    // pivots taken before it
};

void Search::allocate_flags(std::int32_t m, std::int32_t n) {
  try {
    used_.row.allocate(std::max(m, 1));
    used_.col.allocate(std::max(n, 1));
    queue_of_.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, in_none);
    ticket_.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MA50_FLO");
  }
  used_.row.fill(false);
  used_.col.fill(false);
}

void Search::release_flags() {
  used_.row.deallocate();
  used_.col.deallocate();
}

void Search::take_out_of_queue(std::int32_t j) {
  auto& where = queue_of_[static_cast<std::size_t>(j)];
  if (where == in_known) known_queue_.left();
  if (where == in_aux) aux_queue_.remove(j);
  where = in_none;
  ticket_[static_cast<std::size_t>(j)] = 0;
}

void Search::put_in_known(std::int32_t j) {
  const auto k = static_cast<std::size_t>(j);
  if (arrivals_ >= probes.arrival_limit) arrivals_ = known_queue_.renumber(ticket_);
  ticket_[k] = ++arrivals_;
  queue_of_[k] = in_known;
  known_queue_.push(at(piv_costs_, j).cost, j, arrivals_, ticket_);
}

// Column j joins the touched columns at the end of those of its entry count.
void Search::put_in_aux(std::int32_t j) {
  const auto k = static_cast<std::size_t>(j);
  ticket_[k] = 0;
  queue_of_[k] = in_aux;
  aux_queue_.push(at(piv_costs_, j).cost, j);
}

// Costs every column not yet used into its node and puts the column into the known costs' queue. Into an empty
// queue whose arrival numbers last, the columns are ordered once all are in.
void Search::cost_all_columns(FArray<rowvec_p, 1>& rows, FArray<ivec_p, 1>& cols) {
  const bool at_once = known_queue_.empty() && arrivals_ + static_cast<std::uint64_t>(cols.size()) < probes.arrival_limit;
  for (std::int32_t j = 1; j <= cols.size(); ++j) {
    if (used_.col(j)) continue;
    std::int32_t prow = 0;
    current_cost(cols(j), rows, weights_, piv_costs_(j).cost, settings_.treat_as_zero, u_, prow);
    if (!at_once) {
      put_in_known(j);
      continue;
    }
    const auto k = static_cast<std::size_t>(j);
    ticket_[k] = ++arrivals_;
    queue_of_[k] = in_known;
    known_queue_.append(piv_costs_(j).cost, j, arrivals_);
  }
  if (at_once) known_queue_.order();
}

// Gives ps arrays of length n when fresh or when it has none of that length.
void prepare_saved_pivots(pivot_save& ps, std::int32_t n, bool fresh) {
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
bool Search::saved_pivot_holds(FArray<ivec_p, 1>& cols, const pivot_save& ps, std::int32_t iblock, std::int32_t k,
                               float reuse_u) {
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
  if (r < 1 || r > used_.row.size() || c < 1 || c > cols.size() || used_.row(r) || used_.col(c))
    return refuse("    The pivot column was marked as dense and filtered");
  ivec_p& col = cols(c);
  const float mx = get_maxent(col);
  if (mx == 0.0F) return false;
  const bool has_fill = col.aug.ipow >= 0;
  float value = 0.0F;
  bool found = false;
  if (const std::int32_t pos = find_in_ordered_row(used_, r, std::as_const(col.base.ivec).view(), 1, col.base.vec_len)) {
    value = col.base.rvec(pos);
    found = true;
  } else if (has_fill) {
    if (const std::int32_t pa = find_in_ordered_row(used_, r, std::as_const(col.aug.ivec).view(), 1, col.aug.vec_len)) {
      value = col.aug.rvec(pa);
      found = true;
    }
  }
  if (!found) {
    if (has_fill) return unstable(0.0F);
    return refuse("    The pivot element is not part of the matrix anymore");
  }
  const float ratio = std::fabs(value) / mx;
  if (ratio < reuse_u) return unstable(ratio);
  return true;
}

// Moves each listed column not yet used to the trailing full part when its entry count c over max(mat_size, 1)
// exceeds thresh and c > 249 or thresh < 0, while fewer than max_col_dense columns have moved.
void Search::screen_dense_columns(const std::vector<std::int32_t>& col_to_screen,
                                  float thresh,
                                  std::int32_t mat_size,
                                  FArray<ivec_p, 1>& col_row_map,
                                  FArray<rowvec_p, 1>& row_col_map,
                                  std::int32_t& ncol_dense,
                                  std::int32_t& nrow_dense,
                                  FArrayView<std::int32_t, 1> ip,
                                  FArrayView<std::int32_t, 1> iq) {
  const auto n = static_cast<std::int32_t>(col_row_map.size());
  const auto m = static_cast<std::int32_t>(row_col_map.size());
  const float size = static_cast<float>(std::max(mat_size, 1));
  for (const std::int32_t j : col_to_screen) {
    if (ncol_dense >= settings_.max_col_dense) break;
    if (at(used_.col, j)) continue;
    ivec_p& col = at(col_row_map, j);
    const std::int32_t c = col.nelement;
    if (!((c > 249 || thresh < 0.0F) && static_cast<float>(c) / size > thresh)) continue;
    iq(n - ncol_dense) = j;
    ++ncol_dense;
    merge_col_val_vec(used_, col);
    for (std::int32_t k = 1; k <= col.base.vec_len; ++k) {
      const std::int32_t i = col.base.ivec(k);
      if (at(used_.row, i)) continue;
      rowvec_p& row = at(row_col_map, i);
      row.nelement -= 1;
      row.nscreened_rows += 1.0F;
      weights_.reweigh(row_col_map, i);
      if (row.nelement == 0) {
        at(used_.row, i) = true;
        ip(i) = m - nrow_dense;
        ++nrow_dense;
        release_row(row);
      }
    }
    at(used_.col, j) = true;
    release_col(col);
  }
}

// One elimination step with pivot (p, q); msize is the size of the remaining matrix. stash receives the pivot
// row's columns.
void Search::apply_pivot(std::int32_t p,
                         std::int32_t q,
                         FArray<rowvec_p, 1>& row_col_map,
                         FArray<ivec_p, 1>& col_row_map,
                         ivec_p& fill_in,
                         std::int32_t msize,
                         std::vector<std::int32_t>& stash,
                         std::int32_t& ncol_dense,
                         std::int32_t& nrow_dense,
                         float eps_col,
                         FArrayView<std::int32_t, 1> ip,
                         FArrayView<std::int32_t, 1> iq) {
  ivec_p& colq = at(col_row_map, q);
  rowvec_p& rowp = at(row_col_map, p);
  merge_col_val_vec(used_, colq);
  filter_row_col(used_, rowp);

  const std::int32_t nadd = rowp.vec_len;
  const std::int32_t* const qrows = colq.base.ivec.data() - 1;
  rowvec_p* const rows = row_col_map.data() - 1;
  for (std::int32_t k = 1; k <= colq.base.vec_len; ++k) {
    if (k + 4 <= colq.base.vec_len) __builtin_prefetch(&rows[qrows[k + 4]]);
    const std::int32_t i = qrows[k];
    if (i == p) continue;
    rowvec_p& row = rows[i];
    if (!row_has_room(row, nadd)) resize_row_vec(used_, row, nadd);
    row.nelement -= 1;
    if (rowp.nscreened_rows > 0.0F)
      row.nscreened_rows = std::min(static_cast<float>(ncol_dense), row.nscreened_rows + eps_col * rowp.nscreened_rows);
    weights_.reweigh(row_col_map, i);
  }
  const std::int32_t piv_pos = position_in(colq.base, p);
  at(used_.row, p) = true;
  at(used_.col, q) = true;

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
    apply_pivot_to_col(used_, p, cols[j], colq, row_col_map, weights_, fill_in, j, piv_pos, settings_.treat_as_zero);
  }
  // The screening (eps_col is not below 0 here) moves only columns of more than 249 entries: without one among the
  // pivot row's columns it is left out.
  bool any_long = reusing_;
  if (!reusing_) {
    for (const std::int32_t j : stash) {
      take_out_of_queue(j);
      if (j == q) continue;
      const std::int32_t count = at(col_row_map, j).nelement;
      any_long = any_long || count > 249;
      at(piv_costs_, j).cost = static_cast<float>(count);
      put_in_aux(j);
    }
  }
  if (any_long) screen_dense_columns(stash, eps_col, msize, col_row_map, row_col_map, ncol_dense, nrow_dense, ip, iq);
  release_col(colq);
  release_row(rowp);
}

std::int32_t Search::run(FArray<rowvec_p, 1>& row_col_map,
                         FArray<ivec_p, 1>& col_row_map,
                         std::int32_t m,
                         std::int32_t n,
                         FArrayView<std::int32_t, 1> ip,
                         FArrayView<std::int32_t, 1> iq,
                         std::int32_t& np,
                         pivot_save& ps,
                         std::int32_t iblock,
                         float reuse_u,
                         bool reuse,
                         const handed_state& handed) {
  static constexpr std::string_view me = "MA50_FLO";
  reusing_ = reuse;
  ivec_p fill_in;
  std::vector<std::int32_t> stash;
  std::vector<std::int32_t> held;  // the columns a step looked at, back into the known costs' queue after it
  allocate_flags(m, n);
  known_queue_.clear();
  // What the search keeps (the rows' weights, the column costs and their queues) is set up when it starts: at
  // once, or at the first refused saved pivot. Taking saved pivots reads none of it; the weights are a function of
  // the rows' records, so setting them late gives the values that keeping them up to date would have.
  auto start_search = [&] {
    weights_.set_from(row_col_map);
    try {
      piv_costs_.allocate(std::max(n, 1));
      aux_queue_.allocate(n, m);
    } catch (const std::bad_alloc&) {
      lu_alloc::failed(me);
    }
    cost_all_columns(row_col_map, col_row_map);
  };
  const float eps_col = std::min(std::max(settings_.eps_col, 0.0F), 1.0F);
  if (!reusing_) start_search();

  for (std::int32_t i = 1; i <= m; ++i) ip(i) = 0;
  for (std::int32_t j = 1; j <= n; ++j) iq(j) = 0;
  np = 0;
  std::int32_t nnum_sing = 0;
  std::int32_t ncol_dense = 0, nrow_dense = 0;
  prepare_saved_pivots(ps, n, !reusing_);

  auto take_pivot = [&](std::int32_t row, std::int32_t col, std::int32_t k) {
    ++np;
    iq(np) = col;
    ip(row) = np;
    ps.jpiv(np) = col;
    ps.ipiv(np) = row;
    apply_pivot(row, col, row_col_map, col_row_map, fill_in, m - k, stash, ncol_dense, nrow_dense, eps_col, ip, iq);
  };

  for (std::int32_t k = 1; k < handed.first_step; ++k) {
    ++np;
    iq(np) = ps.jpiv(k);
    ip(ps.ipiv(k)) = np;
    used_.row(ps.ipiv(k)) = true;
    used_.col(ps.jpiv(k)) = true;
  }
  for (const std::int32_t j : handed.moved_cols) {
    iq(n - ncol_dense) = j;
    ++ncol_dense;
    used_.col(j) = true;
  }
  for (const std::int32_t i : handed.emptied_rows) {
    used_.row(i) = true;
    ip(i) = m - nrow_dense;
    ++nrow_dense;
  }

  const std::int32_t max_search = settings_.max_search;
  for (std::int32_t k = handed.first_step; k <= m; ++k) {
    if (reusing_ && k <= ps.nselect) {
      if (saved_pivot_holds(col_row_map, ps, iblock, k, reuse_u)) {
        take_pivot(ps.ipiv(k), ps.jpiv(k), k);
        if (np + ncol_dense == n) break;
        continue;
      }
      if (probes.on_refusal) probes.on_refusal(k, row_col_map, col_row_map, used_);
      reusing_ = false;
      start_search();
    }

    // Normal search: a few of the cheapest known columns, then touched columns that may still beat the best.
    float best = std::numeric_limits<float>::max();
    std::int32_t choice = 0, choice_row = 0;
    held.clear();
    const float limit_known = static_cast<float>(k) * (0.1F * static_cast<float>(max_search)) / static_cast<float>(m);
    std::int32_t taken = 0;
    while (static_cast<float>(taken) < limit_known) {
      const CandidateQueue::Entry* top = known_queue_.top(ticket_);
      if (top == nullptr) break;
      const std::int32_t j = top->column;
      cost_node* node = &at(piv_costs_, j);
      take_out_of_queue(j);
      if (at(used_.col, j)) continue;  // a stale node: dropped
      ++taken;
      if (best > static_cast<float>(at(col_row_map, j).nelement - 2)) {
        std::int32_t prow = 0;
        current_cost(at(col_row_map, j), row_col_map, weights_, node->cost, settings_.treat_as_zero, u_, prow);
        if (node->cost < best) {
          best = node->cost;
          choice = j;
          choice_row = prow;
        }
      }
      held.push_back(j);
    }
    const float limit_aux = static_cast<float>(max_search) * static_cast<float>(k) / static_cast<float>(m);
    taken = 0;
    while (static_cast<float>(taken) < limit_aux) {
      std::int32_t j = 0;
      float key = 0.0F;
      if (!aux_queue_.first(j, key) || key - 2.0F > best) break;
      cost_node* node = &at(piv_costs_, j);
      take_out_of_queue(j);
      if (at(used_.col, j)) continue;
      ++taken;
      std::int32_t prow = 0;
      current_cost(at(col_row_map, j), row_col_map, weights_, node->cost, settings_.treat_as_zero, u_, prow);
      if (node->cost < best) {
        best = node->cost;
        choice = j;
        choice_row = prow;
      }
      held.push_back(j);
    }

    if (choice == 0) break;
    if (choice_row != 0) {
      take_pivot(choice_row, choice, k);
      // The columns looked at go back in the order they were looked at, after the pivot: no other column joins
      // the known costs meanwhile, and those the pivot took out (its own, and its row's, now among the touched
      // columns) would have left them again at once.
      for (const std::int32_t j : held)
        if (j != choice && queue_of_[static_cast<std::size_t>(j)] == in_none) put_in_known(j);
      if (np + ncol_dense == n) break;
    } else {
      for (const std::int32_t j : held) put_in_known(j);
      // Numerically zero: moved to the trailing part.
      ++nnum_sing;
      if (nnum_sing == 1) {
        singular_j_ = choice;
        nto_sing_ = k - 1;
      }
      screen_dense_columns({choice}, -1.0F, m - k, col_row_map, row_col_map, ncol_dense, nrow_dense, ip, iq);
    }
  }

  ps.nselect = np;
  std::int32_t pos = np;
  for (std::int32_t j = 1; j <= n; ++j)
    if (!used_.col(j)) iq(++pos) = j;
  pos = np;
  for (std::int32_t i = 1; i <= m; ++i)
    if (!used_.row(i)) ip(i) = ++pos;
  known_queue_.clear();
  aux_queue_.release();
  queue_of_.clear();
  ticket_.clear();
  release_flags();
  return nnum_sing;
}

void Search::analyse_singularity(const BlockInput& in, pivot_save& ps, FArray<std::int32_t, 1>& lindepj) {
  say("Found numerical singularity in model. Starting the analysis:");
  const std::int32_t m = in.m, n = in.n;
  FArray<std::int32_t, 1> ip_work, iq_work;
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
    weights_.set_from(rows);
    reusing_ = true;  // no column costs in this pass
    allocate_flags(m, n);
    ivec_p fill_in;
    ip_work.fill(0);
    iq_work.fill(0);
    std::int32_t ncol_dense = 0, nrow_dense = 0;

    std::vector<std::int32_t> pass{singular_j_};
    for (std::int32_t k = 1; k <= nto_sing_; ++k) pass.push_back(ps.jpiv(k));
    std::vector<bool> in_pass(static_cast<std::size_t>(n) + 1, false);
    for (const std::int32_t c : pass) in_pass[static_cast<std::size_t>(c)] = true;
    std::vector<std::int32_t> others;
    for (std::int32_t j = 1; j <= n; ++j)
      if (!in_pass[static_cast<std::size_t>(j)]) others.push_back(j);
    screen_dense_columns(others, 0.0F, m - (nto_sing_ + 1), cols, rows, ncol_dense, nrow_dense, ip_work.view(),
                         iq_work.view());
    for (std::int32_t j = 1; j <= n; ++j)
      if (!used_.col(j)) merge_col_val_vec(used_, cols(j));
    for (std::int32_t i = 1; i <= m; ++i)
      if (!used_.row(i)) filter_row_col(used_, rows(i));

    // Columns of the pass scaled to largest absolute value 1; a zero column is dependent by itself.
    bool dependency = false;
    for (const std::int32_t c : pass) {
      ivec_p& col = cols(c);
      const float mx = get_maxent(col);
      if (mx == 0.0F) {
        ps.jpiv(1) = c;
        singular_j_ = c;
        nto_sing_ = 0;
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
        current_cost(cols(c), rows, weights_, cost, 1.0E-5F, u_, prow);
        if (prow == 0) {
          nto_sing_ = eliminated;
          singular_j_ = c;
          dependency = true;
          break;
        }
        ++eliminated;
        ps.jpiv(eliminated) = c;
        ps.ipiv(eliminated) = prow;
        apply_pivot(prow, c, rows, cols, fill_in, m - eliminated, stash, ncol_dense, nrow_dense, 1.1F,
                    ip_work.view(), iq_work.view());
      }
    }
    // The saved pivots now hold the analysis' eliminations, not the search's.
    reusing_ = false;
    release_flags();

    std::vector<std::int32_t> result;
    if (dependency && r >= nto_sing_) {
      say("Fully analysed singularity. Please see below for involved components.");
      result.push_back(singular_j_);
      for (std::int32_t k = 1; k <= nto_sing_; ++k) result.push_back(ps.jpiv(k));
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

// A fill-in the replay's elimination stored: row `row` of column `col` at step `step`.
struct fill_event {
  std::int32_t step, col, row;
};

// Room for elements that are written before they are read: grown, never shrunk, new elements left unset.
template <typename T>
struct room {
  std::unique_ptr<T[]> p;
  std::size_t n = 0;
  T* data() { return p.get(); }
  std::size_t size() const { return n; }
  T& operator[](std::size_t i) { return p[i]; }
  // At least `size` elements, the first `kept` of them as they were.
  void grow(std::size_t size, std::size_t kept = 0) {
    if (size <= n) return;
    auto q = std::make_unique_for_overwrite<T[]>(size);
    if (kept > 0) std::copy_n(p.get(), std::min(kept, n), q.get());
    p = std::move(q);
    n = size;
  }
};

// The replay's work arrays, one set a thread, kept from block to block and given back when the analysis ends.
struct replay_work {
  std::vector<std::int32_t> step_of_row, step_of_col, mark, heap;
  std::vector<std::uint64_t> step_bits, step_words;  // the pending steps past four: a bit a step, a bit a word
  room<std::int32_t> pattern, lrow;
  room<std::int64_t> lstart;
  room<float> x, lval, pivot_value;
  room<char> in_aug;  // in_aug[i]: row i's entry of the column at hand is in its fill-in list
  std::vector<fill_event> fills;
  std::int32_t stamp = 0;  // the last mark given: the marks kept from earlier blocks are at most this
};
replay_work& work_of_thread() {
  thread_local replay_work w;
  return w;
}

}  // namespace

void release_work() noexcept { work_of_thread() = replay_work{}; }

namespace {

// What the column-wise replay of a block's saved pivots came to.
struct replay_outcome {
  bool all = false;     // every saved pivot holds: the orders are set
  handed_state handed;  // else, when its first step is at least 2: the search's state before it
};

// The saved pivots of a block taken again on its new values column by column: when its pivot comes, a column is
// eliminated by the earlier pivots whose rows it holds, in their order, with each earlier pivot column as it stood
// when it was taken. Every entry so gets the updates of the search's simulated elimination in the same order and
// arithmetic, the same fill-ins are kept and dropped, and each saved pivot meets the same test on the same values;
// the simulation's row lists, list merges and queues are left out. That suffices while the simulation takes every
// saved pivot and moves no column to the full part: then the orders are the search's and `all` is set.
// When a saved pivot fails the test, the state the simulation would have before that step is built instead (each
// column's main and fill-in lists as its merges leave them, each row's columns in the order the elimination gave
// them) and handed to the search, which tests that pivot itself, reports what it refuses and goes on from there.
// So is the state after the last saved pivot when every one holds but the screening moves a column that has none.
// Anything else (a NaN, a column listing a row twice, saved pivots that do not fit the block) returns nothing
// before the orders are touched, and the search replays the block itself.
replay_outcome replay_saved_pivots(const search_settings& settings, const pivot_save& ps, const block_entries& block,
                                   const std::vector<std::int32_t>& starts, float reuse_u, const block_orders& out,
                                   FArray<rowvec_p, 1>& rows, FArray<ivec_p, 1>& cols) {
  static constexpr std::string_view me = "MA50_FLO";
  const std::int32_t m = block.m, n = block.n, ne = block.ne, ns = ps.nselect;
  if (ns < 0 || ns > std::min(m, n) || !ps.ipiv.allocated() || ps.ipiv.size() != n || !ps.jpiv.allocated() ||
      ps.jpiv.size() != n)
    return {};
  // The block's entries and the saved pivots indexed through one pointer each.
  const lu_work::Line<const std::int32_t> irn = block.irn, ipiv = ps.ipiv.view(), jpiv = ps.jpiv.view();
  const lu_work::Line<const float> val = block.a;
  const float eps = settings.treat_as_zero;
  const float eps_col = std::min(std::max(settings.eps_col, 0.0F), 1.0F);
  const bool screening = settings.max_col_dense > 0;
  // The work arrays, kept across the blocks of an analysis (their room, not their contents: each is set afresh).
  replay_work& w = work_of_thread();
  std::vector<std::int32_t>&step_of_row = w.step_of_row, &step_of_col = w.step_of_col, &mark = w.mark,
                            &heap = w.heap;
  std::vector<std::uint64_t>&step_bits = w.step_bits, &step_words = w.step_words;
  room<std::int32_t>&pattern = w.pattern, &lrow = w.lrow;
  room<std::int64_t>& lstart = w.lstart;
  room<float>&x = w.x, &lval = w.lval, &pivot_value = w.pivot_value;
  room<char>& in_aug = w.in_aug;
  std::vector<fill_event>& fills = w.fills;
  // Only what is read before it is written is cleared: the step maps and the pending steps' bits. A row's value,
  // its fill-in flag and its slot among the rows at hand are written when it is marked, an L column and its pivot
  // when its step holds; the marks go on from the last block's (cleared when they grow), so none left is live.
  try {
    step_of_row.assign(static_cast<std::size_t>(m) + 1, 0);
    step_of_col.assign(static_cast<std::size_t>(n) + 1, 0);
    if (mark.size() < static_cast<std::size_t>(m) + 1 ||
        w.stamp > std::numeric_limits<std::int32_t>::max() - 2 * n - ns - 2) {
      mark.assign(std::max(mark.size(), static_cast<std::size_t>(m) + 1), 0);
      w.stamp = 0;
    }
    in_aug.grow(static_cast<std::size_t>(m) + 1);
    x.grow(static_cast<std::size_t>(m) + 1);
    pattern.grow(static_cast<std::size_t>(m) + 1);
    heap.assign(4, 0);
    step_bits.assign(static_cast<std::size_t>(ns) / 64 + 1, 0);
    step_words.assign(static_cast<std::size_t>(ns) / 4096 + 1, 0);
    lstart.grow(static_cast<std::size_t>(ns) + 2);
    lstart[1] = 0;
    pivot_value.grow(static_cast<std::size_t>(ns) + 1);
    lrow.grow(static_cast<std::size_t>(ne) + 1);
    lval.grow(static_cast<std::size_t>(ne) + 1);
    fills.clear();
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(me);
  }
  // Each saved pivot in a row and a column of its own: without moved columns those are the unused ones.
  for (std::int32_t k = 1; k <= ns; ++k) {
    const std::int32_t r = ipiv(k), c = jpiv(k);
    if (r < 1 || r > m || c < 1 || c > n || step_of_row[static_cast<std::size_t>(r)] != 0 ||
        step_of_col[static_cast<std::size_t>(c)] != 0)
      return {};
    step_of_row[static_cast<std::size_t>(r)] = k;
    step_of_col[static_cast<std::size_t>(c)] = k;
  }
  auto first_of = [&](std::int32_t c) { return starts[static_cast<std::size_t>(c - 1)]; };
  auto end_of = [&](std::int32_t c) { return c < n ? starts[static_cast<std::size_t>(c)] : ne + 1; };
  std::int32_t stamp = w.stamp;  // mark(i) == stamp: row i is a live entry of the column at hand
  // The column at hand as the search's lists would hold it: entries in the main list (live, or of rows pivoted
  // since its last merge, whose slots hold 0), live entries in the fill-in list, and whether that list exists.
  std::int32_t count = 0, base_len = 0, n_aug = 0;
  bool aug_exists = false;
  // Column c eliminated by the pivots of steps below `limit` that reach it; false when it lists a row twice.
  // When the screening would move it to the full part after one of them (its entries over the rows left above
  // the filter, and more than 249), the elimination stops there and screened_after is that step (else 0).
  std::int32_t screened_after = 0;
  // The rows of the column at hand, in the order they came: pattern[0 .. npat). Each row comes once a column, so m
  // slots hold them; the pending steps are each saved step at most once.
  std::size_t npat = 0;
  auto at_hand = [&] { return std::span<const std::int32_t>(pattern.data(), npat); };
  auto eliminate = [&](std::int32_t c, std::int32_t limit) {
    screened_after = 0;
    const std::int32_t live = ++stamp;
    w.stamp = live;
    // The arrays through plain pointers and the counts in locals (the captures are references).
    std::int32_t* const mk = mark.data();
    char* const aug = in_aug.data();
    float* const xv = x.data();
    const std::int32_t* const srow = step_of_row.data();
    const std::int64_t* const lst = lstart.data();
    const float* const pv = pivot_value.data();
    std::int32_t* const pat = pattern.data();
    std::int32_t* const hp = heap.data();
    std::uint64_t* const bits = step_bits.data();
    std::uint64_t* const words = step_words.data();
    // The pending steps, each once, taken least first: up to four in falling order (the least last), more as bits
    // (a step's bit, and its word's bit among the words), found from the last step taken: a step reached comes
    // later than the one whose L column reached it.
    std::size_t np_ = 0, nh = 0;
    bool as_bits = false;
    std::int32_t from = 0;  // no pending step below it
    auto set_bit = [&](std::int32_t s) {
      const auto u = static_cast<std::uint32_t>(s);
      bits[u >> 6] |= std::uint64_t{1} << (u & 63);
      words[u >> 12] |= std::uint64_t{1} << ((u >> 6) & 63);
      from = std::min(from, s);
    };
    auto reach = [&](std::int32_t i) {
      const std::int32_t s = srow[i];
      if (s <= 0 || s >= limit) return;
      if (!as_bits && nh < 4) {
        std::size_t j = nh++;
        for (; j > 0 && hp[j - 1] < s; --j) hp[j] = hp[j - 1];
        hp[j] = s;
        return;
      }
      if (!as_bits) {
        from = s;
        for (std::size_t j = 0; j < nh; ++j) set_bit(hp[j]);
        as_bits = true;
      }
      set_bit(s);
      ++nh;
    };
    // The least pending step, taken out.
    auto next_step = [&]() -> std::int32_t {
      if (!as_bits) return hp[--nh];
      --nh;
      auto w = static_cast<std::uint32_t>(from) >> 6;
      std::uint64_t word = bits[w] & (~std::uint64_t{0} << (static_cast<std::uint32_t>(from) & 63));
      if (word == 0) {
        std::uint32_t g = w >> 6;
        std::uint64_t group = words[g] & (((w & 63) == 63) ? 0 : ~std::uint64_t{0} << ((w & 63) + 1));
        while (group == 0) group = words[++g];
        w = (g << 6) | static_cast<std::uint32_t>(std::countr_zero(group));
        word = bits[w];
      }
      const auto b = static_cast<std::uint32_t>(std::countr_zero(word));
      bits[w] = word & ~(std::uint64_t{1} << b);
      if (bits[w] == 0) words[w >> 6] &= ~(std::uint64_t{1} << (w & 63));
      from = static_cast<std::int32_t>((w << 6) | b) + 1;
      return from - 1;
    };
    const std::int32_t first = first_of(c), end = end_of(c);
    for (std::int32_t p = first; p < end; ++p) {
      const std::int32_t i = irn(p);
      if (mk[i] == live) {
        while (nh > 0) next_step();
        return false;
      }
      mk[i] = live;
      aug[i] = 0;
      xv[i] = val(p);
      pat[np_++] = i;
      reach(i);
    }
    std::int32_t cnt = end - first, base = cnt, naug = 0;
    bool has_aug = false;
    auto leave = [&] {
      while (nh > 0) next_step();  // the bits of steps left pending cleared
      npat = np_;
      count = cnt;
      base_len = base;
      n_aug = naug;
      aug_exists = has_aug;
    };
    while (nh > 0) {
      const std::int32_t t = next_step();
      const std::int32_t p = ipiv(t);
      const float f = xv[p] / pv[t];
      --cnt;
      if (aug[p] != 0) --naug;
      std::int32_t nfill = 0;
      // A multiplier below the drop tolerance changes nothing but the pivot row's entry.
      if (!(std::fabs(f) < eps)) {
        const std::int32_t* const lr = lrow.data();
        const float* const lv = lval.data();
        const auto e1 = static_cast<std::size_t>(lst[t + 1]);
        for (auto e = static_cast<std::size_t>(lst[t]); e < e1; ++e) {
          const std::int32_t i = lr[e];
          const float value = -f * lv[e];
          if (mk[i] == live) {
            xv[i] += value;
          } else if (std::fabs(value) > eps) {
            mk[i] = live;
            aug[i] = 1;
            xv[i] = value;
            pat[np_++] = i;
            fills.push_back({t, c, i});
            ++nfill;
            reach(i);
          }
        }
      }
      mk[p] = 0;
      if (nfill > 0) {
        cnt += nfill;
        naug += nfill;
        has_aug = true;
        // The search folds the fill-in list into the main list once it outgrows a tenth of it.
        if (naug > 20 && (base == 0 || static_cast<float>(naug) / static_cast<float>(base) > 0.1F)) {
          std::size_t kept = 0;
          for (std::size_t q = 0; q < np_; ++q) {
            const std::int32_t i = pat[q];
            if (mk[i] != live) continue;
            aug[i] = 0;
            pat[kept++] = i;
          }
          np_ = kept;
          base = cnt;
          naug = 0;
          has_aug = false;
        }
      }
      if (screening && cnt > 249 && static_cast<float>(cnt) / static_cast<float>(std::max(m - t, 1)) > eps_col) {
        screened_after = t;
        leave();
        return true;
      }
    }
    leave();
    return true;
  };

  // The search's column c from the column at hand; false on a NaN.
  auto build_column = [&](std::int32_t c) {
    ivec_p& col = cols(c);
    // The largest magnitude as the search would find it: the live entries' (the other slots hold 0), which are
    // those of the lists.
    float mx = 0.0F;
    bool nan = false;
    // The list of `len` entries, its rows sorted; false when the column at hand has another number of them.
    auto put = [&](ind_val& list, bool aug, std::int32_t len) {
      allocate_list(list, len, me);
      std::int32_t* const rows_of = list.ivec.data();
      std::int32_t k = 0;
      for (const std::int32_t i : at_hand()) {
        const bool live = mark[static_cast<std::size_t>(i)] == stamp;
        if (in_aug[static_cast<std::size_t>(i)] != (aug ? 1 : 0) || !(live || !aug)) continue;
        if (k < len) rows_of[k] = i;
        ++k;
      }
      if (k != len) return false;
      std::sort(rows_of, rows_of + len);
      float* const values = list.rvec.data();
      for (std::int32_t q = 0; q < len; ++q) {
        const auto i = static_cast<std::size_t>(rows_of[q]);
        const float v = mark[i] == stamp ? x[i] : 0.0F;
        values[q] = v;
        const float a = std::fabs(v);
        nan |= a != a;
        mx = a > mx ? a : mx;
      }
      list.vec_len = len;
      return true;
    };
    if (!put(col.base, false, base_len)) return false;
    if (aug_exists && !put(col.aug, true, n_aug)) return false;
    if (nan) return false;
    col.nelement = count;
    col.nelement_aug = n_aug;
    col.maxent = mx;
    col.max_known = true;
    col.nan_free = true;
    return true;
  };

  // The search's state before step k: the columns not yet pivoted eliminated by the steps before it, those the
  // screening moved to the full part with the rows it emptied, and every row's columns (its own in increasing
  // order, then those its fill-ins came to, in the order of the steps and within a step of the pivot row's
  // columns), its count and its weight from the moved columns. after_last: k is the step after the last saved
  // pivot, where the search ends.
  std::vector<std::int32_t> moved_rows_of, moved_start;  // the live rows of each moved column, ascending
  auto hand_off = [&](std::int32_t k, handed_state& handed, bool after_last) {
    try {
      rows.allocate(std::max(m, 0));
      cols.allocate(std::max(n, 0));
      std::int64_t live_entries = 0;
      std::vector<std::int32_t> moved_at(static_cast<std::size_t>(n) + 1, 0);
      std::vector<std::int32_t> moved_first(static_cast<std::size_t>(n) + 1, 0);
      std::int64_t moved = 0;
      moved_start.assign(1, 0);
      moved_rows_of.clear();
      for (std::int32_t c = 1; c <= n; ++c) {
        const std::int32_t s = step_of_col[static_cast<std::size_t>(c)];
        if (s != 0 && s < k) continue;
        if (!eliminate(c, k)) return false;
        if (screened_after > 0) {
          moved_at[static_cast<std::size_t>(c)] = screened_after;
          moved_first[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(moved_start.size()) - 1;
          const std::size_t from = moved_rows_of.size();
          for (const std::int32_t i : at_hand())
            if (mark[static_cast<std::size_t>(i)] == stamp) moved_rows_of.push_back(i);
          std::sort(moved_rows_of.begin() + static_cast<std::ptrdiff_t>(from), moved_rows_of.end());
          moved_start.push_back(static_cast<std::int32_t>(moved_rows_of.size()));
          ++moved;
          continue;
        }
        if (!build_column(c)) return false;
        live_entries += count;
      }
      if (moved > settings.max_col_dense) return false;
      // Each row's columns: its own ones from the block (ascending), then the columns of its fill-ins, linked in
      // the order they are placed.
      std::vector<std::int32_t> own_start(static_cast<std::size_t>(m) + 2, 0), own_cols(static_cast<std::size_t>(ne));
      for (std::int32_t p = 1; p <= ne; ++p) ++own_start[static_cast<std::size_t>(irn(p)) + 1];
      for (std::int32_t i = 1; i <= m; ++i) own_start[static_cast<std::size_t>(i) + 1] += own_start[static_cast<std::size_t>(i)];
      {
        std::vector<std::int32_t> at(own_start.begin(), own_start.end() - 1);
        for (std::int32_t c = 1; c <= n; ++c)
          for (std::int32_t p = first_of(c); p < end_of(c); ++p)
            own_cols[static_cast<std::size_t>(at[static_cast<std::size_t>(irn(p))]++)] = c;
      }
      std::vector<std::int32_t> fill_head(static_cast<std::size_t>(m) + 1, -1), fill_tail(static_cast<std::size_t>(m) + 1, -1);
      std::vector<std::int32_t> fill_next(fills.size(), -1), fill_col(fills.size(), 0);
      std::int32_t nlinked = 0;
      auto for_each_col = [&](std::int32_t i, auto&& f) {
        for (std::int32_t q = own_start[static_cast<std::size_t>(i)]; q < own_start[static_cast<std::size_t>(i) + 1]; ++q)
          f(own_cols[static_cast<std::size_t>(q)]);
        for (std::int32_t q = fill_head[static_cast<std::size_t>(i)]; q >= 0; q = fill_next[static_cast<std::size_t>(q)])
          f(fill_col[static_cast<std::size_t>(q)]);
      };
      // The fill-ins by step, each column's ones of a step together as the elimination made them.
      std::vector<fill_event> by_step(fills.size());
      {
        std::vector<std::size_t> at(static_cast<std::size_t>(k) + 1, 0);
        for (const fill_event& f : fills) ++at[static_cast<std::size_t>(f.step)];
        std::size_t sum = 0;
        for (auto& a : at) sum += std::exchange(a, sum);
        for (const fill_event& f : fills) by_step[at[static_cast<std::size_t>(f.step)]++] = f;
      }
      std::vector<char> moves_after(static_cast<std::size_t>(k) + 1, 0);
      for (std::int32_t c = 1; c <= n; ++c)
        if (moved_at[static_cast<std::size_t>(c)] > 0) moves_after[static_cast<std::size_t>(moved_at[static_cast<std::size_t>(c)])] = 1;
      // With moved columns, each row's count and weight follow the steps as the search keeps them.
      std::vector<std::int32_t> nel;
      std::vector<float> weight;
      std::vector<char> emptied;
      if (moved > 0) {
        nel.resize(static_cast<std::size_t>(m) + 1);
        for (std::int32_t i = 1; i <= m; ++i)
          nel[static_cast<std::size_t>(i)] = own_start[static_cast<std::size_t>(i) + 1] - own_start[static_cast<std::size_t>(i)];
        weight.assign(static_cast<std::size_t>(m) + 1, 0.0F);
        emptied.assign(static_cast<std::size_t>(m) + 1, 0);
      }
      auto unused_at = [&](std::int32_t c, std::int32_t t) {
        const std::int32_t sc = step_of_col[static_cast<std::size_t>(c)];
        const std::int32_t mc = moved_at[static_cast<std::size_t>(c)];
        return (sc == 0 || sc >= t) && (mc == 0 || mc >= t);
      };
      std::vector<std::int32_t> at_step(static_cast<std::size_t>(n) + 1, 0), first_event(static_cast<std::size_t>(n) + 1, 0);
      std::size_t e = 0;
      for (std::int32_t t = 1; t < k; ++t) {
        const std::int32_t p = ipiv(t), q = jpiv(t);
        if (moved > 0) {
          // The rows of the pivot column lose an entry; a weight from moved columns spreads along the pivot row.
          const float wp = weight[static_cast<std::size_t>(p)];
          const auto e1 = static_cast<std::size_t>(lstart[static_cast<std::size_t>(t) + 1]);
          for (auto l = static_cast<std::size_t>(lstart[static_cast<std::size_t>(t)]); l < e1; ++l) {
            const auto i = static_cast<std::size_t>(lrow[l]);
            if (lrow[l] == p) continue;
            nel[i] -= 1;
            if (wp > 0.0F)
              weight[i] = std::min(static_cast<float>(handed.moved_cols.size()), weight[i] + eps_col * wp);
          }
        }
        const std::size_t e0 = e;
        std::int32_t step_cols = 0;  // the columns this step's fill-ins went to
        while (e < by_step.size() && by_step[e].step == t) {
          const auto c = static_cast<std::size_t>(by_step[e].col);
          if (at_step[c] != t) {
            at_step[c] = t;
            first_event[c] = static_cast<std::int32_t>(e);
            ++step_cols;
          }
          ++e;
        }
        auto link = [&](std::int32_t c) {
          for (auto f = static_cast<std::size_t>(first_event[static_cast<std::size_t>(c)]); f < e && by_step[f].col == c; ++f) {
            const auto i = static_cast<std::size_t>(by_step[f].row);
            fill_col[static_cast<std::size_t>(nlinked)] = c;
            if (fill_tail[i] < 0) {
              fill_head[i] = nlinked;
            } else {
              fill_next[static_cast<std::size_t>(fill_tail[i])] = nlinked;
            }
            fill_tail[i] = nlinked++;
            if (moved > 0) nel[i] += 1;
          }
          at_step[static_cast<std::size_t>(c)] = 0;
        };
        if (step_cols == 1) {
          // One column: the pivot row holds it (its entry reached the column), so its order there decides nothing.
          link(by_step[e0].col);
        } else if (step_cols > 1) {
          for_each_col(p, [&](std::int32_t c) {
            if (at_step[static_cast<std::size_t>(c)] == t) link(c);
          });
        }
        if (moves_after[static_cast<std::size_t>(t)] != 0) {
          // The columns moved after this step, in the pivot row's order, and the rows they leave empty.
          for_each_col(p, [&](std::int32_t c) {
            if (c == q || moved_at[static_cast<std::size_t>(c)] != t) return;
            handed.moved_cols.push_back(c);
            const auto mf = static_cast<std::size_t>(moved_first[static_cast<std::size_t>(c)]);
            for (auto l = static_cast<std::size_t>(moved_start[mf]); l < static_cast<std::size_t>(moved_start[mf + 1]); ++l) {
              const auto i = static_cast<std::size_t>(moved_rows_of[l]);
              nel[i] -= 1;
              weight[i] += 1.0F;
              if (nel[i] == 0) {
                emptied[i] = 1;
                handed.emptied_rows.push_back(moved_rows_of[l]);
              }
            }
          });
        }
        // The search stops once every column is pivoted or moved (after the last saved pivot it stops there anyway).
        if (moved > 0 && t + static_cast<std::int64_t>(handed.moved_cols.size()) == n && !(after_last && t == k - 1))
          return false;
      }
      if (static_cast<std::size_t>(nlinked) != fills.size() || static_cast<std::int64_t>(handed.moved_cols.size()) != moved)
        return false;
      std::int64_t listed = 0;
      // A row's columns are distinct, so n slots hold them (more leaves the block to the search).
      std::vector<std::int32_t> list(static_cast<std::size_t>(n) + 1);
      std::int32_t* const listed_cols = list.data();
      for (std::int32_t i = 1; i <= m; ++i) {
        const std::int32_t s = step_of_row[static_cast<std::size_t>(i)];
        if ((s != 0 && s < k) || (moved > 0 && emptied[static_cast<std::size_t>(i)] != 0)) continue;
        std::int32_t kept = 0;
        for_each_col(i, [&](std::int32_t c) {
          if (!unused_at(c, k) || moved_at[static_cast<std::size_t>(c)] != 0) return;
          if (kept <= n) listed_cols[kept] = c;
          ++kept;
        });
        if (kept > n || (moved > 0 && nel[static_cast<std::size_t>(i)] != kept)) return false;
        rowvec_p& row = rows(i);
        allocate_row(row, kept, me);
        if (kept > 0) std::copy_n(listed_cols, kept, row.ivec.data());
        row.vec_len = kept;
        row.nelement = kept;
        row.nscreened_rows = moved > 0 ? weight[static_cast<std::size_t>(i)] : 0.0F;
        listed += kept;
      }
      handed.first_step = k;
      return listed == live_entries;
    } catch (const std::bad_alloc&) {
      lu_alloc::failed(me);
    }
  };

  try {
    for (std::int32_t k = 1; k <= ns; ++k) {
      const std::int32_t c = jpiv(k), r = ipiv(k);
      const std::size_t fills_before = fills.size();
      if (!eliminate(c, k)) return {};
      // The column's live entries go after lstart(k), where its L column goes when its pivot holds (the L
      // columns' room grows by doubling); their largest magnitude on the way.
      const auto from = static_cast<std::size_t>(lstart[static_cast<std::size_t>(k)]);
      if (from + npat > lrow.size()) {
        lrow.grow(std::max(2 * lrow.size(), from + npat), from);
        lval.grow(lrow.size(), from);
      }
      std::size_t len = from;
      float mx = 0.0F;
      bool nan = false;
      for (const std::int32_t i : at_hand()) {
        if (mark[static_cast<std::size_t>(i)] != stamp) continue;
        const float v = x[static_cast<std::size_t>(i)];
        lrow[len] = i;
        lval[len++] = v;
        const float a = std::fabs(v);
        nan |= a != a;
        mx = a > mx ? a : mx;
      }
      // Moved to the full part before its step, the saved pivot is refused.
      bool refused = screened_after > 0;
      if (nan && !refused) return {};
      refused = refused || mx == 0.0F || mark[static_cast<std::size_t>(r)] != stamp ||
                std::fabs(x[static_cast<std::size_t>(r)]) / mx < reuse_u;
      if (refused) {
        fills.resize(fills_before);
        handed_state handed;
        if (k > 1 && hand_off(k, handed, false)) return {false, std::move(handed)};
        rows.deallocate();
        cols.deallocate();
        return {};
      }
      pivot_value[static_cast<std::size_t>(k)] = x[static_cast<std::size_t>(r)];
      lstart[static_cast<std::size_t>(k) + 1] = static_cast<std::int64_t>(len);
    }
    // The columns without a saved pivot: whether the screening would move one. Then the search's state after the
    // last saved pivot is handed over as at a refusal: the search moves and empties what the screening did, and
    // ends there (no saved pivot is left, and it keeps no costs while it reuses).
    const std::size_t fills_before = fills.size();
    for (std::int32_t c = 1; c <= n; ++c) {
      if (step_of_col[static_cast<std::size_t>(c)] != 0) continue;
      if (!eliminate(c, ns + 1)) return {};
      if (screened_after == 0) continue;
      fills.resize(fills_before);
      handed_state handed;
      if (ns >= 1 && hand_off(ns + 1, handed, true)) return {false, std::move(handed)};
      rows.deallocate();
      cols.deallocate();
      return {};
    }
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(me);
  }

  // The orders as the search leaves them: the pivots, then the other columns and rows in increasing order.
  FArrayView<std::int32_t, 1> ip = out.ip, iq = out.iq;
  for (std::int32_t i = 1; i <= m; ++i) ip(i) = 0;
  for (std::int32_t j = 1; j <= n; ++j) iq(j) = 0;
  out.np = ns;
  for (std::int32_t k = 1; k <= ns; ++k) {
    iq(k) = jpiv(k);
    ip(ipiv(k)) = k;
  }
  std::int32_t pos = ns;
  for (std::int32_t j = 1; j <= n; ++j)
    if (step_of_col[static_cast<std::size_t>(j)] == 0) iq(++pos) = j;
  pos = ns;
  for (std::int32_t i = 1; i <= m; ++i)
    if (step_of_row[static_cast<std::size_t>(i)] == 0) ip(i) = ++pos;
  return {true, {}};
}

// A block whose columns each list a row once, as the search's lists need: where a column lists a row again, the
// later values are added into its first entry, as the whole-matrix analyse adds repeated entries. Empty when no
// column lists a row twice; else the summed entries and (in out.iq) their columns' starts.
struct summed_block {
  std::vector<std::int32_t> irn;
  std::vector<float> a;
};
summed_block sum_repeated_rows(const block_entries& block, const block_orders& out) {
  const std::int32_t m = block.m, n = block.n, ne = block.ne;
  const lu_work::Line<const std::int32_t> irn = block.irn;
  const lu_work::Line<std::int32_t> starts = out.iq;
  auto end_of = [&](std::int32_t j) { return j < n ? starts(j + 1) : ne + 1; };
  summed_block s;
  try {
    std::vector<std::int32_t> slot(static_cast<std::size_t>(std::max(m, 0)) + 1, 0);  // row's place in column j
    bool twice = false;
    for (std::int32_t j = 1; j <= n && !twice; ++j) {
      for (std::int32_t p = starts(j); p < end_of(j); ++p) {
        const std::int32_t i = irn(p);
        if (i < 1 || i > m) continue;
        if (slot[static_cast<std::size_t>(i)] == j) {
          twice = true;
          break;
        }
        slot[static_cast<std::size_t>(i)] = j;
      }
    }
    if (!twice) return s;
    std::fill(slot.begin(), slot.end(), 0);
    s.irn.reserve(static_cast<std::size_t>(ne));
    s.a.reserve(static_cast<std::size_t>(ne));
    std::vector<std::int32_t> new_starts(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t j = 1; j <= n; ++j) {
      const auto first = static_cast<std::int32_t>(s.irn.size());
      new_starts[static_cast<std::size_t>(j - 1)] = first + 1;
      for (std::int32_t p = starts(j); p < end_of(j); ++p) {
        const std::int32_t i = irn(p);
        const std::int32_t at = i >= 1 && i <= m ? slot[static_cast<std::size_t>(i)] : 0;
        if (at > first) {
          s.a[static_cast<std::size_t>(at - 1)] += block.a(p);
          continue;
        }
        s.irn.push_back(i);
        s.a.push_back(block.a(p));
        if (i >= 1 && i <= m) slot[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(s.irn.size());
      }
    }
    for (std::int32_t j = 1; j <= n; ++j) starts(j) = new_starts[static_cast<std::size_t>(j - 1)];
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MA48INTERFACE");
  }
  return s;
}

search_status run_block(const search_settings& settings,
                        kept_pivots& kept,
                        std::int32_t iblock,
                        const block_entries& block,
                        const block_orders& out,
                        bool reuse) {
  // The search then indexes the pivots of block iblock: no way on without them.
  if (!kept.blocks.allocated() || iblock < 1 || iblock > kept.blocks.size())
    termination::final_error_stop("MA50_FLO", "E-Block number outside the saved pivots", termination::prog_err_id);
  // The search's lists hold each row of a column once: a pivot row listed twice would be eliminated from its own
  // column's rows and leave the row counts wrong. Repeated rows are added up first, on every pass alike.
  if (const summed_block summed = block.rows_distinct ? summed_block{} : sum_repeated_rows(block, out);
      !summed.irn.empty()) {
    const auto ne_summed = static_cast<std::int32_t>(summed.irn.size());
    const block_entries once{block.m, block.n, ne_summed,
                             FArrayView<const float, 1>(summed.a.data(), {FBounds{1, ne_summed}}),
                             FArrayView<const std::int32_t, 1>(summed.irn.data(), {FBounds{1, ne_summed}}), block.u,
                             true};
    return run_block(settings, kept, iblock, once, out, reuse);
  }
  const std::int32_t m = block.m, n = block.n, ne = block.ne;
  std::vector<std::int32_t> starts;
  try {
    starts.assign(out.iq.data(), out.iq.data() + std::max(n, 0));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MA48INTERFACE");
  }
  const BlockInput input{m, n, ne, block.a, block.irn, FArrayView<const std::int32_t, 1>(starts.data(), {FBounds{1, n}})};
  const float u = std::isnan(block.u) ? 1.0F : std::min(std::max(block.u, 0.0F), 1.0F);
  if (kept.first_u < 0.0F) kept.first_u = u;
  pivot_save& ps = kept.blocks(iblock);
  Search search(settings, u);
  const float reuse_u = reuse_limit(settings, kept);
  std::int32_t nnum_sing = 0;
  bool reused_all = true;
  FArray<rowvec_p, 1> rows;
  FArray<ivec_p, 1> cols;
  const replay_outcome replayed =
      reuse && probes.replay ? replay_saved_pivots(settings, ps, block, starts, reuse_u, out, rows, cols)
                             : replay_outcome{};
  if (!replayed.all) {
    release_work();  // the search's lists take that room
    if (replayed.handed.first_step < 2) convert_classic(rows, cols, m, n, ne, block.irn, input.starts, block.a);
    nnum_sing = search.run(rows, cols, m, n, out.ip, out.iq, out.np, ps, iblock, reuse_u, reuse,
                           replayed.handed.first_step < 2 ? handed_state{} : replayed.handed);
    reused_all = search.reused_all();
  }
  rows.deallocate();
  cols.deallocate();

  FArrayView<std::int32_t, 1> info = out.info;
  for (std::int32_t k = 1; k <= 7; ++k) info(k) = 0;
  info(3) = ne;
  out.rinfo = 1.0E7F;
  info(5) = m - nnum_sing;
  info(7) = m - out.np;
  if (nnum_sing > 0) {
    info(1) = 1;
    if (!out.lindepj.allocated()) search.analyse_singularity(input, ps, out.lindepj);
  }
  return search_status{info(5), search.singular_j(), search.nto_sing(), reuse && reused_all, replayed.all,
                       replayed.all ? out.np : std::max(replayed.handed.first_step - 1, 0)};
}

}  // namespace

search_settings settings_from_options() {
  return search_settings{lu_max_search, lu_eps_col, lu_max_col_dense, lutreataszero, lu_reuse_u};
}

float reuse_limit(const search_settings& settings, const kept_pivots& kept) {
  return settings.reuse_u < 0.0F ? kept.first_u : settings.reuse_u;
}

search_status search_block(const search_settings& settings, kept_pivots& kept, std::int32_t iblock,
                           const block_entries& block, const block_orders& out) {
  return run_block(settings, kept, iblock, block, out, false);
}

search_status reuse_pivots(const search_settings& settings, kept_pivots& kept, std::int32_t iblock,
                           const block_entries& block, const block_orders& out) {
  return run_block(settings, kept, iblock, block, out, true);
}

}  // namespace m_ma50flo
