// Loading the equations matrix: xqcmnz, jqinz, xqolhs, xqlhscoldesc and the refusal of a value that
// is not a finite number.
#include "lu/lhs_load.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_ioerr.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/m_str.hpp"
#include "har/record_stream.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_lines.hpp"
#include "lu/overflow_entries.hpp"
#include "lu/simulation_standins.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/xqmemwf.hpp"

namespace {

using lu_lines::say;
// Shared by xqcmnz and the helpers here that work for it, so a stop raised inside a helper is
// reported under the same routine name as one raised in xqcmnz itself.
constexpr std::string_view me_cmnz = "XQCMNZ";

// The text goes into errmes before the stop because error_stop can come back in some situations.
// The caller must therefore return straight after calling this, and whoever called it finds the
// text in errmes.
void stop(std::string_view caller, ErrorText& errmes, std::string_view text, std::int32_t type) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), type);
}
// A stop after which the arrays cannot be used: it does not return, even while a singular LHS is
// being reported (that handling lets every text naming the LHS return).
[[noreturn]] void final_stop(std::string_view caller, ErrorText& errmes, std::string_view text) {
  errmes = text;
  termination::final_error_stop(caller, errmes.view(), termination::prog_err_id);
}

// Entries to and from the second equations work file's records, one record each (value, row,
// column), kept in memory unless memory ran out.
bool write_entries(std::int32_t unit, std::int32_t from, std::int32_t to, ErrorText& errmes) {
  // An empty range (to < from) writes nothing and counts as success. The first record that cannot
  // be put ends the loop, and errmes then holds whatever put left there.
  for (std::int32_t k = from; k <= to; ++k)
    if (!overflow_entries::put(unit, xqmnz::eqcoef(k), xqmnz::eqrow(k), xqmnz::eqcol(k), me_cmnz, nullptr, errmes))
      return false;
  return true;
}
// The records kept in memory are released once the read reaches the last entry, xqmnz::eqnz. A
// failed read, or one that ends earlier, keeps them.
bool read_entries(std::int32_t unit, std::int32_t from, std::int32_t to, ErrorText& errmes) {
  const bool read = overflow_entries::read_into_store(unit, from, to, me_cmnz, errmes);
  if (read && to == xqmnz::eqnz) overflow_entries::release();
  return read;
}
// Both halves of the storage go back to the start together: the unit itself and the records held
// in memory. Rewinding just one would leave the two at different places for the next read.
void rewind(std::int32_t unit, ErrorText& errmes) {
  kqrew(unit, errmes);
  overflow_entries::rewind_for_reading();
}

// An error is recognised by a leading "E" alone, so a text that starts with any other letter lets
// the caller carry on.
bool failed(const ErrorText& errmes) { return errmes.view().starts_with("E"); }

// 2 x eqnz (+ totrow unless only2) with the overflow check; false after the overflow report
// naming the size, which stops the run.
bool checked_size(std::int32_t eqnz, std::int32_t totrow, bool only2, std::string_view name, std::int32_t& size,
                  ErrorText& errmes) {
  namespace kv = kqbas1_variables;
  // kqintop reports overflow through this shared flag, so it is cleared before the sums and again
  // once an overflow has been seen. With eqnz 1,000,000 and totrow 50,000 the size is 2,050,000,
  // or 2,000,000 with only2. With eqnz 1,100,000,000 the doubling alone passes 2,147,483,647 and
  // the addition is skipped.
  kv::intarithproblem = false;
  size = kqintop("*", 2, eqnz);
  if (!kv::intarithproblem && !only2) size = kqintop("+", size, totrow);
  if (!kv::intarithproblem) return true;
  kv::intarithproblem = false;
  say("\\\\n  %% Integer overflow while calculating ", name, ".");
  say("\\\\n  Overflow occurred because of large number of nonzeros. KESTRAL\\\\n  cannot solve this system because "
      "the maximum array size has\\\\n  been exceeded.");
  say("  [Must have 2*EQNZ+TOTROW <= 2^31-1, where \\\\n  EQNZ=", std::to_string(eqnz), " and TOTROW=",
      std::to_string(totrow), ".]");
  stop(me_cmnz, errmes, "E-integer overflow", termination::user_err_id);
  return false;
}

}  // namespace

// Growing the store does not rely on its contents surviving: the entries are first put on the work
// file or in temporary arrays, the store is reallocated, and they are then read back. When eqnz
// exceeds minmmnz the overflow records must be brought in whatever the run does. Otherwise the
// store is touched only for a simulation that needs more room, and a run without simulations
// returns at once.
void xqcmnz(bool pgdsim, bool autacc, bool svef, std::int32_t nsint, bool use48, bool rcpu, std::int32_t totrow,
            std::int32_t e2kun, std::int32_t mmdebg_loc, FArrayView<std::int32_t, 1> debg_loc, ErrorText& errmes) {
  kq_callinfo::Frame frame(me_cmnz);
  using namespace xqnzbg;
  using xqstmnz::stmnz;
  using xqstmnz::stmnz1;
  using xqstmnz::stmnz2;
  const bool nzshm = xqmemwf::nzshm;
  // The bound is tested first, so a switch number beyond the size of the caller's array counts as
  // off and is not used as an index.
  auto debg = [&](std::int32_t n) { return n <= mmdebg_loc && debg_loc(n) != 0; };
  float cpu0 = 0.0f;
  if (nzshm && rcpu) kqcpu(cpu0, errmes);
  auto memory_report = [&] {
    lu_hooks::xqtmem(autacc, nsint, pgdsim, svef, xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2, mmnzbig, mmnz1big,
                     mmnz2big, use48, lhsnzbig, mmdebg_loc, FArrayView<const std::int32_t, 1>(debg_loc.data(), debg_loc.layout()),
                     errmes);
  };
  auto probe = [&](std::string_view text) {
    float rmbyte = 0.0f;
    if (debg(95)) kqhmem(text, rmbyte, errmes);
  };
  // After a reallocation that came back with an error text: the memory report, then stop with it.
  auto allocation_failed = [&]() {
    // The memory report is handed errmes as well and could change it, so the allocation's text is
    // saved first and put back before the stop.
    const ErrorText text = errmes;
    memory_report();
    errmes = text;
    termination::error_stop(me_cmnz, errmes.view(), termination::user_err_id);
  };
  // The store at new sizes; false when the allocation came back with an error text (in errmes).
  auto reallocate = [&](std::string_view action, std::int32_t n1, std::int32_t n2, std::int32_t n3) {
    // The allocation gets its own text, so errmes changes only on failure. A returned text that
    // does not start with "E" is dropped and the new sizes are accepted.
    ErrorText text;
    xqmnz::allmnz2(action, n1, n2, n3, text);
    if (!failed(text)) return true;
    errmes = text;
    return false;
  };
  // Both are copied before any reallocation. minmmnz marks where the stored entries end and the
  // overflow records begin, and that boundary must keep its old value after the store has new
  // sizes.
  const std::int32_t eqnz = xqmnz::eqnz;
  const std::int32_t minmmnz = xqmnz::minmmnz;
  if (eqnz > minmmnz) {
    // Case A: some entries are on the work file.
    if (svef)
      say("  [Organising the ", std::to_string(eqnz), " nonzeros on Equations file into memory.]");
    else
      say("  [Organising LHS into memory - are ", std::to_string(eqnz), " nonzeros.]");
    FArray<float, 1> coef0;
    FArray<std::int32_t, 1> row0, col0;
    bool in_memory = false;
    // With switch 125 on, a simulation run holds the stored entries in three temporary arrays
    // instead of sending them through the work file. All three are needed, as an entry is a value
    // with its row and column.
    if (pgdsim && debg(125)) {
      auto get = [&](auto& a, std::string_view name) {
        // The gate, when one is set, can refuse an array by name. A refusal and a real
        // std::bad_alloc have the same result, so both lead to the work file route.
        if (xqmnz::allocation_gate && !xqmnz::allocation_gate(name, minmmnz)) return false;
        try {
          a.allocate(minmmnz);
        } catch (const std::bad_alloc&) {
          return false;
        }
        return true;
      };
      in_memory = get(coef0, "coef0") && get(row0, "row0") && get(col0, "col0");
      if (in_memory) {
        for (std::int32_t k = 1; k <= minmmnz; ++k) {
          coef0(k) = xqmnz::eqcoef(k);
          row0(k) = xqmnz::eqrow(k);
          col0(k) = xqmnz::eqcol(k);
        }
      } else {
        // Some of the three may have been obtained before one failed, so all are given back.
        // Turning the switch off in the caller's array keeps later code from trying this route
        // again, and in_memory stays false so the entries go to the work file below.
        coef0.deallocate();
        row0.deallocate();
        col0.deallocate();
        debg_loc(125) = 0;
      }
    }
    // There is no rewind before this write, unlike in case B, because the unit already holds the
    // overflow entries and these records have to join them.
    if (!in_memory && !write_entries(e2kun, 1, minmmnz, errmes)) return;
    rewind(e2kun, errmes);
    probe("before reallocation in XQCMNZ");
    // Sizes from before the reallocation, kept to tell afterwards whether any array grew. Under
    // nzshm the comparison is with the largest sizes recorded so far, not with the present ones.
    const std::int32_t ref = nzshm ? mmnzbig : xqmnz::mmnz, ref1 = nzshm ? mmnz1big : xqmnz::mmnz1,
                       ref2 = nzshm ? mmnz2big : xqmnz::mmnz2;
    if (pgdsim) {
      const bool only2 = debg(106);
      std::string_view action = only2 ? "d" : "e";
      std::int32_t use = 0, use1 = 0, use2 = 0;
      if (!checked_size(eqnz, totrow, only2, "MMNZUSE", use, errmes)) return;
      if (!checked_size(eqnz, totrow, only2, "MMNZ1USE", use1, errmes)) return;
      if (!checked_size(eqnz, totrow, only2, "MMNZ2USE", use2, errmes)) return;
      // Under nzshm a request does not fall below the recorded largest sizes. The stmnz sizes
      // raise it further, but only when both stmnz and stmnz1 are set. For example, a need of 500
      // with mmnzbig at 800 and stmnz at 900 asks for 900.
      if (nzshm) {
        use = std::max(use, mmnzbig);
        use1 = std::max(use1, mmnz1big);
        use2 = std::max(use2, mmnz2big);
        if (stmnz > 0 && stmnz1 > 0) {
          use = std::max(use, stmnz);
          use1 = std::max(use1, stmnz1);
          use2 = std::max(use2, stmnz2);
        }
      }
      // With nzshm and use48 the third size alone decides the action, by matching either the
      // smallest recorded size or a set stmnz2. In the other cases all three sizes must equal the
      // recorded ones.
      if (nzshm && use48) {
        if (use2 == std::min({mmnzbig, mmnz1big, mmnz2big}) || (stmnz2 > 0 && use2 == stmnz2)) action = "d";
      } else if (use == mmnzbig && use1 == mmnz1big && use2 == mmnz2big) {
        action = "d";
      }
      if (!reallocate(action, use, use1, use2)) return allocation_failed();
    } else {
      // Without simulations no room for factors is wanted, so each array gets exactly one place
      // per nonzero.
      if (!reallocate("d", eqnz, eqnz, eqnz)) {
        memory_report();
        if (failed(errmes)) {
          // The text is copied out first because stop assigns to errmes, and a view of errmes
          // would then be both the source and the target of that assignment.
          const std::string text(errmes.view());
          return stop(me_cmnz, errmes, text, termination::user_err_id);
        }
      }
    }
    bool grew = false;
    if (nzshm) {
      // Each recorded size is raised to the new allocation if that is larger, and counts as growth
      // when it passes its value from before. The pointers in the tuples let one loop update all
      // three variables.
      for (auto [big, now, refk] : {std::tuple{&mmnzbig, xqmnz::mmnz, ref}, std::tuple{&mmnz1big, xqmnz::mmnz1, ref1},
                                    std::tuple{&mmnz2big, xqmnz::mmnz2, ref2}}) {
        *big = std::max(*big, now);
        grew = grew || *big > refk;
      }
    } else {
      grew = xqmnz::mmnz > ref || xqmnz::mmnz1 > ref1 || xqmnz::mmnz2 > ref2;
    }
    if (grew && (pgdsim || svef)) memory_report();
    probe("after reallocation in XQCMNZ");
    if (in_memory) {
      // The saved entries return to their old places 1 to minmmnz, so the file has to supply only
      // the rest. With minmmnz 100 and eqnz 130, the read below fills 101 to 130.
      for (std::int32_t k = 1; k <= minmmnz; ++k) {
        xqmnz::eqcoef(k) = coef0(k);
        xqmnz::eqrow(k) = row0(k);
        xqmnz::eqcol(k) = col0(k);
      }
      coef0.deallocate();
      row0.deallocate();
      col0.deallocate();
      if (!read_entries(e2kun, minmmnz + 1, eqnz, errmes)) return;
    } else if (!read_entries(e2kun, 1, eqnz, errmes)) {
      return;
    }
  } else {
    // Case B: all entries are in the store; only a simulation needs room for the factors.
    if (!pgdsim) return;
    // Here one minimum serves all three arrays, whereas case A works out a size for each. With
    // only2 it leaves out the totrow part.
    const bool only2 = debg(106);
    std::string_view action = only2 || nzshm ? "d" : "e";
    std::int32_t mmnzmin = 0;
    if (!checked_size(eqnz, totrow, only2, "MMNZMIN", mmnzmin, errmes)) return;
    // Under nzshm each array is tested by itself against the larger of the minimum and its
    // recorded size, so one short array is enough to cause a reallocation. Otherwise the minimum
    // is compared with minmmnz alone.
    const bool needed = nzshm ? std::max(mmnzmin, mmnzbig) > xqmnz::mmnz || std::max(mmnzmin, mmnz1big) > xqmnz::mmnz1 ||
                                    std::max(mmnzmin, mmnz2big) > xqmnz::mmnz2
                              : mmnzmin > xqmnz::minmmnz;
    if (needed) {
      // No overflow entries exist in this case, so the work file can be rewritten from its start.
      // Both the unit and the in-memory records are set back before the first entry is put.
      kqrew(e2kun, errmes);
      overflow_entries::rewind_for_writing();
      if (!write_entries(e2kun, 1, eqnz, errmes)) return;
      probe("before reallocation in XQCMNZ");
      // The larger of the need and the present or recorded size is taken for each array, so
      // gaining room in one does not shrink another.
      const std::int32_t t = std::max(mmnzmin, nzshm ? mmnzbig : xqmnz::mmnz);
      const std::int32_t t1 = std::max(mmnzmin, nzshm ? mmnz1big : xqmnz::mmnz1);
      const std::int32_t t2 = std::max(mmnzmin, nzshm ? mmnz2big : xqmnz::mmnz2);
      if (!reallocate(action, t, t1, t2)) return allocation_failed();
      if (nzshm) {
        mmnzbig = std::max(mmnzbig, xqmnz::mmnz);
        mmnz1big = std::max(mmnz1big, xqmnz::mmnz1);
        mmnz2big = std::max(mmnz2big, xqmnz::mmnz2);
      }
      ++xqmnz::numnwalnz;
      memory_report();
      probe("after reallocation in XQCMNZ");
      // The unit stands after the last record written, so it must go back to the start before
      // entries 1 to eqnz are read into the new store.
      rewind(e2kun, errmes);
      if (!read_entries(e2kun, 1, eqnz, errmes)) return;
    }
  }
  if (nzshm && rcpu) {
    float cpu1 = 0.0f;
    kqcpu(cpu1, errmes);
    say("[CPU for putting nonzeros into memory (NZSHM case) is ", std::string(m_str::str_from_re(cpu1 - cpu0, "F12.2").view()),
        " seconds.]");
  }
}

// The type is tested before the sizes, so a type other than "eq" stops even when there is room.
// Equal sizes are enough: mmnz 500 with actnz 500 returns silently, while 501 nonzeros bring the
// full advice and the stop.
void jqinz(std::string_view type, std::int32_t, bool, std::int32_t, std::string_view psect, std::int32_t mmnz,
           std::string_view dname, std::int32_t actnz, bool, ErrorText& errmes) {
  constexpr std::string_view me = "JQINZ";
  kq_callinfo::Frame frame(me);
  if (type != "eq") return stop(me, errmes, "E-Unexpected type", termination::prog_err_id);
  if (mmnz >= actnz) return;
  // For a text of blanks only, find_last_not_of gives npos, and adding 1 wraps it to 0, so the
  // result is empty. Trimming psect lets a blank-padded "main" or "vq" match in the tests below.
  auto trim = [](std::string_view s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
  say(" ** There are ", std::to_string(actnz), " nonzeros in the Equations file.");
  say(" Not enough room in memory has been allocated for these nonzeros.");
  say("\\\\n To rectify this, you must change the PARAMETER '", trim(dname), "'");
  const std::string_view where = trim(psect);
  if (where == "main")
    say("  declared in the main program you are now running from");
  else if (where == "vq")
    say("  declared in PALUNO Include file VQINC from");
  else
    say("  declared in subroutine '", where, "' (in the program you are now running) from");
  say("    its present value of ", std::to_string(mmnz), " to at least ", std::to_string(actnz), ".");
  say("  If this program can carry out multi-step simulations, you will\\\\n   probably need to make this parameter "
      "twice as large as suggested above,");
  say(" and you will probably have to increase the value of the parameter MMNZ1 set");
  say("   in the same part of the code. MMNZ1 must be at least as large as MMNZ.\\\\n  If you will use MA48 routines, "
      "we suggest setting MMNZ1 equal to MMNZ.");
  say("  If you will use MA28 routines, as a rough rule of thumb, we suggest\\\\n   making MMNZ1 about 20 per cent "
      "larger than MMNZ.");
  if (where == "vq") {
    say("\\\\n    (Use a text editor to edit Include file VQINC.\\\\n     Then recompile and relink PALUNO following\\\\n"
        "     your machine-specific documentation.)");
  } else {
    say("\\\\n  Either use a text editor to edit this MORVA-generated program\\\\n    or rerun MORVA and choose Code "
        "option CDM.");
    say("  (In either case you must then recompile and relink the program.)");
  }
  stop(me, errmes, "E-Must increase MMNZ", termination::user_err_id);
}

// The two permutations in ikeep1 are used in opposite directions. Its first totrow values give the
// permuted place of each original row and must be inverted, while the next totrow give the
// original column of each permuted column and are used as they are. The inverse overwrites ikeep1
// from 2 x totrow + 1 to 3 x totrow, so what stood there is lost to the caller.
void xqolhs(std::int32_t mmnz48, std::int32_t lhsnz, std::int32_t totrow, FArrayView<std::int32_t, 1> eqrow,
            FArrayView<std::int32_t, 1> eqcol, std::int32_t, FArrayView<std::int32_t, 1> ikeep1, ErrorText& errmes) {
  constexpr std::string_view me = "XQOLHS";
  kq_callinfo::Frame frame(me);
  const std::int32_t n = lhsnz, m = totrow;
  // The permuted rows are kept in the second half of eqrow: there must be room for them.
  if (n < 0 || 2 * static_cast<std::int64_t>(n) > mmnz48 || 2 * static_cast<std::int64_t>(n) > eqrow.size() ||
      n > eqcol.size())
    final_stop(me, errmes, "E-MMNZ48 smaller than 2*LHSNZ");
  // Marks each entry as not yet placed. An original column number is positive, so a -1 left at the
  // end shows an entry that no column run covered.
  for (std::int32_t p = 1; p <= n; ++p) eqcol(p) = -1;
  // The loop below overwrites the first half with original rows, so it reads the permuted ones
  // from this copy.
  for (std::int32_t p = 1; p <= n; ++p) eqrow(n + p) = eqrow(p);
  // Builds the inverse row permutation: if original row 5 went to permuted place 2, then ikeep1(2m
  // + 2) becomes 5. This needs the first m values to be a permutation of 1 to m.
  for (std::int32_t i = 1; i <= m; ++i) ikeep1(2 * m + ikeep1(i)) = i;
  // Offsets of two lists of m + 1 column starts. With m = 3 they occupy 13 to 16 and 17 to 20,
  // which ends at 6m + 2, the size required of ikeep1.
  const std::int32_t iptrd = 4 * m, iptro = 5 * m + 1;
  for (std::int32_t k = 1; k <= m; ++k) {
    const std::int32_t c = ikeep1(m + k);
    for (const std::int32_t base : {iptrd, iptro}) {
      // The run of column k ends just before the start of column k + 1, so equal starts mean an
      // empty run. The position is tested before it is used, because a bad start would otherwise
      // write outside the arrays.
      for (std::int32_t p = ikeep1(base + k); p <= ikeep1(base + k + 1) - 1; ++p) {
        if (p < 1 || p > n) {
          say(" (Entry position ", std::to_string(p), " of column ", std::to_string(k), " is outside 1 to ",
              std::to_string(n), ".)");
          final_stop(me, errmes, "E-EQCOL problem");
        }
        eqcol(p) = c;
        eqrow(p) = ikeep1(2 * m + eqrow(n + p));
      }
    }
  }
  for (std::int32_t p = 1; p <= n; ++p) {
    if (eqcol(p) > 0) continue;
    say(" (EQCOL(", std::to_string(p), ") is not positive.)");
    final_stop(me, errmes, "E-EQCOL problem");
  }
}

namespace {

// The text naming component compnumber of variable varnumber ("qo(\"food\",\"usa\")").
void component_text(std::int32_t varnumber, std::int32_t compnumber, std::span<char> coldesc, std::int32_t& lencoldesc,
                    ErrorText& errmes) {
  namespace jq = jqxqcom1;
  const auto names = [](auto& a) { return std::span<const std::remove_reference_t<decltype(a(1))>>(a.data(), a.size()); };
  kqcta2(varnumber, compnumber, jq::numvc, jq::numvc, names(jq::vcnam), std::as_const(jq::vcnind).view(),
         static_cast<std::int32_t>(jq::vcstn.size()), std::as_const(jq::vcstn).view(), static_cast<std::int32_t>(jq::ssz.size()),
         names(jq::stelst), std::as_const(jq::ssz).view(), std::as_const(jq::stadd).view(), vqinc3::mmel, names(vqinc3::stel), ",", true, coldesc,
         lencoldesc, errmes);
}

// The text naming the variable component of column col of the whole equations matrix (every
// component of the condensed variables in order); "column col" for a column past them.
std::string matrix_column_text(std::int32_t col, ErrorText& errmes) {
  namespace jq = jqxqcom1;
  // The walk subtracts the sizes of the condensed variables already passed. With sizes 3 and 5,
  // column 6 is past the first variable and becomes component 3 of the second. It ends early once
  // numcvc condensed variables have been counted.
  std::int32_t kcvc = 0, passed = 0;
  for (std::int32_t j = 1; j <= jq::numvc && kcvc < vqinc1::numcvc; ++j) {
    if (jq::vcstat(j) != FixedText<1>("c")) continue;
    const std::int32_t n = vqinc1::cvcncp(++kcvc);
    if (col > passed && col <= passed + n) {
      // The name is written into a blank buffer of 256 characters, and the length that comes back
      // is clamped to that range before the text is cut, so resize cannot lengthen it or receive a
      // negative size.
      std::string text(256, ' ');
      std::int32_t len = 0;
      component_text(j, col - passed, text, len, errmes);
      text.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(len, 0, 256)));
      return text;
    }
    passed += n;
  }
  return "column " + std::to_string(col);
}

}  // namespace

// Meant for a value already known not to be finite, as a finite one would be called an infinity
// too. NaN is tested first because it fails v > 0 and would otherwise be named "-Infinity".
std::string_view nonfinite_name(float v) { return std::isnan(v) ? "NaN" : v > 0 ? "+Infinity" : "-Infinity"; }

// LHS columns count just the endogenous components, variable by variable. For a fully endogenous
// variable the place within it is the component number; for a partly endogenous one the number is
// looked up in vqinc5::endlst. If variables have 4 of 4 and 2 of 5 components endogenous, column 6
// is the second of the latter and reads endlst(2).
void xqlhscoldesc(std::int32_t lhscolnumber, std::span<char> coldesc, std::int32_t& lencoldesc, ErrorText& errmes) {
  constexpr std::string_view me = "XQLHSColDesc";
  kq_callinfo::Frame frame(me);
  namespace jq = jqxqcom1;
  lencoldesc = 0;
  std::int32_t kcvc = 0, lhscolpassed = 0, endlistskip = 0;
  std::int32_t varnumber = 0, compnumber = 0;
  // The walk relies on lhscolnumber being greater than lhscolpassed, which holds from the start
  // only for a number of at least 1. It also means a variable with no endogenous components cannot
  // be chosen.
  if (lhscolnumber >= 1) {
    for (std::int32_t j = 1; j <= jq::numvc; ++j) {
      if (jq::vcstat(j) != FixedText<1>("c")) continue;
      ++kcvc;
      const std::int32_t numendoghere = vqinc1::endcmp(kcvc);
      const bool allendog = numendoghere == vqinc1::cvcncp(kcvc);
      if (lhscolpassed + numendoghere >= lhscolnumber) {
        varnumber = j;
        compnumber = allendog ? lhscolnumber - lhscolpassed : vqinc5::endlst(endlistskip + lhscolnumber - lhscolpassed);
        break;
      }
      // endlst has no places for fully endogenous variables, so this offset moves only past partly
      // endogenous ones, while lhscolpassed moves past all.
      if (!allendog) endlistskip += numendoghere;
      lhscolpassed += numendoghere;
    }
  }
  // Reached with no variable for a number below 1 or past the last column. The length was set to 0
  // at the start, so the caller gets an empty description if the stop returns.
  if (varnumber == 0)
    return stop(me, errmes, "E-LHS column " + std::to_string(lhscolnumber) + " is outside the LHS",
                termination::prog_err_id);
  component_text(varnumber, compnumber, coldesc, lencoldesc, errmes);
}

// Entries are tested in storage order and only the first bad one is reported, since the function
// returns after its stop. With nz at 0 nothing is tested. The caller must say which column
// numbering jcn uses, as the same number names different components in the two.
void refuse_nonfinite_entries(std::string_view routine, std::int32_t nz, FArrayView<const float, 1> a,
                              FArrayView<const std::int32_t, 1> irn, FArrayView<const std::int32_t, 1> jcn,
                              bool lhs_columns, ErrorText& errmes) {
  for (std::int32_t k = 1; k <= nz; ++k) {
    if (std::isfinite(a(k))) [[likely]]
      continue;
    const std::string col =
        lhs_columns ? lu_hooks::named(lu_hooks::eqdvlh, jcn(k), errmes) : matrix_column_text(jcn(k), errmes);
    say(" The entry of the equations matrix in the row of ", lu_hooks::named(lu_hooks::kqeqn1, irn(k), errmes),
        " and the column of ", col, " is ", nonfinite_name(a(k)), ".");
    return stop(routine, errmes, "E-Equations matrix entry is not a finite number", termination::user_err_id);
  }
}

// The index is the equation's row itself, so no separate row array is needed. The calculation is
// mentioned only from the second one on, which leaves the line unchanged for a run with a single
// calculation.
void refuse_nonfinite_rhs(std::string_view routine, std::int32_t totrow, FArrayView<const float, 1> rhs,
                          ErrorText& errmes, std::int32_t calculation) {
  for (std::int32_t r = 1; r <= totrow; ++r) {
    if (std::isfinite(rhs(r))) [[likely]]
      continue;
    const std::string in = calculation > 1 ? " in multi-step calculation " + std::to_string(calculation) : "";
    say(" The right-hand side of the row of ", lu_hooks::named(lu_hooks::kqeqn1, r, errmes), in, " is ",
        nonfinite_name(rhs(r)), ".");
    return stop(routine, errmes, "E-Right-hand side value is not a finite number", termination::user_err_id);
  }
}
