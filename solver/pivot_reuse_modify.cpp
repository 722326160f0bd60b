// The stored MA48 pivot information enlarged by a step's new entries: in bulk (each array moved once, by its
// final shift per column) or one entry at a time (the check route of the debug switches).
#include "solver/pivot_reuse_modify.hpp"

#include <algorithm>
#include <new>
#include <span>

#include "base/files/kq_files.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/m_str.hpp"
#include "env/kqanswers.hpp"
#include "lu/lu_lines.hpp"
#include "lu/xqmnz.hpp"
#include "solver/classic_pivots.hpp"
#include "tables/vqinc5.hpp"

namespace pivot_reuse {

namespace {

using lu_lines::i0;
using lu_lines::say;

// Switch 35 acts only when the stored pattern has exactly this many entries; with another count
// both tests against it fail and the switch changes nothing here.
constexpr std::int32_t kCheckSize = 3563170;  // the stored-pattern size that debug switch 35 looks for

// Puts the text in errmes before passing a view of it on, so the caller still holds the message
// afterwards. Callers return right after it and do not rely on the error stop ending the run.
void stop(std::string_view routine, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
}

template <typename T>
std::span<const T> csp(const FArray<T, 1>& a) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}

// a(from .. to) moved up by shift places, the last element first.
template <typename T>
void move_up(FArray<T, 1>& a, std::int32_t from, std::int32_t to, std::int32_t shift) {
  // The copy runs downwards because source and target overlap: with a = (5, 6, 7), from 1, to 3
  // and shift 1, an upward copy would spread the 5 over everything. The array must already have
  // room up to to + shift. An empty range (to < from) moves nothing.
  if (shift == 0) return;
  for (std::int32_t i = to; i >= from; --i) a(i + shift) = a(i);
}

float cpu(ErrorText& errmes) {
  float t = 0.0f;
  kqcpu(t, errmes);
  return t;
}

// The column-index array at exactly size entries (contents not kept).
bool reallocate_eqcol(std::int32_t size, ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM3M";
  try {
    // The old array is released before the new one is requested, so the two never need memory
    // together; whatever must survive has to be copied out first.
    xqmnz::eqcol.deallocate();
    xqmnz::eqcol.allocate(size);
  } catch (const std::bad_alloc&) {
    errmes = "E-Allocation failure";
    termination::error_stop(r, errmes.view(), termination::alloc_err_id, 5014);
    return false;
  }
  xqmnz::mmnz2 = size;
  // minmmnz is the smallest of the three array sizes and must follow each change of mmnz2.
  xqmnz::minmmnz = std::min({xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2});
  say(" [Reallocated EQCOL to have size ", i0(size), ".]");
  return true;
}

// With debug switch 94: the position map eqcol(1 .. p) must be a permutation of 1 .. p.
void check_permutation(std::int32_t p, ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM3M";
  say("Checking new EQCOL values are a permutation");
  // taken(k) holds the index i that first mapped onto k, with 0 for none, so a second hit can
  // report both indices. Slot 0 stays unused because positions count from 1.
  std::vector<std::int32_t> taken(static_cast<std::size_t>(p) + 1, 0);
  bool failed = false;
  for (std::int32_t i = 1; i <= p; ++i) {
    const std::int32_t k = xqmnz::eqcol(i);
    // An out-of-range value stops at once, since it could not index taken. Duplicates are
    // collected instead, so that one run lists all of them and then the positions left without a
    // source.
    if (k < 1 || k > p) {
      say("I=", i0(i), ". EQCOL(I) is out of range");
      return stop(r, "E-EQCOL permutation problem 1", termination::prog_err_id, errmes);
    }
    auto& t = taken[static_cast<std::size_t>(k)];
    if (t != 0) {
      say("K=", i0(k), ", I=", i0(i));
      say("CheckEqcolPerm(K)=", i0(t));
      say("2 EQCOL values (I above and ", i0(t), ") map onto ", i0(k));
      failed = true;
    } else {
      t = i;
    }
  }
  if (!failed) return;
  for (std::int32_t k = 1; k <= p; ++k)
    if (taken[static_cast<std::size_t>(k)] == 0) say("Nothing maps onto ", i0(k));
  stop(r, "E-EQCOL is not a permutation", termination::prog_err_id, errmes);
}

}  // namespace

// Inserts the new entries one by one, leaving column starts, row indices, values, permuted storage
// and position map consistent after each, at the cost of moving array tails every time. It runs
// under debug switch 108 or 90; with 90 it moves nothing and does only the block tests.
void xqsim3mi(std::int32_t iptrd, std::int32_t iptro, std::int32_t mblock, std::int32_t blockskipiww,
              std::int32_t numbernewentries, std::int32_t& lhsnzpivot, std::int32_t totrow,
              std::int32_t eqcolskipforeqrow, const NewCopies& nc, ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM3MI";
  kq_callinfo::Frame frame(r);
  auto& debg = xqdebg::debg;
  if (debg[108] == 0 && debg[90] == 0) return;
  using xqmnz::eqcoef;
  using xqmnz::eqcol;
  using xqmnz::eqrow;
  auto& keep = vqinc5::ikeep1;
  auto& colptr = vqinc5::colptr;
  auto& iww = vqinc5::iww;
  const std::int32_t n = totrow, p = lhsnzpivot, s = eqcolskipforeqrow, e = numbernewentries;
  const bool classify_only = debg[90] != 0;
  say("XQSIM3MI. LhsnzPivot=", i0(p));
  // -1 means no limit. Otherwise insertion ends after entry number last, and the returned count
  // covers just the entries inserted so far: p = 100 and last = 2 give 102.
  std::int32_t last = -1;
  if (debg[35] != 0 && p == kCheckSize) {
    say("Input LastNewOneToUse");
    kqinnt(last, errmes);
    say("LastNewOneToUse=", i0(last));
  }
  std::int32_t lhspiv = p;
  for (std::int32_t k = 1; k <= e; ++k) {
    const std::int32_t nn = p + k - 1;
    lhspiv = nn + 1;
    if (last >= 0 && k > last) {
      say(" [Exiting from KNewEntry loop]");
      lhspiv = nn;
      break;
    }
    const std::int32_t c = nc.neweqcol(k), row = nc.neweqrow(k), pc = nc.newpermutedeqcol(k), pr = keep(row);
    // The place just behind the last entry of column c. The new entry is appended there, and what
    // stood from i onwards belongs to later columns and moves up by one.
    const std::int32_t i = colptr(c + 1);
    if (!classify_only) {
      if (i < lhspiv) move_up(eqcol, s + i, s + nn, 1);
      eqcol(s + i) = row;
      // Column c keeps its start but ends one later, so the starts from c + 1 up to the end marker
      // n + 1 all rise by one.
      for (std::int32_t j = c + 1; j <= n + 1; ++j) ++colptr(j);
    }
    // The iww value is the last permuted column of the diagonal block holding row pr. If it is 5,
    // a new entry in column 7 lies above the blocks and one in column 4 lies within the block.
    const bool above = iww(blockskipiww + n + pr) < pc;
    std::int32_t j = 0;
    if (above) {
      if (pr >= pc) return stop(r, "E-Expect entry above diag blocks", termination::prog_err_id, errmes);
      j = keep(iptro + pc + 1);
    } else {
      j = keep(iptrd + pc + 1);
      const std::int32_t jb = iww(blockskipiww + 2 * n + pr);
      // A negative value marks the block as triangular. An entry below the diagonal (pc < pr) ends
      // that shape, so the mark must go.
      if (pc < pr && keep(mblock + 3 * jb) < 0) {
        keep(mblock + 3 * jb) = 0;
        say("Block number ", i0(jb), " no longer triangular [1]");
      }
      if (pc == pr && debg[152] != 0) {
        say("KNewEntry=", i0(k), ", NewPermutedRow=", i0(pr));
        return stop(r, "E-new entry on diagonal in permuted matrix [1]", termination::prog_err_id, errmes);
      }
    }
    if (classify_only) continue;
    if (i <= nn) move_up(eqcoef, i, nn, 1);
    eqcoef(i) = nc.neweqcoef(k);
    if (j <= nn) move_up(eqrow, j, nn, 1);
    eqrow(j) = pr;
    if (above) {
      // The off-diagonal part lies behind the diagonal-block part in eqrow. An entry above the
      // blocks therefore shifts only later off-diagonal columns, while one inside a block shifts
      // the later block columns and the whole off-diagonal part.
      for (std::int32_t q = iptro + pc + 1; q <= iptro + n + 1; ++q) ++keep(q);
    } else {
      for (std::int32_t q = iptrd + pc + 1; q <= iptrd + n + 1; ++q) ++keep(q);
      for (std::int32_t q = iptro + 1; q <= iptro + n + 1; ++q) ++keep(q);
    }
    // The map is widened in LHS order, then positions from j on are raised because eqrow moved
    // there, and the new entry's own position is set last so that it is not raised too. Map (1, 3,
    // 2) with i = 2 and j = 3 becomes (1, 3, 3, 2), then (1, 4, 4, 2), then (1, 3, 4, 2).
    if (i <= nn) move_up(eqcol, i, nn, 1);
    for (std::int32_t q = 1; q <= nn + 1; ++q)
      if (eqcol(q) >= j) ++eqcol(q);
    eqcol(i) = j;
  }
  if (!classify_only) lhsnzpivot = lhspiv;
}

// Loads the stored permuted pattern beside this step's LHS and merges the new entries into both.
// On entry eqrow holds LHS row indices; after xqsim5a it holds permuted rows, with eqcol(1 .. p)
// mapping each LHS entry to its place there. On success lhsnzpivot covers the inserted entries
// too.
void xqsim3m(Merged& m, std::string_view pivath, bool rcpu, std::int32_t pwkun, std::int32_t& lhsnzpivot,
             bool modifypivotinfoallabove, std::int32_t totrow, NewEntries& c, std::int32_t& eqcolskipforeqrow,
             ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM3M";
  kq_callinfo::Frame frame(r);
  using xqmnz::eqcoef;
  using xqmnz::eqcol;
  using xqmnz::eqrow;
  auto& debg = xqdebg::debg;
  auto& keep = vqinc5::ikeep1;
  auto& colptr = vqinc5::colptr;
  auto& iww = vqinc5::iww;
  const std::int32_t n = totrow, p = lhsnzpivot, e = m.numbernewentries;
  const std::int32_t iptrd = m.iptrd, iptro = m.iptro, mblock = m.mblock, bs = m.blockskipiww;
  const float cpu0 = cpu(errmes);

  NewCopies nc;
  try {
    // The new entries sit in the work arrays that are reallocated or overwritten below, so they
    // are copied out first. The minimum size of 1 covers a step without new entries.
    nc.neweqcoef.allocate(std::max(e, 1));
    nc.neweqrow.allocate(std::max(e, 1));
    nc.neweqcol.allocate(std::max(e, 1));
    nc.newpermutedeqcol.allocate(std::max(e, 1));
  } catch (const std::bad_alloc&) {
    errmes = "E-Allocation failure";
    return termination::error_stop(r, errmes.view(), termination::alloc_err_id, 5014);
  }
  for (std::int32_t k = 1; k <= e; ++k) {
    nc.neweqcoef(k) = eqcoef(m.newskipeqcoef + k);
    nc.neweqrow(k) = eqrow(m.newskipeqrow + k);
    nc.neweqcol(k) = eqcol(m.newskipeqcol + k);
    // This part of iww turns an LHS column into its permuted column, the inverse of keep(n + j)
    // used further down.
    nc.newpermutedeqcol(k) = iww(n + 1 + nc.neweqcol(k));
  }

  // The lower half of eqcol takes the enlarged map and the upper half the enlarged row indices.
  // With p = 10 and e = 3 the offset is 13: the map grows from 1..10 to 1..13, the row indices
  // from 14..23 to 14..26, so the array needs 26 places.
  eqcolskipforeqrow = e + p;
  const std::int32_t s = eqcolskipforeqrow;
  if (xqmnz::mmnz2 < 2 * std::int64_t{s}) {
    if (!reallocate_eqcol(2 * s, errmes)) return;
  } else if (debg[48] != 0) {
    xqmnz::eqcol.fill(-120);
    say("[DEBG(48). Initialised all of EQCOL to -120.]");
  }
  // Must come before xqsim5a, after which eqrow no longer holds the LHS row indices.
  for (std::int32_t k = 1; k <= p; ++k) eqcol(s + k) = eqrow(k);

  std::int32_t nb2 = 0, rr = 0;
  classic_pivots::xqsim5a(pwkun, n, p, rcpu, pivath, false, m.nkeep1, nb2, rr, errmes);
  // The block data in m was gathered during the comparison; a different block count now would make
  // the block lookups in iww and keep meaningless.
  if (nb2 != m.numdiagblocks) return stop(r, "E-NumDiagBlocks2 problem", termination::prog_err_id, errmes);
  if (debg[151] != 0)
    for (std::int32_t j = 1; j <= n; ++j)
      if (eqrow(keep(iptrd + j)) != j)
        say(" ?? First entry of col ", i0(j), " is in permuted row ", i0(eqrow(keep(iptrd + j))));
  if (debg[35] != 0 && p == kCheckSize) {
    debg[108] = 1;
    say("[Have set DEBG(108) so do inefficient modification of pivots]");
    debg[34] = 0;
    say("[Have set DEBG(34)=0 so DoThis is false in XQSIM3M from now on]");
  }
  // Here eqrow may hold data behind the pattern, in p + 1 .. rr, which has to survive the growth.
  // With p = 10, rr = 14 and e = 3 it moves from 11..14 to 14..17, freeing 11..13 for the pattern,
  // hence the demand for e + rr places.
  if (modifypivotinfoallabove || debg[34] != 0) {
    if (xqmnz::mmnz < std::int64_t{e} + rr) {
      say("[Increasing size of EQROW to at least ", i0(std::int64_t{e} + rr), ".]");
      bool notdone = false;
      xqmnz::xqsvramnz(r, "fr", false, e + rr, notdone, errmes);
    }
    if (p < rr) move_up(eqrow, p + 1, rr, e);
  } else if (xqmnz::mmnz < std::int64_t{p} + e) {
    // The new entries were stored behind the merged LHS within eqrow, so the permuted storage always fits.
    return stop(r, "E-EQROW too small for the modified pattern", termination::prog_err_id, errmes);
  }

  // Switch 108 replaces the bulk route below; with switch 90 alone the call just classifies the
  // entries and the bulk route still does the insertion.
  if (debg[108] != 0 || debg[90] != 0)
    xqsim3mi(iptrd, iptro, mblock, bs, e, lhsnzpivot, n, s, nc, errmes);
  if (debg[108] == 0) {
    // The shifts of each permuted column's segments: new entries of the permuted columns before it.
    std::vector<std::int32_t> indiag_before(static_cast<std::size_t>(n) + 2, 0), offdiag_before(indiag_before);
    // Running sums over the permuted columns: new in-block counts (1, 0, 2) give shifts 0, 1, 1
    // for columns 1 to 3 and 3 for the end marker, which is why the vectors reach index n + 1.
    for (std::int32_t j = 1; j <= n; ++j) {
      indiag_before[static_cast<std::size_t>(j) + 1] = indiag_before[static_cast<std::size_t>(j)] + c.numnewindiagpermcol(j);
      offdiag_before[static_cast<std::size_t>(j) + 1] =
          offdiag_before[static_cast<std::size_t>(j)] + c.numnewoffdiagpermcol(j);
    }
    const auto din = [&](std::int32_t j) { return indiag_before[static_cast<std::size_t>(j)]; };
    // Off-diagonal columns also move past every new in-block entry, because the whole
    // diagonal-block part lies in front of them.
    const auto doff = [&](std::int32_t j) { return c.numnewindiag + offdiag_before[static_cast<std::size_t>(j)]; };
    for (std::int32_t j = 1; j <= n; ++j) {
      // keep(n + j) is the LHS column standing at permuted column j. The shifts are stored by LHS
      // column because the next loop walks the LHS.
      const std::int32_t col = keep(n + j);
      c.eqcoladdindiag(col) = din(j);
      c.eqcoladdoffdiag(col) = doff(j);
    }
    // The LHS arrays spread column by column, from the last column and the end of each column.
    std::vector<std::int32_t> d(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t col = 2; col <= n; ++col)
      d[static_cast<std::size_t>(col)] = d[static_cast<std::size_t>(col) - 1] + c.numnewincol(col - 1);
    // First position behind the diagonal-block part, read while the pointers are still the old
    // ones. A map value below it points into a block, any other into the off-diagonal part, and
    // this picks the shift to add.
    const std::int32_t b = keep(iptrd + n + 1);
    // The shifts never decrease with the column number, so going from the back writes only to
    // places already read. A map value 4 with b = 9 and an in-block shift of 2 becomes 6.
    for (std::int32_t col = n; col >= 1; --col) {
      const std::int32_t dc = d[static_cast<std::size_t>(col)];
      for (std::int32_t i = colptr(col + 1) - 1; i >= colptr(col); --i) {
        eqcoef(i + dc) = eqcoef(i);
        eqcol(s + i + dc) = eqcol(s + i);
        const std::int32_t v = eqcol(i);
        eqcol(i + dc) = v + (v < b ? c.eqcoladdindiag(col) : c.eqcoladdoffdiag(col));
      }
    }
    for (std::int32_t col = 1; col <= n; ++col) colptr(col) += d[static_cast<std::size_t>(col)];
    colptr(n + 1) += e;
    // First free slot of each column: its new entries follow its old ones, so they fill the last
    // numnewincol(col) places before the next column's start.
    for (std::int32_t col = 1; col <= n; ++col) c.wherenewincol(col) = colptr(col + 1) - c.numnewincol(col);
    for (std::int32_t j = 1; j <= n; ++j) {
      // Old end of the column plus that column's own shift, which is the first slot behind its
      // moved old entries. It relies on keep still holding the old pointers.
      c.wherenewindiagcol(j) = keep(iptrd + j + 1) + din(j);
      c.wherenewinoffdiagcol(j) = keep(iptro + j + 1) + doff(j);
    }
    std::string pos;
    std::int32_t jb = 0, order = 0;
    for (std::int32_t k = 1; k <= e; ++k) {
      const std::int32_t i = c.wherenewincol(nc.neweqcol(k)), pc = nc.newpermutedeqcol(k);
      eqcol(s + i) = nc.neweqrow(k);
      eqcoef(i) = nc.neweqcoef(k);
      xqsim3pm2(keep(nc.neweqrow(k)), pc, n, bs, pos, jb, order, errmes);
      if (pos == "in") {
        // Each new entry takes the next free slot of its permuted column. The later loop that
        // fills eqrow walks k in the same order, so it reaches the same slot and the map stays
        // true.
        eqcol(i) = c.wherenewindiagcol(pc)++;
      } else if (pos == "above") {
        eqcol(i) = c.wherenewinoffdiagcol(pc)++;
      } else {
        pos.resize(20, ' ');
        return stop(r, "E-Unexpected PosString (2): " + pos, termination::prog_err_id, errmes);
      }
      ++c.wherenewincol(nc.neweqcol(k));
    }
    for (std::int32_t col = 1; col <= n; ++col)
      if (c.wherenewincol(col) != colptr(col + 1)) {
        say("J=", i0(col), ", WhereNewInCol(J)=", i0(c.wherenewincol(col)));
        say("COLPTR(J+1)=", i0(colptr(col + 1)));
        return stop(r, "E-WhereNewInCol problem", termination::prog_err_id, errmes);
      }
    // The permuted storage: the off-diagonal part first (it lies higher), then the diagonal-block part.
    for (std::int32_t j = n; j >= 1; --j) move_up(eqrow, keep(iptro + j), keep(iptro + j + 1) - 1, doff(j));
    // Uses the space the off-diagonal part has just vacated; moved first, the block columns could
    // overwrite off-diagonal entries not yet moved. Going from the last column down protects the
    // columns among themselves.
    for (std::int32_t j = n; j >= 1; --j) move_up(eqrow, keep(iptrd + j), keep(iptrd + j + 1) - 1, din(j));
    // Pointers change only after the moves that read them. The in-block loop starts at 2 since the
    // first column has shift 0; the off-diagonal loop starts at 1 because even its first column
    // moves by the number of new in-block entries.
    for (std::int32_t j = 2; j <= n + 1; ++j) keep(iptrd + j) += din(j);
    for (std::int32_t j = 1; j <= n + 1; ++j) keep(iptro + j) += doff(j);
    for (std::int32_t j = 1; j <= n; ++j) {
      // The slot counters were used up by the mapping loop and are reset to the same starting
      // slots, now derived from the updated pointers.
      c.wherenewindiagcol(j) = keep(iptrd + j + 1) - c.numnewindiagpermcol(j);
      c.wherenewinoffdiagcol(j) = keep(iptro + j + 1) - c.numnewoffdiagpermcol(j);
    }
    for (std::int32_t k = 1; k <= e; ++k) {
      const std::int32_t pr = keep(nc.neweqrow(k)), pc = nc.newpermutedeqcol(k);
      xqsim3pm2(pr, pc, n, bs, pos, jb, order, errmes);
      if (pos == "in") {
        const std::int32_t blk = iww(bs + 2 * n + pr);
        if (pc < pr && keep(mblock + 3 * blk) < 0) {
          say("Block number ", i0(blk), " no longer triangular [2]");
          // The negative triangular mark is replaced by the value stored just before it, as the
          // block can no longer be treated as triangular. Without switch 169 an error text is also
          // left in errmes while the loop goes on.
          keep(mblock + 3 * blk) = keep(mblock + 3 * blk - 1);
          say(" [Setting number rows in packed storage to ", i0(keep(mblock + 3 * blk)), ".]");
          if (debg[169] == 0) errmes = "E-Should not get here unless DEBG 169 is set";
        }
        if (pc == pr && debg[152] != 0) {
          say("KNewEntry=", i0(k), ", NewPermutedRow=", i0(pr));
          return stop(r, "E-new entry on diagonal in permuted matrix [2]", termination::prog_err_id, errmes);
        }
        eqrow(c.wherenewindiagcol(pc)++) = pr;
      } else if (pos == "above") {
        eqrow(c.wherenewinoffdiagcol(pc)++) = pr;
      } else {
        pos.resize(20, ' ');
        return stop(r, "E-Unexpected PosString (3): " + pos, termination::prog_err_id, errmes);
      }
    }
    // Each counter must end exactly at the next column's start; otherwise the per-column counts
    // and the classification of the entries disagree, and eqrow would hold gaps or overwritten
    // entries.
    for (std::int32_t j = 1; j <= n; ++j) {
      if (c.wherenewindiagcol(j) != keep(iptrd + j + 1))
        return stop(r, "E-WhereNewInDiagCol problem", termination::prog_err_id, errmes);
      if (c.wherenewinoffdiagcol(j) != keep(iptro + j + 1))
        return stop(r, "E-WhereNewInOffDiagCol problem", termination::prog_err_id, errmes);
    }
    lhsnzpivot = p + e;
  }

  // Taken from lhsnzpivot, not p + e, because the one-at-a-time route may have stopped early.
  const std::int32_t pn = lhsnzpivot;
  if (debg[93] != 0) {
    const std::string head = "lhsnzPivot=" + i0(pn);
    say(head, ". New EQCOEF values are:");
    kqtoar('t', 0, xqmnz::mmnz1, csp(eqcoef), 1, pn, 1, errmes);
    say(head, ". New EQROW values are:");
    kqtoai('t', 0, xqmnz::mmnz, csp(eqrow), 1, pn, 1, errmes);
    say(head, ". New EQCOL values are:");
    kqtoai('t', 0, xqmnz::mmnz2, csp(eqcol), 1, pn, 1, errmes);
  }
  if (debg[94] != 0 && 2 * std::int64_t{pn} <= xqmnz::mmnz2) check_permutation(pn, errmes);
  const float cpu1 = cpu(errmes);
  if (debg[104] != 0)
    say("CPU for ModifyPivotInfo reordering for MA48B is ", std::string(m_str::str_from_re(cpu1 - cpu0, "F12.2").view()),
        " seconds.");
}

}  // namespace pivot_reuse
