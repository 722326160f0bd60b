// The pivot-reuse comparison of the classic step's MA48 route and its decision on new entries.
#include "solver/pivot_reuse.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/option_records.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_lines.hpp"
#include "lu/mc20a.hpp"
#include "lu/solve_records.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_driver.hpp"
#include "solver/pivot_reuse_modify.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqmemwf.hpp"

namespace pivot_reuse {

namespace {

using lu_lines::i0;
using lu_lines::say;

// Decides whether the pivots of an earlier decomposition can serve for this step's left hand side.
// xqsim3 chooses whether to try, calls xqsim3pr to bring in the stored pattern, then walks the
// current entries column by column, putting each value into its place in that pattern or treating
// it as new. xqsim3cl settles what new entries lead to: modified pivots, an enlarged pattern, or
// the current matrix put back. Finally, with rupiv, the pattern is written to the work file for
// later steps unless the old pivots are reused unchanged. The arrays of xqmnz and vqinc5 are
// shared and overwritten in place throughout.
constexpr std::string_view kBlank = "    ";

void stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// Tells an error from other texts by its leading E; callers test it after a step that may have
// stopped and returned.
bool is_e(const ErrorText& errmes) { return !errmes.blank() && errmes.view().front() == 'E'; }

float cpu(ErrorText& errmes) {
  float t = 0.0f;
  kqcpu(t, errmes);
  return t;
}

// eqcol(k) = j for every position k of column j, by the column starts.
void fill_columns(std::int32_t n) {
  // Needs colptr(n + 1), one past the last entry, to be set: starts 1, 3, 4 for two columns give
  // eqcol 1, 1, 2.
  auto& colptr = vqinc5::colptr;
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t k = colptr(j); k < colptr(j + 1); ++k) xqmnz::eqcol(k) = j;
}

// A name from a naming hook up to its first "(" (at most len characters).
template <typename Hook>
std::string short_name(Hook hook, std::int32_t i, std::size_t len, ErrorText& errmes) {
  std::array<char, 256> text{};
  std::int32_t l = 0;
  text.fill(' ');
  hook(i, std::span<char>(text.data(), text.size()), l, errmes);
  std::string s(text.data(), static_cast<std::size_t>(std::clamp<std::int32_t>(l, 0, 256)));
  // A component name such as "qo(food,syd)" becomes "qo", the form in which the name tables are
  // searched; a name without a bracket stays whole.
  s = s.substr(0, s.find('('));
  return std::string(trim_right(s.substr(0, len)));
}

// The condensed-system variable and the equation of a new entry (row r, column c of the decomposed matrix).
void name_entry(std::int32_t r, std::int32_t c, bool transpose, std::int32_t& varno, std::int32_t& eqno,
                std::string& var, std::string& eq, ErrorText& errmes) {
  constexpr std::string_view rn = "XQSIM3";
  // With a transposed decomposition the rows stand for variables and the columns for equations, so
  // the two swap before naming.
  const std::int32_t comp = transpose ? r : c, row = transpose ? c : r;
  var = short_name(lu_hooks::eqdvlh, comp, 15, errmes);
  bool found = false;
  gicfd(var, vqinc1::numcvc, vqinc1::cvcnam, 1, vqinc1::numcvc, found, varno, errmes);
  if (!found) return stop(rn, "E-Unknown CVC variable", errmes);
  eq = short_name(lu_hooks::kqeqn1, row, 20, errmes);
  found = false;
  gicfd(eq, jqxqcom1::numeq, jqxqcom1::eqnam, 1, jqxqcom1::numeq, found, eqno, errmes);
  if (!found) return stop(rn, "E-Unknown equation block", errmes);
}

}  // namespace

// Called at most once per comparison, either at the last entry or as soon as a new entry rules out
// reuse. It answers reuse after handing the pivots to xqsim3m; otherwise it answers give_up and
// leaves in positions 1 to lhsnz a matrix in column order, with its starts in colptr, for a new
// choice of pivots.
void xqsim3cl(std::int32_t totrow, std::int32_t& lhsnz, std::int32_t& lhsnzpivot, std::int32_t pwkun, bool rcpu,
              std::string_view pivath, Comparison& cmp, bool& modifypivotinfo, bool& modifypivotinfoallabove,
              std::string& gotostring, ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM3CL";
  using xqmnz::eqcoef;
  using xqmnz::eqcol;
  using xqmnz::eqrow;
  Flags& f = cmp.f;
  Merged& m = cmp.m;
  NewEntries& ne = cmp.ne;
  auto& keep = vqinc5::ikeep1;
  auto& colptr = vqinc5::colptr;
  const std::int32_t n = totrow;
  gotostring = go_on;
  if (f.checknewpermutedpos) {
    if (!f.islastlhsentry) return stop(r, "E-Expect IsLastLHSEntry to be true", errmes);
    say("Are ", i0(ne.numnewabovediag), " \"new\" entries above the diagonal blocks.");
    say("Are ", i0(ne.numnewindiag), " \"new\" entries in the diagonal blocks.");
    say("Are ", i0(ne.numnewbelowdiag), " \"new\" entries below the diagonal blocks.");
    if (ne.numnewindiag > 0 && xqdebg::debg[153] != 0) {
      std::int32_t blocks = 0, size = 0;
      for (std::int32_t b = 1; b <= m.numdiagblocks && b <= ne.newfoundindiagblock.size(); ++b) {
        if (ne.newfoundindiagblock(b) <= 0) continue;
        // In KEEP a negative entry at mblock + 3 * b marks block b as triangular, and the one at
        // nblock + 3 * b holds its order.
        const bool tri = keep(m.mblock + 3 * b) < 0;
        const std::int32_t order = keep(m.nblock + 3 * b);
        say("[Found ", i0(ne.newfoundindiagblock(b)), " \"new\" entries in ",
            tri ? "originally triangular" : "non-triangular", " block number ", i0(b), " size ",
            std::string(m_str::str_from_re(static_cast<float>(order)).view()), "]");
        if (!tri) {
          ++blocks;
          size += order;
        }
      }
      say("Found \"new\" entries in ", i0(blocks), " non-triangluar blocks of total size ", i0(size));
    }
  }
  // Modifying needs the new entries stored in full, at least one of them above or in the diagonal
  // blocks, and none below, where the block triangular form itself would be lost.
  if (f.storednewentriesok && f.maymodifypivotinfo && !f.nomodifyasblocknolongertriang &&
      (ne.numnewabovediag > 0 || ne.numnewindiag > 0) && ne.numnewbelowdiag == 0) {
    if (f.modifypivotinfoonlyifallabove && ne.numnewindiag != 0) {
      say("\\\\n [Not reusing pivots since are \"new\" entries in\\\\n   the diagonal blocks.]");
      base_hooks::manreftt("kqd9.5.2", "[See section 5.2 of KQD-9.]", errmes);
    } else {
      modifypivotinfo = true;
      modifypivotinfoallabove = ne.numnewindiag == 0;
    }
  }
  if (modifypivotinfo) {
    xqsim3m(m, pivath, rcpu, pwkun, lhsnzpivot, modifypivotinfoallabove, n, ne, cmp.eqcolskipforeqrow, errmes);
    gotostring = reuse;
    return;
  }
  if (f.keepaddingtorupivlhsma48 && f.storednewentriesok) {
    // This branch is reached only after the last entry was walked, so the current values are
    // already merged or stored and the copy of the matrix may be overwritten. mc20a sorts by
    // eqcol, which must therefore be filled for the stored pattern first.
    fill_columns(n);
    for (std::int32_t k = 1; k <= m.numbernewentries; ++k) {
      // With 100 stored positions and 3 new entries, these go to 101 to 103. They come from higher
      // positions, so copying upward overwrites none still to be read.
      eqcoef(lhsnzpivot + k) = eqcoef(m.newskipeqcoef + k);
      eqrow(lhsnzpivot + k) = eqrow(m.newskipeqrow + k);
      eqcol(lhsnzpivot + k) = eqcol(m.newskipeqcol + k);
    }
    lhsnz = lhsnzpivot + m.numbernewentries;
    mc20a(n, lhsnz, eqcoef.view(), eqrow.view(), colptr.view(), eqcol.view(), 0);
    colptr(n + 1) = lhsnz + 1;
    fill_columns(n);
    if (f.rupivaddsubmatfornewentry)
      xqsim3sm(cmp.sm, f.ludecomposetranspose, lhsnz, cmp.maxposuse, cmp.maxposuse, cmp.maxposuse, errmes);
  } else {
    if (f.checkallnewpos && !f.islastlhsentry) return stop(r, "E-Should not get here", errmes);
    lhsnz = m.lhsnzorig;
    // The merge changed values in positions 1 to lhsnzpivot, so the copy kept behind them restores
    // this step's own matrix, and the old pattern is given up.
    for (std::int32_t k = 1; k <= m.lhsnzorig; ++k) {
      eqcoef(k) = eqcoef(m.copyskippos + k);
      eqrow(k) = eqrow(m.copyskippos + k);
      eqcol(k) = eqcol(m.copyskippos + k);
    }
    // The end of the last column too: the stored pattern's end was put there for the walk.
    for (std::int32_t j = 1; j <= n + 1; ++j) colptr(j) = vqinc5::iww(j);
  }
  say(lhsnzpivot < m.lhsnzorig ? "(Unable to reuse pivots - more LHS entries this time)"
                               : "(Unable to reuse pivots - one entry in new position)");
  gotostring = give_up;
}

void xqsim3(bool rupiv, bool canupv, bool pvfail, bool usedlu, bool rcpu, std::int32_t kstepa, std::int32_t ksint,
            std::int32_t ksinta, std::int32_t kmstsl, std::int32_t& lhsnz, std::int32_t& lhsnzpivot,
            std::int32_t& lhsnz1, std::int32_t, std::int32_t mmi, std::int32_t pwkun, bool& nd48a,
            std::string& lhsath, bool keepaddingtorupivlhsma48, bool ludecomposetranspose, std::string_view pivath,
            bool& modifypivotinfo, bool& modifypivotinfoallabove, bool& use48ajob2,
            std::string_view modifypivotinfocmffile, bool& ikeep1read, ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM3";
  kq_callinfo::Frame frame(r);
  using xqmnz::eqcoef;
  using xqmnz::eqcol;
  using xqmnz::eqrow;
  auto& debg = xqdebg::debg;
  auto& colptr = vqinc5::colptr;
  auto& iww = vqinc5::iww;
  auto& keep = vqinc5::ikeep1;
  const std::int32_t n = vqinc1::totrow;

  // Switches.
  modifypivotinfo = modifypivotinfoallabove = false;
  Comparison cmp;
  Flags& f = cmp.f;
  Merged& m = cmp.m;
  NewEntries& ne = cmp.ne;
  cmp.maxposuse = xqmnz::mmnz48;
  const std::string_view modify = trim_right(modifypivotinfocmffile);
  f.keepaddingtorupivlhsma48 = keepaddingtorupivlhsma48;
  f.ludecomposetranspose = ludecomposetranspose;
  f.maymodifypivotinfo = modify != "no";
  // The narrower rule, entries above the diagonal blocks only, is forced by nzshm or use48orig
  // even when modifypivotinfocmffile does not ask for it.
  f.modifypivotinfoonlyifallabove = modify == "above" || xqmemwf::nzshm || xq48or::use48orig;
  f.checkallnewpos = keepaddingtorupivlhsma48;
  f.checknewpermutedpos = f.maymodifypivotinfo;
  if (debg[147] != 0) f.checkallnewpos = f.checknewpermutedpos = true;
  if (debg[147] != 0 && debg[98] != 0) f.checkallnewpos = false;
  if (debg[47] != 0 && f.maymodifypivotinfo)
    say(" [Release 10 reuse of pivots idea - call MA48B if all\\\\n  \"new\" entries ",
        f.modifypivotinfoonlyifallabove ? "are above (but not IN) diagonal of" : "are in or above diagonal of",
        " \\\\n   permuted matrix - now in force.]");
  const float cpu0 = cpu(errmes);
  // New pivots are assumed until a comparison succeeds, so an early return from the comparison
  // leaves the right answer.
  nd48a = true;

  // Whether to try.
  bool tried = false;
  if (rupiv && canupv && !pvfail) {
    if (kstepa == 1) {
      if (keepaddingtorupivlhsma48 && ksinta != 1 && !cplog1::cpdoap && !cplog1::cpdoac) {
        tried = true;
        if (debg[120] == 0) {
          // On a first step the comparison serves only to enlarge the pattern: the pivots are not
          // modified, and nd48a is set back to true at the end.
          f.justenlarginglhspositions = true;
          f.maymodifypivotinfo = false;
          if (debg[147] == 0) f.checknewpermutedpos = false;
        }
      }
    } else {
      tried = !(usedlu && ksint == 1 && kstepa == 2);
    }
  }

  std::string go(go_on);
  const auto compare = [&]() {
    // Set-up.
    ne.allocate(n);
    // Rows are stamped with the column that last held them, so the arrays need no clearing between
    // columns; column 0 does not exist, so 0 means not seen.
    std::vector<std::int32_t> lastcolumnfound(static_cast<std::size_t>(n) + 1, 0), lastcolumnaddress(lastcolumnfound);
    // Layout with 100 stored and 95 current entries: stored pattern at 1 to 100, current copy at
    // 101 to 195, new entries from 196.
    m.copyskippos = lhsnzpivot;
    const bool checks = f.checkallnewpos || f.checknewpermutedpos;
    f.storednewentriesok = checks && (keepaddingtorupivlhsma48 || f.maymodifypivotinfo);
    // The stored new entries always go behind the merged LHS.
    m.newskipeqcoef = m.newskipeqrow = m.newskipeqcol = lhsnzpivot + lhsnz;
    cmp.sm.numnewsubmat = 0;
    m.numbernewentries = 0;
    f.rupivaddsubmatfornewentry = debg[149] != 0 && keepaddingtorupivlhsma48;
    if (f.rupivaddsubmatfornewentry && debg[47] != 0)
      say(" [Release 10 reuse of pivots idea - add whole\\\\n    submatrix when get \"new\" entry - now in force.]");
    // More entries than the stored pattern holds means that at least one has no place in it, so
    // without the checks for new entries the walk is pointless.
    if (lhsnz > lhsnzpivot && !checks) {
      say("(Unable to reuse pivots - more LHS entries this time)");
      return;
    }
    xqsim3pr(f.checknewpermutedpos, f.checkallnewpos, rcpu, f.localcanreusepivots, lhsnz, m, lhsnzpivot, n, pwkun,
             lhsath, pivath, ikeep1read, go, errmes);
    if (go == give_up) return;
    if (go != go_on) return stop(r, "E-Unexpected XQSIM3PR gotoString: " + go, errmes);
    if (checks) ne.allocate_blocks(m.numdiagblocks);
    f.nomodifyasblocknolongertriang = false;
    // Permuted order needs KEEP, which the checks load.
    const bool usepermutedcolorder = checks && (f.maymodifypivotinfo || debg[92] != 0);
    const std::int32_t bs = m.blockskipiww;
    std::int32_t counted = 0;
    bool decided = false;
    const auto decide = [&] {
      xqsim3cl(n, lhsnz, lhsnzpivot, pwkun, rcpu, pivath, cmp, modifypivotinfo, modifypivotinfoallabove, go, errmes);
      decided = true;
    };
    for (std::int32_t k = 1; k <= n && !decided; ++k) {
      // keep(n + k) is the matrix column at permuted position k, so c names a column of the
      // unpermuted matrix in both orders and p its permuted position. In plain order p is looked
      // up in iww, or is 0 when no check will use it.
      const std::int32_t c = usepermutedcolorder ? keep(n + k) : k;
      const std::int32_t p = usepermutedcolorder ? k : (checks ? iww(n + 1 + c) : 0);
      for (std::int32_t q = colptr(c); q < colptr(c + 1); ++q) {
        lastcolumnfound[static_cast<std::size_t>(eqrow(q))] = c;
        lastcolumnaddress[static_cast<std::size_t>(eqrow(q))] = q;
      }
      // iww holds the column starts of the current matrix, colptr those of the stored pattern; the
      // two need not agree.
      for (std::int32_t q = m.copyskippos + iww(c); q < m.copyskippos + iww(c + 1) && !decided; ++q) {
        // Counting entries instead of comparing positions finds the last one in permuted column
        // order too.
        f.islastlhsentry = ++counted == lhsnz;
        if (eqcol(q) != c) {
          say(" COL=", i0(eqcol(q)), ", CurrentCol=", i0(c));
          return stop(r, "E-COL/CurrentCol problem", errmes);
        }
        const std::int32_t row = eqrow(q);
        const float v = eqcoef(q);
        if (lastcolumnfound[static_cast<std::size_t>(row)] == c) {
          eqcoef(lastcolumnaddress[static_cast<std::size_t>(row)]) = v;
          // If the last entry has a place but an earlier one did not, the decision is still
          // outstanding and is taken here.
          if (checks && f.islastlhsentry && !f.localcanreusepivots) decide();
          continue;
        }
        // A new entry.
        f.localcanreusepivots = false;
        std::int32_t varno = 0, eqno = 0;
        if (f.rupivaddsubmatfornewentry || debg[147] != 0) {
          std::string var, eq;
          name_entry(row, c, ludecomposetranspose, varno, eqno, var, eq, errmes);
          if (is_e(errmes)) return;
          if (debg[147] != 0)
            say("[XQSIM3. \"New\" entry ", std::string(m_str::str_from_re(v).view()), " in row ",
                std::string(m_str::str_from_int(row).view()), ", col ", std::string(m_str::str_from_int(c).view()),
                " (unpermuted LHS).]\\\\n [Eq: ", eq, ". Var: ", var, ".] [OrigEntryPos=",
                std::string(m_str::str_from_re(static_cast<float>(q - m.copyskippos)).view()), "]");
        }
        if (f.checknewpermutedpos) {
          std::string pos;
          xqsim3pm1(row, p, n, bs, pos, ne, errmes);
          if (is_e(errmes)) return;
          if (pos == "below") {
            f.checknewpermutedpos = false;
          } else if (pos == "in") {
            // The block is looked up by permuted row; keep(row) is the row's permuted position.
            const std::int32_t b = iww(bs + 2 * n + keep(row));
            if (f.modifypivotinfoonlyifallabove) {
              f.checknewpermutedpos = false;
            } else if (keep(row) > p && keep(m.mblock + 3 * b) < 0 && debg[169] == 0) {
              // Permuted row 7 in permuted column 5 lies below the diagonal and would end the
              // triangular shape of its block, while row 5 in column 7 keeps it.
              f.checknewpermutedpos = false;
              f.nomodifyasblocknolongertriang = true;
              say("\\\\n [Not reusing pivots since otherwise triangular diagonal\\\\n  block number ", i0(b),
                  " would be no longer triangular.]");
              base_hooks::manreftt("kqd9.5.4", "[See section 5.4 of KQD-9.]", errmes);
            }
          } else if (pos != "above") {
            return stop(r, "E-Unexpected PosString (1): " + pos, errmes);
          }
        }
        if (!f.checkallnewpos && !f.checknewpermutedpos) {
          // With neither check left the remaining entries need no look: marking the stored set as
          // incomplete makes xqsim3cl restore the matrix and give up.
          f.storednewentriesok = false;
          decide();
          continue;
        }
        if (f.rupivaddsubmatfornewentry) {
          auto& sm = cmp.sm;
          bool known = false;
          for (std::int32_t s = 0; s < sm.numnewsubmat && !known; ++s)
            known = sm.newsubmatcvcno[static_cast<std::size_t>(s)] == varno &&
                    sm.newsubmateqno[static_cast<std::size_t>(s)] == eqno;
          if (!known) {
            if (sm.numnewsubmat >= sm.maxnewsubmat) return stop(r, "E-MaxNewSubmat is too small", errmes);
            sm.newsubmatcvcno.push_back(varno);
            sm.newsubmateqno.push_back(eqno);
            ++sm.numnewsubmat;
          }
        }
        if (debg[147] != 0) say("Increasing NumberNewEntries to ", i0(m.numbernewentries + 1));
        const std::int32_t e = ++m.numbernewentries;
        // Positions are formed in 8 bytes so that they cannot overflow before the test, and each
        // array has its own limit.
        const std::int64_t coefpos = std::int64_t{m.newskipeqcoef} + e, colpos = std::int64_t{m.newskipeqcol} + e,
                           rowpos = std::int64_t{m.newskipeqrow} + e;
        if (coefpos > xqmnz::mmnz1 || colpos > xqmnz::mmnz2 || rowpos > xqmnz::mmnz) {
          f.storednewentriesok = false;
          // The count goes back, so it equals the entries really stored; storednewentriesok stays
          // false, and the incomplete set is not used.
          --m.numbernewentries;
          if (debg[147] != 0)
            say("SingleEntry. Setting StoredNewEntriesOk false. ThisEqCoefPos=", i0(coefpos), ", MaxEqCoefPosUse=",
                i0(cmp.maxposuse), ".");
        } else {
          eqcoef(static_cast<std::int32_t>(coefpos)) = v;
          eqcol(static_cast<std::int32_t>(colpos)) = c;
          eqrow(static_cast<std::int32_t>(rowpos)) = row;
          if (debg[147] != 0)
            say("[Added single entry ", std::string(m_str::str_from_re(v).view()), ", row=", i0(row), ", col=", i0(c),
                ".]");
        }
        if (f.islastlhsentry) decide();
      }
    }
    if (is_e(errmes)) return;
    // Without a decision no new entry was found: go is still go_on and the stored pivots are
    // reused as they are.
    if (decided && go != reuse && go != give_up) return stop(r, "E-Unexpected XQSIM3CL gotoString: " + go, errmes);
    if (decided && go == give_up) return;
    // Reuse.
    lhsnz = lhsnzpivot;
    nd48a = false;
    if (f.justenlarginglhspositions) fill_columns(n);
  };
  if (tried) compare();
  if (is_e(errmes)) return;

  // Closing.
  if (m.lhsnzorigset && lhsnz > m.lhsnzorig) {
    const std::string head = " (Increased number of entries on left hand side\\\\n    from " + i0(m.lhsnzorig) +
                             " to " + i0(lhsnz);
    if (nd48a)
      say(head, " to assist in reusing pivots.)");
    else if (modifypivotinfo)
      say(head, " as part of modifying pivots for reuse.)");
  }
  // The enlarged pattern is in place, but its pivots still have to be chosen.
  if (f.justenlarginglhspositions) nd48a = true;
  const std::int64_t needed = xqmemwf::nzshm ? 2 * std::int64_t{lhsnz} : n + 2 * std::int64_t{lhsnz};
  if (xqmnz::minmmnz < needed) {
    say("\\\\n [Need to increase MinMMNZ to at least ", i0(needed), " (XQSIM3).]");
    bool notdone = false;
    xqmnz::xqsvramnz(r, "3", !xqmemwf::nzshm, static_cast<std::int32_t>(needed), notdone, errmes);
  }
  // Reuse without change leaves the pattern on file valid; new or modified pivots need it written
  // again.
  if (rupiv && (nd48a || modifypivotinfo)) {
    // Steps with both counters at 1 write slot LH1 and the others LH2, so the first pattern
    // outlives later rewrites.
    const bool first = kstepa == 1 && kmstsl == 1;
    const std::string_view slot = first ? "LH1 " : "LH2 ";
    lhsath = slot;
    kqrew(pwkun, errmes);
    if (first && ksint == 1) {
      xqsim_kq::write_tag(pwkun, slot, errmes);
    } else {
      std::array<char, 4> tf{};
      posfil(pwkun, slot, tf, errmes);
    }
    const auto rows = [](const FArray<std::int32_t, 1>& a) {
      return std::span<const std::int32_t>(a.data(), static_cast<std::size_t>(a.size()));
    };
    if (modifypivotinfo)
      wr1i1b(pwkun, xqmnz::mmnz2, rows(eqcol), cmp.eqcolskipforeqrow + 1, lhsnz, mmi, kBlank, errmes);
    else
      wr1i1b(pwkun, xqmnz::mmnz, rows(eqrow), 1, lhsnz, mmi, kBlank, errmes);
    wr1i1b(pwkun, vqinc5::mmncol + 1, rows(colptr), 1, n, mmi, kBlank, errmes);
    xqsim_kq::write_tag(pwkun, first ? "PIV1" : "PIV2", errmes);
    // LH2 has just been overwritten, so whatever was paired with the old one no longer holds.
    if (!first) xqpiv2lh2::piv2lh2valid = false;
    // This count must match the pattern just written, since the next comparison starts from
    // lhsnzpivot.
    lhsnzpivot = lhsnz;
    if (first) lhsnz1 = lhsnz;
  }
  if (tried && debg[180] != 0) use48ajob2 = true;
  if (debg[3] != 0)
    say("\\\\n  Total CPU time for ", nd48a ? "checking if could reuse pivots" : "reordering LHS for MA48B", " is ",
        std::string(m_str::str_from_re(cpu(errmes) - cpu0, "F12.2").view()), " seconds.");
}

}  // namespace pivot_reuse
