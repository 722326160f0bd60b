// Markowitz factorization with threshold pivoting of the diagonal blocks of a block triangular matrix.
//
// Storage during a block: the factor rows grow upwards from jfill; the active rows of the block live between
// iactiv and the block's top itop; a free slot has ICN 0. The column store IRN holds, for every active column,
// the rows of its entries at the top end of IRN, from icolb up to LIRN; a free slot has IRN 0. Rows and columns
// of equal active count are chained in count lists (the column lists only while N < NSRCH): IFIRST(nz) is the
// first row of count nz, or minus the first column when there is no such row; the first row's LASTR holds minus
// the first column.
#include "lu/ma30ax.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "lu/lu_lines.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma28_records.hpp"

// Factors each diagonal block by repeatedly choosing a pivot of low fill-in cost, moving its row
// to the factors and updating the rows below it. ma30ax limits the threshold and starts
// Kernel::run, which goes through the blocks in order; within a block, choose and eliminate
// alternate until all positions are taken or singular_rest fills up the remainder. Rows and
// columns live in two stores that ma30d squeezes when space runs out, so a start index read before
// a possible compression must be read again after it. Only after the last block does finish
// renumber everything by pivot position.
void ma30d(FArrayView<float, 1> a, FArrayView<std::int32_t, 1> icn, FArrayView<std::int32_t, 1> iptr, std::int32_t n,
           std::int32_t& iactiv, std::int32_t itop, bool reals) {
  if (reals)
    ma30f.icncp += 1;
  else
    ma30f.irncp += 1;
  // Mark the start of every row in the area with -j, keeping its first index in iptr(j).
  for (std::int32_t j = 1; j <= n; ++j) {
    // A pointer outside the area belongs to a row that is empty or already pivoted. A row with a
    // pointer inside must have at least one entry, or the mark would land on a slot of some other
    // row.
    const std::int32_t k = iptr(j);
    if (k < iactiv || k > itop) continue;
    iptr(j) = icn(k);
    icn(k) = -j;
  }
  std::int32_t kn = itop + 1;
  // Working from the top down, kn never falls below k, so no unread slot is overwritten. Take ICN
  // 4 7 0 0 5 0 in slots 1 to 6, with row 1 at 1 and row 2 at 5: the marks give -1 7 0 0 -2 0, the
  // sweep leaves 0 0 0 4 7 5, row 1 starts at 4, row 2 at 6, and iactiv becomes 4.
  for (std::int32_t k = itop; k >= iactiv; --k) {
    std::int32_t index = icn(k);
    if (index == 0) continue;
    --kn;
    if (index < 0) {
      const std::int32_t j = -index;
      index = iptr(j);
      iptr(j) = kn;
    }
    icn(kn) = index;
    if (reals) a(kn) = a(k);
  }
  for (std::int32_t k = iactiv; k < kn; ++k) icn(k) = 0;
  iactiv = kn;
}

namespace {

// When a method returns fail, iflag_ and idisp_(2) are already set and the message is written, so
// callers just pass the failure up.
enum class Space { ok, fail };

// State of one factorization. ipc_(j) has three meanings: a positive start in the column store, 0
// for a column without entries, and minus the pivot position once the column is taken. iptr_(i) is
// 0 for an empty or pivoted row. lastr_ holds list links while a row is active and its pivot
// position afterwards.
class Kernel {
 public:
  Kernel(std::int32_t n, FArrayView<std::int32_t, 1> icn, FArrayView<float, 1> a, std::int32_t licn,
         FArrayView<std::int32_t, 1> lenr, FArrayView<std::int32_t, 1> lenrl, FArrayView<std::int32_t, 1> idisp,
         FArrayView<std::int32_t, 1> ip, FArrayView<std::int32_t, 1> iq, FArrayView<std::int32_t, 1> irn,
         std::int32_t lirn, FArrayView<std::int32_t, 1> lenc, FArrayView<std::int32_t, 1> ifirst,
         FArrayView<std::int32_t, 1> lastr, FArrayView<std::int32_t, 1> nextr, FArrayView<std::int32_t, 1> lastc,
         FArrayView<std::int32_t, 1> nextc, FArrayView<std::int32_t, 1> iptr, FArrayView<std::int32_t, 1> ipc,
         float u, std::int32_t& iflag)
      : n_(n), icn_(icn), a_(a), licn_(licn), lenr_(lenr), lenrl_(lenrl), idisp_(idisp), ip_(ip), iq_(iq),
        irn_(irn), lirn_(lirn), lenc_(lenc), ifirst_(ifirst), lastr_(lastr), nextr_(nextr), lastc_(lastc),
        nextc_(nextc), iptr_(iptr), ipc_(ipc), u_(u), iflag_(iflag) {}

  void run();

 private:
  // ---- count lists ----
  std::int32_t row_head(std::int32_t nz) const { return ifirst_(nz) > 0 ? ifirst_(nz) : 0; }
  // With ifirst_(3) = -7 there is no row of count 3 and the first column is 7. With ifirst_(3) = 5
  // and lastr_(5) = -7 the first column is again 7, now reached through row 5.
  std::int32_t col_head(std::int32_t nz) const {
    const std::int32_t r = ifirst_(nz);
    if (r > 0) return -lastr_(r);
    return -r;
  }
  void set_col_head(std::int32_t nz, std::int32_t c) {
    const std::int32_t r = ifirst_(nz);
    if (r > 0)
      lastr_(r) = -c;
    else
      ifirst_(nz) = -c;
  }
  // Both heads must be read before anything is written, because the column head may sit in lastr_
  // of the old first row, which becomes an ordinary back link here.
  void row_insert(std::int32_t i, std::int32_t nz) {
    const std::int32_t old = row_head(nz);
    const std::int32_t ch = col_head(nz);
    nextr_(i) = old;
    if (old > 0) lastr_(old) = i;
    ifirst_(nz) = i;
    lastr_(i) = -ch;
    lowest_ = std::min(lowest_, nz);
  }
  // nz must be the count the row was inserted under. For a first row, prev is not a row but minus
  // the first column (or 0), so handing it to the next row, or to ifirst_ when the list runs
  // empty, keeps the column list attached.
  void row_remove(std::int32_t i, std::int32_t nz) {
    const std::int32_t prev = lastr_(i);
    const std::int32_t next = nextr_(i);
    if (prev > 0) {
      nextr_(prev) = next;
      if (next > 0) lastr_(next) = prev;
    } else if (next > 0) {
      ifirst_(nz) = next;
      lastr_(next) = prev;
    } else {
      ifirst_(nz) = prev;
    }
  }
  void col_insert(std::int32_t j, std::int32_t nz) {
    const std::int32_t old = col_head(nz);
    nextc_(j) = old;
    if (old > 0) lastc_(old) = j;
    lastc_(j) = 0;
    set_col_head(nz, j);
    lowest_ = std::min(lowest_, nz);
  }
  // The list is found through lenc_(j), so this has to run before the column's count changes.
  void col_remove(std::int32_t j) {
    const std::int32_t prev = lastc_(j);
    const std::int32_t next = nextc_(j);
    if (prev > 0)
      nextc_(prev) = next;
    else
      set_col_head(lenc_(j), next);
    if (next > 0) lastc_(next) = prev;
  }

  // ---- stores ----
  void compress_rows() {
    // Only the rows of the current block are handed over, numbered from 1 to m_, since the area
    // between iactiv_ and itop_ belongs to them alone.
    ma30d(a_, icn_, lu_work::tail(iptr_, istart_, m_), m_, iactiv_, itop_, true);
  }
  void compress_cols() {
    ma30d(FArrayView<float, 1>(), irn_, lu_work::tail(ipc_, istart_, m_), m_, icolb_, lirn_, false);
  }
  void note_minicn(std::int64_t extra) {
    // Positions in use below jfill_, entries still waiting, factor length given up earlier and a
    // temporary extra copy add up to the size a run without loss would have needed. The sum is
    // formed in 64 bits so that it cannot overflow on the way.
    const std::int64_t need = static_cast<std::int64_t>(jfill_) - 1 + nzrow_ + given_up_ + extra;
    ma30f.minicn = static_cast<std::int32_t>(std::max<std::int64_t>(ma30f.minicn, need));
  }
  Space room_below(std::int32_t need, std::int32_t keep_from, std::int32_t keep_len);
  Space place_row(std::int32_t i, std::int32_t extra, std::int32_t keep_from, std::int32_t keep_len);
  Space add_to_column(std::int32_t j, std::int32_t i);
  void remove_from_column(std::int32_t j, std::int32_t i);
  void free_column(std::int32_t j);

  // ---- steps ----
  bool factor_block();
  bool single(std::int32_t k);
  bool choose(std::int32_t& ipiv, std::int32_t& jpiv, std::int32_t& kpiv, bool& second_pass);
  bool eliminate(std::int32_t ipiv, std::int32_t jpiv, std::int32_t kpiv);
  bool singular_rest();
  void finish();
  void gather_block_statistics();

  // ---- messages ----
  void stage_line() const {
    lu_lines::say(" AT STAGE ", lu_lines::iw(pivot_ - istart_ + 1, 5), " IN BLOCK ", lu_lines::iw(block_, 5),
                  " WITH FIRST ROW ", lu_lines::iw(istart_, 5), " AND LAST ROW ", lu_lines::iw(ilast_, 5));
  }
  void fail_lirn(bool at_stage_zero);
  // The codes are 1 and 2 for structural and numerical singularity that was tolerated, -1 and -2
  // when they stop the run, -3 for IRN too short, -4 for ICN too short, -5 for factors destroyed
  // and -6 for both stores too short.
  void fail(std::int32_t code) {
    iflag_ = code;
    idisp_(2) = iactiv_;
  }

  std::int32_t n_;
  FArrayView<std::int32_t, 1> icn_;
  FArrayView<float, 1> a_;
  std::int32_t licn_;
  FArrayView<std::int32_t, 1> lenr_, lenrl_, idisp_, ip_, iq_, irn_;
  std::int32_t lirn_;
  FArrayView<std::int32_t, 1> lenc_, ifirst_, lastr_, nextr_, lastc_, nextc_, iptr_, ipc_;
  float u_;
  std::int32_t& iflag_;

  bool collists_ = false;   // column count lists kept (N < NSRCH)
  std::int32_t msrch_ = 0;  // rows examined per pass
  float tol_ = 0.0f;
  bool lbig_ = true;
  float big_ = 0.0f;

  // Per call: colpos(j) is the place of column j in the pivot row copy (1-based from its start, negative once met
  // by the row being updated, 0 when not in the pivot row); rowpos(i) the pivot position of row i; colsing(j) 1
  // for a column without a nonzero pivot.
  std::vector<std::int32_t> colpos_, rowpos_, colsing_;

  std::int32_t jfill_ = 0, iactiv_ = 0, itop_ = 0, icolb_ = 0;
  std::int64_t nzrow_ = 0;     // entries held in the rows not yet pivoted (all blocks)
  std::int64_t nzcol_ = 0;     // entries held in the column store
  std::int64_t given_up_ = 0;  // length of the factors given up to make space
  std::int32_t istart_ = 0, ilast_ = 0, m_ = 0, block_ = 0, pivot_ = 0, lowest_ = 1;
  std::int32_t pcopy_ = 0;     // start of the pivot row copy being used
};

void Kernel::fail_lirn(bool at_stage_zero) {
  if (iflag_ == -5) {
    lu_lines::say(" ERROR RETURN FROM MA30A/AD LIRN AND LICN TOO SMALL");
    stage_line();
    fail(-6);
    return;
  }
  lu_lines::say(" ERROR RETURN FROM MA30A/AD BECAUSE LIRN NOT BIG ENOUGH");
  stage_line();
  // At stage zero the need is just the number of entries in the block, so a figure can be given;
  // later it would depend on fill-in still to come.
  if (at_stage_zero) lu_lines::say(" TO CONTINUE SET LIRN TO AT LEAST ", lu_lines::iw(ma30f.minirn, 8));
  fail(-3);
}

// Makes need free positions between jfill and iactiv, compressing the row store and, when that is not enough,
// giving up the factors made so far (keeping the keep_len positions from keep_from, the pivot row in use).
Space Kernel::room_below(std::int32_t need, std::int32_t keep_from, std::int32_t keep_len) {
  if (iactiv_ - jfill_ >= need) return Space::ok;
  compress_rows();
  if (iactiv_ - jfill_ >= need) return Space::ok;
  if (iflag_ != -5) lu_lines::say(" LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE");
  if (ma30e.abort3) {
    lu_lines::say(" ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH");
    stage_line();
    fail(-5);
    return Space::fail;
  }
  // From here on the run no longer yields usable factors; it goes on to find out how much space is
  // needed. The flag also keeps later singularity codes from replacing -5 and the message from
  // being repeated.
  iflag_ = -5;
  const std::int32_t base = idisp_(1);
  if (keep_len > 0) {
    // Copying upwards is right even when the ranges overlap, because base is not above keep_from.
    // pcopy_ has to follow, since eliminate goes on reading the pivot row through it.
    for (std::int32_t t = 0; t < keep_len; ++t) {
      a_(base + t) = a_(keep_from + t);
      icn_(base + t) = icn_(keep_from + t);
    }
    pcopy_ = base;
  }
  // What leaves jfill_ is added to given_up_, so the estimate in note_minicn stays the same. With
  // base 11, jfill_ 41 and 5 positions kept, 25 are given up and jfill_ becomes 16: 40 + 0 before
  // equals 15 + 25 after.
  given_up_ += jfill_ - base - keep_len;
  jfill_ = base + keep_len;
  if (iactiv_ - jfill_ >= need) return Space::ok;
  lu_lines::say(" ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH");
  stage_line();
  fail(-4);
  return Space::fail;
}

// Gives row i room for extra more entries after its end: in place, shifted down into free slots before it, or
// moved to just below iactiv.
Space Kernel::place_row(std::int32_t i, std::int32_t extra, std::int32_t keep_from, std::int32_t keep_len) {
  std::int32_t s = iptr_(i);
  const std::int32_t len = lenr_(i);
  const std::int32_t e = s + len - 1;
  std::int32_t fa = 0;
  while (fa < extra && e + 1 + fa <= itop_ && icn_(e + 1 + fa) == 0) ++fa;
  if (fa >= extra) return Space::ok;
  // Only the shortfall d has to come from slots before the row. Four entries at 20 to 23 needing 3
  // more, with just slot 24 free behind them, shift by 2 to 18 to 21; slots 22 and 23 are cleared
  // and together with 24 give the room.
  const std::int32_t d = extra - fa;
  std::int32_t fb = 0;
  while (fb < d && s - 1 - fb >= iactiv_ && icn_(s - 1 - fb) == 0) ++fb;
  if (fb >= d) {
    for (std::int32_t t = 0; t < len; ++t) {
      a_(s - d + t) = a_(s + t);
      icn_(s - d + t) = icn_(s + t);
    }
    // The maximum with s covers a shift longer than the row, where the slots between its new end
    // and its old start are free already.
    for (std::int32_t k = std::max(s - d + len, s); k <= e; ++k) icn_(k) = 0;
    iptr_(i) = s - d;
    return Space::ok;
  }
  const std::int32_t need = len + extra;
  if (room_below(need, keep_from, keep_len) == Space::fail) return Space::fail;
  // room_below may have compressed the store, so the row's start is read again.
  s = iptr_(i);
  const std::int32_t ns = iactiv_ - need;
  for (std::int32_t t = 0; t < len; ++t) {
    a_(ns + t) = a_(s + t);
    icn_(ns + t) = icn_(s + t);
    icn_(s + t) = 0;
  }
  // The extra slots behind the row are not cleared here. The caller must fill them all before the
  // next compression, which takes every nonzero ICN in the area for a live entry.
  iptr_(i) = ns;
  iactiv_ = ns;
  return Space::ok;
}

// Adds row i to the row list of column j: in place when the slot after the column is free, else the column moves
// to the lowest free place of the column area.
Space Kernel::add_to_column(std::int32_t j, std::int32_t i) {
  const std::int32_t len = lenc_(j);
  // The worst case is a move, when the old list and the new one with len + 1 entries are in the
  // store together: with 100 entries held and a column of 4, the need is 105.
  ma30f.minirn = static_cast<std::int32_t>(std::max<std::int64_t>(ma30f.minirn, nzcol_ + 1 + len));
  if (len > 0) {
    const std::int32_t q = ipc_(j) + len;
    if (q <= lirn_ && irn_(q) == 0) {
      irn_(q) = i;
      lenc_(j) = len + 1;
      ++nzcol_;
      return Space::ok;
    }
  }
  if (icolb_ - (len + 1) < 1) {
    compress_cols();
    if (icolb_ - (len + 1) < 1) {
      fail_lirn(false);
      return Space::fail;
    }
  }
  const std::int32_t ns = icolb_ - (len + 1);
  // Read after the possible compression, which may have moved the column. For an empty column the
  // value is 0, but the copy loop then does not run.
  const std::int32_t os = ipc_(j);
  for (std::int32_t t = 0; t < len; ++t) {
    irn_(ns + t) = irn_(os + t);
    irn_(os + t) = 0;
  }
  irn_(ns + len) = i;
  ipc_(j) = ns;
  icolb_ = ns;
  lenc_(j) = len + 1;
  ++nzcol_;
  return Space::ok;
}

// Takes row i out of column j's row list: the list's last entry takes its place.
void Kernel::remove_from_column(std::int32_t j, std::int32_t i) {
  const std::int32_t s = ipc_(j);
  const std::int32_t last = s + lenc_(j) - 1;
  for (std::int32_t q = s; q <= last; ++q) {
    if (irn_(q) != i) continue;
    irn_(q) = irn_(last);
    irn_(last) = 0;
    lenc_(j) -= 1;
    --nzcol_;
    // An empty column must not keep a start, or the next compression would mark a slot that is no
    // longer its own.
    if (lenc_(j) == 0) ipc_(j) = 0;
    return;
  }
}

// ipc_(j) is left as it was; both callers put minus the pivot position there before the column
// store can be compressed again.
void Kernel::free_column(std::int32_t j) {
  if (ipc_(j) > 0)
    for (std::int32_t q = ipc_(j); q < ipc_(j) + lenc_(j); ++q) irn_(q) = 0;
  nzcol_ -= lenc_(j);
  lenc_(j) = 0;
}

void Kernel::gather_block_statistics() {
  std::int32_t first = 1, block = 0, blocks = 0;
  std::int32_t maxrows = -1, maxnz = 0, maxblock = 0;
  std::int64_t total = 0, sum = 0;
  for (std::int32_t i = 1; i <= n_; ++i) {
    sum += lenr_(i);
    if (ip_(i) < 0 || i == n_) {
      ++block;
      ++blocks;
      const std::int32_t order = i - first + 1;
      // The strict comparison keeps the first of several blocks of equal order. maxnz is the entry
      // count of that block, not the largest count over the blocks.
      if (order > maxrows) {
        maxrows = order;
        maxnz = static_cast<std::int32_t>(sum);
        maxblock = block;
      }
      total += sum;
      sum = 0;
      first = i + 1;
    }
  }
  xqma28a.maxdiagnumrows = maxrows;
  xqma28a.maxdiagnumnz = maxnz;
  xqma28a.totdiagnumnz = static_cast<std::int32_t>(total);
  xqma28a.maxdiagblocknumber = maxblock;
}

void Kernel::run() {
  const std::int32_t n = n_;
  ma30i.ndrop = 0;
  ma30f.minirn = 0;
  ma30f.irncp = 0;
  ma30f.icncp = 0;
  ma30f.irank = n;
  // The least that can do is the off-diagonal part below idisp_(1) plus the entries from idisp_(2)
  // to licn_. With limits 11 and 61 and licn_ 100 that is 10 + 40 = 50.
  ma30f.minicn = idisp_(1) - 1 + (licn_ - idisp_(2) + 1);
  iflag_ = 0;
  msrch_ = ma30i.nsrch;
  collists_ = n < ma30i.nsrch;
  tol_ = ma30i.tol;
  lbig_ = ma30i.lbig;
  big_ = ma30i.big;
  if (n < 1) {
    idisp_(2) = idisp_(1) - 1;
    return;
  }

  colpos_ = lu_work::work_vector<std::int32_t>(n + 1);
  // These arrays must start at zero: singular_rest takes a 0 in rowpos_ for a row not yet pivoted,
  // and eliminate takes a 0 in colpos_ for a column outside the pivot row.
  rowpos_ = lu_work::work_vector<std::int32_t>(n + 1);
  colsing_ = lu_work::work_vector<std::int32_t>(n + 1);

  iptr_(1) = idisp_(2);
  // The rows must lie one after the other from idisp_(2), without gaps, as their starts come from
  // the lengths alone.
  for (std::int32_t i = 1; i < n; ++i) iptr_(i + 1) = iptr_(i) + lenr_(i);
  if (n > 1) gather_block_statistics();
  for (std::int32_t j = 1; j <= n; ++j) ipc_(j) = 0;

  jfill_ = idisp_(1);
  nzrow_ = static_cast<std::int64_t>(licn_) - idisp_(2) + 1;
  istart_ = 1;
  block_ = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (ip_(i) >= 0 && i != n) continue;
    ilast_ = i;
    ++block_;
    m_ = ilast_ - istart_ + 1;
    // Everything between jfill_ and the block's first entry is now free for factors, including the
    // slots of earlier blocks. The start of the row after the block is still valid, because later
    // blocks have not been touched.
    iactiv_ = iptr_(istart_);
    itop_ = i == n ? licn_ : iptr_(ilast_ + 1) - 1;
    pivot_ = istart_;
    const bool ok = m_ == 1 ? single(istart_) : factor_block();
    if (!ok) {
      ma30i.big = big_;
      return;
    }
    istart_ = ilast_ + 1;
  }
  ma30i.big = big_;
  // With the factors destroyed there is nothing to renumber, so the arrays stay in their unpivoted
  // order and only the space figures are of use.
  if (iflag_ == -5) {
    idisp_(2) = iactiv_;
    return;
  }
  finish();
}

// A block of order 1 goes straight to the factors.
bool Kernel::single(std::int32_t k) {
  lenrl_(k) = 0;
  bool singular = false;
  if (lenr_(k) == 0) {
    singular = true;
    ma30f.irank -= 1;
    // The stronger finding stays: -5 is not replaced by 1 or 2, and 2 is not replaced by 1.
    if (iflag_ != 2 && iflag_ != -5) iflag_ = 1;
    if (ma30e.abort1) {
      lu_lines::say(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS STRUCTURALLY SINGULAR");
      fail(-1);
      return false;
    }
  } else {
    const float v = a_(iptr_(k));
    if (v == 0.0f) {
      singular = true;
      ma30f.irank -= 1;
      if (iflag_ != -5) iflag_ = 2;
      if (ma30e.abort2) {
        lu_lines::say(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR");
        fail(-2);
        return false;
      }
    } else if (lbig_) {
      big_ = std::max(big_, std::fabs(v));
    }
    // A zero value is stored as well, so the row keeps its length of 1. One slot is taken and one
    // given up, so jfill_ cannot run into the next block and no space check is needed.
    a_(jfill_) = v;
    icn_(jfill_) = icn_(iptr_(k));
    ++jfill_;
    nzrow_ -= 1;
  }
  iptr_(k) = 0;
  lastr_(k) = k;
  rowpos_[k] = k;
  ipc_(k) = -k;
  colsing_[k] = singular ? 1 : 0;
  return true;
}

bool Kernel::factor_block() {
  for (std::int32_t k = istart_; k <= ilast_; ++k) {
    lenrl_(k) = 0;
    lenc_(k) = 0;
  }
  // The block has itop_ - iactiv_ + 1 entries, and each needs one place in IRN. Setting pivot_ one
  // before the block makes the message report stage 0.
  if (lirn_ <= itop_ - iactiv_) {
    ma30f.minirn = itop_ - iactiv_ + 1;
    pivot_ = istart_ - 1;
    fail_lirn(true);
    return false;
  }
  for (std::int32_t i = istart_; i <= ilast_; ++i)
    for (std::int32_t p = iptr_(i); p < iptr_(i) + lenr_(i); ++p) lenc_(icn_(p)) += 1;
  std::int32_t end1 = lirn_ + 1;  // one past the end of the column being placed
  for (std::int32_t j = ilast_; j >= istart_; --j) {
    // Each pointer starts one past the end of its column and is lowered before each store, so it
    // finishes at the column's start. With lirn_ 20 and 3 entries in the last column it goes from
    // 21 to 18, and the column before it ends at 17.
    ipc_(j) = end1;
    end1 -= lenc_(j);
  }
  for (std::int32_t i = istart_; i <= ilast_; ++i)
    for (std::int32_t p = iptr_(i); p < iptr_(i) + lenr_(i); ++p) {
      const std::int32_t j = icn_(p);
      ipc_(j) -= 1;
      irn_(ipc_(j)) = i;
    }
  icolb_ = end1;
  nzcol_ = lirn_ - icolb_ + 1;
  ma30f.minirn = std::max(ma30f.minirn, lirn_ - icolb_ + 1);
  for (std::int32_t nz = 1; nz <= m_; ++nz) ifirst_(nz) = 0;
  lowest_ = 1;
  // Inserting at the head in decreasing order leaves each list in increasing order. Empty columns
  // and rows stay out of the lists and get start 0.
  for (std::int32_t j = ilast_; j >= istart_; --j) {
    if (lenc_(j) == 0) {
      ipc_(j) = 0;
    } else if (collists_) {
      col_insert(j, lenc_(j));
    }
  }
  for (std::int32_t i = ilast_; i >= istart_; --i) {
    if (lenr_(i) > 0)
      row_insert(i, lenr_(i));
    else
      iptr_(i) = 0;
  }
  lowest_ = 1;

  for (pivot_ = istart_; pivot_ <= ilast_; ++pivot_) {
    std::int32_t ipiv = 0, jpiv = 0, kpiv = 0;
    bool second = false;
    if (!choose(ipiv, jpiv, kpiv, second)) return singular_rest();
    // A pivot from the second pass did not meet the threshold and is therefore counted as a loss
    // of rank.
    if (second) ma30f.irank -= 1;
    if (a_(kpiv) == 0.0f) {
      if (iflag_ != -5) iflag_ = 2;
      colsing_[jpiv] = 1;
      if (ma30e.abort2) {
        lu_lines::say(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR");
        fail(-2);
        return false;
      }
    }
    if (!eliminate(ipiv, jpiv, kpiv)) return false;
  }
  return true;
}

// Markowitz search with threshold: rows, then columns, of increasing count.
bool Kernel::choose(std::int32_t& ipiv, std::int32_t& jpiv, std::int32_t& kpiv, bool& second_pass) {
  const float fm = static_cast<float>(m_);
  float jcost = fm * fm;
  const std::int32_t n = n_;
  ipiv = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    float pivrat = 0.0f;
    std::int32_t isrch = 1;
    bool met_nonempty = false;
    auto take = [&](std::int32_t i, std::int32_t j, std::int32_t p, float ratio, float cost) {
      ipiv = i;
      jpiv = j;
      kpiv = p;
      pivrat = ratio;
      jcost = cost;
    };
    for (std::int32_t nz = lowest_; nz <= m_; ++nz) {
      const float f1 = static_cast<float>(nz - 1);
      const float fz = static_cast<float>(nz);
      // Whatever is still unsearched has row and column counts of at least nz, so it costs (nz -
      // 1) squared or more. At nz 3 a candidate of cost 4 cannot be beaten.
      if (jcost <= f1 * f1) goto chosen;
      bool nonempty = false;
      for (std::int32_t i = row_head(nz); i > 0; i = nextr_(i)) {
        nonempty = true;
        // The search limit counts only once a candidate is in hand; without one the scan goes on
        // past msrch_ rows.
        if (isrch > msrch_ && ipiv != 0) goto chosen;
        const std::int32_t p0 = iptr_(i) + lenrl_(i);
        const std::int32_t p1 = iptr_(i) + lenr_(i) - 1;
        float amax = 0.0f;
        for (std::int32_t p = p0; p <= p1; ++p) amax = std::max(amax, std::fabs(a_(p)));
        const float au = u_ * amax;
        ++isrch;
        for (std::int32_t p = p0; p <= p1; ++p) {
          const float av = std::fabs(a_(p));
          if (pass == 1 && !(av > au)) continue;
          const std::int32_t j = icn_(p);
          const float kcost = f1 * static_cast<float>(lenc_(j) - 1);
          if (kcost > jcost) continue;
          const float ratio = amax > 0.0f ? av / amax : 0.0f;
          if (kcost < jcost) {
            // At equal cost the entry larger in relation to its row wins, but only while nsrch is
            // at most n + 1. With a longer search the first entry of that cost stays.
            take(i, j, p, ratio, kcost);
          } else if (ratio > pivrat && ma30i.nsrch <= n + 1) {
            take(i, j, p, ratio, kcost);
          } else {
            continue;
          }
          if (msrch_ > n + 1 && jcost <= f1 * f1) goto chosen;
        }
        if (jcost <= f1 * f1) goto chosen;
        if (isrch > msrch_ && ipiv != 0) goto chosen;
      }
      // Rows of count nz are done, so an entry in a column of count nz now lies in a row of count
      // nz + 1 or more and costs at least nz * (nz - 1), which is 6 for nz 3.
      if (jcost <= fz * f1) goto chosen;
      if (collists_ && n < msrch_) {
        for (std::int32_t j = col_head(nz); j > 0; j = nextc_(j)) {
          nonempty = true;
          for (std::int32_t q = ipc_(j); q < ipc_(j) + lenc_(j); ++q) {
            const std::int32_t i = irn_(q);
            const float kcost = static_cast<float>(lenr_(i) - lenrl_(i) - 1) * f1;
            if (!(kcost < jcost)) continue;
            // The threshold refers to the largest entry of the row, which the column store does
            // not hold, so the whole active row is scanned and the entry of column j is found on
            // the way.
            const std::int32_t p0 = iptr_(i) + lenrl_(i);
            const std::int32_t p1 = iptr_(i) + lenr_(i) - 1;
            float amax = 0.0f;
            std::int32_t pj = 0;
            for (std::int32_t p = p0; p <= p1; ++p) {
              amax = std::max(amax, std::fabs(a_(p)));
              if (icn_(p) == j) pj = p;
            }
            if (pj == 0) continue;
            const float av = std::fabs(a_(pj));
            if (pass == 1 && !(av > u_ * amax)) continue;
            take(i, j, pj, amax > 0.0f ? av / amax : pivrat, kcost);
            if (kcost <= fz * f1) goto chosen;
          }
        }
      }
      if (pass == 1 && !met_nonempty) {
        if (nonempty)
          met_nonempty = true;
        else
          lowest_ = nz + 1;
      }
    }
    if (ipiv != 0) goto chosen;
    // The smaller limit remains in force for the rest of the run. As m_ does not exceed n, it also
    // switches off the search by columns from here on.
    msrch_ = m_;
    second_pass = true;
  }
  return false;
chosen:
  return true;
}

bool Kernel::eliminate(std::int32_t ipiv, std::int32_t jpiv, std::int32_t kpiv) {
  // Out of the count lists: the columns of the pivot row and the rows of the pivot column.
  {
    // The lists are located through the present counts, so rows and columns must leave them before
    // the elimination changes any count.
    const std::int32_t p0 = iptr_(ipiv) + lenrl_(ipiv);
    const std::int32_t p1 = iptr_(ipiv) + lenr_(ipiv) - 1;
    if (collists_)
      for (std::int32_t p = p0; p <= p1; ++p)
        if (lenc_(icn_(p)) > 0) col_remove(icn_(p));
    for (std::int32_t q = ipc_(jpiv); q < ipc_(jpiv) + lenc_(jpiv); ++q) {
      const std::int32_t i = irn_(q);
      row_remove(i, lenr_(i) - lenrl_(i));
    }
    // The pivot first after the multipliers.
    std::swap(a_(p0), a_(kpiv));
    std::swap(icn_(p0), icn_(kpiv));
  }
  const std::int32_t plen = lenr_(ipiv);
  const std::int32_t prl = lenrl_(ipiv);
  // No pivot row has been copied yet, so nothing needs to be kept. A compression here makes kpiv
  // stale, which does no harm because the pivot now stands right after the multipliers.
  if (room_below(plen, 0, 0) == Space::fail) return false;
  note_minicn(plen);

  // Copy the pivot row to the factors and free its slots.
  const std::int32_t src = iptr_(ipiv);
  pcopy_ = jfill_;
  for (std::int32_t t = 0; t < plen; ++t) {
    a_(pcopy_ + t) = a_(src + t);
    icn_(pcopy_ + t) = icn_(src + t);
    icn_(src + t) = 0;
  }
  jfill_ += plen;
  nzrow_ -= plen;
  iptr_(ipiv) = 0;
  const std::int32_t off = prl;  // offset of the pivot in the copy
  const float pivot = a_(pcopy_ + off);
  for (std::int32_t t = off + 1; t < plen; ++t) {
    const std::int32_t j = icn_(pcopy_ + t);
    // The place is counted from 1 so that 0 can mean absent. Negating it later marks a column as
    // met without losing the place.
    colpos_[j] = t + 1;
    remove_from_column(j, ipiv);
  }
  remove_from_column(jpiv, ipiv);

  // Eliminate the pivot column from every other row of it.
  for (std::int32_t r = 0; r < lenc_(jpiv); ++r) {
    // Fill-in can compress the column store and move this list, so its start is read afresh for
    // each row; its order does not change.
    const std::int32_t i = irn_(ipc_(jpiv) + r);
    std::int32_t rs = iptr_(i);
    std::int32_t pj = 0;
    for (std::int32_t p = rs + lenrl_(i); p < rs + lenr_(i); ++p)
      if (icn_(p) == jpiv) {
        pj = p;
        break;
      }
    // The multiplier is stored negated, so updates are additions. With pivot 4 and entry 2 it is
    // -0.5, and a pivot row entry of 6 turns a 5 in this row into 2. A zero pivot gives multiplier
    // 0 instead of a division.
    const float mult = pivot != 0.0f ? -(a_(pj) / pivot) : 0.0f;
    if (lbig_) big_ = std::max(big_, std::fabs(mult));
    lenrl_(i) += 1;
    // The multiplier part grows by one slot, the first of the active part; the entry that stood
    // there changes places with the one in the pivot column.
    const std::int32_t q = rs + lenrl_(i) - 1;
    if (pj != q) {
      a_(pj) = a_(q);
      icn_(pj) = icn_(q);
    }
    a_(q) = mult;
    icn_(q) = jpiv;

    std::int32_t nbelow = 0;
    for (std::int32_t p = rs + lenrl_(i); p < rs + lenr_(i); ++p) {
      const std::int32_t j = icn_(p);
      const std::int32_t c = colpos_[j];
      if (c <= 0) continue;
      a_(p) = a_(p) + mult * a_(pcopy_ + c - 1);
      if (lbig_) big_ = std::max(big_, std::fabs(a_(p)));
      colpos_[j] = -c;
      if (std::fabs(a_(p)) < tol_) ++nbelow;
    }
    if (nbelow > 0) {
      std::int32_t to = rs + lenrl_(i);
      const std::int32_t end = rs + lenr_(i);
      for (std::int32_t p = to; p < end; ++p) {
        const std::int32_t j = icn_(p);
        // Only entries just updated can be dropped; small ones that the pivot row did not touch
        // stay. Their colpos_ remains negative, so a dropped entry does not come back as fill-in
        // below.
        if (colpos_[j] < 0 && std::fabs(a_(p)) < tol_) {
          remove_from_column(j, i);
          ma30i.ndrop += 1;
          nzrow_ -= 1;
          continue;
        }
        a_(to) = a_(p);
        icn_(to) = j;
        ++to;
      }
      for (std::int32_t p = to; p < end; ++p) icn_(p) = 0;
      lenr_(i) = to - rs;
    }

    // Fill-in from the pivot-row entries this row did not meet.
    std::int32_t nfill = 0;
    for (std::int32_t t = off + 1; t < plen; ++t) {
      const std::int32_t j = icn_(pcopy_ + t);
      if (colpos_[j] <= 0) continue;
      // The same test appears in the loops that write the entries and extend the columns. All
      // three must agree, or nfill would not match what is written.
      if (std::fabs(mult * a_(pcopy_ + t)) < tol_) {
        ma30i.ndrop += 1;
        ma30f.minicn -= 1;
      } else {
        ++nfill;
      }
    }
    if (nfill > 0) {
      note_minicn(static_cast<std::int64_t>(nfill) + lenr_(i));
      if (place_row(i, nfill, pcopy_, plen) == Space::fail) return false;
      // place_row may have moved this row, and with the factors given up also the pivot row copy,
      // so both are addressed anew through iptr_ and pcopy_.
      rs = iptr_(i);
      std::int32_t e = rs + lenr_(i);
      for (std::int32_t t = off + 1; t < plen; ++t) {
        const std::int32_t j = icn_(pcopy_ + t);
        if (colpos_[j] <= 0) continue;
        const float v = mult * a_(pcopy_ + t);
        if (std::fabs(v) < tol_) continue;
        if (lbig_) big_ = std::max(big_, std::fabs(v));
        a_(e) = v;
        icn_(e) = j;
        ++e;
      }
      lenr_(i) += nfill;
      nzrow_ += nfill;
      for (std::int32_t t = off + 1; t < plen; ++t) {
        const std::int32_t j = icn_(pcopy_ + t);
        if (colpos_[j] <= 0) continue;
        if (std::fabs(mult * a_(pcopy_ + t)) < tol_) continue;
        if (add_to_column(j, i) == Space::fail) return false;
      }
    }
    for (std::int32_t t = off + 1; t < plen; ++t) {
      const std::int32_t j = icn_(pcopy_ + t);
      // The signs are undone so that the next row starts with all pivot row columns unmet.
      colpos_[j] = std::abs(colpos_[j]);
    }
  }

  // Back into the count lists.
  for (std::int32_t r = 0; r < lenc_(jpiv); ++r) {
    const std::int32_t i = irn_(ipc_(jpiv) + r);
    const std::int32_t cnt = lenr_(i) - lenrl_(i);
    // A row with nothing but multipliers left stays out of the lists and can no longer supply a
    // pivot; singular_rest gives it a position.
    if (cnt > 0) row_insert(i, cnt);
  }
  for (std::int32_t t = off + 1; t < plen; ++t) {
    const std::int32_t j = icn_(pcopy_ + t);
    colpos_[j] = 0;
    if (collists_ && lenc_(j) > 0) col_insert(j, lenc_(j));
  }
  // This comes last because the loops above still read the pivot column's list, and because
  // free_column needs the positive start that is overwritten below.
  free_column(jpiv);
  lastr_(ipiv) = pivot_;
  rowpos_[ipiv] = pivot_;
  ipc_(jpiv) = -pivot_;
  return true;
}

// No entry is left in the active part of the block: the rows and columns not yet pivoted take the remaining
// positions in increasing order.
bool Kernel::singular_rest() {
  if (iflag_ != 2 && iflag_ != -5) iflag_ = 1;
  // With position 8 next in a block ending at 10, three positions have no pivot and the rank falls
  // by 3.
  ma30f.irank -= ilast_ - pivot_ + 1;
  if (ma30e.abort1) {
    lu_lines::say(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS STRUCTURALLY SINGULAR");
    fail(-1);
    return false;
  }
  std::int32_t k = pivot_;
  for (std::int32_t i = istart_; i <= ilast_; ++i) {
    if (rowpos_[i] != 0) continue;
    // Entries still in such a row are multipliers from earlier pivots. They go to the factors,
    // since the forward substitution needs them.
    const std::int32_t len = lenr_(i);
    if (len > 0) {
      if (room_below(len, 0, 0) == Space::fail) return false;
      note_minicn(len);
      const std::int32_t src = iptr_(i);
      for (std::int32_t t = 0; t < len; ++t) {
        a_(jfill_ + t) = a_(src + t);
        icn_(jfill_ + t) = icn_(src + t);
        icn_(src + t) = 0;
      }
      jfill_ += len;
      nzrow_ -= len;
    }
    iptr_(i) = 0;
    lastr_(i) = k;
    rowpos_[i] = k;
    ++k;
  }
  k = pivot_;
  for (std::int32_t j = istart_; j <= ilast_; ++j) {
    // Negative means the column already has a position. As many columns as rows are left, so both
    // loops hand out the same positions.
    if (ipc_(j) < 0) continue;
    free_column(j);
    ipc_(j) = -k;
    colsing_[j] = 1;
    ++k;
  }
  pivot_ = ilast_;
  return true;
}

// Column indices to pivot positions, and the arrays ordered by pivot position.
void Kernel::finish() {
  const std::int32_t n = n_;
  if (ma30f.irank < n)
    for (std::int32_t j = 1; j <= n; ++j)
      if (colsing_[j]) iq_(j) = -iq_(j);
  // This needs ipc_ complete for all blocks, as it holds minus the pivot position of each column.
  for (std::int32_t k = idisp_(1); k < jfill_; ++k) icn_(k) = -ipc_(icn_(k));
  std::vector<std::int32_t>& tmp = colpos_;  // free now
  for (std::int32_t i = 1; i <= n; ++i) tmp[rowpos_[i]] = lenr_(i);
  for (std::int32_t k = 1; k <= n; ++k) lenr_(k) = tmp[k];
  for (std::int32_t i = 1; i <= n; ++i) tmp[rowpos_[i]] = lenrl_(i);
  for (std::int32_t k = 1; k <= n; ++k) lenrl_(k) = tmp[k];
  for (std::int32_t i = 1; i <= n; ++i) tmp[rowpos_[i]] = std::abs(ip_(i));
  // The sign marks the end of a block and belongs to the position, while the modulus moves with
  // the row. If a block holds 3 and -1 and its rows change places, the result is 1 and -3.
  for (std::int32_t k = 1; k <= n; ++k) ip_(k) = ip_(k) < 0 ? -tmp[k] : tmp[k];
  for (std::int32_t j = 1; j <= n; ++j) tmp[-ipc_(j)] = iq_(j);
  for (std::int32_t k = 1; k <= n; ++k) iq_(k) = tmp[k];
  ip_(n) = std::abs(ip_(n));
  // From here on idisp_(2) is the last position of the factors, where the transposed solve begins.
  idisp_(2) = jfill_ - 1;
}

}  // namespace

void ma30ax(std::int32_t nn, FArrayView<std::int32_t, 1> icn, FArrayView<float, 1> a, std::int32_t licn,
            FArrayView<std::int32_t, 1> lenr, FArrayView<std::int32_t, 1> lenrl, FArrayView<std::int32_t, 1> idisp,
            FArrayView<std::int32_t, 1> ip, FArrayView<std::int32_t, 1> iq, FArrayView<std::int32_t, 1> irn,
            std::int32_t lirn, FArrayView<std::int32_t, 1> lenc, FArrayView<std::int32_t, 1> ifirst,
            FArrayView<std::int32_t, 1> lastr, FArrayView<std::int32_t, 1> nextr, FArrayView<std::int32_t, 1> lastc,
            FArrayView<std::int32_t, 1> nextc, FArrayView<std::int32_t, 1> iptr, FArrayView<std::int32_t, 1> ipc,
            float& u, std::int32_t& iflag, ErrorText& /*errmes*/) {
  if (!(u <= 0.9999f)) u = 0.9999f;  // also a value that is not a number
  // The limits apply to the caller's u as well. Staying below 1 lets the largest entry of a row
  // pass the strict comparison in choose.
  if (u < 0.0f) u = 0.0f;
  Kernel k(nn, icn, a, licn, lenr, lenrl, idisp, ip, iq, irn, lirn, lenc, ifirst, lastr, nextr, lastc, nextc, iptr,
           ipc, u, iflag);
  k.run();
}
