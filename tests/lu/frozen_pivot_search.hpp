// A frozen copy of the pivot search of one block as it stood before its speed-up (the sparse vectors, their
// methods and the search), kept only as the oracle of the bit-for-bit test: the program's search must choose the
// same pivots and leave the same state and messages. It reads nothing of the program's LU code: its settings, its
// red-black tree, the BLAS search and the allocation stop are its own copies; it shares only the base layer's
// arrays, output, number texts and run end, through which its results are compared.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/core/farray.hpp"
#include "base/core/run_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/m_str.hpp"

namespace frozen_search {

// The red-black tree the search kept its candidates in: caller-owned nodes ordered by a real key, equal keys in
// insertion order, one shared black sentinel (a copy of what the search used).
namespace rb_tree {

inline constexpr std::int8_t red = 1;
inline constexpr std::int8_t black = 2;

struct rb_node_t {
  std::int32_t column = -100;
  float cost = -100.0F;
  std::int8_t color = black;
  rb_node_t* left = nullptr;
  rb_node_t* right = nullptr;
  rb_node_t* parent = nullptr;
};

inline rb_node_t nil{};
inline rb_node_t* nilptr = &nil;

inline void leftrotate(rb_node_t*& root, rb_node_t* x);
inline void rightrotate(rb_node_t*& root, rb_node_t* x);
inline void rbtransplant(rb_node_t*& root, rb_node_t* u, rb_node_t* v);
inline rb_node_t* minimum(rb_node_t* node);

inline bool is_nil(const rb_node_t* p) { return p == nullptr || p == nilptr; }

inline void insert_fixup(rb_node_t*& root, rb_node_t* z) {
  while (z->parent->color == red) {
    rb_node_t* gp = z->parent->parent;
    if (z->parent == gp->left) {
      rb_node_t* y = gp->right;
      if (y->color == red) {
        z->parent->color = black;
        y->color = black;
        gp->color = red;
        z = gp;
      } else {
        if (z == z->parent->right) {
          z = z->parent;
          leftrotate(root, z);
        }
        z->parent->color = black;
        z->parent->parent->color = red;
        rightrotate(root, z->parent->parent);
      }
    } else {
      rb_node_t* y = gp->left;
      if (y->color == red) {
        z->parent->color = black;
        y->color = black;
        gp->color = red;
        z = gp;
      } else {
        if (z == z->parent->left) {
          z = z->parent;
          rightrotate(root, z);
        }
        z->parent->color = black;
        z->parent->parent->color = red;
        leftrotate(root, z->parent->parent);
      }
    }
  }
  root->color = black;
}

inline void delete_fixup(rb_node_t*& root, rb_node_t* x) {
  while (x != root && x->color == black) {
    if (x == x->parent->left) {
      rb_node_t* w = x->parent->right;
      if (w->color == red) {
        w->color = black;
        x->parent->color = red;
        leftrotate(root, x->parent);
        w = x->parent->right;
      }
      if (w->left->color == black && w->right->color == black) {
        w->color = red;
        x = x->parent;
      } else {
        if (w->right->color == black) {
          w->left->color = black;
          w->color = red;
          rightrotate(root, w);
          w = x->parent->right;
        }
        w->color = x->parent->color;
        x->parent->color = black;
        w->right->color = black;
        leftrotate(root, x->parent);
        x = root;
      }
    } else {
      rb_node_t* w = x->parent->left;
      if (w->color == red) {
        w->color = black;
        x->parent->color = red;
        rightrotate(root, x->parent);
        w = x->parent->left;
      }
      if (w->right->color == black && w->left->color == black) {
        w->color = red;
        x = x->parent;
      } else {
        if (w->left->color == black) {
          w->right->color = black;
          w->color = red;
          leftrotate(root, w);
          w = x->parent->left;
        }
        w->color = x->parent->color;
        x->parent->color = black;
        w->left->color = black;
        rightrotate(root, x->parent);
        x = root;
      }
    }
  }
  x->color = black;
}

inline void leftrotate(rb_node_t*& root, rb_node_t* x) {
  rb_node_t* y = x->right;
  x->right = y->left;
  if (y->left != nilptr) y->left->parent = x;
  y->parent = x->parent;
  if (is_nil(x->parent)) {
    root = y;
  } else if (x == x->parent->left) {
    x->parent->left = y;
  } else {
    x->parent->right = y;
  }
  y->left = x;
  x->parent = y;
}

inline void rightrotate(rb_node_t*& root, rb_node_t* x) {
  rb_node_t* y = x->left;
  x->left = y->right;
  if (y->right != nilptr) y->right->parent = x;
  y->parent = x->parent;
  if (is_nil(x->parent)) {
    root = y;
  } else if (x == x->parent->right) {
    x->parent->right = y;
  } else {
    x->parent->left = y;
  }
  y->right = x;
  x->parent = y;
}

inline void rbtransplant(rb_node_t*& root, rb_node_t* u, rb_node_t* v) {
  if (is_nil(u->parent)) {
    root = v;
  } else if (u == u->parent->left) {
    u->parent->left = v;
  } else {
    u->parent->right = v;
  }
  v->parent = u->parent;
}

inline rb_node_t* minimum(rb_node_t* node) {
  if (is_nil(node)) return nilptr;
  while (node->left != nilptr) node = node->left;
  return node;
}

inline void rbinsert(rb_node_t*& root, rb_node_t* node) {
  if (root == nullptr) root = nilptr;
  rb_node_t* y = nilptr;
  rb_node_t* x = root;
  while (x != nilptr) {
    y = x;
    x = node->cost < x->cost ? x->left : x->right;
  }
  node->parent = y;
  if (y == nilptr) {
    root = node;
  } else if (node->cost < y->cost) {
    y->left = node;
  } else {
    y->right = node;
  }
  node->left = nilptr;
  node->right = nilptr;
  node->color = red;
  insert_fixup(root, node);
}

inline void rbdelete(rb_node_t*& root, rb_node_t* node) {
  rb_node_t* y = node;
  std::int8_t y_color = y->color;
  rb_node_t* x;
  if (node->left == nilptr) {
    x = node->right;
    rbtransplant(root, node, node->right);
  } else if (node->right == nilptr) {
    x = node->left;
    rbtransplant(root, node, node->left);
  } else {
    y = minimum(node->right);
    y_color = y->color;
    x = y->right;
    if (y->parent == node) {
      x->parent = y;
    } else {
      rbtransplant(root, y, y->right);
      y->right = node->right;
      y->right->parent = y;
    }
    rbtransplant(root, node, y);
    y->left = node->left;
    y->left->parent = y;
    y->color = node->color;
  }
  if (y_color == black) delete_fixup(root, x);
  nil.color = black;
}

}  // namespace rb_tree

// The quick sort the block's columns were sorted with (its output order, ties included, is fixed).
namespace kq_sort {

template <typename T>
class Sorter {
 public:
  Sorter(FArrayView<T, 1> list, FArrayView<std::int32_t, 1> order) : key_(list), order_(order) {}

  void exchange(std::int32_t a, std::int32_t b) {
    std::swap(key_(a), key_(b));
    std::swap(order_(a), order_(b));
  }

  // Selection sort of a run of at most 8 keys.
  void select(std::int32_t left, std::int32_t right) {
    if (right - left == 1) {
      if (key_(left) > key_(right)) exchange(left, right);
      return;
    }
    for (std::int32_t i = left; i <= right - 2; ++i) {
      std::int32_t m = i;
      for (std::int32_t j = i + 1; j <= right; ++j)
        if (key_(j) < key_(m)) m = j;
      if (m != i) exchange(i, m);
    }
    if (key_(right - 1) > key_(right)) exchange(right - 1, right);
  }

  void partition(std::int32_t left, std::int32_t right) {
    for (;;) {
      if (left >= right) return;
      if (right - left <= 7) {
        select(left, right);
        return;
      }
      const std::int32_t mid = left + (right - left) / 2;
      if (key_(left) > key_(mid)) exchange(left, mid);
      if (key_(right) < key_(left)) exchange(left, right);
      if (key_(mid) < key_(right)) exchange(mid, right);
      const T v = key_(right);
      std::int32_t p = left;
      std::int32_t q = right - 1;
      for (;;) {
        while (key_(p) < v) ++p;
        while (key_(q) > v) --q;
        if (q <= p) break;
        exchange(p, q);
        --q;
        ++p;
      }
      const std::int32_t m = q + 1;
      exchange(m, right);
      if (m - left >= right - m) {
        partition(m + 1, right);
        right = m - 1;
      } else {
        partition(left, m - 1);
        left = m + 1;
      }
    }
  }

 private:
  FArrayView<T, 1> key_;
  FArrayView<std::int32_t, 1> order_;
};

template <typename T>
inline void quick_sort(std::int32_t n, bool rankdown, FArrayView<T, 1> list, FArrayView<std::int32_t, 1> order) {
  for (std::int32_t k = 1; k <= n; ++k) order(k) = k;
  Sorter<T> s(list, order);
  s.partition(1, n);
  if (rankdown)
    for (std::int32_t k = 1; k <= n / 2; ++k) s.exchange(k, n + 1 - k);
}


}  // namespace kq_sort

inline void kqqsorti4(std::int32_t numbertosort, bool rankdown, FArrayView<std::int32_t, 1> list,
                      FArrayView<std::int32_t, 1> order) {
  kq_sort::quick_sort(numbertosort, rankdown, list, order);
}

// The run's end on a failed allocation, as the search ended it.
namespace lu_alloc {
[[noreturn]] inline void failed(std::string_view caller) {
  termination::error_stop(caller, "E-Insufficient memory", termination::alloc_err_id, 5020);
  throw RunEnd{1};
}
}  // namespace lu_alloc

// The first position of the largest absolute value of x(1..n) (stride incx), 0 for n < 1: the BLAS search the
// column maximum fell back on.
inline int isamax_(const int* n, const float* x, const int* incx) {
  if (*n < 1 || *incx < 1) return 0;
  int best = 1;
  float mx = std::fabs(x[0]);
  for (int i = 2; i <= *n; ++i) {
    const float a = std::fabs(x[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(*incx)]);
    if (a > mx) {
      best = i;
      mx = a;
    }
  }
  return best;
}

// Module ma50flo_types: the sparse vectors of the pivot search (sorted value lists, block columns with a separate
// fill-in list, block rows) with power-of-two capacities, and the flags of pivoted or moved rows and columns.

namespace ma50flo_types {

// One sorted list with values: ivec(1..vec_len) strictly increasing row numbers, rvec the values beside them.
struct ind_val {
  std::int32_t ipow = -1;     // the arrays have pow2(ipow) slots; -1 when there are none
  std::int32_t vec_len = 0;   // slots in use
  FArray<std::int32_t, 1> ivec;
  FArray<float, 1> rvec;
};

// One column of the block.
struct ivec_p {
  std::int32_t nelement = 0;        // entries in rows not yet eliminated (main and fill-in list)
  std::int32_t nscreened_rows = 0;  // not used by the search
  std::int32_t nelement_aug = 0;    // live entries of the fill-in list
  std::int32_t vec_len_aug = 0;     // not used by the search
  float maxent = 0.0F;              // cached largest absolute value
  bool max_known = false;           // maxent is valid
  ind_val base;                     // main list
  ind_val aug;                      // fill-in list (no arrays without fill-in)
};

// One row of the block: the column numbers only, in order of arrival.
struct rowvec_p {
  std::int32_t nelement = 0;      // entries in columns not yet eliminated or moved out
  float nscreened_rows = 0.0F;    // weight of the row's entries in columns moved to the full part
  std::int32_t vec_len = 0;       // slots in use of ivec
  FArray<std::int32_t, 1> ivec;
};

// pow2(k) = 2^(k-1), k = 1..31.
inline const std::array<std::int32_t, 32> pow2_table = [] {
  std::array<std::int32_t, 32> t{};
  for (int k = 1; k <= 31; ++k) t[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(1U << (k - 1));
  return t;
}();
inline std::int32_t pow2(std::int32_t k) { return pow2_table[static_cast<std::size_t>(k)]; }

// Rows and columns already pivoted or moved out (allocated by the search).
inline FArray<bool, 1> used_row;
inline FArray<bool, 1> used_col;

// The capacity exponent for a list of `entries` entries: the smallest power of two strictly greater than entries
// (1 for an empty list) has pow2(exponent) slots. A size beyond 2^30 slots is an allocation failure of caller.
std::int32_t capacity_exponent(std::int64_t entries, std::string_view caller);

// Allocates a list's arrays for `entries` entries by the capacity rule (values too when with_values); vec_len 0.
void allocate_list(ind_val& list, std::int64_t entries, std::string_view caller);
// Releases a list's arrays (ipow -1, vec_len 0).
void release_list(ind_val& list);
// Allocates a row's array for `entries` entries by the capacity rule, zeroed.
void allocate_row(rowvec_p& row, std::int64_t entries, std::string_view caller);
void release_row(rowvec_p& row);
void release_col(ivec_p& col);

}  // namespace ma50flo_types
// Module ma50flo_types: capacity rule and allocation of the pivot search's lists.

namespace ma50flo_types {

std::int32_t capacity_exponent(std::int64_t entries, std::string_view caller) {
  std::int32_t k = 1;
  while (k <= 31 && static_cast<std::int64_t>(pow2(k)) <= entries) ++k;
  if (k > 31) lu_alloc::failed(caller);
  return k;
}

void allocate_list(ind_val& list, std::int64_t entries, std::string_view caller) {
  const std::int32_t k = capacity_exponent(entries, caller);
  try {
    list.ivec.allocate(pow2(k));
    list.rvec.allocate(pow2(k));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(caller);
  }
  list.ipow = k;
  list.vec_len = 0;
}

void release_list(ind_val& list) {
  list.ivec.deallocate();
  list.rvec.deallocate();
  list.ipow = -1;
  list.vec_len = 0;
}

void allocate_row(rowvec_p& row, std::int64_t entries, std::string_view caller) {
  const std::int32_t k = capacity_exponent(entries, caller);
  try {
    row.ivec.allocate(pow2(k));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(caller);
  }
  row.ivec.fill(0);
  row.vec_len = 0;
}

void release_row(rowvec_p& row) {
  row.ivec.deallocate();
  row.vec_len = 0;
}

void release_col(ivec_p& col) {
  release_list(col.base);
  release_list(col.aug);
}

}  // namespace ma50flo_types
// Module ma50flo_methods: building a block's sparse vectors, the cost of a column, the column maximum, sorted-list
// intersection and merges, and the update of one column by a pivot, for the simulated elimination.

namespace ma50flo_methods {

using ma50flo_types::ind_val;
using ma50flo_types::ivec_p;
using ma50flo_types::rowvec_p;

// Running count of fill-ins made in the remaining matrix (a statistic only).
inline std::int64_t n_reduced = 0;

// Builds the block's columns (sorted, with values) and rows (columns in increasing order) from column-wise input:
// column j's rows are row_numbers(col_starts(j) .. col_starts(j+1)-1), the last column running to ne.
void convert_classic(FArray<rowvec_p, 1>& row_col_map,   // m, out
                     FArray<ivec_p, 1>& col_row_map,     // n, out
                     std::int32_t m,
                     std::int32_t n,
                     std::int32_t ne,
                     FArrayView<const std::int32_t, 1> row_numbers,  // ne
                     FArrayView<const std::int32_t, 1> col_starts,   // n
                     FArrayView<const float, 1> values);             // ne

// Largest absolute value of a column (main and fill-in list), cached in maxent; 0 for an empty column.
float get_maxent(ivec_p& col_row_map);

// Cost and pivot row of a column: -100 and no row (ipiv 0) when its largest value is at most zero_val; otherwise
// the least max(1, ceil(r + s - 1)) * (c - 1) - |a| / mx over entries with |a| >= max(zero_val, u * mx).
void current_cost(ivec_p& col_row_vec,
                  const FArray<rowvec_p, 1>& row_col_map,
                  float& cost,
                  float zero_val,
                  float u,
                  std::int32_t& ipiv);

// Position of itarget in the sorted list(istart .. iend), by bisection; 0 when absent or the row is eliminated.
std::int32_t find_in_ordered_row(std::int32_t itarget,
                                 FArrayView<const std::int32_t, 1> list,
                                 std::int32_t istart,
                                 std::int32_t iend);

// Eliminates the entry of pivot row ipiv from column j (col_row_map) with the pivot column col_row_map_piv, whose
// pivot row sits at piv_pos; fill-ins of absolute value at most eps are dropped, a multiplier below eps leaves the
// column unchanged but for its pivot-row value, which becomes 0.
void apply_pivot_to_col(std::int32_t ipiv,
                        ivec_p& col_row_map,
                        ivec_p& col_row_map_piv,
                        FArray<rowvec_p, 1>& row_col_map,
                        ivec_p& fill_in,
                        std::int32_t j,
                        std::int32_t piv_pos,
                        float eps);

// Marks the entries of the ascending target_list(1..tar_size) that also stand in the ascending
// base_list(1..bas_size): an entry found at base position k becomes -k - shift; entries already marked (negative)
// are skipped; pip = k when the entry at pivpos is found.
void intersect_lists_2_m(FArrayView<std::int32_t, 1> target_list,
                         std::int32_t tar_size,
                         FArrayView<const std::int32_t, 1> base_list,
                         std::int32_t bas_size,
                         std::int32_t pivpos,
                         std::int32_t& pip,
                         std::int32_t shift);

// Merges the sorted list aug(1..aug.vec_len) into the sorted list base, growing base by the capacity rule.
void cv_merge(ind_val& base, const ind_val& aug);
// Folds a column's fill-in list into its main list, dropping eliminated rows.
void merge_col_val_vec(ivec_p& col_row_vec);
// Adds the new fill-ins fill_in.base(1..vec_len) (ascending) to a column's fill-in list.
void merge_col_val_fill(ivec_p& col_row_vec, const ivec_p& fill_in);
// Drops eliminated columns from a row.
void filter_row_col(rowvec_p& row_col_vec);
// Makes room in a row for nadd more columns.
void resize_row_vec(rowvec_p& row_col_vec, std::int32_t nadd);

}  // namespace ma50flo_methods
// Module ma50flo_methods: the block's vectors and their operations for the simulated elimination.

namespace ma50flo_methods {

using namespace ma50flo_types;

namespace {

bool row_used(std::int32_t i) { return used_row.allocated() && used_row(i); }
bool col_used(std::int32_t j) { return used_col.allocated() && used_col(j); }

// Drops the slots of eliminated rows from a list, keeping the order.
void compact(ind_val& list) {
  std::int32_t kept = 0;
  for (std::int32_t k = 1; k <= list.vec_len; ++k) {
    if (row_used(list.ivec(k))) continue;
    ++kept;
    list.ivec(kept) = list.ivec(k);
    list.rvec(kept) = list.rvec(k);
  }
  list.vec_len = kept;
}

// Largest absolute value of list(1..len) by isamax; 0 for an empty list.
float list_max(const ind_val& list) {
  if (list.vec_len <= 0) return 0.0F;
  const int len = list.vec_len;
  const int one = 1;
  const int i = isamax_(&len, list.rvec.data(), &one);
  return i >= 1 ? std::fabs(list.rvec(i)) : 0.0F;
}

void mark(FArrayView<std::int32_t, 1> target, std::int32_t t, std::int32_t k, std::int32_t pivpos, std::int32_t& pip,
          std::int32_t shift) {
  target(t) = -k - shift;
  if (t == pivpos) pip = k;
}

}  // namespace

void convert_classic(FArray<rowvec_p, 1>& row_col_map,
                     FArray<ivec_p, 1>& col_row_map,
                     std::int32_t m,
                     std::int32_t n,
                     std::int32_t ne,
                     FArrayView<const std::int32_t, 1> row_numbers,
                     FArrayView<const std::int32_t, 1> col_starts,
                     FArrayView<const float, 1> values) {
  static constexpr std::string_view me = "CONVERT_CLASSIC";
  std::vector<std::int32_t> counts;
  try {
    row_col_map.allocate(std::max(m, 0));
    col_row_map.allocate(std::max(n, 0));
    counts.assign(static_cast<std::size_t>(std::max(m, 0)) + 1, 0);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(me);
  }
  std::vector<std::int32_t> list, order;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t first = col_starts(j);
    const std::int32_t len = (j < n ? col_starts(j + 1) : ne + 1) - first;
    ivec_p& col = col_row_map(j);
    allocate_list(col.base, len, me);
    try {
      list.resize(static_cast<std::size_t>(std::max(len, 1)));
      order.resize(static_cast<std::size_t>(std::max(len, 1)));
    } catch (const std::bad_alloc&) {
      lu_alloc::failed(me);
    }
    for (std::int32_t k = 0; k < len; ++k) list[static_cast<std::size_t>(k)] = row_numbers(first + k);
    if (len > 0)
      kqqsorti4(len, false, FArrayView<std::int32_t, 1>(list.data(), {FBounds{1, len}}),
                FArrayView<std::int32_t, 1>(order.data(), {FBounds{1, len}}));
    for (std::int32_t k = 1; k <= len; ++k) {
      col.base.ivec(k) = list[static_cast<std::size_t>(k - 1)];
      col.base.rvec(k) = values(first + order[static_cast<std::size_t>(k - 1)] - 1);
      counts[static_cast<std::size_t>(col.base.ivec(k))] += 1;
    }
    col.base.vec_len = len;
    col.nelement = len;
    col.nelement_aug = 0;
    col.max_known = false;
  }
  for (std::int32_t i = 1; i <= m; ++i) {
    rowvec_p& row = row_col_map(i);
    allocate_row(row, counts[static_cast<std::size_t>(i)], me);
    row.nelement = counts[static_cast<std::size_t>(i)];
    row.nscreened_rows = 0.0F;
  }
  for (std::int32_t j = 1; j <= n; ++j) {
    const ivec_p& col = col_row_map(j);
    for (std::int32_t k = 1; k <= col.base.vec_len; ++k) {
      rowvec_p& row = row_col_map(col.base.ivec(k));
      row.ivec(++row.vec_len) = j;
    }
  }
}

float get_maxent(ivec_p& col) {
  if (col.max_known) return col.maxent;
  float mx = list_max(col.base);
  if (col.nelement_aug > 0 && col.aug.ipow >= 0) {
    const float mx_aug = list_max(col.aug);
    if (mx_aug > mx) mx = mx_aug;
  }
  col.maxent = mx;
  col.max_known = true;
  return mx;
}

void current_cost(ivec_p& col,
                  const FArray<rowvec_p, 1>& row_col_map,
                  float& cost,
                  float zero_val,
                  float u,
                  std::int32_t& ipiv) {
  ipiv = 0;
  const float mx = get_maxent(col);
  cost = std::numeric_limits<float>::max();
  if (mx <= zero_val) {
    cost = -100.0F;
    return;
  }
  const float product = u * mx;
  const float t = std::isnan(product) ? zero_val : std::max(zero_val, product);
  const float others = static_cast<float>(col.nelement - 1);
  auto scan = [&](const ind_val& list) {
    for (std::int32_t k = 1; k <= list.vec_len; ++k) {
      const float a = std::fabs(list.rvec(k));
      // An exact zero never qualifies, also when the threshold is 0 (the slots of eliminated rows hold 0).
      if (!(a >= t) || a == 0.0F) continue;
      const rowvec_p& row = row_col_map(list.ivec(k));
      const float h = std::max(1.0F, std::ceil(static_cast<float>(row.nelement) + row.nscreened_rows - 1.0F));
      const float c = h * others - a / mx;
      if (c < cost) {
        cost = c;
        ipiv = list.ivec(k);
      }
    }
  };
  scan(col.base);
  if (col.aug.ipow >= 0) scan(col.aug);
}

std::int32_t find_in_ordered_row(std::int32_t itarget,
                                 FArrayView<const std::int32_t, 1> list,
                                 std::int32_t istart,
                                 std::int32_t iend) {
  std::int32_t lo = istart, hi = iend;
  while (lo <= hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    const std::int32_t v = list(mid);
    if (v == itarget) return row_used(itarget) ? 0 : mid;
    if (v < itarget) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return 0;
}

void intersect_lists_2_m(FArrayView<std::int32_t, 1> target,
                         std::int32_t tar_size,
                         FArrayView<const std::int32_t, 1> base,
                         std::int32_t bas_size,
                         std::int32_t pivpos,
                         std::int32_t& pip,
                         std::int32_t shift) {
  if (tar_size <= 0 || bas_size <= 0) return;
  const std::int32_t lo = base(1), hi = base(bas_size);
  // The stretch of the target that lies within the base list's range.
  std::int32_t t1 = 1;
  while (t1 <= tar_size && (target(t1) < 0 || target(t1) < lo)) ++t1;
  std::int32_t t2 = tar_size;
  while (t2 >= t1 && (target(t2) < 0 || target(t2) > hi)) --t2;
  if (t1 > t2) return;
  const float x = static_cast<float>(t2 - t1 + 1) / static_cast<float>(bas_size);

  if (x > 1.1F) {
    // Walk the base list, advancing in the target.
    std::int32_t t = t1;
    for (std::int32_t b = 1; b <= bas_size; ++b) {
      const std::int32_t v = base(b);
      while (t <= t2 && target(t) < v) ++t;  // marked entries are negative and skipped too
      if (t > t2) break;
      if (target(t) == v) mark(target, t++, b, pivpos, pip, shift);
    }
  } else if (x > 0.1F) {
    // Linear merge walking the target.
    std::int32_t b = 1;
    for (std::int32_t t = t1; t <= t2; ++t) {
      const std::int32_t v = target(t);
      if (v < 0) continue;
      while (b <= bas_size && base(b) < v) ++b;
      if (b > bas_size) break;
      if (base(b) == v) mark(target, t, b++, pivpos, pip, shift);
    }
  } else if (x > 0.025F) {
    // Galloping through the base list in strides of 32, then linearly.
    std::int32_t b = 1;
    for (std::int32_t t = t1; t <= t2; ++t) {
      const std::int32_t v = target(t);
      if (v < 0) continue;
      while (b + 32 <= bas_size && base(b + 32) < v) b += 32;
      while (b <= bas_size && base(b) < v) ++b;
      if (b > bas_size) break;
      if (base(b) == v) mark(target, t, b++, pivpos, pip, shift);
    }
  } else {
    // Bisection in the base list for each target entry, each search starting after the previous hit.
    std::int32_t from = 1;
    for (std::int32_t t = t1; t <= t2 && from <= bas_size; ++t) {
      const std::int32_t v = target(t);
      if (v < 0) continue;
      std::int32_t l = from, h = bas_size;
      while (l <= h) {
        const std::int32_t mid = l + (h - l) / 2;
        if (base(mid) == v) {
          mark(target, t, mid, pivpos, pip, shift);
          from = mid + 1;
          break;
        }
        if (base(mid) < v) {
          l = mid + 1;
        } else {
          h = mid - 1;
        }
      }
    }
  }
}

void cv_merge(ind_val& base, const ind_val& aug) {
  const std::int32_t la = aug.vec_len, lb = base.vec_len;
  const std::int64_t total = static_cast<std::int64_t>(la) + lb;
  ind_val grown;
  ind_val* dst = &base;
  if (base.ipow < 0 || pow2(base.ipow) < total) {
    allocate_list(grown, total, "CV_MERGE");
    dst = &grown;
  }
  std::int32_t i = lb, k = la;
  auto w = static_cast<std::int32_t>(total);
  // From the back: the larger row first; on equal rows the main entry goes after the fill-in entry.
  while (k >= 1) {
    if (i >= 1 && base.ivec(i) >= aug.ivec(k)) {
      dst->ivec(w) = base.ivec(i);
      dst->rvec(w) = base.rvec(i);
      --i;
    } else {
      dst->ivec(w) = aug.ivec(k);
      dst->rvec(w) = aug.rvec(k);
      --k;
    }
    --w;
  }
  if (dst != &base) {
    for (; i >= 1; --i) {
      dst->ivec(i) = base.ivec(i);
      dst->rvec(i) = base.rvec(i);
    }
    base = std::move(grown);
  }
  base.vec_len = static_cast<std::int32_t>(total);
}

void merge_col_val_vec(ivec_p& col) {
  if (col.aug.ipow >= 0) {
    if (col.base.vec_len != col.nelement - col.nelement_aug) compact(col.base);
    if (col.aug.vec_len != col.nelement_aug) compact(col.aug);
    cv_merge(col.base, col.aug);
    release_list(col.aug);
    col.nelement_aug = 0;
    col.vec_len_aug = 0;
  } else if (col.base.vec_len != col.nelement) {
    compact(col.base);
  }
  col.base.vec_len = col.nelement;
}

void merge_col_val_fill(ivec_p& col, const ivec_p& fill_in) {
  const std::int32_t count = fill_in.base.vec_len;
  col.nelement += count;
  if (col.aug.ipow >= 0) {
    if (col.aug.vec_len != col.nelement_aug) compact(col.aug);
    cv_merge(col.aug, fill_in.base);
    col.nelement_aug += count;
  } else {
    allocate_list(col.aug, count, "MERGE_COL_VAL_FILL");
    for (std::int32_t k = 1; k <= count; ++k) {
      col.aug.ivec(k) = fill_in.base.ivec(k);
      col.aug.rvec(k) = fill_in.base.rvec(k);
    }
    col.nelement_aug = count;
  }
  col.aug.vec_len = col.nelement_aug;
  if (col.nelement_aug > 20 &&
      (col.base.vec_len == 0 ||
       static_cast<float>(col.nelement_aug) / static_cast<float>(col.base.vec_len) > 0.1F)) {
    merge_col_val_vec(col);
  }
}

void apply_pivot_to_col(std::int32_t ipiv,
                        ivec_p& col,
                        ivec_p& piv,
                        FArray<rowvec_p, 1>& row_col_map,
                        ivec_p& fill_in,
                        std::int32_t j,
                        std::int32_t piv_pos,
                        float eps) {
  static constexpr std::string_view me = "APPLY_PIVOT_TO_COL";
  const std::int32_t len = piv.base.vec_len;
  if (fill_in.base.ipow < 0 || pow2(fill_in.base.ipow) < len) allocate_list(fill_in.base, len, me);
  for (std::int32_t k = 1; k <= len; ++k) fill_in.base.ivec(k) = piv.base.ivec(k);
  FArrayView<std::int32_t, 1> marks = fill_in.base.ivec.view();
  std::int32_t pip_main = 0, pip_aug = 0;
  intersect_lists_2_m(marks, len, std::as_const(col.base.ivec).view(), col.base.vec_len, piv_pos, pip_main, 0);
  const std::int32_t main_len = col.base.vec_len;
  if (col.aug.ipow >= 0)
    intersect_lists_2_m(marks, len, std::as_const(col.aug.ivec).view(), col.aug.vec_len, piv_pos, pip_aug, main_len);

  col.nelement -= 1;
  float* h_slot;
  if (pip_aug > 0) {
    h_slot = &col.aug.rvec(pip_aug);
    col.nelement_aug -= 1;
  } else if (pip_main > 0) {
    h_slot = &col.base.rvec(pip_main);
  } else {
    termination::error_stop(me, "E-Pivot row is not in the column", termination::prog_err_id);
    return;
  }
  (void)ipiv;
  const float f = *h_slot / piv.base.rvec(piv_pos);
  if (std::fabs(f) < eps) {
    *h_slot = 0.0F;
    return;
  }
  std::int32_t nfill = 0;
  for (std::int32_t k = 1; k <= len; ++k) {
    const float value = -f * piv.base.rvec(k);
    const std::int32_t mk = fill_in.base.ivec(k);
    if (mk < 0) {
      const std::int32_t pos = -mk;
      if (pos <= main_len) {
        col.base.rvec(pos) += value;
      } else {
        col.aug.rvec(pos - main_len) += value;
      }
    } else if (std::fabs(value) > eps) {
      ++nfill;
      fill_in.base.ivec(nfill) = mk;
      fill_in.base.rvec(nfill) = value;
      rowvec_p& row = row_col_map(mk);
      if (row.vec_len >= row.ivec.size()) resize_row_vec(row, 1);
      row.nelement += 1;
      row.vec_len += 1;
      row.ivec(row.vec_len) = j;
    }
  }
  *h_slot = 0.0F;
  n_reduced += nfill;
  if (nfill > 0) {
    fill_in.base.vec_len = nfill;
    merge_col_val_fill(col, fill_in);
  }
  fill_in.base.vec_len = 0;
}

void filter_row_col(rowvec_p& row) {
  if (row.nelement == row.vec_len) return;
  std::int32_t kept = 0;
  for (std::int32_t k = 1; k <= row.vec_len; ++k) {
    const std::int32_t c = row.ivec(k);
    if (col_used(c)) continue;
    row.ivec(++kept) = c;
  }
  for (std::int32_t k = kept + 1; k <= row.vec_len; ++k) row.ivec(k) = 0;
  if (kept != row.nelement) termination::error_stop("FILTER_ROW_COL", "BAD", termination::prog_err_id);
  row.vec_len = kept;
}

void resize_row_vec(rowvec_p& row, std::int32_t nadd) {
  const std::int32_t k = capacity_exponent(static_cast<std::int64_t>(row.vec_len) + nadd, "RESIZE_ROW_VEC");
  if (row.ivec.size() >= pow2(k)) return;
  FArray<std::int32_t, 1> grown;
  try {
    grown.allocate(pow2(k));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("RESIZE_ROW_VEC");
  }
  grown.fill(0);
  std::int32_t kept = 0;
  for (std::int32_t s = 1; s <= row.vec_len; ++s)
    if (!col_used(row.ivec(s))) grown(++kept) = row.ivec(s);
  row.ivec = std::move(grown);
  row.vec_len = row.nelement;
}

}  // namespace ma50flo_methods

// Module m_ma50flo: the pivot search of one non-triangular diagonal block (Markowitz cost with threshold pivoting
// on a simulated elimination, candidates in two cost trees, dense columns moved to a trailing full part), reuse of
// the saved pivots of the previous analysis, and the search for linearly dependent columns of a singular block.

namespace m_ma50flo {
// Its own settings, which the test sets as it sets the program's.
inline std::int32_t lu_max_search = 32;
inline float lu_eps_col = 0.05F;
inline std::int32_t lu_max_col_dense = 40000;
inline float lutreataszero = 0.0F;
inline float lu_reuse_u = -1.0F;

// The pivots of one block: step k pivoted row ipiv(k) in column jpiv(k), nselect steps saved.
struct pivot_save {
  std::int32_t nselect = 0;
  FArray<std::int32_t, 1> ipiv;
  FArray<std::int32_t, 1> jpiv;
};

// State kept between searches.
inline bool attempt_reuse = false;            // try the saved pivots
inline FArray<pivot_save, 1> pivs;            // one per block of the current block structure
inline rb_tree::rb_node_t* known_costs = rb_tree::nilptr;  // candidates by cost
inline rb_tree::rb_node_t* aux_tree = rb_tree::nilptr;     // columns touched by a pivot, by entry count
inline std::int32_t singular_j = 0;           // first column found without a pivot
inline std::int32_t nto_sing = 0;             // pivots taken before it

// Chooses the pivot sequence of block iblock (m x n, ne entries; a and irn its values and block-local rows column
// after column, iq(j) the position of column j's first entry; cntl(2) the threshold U). Out: iq(k) the column
// placed at position k, ip(i) the position of row i, np the pivots, info(1..7) and rinfo; for a numerically
// singular block info(1) = 1, info(5) the rank estimate, and lindepj (when not yet allocated) a set of dependent
// block columns. la, icntl and the other cntl values are not used.
void ma48interface(std::int32_t m,
                   std::int32_t n,
                   std::int32_t ne,
                   std::int32_t la,
                   FArrayView<const float, 1> a,           // ne
                   FArrayView<const std::int32_t, 1> irn,  // ne
                   FArrayView<std::int32_t, 1> iq,         // n, in: column starts; out: column order
                   FArrayView<const float, 1> cntl,
                   FArrayView<const std::int32_t, 1> icntl,
                   FArrayView<std::int32_t, 1> ip,         // m, out: row positions
                   std::int32_t& np,
                   FArrayView<std::int32_t, 1> info,       // 7, out
                   float& rinfo,
                   std::int32_t iblock,
                   FArray<std::int32_t, 1>& lindepj);

// The search itself on the block's vectors; nnum_sing returns the columns for which no pivot was found.
void ma50_flo(FArray<ma50flo_types::rowvec_p, 1>& row_col_map,
              FArray<ma50flo_types::ivec_p, 1>& col_row_map,
              std::int32_t m,
              std::int32_t n,
              FArrayView<std::int32_t, 1> ip,
              FArrayView<std::int32_t, 1> iq,
              std::int32_t& np,
              std::int32_t& nnum_sing,
              std::int32_t iblock,
              FArrayView<std::int32_t, 1> info,
              float u);

// One elimination step with pivot (ipiv, jpiv); msize is the size of the remaining matrix. stash receives the
// pivot row's columns.
void apply_pivot(std::int32_t ipiv,
                 std::int32_t jpiv,
                 FArray<ma50flo_types::rowvec_p, 1>& row_col_map,
                 FArray<ma50flo_types::ivec_p, 1>& col_row_map,
                 ma50flo_types::ivec_p& fill_in,
                 std::int32_t msize,
                 FArray<rb_tree::rb_node_t, 1>& piv_costs,
                 std::vector<std::int32_t>& stash,
                 std::int32_t& ncol_dense,
                 std::int32_t& nrow_dense,
                 float eps_col,
                 FArrayView<std::int32_t, 1> ip,
                 FArrayView<std::int32_t, 1> iq);

// Moves each listed column not yet used to the trailing full part when its entry count c over max(mat_size, 1)
// exceeds thresh and c > 249 or thresh < 0, while fewer than lu_max_col_dense columns have moved.
void screen_dense_columns(const std::vector<std::int32_t>& col_to_screen,
                          std::int32_t len_cts,
                          float thresh,
                          std::int32_t mat_size,
                          FArray<ma50flo_types::ivec_p, 1>& col_row_map,
                          FArray<ma50flo_types::rowvec_p, 1>& row_col_map,
                          FArray<rb_tree::rb_node_t, 1>& piv_costs,
                          std::int32_t& ncol_dense,
                          std::int32_t& nrow_dense,
                          FArrayView<std::int32_t, 1> ip,
                          FArrayView<std::int32_t, 1> iq);

}  // namespace m_ma50flo
// Module m_ma50flo: pivot search of one diagonal block with pivot reuse, dense-column screening and the
// singularity analysis.

namespace m_ma50flo {

using namespace ma50flo_types;
using namespace ma50flo_methods;
using rb_tree::nilptr;
using rb_tree::rb_node_t;

namespace {

// Which tree holds each column's node during a search: 0 none, 1 known_costs, 2 aux_tree.
std::vector<std::int8_t> tree_of;

constexpr std::int8_t in_none = 0, in_known = 1, in_aux = 2;

void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }

void allocate_flags(std::int32_t m, std::int32_t n) {
  try {
    used_row.allocate(std::max(m, 1));
    used_col.allocate(std::max(n, 1));
    tree_of.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, in_none);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("MA50_FLO");
  }
  used_row.fill(false);
  used_col.fill(false);
}

void take_out_of_tree(FArray<rb_node_t, 1>& piv_costs, std::int32_t j) {
  auto& where = tree_of[static_cast<std::size_t>(j)];
  if (where == in_known) rb_tree::rbdelete(known_costs, &piv_costs(j));
  if (where == in_aux) rb_tree::rbdelete(aux_tree, &piv_costs(j));
  where = in_none;
}

void put_in_known(FArray<rb_node_t, 1>& piv_costs, std::int32_t j) {
  piv_costs(j).column = j;
  rb_tree::rbinsert(known_costs, &piv_costs(j));
  tree_of[static_cast<std::size_t>(j)] = in_known;
}

// Costs every column not yet used into its node and puts the node into known_costs.
void cost_all_columns(FArray<rowvec_p, 1>& rows, FArray<ivec_p, 1>& cols, FArray<rb_node_t, 1>& piv_costs, float u) {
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
  if (!pivs.allocated() || iblock < 1 || iblock > pivs.size()) {
    termination::error_stop("MA50_FLO", "E-Block number outside the saved pivots", termination::prog_err_id);
    return;
  }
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
                          FArray<rb_node_t, 1>& /*piv_costs*/,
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
                 FArray<rb_node_t, 1>& piv_costs,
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
  for (std::int32_t k = 1; k <= colq.base.vec_len; ++k) {
    const std::int32_t i = colq.base.ivec(k);
    if (i == p) continue;
    rowvec_p& row = row_col_map(i);
    resize_row_vec(row, nadd);
    row.nelement -= 1;
    if (rowp.nscreened_rows > 0.0F)
      row.nscreened_rows = std::min(static_cast<float>(ncol_dense), row.nscreened_rows + eps_col * rowp.nscreened_rows);
  }
  const std::int32_t piv_pos = position_in(colq.base, p);
  used_row(p) = true;
  used_col(q) = true;

  stash.assign(rowp.ivec.data(), rowp.ivec.data() + rowp.vec_len);
  for (const std::int32_t j : stash) {
    if (j == q) continue;
    apply_pivot_to_col(p, col_row_map(j), colq, row_col_map, fill_in, j, piv_pos, lutreataszero);
    col_row_map(j).max_known = false;
  }
  if (!attempt_reuse) {
    for (const std::int32_t j : stash) {
      take_out_of_tree(piv_costs, j);
      if (j == q) continue;
      piv_costs(j).cost = static_cast<float>(col_row_map(j).nelement);
      piv_costs(j).column = -j;
      rb_tree::rbinsert(aux_tree, &piv_costs(j));
      tree_of[static_cast<std::size_t>(j)] = in_aux;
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
  FArray<rb_node_t, 1> piv_costs;
  std::vector<std::int32_t> stash;
  try {
    piv_costs.allocate(std::max(n, 1));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(me);
  }
  allocate_flags(m, n);
  known_costs = nilptr;
  aux_tree = nilptr;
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
    std::vector<rb_node_t*> held;
    const float limit_known = static_cast<float>(k) * (0.1F * static_cast<float>(lu_max_search)) / static_cast<float>(m);
    std::int32_t taken = 0;
    while (known_costs != nilptr && static_cast<float>(taken) < limit_known) {
      rb_node_t* node = rb_tree::minimum(known_costs);
      const std::int32_t j = node->column;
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
    while (aux_tree != nilptr && static_cast<float>(taken) < limit_aux) {
      rb_node_t* node = rb_tree::minimum(aux_tree);
      if (node->cost - 2.0F > best) break;
      const std::int32_t j = -node->column;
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
    for (rb_node_t* node : held) put_in_known(piv_costs, node->column);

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
  known_costs = nilptr;
  aux_tree = nilptr;
  tree_of.clear();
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
  FArray<rb_node_t, 1> no_nodes;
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

}  // namespace m_ma50flo

}  // namespace frozen_search
