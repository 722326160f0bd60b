// ma48a_clean: the own analyse of the default LU path, with the kept transversal, blocks and pivots tried again.
#include "lu/ma48mod.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/output/kq_output.hpp"
#include "lu/alloc_check.hpp"
#include "lu/lu_work.hpp"
#include "lu/m_ma50flo.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma50flo_types.hpp"
#include "lu/mc13d.hpp"
#include "lu/mc21_methods.hpp"
#include "lu/rb_tree.hpp"
#include "lu/solve_records.hpp"

namespace ma48mod {

namespace {

constexpr std::string_view kMe = "MA48A_CLEAN";

void say(std::string_view line) { kq_output::kq_to_out('t', 0, line); }

// A work vector of n + 1 zeros (index 0 unused), or the run ends with an allocation error.
std::vector<std::int32_t> ivec(std::int64_t n) {
  try {
    return std::vector<std::int32_t>(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)) + 1, 0);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(kMe);
  } catch (const std::length_error&) {
    lu_alloc::failed(kMe);
  }
}

// v made n + 1 zeros in place (its room kept when it has enough), or the run ends with an allocation error.
void ivec_into(std::vector<std::int32_t>& v, std::int64_t n) {
  try {
    v.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)) + 1, 0);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(kMe);
  } catch (const std::length_error&) {
    lu_alloc::failed(kMe);
  }
}

void release(std::vector<std::int32_t>& v) { std::vector<std::int32_t>().swap(v); }

// n + 1 integers (index 0 unused) of a work array whose every element is written before it is read: no zeros are
// written first (at scale a pass over megabytes each), or the run ends with an allocation error.
class unset_ivec {
 public:
  unset_ivec() = default;
  explicit unset_ivec(std::int64_t n) : size_(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)) + 1) {
    try {
      p_ = std::make_unique_for_overwrite<std::int32_t[]>(size_);
    } catch (const std::bad_alloc&) {
      lu_alloc::failed(kMe);
    }
  }
  std::int32_t* data() { return p_.get(); }
  const std::int32_t* data() const { return p_.get(); }
  std::size_t size() const { return size_; }
  std::int32_t& operator[](std::size_t i) { return p_[i]; }
  std::int32_t operator[](std::size_t i) const { return p_[i]; }
  void release() {
    p_.reset();
    size_ = 0;
  }

 private:
  std::unique_ptr<std::int32_t[]> p_;
  std::size_t size_ = 0;
};

// An arrangement that is not kept gives back all its room, the positions' parts too.
void release_unkept(kept_arrangement& arr) {
  if (arr.valid) return;
  for (auto* v : {&arr.col_start, &arr.given_rows, &arr.final_place, &arr.source, &arr.blkcol,
                  &arr.dstart, &arr.dlen, &arr.ostart, &arr.olen, &arr.sizes})
    release(*v);
}

// Whether the given entries are those the kept arrangement was made from, each at its place in the list: the
// columns by the kept runs, the rows as kept.
// Kept out of line: inside the analyse its loop ran out of registers and kept its pointers on the stack.
[[gnu::noinline]] bool same_pattern(const kept_arrangement& arr, std::int32_t m, std::int32_t n, std::int32_t ne,
                                    std::int32_t minblk, const std::int32_t* rows, const std::int32_t* cols) {
  if (!arr.valid || m != n || arr.n != n || arr.ne != ne || arr.minblk != minblk) return false;
  // Every column's run holds that column alone: the columns never fall from entry to entry (one pass that the
  // compiler vectorizes), each run starts and ends with its column, and the runs hold every entry.
  const std::int32_t* const run = arr.col_start.data();
  if (run[1] != 1 || run[n + 1] != ne + 1) return false;
  std::uint32_t falls = 0;
  for (std::int32_t e = 2; e <= ne; ++e) falls |= static_cast<std::uint32_t>(cols[e] < cols[e - 1]);
  if (falls != 0) return false;
  for (std::int32_t c = 1; c <= n; ++c)
    if (run[c] < run[c + 1] && (cols[run[c]] != c || cols[run[c + 1] - 1] != c)) return false;
  const std::int32_t* const given = arr.given_rows.data();
  std::uint32_t differ = 0;  // any bit set: some entry's row is not the kept one
  for (std::int32_t e = 1; e <= ne; ++e) differ |= static_cast<std::uint32_t>(rows[e] ^ given[e]);
  return differ == 0;
}

// The kept arrangement's entries that the pivot search reads, placed as arranging afresh places them (1-based
// arrays): each searched block's diagonal part to a(ne+1:) with its rows' positions in block order less the block's
// first position before it (irn(ne+1:)); the other parts are not read before the final order and are not placed.
// Returns the triangular blocks' diagonal entries above tol: arranging afresh adds each into a zeroed slot, 0 + value,
// whose magnitude is the value's. Kept out of line, as same_pattern.
[[gnu::noinline]] std::int32_t place_pivot_entries(const kept_arrangement& arr, const std::int32_t* first,
                                                   std::int32_t nb, const std::int32_t* kblock,
                                                   const std::int32_t* position_of_row, std::int32_t ne, float tol,
                                                   float* av, std::int32_t* irnv) {
  const std::int32_t* src = arr.source.data();
  const std::int32_t* const given = arr.given_rows.data();
  std::int32_t large = 0;
  for (std::int32_t b = 1; b <= nb; ++b) {
    const std::int32_t f = first[b], end = first[b + 1];
    if (kblock[3 * b - 1] < 0) {
      for (std::int32_t k = f; k < end; ++k) large += std::fabs(av[*src++]) > tol ? 1 : 0;
      continue;
    }
    const std::int32_t st = arr.dstart[f], stop = arr.dstart[end - 1] + arr.dlen[end - 1];
    for (std::int32_t p = st; p < stop; ++p) {
      const std::int32_t e = *src++;
      av[ne + p] = av[e];
      irnv[ne + p] = position_of_row[given[e]] - f + 1;
    }
  }
  return large;
}

// Step 4 of the analyse on 1-based raw arrays, out of line as arrange_entries: each column's entries chained, the
// last given first (head(c), next(k)), the out-of-range ones left out and listed in `dropped`; returns their count.
[[gnu::noinline]] std::int32_t chain_entries(std::int32_t m, std::int32_t n, std::int32_t ne, const std::int32_t* in_row,
                                             const std::int32_t* jcn, std::int32_t* head, std::int32_t* next,
                                             std::vector<std::int32_t>& dropped) {
  std::int32_t out = 0;
  for (std::int32_t k = 1; k <= ne; ++k) {
    const std::int32_t c = jcn[k];
    if (in_row[k] < 1 || in_row[k] > m || c < 1 || c > n) {
      ++out;
      dropped.push_back(k);
      continue;
    }
    next[k] = head[c];
    head[c] = k;
  }
  return out;
}

// The first entry of each column of entries given column after column with every row and column in range
// (first[c] .. first[c + 1] - 1 are column c's, first[n + 1] = ne + 1; first comes in as n + 2 zeros), or false when
// they are not so given: then the columns are chained instead. Entries so given are each column's chain in place, its last entry first.
[[gnu::noinline]] bool column_firsts(std::int32_t m, std::int32_t n, std::int32_t ne, const std::int32_t* in_row,
                                     const std::int32_t* jcn, std::int32_t* first) {
  // Every row and column in range and the columns never falling: passes without branches, which the compiler
  // vectorizes (unsigned r - 1 < m is 1 <= r <= m).
  std::uint32_t bad = static_cast<std::uint32_t>(static_cast<std::uint32_t>(jcn[1]) - 1U >= static_cast<std::uint32_t>(n));
  for (std::int32_t k = 1; k <= ne; ++k)
    bad |= static_cast<std::uint32_t>(static_cast<std::uint32_t>(in_row[k]) - 1U >= static_cast<std::uint32_t>(m));
  for (std::int32_t k = 2; k <= ne; ++k)
    bad |= static_cast<std::uint32_t>(jcn[k] < jcn[k - 1]) | static_cast<std::uint32_t>(jcn[k] > n);
  if (bad != 0) return false;
  // Each column's first entry, from the last entry back (first[1 .. n] come in zero); a column without entries
  // starts where the next one does.
  for (std::int32_t k = ne; k >= 1; --k) first[jcn[k]] = k;
  first[n + 1] = ne + 1;
  for (std::int32_t c = n; c >= 1; --c)
    if (first[c] == 0) first[c] = first[c + 1];
  return true;
}

// A column's entries in chain order, the last given first: along the chain (head(c), next(k)) or, for entries given
// column after column, down the column's run (first(c) .. first(c + 1) - 1). f(k) may overwrite next(k).
struct ColumnWalk {
  const std::int32_t *head, *next;  // chains, or nullptr
  const std::int32_t* first;        // runs, when there are no chains
  template <typename F>
  void each(std::int32_t c, F&& f) const {
    if (head == nullptr) {
      for (std::int32_t k = first[c + 1] - 1; k >= first[c]; --k) f(k);
    } else {
      for (std::int32_t k = head[c], following = 0; k != 0; k = following) {
        following = next[k];
        f(k);
      }
    }
  }
};

// Then each column's distinct rows in chain order from rows(1) on (start(j), len(j); start(n+1) one past the last);
// seen(r) is the column that last listed row r (zero at first), twice counts the entries left out as repeats.
// Returns the rows listed.
template <bool ByRuns>
std::int32_t list_distinct_rows_of(std::int32_t n, const std::int32_t* in_row, const ColumnWalk& walk,
                                   std::int32_t* seen, std::int32_t* start, std::int32_t* len, std::int32_t* rows,
                                   std::int32_t& twice) {
  const ColumnWalk w{ByRuns ? nullptr : walk.head, walk.next, walk.first};
  std::int32_t nz = 0, repeats = 0;
  for (std::int32_t j = 1; j <= n; ++j) {
    start[j] = nz + 1;
    w.each(j, [&](std::int32_t k) {
      const std::int32_t r = in_row[k];
      if (seen[r] == j) {
        ++repeats;
        return;
      }
      seen[r] = j;
      rows[++nz] = r;
    });
    len[j] = nz + 1 - start[j];
  }
  start[n + 1] = nz + 1;
  twice = repeats;
  return nz;
}

[[gnu::noinline]] std::int32_t list_distinct_rows(std::int32_t n, const std::int32_t* in_row, const ColumnWalk& walk,
                                                  std::int32_t* seen, std::int32_t* start, std::int32_t* len,
                                                  std::int32_t* rows, std::int32_t& twice) {
  return walk.head == nullptr ? list_distinct_rows_of<true>(n, in_row, walk, seen, start, len, rows, twice)
                              : list_distinct_rows_of<false>(n, in_row, walk, seen, start, len, rows, twice);
}

// The arrangement's walk over the positions in block order, on 1-based raw arrays (see step 9 of ma48a_clean):
// each column's entries along its chain to the diagonal block's part (from irn(ne+1) up) or the part above it (from
// irn(2 ne) down), a triangular block's diagonal entry into its reserved slot. Kept out of line: inside the analyse
// its loop ran out of registers and kept its pointers on the stack.
struct ArrangedColumns {
  std::int32_t m, n, ne;
  bool duplicates;
  const std::int32_t *first, *kblock, *col_of_pos;  // the blocks' first positions, KEEP's block records
  ColumnWalk walk;
  const std::int32_t* position_of_row;  // each row's position in block order
  std::int32_t* place;  // may be the chains' next itself: a link is read before its entry's place is written
  std::int32_t* read_by_search;  // with the places: the entries the pivot search reads, in block order (1-based)
  std::int32_t* irn;    // irn(1..ne): the given rows, read; irn(ne+1..2ne): the arranged rows
  float* a;
  std::int32_t *jcn, *slot_of_row, *row_col, *dstart, *dlen, *ostart, *olen;
};

// One form for each way of walking the columns, with or without duplicates, keeping the places or not (duplicates
// are never kept): the tests on them leave the entries' loop.
template <bool ByRuns, bool Duplicates, bool Places>
void arrange_entries_of(const ArrangedColumns& c, std::int32_t& up_out, std::int32_t& down_out) {
  const std::int32_t m = c.m, n = c.n, ne = c.ne;
  const ColumnWalk walk{ByRuns ? nullptr : c.walk.head, c.walk.next, c.walk.first};
  constexpr bool duplicates = Duplicates;
  const std::int32_t* const given_row = c.irn;
  const std::int32_t* const position_of_row = c.position_of_row;
  std::int32_t* const irnv = c.irn;
  float* const av = c.a;
  std::int32_t* const jcnv = c.jcn;
  std::int32_t* const place = Places ? c.place : nullptr;
  std::int32_t* const read_by_search = Places ? c.read_by_search : nullptr;
  std::int32_t listed = 0;
  std::int32_t up = up_out, down = down_out;
  std::int32_t b = 0;  // the block of position k, its first position and the next block's, whether triangular
  std::int32_t block_first = 1, block_end = 1;
  bool triangular = false;
  for (std::int32_t k = 1; k <= n; ++k) {
    if (k >= block_end) {
      do ++b;
      while (k >= c.first[b + 1]);
      block_first = c.first[b];
      block_end = c.first[b + 1];
      triangular = c.kblock[3 * b - 1] < 0;
    }
    if constexpr (ByRuns) {
      // The columns come in block order, each from anywhere in the entries: their runs' starts are fetched 16
      // positions ahead and their entries 8 ahead, so that the walk finds them in cache.
      if (k + 16 <= n) __builtin_prefetch(walk.first + c.col_of_pos[k + 16]);
      if (k + 8 <= n) {
        const std::int32_t ahead = walk.first[c.col_of_pos[k + 8]];
        __builtin_prefetch(given_row + ahead);
        __builtin_prefetch(av + ahead);
        __builtin_prefetch(jcnv + ahead, 1);
        if constexpr (Places) __builtin_prefetch(place + ahead, 1);
      }
    }
    const std::int32_t col = c.col_of_pos[k];
    const std::int32_t dstart = up + 1;
    c.dstart[k] = dstart;
    std::int32_t reserved = 0;  // the diagonal's slot of a triangular block's column
    if (triangular) {
      reserved = ++up;
      av[ne + up] = 0.0F;
      irnv[ne + up] = k;
      if constexpr (duplicates) {
        c.slot_of_row[k] = up;
        c.row_col[k] = k;
      }
    }
    std::int32_t n_above = 0;
    walk.each(col, [&](std::int32_t e) {
      const std::int32_t r = position_of_row[given_row[e]];
      std::int32_t pos = 0;
      if (duplicates ? c.row_col[r] == k : r == k && triangular) {
        pos = duplicates ? c.slot_of_row[r] : reserved;
        av[ne + pos] += av[e];
        if constexpr (Places) {  // kept only without duplicates: this is the reserved slot
          place[e] = -pos;
          read_by_search[++listed] = e;
        }
      } else {
        if ((r >= block_first && r < block_end) || m != n) {
          pos = ++up;
        } else {
          pos = --down;
          ++n_above;
        }
        av[ne + pos] = av[e];
        irnv[ne + pos] = r;
        if constexpr (Places) {
          place[e] = pos;
          if (!triangular && pos == up) read_by_search[++listed] = e;  // a searched block's diagonal part
        }
      }
      if constexpr (duplicates) {
        c.row_col[r] = k;
        c.slot_of_row[r] = pos;
      }
      jcnv[e] = pos;
    });
    c.dlen[k] = up + 1 - dstart;
    c.olen[k] = n_above;
    c.ostart[k] = n_above == 0 ? 0 : down;  // counted down: the last placed is the lowest
  }
  up_out = up;
  down_out = down;
  if constexpr (Places) read_by_search[0] = listed;
}

template <bool ByRuns>
void arrange_entries_by(const ArrangedColumns& c, std::int32_t& up_out, std::int32_t& down_out) {
  if (c.duplicates) {
    arrange_entries_of<ByRuns, true, false>(c, up_out, down_out);
  } else if (c.place != nullptr) {
    arrange_entries_of<ByRuns, false, true>(c, up_out, down_out);
  } else {
    arrange_entries_of<ByRuns, false, false>(c, up_out, down_out);
  }
}

[[gnu::noinline]] void arrange_entries(const ArrangedColumns& c, std::int32_t& up_out, std::int32_t& down_out) {
  if (c.walk.head == nullptr) {
    arrange_entries_by<true>(c, up_out, down_out);
  } else {
    arrange_entries_by<false>(c, up_out, down_out);
  }
}

// The final order of the analyse (step 12 of ma48a_clean) on 1-based raw arrays: the columns in the blocks' column
// orders, the rows through the blocks' row positions, irn(ne+p) left as the new place of the arranged entry p and
// jcn as each entry's new place. A triangular block's diagonal part keeps its place and its rows (its positions are
// their own orders), so it is passed over; only its places are written. Kept out of line, as arrange_entries.
struct FinalOrder {
  std::int32_t m, n, ne, nb;
  const std::int32_t *first, *kblock, *blkrow, *blkcol, *dstart, *dlen, *ostart, *olen;
  std::int32_t *irn, *jcn, *keep, *iptrd, *iptro;
};

// Moves: the entries are ordered as above. Without: only KEEP's parts (the parts' starts, the rows' and columns'
// final positions) are written, for a layout whose entries are placed otherwise (take_final_layout).
template <bool Moves>
void order_layout(const FinalOrder& f, const std::vector<std::int32_t>& dropped) {
  const std::int32_t m = f.m, n = f.n, ne = f.ne;
  const std::int32_t* const blkrow = f.blkrow;
  const std::int32_t* const blkcol = f.blkcol;
  std::int32_t* const irnv = f.irn;
  std::int32_t* const old = f.irn + ne;  // irn(ne+p): the arranged row of p, then p's new place
  if constexpr (Moves)
    for (std::int32_t p = 1; p <= ne; ++p) old[p] = irnv[p];
  std::int32_t pos = 0;
  // Moves the part at p0 .. p1 - 1 to pos + 1 on.
  auto move_part = [&](std::int32_t p0, std::int32_t p1) {
    if constexpr (Moves) {
      for (std::int32_t p = p0; p < p1; ++p) {
        irnv[++pos] = blkrow[old[p]];
        old[p] = pos;
      }
    } else {
      pos += p1 - p0;
    }
  };
  for (std::int32_t b = 1; b <= f.nb; ++b) {
    const std::int32_t k0 = f.first[b], k1 = f.first[b + 1];
    if (f.kblock[3 * b - 1] < 0 && f.dstart[k0] == pos + 1) {
      for (std::int32_t k = k0; k < k1; ++k) f.iptrd[k] = f.dstart[k];
      const std::int32_t end = f.dstart[k1 - 1] + f.dlen[k1 - 1];
      if constexpr (Moves)
        for (std::int32_t p = pos + 1; p < end; ++p) old[p] = p;
      pos = end - 1;
      continue;
    }
    for (std::int32_t k = k0; k < k1; ++k) {
      const std::int32_t c = blkcol[k];
      f.iptrd[k] = pos + 1;
      move_part(f.dstart[c], f.dstart[c] + f.dlen[c]);
    }
  }
  f.iptrd[n + 1] = pos + 1;
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t c = blkcol[k];
    f.iptro[k] = pos + 1;
    const std::int32_t len = f.olen[c];
    if (len > 0) move_part(f.ostart[c], f.ostart[c] + len);
  }
  f.iptro[n + 1] = pos + 1;
  if constexpr (Moves) {
    for (std::int32_t p = pos + 1; p <= ne; ++p) irnv[p] = 0;
    std::int32_t* const jcnv = f.jcn;
    if (dropped.empty()) {
      for (std::int32_t k = 1; k <= ne; ++k) jcnv[k] = old[jcnv[k]];
    } else {
      std::size_t d = 0;
      for (std::int32_t k = 1; k <= ne; ++k) {
        const bool out = d < dropped.size() && dropped[d] == k;
        if (out) ++d;
        jcnv[k] = out ? ne : old[jcnv[k]];
      }
    }
  }
  // keep(1:m) held each row's position in block order, now its final position; keep(m+1:m+n) the columns, through
  // each block's column order (within the block; a triangular block's is its own).
  std::int32_t* const keepv = f.keep;
  for (std::int32_t i = 1; i <= m; ++i) keepv[i] = blkrow[keepv[i]];
  std::vector<std::int32_t> cols;  // one block's
  for (std::int32_t b = 1; b <= f.nb; ++b) {
    const std::int32_t k0 = f.first[b], k1 = f.first[b + 1];
    if (f.kblock[3 * b - 1] < 0) continue;
    cols.resize(static_cast<std::size_t>(k1 - k0));
    for (std::int32_t k = k0; k < k1; ++k) cols[static_cast<std::size_t>(k - k0)] = keepv[m + blkcol[k]];
    std::memcpy(keepv + m + k0, cols.data(), cols.size() * sizeof(std::int32_t));
  }
}

[[gnu::noinline]] void final_order(const FinalOrder& f, const std::vector<std::int32_t>& dropped) {
  order_layout<true>(f, dropped);
}

// On the kept road, with KEEP's parts written by this analysis's orders: the final places of the entries of every
// block whose column order differs from the one the kept places were made with. A position's part in the diagonal
// blocks and its part above them each move whole (their entries in arranged order) within the block's span, from
// where the kept column order put them to where this one does; the kept places and column orders become this
// analysis's. The other blocks' places hold as they are: a block's span follows from the blocks before it alone.
void move_reordered_columns(const FinalOrder& f, kept_arrangement& arr) {
  std::int32_t* const place = arr.final_place.data();
  std::vector<std::int32_t> old_d, old_o;  // each position's parts' first places by the kept order
  for (std::int32_t b = 1; b <= f.nb; ++b) {
    const std::int32_t k0 = f.first[b], k1 = f.first[b + 1];
    if (f.kblock[3 * b - 1] < 0 || std::equal(f.blkcol + k0, f.blkcol + k1, arr.blkcol.begin() + k0)) continue;
    old_d.resize(static_cast<std::size_t>(k1 - k0));
    old_o.resize(static_cast<std::size_t>(k1 - k0));
    std::int32_t d = f.iptrd[k0], o = f.iptro[k0];
    for (std::int32_t k = k0; k < k1; ++k) {
      const std::int32_t c = arr.blkcol[k];
      old_d[static_cast<std::size_t>(c - k0)] = d;
      old_o[static_cast<std::size_t>(c - k0)] = o;
      d += f.dlen[c];
      o += f.olen[c];
    }
    for (std::int32_t k = k0; k < k1; ++k) {
      const std::int32_t c = f.blkcol[k], given_col = f.keep[f.m + k];
      const std::int32_t from_d = old_d[static_cast<std::size_t>(c - k0)];
      const std::int32_t from_o = old_o[static_cast<std::size_t>(c - k0)];
      const std::int32_t by_d = f.iptrd[k] - from_d, by_o = f.iptro[k] - from_o, len_d = f.dlen[c];
      for (std::int32_t e = arr.col_start[given_col]; e < arr.col_start[given_col + 1]; ++e) {
        const std::int32_t q = place[e];
        place[e] = q + (q >= from_d && q < from_d + len_d ? by_d : by_o);
      }
    }
    std::copy(f.blkcol + k0, f.blkcol + k1, arr.blkcol.begin() + k0);
  }
}

// The final layout of the kept arrangement: KEEP's parts as the final order writes them, the final places of the
// blocks whose column order changed moved, then each entry's row, the given row's final position (keep(1:m) as now
// left, through this analysis's row orders), at its final place, and jcn the final places. The places fill
// irn(1:ne), so no gap is left to zero.
[[gnu::noinline]] void take_final_layout(const FinalOrder& f, kept_arrangement& arr) {
  order_layout<false>(f, {});
  move_reordered_columns(f, arr);
  const std::int32_t* const place = arr.final_place.data();
  const std::int32_t* const given = arr.given_rows.data();
  const std::int32_t* const final_position = f.keep;
  for (std::int32_t e = 1; e <= f.ne; ++e) {
    const std::int32_t q = place[e];
    f.irn[q] = final_position[given[e]];
    f.jcn[e] = q;
  }
}

template <typename V>
auto from1(V& v) {  // v[1..] as a 1-based array
  using T = std::remove_reference_t<decltype(*v.data())>;
  return FArrayView<T, 1>(v.data() + 1, {FBounds{1, static_cast<std::int64_t>(v.size()) - 1}});
}
template <typename V>
auto cfrom1(const V& v) {
  using T = std::remove_cvref_t<decltype(*v.data())>;
  return FArrayView<const T, 1>(v.data() + 1, {FBounds{1, static_cast<std::int64_t>(v.size()) - 1}});
}

// The elements of a contiguous 1-based array through a pointer p, p[k] being element k; a view with other
// bounds or strides is a fault of the caller.
template <typename T>
T* raw1(FArrayView<T, 1> v) {
  if (v.size() > 0 && (v.lbound(1) != 1 || !v.contiguous()))
    termination::final_error_stop(kMe, "E-Analyse arrays not contiguous from 1", termination::prog_err_id);
  return v.data() - 1;
}

// The distinct rows of each column, columns contiguous in order (start[j], len[j]), and the entry chains.
struct ColumnLists {
  std::vector<std::int32_t> start, len, rows;  // start/len 1..n, rows 1..nz
  std::vector<std::int32_t> head, next;        // chain of entries per column, last given first
  std::vector<std::int32_t> first;             // or, entries given column after column, each column's first entry
  ColumnWalk walk() const {
    return head.empty() ? ColumnWalk{nullptr, nullptr, first.data()} : ColumnWalk{head.data(), next.data(), nullptr};
  }
  // rows has ne + 1 >= 2 elements, so that its view 1..ne is never empty, even with nz = 0.
  std::int32_t nz = 0;
};

// Whether row i has an entry in column diag_perm(i) for every row: one pass over the column lists.
bool transversal_holds(const FArray<std::int32_t, 1>& diag_perm, const ColumnLists& cl, std::int32_t n) {
  if (!diag_perm.allocated() || diag_perm.size() != n) return false;
  std::vector<std::int32_t> matched_row = ivec(n);  // column -> the row matched to it
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t c = diag_perm(i);
    if (c < 1 || c > n || matched_row[c] != 0) return false;
    matched_row[c] = i;
  }
  for (std::int32_t c = 1; c <= n; ++c) {
    bool found = false;
    for (std::int32_t p = cl.start[c]; p < cl.start[c] + cl.len[c] && !found; ++p) found = cl.rows[p] == matched_row[c];
    if (!found) return false;
  }
  return true;
}

// Fresh transversal by matching, straight into diag_perm (zeros first: a row left unmatched keeps its zero); the
// structural rank is returned.
std::int32_t compute_transversal(FArray<std::int32_t, 1>& diag_perm, const ColumnLists& cl, std::int32_t n) {
  try {
    diag_perm.allocate(n);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed(kMe);
  }
  std::int32_t numnz = 0;
  mc21_methods::mc21a_interface(n, cfrom1(cl.rows), std::max(cl.nz, 1), cfrom1(cl.start), cfrom1(cl.len),
                                diag_perm.view(), numnz);
  return numnz;
}

}  // namespace

kept_analysis& program_analysis() {
  static kept_analysis memory;
  return memory;
}

void ma48a_clean(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la, F1 a, I1 irn,
                 I1 jcn, I1 keep, CF1 cntl, CI1 icntl, I1 info, float& rinfo, FArray<std::int32_t, 1>& lindepj) {
  ma48a_clean(program_analysis(), m, n, ne, job, la, a, irn, jcn, keep, cntl, icntl, info, rinfo, lindepj);
}

void ma48a_clean(kept_analysis& memory, std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job,
                 std::int32_t la, F1 a, I1 irn, I1 jcn, I1 keep, CF1 cntl, CI1 icntl, I1 info, float& rinfo,
                 FArray<std::int32_t, 1>& lindepj) {
  namespace flo = m_ma50flo;
  bool& attempt_reuse = memory.attempt_reuse;
  flo::kept_pivots& kept = memory.kept;
  FArray<std::int32_t, 1>& diag_perm = memory.diag_perm;
  FArray<std::int32_t, 1>& strong_perm = memory.strong_perm;
  FArray<std::int32_t, 1>& block_starts = memory.block_starts;
  std::int32_t& nblock_save = memory.nblock_save;
  // 1. A changed complementarity state makes the saved structure suspect.
  if (cplog9::cpstatechprevstep) attempt_reuse = false;
  const bool fresh_structure = !attempt_reuse;  // nothing kept is tried: transversal and blocks are found afresh
  // 2. Checks.
  if (m < 1 || n < 1) {
    info(1) = -1;
    return;
  }
  if (ne < 1) {
    info(1) = -2;
    return;
  }
  if (la < 2 * static_cast<std::int64_t>(ne)) {
    info(1) = -3;
    info(3) = 2 * ne;
    return;
  }
  if (job < 1 || job > 3) {
    info(1) = -6;
    return;
  }
  // 3. Set-up.
  for (std::int32_t k = 1; k <= 12; ++k) info(k) = 0;
  info(3) = 2 * ne;
  info(4) = ne;
  info(10) = std::min(m, n);
  rinfo = 0.0F;
  const float tol = std::max(cntl(4), 0.0F);
  const std::int32_t minblk = icntl(6);
  const Ma48Offsets o = ma48_offsets(m, n);

  // The loops below index the caller's arrays as 1-based raw arrays (no stride arithmetic per access).
  float* const av = raw1(a);
  std::int32_t* const irnv = raw1(irn);
  std::int32_t* const jcnv = raw1(jcn);
  std::int32_t* const keepv = raw1(keep);

  // An analysis of the pattern the kept arrangement was made from takes it, with the transversal and blocks it was
  // made with, which this pattern has as the last one had: the same lines as their tests, no column lists.
  kept_arrangement& arr = memory.arrangement;
  const bool kept_road = attempt_reuse && diag_perm.allocated() && diag_perm.size() == n && strong_perm.allocated() &&
                         strong_perm.size() == n && nblock_save >= 1 &&
                         same_pattern(arr, m, n, ne, minblk, irnv, jcnv);
  arr.valid = false;  // made valid again by an analysis that ends
  if (!kept_road) {   // its room goes to this analysis, which keeps its own arrangement in the column lists' arrays
    for (auto* v : {&arr.col_start, &arr.given_rows, &arr.final_place, &arr.source, &arr.blkcol})
      release(*v);
  }
  bool keep_arrangement = kept_road;
  ColumnLists cl;
  std::vector<std::int32_t> dropped;  // the out-of-range entries, in order
  unset_ivec node_start, node_len;  // each node's edges: written for every node
  bool use_saved = false;
  if (kept_road) {
    say(" Reusing permutations for zero free diagonal");
    info(10) = n;
    say(" Reusing strong connect permutations");
    use_saved = true;
    ++arr.taken;
  } else {
    // 4. Column lists: out-of-range entries dropped, each column's entries chained (last given first), then each
    // column's distinct rows copied in chain order. Entries given column after column, all in range (the step
    // driver sorts the LHS by column), are their columns' chains already: each column's run is read backwards,
    // with no links. The given rows irn(1:ne) are read in place; the arrangement reads each one's position in block
    // order as it meets it and writes only irn(ne+1:2ne) until it moves its result down.
    const std::int32_t* const in_row = irnv;
    cl.first = ivec(n + 1);
    if (!column_firsts(m, n, ne, in_row, jcnv, cl.first.data())) {
      release(cl.first);
      cl.head = ivec(n);
      cl.next = ivec(ne);
      info(12) += chain_entries(m, n, ne, in_row, jcnv, cl.head.data(), cl.next.data(), dropped);
    }
    cl.start = ivec(n + 1);
    cl.len = ivec(n);
    cl.rows = ivec(ne);
    {
      std::vector<std::int32_t> seen = ivec(m);  // column that last listed the row
      std::int32_t twice = 0;
      cl.nz = list_distinct_rows(n, in_row, cl.walk(), seen.data(), cl.start.data(), cl.len.data(), cl.rows.data(),
                                 twice);
      info(11) += twice;
    }

    // 5. Transversal: the kept one when asked for and still a transversal of this pattern, else a fresh one.
    if (attempt_reuse && diag_perm.allocated() && transversal_holds(diag_perm, cl, n)) {
      say(" Reusing permutations for zero free diagonal");
      info(10) = n;
    } else {
      // More rows than columns: matched as a matrix of order m whose last m - n columns are empty, so that the rows
      // past n are vertices of the matching's graph like the others.
      if (m > n) {
        cl.start.resize(static_cast<std::size_t>(m) + 2, cl.nz + 1);
        cl.len.resize(static_cast<std::size_t>(m) + 1, 0);
      }
      info(10) = compute_transversal(diag_perm, cl, std::max(m, n));
    }

    // 6. Structurally singular (a matrix that is not square has no zero-free diagonal either): the unmatched rows
    // and columns.
    if (info(10) < n || m != n) {
      std::vector<std::int32_t> col_used = ivec(n);
      std::int32_t r = 0;
      for (std::int32_t i = 1; i <= m; ++i) {
        const std::int32_t c = i <= diag_perm.size() ? diag_perm(i) : 0;
        if (c >= 1 && c <= n) {
          col_used[c] = 1;
        } else {
          keepv[++r] = i;
        }
      }
      std::int32_t c = 0;
      for (std::int32_t j = 1; j <= n; ++j)
        if (col_used[j] == 0) keepv[m + ++c] = j;
      info(1) = -4;
      return;
    }

    // 7. Blocks of the matrix with the transversal on its diagonal: node i is the column matched to row i, its
    // edges the rows of that column.
    node_start = unset_ivec(n);
    node_len = unset_ivec(n);
    for (std::int32_t i = 1; i <= n; ++i) {
      node_start[i] = cl.start[diag_perm(i)];
      node_len[i] = cl.len[diag_perm(i)];
    }
    if (attempt_reuse && strong_perm.allocated() && strong_perm.size() == n && nblock_save >= 1) {
      std::vector<std::int32_t> block_of = ivec(n);
      for (std::int32_t b = 1; b <= nblock_save; ++b) {
        const std::int32_t last = b < nblock_save ? block_starts(b + 1) - 1 : n;
        for (std::int32_t k = block_starts(b); k <= last; ++k) block_of[strong_perm(k)] = b;
      }
      use_saved = true;
      for (std::int32_t i = 1; i <= n && use_saved; ++i) {
        for (std::int32_t p = node_start[i]; p < node_start[i] + node_len[i]; ++p) {
          if (block_of[cl.rows[p]] > block_of[i]) {
            use_saved = false;
            break;
          }
        }
      }
      say(use_saved ? " Reusing strong connect permutations"
                    : " Failed reusing strong connect permutation: recomputing pivot structure");
      if (!use_saved) attempt_reuse = false;
    }
    if (!use_saved) {
      // The block order goes straight into strong_perm.
      // Tarjan's search writes its stack, its blocks' starts and its work before reading them.
      unset_ivec ib(n), work(3 * static_cast<std::int64_t>(n));
      try {
        strong_perm.allocate(n);
      } catch (const std::bad_alloc&) {
        lu_alloc::failed(kMe);
      }
      std::int32_t num = 0;
      mc13d(n, cfrom1(cl.rows), std::max(cl.nz, 1), cfrom1(node_start), cfrom1(node_len), strong_perm.view(), from1(ib),
            num, FArrayView<std::int32_t, 2>(work.data() + 1, {FBounds{1, n}, FBounds{1, 3}}));
      block_starts.allocate(std::max(num, 1));
      for (std::int32_t b = 1; b <= num; ++b) block_starts(b) = ib[b];
      nblock_save = num;
    }
  }

  // 8. Block sizes; runs of order-1 blocks become one triangular block; small blocks absorb the next. The kept
  // arrangement was made with these blocks and the same least order, so it holds their sizes.
  std::vector<std::int32_t> made_sizes;
  const std::vector<std::int32_t>& sizes = kept_road ? arr.sizes : made_sizes;  // negative: triangular
  if (!kept_road) {
    const std::int32_t* const bstart = block_starts.data() - 1;  // block_starts(b) = bstart[b]
    for (std::int32_t b = 1; b <= nblock_save; ++b) {
      const std::int32_t last = b < nblock_save ? bstart[b + 1] - 1 : n;
      const std::int32_t size = last - bstart[b] + 1;
      if (size == 1 && !made_sizes.empty() && made_sizes.back() < 0) {
        --made_sizes.back();
      } else {
        made_sizes.push_back(size == 1 ? -1 : size);
      }
    }
    const std::int32_t least = std::max(minblk, 1);
    std::vector<std::int32_t> merged;
    for (std::size_t b = 0; b < made_sizes.size(); ++b) {
      std::int32_t s = made_sizes[b];
      while (std::abs(s) < least && b + 1 < made_sizes.size()) s = std::abs(s) + std::abs(made_sizes[++b]);
      merged.push_back(s);
    }
    made_sizes.swap(merged);
  }
  const std::int32_t nb = static_cast<std::int32_t>(sizes.size());
  // The saved pivots, one record a block of the search (merged blocks, not the strongly connected ones: the
  // order-1 blocks, most of the rows, run together into a few triangular blocks). Fresh blocks start without
  // pivots; kept blocks keep theirs, and a block beyond the kept ones (fewer merged) starts without.
  if (!use_saved) {
    kept.blocks.allocate(std::max(nb, 1));
  } else if (kept.blocks.size() < nb) {
    kept.blocks.resize(nb);
  }
  std::vector<std::int32_t> first = ivec(nb + 1);  // first position of each block
  first[1] = 1;
  for (std::int32_t b = 1; b <= nb; ++b) {
    keepv[o.kblock + 3 * b - 2] = std::abs(sizes[b - 1]);
    keepv[o.kblock + 3 * b - 1] = sizes[b - 1] < 0 ? sizes[b - 1] : std::abs(sizes[b - 1]);
    first[b + 1] = first[b] + std::abs(sizes[b - 1]);
  }
  keepv[o.kblock + 3] = nb;
  auto triangular = [&](std::int32_t b) { return keepv[o.kblock + 3 * b - 1] < 0; };

  // 9. Arrangement in block order: position k holds row strong_perm(k) and column diag_perm(strong_perm(k)).
  {
    const std::int32_t* const sp = strong_perm.data() - 1;  // 1-based
    const std::int32_t* const dp = diag_perm.data() - 1;
    for (std::int32_t k = 1; k <= n; ++k) {
      keepv[sp[k]] = k;
      keepv[m + k] = dp[sp[k]];
    }
  }
  std::vector<std::int32_t>&dstart = arr.dstart, &dlen = arr.dlen, &ostart = arr.ostart, &olen = arr.olen;
  if (kept_road) {
    // The entries the pivot search reads, where the arrangement put them; the rest are placed by the final layout.
    info(5) += place_pivot_entries(arr, first.data(), nb, keepv + o.kblock, keepv, ne, tol, av, irnv);
  } else {
    // A square pattern given column after column without duplicate or out-of-range entries (the step driver sorts
    // the LHS by column) is kept for the next analysis, when its structure is new or the kept blocks held: a pattern
    // that broke the kept blocks is moving from pass to pass (new entries below the blocks), and its arrangement
    // would only take room.
    bool keeping = m == n && info(11) == 0 && info(12) == 0 && (fresh_structure || use_saved);
    if (cl.first.empty()) {  // entries read as runs are given column after column
      for (std::int32_t e = 2; e <= ne && keeping; ++e) keeping = jcnv[e] >= jcnv[e - 1];
    }
    const ColumnWalk walk = cl.walk();
    if (keeping && !cl.first.empty()) {
      arr.col_start.swap(cl.first);  // the columns' runs are those kept (the walk reads them where they now are)
    } else if (keeping) {
      ivec_into(arr.col_start, n + 1);
      for (std::int32_t e = 1; e <= ne; ++e) ++arr.col_start[jcnv[e] + 1];
      arr.col_start[1] = 1;
      for (std::int32_t c = 2; c <= n + 1; ++c) arr.col_start[c] += arr.col_start[c - 1];
    }
    // The entries' places go into their chain links once a link has been followed (each entry is on one chain), and
    // the chains' array becomes the kept places; the given rows go to the column lists' rows: no fresh room.
    // Without chains the places take an array of their own.
    if (keeping && cl.next.empty()) cl.next = ivec(ne);
    std::int32_t* const place = keeping ? cl.next.data() : nullptr;
    ivec_into(dstart, n + 1);
    ivec_into(dlen, n);
    ivec_into(ostart, n + 1);
    ivec_into(olen, n);
    // An entry whose row was placed in its column before is added into that place: the true diagonal entry of a
    // triangular block's column into its reserved slot, and a second entry at the same position into the first.
    // Without duplicates (none was counted in the column lists) only the first can happen, and the test needs no
    // record of where each row went; with them, every row's last column and place are kept.
    const bool duplicates = info(11) > 0;
    std::vector<std::int32_t> slot_of_row, row_col;  // where row r went in the current column
    if (duplicates) {
      slot_of_row = ivec(m);
      row_col = ivec(m);
    }
    std::int32_t up = 0, down = ne + 1;
    arrange_entries(ArrangedColumns{m, n, ne, duplicates, first.data(), keepv + o.kblock, keepv + m,
                                    walk, keepv, place, keeping ? cl.rows.data() : nullptr, irnv, av, jcnv,
                                    duplicates ? slot_of_row.data() : nullptr, duplicates ? row_col.data() : nullptr,
                                    dstart.data(), dlen.data(), ostart.data(), olen.data()},
                    up, down);
    // The given rows are kept in the column lists' rows (no fresh room), when the places fill irn(1:ne), once the
    // entries the pivot search reads, which the arrangement listed there, are taken out.
    if (keeping && up + 1 != down) keeping = false;
    if (keeping) {
      try {
        arr.source.assign(cl.rows.begin() + 1, cl.rows.begin() + 1 + cl.rows[0]);
      } catch (const std::bad_alloc&) {
        lu_alloc::failed(kMe);
      }
      std::memcpy(cl.rows.data() + 1, irnv + 1, static_cast<std::size_t>(ne) * sizeof(std::int32_t));
    }
    // The diagonal-block parts to irn(1 ..), the above-diagonal parts just below irn(ne), the gap zeroed.
    for (std::int32_t p = 1; p <= up; ++p) irnv[p] = irnv[ne + p];
    for (std::int32_t p = down; p <= ne; ++p) irnv[p] = irnv[ne + p];
    for (std::int32_t p = up + 1; p < down; ++p) irnv[p] = 0;
    for (const std::int32_t k : dropped) jcnv[k] = ne;
    if (keeping) {
      arr.given_rows.swap(cl.rows);
      arr.final_place.swap(cl.next);  // the arranged places until the final order
      arr.sizes = made_sizes;
      arr.taken = 0;
      arr.n = n;
      arr.ne = ne;
      arr.minblk = minblk;
    }
    keep_arrangement = keeping;
  }
  xqma48a1 = xqma48a1_common{0, -1, -1};
  // The column lists and the entry chains are not read again: their room goes to the pivot search.
  for (auto* v : {&cl.start, &cl.len, &cl.rows, &cl.head, &cl.next, &cl.first}) release(*v);
  node_start.release();
  node_len.release();

  // 10. Pivots per block, last block first; each block tries its own saved pivots.
  // Within-block row positions and column order: every block writes its own positions.
  unset_ivec blkrow(n), blkcol(n);
  std::vector<std::int32_t> blk_info4 = ivec(nb), blk_rows = ivec(nb);
  const flo::search_settings settings = flo::settings_from_options();
  bool reuse_worked = true;
  bool lindep_converted = false;
  std::vector<std::int32_t> iq, ip, binfo;  // one block's column starts and orders, its information; room kept
  for (std::int32_t b = nb; b >= 1; --b) {
    const std::int32_t f = first[b], nc = first[b + 1] - f;
    if (keepv[o.kblock + 3 * b - 1] < 0) {
      std::int32_t large = 0;  // diagonal entries above the tolerance (on the kept road counted as they were placed)
      for (std::int32_t k = f; k < f + nc; ++k) {
        if (!kept_road && std::fabs(av[ne + dstart[k]]) > tol) ++large;
        blkrow[k] = k;
        blkcol[k] = k;
      }
      info(5) += large;
    } else {
      const std::int32_t st = dstart[f];
      const std::int32_t nzb = dstart[f + nc - 1] + dlen[f + nc - 1] - st;
      const std::int32_t rows = nb == 1 ? m : nc;
      if (!kept_road)  // the kept road placed them so
        for (std::int32_t p = st; p < st + nzb; ++p) irnv[ne + p] = irnv[p] - f + 1;
      ivec_into(iq, nc);
      ivec_into(ip, rows);
      binfo.assign(8, 0);
      for (std::int32_t j = 1; j <= nc; ++j) iq[j] = dstart[f + j - 1] - st + 1;
      if (nzb > xqma48a1.maxnzbeforediag) xqma48a1 = xqma48a1_common{nzb, b, nc};
      info(7) = std::max(info(7), rows);
      info(8) += nc;
      info(9) += nzb;
      std::int32_t np = keepv[o.kblock + 3 * b - 1];
      float brinfo = 0.0F;
      // The arrangement added repeated entries into one place: no column of a block lists a row twice.
      const flo::block_entries entries{rows, nc, nzb, lu_work::tail(lu_const(a), ne + st, nzb),
                                       lu_work::tail(lu_const(irn), ne + st, nzb), cntl(2), true};
      const flo::block_orders orders{from1(iq), from1(ip), np,
                                     FArrayView<std::int32_t, 1>(binfo.data() + 1, {FBounds{1, 7}}), brinfo, lindepj};
      const flo::search_status found = attempt_reuse ? flo::reuse_pivots(settings, kept, b, entries, orders)
                                                     : flo::search_block(settings, kept, b, entries, orders);
      if (!found.reused_all) reuse_worked = false;
      keepv[o.kblock + 3 * b - 1] = np;
      if (binfo[5] < rows && !lindep_converted && lindepj.allocated()) {
        lindep_converted = true;
        for (std::int32_t e = 1; e <= lindepj.size(); ++e) lindepj(e) = keepv[m + f + lindepj(e) - 1];
      }
      for (std::int32_t i = 1; i <= nc; ++i) blkrow[f + i - 1] = ip[i] + f - 1;
      for (std::int32_t k = 1; k <= nc; ++k) blkcol[f + k - 1] = iq[k] + f - 1;
      const std::int32_t s = binfo[1];
      if (s == 1 && (info(1) == 0 || info(1) == 4)) info(1) += 2;
      if (s == 2 && (info(1) == 0 || info(1) == 2)) info(1) += 4;
      if (s == 3 && info(1) >= 0) info(1) = 6;
      if (s == -3) info(1) = -3;
      info(2) += binfo[2];
      info(3) = std::max<std::int32_t>(info(3), ne + (st - 1) + nzb);
      info(5) += binfo[5];
      info(6) += binfo[6];
      rinfo += brinfo;
      blk_info4[b] = binfo[4];
      blk_rows[b] = rows;
    }
  }

  // The searches' lists and the replays' work arrays go back to the heap, not to the system: the solve's work
  // vectors and the next analysis take that room again, where pages handed back would each be faulted in afresh.
  // The peak is the search's either way.
  ma50flo_types::list_pool::release_unused();
  flo::release_work();

  // 11. Reuse report and the minimum space.
  if (attempt_reuse) say(reuse_worked ? " ReUse of pivots successful" : " Only part of previous pivots have been reused");
  {
    std::int64_t s = ne, info4 = ne;
    for (std::int32_t b = 1; b <= nb; ++b) {
      if (keepv[o.kblock + 3 * b - 1] < 0 || blk_rows[b] == 0) continue;
      info4 = std::max<std::int64_t>(info4, s + blk_info4[b]);
      s += blk_info4[b] - 2 * static_cast<std::int64_t>(blk_rows[b]);
    }
    info(4) = static_cast<std::int32_t>(std::min<std::int64_t>(info4, 2147483647));
    info(3) = std::max(info(3), info(4));
  }
  if (info(1) == -3) {
    release_unkept(arr);
    return;
  }

  // 12. Final order: columns in the blocks' column orders, rows through the blocks' row positions. The kept
  // arrangement's final layout is taken, its places moved where a block's column order changed; a layout arranged
  // afresh is ordered, and its final places and column orders kept when the arrangement is.
  const FinalOrder order{m, n, ne, nb, first.data(), keepv + o.kblock, blkrow.data(), blkcol.data(), dstart.data(),
                         dlen.data(), ostart.data(), olen.data(), irnv, jcnv, keepv, keepv + o.iptrd, keepv + o.iptro};
  if (kept_road) {
    take_final_layout(order, arr);
  } else {
    final_order(order, dropped);
    if (keep_arrangement) {
      std::memcpy(arr.final_place.data() + 1, jcnv + 1, static_cast<std::size_t>(ne) * sizeof(std::int32_t));
      arr.blkcol.assign(blkcol.data(), blkcol.data() + n + 1);
      arr.blkcol[0] = 0;  // unused
    }
  }

  // 13. Duplicates and out-of-range entries; the rank bounded by the structural rank.
  if (info(11) >= 1) {
    jcnv[1] = -jcnv[1];
    info(1) += 1;
  } else if (info(12) > 0) {
    info(1) += 1;
  }
  if (info(10) < info(5)) {
    info(5) = info(10);
    if (info(1) != 2 && info(1) != 3 && info(1) <= 5) info(1) += 2;
  }

  // 14. Statistics (the kept arrangement's parts, and so its counts, are those it was made with).
  if (kept_road) {
    xqma48a2 = arr.counts;
  } else {
    xqma48a2 = xqma48a2_common{};
    for (std::int32_t b = 1; b <= nb; ++b)
      if (triangular(b))
        for (std::int32_t k = first[b]; k < first[b + 1]; ++k) xqma48a2.totnztriangblocks += dlen[k];
    for (std::int32_t k = 1; k <= n; ++k) xqma48a2.totnzoffdiagonal += olen[k];
    arr.counts = xqma48a2;
  }

  // 15. The next analysis may reuse this one, and its arrangement.
  attempt_reuse = true;
  arr.valid = keep_arrangement;
  release_unkept(arr);
}

void reset_for_tests() {
  program_analysis() = kept_analysis{};
  rb_tree::reset_for_tests();
}

}  // namespace ma48mod
