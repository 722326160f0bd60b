// The structurally singular LHS of the classic step: deficiency pairs, the report, the modified system for a
// diagnostic solve (xqsing), and the scratch file that holds the LHS while the store is reallocated.
#include "solver/singular_systems.hpp"

#include <array>
#include <cstring>
#include <tuple>
#include <string>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_lines.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "runtime/services/pass_flags.hpp"
#include "solver/complementarity/run_records.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqmemwf.hpp"

namespace singular_systems {

namespace {

using lu_lines::i0;
using lu_lines::say;

// Deals with a left-hand side whose structural rank is too low, and keeps its entries on file
// while the store grows. structurally_singular pairs each unused equation with an unsolvable
// variable, reports them by name and, if the run allows it, has xqsing replace those equations and
// cuts the run down to one step. The other path needs LhsScratch::park before enlarge_store, which
// reallocates the arrays and then restores the parked entries. Both paths work on the shared
// arrays eqcoef, eqrow and eqcol, where one position describes one nonzero entry.
std::string trimmed(const Name128& t) { return std::string(t.trimmed()); }

void list_lhs(std::string_view head, FArrayView<const float, 1> a, FArrayView<const std::int32_t, 1> r,
              FArrayView<const std::int32_t, 1> c, std::int32_t nz, ErrorText& errmes) {
  say(head);
  kqtoar('t', 0, nz, std::span<const float>(a.data(), static_cast<std::size_t>(nz)), 1, nz, 1, errmes);
  kqtoai('t', 0, nz, std::span<const std::int32_t>(r.data(), static_cast<std::size_t>(nz)), 1, nz, 1, errmes);
  kqtoai('t', 0, nz, std::span<const std::int32_t>(c.data(), static_cast<std::size_t>(nz)), 1, nz, 1, errmes);
}

// Gives a read-only view of the same storage with the same bounds; nothing is copied.
template <typename T>
FArrayView<const T, 1> cview(FArrayView<T, 1> v) {
  return FArrayView<const T, 1>(v.data(), v.layout());
}

// Turns a column number into a variable's description or a row number into an equation's, through
// the hook for each.
Name128 describe(bool column, std::int32_t k, ErrorText& errmes) {
  Name128 t;
  std::int32_t len = 0;
  (column ? lu_hooks::eqdvlh : lu_hooks::kqeqn1)(k, std::span<char>(t.data(), 128), len, errmes);
  return t;
}

}  // namespace

// Replaces each equation rowno(j) by "variable = newval". The names are saved first, then column
// numbers are rebuilt, the old entries of those rows are squeezed out, and one unit entry per row
// is appended. On entry colptr must still match the positions of the lhsnz entries; after the
// squeeze it no longer does.
void xqsing(std::int32_t mmnz, FArrayView<float, 1> eqcoef, FArrayView<std::int32_t, 1> eqrow,
            FArrayView<std::int32_t, 1> eqcol, std::int32_t slnun, std::int32_t totrow, FArrayView<float, 1> rhs,
            float newval, std::int32_t& lhsnz, std::span<const Name128> stsnge, std::span<const Name128> stsngv,
            FArrayView<const std::int32_t, 1> colptr, std::int32_t nprob, FArrayView<const std::int32_t, 1> rowno,
            FArrayView<const std::int32_t, 1> colno, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSING");
  std::string lname(70, ' ');
  for (const auto& [header, names, text] : {std::tuple{"STSE", stsnge, "Altered equations"},
                                           std::tuple{"STSV", stsngv, "Altered variables"}}) {
    // Overwrites the start of the blank text, so lname stays 70 characters long.
    lname.replace(0, std::strlen(text), text);
    putcv(slnun, header, TextArrayView(names), nprob, 1, nprob, 128, lname, errmes);
    lname.assign(70, ' ');
  }
  // Every entry of column i carries its column number again.
  for (std::int32_t i = 1; i <= totrow; ++i) {
    // The last column has no following pointer and ends at lhsnz. With colptr 1, 4, 6 and lhsnz =
    // 8, the columns cover 1 to 3, 4 to 5 and 6 to 8. This has to run before entries move.
    const std::int32_t last = i < totrow ? colptr(i + 1) - 1 : lhsnz;
    for (std::int32_t p = colptr(i); p <= last; ++p) eqcol(p) = i;
  }
  const bool debug = xqdebg::debg[166] > 0;
  if (debug) list_lhs("Original LHS:", cview(eqcoef), cview(eqrow), cview(eqcol), lhsnz, errmes);
  // One element more than the equations, so equation numbers starting at 1 index it directly.
  std::vector<bool> altered(static_cast<std::size_t>(totrow) + 1, false);
  for (std::int32_t j = 1; j <= nprob; ++j) altered[static_cast<std::size_t>(rowno(j))] = true;
  // The surviving entries keep their order.
  std::int32_t kept = 0;
  for (std::int32_t p = 1; p <= lhsnz; ++p) {
    if (altered[static_cast<std::size_t>(eqrow(p))]) continue;
    // kept never passes p, so copying down within the same arrays cannot overwrite an entry not
    // yet read.
    ++kept;
    eqcoef(kept) = eqcoef(p);
    eqrow(kept) = eqrow(p);
    eqcol(kept) = eqcol(p);
  }
  lhsnz = kept;
  // Checked after the squeeze, which frees room, and summed in 64 bits. On failure the altered
  // rows are already gone and lhsnz holds the smaller count.
  const std::int64_t need = std::int64_t{lhsnz} + nprob;
  if (need > mmnz || need > eqcoef.size() || need > eqcol.size() || need > eqrow.size()) {
    errmes = "E-MMNZ not large enough to modify equations";
    return termination::error_stop("XQSING", errmes.view(), termination::user_err_id);
  }
  for (std::int32_t j = 1; j <= nprob; ++j) {
    eqcoef(lhsnz + j) = 1.0f;
    eqrow(lhsnz + j) = rowno(j);
    // colno is indexed by equation number, not by j: if rowno(1) = 4 and colno(4) = 7, the new
    // entry is row 4, column 7, value 1.
    eqcol(lhsnz + j) = colno(rowno(j));
  }
  lhsnz += nprob;
  // With a single coefficient of 1 left in the row, the right-hand side is the value the variable
  // takes.
  for (std::int32_t j = 1; j <= nprob; ++j) rhs(rowno(j)) = newval;
  if (debug) list_lhs("Modified LHS:", cview(eqcoef), cview(eqrow), cview(eqcol), lhsnz, errmes);
}

// Reads the unmatched pairs out of the work arrays. rowno lists the rows in order of j, while
// colno has one place per equation and stays 0 for those that are not altered.
Deficiencies deficiency_pairs(bool use48, std::int32_t n, std::int32_t nprob, FArrayView<const std::int32_t, 1> ikeep1,
                              FArrayView<const std::int32_t, 1> iww) {
  Deficiencies d;
  d.colno.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  for (std::int32_t j = 1; j <= nprob; ++j) {
    std::int32_t row = 0, col = 0;
    if (use48) {
      // In this layout the row is found first and leads to the column; in the other the column
      // leads to the row. For n = 10 and j = 1 the lookups start at ikeep1(51) here and at iww(51)
      // there.
      row = ikeep1(5 * n + j);
      col = iww(5 * n + 1 + row);
    } else {
      col = iww(5 * n + j);
      row = ikeep1(n + col);
    }
    d.rowno.push_back(row);
    // Rows count from 1 but the vector from 0; xqsing later sees the same data through a view that
    // starts at 1.
    d.colno[static_cast<std::size_t>(row - 1)] = col;
  }
  return d;
}

// Returns true when the modified system is in place and the run settings are cut to one step. In
// each other case it returns false with an error text in errmes, and the caller must not go on to
// solve.
bool structurally_singular(bool use48, std::int32_t strank, bool first_step, std::int32_t& lhsnz,
                           std::int32_t& npassa, bool& autacc, ErrorText& errmes) {
  // With 100 equations and a structural rank of 98, nprob is 2: two equations and two variables
  // are left over.
  const std::int32_t n = vqinc1::totrow, nprob = n - strank;
  ErrorText referr;
  say("\\\\n Structural rank is ", i0(strank), ". Hence rank deficiency is ", i0(nprob), ".");
  base_hooks::manreftt("kqd3.15.1", "[See section 15.1 of KQD-3.]", referr);
  base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", referr);
  std::vector<Name128> stsnge, stsngv;
  try {
    stsnge.resize(static_cast<std::size_t>(std::max(nprob, 0)));
    stsngv.resize(stsnge.size());
  } catch (const std::bad_alloc&) {
    errmes = "E-Allocation failure";
    termination::error_stop("XQSIM", errmes.view(), termination::alloc_err_id);
    return false;
  }
  const auto cv = [](const FArray<std::int32_t, 1>& a) { return a.view(); };
  const Deficiencies d = deficiency_pairs(use48, n, nprob, cv(vqinc5::ikeep1), cv(vqinc5::iww));
  ErrorText nameerr;
  if (nprob > 1) {
    say(" If the equations were used to solve for the other\\\\n  ", i0(strank),
        " endogenous variables, then it would not be possible\\\\n   to solve for the following ", i0(nprob),
        " variables.");
    base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", referr);
  }
  for (std::int32_t j = 0; j < nprob; ++j) {
    const std::int32_t row = d.rowno[static_cast<std::size_t>(j)];
    // Names are stored at the same j as the row list, so the two saved lists pair equation with
    // variable. Naming errors go to nameerr and leave errmes alone.
    stsngv[static_cast<std::size_t>(j)] = describe(true, d.colno[static_cast<std::size_t>(row - 1)], nameerr);
    const std::string t = trimmed(stsngv[static_cast<std::size_t>(j)]);
    if (nprob > 1) {
      say("   ", t);
    } else {
      say("\\\\n If the equations were used to solve for the other\\\\n  ", i0(strank),
          " endogenous variables, then it would not be possible\\\\n  to solve for variable ", "\"" + t + "\"",
          ".\\\\n \\\\n");
      base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", referr);
    }
  }
  if (nprob > 1) say("\\\\n The following ", i0(nprob), " equations would not be used.");
  for (std::int32_t j = 0; j < nprob; ++j) {
    stsnge[static_cast<std::size_t>(j)] = describe(false, d.rowno[static_cast<std::size_t>(j)], nameerr);
    const std::string t = trimmed(stsnge[static_cast<std::size_t>(j)]);
    if (nprob > 1)
      say("  ", t);
    else
      say(" Equation ", "\"" + t + "\"", " would not be used.\\\\n");
  }
  if (nprob > 1) say(" ");

  const auto error_return = [&] {
    peret("XQSIM");
    errmes = "E-LHS structurally singular";
    return false;
  };
  // The report above is printed in any case, but equations are modified just on the first step.
  if (!first_step) return error_return();
  // orsing is set further down once a system has been modified, so a second singular result ends
  // here and is not modified again.
  if (orsng::orsing) {
    errmes = "E-Structurally singular again";
    termination::error_stop("XQSIM", errmes.view(), termination::prog_err_id);
    return false;
  }
  if (!orsng::stsgse) {
    say("\\\\n %% LHS Matrix is structurally singular. If you would\\\\n  like this program to attempt to solve "
        "modified\\\\n  equations, put the statement\\\\n   ",
        "\"structurally singular solve modified equations = yes ;\"", "\\\\n  into your Command file and run again.");
    base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", referr);
    return error_return();
  }

  // Cleared so that the test after xqsing sees no older text.
  errmes = "";
  std::vector<std::int32_t> rows = d.rowno, cols = d.colno;
  const auto v1 = [](std::vector<std::int32_t>& v) {
    return FArrayView<const std::int32_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  };
  xqsing(xqmnz::mmnz, xqmnz::eqcoef.view(), xqmnz::eqrow.view(), xqmnz::eqcol.view(), xqun1::slnun, n,
         vqinc5::rhs.view(), 0.0f, lhsnz, stsnge, stsngv, cview(vqinc5::colptr.view()), nprob, v1(rows), v1(cols),
         errmes);
  // On an error the run settings below are still untouched.
  if (!errmes.blank() && errmes.view().front() == 'E') return false;
  // The solve reads the right-hand sides from cumcol: the altered rows take the new value in every column.
  for (std::int32_t c = 1; c <= vqinc5::cumcol.size(2); ++c)
    for (const std::int32_t r : rows) vqinc5::cumcol(r, c) = 0.0f;

  // From here the shared settings are rewritten for one Euler pass: one calculation, one
  // subinterval and no automatic accuracy. They are not put back here.
  orsng::orsing = true;
  vqinc1::method = "euler";
  npassa = 1;
  vqinc5::nmstsl = 1;
  xqrun1::nsint = 1;
  autacc = false;
  xqrcw2::udrtst = "w";
  // In a complementarity run the flags have to agree with the single step as well; cpvrsl, for
  // one, would select a different shock share.
  if (cplog1::cpdoap) {
    cplog7::cpskac = true;
    cplog2::cprdos = false;
    cplog2::cpvrsl = false;
  }
  // xqsing changed the number of entries, so the shared count must follow it.
  xqmnz::eqnz = lhsnz;
  say("\\\\n Have modified the ", i0(nprob),
      " equations above and will now\\\\n  attempt to solve the modified system.\\\\n Hopefully the solution to this "
      "modified system will\\\\n  assist you to find the cause of the singularity. ");
  base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", referr);
  say("\\\\n Note that program will only do one step and then stop.");
  if (cplog1::cpdoap) say(" [This step will be the first step of the approximate \\\\n   complementarity run.]");
  return true;
}

// Returns the number of entries put back, or 0 when the allocation fails or nothing was parked.
// The entries must therefore be in lhs before the call.
std::int32_t enlarge_store(LhsScratch& lhs, bool autacc, bool use48, ErrorText& errmes) {
  auto& debg = xqdebg::debg;
  float mbytes = 0.0f;
  if (debg[95] != 0) kqhmem("before reallocation of MMNZ,MMNZ1", mbytes, errmes);
  xqmnz::allmnz("e", nwnz::nwmnz, nwnz::nwmnz1, errmes);
  if (!errmes.blank() && errmes.view().front() == 'E') return 0;
  ++nwnz::nmnzal;
  // Marks the fresh arrays with values that are easy to spot. It must come before the restore,
  // which would otherwise be overwritten.
  if (debg[119] != 0) {
    xqmnz::eqcoef.fill(66.66f);
    xqmnz::eqrow.fill(-1);
    xqmnz::eqcol.fill(-1);
  }
  ++xqmnz::numnwalnz;
  if (xqmemwf::nzshm) {
    // These keep the largest sizes reached over the run, not the current ones.
    xqnzbg::mmnzbig = std::max(xqnzbg::mmnzbig, xqmnz::mmnz);
    xqnzbg::mmnz1big = std::max(xqnzbg::mmnz1big, xqmnz::mmnz1);
    xqnzbg::mmnz2big = std::max(xqnzbg::mmnz2big, xqmnz::mmnz2);
  }
  const FArrayView<const std::int32_t, 1> dc(xqdebg::debg_view().data(), xqdebg::debg_view().layout());
  lu_hooks::xqtmem(autacc, xqrun1::nsint, vqinc1::pgdsim, false, xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2,
                   xqnzbg::mmnzbig, xqnzbg::mmnz1big, xqnzbg::mmnz2big, use48, xqnzbg::lhsnzbig, xqdebg::mmdebg, dc,
                   errmes);
  if (debg[95] != 0) kqhmem("after reallocation of MMNZ,MMNZ1", mbytes, errmes);
  // Comes after the reallocation, since the entries go into the new arrays.
  const std::int32_t restored = lhs.restore(errmes);
  say("\\\\n (Redoing simulation with MMNZ allocation number ", i0(xqmnz::numnwalnz), ".)\\\\n");
  nwnz::nwalnz = true;
  return restored;
}

// The scratch file: the second equations work file when it is open, else a file of its own.
void LhsScratch::open(ErrorText& errmes) {
  // A unit already chosen is kept, so repeated parking uses the same file.
  if (unit_ != 0) return;
  if (e2wk::use2un && e2wk::e2kop) {
    unit_ = e2wk::e2kun;
    // A borrowed unit belongs to the equations work file, so close must neither delete nor release
    // it.
    own_ = false;
    return;
  }
  FixedText<6> desc("E2KUN ");
  kquni2("new", unit_, std::span<char>(desc.data(), 6), errmes);
  std::string name(kqbas1_variables::xqmnzworkfile.trimmed());
  // A work file name "run1" gives "run1.e2k".
  name = name.empty() ? std::string("kqxxx.e2k") : name + ".e2k";
  bool ok = false;
  opflpn(unit_, name, "nwk", "unformatted", ok, errmes);
  if (!ok) {
    // The unit number is released and unit_ set back to 0, which makes park return without
    // writing.
    kqunit("end", unit_, errmes);
    unit_ = 0;
    errmes = "E-Unable to open work file";
    return termination::error_stop("XQSIM", errmes.view(), termination::user_err_id);
  }
  own_ = true;
}

// Writes count entries, one 12-byte record each: coefficient, row, column. Rows have their own
// start: first = 11, rfirst = 1 and count = 3 take eqcoef and eqcol from 11 to 13 but eqrow from 1
// to 3.
void LhsScratch::park(std::int32_t first, std::int32_t rfirst, std::int32_t count, ErrorText& errmes) {
  open(errmes);
  if (unit_ == 0) return;
  // Each parking starts at the beginning of the file and replaces the one before.
  kqrew(unit_, errmes);
  std::array<std::byte, 12> rec{};
  for (std::int32_t i = 0; i < count; ++i) {
    std::memcpy(rec.data(), &xqmnz::eqcoef(first + i), 4);
    std::memcpy(rec.data() + 4, &xqmnz::eqrow(rfirst + i), 4);
    std::memcpy(rec.data() + 8, &xqmnz::eqcol(first + i), 4);
    const int ios = fio::write_record(unit_, rec);
    if (ios != 0) return records_4b::stop_write("XQSIM", unit_, ios, errmes);
  }
  // Set after the last record, so it stands for a complete set.
  count_ = count;
}

// Reads the records back to positions 1 to count_ in all three arrays, whatever starts park used.
// The arrays must have room for that many entries.
std::int32_t LhsScratch::restore(ErrorText& errmes) {
  if (unit_ == 0 || count_ == 0) return 0;
  kqrew(unit_, errmes);
  std::array<std::byte, 12> rec{};
  for (std::int32_t i = 1; i <= count_; ++i) {
    const int ios = fio::read_record_into(unit_, rec);
    if (ios != 0) {
      errmes = ios == fio::iostat_end ? "E--END OF FILE DURING READ" : "E--READ ERROR";
      records_4b::stop_read("XQSIM", unit_, ios, errmes);
      return 0;
    }
    std::memcpy(&xqmnz::eqcoef(i), rec.data(), 4);
    std::memcpy(&xqmnz::eqrow(i), rec.data() + 4, 4);
    std::memcpy(&xqmnz::eqcol(i), rec.data() + 8, 4);
  }
  const std::int32_t n = count_;
  // Clearing the count makes a second restore return 0 instead of reading the same records again.
  count_ = 0;
  return n;
}

// May be called repeatedly: after the first call unit_ is 0 and nothing more is done to the file.
void LhsScratch::close() {
  count_ = 0;
  if (unit_ == 0) return;
  if (own_) {
    // The destructor also comes through here and has no error text to fill, so errors stay in a
    // local one.
    ErrorText e;
    clseq(unit_, "delete", e);
    kqunit("end", unit_, e);
  }
  unit_ = 0;
  own_ = false;
}

// A scratch file of its own is thus deleted when the object goes out of scope, even without a call
// to close.
LhsScratch::~LhsScratch() { close(); }

}  // namespace singular_systems
