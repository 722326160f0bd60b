// Whole-matrix analyse: entry scan, duplicates, block triangularization and merging, sort into the permuted
// column structure, the blocks' pivot sequences and the final layout of KEEP, IRN and JCN.
#include "lu/ma48a_core.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "lu/lu_work.hpp"
#include "lu/ma48_listing.hpp"
#include "lu/mc13d.hpp"
#include "lu/mc21a.hpp"
#include "lu/unit_listing.hpp"

namespace {

// Ma48aCore::run drives the analyse. entry_scan threads the entries into one list per column,
// block_triangularize (square matrix, JOB 1) finds the blocks, sort lays a permuted copy of the
// matrix into positions NE+1 to 2NE, and blocks hands each non-triangular block to the virtual
// analyse_block, last block first. final_layout then rewrites IRN, JCN and KEEP by the pivot
// orders. The steps share IW, JCN and KEEP and reuse their space, so each relies on what the
// earlier ones left there and their order is fixed.
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();
std::int32_t saturate(std::int64_t v) { return static_cast<std::int32_t>(std::min(v, kMaxInt)); }

using lu_work::tail;

}  // namespace

// Work space in IW (6M + 3N): IW(1..N) the column marks of ICNTL(8) until they are read; IW(N+1..2N) the head of
// each column's entry list. For the block triangularization (M = N): IW(2N+1..3N) and IW(3N+1..4N) start and
// length of each column of the copy without duplicates, IW(4N+1..5N) a row marker, IW(5N+1..6N) the
// transversal, IW(6N+1..8N) starts and lengths permuted by it, IW(8N+1..9N) the block starts. For the sort:
// IW(2N+1..2N+M) the column that last held each row and IW(2N+M+1..2N+2M) its position.

bool Ma48aCore::check_permutations() {
  // Marks in IW(N+1..) show which positions were used: a row sets 1, a column sets 2. The column
  // loop tests for 2 only, so the marks left by the rows need no clearing. A value outside its
  // range or met twice ends the check and gives INFO(1) = -5.
  const std::int32_t mark = n;
  for (std::int32_t k = mark + 1; k <= mark + std::max(m, n); ++k) iw(k) = 0;
  bool ok = true;
  for (std::int32_t r = 1; r <= m && ok; ++r) {
    const std::int32_t v = keep(r);
    ok = v >= 1 && v <= m && iw(mark + v) != 1;
    if (ok) iw(mark + v) = 1;
  }
  for (std::int32_t c = 1; c <= n && ok; ++c) {
    const std::int32_t v = keep(m + c);
    ok = v >= 1 && v <= n && iw(mark + v) != 2;
    if (ok) iw(mark + v) = 2;
  }
  if (ok) return true;
  info(1) = -5;
  unit_listing::write(lp, "(A,'faulty permutati','ons input when JOB = 2')", {" Error return from MA48A/AD because "});
  return false;
}

void Ma48aCore::warn_duplicate(std::int32_t k, std::int32_t i, std::int32_t j) {
  if (info(11) <= 10 && mp > 0 && icntl(3) >= 2)
    unit_listing::write(mp, "(A,I7,A,2I6)",
                        {" Message from MA48A/AD .. duplicate in position ", k, " with indices", i, j});
}

void Ma48aCore::entry_scan() {
  // Threads each column's entries into a list: IW(N+j) holds the last entry seen and JCN(k), no
  // longer needed as a column index, the one before it. Entries 2, 5 and 7 of column 3 give
  // IW(N+3) = 7, JCN(7) = 5, JCN(5) = 2, JCN(2) = 0.
  for (std::int32_t c = 1; c <= n; ++c) iw(n + c) = 0;
  for (std::int32_t k = 1; k <= ne; ++k) {
    const std::int32_t i = irn(k), j = jcn(k);
    if (i >= 1 && i <= m && j >= 1 && j <= n) {
      jcn(k) = iw(n + j);
      iw(n + j) = k;
      continue;
    }
    ++info(12);
    out_of_range(k, i, j);
    // 0 stands for no position; final_layout turns it into NE.
    jcn(k) = 0;
    if (info(12) <= 10 && mp > 0 && icntl(3) >= 2)
      unit_listing::write(mp, "(A,I7,A,2I6)", {" Message from MA48A/AD .. indices for entry ", k, " are", i, j});
  }
}

bool Ma48aCore::block_triangularize(bool& copied) {
  const Ma48Offsets o = ma48_offsets(m, n);
  // False is returned only for a structurally singular matrix under a nonzero ICNTL(7). With
  // ICNTL(7) = 0 such a matrix returns true with INFO(10) < N, and run then keeps it as one block.
  const std::int32_t minblk = std::max(1, icntl(6));
  // The pattern by columns without duplicates, in IRN(NE+1..).
  const std::int32_t st = 2 * n, ln = 3 * n, mk = 4 * n, tr = 5 * n, pst = 6 * n, pln = 7 * n, ib = 8 * n;
  for (std::int32_t r = 1; r <= n; ++r) iw(mk + r) = 0;
  std::int32_t pos = ne + 1;
  for (std::int32_t c = 1; c <= n; ++c) {
    iw(st + c) = pos;
    for (std::int32_t k = iw(n + c); k != 0; k = jcn(k)) {
      const std::int32_t r = irn(k);
      if (iw(mk + r) == c) {
        ++info(11);
        duplicate_in_copy(k, r, c);
        warn_duplicate(k, r, c);
        continue;
      }
      iw(mk + r) = c;
      irn(pos++) = r;
    }
    iw(ln + c) = pos - iw(st + c);
  }
  copied = true;
  // Maximum transversal ("rows" of the pattern are the matrix columns).
  std::int32_t numnz = 0;
  mc21a(n, lu_work::as_const(irn), la, lu_work::as_const(tail(iw, st + 1, n)), lu_work::as_const(tail(iw, ln + 1, n)),
        tail(iw, tr + 1, n), numnz,
        FArrayView<std::int32_t, 2>(&keep(2 * m + 1), {FBounds{1, n}, FBounds{1, 4}}));
  info(10) = numnz;
  if (numnz < n) {
    if (icntl(7) == 0) return true;
    info(1) = -4;
    unit_listing::write(lp, "(A,A/A,I7,A,I7)",
                        {" Error return from MA48A/AD because matrix structurally ", " singular", " order is ", n,
                         " and structural rank", numnz});
    deficiency_lists();
    return false;
  }
  // Strongly connected components of the pattern with its columns permuted by the transversal.
  for (std::int32_t p = 1; p <= n; ++p) {
    // The pattern's line p becomes the column matched to row p, which puts an entry at each
    // diagonal place before mc13d looks for components.
    iw(pst + p) = iw(st + iw(tr + p));
    iw(pln + p) = iw(ln + iw(tr + p));
  }
  std::int32_t num = 0;
  mc13d(n, lu_work::as_const(irn), la, lu_work::as_const(tail(iw, pst + 1, n)), lu_work::as_const(tail(iw, pln + 1, n)),
        tail(keep, m + 1, n), tail(iw, ib + 1, n), num,
        FArrayView<std::int32_t, 2>(&keep(2 * m + 1), {FBounds{1, n}, FBounds{1, 3}}));
  // Block orders; runs of blocks of order 1 become triangular blocks; blocks below MINBLK absorb the next.
  std::int32_t nb = 0;
  // Component orders 1, 1, 3, 1 give the counts -2, 3, -1: a run of ones grows one negative count.
  for (std::int32_t b = 1; b <= num; ++b) {
    const std::int32_t order = (b < num ? iw(ib + b + 1) : n + 1) - iw(ib + b);
    if (order == 1 && nb > 0 && keep(o.kblock + 3 * nb - 1) < 0) {
      --keep(o.kblock + 3 * nb - 1);
    } else {
      ++nb;
      keep(o.kblock + 3 * nb - 1) = order == 1 ? -1 : order;
    }
  }
  std::int32_t kept = 0;
  for (std::int32_t b = 1; b <= nb; ++b) {
    std::int32_t value = keep(o.kblock + 3 * b - 1);
    // With MINBLK 3 the counts -2, 3, -1 become 5, -1: the first absorbs the second and turns
    // positive, hence non-triangular, while the last has no follower to absorb and may stay too
    // small. Writing in place works since kept does not pass b.
    while (std::abs(value) < minblk && b < nb) {
      ++b;
      value = std::abs(value) + std::abs(keep(o.kblock + 3 * b - 1));
    }
    ++kept;
    keep(o.kblock + 3 * kept - 1) = value;
  }
  nb = kept;
  for (std::int32_t b = 1; b <= nb; ++b) keep(o.kblock + 3 * b - 2) = std::abs(keep(o.kblock + 3 * b - 1));
  keep(o.kblock + 3) = nb;
  // Permutations: the component order applied to the rows, the matched columns to the positions.
  for (std::int32_t p = 1; p <= n; ++p) {
    // mc13d left row r in position p; the row gets p as its position and its matched column goes
    // to the same position, so the matched entry lands on the diagonal.
    const std::int32_t r = keep(m + p);
    keep(r) = p;
    keep(m + p) = iw(tr + r);
  }
  return true;
}

// After a structurally singular analyse: the rows the maximum transversal leaves unmatched, increasing, from
// KEEP(5N+1), and for every row the column the completed transversal pairs it with, in IW(5N+1+row).
void Ma48aCore::deficiency_lists() {
  const std::int32_t st = 2 * n, ln = 3 * n, tr = 5 * n;
  std::int32_t count = 0;
  for (std::int32_t r = 1; r <= n; ++r) {
    const std::int32_t c = iw(tr + r);
    bool matched = false;
    for (std::int32_t p = iw(st + c); p < iw(st + c) + iw(ln + c) && !matched; ++p) matched = irn(p) == r;
    if (!matched) keep(5 * n + ++count) = r;
  }
  // Shifting up by one goes from the top down, or each value would be overwritten before it moved.
  for (std::int32_t r = n; r >= 1; --r) iw(tr + 1 + r) = iw(tr + r);
}

void Ma48aCore::mark_changed_columns(std::int32_t nb) {
  const Ma48Offsets o = ma48_offsets(m, n);
  const std::int32_t lblock = o.kblock + 3 * nb;
  // With one block in a prescribed order no column may move, so the count spans from the first
  // column marked 0 to the end: marks of 0 at 3 and 5 with N = 5 give 3, no such mark gives 0.
  if (job == 2) {
    std::int32_t f = n + 1;
    for (std::int32_t c = n; c >= 1; --c)
      if (iw(c) == 0) f = c;
    keep(lblock + 1) = n - f + 1;
    return;
  }
  std::int32_t j1 = 1;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const std::int32_t order = keep(o.kblock + 3 * jb - 2);
    keep(lblock + jb) = 0;
    if (keep(o.kblock + 3 * jb - 1) >= 0 && order > 1) {
      std::int32_t front = j1, back = j1 + order - 1, count = 0;
      while (front < back) {
        if (iw(keep(m + front)) != 0) {
          ++front;
        } else {
          ++count;
          std::swap(keep(m + front), keep(m + back));
          --back;
        }
      }
      keep(lblock + jb) = count;
    }
    j1 += order;
  }
}

// The entries into the permuted column structure in A(NE+1..2NE)/IRN(NE+1..2NE), positions counted within that
// half: diagonal-block parts from the bottom, off-diagonal parts from the top (column j's off-diagonal part is
// KEEP(IPTRO+j+1)+1 .. KEEP(IPTRO+j) during the analyse).
void Ma48aCore::sort(std::int32_t nb, bool dups_counted) {
  const Ma48Offsets o = ma48_offsets(m, n);
  const std::int32_t held_col = 2 * n, held_pos = 2 * n + m;
  for (std::int32_t r = 1; r <= m; ++r) iw(held_col + r) = 0;
  std::int32_t bottom = 1, top = ne, j1 = 1;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const std::int32_t order = keep(o.kblock + 3 * jb - 2);
    const std::int32_t j2 = j1 + order - 1;
    const bool triangular = keep(o.kblock + 3 * jb - 1) < 0;
    for (std::int32_t j = j1; j <= j2; ++j) {
      const std::int32_t c = keep(m + j);
      keep(o.iptrd + j) = bottom;
      keep(o.iptro + j) = top;
      // The diagonal position is reserved first with the value 0, which makes it the first of its
      // column; the actual entry then finds its row held and is added in. It is not counted as a
      // duplicate because dups_counted is true whenever there are triangular blocks.
      if (triangular) {
        irn(ne + bottom) = j;
        a(ne + bottom) = 0.0F;
        iw(held_col + j) = j;
        iw(held_pos + j) = bottom++;
      }
      for (std::int32_t k = iw(n + c); k != 0;) {
        // Taken now because JCN(k) changes below from list link to the entry's position.
        const std::int32_t next = jcn(k);
        const std::int32_t p = keep(irn(k));
        if (iw(held_col + p) == j) {
          a(ne + iw(held_pos + p)) += a(k);
          jcn(k) = iw(held_pos + p);
          if (!dups_counted) {
            ++info(11);
            warn_duplicate(k, irn(k), c);
          }
        } else {
          iw(held_col + p) = j;
          // A rectangular matrix has a single block, so all its entries belong to the diagonal
          // part, rows beyond N included.
          const bool diagonal_part = (p >= j1 && p <= j2) || m != n;
          const std::int32_t at = diagonal_part ? bottom++ : top--;
          irn(ne + at) = p;
          a(ne + at) = a(k);
          jcn(k) = at;
          iw(held_pos + p) = at;
        }
        k = next;
      }
    }
    j1 = j2 + 1;
  }
  keep(o.iptrd + n + 1) = bottom;
  keep(o.iptro + n + 1) = top;
  // Only now may IRN(1..NE) be overwritten, since the loop above read its row indices. With NE =
  // 10, six diagonal-part and two off-diagonal entries, bottom is 7 and top is 8, and positions 7
  // and 8 receive 0.
  for (std::int32_t p = 1; p <= ne; ++p) irn(p) = p < bottom || p > top ? irn(ne + p) : 0;
}

void Ma48aCore::blocks(std::int32_t nb) {
  const Ma48Offsets o = ma48_offsets(m, n);
  const float tol = std::max(cntl(4), 0.0F);
  // The blocks are taken from last to first because analyse_block may use the store from its
  // block's start to the end. A block thus overwrites only what finished blocks no longer need,
  // and the diagonals still to be tested in earlier triangular blocks stay intact. The pattern
  // itself survives in IRN(1..NE).
  std::int32_t j2 = n;
  for (std::int32_t jb = nb; jb >= 1; --jb) {
    const std::int32_t order = keep(o.kblock + 3 * jb - 2);
    const std::int32_t j1 = j2 - order + 1;
    if (keep(o.kblock + 3 * jb - 1) < 0) {
      for (std::int32_t j = j1; j <= j2; ++j) {
        if (std::fabs(a(ne + keep(o.iptrd + j))) > tol) ++info(5);
        iw(j) = j;
        iw(m + j) = j;
      }
      j2 = j1 - 1;
      continue;
    }
    const std::int32_t s = keep(o.iptrd + j1);
    const std::int32_t nzb = keep(o.iptrd + j2 + 1) - s;
    const std::int32_t nc = order;
    const std::int32_t nr = nb == 1 ? m : nc;
    for (std::int32_t p = s; p < s + nzb; ++p) irn(ne + p) = irn(p) - (j1 - 1);
    // IQ takes in the column starts relative to the block and brings back its column order: with s
    // = 11, starts 11 and 14 go in as 1 and 4.
    for (std::int32_t j = j1; j <= j2; ++j) iw(m + j) = keep(o.iptrd + j) - s + 1;
    // sort has already applied the given permutations, so the prescribed pivot order is the
    // identity, passed in IP and IFIRST.
    if (job == 2) {
      for (std::int32_t q = 1; q <= nr; ++q) iw(j1 + q - 1) = q;
      for (std::int32_t q = 1; q <= nc; ++q) iw(m + n + j1 + q - 1) = q;
    }
    if (nzb > stats1.maxnzbeforediag) {
      stats1.maxnzbeforediag = nzb;
      stats1.maxnzbeforediagblocknumber = jb;
      stats1.maxnzbeforediagblocksize = nr;
    }
    info(7) = std::max(info(7), nr);
    info(9) += nzb;
    info(8) += nc;
    if (icntl(8) != 0) icntl5_[5] = keep(o.kblock + 3 * nb + jb);
    // Results of finished blocks occupy the first k places of IPTRL and IPTRU, so this block's
    // work arrays there start at k + 1.
    const std::int32_t k = nontriangular_;
    std::array<std::int32_t, 7> info5{};
    float rinfo5 = 0.0F;
    const std::int32_t w = m + 2 * n;  // the block's row work arrays, M apart, then NEXTC
    analyse_block(jb, s, nr, nc, nzb, CF1(cntl5_.data(), {FBounds{1, 4}}), CI1(icntl5_.data(), {FBounds{1, 7}}),
                  tail(iw, m + j1, nc), tail(iw, j1, nr), keep(o.kblock + 3 * jb - 1), tail(iw, w + 1, nr),
                  tail(iw, w + m + 1, nr), tail(iw, w + 2 * m + 1, nr), tail(iw, w + 3 * m + 1, nr),
                  tail(iw, w + 4 * m + 1, nr), tail(iw, m + n + j1, nc), tail(keep, o.iptru + k + 1, nc),
                  tail(keep, o.iptrl + k + 1, nc), tail(iw, w + 5 * m + 1, nc), I1(info5.data(), {FBounds{1, 7}}),
                  rinfo5);
    for (std::int32_t q = 0; q < nr; ++q) iw(j1 + q) += j1 - 1;
    for (std::int32_t q = 0; q < nc; ++q) iw(m + j1 + q) += j1 - 1;
    // The codes combine over the blocks: 1 contributes 2 and 2 contributes 4, so meeting both
    // gives 6. After -3 the loop goes on, which lets INFO(3) reach the largest need of all blocks.
    switch (info5[0]) {
      case 1:
        if (info(1) == 0) info(1) = 2;
        if (info(1) == 4) info(1) = 6;
        break;
      case 2:
        if (info(1) == 0) info(1) = 4;
        if (info(1) == 2) info(1) = 6;
        break;
      case 3:
        if (info(1) >= 0) info(1) = 6;
        break;
      case -3:
        info(1) = -3;
        break;
      default:
        break;
    }
    info(2) += info5[1];
    // The block's need is counted from its own start: NE = 40, s = 11 and a need of 70 ask for
    // 120.
    info(3) = std::max(info(3), saturate(static_cast<std::int64_t>(ne) + s - 1 + info5[2]));
    info(5) += info5[4];
    info(6) += info5[5];
    rinfo += rinfo5;
    nontriangular_ = k + 1;
    // Kept for INFO(4) in run, which must read them before final_layout reuses IPTRL.
    keep(o.iptrl + k + 1) = info5[3];
    keep(o.iptru + k + 1) = info5[3] - 2 * nr;
    j2 = j1 - 1;
  }
}

// The final positions: diagonal-block parts of the columns in their final order, then their off-diagonal
// parts, rows mapped through the blocks' row orders; the map of the entries follows.
void Ma48aCore::final_layout(std::int32_t nb) {
  (void)nb;
  const Ma48Offsets o = ma48_offsets(m, n);
  // The sorted pattern moves to the upper half, because the lower half is rewritten. As each entry
  // is placed, its upper slot changes from row index to final position, which is the map JCN
  // needs.
  for (std::int32_t p = 1; p <= ne; ++p) irn(ne + p) = irn(p);
  const std::int32_t od = m + n, oo = m + 2 * n + 1;  // the sort's pointers, kept in IW
  for (std::int32_t j = 1; j <= n + 1; ++j) {
    iw(od + j) = keep(o.iptrd + j);
    iw(oo + j) = keep(o.iptro + j);
  }
  std::int32_t pos = 1;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t q = iw(m + j);
    keep(o.iptrd + j) = pos;
    for (std::int32_t p = iw(od + q); p < iw(od + q + 1); ++p) {
      irn(pos) = iw(irn(ne + p));
      irn(ne + p) = pos++;
    }
  }
  keep(o.iptrd + n + 1) = pos;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t q = iw(m + j);
    keep(o.iptro + j) = pos;
    // Off-diagonal parts were filled from the top down, so column q runs from its own pointer down
    // to just above the next column's.
    for (std::int32_t p = iw(oo + q); p > iw(oo + q + 1); --p) {
      irn(pos) = iw(irn(ne + p));
      irn(ne + p) = pos++;
    }
  }
  keep(o.iptro + n + 1) = pos;
  for (std::int32_t p = pos; p <= ne; ++p) irn(p) = 0;
  for (std::int32_t r = 1; r <= m; ++r) keep(r) = iw(keep(r));
  for (std::int32_t j = 1; j <= n; ++j) keep(o.iptrl + j) = keep(m + j);
  for (std::int32_t j = 1; j <= n; ++j) keep(m + j) = keep(o.iptrl + iw(m + j));
  const std::int32_t saved = irn(ne);
  // Out-of-range entries have JCN(k) = 0 and so read IRN(NE); it is set to NE for the loop and
  // restored afterwards.
  irn(ne) = ne;
  for (std::int32_t k = 1; k <= ne; ++k) jcn(k) = irn(ne + jcn(k));
  irn(ne) = saved;
}

void Ma48aCore::entry_listing(std::string_view icntl68_label) {
  const std::int32_t level = icntl(3);
  unit_listing::write(mp, "(/A/A,I7,A,I6,A,I7,A,I2,A,I7/A,1P,4E12.4/A,4I8/A,3I8)",
                      {" Entering MA48A with", " M =", m, "     N =", n, "     NE =", ne, "     JOB =", job,
                       "     LA =", la, " CNTL (1:4) =", cntl(1), cntl(2), cntl(3), cntl(4), " ICNTL(1:4) = ", icntl(1),
                       icntl(2), icntl(3), icntl(4), icntl68_label, icntl(6), icntl(7), icntl(8)});
  std::vector<fio::OutItem> items{std::string_view(" Entries:")};
  const std::int32_t shown = level > 3 ? ne : std::min(ne, 9);
  for (std::int32_t k = 1; k <= shown; ++k) {
    items.emplace_back(a(k));
    items.emplace_back(irn(k));
    items.emplace_back(jcn(k));
  }
  unit_listing::write(mp, "(A/(3(1P,E12.4,2I6)))", items);
  if (job == 2) {
    unit_listing::write(mp, "(A)", {" Permutations input (JOB=2)"});
    ma48_listing::indices(mp, level, "(' Positions of original rows in the permuted matrix'/ (10I6))", &keep(1), m);
    ma48_listing::indices(mp, level, "(' Positions of columns of permuted matrix in original matrix '/ (10I6))",
                          &keep(m + 1), n);
  }
  if (icntl(8) != 0) {
    unit_listing::write(mp, "(A,I6)", {" Value of IW entries on call with ICNTL(8) =", icntl(8)});
    ma48_listing::indices(mp, level, "((10I6))", &iw(1), n);
  }
}

void Ma48aCore::exit_listing(std::int32_t nb) {
  const std::int32_t level = icntl(3);
  unit_listing::write(mp, "(/A/A,I5,11I6/A,F12.1)",
                      {" Leaving MA48A with", " INFO  =", info(1), info(2), info(3), info(4), info(5), info(6),
                       info(7), info(8), info(9), info(10), info(11), info(12), " RINFO =", rinfo});
  ma48_listing::analysed_pattern(mp, level, m, n, lu_work::as_const(irn), lu_work::as_const(keep));
  ma48_listing::indices(mp, level, "(' JCN (MAP) ='/ (6X,10I6))", &jcn(1), ne);
  ma48_listing::keep_contents(mp, level, m, n, lu_work::as_const(keep), false, false);
  if (icntl(8) != 0) {
    const Ma48Offsets o = ma48_offsets(m, n);
    ma48_listing::indices(mp, level, "(' LBLOCK (number of changed columns) ='/ (8X,10I6))",
                          &keep(o.kblock + 3 * nb + 1), nb);
  }
}

bool Ma48aCore::run(std::string_view icntl68_label) {
  const Ma48Offsets o = ma48_offsets(m, n);
  if (mp > 0 && icntl(3) >= 3) entry_listing(icntl68_label);
  info(1) = 0;
  info(2) = 0;
  info(3) = saturate(2LL * ne);
  info(4) = ne;
  for (std::int32_t k = 5; k <= 9; ++k) info(k) = 0;
  info(10) = std::min(m, n);
  info(11) = info(12) = 0;
  rinfo = 0.0F;
  for (std::int32_t k = 0; k < 4; ++k) cntl5_[k] = cntl(k + 1);
  icntl5_ = {icntl(1), icntl(2), 0, icntl(4), icntl(5), 0, 0};
  if (job == 2) {
    icntl5_[6] = 2;
    icntl5_[3] = 1;
  }
  if (job == 3) icntl5_[6] = 1;
  const std::int32_t minblk = std::max(1, icntl(6));

  entry_scan();
  bool copied = false;
  bool triangularized = false;
  if (minblk < n && m == n && job == 1) {
    if (!block_triangularize(copied)) return false;
    // A transversal shorter than N leaves no block structure in KEEP, so the single-block setup
    // below applies.
    triangularized = info(10) == n;
  }
  std::int32_t nb = 1;
  if (triangularized) {
    nb = keep(o.kblock + 3);
  } else {
    keep(o.kblock + 3) = 1;
    keep(o.kblock + 1) = n;
    keep(o.kblock + 2) = 0;
    if (job != 2) {
      for (std::int32_t r = 1; r <= m; ++r) keep(r) = r;
      for (std::int32_t c = 1; c <= n; ++c) keep(m + c) = c;
    }
  }
  // Must come before sort, which follows the column order changed here, and before blocks, which
  // overwrites the marks in IW.
  if (icntl(8) != 0) mark_changed_columns(nb);
  sort(nb, copied);
  stats1 = xqma48a1_common{};
  blocks(nb);

  // Blocks were numbered from last to first, so counting k down visits them in matrix order. With
  // NE = 40, a first block of length 30 and order 5 and a second of length 25: 40 + 30 = 70, then
  // t = 40 + 20 = 60 and 60 + 25 = 85, the value of INFO(4).
  std::int64_t info4 = ne, t = ne;
  for (std::int32_t k = nontriangular_; k >= 1; --k) {
    info4 = std::max(info4, t + keep(o.iptrl + k));
    t += keep(o.iptru + k);
  }
  info(4) = saturate(info4);
  if (info(1) == -3) {
    unit_listing::write(lp, "(A,I10/' and mu','st be at least',I10)",
                        {" Error return from MA48A/AD because LA is", la, info(3)});
    return false;
  }
  final_layout(nb);
  if (info(11) > 0 || info(12) > 0) {
    // INFO(1) is even and not negative here, so adding 1 records the bad entries beside the block
    // codes.
    info(1) += 1;
    if (mp > 0 && icntl(3) >= 2) {
      if (info(11) > 0)
        unit_listing::write(mp, "(A,I8,A)", {" Message from MA48A/AD ..", info(11), " duplicates found"});
      if (info(12) > 0)
        unit_listing::write(mp, "(A,I8,A,A)", {" Message from MA48A/AD ..", info(12), " out-of-range indices fo", "und"});
    }
    if (info(11) > 0) jcn(1) = -jcn(1);
  }
  // A pivot count above the structural rank is cut down to it, and 2 is added unless already
  // contained: 1 becomes 3, 4 becomes 6.
  if (info(10) < info(5)) {
    info(5) = info(10);
    if (info(1) == 0 || info(1) == 1 || info(1) == 4 || info(1) == 5) info(1) += 2;
  }
  stats2 = xqma48a2_common{};
  std::int32_t j1 = 1;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const std::int32_t order = keep(o.kblock + 3 * jb - 2);
    if (keep(o.kblock + 3 * jb - 1) < 0)
      stats2.totnztriangblocks += keep(o.iptrd + j1 + order) - keep(o.iptrd + j1);
    j1 += order;
  }
  stats2.totnzoffdiagonal = keep(o.iptro + n + 1) - keep(o.iptro + 1);
  if (mp > 0 && icntl(3) >= 3) exit_listing(nb);
  return true;
}
