// Module ma50flo_methods: the block's vectors and their operations for the simulated elimination.
#include "lu/ma50flo_methods.hpp"

#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <limits>
#include <new>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/containers/kq_sort.hpp"
#include "base/files/kq_units.hpp"
#include "base/core/run_end.hpp"
#include "base/output/termination.hpp"
#include "lu/alloc_check.hpp"
#include "lu/blas.hpp"
#include "lu/lu_work.hpp"

namespace ma50flo_methods {

using namespace ma50flo_types;

namespace {

// Drops the slots of eliminated rows from a list, keeping the order.
void compact(const used_flags& flags, ind_val& list) {
  std::int32_t kept = 0;
  std::int32_t* const rows = list.ivec.data() - 1;
  float* const values = list.rvec.data() - 1;
  const bool any_used = flags.row.allocated();
  const bool* const used = any_used ? flags.row.data() - 1 : nullptr;
  for (std::int32_t k = 1; k <= list.vec_len; ++k) {
    if (any_used && used[rows[k]]) continue;
    ++kept;
    rows[kept] = rows[k];
    values[kept] = values[k];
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

}  // namespace

namespace {

// A block's entries column after column, as convert_classic receives them.
struct BlockEntries {
  std::int32_t m, n, ne;
  FArrayView<const std::int32_t, 1> row_numbers, col_starts;
  FArrayView<const float, 1> values;
};

// convert_classic by sorting each column's rows; the way for a column that lists a row twice. counts(i): the
// entries of row i.
void convert_by_sorting(FArray<rowvec_p, 1>& row_col_map, FArray<ivec_p, 1>& col_row_map, const BlockEntries& e,
                        const std::vector<std::int32_t>& counts) {
  static constexpr std::string_view me = "CONVERT_CLASSIC";
  const std::int32_t m = e.m, n = e.n, ne = e.ne;
  const auto& row_numbers = e.row_numbers;
  const auto& col_starts = e.col_starts;
  const auto& values = e.values;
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

}  // namespace

void convert_classic(FArray<rowvec_p, 1>& row_col_map,
                     FArray<ivec_p, 1>& col_row_map,
                     std::int32_t m,
                     std::int32_t n,
                     std::int32_t ne,
                     FArrayView<const std::int32_t, 1> row_numbers_view,
                     FArrayView<const std::int32_t, 1> col_starts_view,
                     FArrayView<const float, 1> values_view) {
  static constexpr std::string_view me = "CONVERT_CLASSIC";
  const lu_work::Line<const std::int32_t> row_numbers = row_numbers_view, col_starts = col_starts_view;
  const lu_work::Line<const float> values = values_view;
  std::vector<std::int32_t> counts;
  try {
    row_col_map.allocate(std::max(m, 0));
    col_row_map.allocate(std::max(n, 0));
    counts.assign(static_cast<std::size_t>(std::max(m, 0)) + 1, 0);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(me);
  }
  auto column_end = [&](std::int32_t j) { return j < n ? col_starts(j + 1) : ne + 1; };
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t p = col_starts(j); p < column_end(j); ++p) counts[static_cast<std::size_t>(row_numbers(p))] += 1;

  // By rows and back: each row's columns in increasing order, then each column's rows in increasing order, in
  // passes over the entries instead of a sort per column; each value then goes to its row's place through a map
  // of the column's rows. A column that lists a row twice is left to the sort.
  bool twice = false;
  {
    for (std::int32_t i = 1; i <= m; ++i) {
      rowvec_p& row = row_col_map(i);
      allocate_row(row, counts[static_cast<std::size_t>(i)], me);
      row.nelement = counts[static_cast<std::size_t>(i)];
      row.nscreened_rows = 0.0F;
    }
    rowvec_p* const rows = row_col_map.data() - 1;
    for (std::int32_t j = 1; j <= n && !twice; ++j) {
      for (std::int32_t p = col_starts(j); p < column_end(j); ++p) {
        rowvec_p& row = rows[row_numbers(p)];
        if (row.vec_len > 0 && row.ivec(row.vec_len) == j) {
          twice = true;
          break;
        }
        row.ivec(++row.vec_len) = j;
      }
    }
    if (!twice) {
      for (std::int32_t j = 1; j <= n; ++j) {
        ivec_p& col = col_row_map(j);
        allocate_list(col.base, column_end(j) - col_starts(j), me);
        col.nelement = column_end(j) - col_starts(j);
        col.nelement_aug = 0;
        col.max_known = false;
      }
      ivec_p* const cols = col_row_map.data() - 1;
      for (std::int32_t i = 1; i <= m; ++i) {
        const rowvec_p& row = rows[i];
        for (std::int32_t t = 1; t <= row.vec_len; ++t) {
          ind_val& list = cols[row.ivec(t)].base;
          list.ivec(++list.vec_len) = i;
        }
      }
      std::vector<std::int32_t> place;  // the position of each row in the current column
      try {
        place.assign(static_cast<std::size_t>(std::max(m, 0)) + 1, 0);
      } catch (const std::bad_alloc&) {
        lu_alloc::failed(me);
      }
      for (std::int32_t j = 1; j <= n; ++j) {
        ind_val& list = cols[j].base;
        for (std::int32_t k = 1; k <= list.vec_len; ++k) place[static_cast<std::size_t>(list.ivec(k))] = k;
        for (std::int32_t p = col_starts(j); p < column_end(j); ++p)
          list.rvec(place[static_cast<std::size_t>(row_numbers(p))]) = values(p);
      }
    }
  }
  if (twice) {
    row_col_map.allocate(std::max(m, 0));
    col_row_map.allocate(std::max(n, 0));
    convert_by_sorting(row_col_map, col_row_map, BlockEntries{m, n, ne, row_numbers, col_starts, values}, counts);
  }
}

void row_weights::set_from(const FArray<rowvec_p, 1>& row_col_map) {
  const std::int64_t m = row_col_map.size();
  try {
    w_.assign(static_cast<std::size_t>(std::max<std::int64_t>(m, 0)) + 1, 0.0F);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("ROW_WEIGHTS");
  }
  for (std::int64_t i = 1; i <= m; ++i) w_[static_cast<std::size_t>(i)] = weight_of(row_col_map(i));
}

float get_maxent(ivec_p& col) {
  if (col.max_known) return col.maxent;
  const bool with_aug = col.nelement_aug > 0 && col.aug.ipow >= 0;
  // The largest magnitude is the same whichever way it is found while no value is a NaN; with one, isamax's
  // answer is kept.
  float mx = 0.0F;
  bool nan = false;
  auto scan = [&](const ind_val& list) {
    const float* const v = list.rvec.data();
    std::int32_t k = 0;
#ifdef __SSE2__
    // Four lanes and two running maxima: the order of the comparisons does not matter without a NaN.
    if (list.vec_len >= 8) {
      const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
      __m128 m0 = _mm_setzero_ps(), m1 = _mm_setzero_ps(), odd = _mm_setzero_ps();
      for (; k + 8 <= list.vec_len; k += 8) {
        const __m128 a0 = _mm_and_ps(_mm_loadu_ps(v + k), magnitude);
        const __m128 a1 = _mm_and_ps(_mm_loadu_ps(v + k + 4), magnitude);
        odd = _mm_or_ps(odd, _mm_or_ps(_mm_cmpunord_ps(a0, a0), _mm_cmpunord_ps(a1, a1)));
        m0 = _mm_max_ps(m0, a0);
        m1 = _mm_max_ps(m1, a1);
      }
      nan |= _mm_movemask_ps(odd) != 0;
      alignas(16) float lanes[4];
      _mm_store_ps(lanes, _mm_max_ps(m0, m1));
      for (const float a : lanes) mx = a > mx ? a : mx;
    }
#endif
    for (; k < list.vec_len; ++k) {
      const float a = std::fabs(v[k]);
      nan |= a != a;
      mx = a > mx ? a : mx;
    }
  };
  scan(col.base);
  if (with_aug) scan(col.aug);
  if (nan) {
    mx = list_max(col.base);
    if (with_aug) {
      const float mx_aug = list_max(col.aug);
      if (mx_aug > mx) mx = mx_aug;
    }
  }
  col.maxent = mx;
  col.max_known = true;
  col.nan_free = !nan;
  return mx;
}

void current_cost(ivec_p& col,
                  const FArray<rowvec_p, 1>& row_col_map,
                  const row_weights& kept_weights,
                  float& cost,
                  float zero_val,
                  float u,
                  std::int32_t& ipiv) {
  // The rows' weights: the kept ones when they cover this map, else worked out from the records.
  if (!kept_weights.cover(row_col_map.size())) {
    row_weights own;
    own.set_from(row_col_map);
    current_cost(col, row_col_map, own, cost, zero_val, u, ipiv);
    return;
  }
  const float* const weights = kept_weights.data();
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
  // The least cost and its row in locals (cost and ipiv are written once at the end). An exact zero never
  // qualifies, also when the threshold is 0 (the slots of eliminated rows hold 0); above a threshold over 0 no
  // qualifying entry is 0, and that test is left out.
  float least = cost;
  std::int32_t least_row = 0;
  auto scan = [&](const ind_val& list, auto zero_test) {
    const std::int32_t len = list.vec_len;
    if (len <= 0) return;
    const float* const values = list.rvec.data() - 1;
    const std::int32_t* const rows = list.ivec.data() - 1;
    auto entry = [&](std::int32_t k) {
      const float a = std::fabs(values[k]);
      if (!(a >= t)) return;
      if constexpr (decltype(zero_test)::value) {
        if (a == 0.0F) return;
      }
      const float h = weights[rows[k]];
      // |a| / mx is at most 1, so an entry whose h * others - 1 does not beat the best cannot either.
      const float bound = h * others;
      if (!(bound - 1.0F < least)) return;
      const float c = bound - a / mx;
      if (c < least) {
        least = c;
        least_row = rows[k];
      }
    };
    // The weights of the entries eight on are fetched ahead (a short list needs none).
    std::int32_t k = 1;
    for (; k + 8 <= len; ++k) {
      __builtin_prefetch(&weights[rows[k + 8]]);
      entry(k);
    }
    for (; k <= len; ++k) entry(k);
  };
  if (t > 0.0F) {
    scan(col.base, std::false_type{});
    if (col.aug.ipow >= 0) scan(col.aug, std::false_type{});
  } else {
    scan(col.base, std::true_type{});
    if (col.aug.ipow >= 0) scan(col.aug, std::true_type{});
  }
  cost = least;
  ipiv = least_row;
}

std::int32_t find_in_ordered_row(const used_flags& used,
                                 std::int32_t itarget,
                                 FArrayView<const std::int32_t, 1> list,
                                 std::int32_t istart,
                                 std::int32_t iend) {
  std::int32_t lo = istart, hi = iend;
  while (lo <= hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    const std::int32_t v = list(mid);
    if (v == itarget) return used.row_used(itarget) ? 0 : mid;
    if (v < itarget) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return 0;
}

namespace {

// intersect_lists_2_m on the lists' first elements (target_first[0 .. tar_size), base_first[0 .. bas_size)).
inline void mark_common(std::int32_t* const target_first, std::int32_t tar_size, const std::int32_t* const base_first,
                        std::int32_t bas_size, std::int32_t pivpos, std::int32_t& pip, std::int32_t shift) {
  if (tar_size <= 0 || bas_size <= 0) return;
  // 1-based element pointers: both lists lie one after another from position 1.
  std::int32_t* const target = target_first - 1;
  const std::int32_t* const base = base_first - 1;
  auto mark = [&](std::int32_t t, std::int32_t k) {
    target[t] = -k - shift;
    if (t == pivpos) pip = k;
  };
  const std::int32_t lo = base[1], hi = base[bas_size];
  // A base list ending below 0 holds no target entry: the marked (negative) ones are skipped, the others lie above.
  if (hi < 0) return;
  // The stretch of the target that lies within the base list's range; a marked (negative) entry is outside it: below
  // max(lo, 0), and above hi as an unsigned number.
  const std::int32_t lo_floor = std::max(lo, 0);
  const auto hi_bits = static_cast<std::uint32_t>(hi);
  std::int32_t t1 = 1;
  while (t1 <= tar_size && target[t1] < lo_floor) ++t1;
  std::int32_t t2 = tar_size;
  while (t2 >= t1 && static_cast<std::uint32_t>(target[t2]) > hi_bits) --t2;
  if (t1 > t2) return;
  const float x = static_cast<float>(t2 - t1 + 1) / static_cast<float>(bas_size);

  if (x > 0.1F) {
    // Linear merge of the two lists, one step moving on in either or both: on a match both move on (a row listed
    // twice in the base list marks its first copy), a marked (negative) target entry only moves the target on.
    std::int32_t t = t1, b = 1, found = pip;
    while (t <= t2 && b <= bas_size) {
      const std::int32_t a = target[t], c = base[b];
      const bool match = a == c;
      target[t] = match ? -b - shift : a;
      found = match && t == pivpos ? b : found;
      t += a <= c ? 1 : 0;
      b += c <= a ? 1 : 0;
    }
    pip = found;
  } else if (x > 0.025F) {
    // Galloping through the base list in strides of 32 and 8, then linearly.
    std::int32_t b = 1;
    for (std::int32_t t = t1; t <= t2; ++t) {
      const std::int32_t v = target[t];
      if (v < 0) continue;
      while (b + 32 <= bas_size && base[b + 32] < v) b += 32;
      while (b + 8 <= bas_size && base[b + 8] < v) b += 8;  // the same entry as the walk, in fewer steps
      while (b <= bas_size && base[b] < v) ++b;
      if (b > bas_size) break;
      if (base[b] == v) mark(t, b++);
    }
  } else {
    // Bisection in the base list for each target entry, each search starting after the previous hit.
    std::int32_t from = 1;
    for (std::int32_t t = t1; t <= t2 && from <= bas_size; ++t) {
      const std::int32_t v = target[t];
      if (v < 0) continue;
      std::int32_t l = from, h = bas_size;
      while (l <= h) {
        const std::int32_t mid = l + (h - l) / 2;
        const std::int32_t at = base[mid];
        if (at == v) {
          mark(t, mid);
          from = mid + 1;
          break;
        }
        if (at < v) {
          l = mid + 1;
        } else {
          h = mid - 1;
        }
      }
    }
  }
}

}  // namespace

void intersect_lists_2_m(FArrayView<std::int32_t, 1> target_list,
                         std::int32_t tar_size,
                         FArrayView<const std::int32_t, 1> base_list,
                         std::int32_t bas_size,
                         std::int32_t pivpos,
                         std::int32_t& pip,
                         std::int32_t shift) {
  if (tar_size <= 0 || bas_size <= 0) return;
  mark_common(&target_list(1), tar_size, &base_list(1), bas_size, pivpos, pip, shift);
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
  // The lists' first elements (the merged list may be the main one, which is then written behind its reads).
  const std::int32_t* const base_rows = base.ivec.data();
  const float* const base_values = base.rvec.data();
  const std::int32_t* const aug_rows = aug.ivec.data();
  const float* const aug_values = aug.rvec.data();
  std::int32_t* const rows = dst->ivec.data();
  float* const values = dst->rvec.data();
  // From the back: the larger row first; on equal rows the main entry goes after the fill-in entry.
  while (k >= 1) {
    if (i >= 1 && base_rows[i - 1] >= aug_rows[k - 1]) {
      rows[w - 1] = base_rows[i - 1];
      values[w - 1] = base_values[i - 1];
      --i;
    } else {
      rows[w - 1] = aug_rows[k - 1];
      values[w - 1] = aug_values[k - 1];
      --k;
    }
    --w;
  }
  if (dst != &base) {
    for (; i >= 1; --i) {
      rows[i - 1] = base_rows[i - 1];
      values[i - 1] = base_values[i - 1];
    }
    base = std::move(grown);
  }
  base.vec_len = static_cast<std::int32_t>(total);
}

void merge_col_val_vec(const used_flags& used, ivec_p& col) {
  if (col.aug.ipow >= 0) {
    if (col.base.vec_len != col.nelement - col.nelement_aug) compact(used, col.base);
    if (col.aug.vec_len != col.nelement_aug) compact(used, col.aug);
    cv_merge(col.base, col.aug);
    release_list(col.aug);
    col.nelement_aug = 0;
  } else if (col.base.vec_len != col.nelement) {
    compact(used, col.base);
  }
  col.base.vec_len = col.nelement;
}

void merge_col_val_fill(const used_flags& used, ivec_p& col, const ivec_p& fill_in) {
  const std::int32_t count = fill_in.base.vec_len;
  col.nelement += count;
  if (col.aug.ipow >= 0) {
    if (col.aug.vec_len != col.nelement_aug) compact(used, col.aug);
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
    merge_col_val_vec(used, col);
  }
}

void apply_pivot_to_col(const used_flags& used,
                        std::int32_t ipiv,
                        ivec_p& col,
                        ivec_p& piv,
                        FArray<rowvec_p, 1>& row_col_map,
                        row_weights& weights,
                        ivec_p& fill_in,
                        std::int32_t j,
                        std::int32_t piv_pos,
                        float eps) {
  static constexpr std::string_view me = "APPLY_PIVOT_TO_COL";
  const std::int32_t len = piv.base.vec_len;
  if (fill_in.base.ipow < 0 || pow2(fill_in.base.ipow) < len) allocate_list(fill_in.base, len, me);
  if (len > 0) std::copy_n(piv.base.ivec.data(), len, fill_in.base.ivec.data());
  std::int32_t* const marks = fill_in.base.ivec.data();
  std::int32_t pip_main = 0, pip_aug = 0;
  mark_common(marks, len, col.base.ivec.data(), col.base.vec_len, piv_pos, pip_main, 0);
  const std::int32_t main_len = col.base.vec_len;
  if (col.aug.ipow >= 0) mark_common(marks, len, col.aug.ivec.data(), col.aug.vec_len, piv_pos, pip_aug, main_len);

  col.nelement -= 1;
  float* h_slot;
  if (pip_aug > 0) {
    h_slot = &col.aug.rvec(pip_aug);
    col.nelement_aug -= 1;
  } else if (pip_main > 0) {
    h_slot = &col.base.rvec(pip_main);
  } else {
    termination::final_error_stop(me, "E-Pivot row is not in the column", termination::prog_err_id);
  }
  (void)ipiv;
  // The column's largest magnitude is kept up to date when no entry that held it changes and no NaN comes in:
  // then it is the larger of the old one and the magnitudes written.
  const float old_max = col.maxent;
  bool max_kept = col.max_known && col.nan_free && std::fabs(*h_slot) != old_max;
  float written = 0.0F;
  const float f = *h_slot / piv.base.rvec(piv_pos);
  if (std::fabs(f) < eps) {
    *h_slot = 0.0F;
    col.max_known = max_kept;
    return;
  }
  std::int32_t nfill = 0;
  const float* const piv_values = piv.base.rvec.data() - 1;
  std::int32_t* const fill_rows = fill_in.base.ivec.data() - 1;
  float* const fill_values = fill_in.base.rvec.data() - 1;
  float* const main_values = col.base.rvec.data() - 1;
  float* const aug_values = col.aug.ipow >= 0 ? col.aug.rvec.data() - 1 : nullptr;
  rowvec_p* const row_of = row_col_map.data() - 1;
  for (std::int32_t k = 1; k <= len; ++k) {
    const float value = -f * piv_values[k];
    const std::int32_t mk = fill_rows[k];
    if (mk < 0) {
      const std::int32_t pos = -mk;
      float& slot = pos <= main_len ? main_values[pos] : aug_values[pos - main_len];
      max_kept = max_kept && std::fabs(slot) != old_max;
      slot += value;
      const float a = std::fabs(slot);
      max_kept = max_kept && a == a;
      written = a > written ? a : written;
    } else if (std::fabs(value) > eps) {
      const float a = std::fabs(value);
      written = a > written ? a : written;
      ++nfill;
      fill_rows[nfill] = mk;
      fill_values[nfill] = value;
      rowvec_p& row = row_of[mk];
      if (row.vec_len >= row.ivec.size()) resize_row_vec(used, row, 1);
      row.nelement += 1;
      row.vec_len += 1;
      row.ivec(row.vec_len) = j;
      weights.reweigh(row_col_map, mk);
    }
  }
  *h_slot = 0.0F;
  col.max_known = max_kept;
  if (max_kept) col.maxent = written > old_max ? written : old_max;
  if (nfill > 0) {
    fill_in.base.vec_len = nfill;
    merge_col_val_fill(used, col, fill_in);
  }
  fill_in.base.vec_len = 0;
}

void filter_row_col(const used_flags& used, rowvec_p& row) {
  if (row.nelement == row.vec_len) return;
  std::int32_t kept = 0;
  for (std::int32_t k = 1; k <= row.vec_len; ++k) {
    const std::int32_t c = row.ivec(k);
    if (used.col_used(c)) continue;
    row.ivec(++kept) = c;
  }
  for (std::int32_t k = kept + 1; k <= row.vec_len; ++k) row.ivec(k) = 0;
  if (kept != row.nelement) termination::final_error_stop("FILTER_ROW_COL", "BAD", termination::prog_err_id);
  row.vec_len = kept;
}

void resize_row_vec(const used_flags& used, rowvec_p& row, std::int32_t nadd) {
  if (row_has_room(row, nadd)) return;
  const std::int32_t k = capacity_exponent(static_cast<std::int64_t>(row.vec_len) + nadd, "RESIZE_ROW_VEC");
  if (row.ivec.size() >= pow2(k)) return;
  List<std::int32_t> grown;
  try {
    grown.allocate(pow2(k));
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("RESIZE_ROW_VEC");
  }
  std::int32_t kept = 0;
  for (std::int32_t s = 1; s <= row.vec_len; ++s)
    if (!used.col_used(row.ivec(s))) grown(++kept) = row.ivec(s);
  row.ivec = std::move(grown);
  row.vec_len = row.nelement;
}

}  // namespace ma50flo_methods

namespace ma50flo_methods {

namespace {

// Ends the run for a "mat.dat" that cannot be read as a block.
[[noreturn]] void bad_matrix_file(std::string_view text) {
  termination::error_stop("PARSE_MATRIX", text, termination::user_err_id);
  throw RunEnd{1};
}

// One record of 4-byte items; its length must be exactly `count` items.
template <typename T>
std::vector<T> read_items(int unit, std::int64_t count, std::string_view what) {
  std::vector<std::byte> bytes;
  if (fio::read_record(unit, bytes) != 0) bad_matrix_file(std::string("E-Cannot read the ") + std::string(what) + " of mat.dat");
  if (static_cast<std::int64_t>(bytes.size()) != count * static_cast<std::int64_t>(sizeof(T)))
    bad_matrix_file(std::string("E-The ") + std::string(what) + " of mat.dat do not match its counts");
  std::vector<T> items(static_cast<std::size_t>(count));
  if (count > 0) std::memcpy(items.data(), bytes.data(), bytes.size());
  return items;
}

}  // namespace

void parse_matrix(FArray<rowvec_p, 1>& row_col_map,
                  FArray<ivec_p, 1>& col_row_map,
                  std::int32_t& m,
                  std::int32_t& n,
                  std::int32_t& ne) {
  if (row_col_map.allocated() || col_row_map.allocated())
    termination::final_error_stop("PARSE_MATRIX", "E-Maps already allocated", termination::prog_err_id);
  ErrorText errmes;
  std::int32_t unit = 0;
  kqunit("new", unit, errmes);
  fio::OpenSpec spec;
  spec.file = "mat.dat";
  spec.status = fio::Status::old;
  spec.form = fio::Form::unformatted;
  spec.action = fio::Action::read;
  if (fio::open(unit, spec) != 0) {
    kqunit("end", unit, errmes);
    bad_matrix_file("E-Cannot open mat.dat");
  }
  std::vector<std::int32_t> rows, starts;
  std::vector<float> values;
  try {
    const auto counts = read_items<std::int32_t>(unit, 3, "counts");
    m = counts[0];
    n = counts[1];
    ne = counts[2];
    if (m < 0 || n < 0 || ne < 0) bad_matrix_file("E-Negative counts in mat.dat");
    rows = read_items<std::int32_t>(unit, ne, "row numbers");
    starts = read_items<std::int32_t>(unit, n, "column starts");
    values = read_items<float>(unit, ne, "values");
  } catch (const std::bad_alloc&) {
    fio::close(unit);
    kqunit("end", unit, errmes);
    lu_alloc::failed("PARSE_MATRIX");
  } catch (...) {
    fio::close(unit);
    kqunit("end", unit, errmes);
    throw;
  }
  fio::close(unit);
  kqunit("end", unit, errmes);
  // The column starts must rise from 1 within the entries, the row numbers lie within the block.
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int32_t next = j + 1 < n ? starts[static_cast<std::size_t>(j + 1)] : ne + 1;
    const std::int32_t s = starts[static_cast<std::size_t>(j)];
    if ((j == 0 && s != 1) || s > next || next > ne + 1) bad_matrix_file("E-Bad column starts in mat.dat");
  }
  if (n == 0 && ne != 0) bad_matrix_file("E-Bad column starts in mat.dat");
  for (const std::int32_t r : rows)
    if (r < 1 || r > m) bad_matrix_file("E-Row number out of range in mat.dat");
  auto view_of = [](auto& v) {
    using T = std::remove_reference_t<decltype(v[0])>;
    return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  };
  convert_classic(row_col_map, col_row_map, m, n, ne, view_of(rows), view_of(starts), view_of(values));
}

}  // namespace ma50flo_methods
