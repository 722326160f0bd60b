// The merged LHS of a pivot-reuse comparison and the position classes of new entries.
#include "solver/pivot_reuse_setup.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/xqdebg.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/lu_lines.hpp"
#include "lu/xqmnz.hpp"
#include "solver/classic_pivots.hpp"
#include "tables/vqinc5.hpp"

namespace pivot_reuse {

namespace {

using lu_lines::i0;
using lu_lines::say;

constexpr std::string_view kBlank = "    ";

// Callers write "return stop(...)", so the routine ends here even if error_stop should come back;
// errmes then still holds the text.
void stop(std::string_view routine, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
}

template <typename T>
std::span<const T> csp(const FArray<T, 1>& a) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}
template <typename T>
std::span<T> sp(FArray<T, 1>& a) {
  return std::span<T>(a.data(), static_cast<std::size_t>(a.size()));
}

// At least one element is allocated, so a count of 0 still leaves an array that can be addressed.
void cleared(FArray<std::int32_t, 1>& a, std::int32_t n) {
  a.allocate(std::max(n, 1));
  a.fill(0);
}

// The step's own LHS on the old-LHS file (debug switch 54), listed with switch 32.
void old_lhs_file(std::int32_t lhsnzorig, std::int32_t n, ErrorText& errmes) {
  std::int32_t mmrlr = 0, mmrli = 0, u = 0;
  kqbnf1("mmrlr", mmrlr, errmes);
  kqbnf1("mmrli", mmrli, errmes);
  kqunit("new", u, errmes);
  bool ok = false;
  opflpn(u, "xqxxx.olh", "new", "unformatted", ok, errmes);
  if (!ok) {
    errmes = "E-OLH not open";
    return;
  }
  // These writes need the arrays as the step left them, with its entries at 1 .. lhsnzorig and
  // colptr holding its own column starts. xqsim3pr therefore calls this before it moves or reads
  // anything.
  wr1r1b(u, xqmnz::mmnz1, csp(xqmnz::eqcoef), 1, lhsnzorig, mmrlr, kBlank, errmes);
  wr1i1b(u, xqmnz::mmnz, csp(xqmnz::eqrow), 1, lhsnzorig, mmrli, kBlank, errmes);
  wr1i1b(u, vqinc5::mmncol + 1, csp(vqinc5::colptr), 1, n, mmrli, kBlank, errmes);
  if (xqdebg::debg[32] != 0) {
    const std::int32_t shown = std::min(lhsnzorig, 6000);
    say("DEBG(32) output from XQSIM3");
    say("EQCOEF:");
    kqtoar('t', 0, xqmnz::mmnz1, csp(xqmnz::eqcoef), 1, shown, 1, errmes);
    say("EQROW:");
    kqtoai('t', 0, xqmnz::mmnz, csp(xqmnz::eqrow), 1, shown, 1, errmes);
    say("COLPTR:");
    kqtoai('t', 0, vqinc5::mmncol + 1, csp(vqinc5::colptr), 1, n, 1, errmes);
    say("End of DEBG(32) output from XQSIM3");
  }
  clseq(u, "keep", errmes);
}

}  // namespace

void NewEntries::allocate(std::int32_t n) {
  numnewabovediag = numnewindiag = numnewbelowdiag = 0;
  for (FArray<std::int32_t, 1>* a : {&numnewincol, &numnewindiagpermcol, &numnewoffdiagpermcol, &wherenewincol,
                                     &wherenewindiagcol, &wherenewinoffdiagcol, &eqcoladdindiag, &eqcoladdoffdiag})
    cleared(*a, n);
  // One element is only a placeholder. xqsim3pm1 indexes this array by diagonal block number, so
  // allocate_blocks has to follow with the real block count before entries are classified.
  allocate_blocks(1);
}

void NewEntries::allocate_blocks(std::int32_t nb) { cleared(newfoundindiagblock, nb); }

// The row alone selects the diagonal block, and the column is then compared with that block's
// first and last column. With blocks of order 2, 3 and 1, permuted row 4 lies in block 2 (columns
// 3 to 5): column 2 is "below", column 5 is "in" and column 6 is "above".
void xqsim3pm2(std::int32_t permutedrow, std::int32_t permutedcol, std::int32_t totrow, std::int32_t blockskipiww,
               std::string& posstring, std::int32_t& diagblocknumber, std::int32_t& diagblocksize, ErrorText&) {
  kq_callinfo::Frame frame("XQSIM3PM2");
  auto& iww = vqinc5::iww;
  diagblocknumber = diagblocksize = -1;
  // The table stores the first column negated for a triangular block, so the sign must go before
  // the comparison.
  const std::int32_t first = std::abs(iww(blockskipiww + permutedrow));
  if (permutedcol < first) {
    posstring = "below";
  } else if (iww(blockskipiww + totrow + permutedrow) >= permutedcol) {
    posstring = "in";
    diagblocknumber = iww(blockskipiww + 2 * totrow + permutedrow);
    diagblocksize = iww(blockskipiww + 3 * totrow + permutedrow);
  } else {
    posstring = "above";
  }
}

void xqsim3pm1(std::int32_t thisrow, std::int32_t permutedcol, std::int32_t totrow, std::int32_t blockskipiww,
               std::string& posstring, NewEntries& c, ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM3PM1";
  kq_callinfo::Frame frame(r);
  auto& keep = vqinc5::ikeep1;
  const std::int32_t n = totrow, pr = keep(thisrow);
  // This counter is indexed by the unpermuted column, which KEEP gives at n + permutedcol; the
  // class counters below are indexed by the permuted column.
  ++c.numnewincol(keep(n + permutedcol));
  std::int32_t b = -1, order = -1;
  xqsim3pm2(pr, permutedcol, n, blockskipiww, posstring, b, order, errmes);
  if (posstring == "below") {
    ++c.numnewbelowdiag;
  } else if (posstring == "above") {
    ++c.numnewabovediag;
    ++c.numnewoffdiagpermcol(permutedcol);
  } else if (posstring == "in") {
    ++c.numnewindiag;
    ++c.numnewindiagpermcol(permutedcol);
    ++c.newfoundindiagblock(b);
  } else {
    return stop(r, "E-Unexpected PosString: " + posstring, termination::prog_err_id, errmes);
  }
  if (xqdebg::debg[147] == 0) return;
  say(" This entry would be in row ", i0(pr), " and col ", i0(permutedcol), " of permuted matrix.");
  std::string where = posstring;
  // The wording comes from the position inside the block: equal row and column is on the diagonal,
  // a smaller row is above it. A negative table entry marks the block as triangular.
  if (posstring == "in") {
    where = pr == permutedcol ? "in (on " : pr < permutedcol ? "in (above " : "in (below ";
    where += vqinc5::iww(blockskipiww + pr) < 0 ? "diag in triangular)" : "diagonal)";
  }
  say(" This entry would be ", where, " diagonal blocks in permuted matrix.");
  if (posstring == "in") say(" This is diagonal block number ", i0(b), ", of size ", i0(order), ".");
}

void xqsim3pr(bool checknewpermutedpos, bool checkallnewpos, bool rcpu, bool& localcanreusepivots,
              std::int32_t lhsnz, Merged& m, std::int32_t lhsnzpivot, std::int32_t totrow, std::int32_t pwkun,
              std::string_view lhsath, std::string_view pivath, bool& ikeep1read, std::string& gotostring,
              ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM3PR";
  kq_callinfo::Frame frame(r);
  using xqmnz::eqcoef;
  using xqmnz::eqcol;
  using xqmnz::eqrow;
  auto& colptr = vqinc5::colptr;
  auto& iww = vqinc5::iww;
  auto& keep = vqinc5::ikeep1;
  const std::int32_t n = totrow;
  gotostring = go_on;
  localcanreusepivots = true;
  m.lhsnzorig = lhsnz;
  m.lhsnzorigset = true;
  if (xqdebg::debg[54] != 0) old_lhs_file(m.lhsnzorig, n, errmes);

  // The moved entries land in all three arrays, so the smallest of the three capacities bounds them.
  if (std::int64_t{m.copyskippos} + m.lhsnzorig > xqmnz::minmmnz) {
    say("(Unable to reuse pivots - MMNZ too small)");
    gotostring = give_up;
    return;
  }
  // Copying runs from the top down because the two ranges may overlap. With copyskippos 2 and five
  // entries, entry 5 goes to 7 first and entry 3 reaches 5 only after 5 was read; going upwards,
  // entry 1 would overwrite entry 3 before it was moved.
  for (std::int32_t k = m.lhsnzorig; k >= 1; --k) {
    eqcoef(m.copyskippos + k) = eqcoef(k);
    eqrow(m.copyskippos + k) = eqrow(k);
    eqcol(m.copyskippos + k) = eqcol(k);
  }
  // The step's column starts are saved here because colptr is about to receive those of the stored
  // pattern. They still count from 1, so copyskippos must be added to reach the moved entries.
  for (std::int32_t j = 1; j <= n; ++j) iww(j) = colptr(j);
  iww(n + 1) = m.lhsnzorig + 1;

  std::array<char, 4> tf{};
  kqrew(pwkun, errmes);
  posfil(pwkun, lhsath, tf, errmes);
  std::int32_t n1 = 0;
  // This overwrites eqrow(1 .. lhsnzpivot). The step's moved row indices survive only if
  // copyskippos is at least lhsnzpivot, which is not tested here.
  rd1i1b(pwkun, lhsnzpivot, sp(eqrow), 1, n1, kBlank, tf, errmes);
  if (n1 != lhsnzpivot) return stop(r, "lhsnzPivot /= n1", termination::user_err_id, errmes);
  rd1i1b(pwkun, n, sp(colptr), 1, n1, kBlank, tf, errmes);
  if (n1 != n) return stop(r, "totrow /= n1", termination::user_err_id, errmes);
  // The end mark lets column n be scanned like the others, up to colptr(j+1) - 1.
  colptr(n + 1) = lhsnzpivot + 1;
  for (std::int32_t k = 1; k <= m.copyskippos; ++k) eqcoef(k) = 0.0f;

  // Without either check the routine ends here: KEEP is not loaded, and the offsets in m and the
  // lookup table in iww are not set.
  if (!checknewpermutedpos && !checkallnewpos) return;
  if (ikeep1read) return stop(r, "E-IKEEP1Read should never be true here", termination::prog_err_id, errmes);
  std::int32_t sizeread = 0;
  classic_pivots::xqsim5a(pwkun, n, lhsnzpivot, rcpu, pivath, true, m.nkeep1, m.numdiagblocks, sizeread, errmes);
  ikeep1read = true;
  // KEEP(n+i) is the unpermuted column at permuted position i, and this stores the inverse behind
  // the saved column starts. With n = 3 and KEEP(4) = 3, iww(7) becomes 1: unpermuted column 3 is
  // permuted column 1.
  for (std::int32_t i = 1; i <= n; ++i) iww(n + 1 + keep(n + i)) = i;
  // The table begins after the n+1 column starts and the n inverse positions. Its four runs of n
  // (signed first column, last column, block number, order) end at 6n+1, so iww needs at least
  // that many elements.
  m.blockskipiww = 2 * n + 1;
  m.iptrl = 2 * n;
  m.iptru = 3 * n;
  m.iptrd = 4 * n;
  m.iptro = 5 * n + 1;
  m.nblock = 6 * n;
  m.mblock = 6 * n + 1;
  const std::int32_t bs = m.blockskipiww;
  std::int32_t cols = 0;
  for (std::int32_t jb = 1; jb <= m.numdiagblocks; ++jb) {
    const std::int32_t order = keep(m.nblock + 3 * jb), first = cols + 1, last = cols + order;
    const bool triangular = keep(m.mblock + 3 * jb) < 0;
    // A block that would pass column n ends the loop before anything is written for it. With n = 4
    // and orders 2 and 3, cols stays at 2 and the test after the loop stops the run.
    if (last > n) break;
    for (std::int32_t p = first; p <= last; ++p) {
      iww(bs + p) = triangular ? -first : first;
      iww(bs + n + p) = last;
      iww(bs + 2 * n + p) = jb;
      iww(bs + 3 * n + p) = order;
    }
    cols = last;
  }
  if (cols != n) return stop(r, "E-ColsBefore problem", termination::prog_err_id, errmes);
}

}  // namespace pivot_reuse
