// The own-LU step driver: the four ways to a decomposition, the redo after store growth, the PWK copy, the
// new LU file, the solve, the pass-variation and Newton reports and the shocks of the following steps.
#include "lu/xqsim_kq_driver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/lu_settings.hpp"
#include "cmf/run_records.hpp"
#include "har/equations_file.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/alloc_check.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_file.hpp"
#include "lu/lu_lines.hpp"
#include "lu/ma48mod.hpp"
#include "lu/ma48_record.hpp"
#include "lu/mc20a.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/step_solve.hpp"
#include "lu/store_records.hpp"
#include "lu/wqflhm.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim1.hpp"
#include "lu/xqsim2.hpp"
#include "lu/xqsim_kq_factorize.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace xqsim_kq {

namespace {

using lu_lines::i0;
using lu_lines::re;
using lu_lines::say;

// Passed to the error stops, the record readers and writers and the call frame, so that messages
// from this code carry one routine name.
constexpr std::string_view kRoutine = "XQSIM_KQ";
constexpr std::string_view kBlank = "    ";

// The text goes into errmes before the stop is raised, so a caller that gets control back still
// finds the error there. Code after a call must therefore return by itself, which is why the
// callers write "return stop(...)".
void stop(std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(kRoutine, errmes.view(), type);
}
// Stops with the program-error type, for broken consistency conditions; faults that the user can
// put right go through stop with user_err_id.
void internal(std::string_view text, ErrorText& errmes) { stop(text, termination::prog_err_id, errmes); }

template <typename T>
FArrayView<const T, 1> cv(const FArray<T, 1>& a) {
  return a.view();
}
// The span covers the whole allocated array, not just the part in use, and counts from 0: element
// 1 of the FArray is element 0 of the span. The record routines get the wanted range as separate
// arguments.
template <typename T>
std::span<T> sp(FArray<T, 1>& a) {
  return std::span<T>(a.data(), static_cast<std::size_t>(a.size()));
}
template <typename T>
std::span<const T> csp(const FArray<T, 1>& a) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}
// Rebuilds the debug switch view over const elements with the same layout, because the routines
// called here take a view of const integers.
FArrayView<const std::int32_t, 1> debg_c() {
  return FArrayView<const std::int32_t, 1>(xqdebg::debg_view().data(), xqdebg::debg_view().layout());
}

// One entry of the equations matrix: its column, its row and its value.
struct MatrixEntry {
  std::int32_t col = 0, row = 0;
  float value = 0.0F;
};

// The run's own entries, the first lhsnz of the store, with their rows and columns.
std::vector<MatrixEntry> store_entries(std::int32_t lhsnz) {
  // A copy is needed, not a view: wqrlu loads the LU file into these same store arrays and
  // overwrites the run's entries.
  std::vector<MatrixEntry> run(static_cast<std::size_t>(lhsnz));
  for (std::int32_t k = 1; k <= lhsnz; ++k)
    run[static_cast<std::size_t>(k - 1)] = {xqmnz::eqcol(k), xqmnz::eqrow(k), xqmnz::eqcoef(k)};
  return run;
}

// Whether the matrix an LU file has just put in the store is the run's own, `run`: the same values at
// the same rows and columns. The file holds its first lhsnz entries in the decomposition's order, each
// column's run by the column starts of its diagonal-block and off-diagonal parts, the rows permuted;
// the row and column permutations of the pivot array give back the rows and columns of the run. The
// two sides list the entries in different orders (an LHS formed afresh or read from an Equations
// file), so both are compared sorted by column and row, each value within a few roundings of single
// precision (scale factors computed in another order).
bool same_matrix(std::vector<MatrixEntry> run, std::int32_t n, std::int32_t lhsnz) {
  // Layout used here for n = 3: keep(1..3) gives the new position of each row, keep(4..6) the
  // original column at each position, keep(13..16) the column starts of the diagonal-block part
  // and keep(17..20) those of the off-diagonal part. Each set of starts has n + 1 values, so the
  // last column has an end too.
  const auto& keep = vqinc5::ikeep1;
  // Inverse of the row permutation: if keep(2) = 5, then row_of[5] = 2, and an entry stored with
  // row 5 belongs to row 2 of the run. Index 0 is unused.
  std::vector<std::int32_t> row_of(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t i = 1; i <= n; ++i) row_of[static_cast<std::size_t>(keep(i))] = i;
  std::vector<MatrixEntry> file;
  file.reserve(static_cast<std::size_t>(lhsnz));
  std::vector<char> taken(static_cast<std::size_t>(lhsnz) + 1, 0);
  const std::int32_t iptrd = 4 * n, iptro = 5 * n + 1;
  for (std::int32_t j = 1; j <= n; ++j) {
    for (const std::int32_t base : {iptrd, iptro}) {
      for (std::int32_t k = keep(base + j); k < keep(base + j + 1); ++k) {
        // A position outside 1..lhsnz, or one reached twice, means that the starts do not describe
        // a matrix of this size. The test comes before the entry is read, so a bad start cannot
        // lead to an access outside the range.
        if (k < 1 || k > lhsnz || taken[static_cast<std::size_t>(k)]) return false;
        taken[static_cast<std::size_t>(k)] = 1;
        file.push_back({keep(n + j), row_of[static_cast<std::size_t>(xqmnz::eqrow(k))], xqmnz::eqcoef(k)});
      }
    }
  }
  // With no position repeated, equal counts mean that the walk gave one file entry for each run
  // entry; the pairwise loop below relies on both lists having the same length.
  if (file.size() != run.size()) return false;
  const auto by_place = [](const MatrixEntry& a, const MatrixEntry& b) {
    // The value is the last sort key, so that several entries at the same row and column line up
    // in the same order on both sides.
    return a.col != b.col ? a.col < b.col : a.row != b.row ? a.row < b.row : a.value < b.value;
  };
  std::sort(run.begin(), run.end(), by_place);
  std::sort(file.begin(), file.end(), by_place);
  for (std::size_t k = 0; k < file.size(); ++k) {
    const MatrixEntry &a = run[k], &b = file[k];
    if (a.col != b.col || a.row != b.row) return false;
    // The tolerance is relative to the larger magnitude: 2.0 and 2.00001 agree (the limit is about
    // 0.00002), 2.0 and 2.0001 do not. A zero matches only another zero. The negated form makes a
    // NaN on either side count as a mismatch, which a plain "greater than" test would let through.
    if (!(std::fabs(a.value - b.value) <= 1e-5f * std::max(std::fabs(a.value), std::fabs(b.value)))) return false;
  }
  return true;
}

}  // namespace

// A record holding only a 4-character tag.
void write_tag(std::int32_t unit, std::string_view tag, ErrorText& errmes) {
  records_4b::write_text_record(kRoutine, unit, tag, errmes);
}
// Returns the tag for the caller to compare. On a read failure it raises the stop and returns an
// empty string, which equals none of the expected tags, so the caller's own check fails as well.
std::string read_tag(std::int32_t unit, ErrorText& errmes) {
  std::array<std::byte, 4> t{};
  const int ios = fio::read_record_into(unit, t);
  // The short-record status is let through here; whether the tag is the right one is left to the
  // caller's comparison.
  if (ios != 0 && ios != fio::iostat_short_record) {
    errmes = ios == fio::iostat_end ? "E--END OF FILE DURING READ" : "E--READ ERROR";
    records_4b::stop_read(kRoutine, unit, ios, errmes);
    return {};
  }
  return std::string(reinterpret_cast<const char*>(t.data()), 4);
}

// Sorts the lhsnz entries of the store by column (n columns), sets colptr(n+1) and writes each entry's column.
void sort_by_column(std::int32_t n, std::int32_t lhsnz) {
  auto& colptr = vqinc5::colptr;
  // The entries are reordered in place, values and rows together, and colptr receives the column
  // starts. Whatever order the store had before is lost.
  mc20a(n, lhsnz, xqmnz::eqcoef.view(), xqmnz::eqrow.view(), colptr.view(), xqmnz::eqcol.view(), 0);
  // The end mark one past the last entry lets column n be walked like the others, from colptr(j)
  // to colptr(j + 1) - 1. It has to be set before the loop below, which reads it for j = n.
  colptr(n + 1) = lhsnz + 1;
  // Column numbers are rebuilt from the starts: with 4 entries and colptr = 1, 3, 3, 5, eqcol
  // becomes 1, 1, 3, 3. Column 2 is empty and its loop does not run.
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t k = colptr(j); k < colptr(j + 1); ++k) xqmnz::eqcol(k) = j;
}

// Step 11: the condensed variables' argument counts and argument sets.
void condensed_lists(ErrorText& errmes) {
  using namespace jqxqcom1;
  // ncv counts the condensed variables found, ncstn the arguments stored for them, and stnsk is
  // the offset in vcstn of the arguments of variable k. With argument counts 2, 3, 1 and variables
  // 1 and 3 condensed, cvcnin becomes 2, 1 and cvcstn takes elements 1, 2 and 6 of vcstn.
  std::int32_t ncv = 0, ncstn = 0, stnsk = 0;
  for (std::int32_t k = 1; k <= numvc; ++k) {
    if (vcstat(k) == "c") {
      ++ncv;
      vqinc1::cvcnin(ncv) = vcnind(k);
      for (std::int32_t j = 1; j <= vcnind(k); ++j) {
        ++ncstn;
        // Tested before the store, so the list cannot run past its dcvcsn elements.
        if (ncstn > vqinc1::dcvcsn) return internal("E-DCVCSN error", errmes);
        vqinc1::cvcstn(ncstn) = vcstn(stnsk + j);
      }
    }
    // The offset moves on for variables that are not condensed too, since vcstn holds the
    // arguments of all of them; moving it inside the test would shift every later set.
    stnsk += vcnind(k);
  }
}

// Step 12: the condensed system from the Equations file.
void lhs_from_equations_file(ErrorText& errmes) {
  using namespace vqinc1;
  // The unit is rewound first, so the read does not depend on where an earlier one left the file.
  kqrew(xqun1::eqsun, errmes);
  FixedText<8> model;
  FixedText<60> modeli;
  std::int32_t versio = 0, ncvc1 = 0, trow1 = 0, eqnz1 = 0, tcol1 = 0;
  // At least one element is allocated, so that a run with no condensed variables still passes
  // valid arrays.
  FArray<FixedText<15>, 1> var(std::max(numcvc, 1));
  FArray<std::int32_t, 1> ncomp(std::max(numcvc, 1));
  rdeq4(xqun1::eqsun, numcvc, "NUMCVC", vqinc5::mmnrow, "MMNROW", xqmnz::mmnz1, "MMNZ1", xqmnz::mmnz, "MMNZ",
        vqinc5::mmncol, "MMNCOL", 1, 1, text_out(model), versio, text_out(modeli), ncvc1, TextArraySpan(var),
        ncomp.view(), trow1, eqnz1, sp(xqmnz::eqcoef), sp(xqmnz::eqrow), tcol1, sp(vqinc5::colptr), errmes);
  // The first calculation takes the sizes of the system from the file. The eqnz set here is what
  // xqsim_opt uses as the LHS entry count when lhrhdn is true.
  if (xqrun1::kmstsl == 1) {
    totrow = trow1;
    totcol = tcol1;
    xqmnz::eqnz = eqnz1;
  } else {
    if (totrow != trow1) return internal("TOTROW is not equal TROW1", errmes);
    if (totcol != tcol1) return internal("TOTCOL is not equal TCOL1", errmes);
  }
  if (ncvc1 != numcvc) return internal("NUMCVC is not equal NCVC1", errmes);
}

// Step 14: the shocked entries kept on the equations work file, sorted by column.
void stored_shocked_entries(std::int32_t strhnz, ErrorText& errmes) {
  // Fills the same store that later receives the left-hand side, so xqsim1 has to use these
  // entries before the LHS is formed.
  const std::int32_t ewkun = xqun1::ewkun;
  kqrew(ewkun, errmes);
  // The three arrays must all hold strhnz entries (eqcol may be the shortest).
  if (strhnz > xqmnz::minmmnz) return internal("E-STRHNZ exceeds MMNZ", errmes);
  // One record is one entry: 4 bytes each for the value, the row and the column, in that order.
  // They are copied bytewise because the buffer has no type or alignment of its own.
  std::array<std::byte, 12> rec{};
  for (std::int32_t k = 1; k <= strhnz; ++k) {
    const int ios = fio::read_record_into(ewkun, rec);
    if (ios != 0) {
      errmes = ios == fio::iostat_end ? "E--END OF FILE DURING READ" : "E--READ ERROR";
      return records_4b::stop_read(kRoutine, ewkun, ios, errmes);
    }
    std::memcpy(&xqmnz::eqcoef(k), rec.data(), 4);
    std::memcpy(&xqmnz::eqrow(k), rec.data() + 4, 4);
    std::memcpy(&xqmnz::eqcol(k), rec.data() + 8, 4);
  }
  // Sorted over totcol columns, unlike the left-hand side, which is sorted over totrow. eqcol is
  // not refilled afterwards as in sort_by_column: xqsim1 finds the columns through colptr and is
  // not given eqcol.
  mc20a(vqinc1::totcol, strhnz, xqmnz::eqcoef.view(), xqmnz::eqrow.view(), vqinc5::colptr.view(),
        xqmnz::eqcol.view(), 0);
  vqinc5::colptr(vqinc1::totcol + 1) = strhnz + 1;
}

// Step 28: the PWK copy of the factors.
void write_pwk_copy(std::int32_t lhsnz, std::int32_t info4, bool scaleq, ErrorText& errmes) {
  // The order of records is a contract with read_pwk_copy: PIV1, MA48, the rows, the columns,
  // IKP1, the pivot array, the values and then the scale factors. A change here needs the same
  // change there.
  const std::int32_t u = xqun1::pwkun, n = vqinc1::totrow;
  // The count of diagonal blocks sits at 6n + 5 of the pivot array and sets its used length. It is
  // checked against n first because the record length below is computed from it.
  const std::int32_t nblock = vqinc5::ikeep1(6 * n + 5);
  if (nblock > n) return internal("E-NumDiagBlocks problem", errmes);
  kqrew(u, errmes);
  write_tag(u, "PIV1", errmes);
  write_tag(u, "MA48", errmes);
  // Rows and values are written for info4 entries, the extent of the factors, but columns for just
  // the lhsnz entries of the matrix. The reader gets its LHS count from the length of the column
  // record.
  wr1i1b(u, xqmnz::mmnz, csp(xqmnz::eqrow), 1, info4, xqpf1::mmi, kBlank, errmes);
  wr1i1b(u, xqmnz::mmnz2, csp(xqmnz::eqcol), 1, lhsnz, xqpf1::mmi, kBlank, errmes);
  write_tag(u, "IKP1", errmes);
  // Used length of the pivot array: n = 10 with 2 blocks gives 60 + 6 + 2 = 68 integers.
  wr1i1b(u, vqinc5::dkeep1, csp(vqinc5::ikeep1), 1, 6 * n + 3 * nblock + 2, xqpf1::mmi, kBlank, errmes);
  wr1r1b(u, xqmnz::mmnz1, csp(xqmnz::eqcoef), 1, info4, xqpf1::mmr, kBlank, errmes);
  // Nothing on the file says whether scale factors follow, so the copy must be read back with the
  // same scaleq as it was written with.
  if (scaleq) {
    wr1r1b(u, vqinc5::dscal, csp(vqinc5::rscal), 1, n, xqpf1::mmr, kBlank, errmes);
    wr1r1b(u, vqinc5::dscal, csp(vqinc5::cscal), 1, n, xqpf1::mmr, kBlank, errmes);
  }
  // No data follows this tag here, and the flag is cleared along with it so that the LH2 part does
  // not count as valid.
  write_tag(u, "LH2 ", errmes);
  xqpiv2lh2::piv2lh2valid = false;
}

// Step 33: the factors read back from the PWK copy; returns the LHS count.
std::int32_t read_pwk_copy(bool scaleq, ErrorText& errmes) {
  const std::int32_t u = xqun1::pwkun, n = vqinc1::totrow;
  std::array<char, 4> tf{};
  kqrew(u, errmes);
  posfil(u, "PIV1", tf, errmes);
  // The comma expression raises the stop and returns 0 as the count, so after a failed check the
  // caller must look at errmes and not at the result.
  if (read_tag(u, errmes) != "MA48") return internal("E-THEAD should be MA48", errmes), 0;
  std::int32_t n1 = 0, n2 = 0, n3 = 0;
  rd1i1b(u, xqmnz::mmnz48, sp(xqmnz::eqrow), 1, n2, kBlank, tf, errmes);
  rd1i1b(u, xqmnz::mmnz2, sp(xqmnz::eqcol), 1, n1, kBlank, tf, errmes);
  // Saved at once, because n1 is used again for the length of the pivot array.
  const std::int32_t lhsnz = n1;
  if (read_tag(u, errmes) != "IKP1") return internal("E-Expect IKP1 here", errmes), 0;
  rd1i1b(u, vqinc5::dkeep1, sp(vqinc5::ikeep1), 1, n1, kBlank, tf, errmes);
  // Element 6n + 5 must have been read before the next test can use it as the block count. For n =
  // 10 the record needs at least 65 integers; with 2 blocks the next test then demands exactly 68.
  if (n1 <= 6 * n + 4) return internal("E-N1 problem", errmes), 0;
  if (n1 != 6 * n + 2 + 3 * vqinc5::ikeep1(6 * n + 5)) return internal("nkeep1 is not equal n1", errmes), 0;
  r1r1bd(u, xqmnz::mmnz48, "MMNZ48", sp(xqmnz::eqcoef), 1, n3, kBlank, tf, errmes);
  // Rows and values of the factors belong together entry by entry, so their records must have the
  // same length.
  if (n3 != n2) return internal("n2 is not equal n3", errmes), 0;
  if (scaleq) {
    // Row factors come before column factors, as written. Each record must hold one factor for
    // every row of the system.
    for (FArray<float, 1>* s : {&vqinc5::rscal, &vqinc5::cscal}) {
      r1r1bd(u, vqinc5::dscal, "DSCAL", sp(*s), 1, n3, kBlank, tf, errmes);
      if (n3 != n) return internal("totrow is not equal n3", errmes), 0;
    }
  }
  say(" (Read LU decomposition from PWK file.)");
  return lhsnz;
}


// Compares the sum of absolute solution values with that of the previous pass. A Newton pass is
// reported without the comparison, since its solution is a correction and not a further step.
void pass_variation(float curas, float curnm, std::int32_t kstepa, std::string_view newtan, std::int32_t newtcn,
                    float& prevas, ErrorText& errmes) {
  if (newtan != "n") {
    // Flags a change by more than a factor of two: after a sum of 10, values below 5 or above 20
    // count, while 5 and 20 themselves do not. If the previous sum was 0, any positive sum counts.
    const bool varies = curas < 0.5f * prevas || curas > 2.0f * prevas;
    // Step lengths count as equal within 0.01 percent: for a length of 0.1 the range is about
    // 0.09999 to 0.10001.
    const double lo = static_cast<double>(0.9999f) * cpdbl2::cpslen, hi = static_cast<double>(1.0001f) * cpdbl2::cpslen;
    const bool same_length = cpdbl3::cpslenpreviousstep >= lo && cpdbl3::cpslenpreviousstep <= hi;
    // Without cpdoap a variation is enough for the warning. With it, the previous step must also
    // have had the same length and no state change, because otherwise the solutions of the two
    // passes are not comparable in size.
    if (varies && (!cplog1::cpdoap || (same_length && !cplog9::cpstatechprevstep))) {
      say("\\\\n %%WARNING. Variation in endogenous values between this\\\\n   and the previous pass may indicate "
          "nonconvergence of the solutions.");
      say(" Sum of absolute values of the endogenous variables on pass ", i0(kstepa), " is ", re(curas),
          "\\\\n  while this sum was ", re(prevas), " on the previous pass.");
      base_hooks::manreftt("kqd3.12.6.2", "[See section 12.6.2 of KQD-3 for more information.]", errmes);
      errmes = "W-Variation in solutions between passes";
      termination::kqwrn("in", 1, "convergence");
    }
  } else {
    say("\\\\n [After Newton correction number ", i0(newtcn), " after ", i0(xqrun1::kstep), " Euler steps.]");
    say(" Sum of absolute values of endogenous variables for Newton correction is ", re(curas),
        ".\\\\n The norm of this Newton correction vector is ", re(curnm), ".\\\\n");
  }
  // Updated on both branches, so the pass after a Newton correction is compared with the sum of
  // that correction.
  prevas = curas;
}

void next_shocks(std::string_view shrdhd, std::string_view newtan, bool autacc, double sidone, double silen,
                 ErrorText& errmes) {
  using namespace xqrun1;
  // The rewind comes before the early return, so the shock work file is left at its start even
  // when no shocks are wanted.
  kqrew(xqun1::swkun, errmes);
  if (newtan != "u" && newtan != "c") return;
  std::array<char, 4> tf{};
  posfil(xqun1::swkun, shrdhd, tf, errmes);
  std::int32_t n = 0;
  r1r1bd(xqun1::swkun, vqinc5::mmshk, "MMSHK", sp(vqinc5::shock), 1, n, kBlank, tf, errmes);
  // Works on the shocks just read from the file. For newtan "c" the xqnwsh call that follows then
  // adds to this result, so the two calls must stay in this order.
  lu_hooks::xqpshk(xqun1::axtun, kstep, 1, nstep, ksint, nsint, vqinc1::numcvc, cv(vqinc1::shcomp),
                   cv(vqinc1::cvctp), vqinc5::mmshk, vqinc5::tshock, vqinc5::shock.view(), vqinc5::nmstsl,
                   cv(vqinc5::mstsl), kmstsl, vqinc1::method.view(), cv(vqinc1::cvcnam), autacc, sidone, silen,
                   xqdebg::mmdebg, debg_c(), errmes);
  if (newtan == "c")
    lu_hooks::xqnwsh("add", vqinc1::numcvc, cv(vqinc1::cvcnam), cv(vqinc1::shcomp), vqinc5::mmshk, vqinc5::tshock,
                     vqinc5::shock.view(), errmes);
}

void output_sim_info(std::int32_t kstepa, std::int32_t npassa, ErrorText&) {
  const std::int32_t ksint = xqrun1::ksint, nsint = xqrun1::nsint;
  if (kstepa > 1) {
    say(" (There are now ", i0(xqmnz::eqnz), " nonzeros in those parts of");
    say("     the equations calculated for this step.)\\\\n");
  }
  if (nsint == 1) {
    if (kstepa == 1 && npassa == 1)
      say("\\\\n (Beginning a simulation.)");
    else
      say("\\\\n (Beginning simulation for pass number ", i0(kstepa), " of a ", i0(npassa), "-pass simulation.)");
  } else {
    say("\\\\n (Beginning simulation for pass number ", i0(kstepa), " of a ", i0(npassa),
        "-pass simulation,\\\\n   subinterval ", i0(ksint), ".)");
  }
}

// Runs one step: settle the scaling, build the right-hand side with xqsim1, form the LHS where it
// is needed, get factors from the old LU file, the PWK copy or a fresh factorisation, and solve
// with xqs3c. use48, scaleq, newtcn and prevas are changed for the caller, and prevas must be kept
// between passes. Errors come back in errmes, so it has to be tested after each call.
void xqsim_opt(std::string_view caller, bool lhrhdn, bool& use48, bool& scaleq, bool rustp1, std::string_view,
               std::string_view, bool ludecomposetranspose, std::string_view newtan, std::int32_t kstepa,
               std::int32_t npassa, std::int32_t& newtcn, std::int32_t ksinta, bool autacc, double sidone,
               double silen, bool rhonew, std::int32_t strhnz, std::int32_t, float& prevas, std::string_view,
               std::string_view, bool, bool, ErrorText& errmes) {
  kq_callinfo::Frame frame(kRoutine);
  using namespace xqrun1;
  using vqinc1::totrow;
  using vqinc5::cumcol;
  // A reference to the shared flag, not a copy: clearing it below also keeps later steps and
  // subintervals off the old LU file.
  auto& luop = xqlg1::luop;
  tsgemmcpu::totalsgemmcpu = 0.0;
  const bool firstcalcinsint = kstepa == 1 && kmstsl == 1;
  const bool veryfirststep = firstcalcinsint && ksinta == 1;
  if (!xqpf1::rupiv) ma48mod::program_analysis().attempt_reuse = false;
  use48 = true;

  std::array<std::int32_t, 12> info{};
  std::array<std::int32_t, 9> icntl{};
  std::array<float, 5> cntl{};
  std::array<float, 3> error{};
  const FArrayView<std::int32_t, 1> vinfo(info.data(), {FBounds{1, 12}});
  const FArrayView<std::int32_t, 1> vicntl(icntl.data(), {FBounds{1, 9}});
  const FArrayView<float, 1> vcntl(cntl.data(), {FBounds{1, 5}});
  std::int32_t lhsnz = 0, lhnzor = 0;

  for (;;) {  // one attempt; a redo after enlarging the store starts again here
    const std::string_view shrdhd = cplog1::cpdoac ? "SHCI" : "SHOC";
    nwnz::nwalnz = false;

    // Old LU file: it must hold the MA48 form, and its scale factors decide the scaling.
    if (firstcalcinsint && ksint == 1 && luop) {
      const std::string wt = lu_file::write_type(xqun1::envun, errmes);
      if (!lu_file::holds_ma48(xqun1::envun, wt, errmes)) {
        say(" %% Old LU file is not from MA48. So please adjust");
        say("    \"M28\" flag in from your Command file and rerun this.");
        return stop("E-LU not from MA48", termination::user_err_id, errmes);
      }
      // The factors on the file belong to a matrix that was either scaled or not, and this run
      // must treat its own matrix alike. The file therefore overrides scaleq before anything uses
      // it, and the caller sees the new value.
      const bool scal = lu_file::holds_scale_factors(xqun1::envun, wt, errmes);
      if (scal && !scaleq) say("\\\\n Scaling the equations since this was done when producing the LU file.)\\\\n");
      if (!scal && scaleq) say("\\\\n Not scaling the equations since this happened when producing the LU file.\\\\n");
      scaleq = scal;
    }
    const bool uwfref = false;
    const std::int32_t lhscst = 1, lhsrst = 1;
    // With autacc the old LU file stays open after its use in subinterval 1; the first call in a
    // later subinterval closes it here.
    if (autacc && ksint > 1 && luop) {
      clseq(xqun1::envun, "keep", errmes);
      luop = false;
    }
    // Fills cntl and icntl with the default controls, so changes such as the one to cntl[2] have
    // to come after it or they would be overwritten.
    ma48i(vcntl, vicntl);
    cntl[2] = m_ma50flo::lutreataszero;
    // Counts consecutive Newton corrections: passes with newtan "u", "n", "n", "u" give 0, 1, 2,
    // 0.
    newtcn = newtan == "n" ? newtcn + 1 : 0;
    if (autacc && veryfirststep) xqpiv2lh2::piv2lh2valid = false;

    bool solve = true;
    if (kstepa == 1 && kmstsl > 1) {
      // The first step of a later calculation was solved with the first calculation's.
      for (std::int32_t s = 1; s <= vqinc5::nsubto + 1; ++s)
        for (std::int32_t i = 1; i <= totrow; ++i) cumcol(i, s) = vqinc5::mstsol(i, s, kmstsl);
      // Skips the formation, the factorisation and the solve. The size of the solution and the
      // shocks of the next step are still worked out below from the copied cumcol.
      solve = false;
    }
    if (solve) {
      if (firstcalcinsint && ksint == 1) incpar(totrow, vqinc5::mbncol, "MBNCOL", errmes);
      condensed_lists(errmes);
      if (ksint == 1 && kstepa == 1 && (usoebc || (kmstsl == 1 && rustp1 && !rhonew))) {
        lhs_from_equations_file(errmes);
        if (is_error(errmes)) return;
      }
      output_sim_info(kstepa, npassa, errmes);
      if (rhonew && firstcalcinsint && rustp1) stored_shocked_entries(strhnz, errmes);

      // Must run while the store still holds the column-ordered entries of the equations: it reads
      // eqcoef, eqrow and colptr, and the LHS formed next replaces them. What it leaves in cumcol
      // is passed on to the solve.
      xqsim1(lhrhdn, rustp1, kstep, kstepa, kmstsl, vqinc5::nmstsl, vqinc5::dmstsl, cv(vqinc5::mstsl), nstep, ksint,
             nsint, vqinc1::numcvc, cv(vqinc1::cvctp), cv(vqinc1::cvcnam), vqinc1::method.view(), cv(vqinc1::cvcncp),
             xqun1::swkun, xqun1::axtun, vqinc5::mmshk, vqinc5::mmcomp, newtan, autacc, sidone, silen,
             xqdebg::mmdebg, debg_c(), xqmnz::mmnz, xqmnz::mmnz1, vqinc5::mmncol, vqinc5::mbncol, vqinc1::totcol,
             vqinc5::mmnrow, totrow, xqmnz::eqcoef.view(), cv(xqmnz::eqrow), cv(vqinc5::colptr), vqinc5::mmlist,
             vqinc5::tshock, vqinc5::shock.view(), cv(vqinc1::shcomp), vqinc5::tshlst, cv(vqinc5::shlst),
             cumcol.view(), vqinc5::mstsol.view(), vqinc5::mmsbt, vqinc5::nsubto,
             FArrayView<const FixedText<1>, 2>(vqinc5::shenv.view().data(), vqinc5::shenv.view().layout()), errmes);
      if (is_error(errmes)) return;

      // The path: old LU file, PWK copy, or a fresh factorisation.
      const bool uselu = ksint == 1 && firstcalcinsint && luop;
      // An old LU file takes precedence over the PWK copy. The copy serves the first calculation
      // of a subinterval when rustp1 is set; in the remaining cases the step factorises afresh.
      bool pwk = false;
      if (!uselu && rustp1 && firstcalcinsint) pwk = true;
      // The LHS is formed for the fresh factorisation and, on the old-LU path, for the residual checks and
      // for the test that the file comes from an LHS of the same size.
      if (!pwk) {
        if (lhrhdn) {
          lhsnz = xqmnz::eqnz;
          if (ksint == 1 && firstcalcinsint) say("\\\\n  (Total number of endogenous variables is ", i0(totrow), ".)");
          say("  (Total number of nonzero entries \\\\n   in the left hand side matrix is ", i0(lhsnz), ".)");
          // The empty row and column check needs colptr, so the sort comes first.
          sort_by_column(totrow, lhsnz);
          bool rowne = false, rowaez = false, colne = false, colaez = false;
          std::vector<std::int32_t> rowptr(static_cast<std::size_t>(totrow) + 1, 0);
          lu_hooks::eqrcz2(totrow, totrow, "lhs", cv(xqmnz::eqcoef), cv(xqmnz::eqrow), cv(vqinc5::colptr),
                           FArrayView<std::int32_t, 1>(rowptr.data(), {FBounds{1, totrow + 1}}), rowne, rowaez,
                           colne, colaez, errmes);
          // An empty row or column makes the matrix singular whatever the values are, so the step
          // ends here without trying a factorisation.
          if (colne || rowne || rowaez || colaez) {
            say("\\\\n  The LHS Matrix must be singular because\\\\n   at least one row or column contains no entries.");
            base_hooks::manreftt("kqd1.2.13.2", "[See section 2.13.2 of KQD-1.]", errmes);
            base_hooks::manreftt("kqd3.15.1", "[See section 15.1 of KQD-3.]", errmes);
            base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", errmes);
            say("  See above for detailed information about the row(s)");
            say("  and/or column(s) which show these problems.");
            xqsin1::lhsing = true;
            stop("E-One row or column of LHS Matrix has no entries", termination::user_err_id, errmes);
            errmes = "E-One row or column of LHS Matrix has no entries";
            return;
          }
        } else {
          std::vector<std::int32_t> nendco, rowptr;
          try {
            // Both work arrays get at least one element, even when mmcomp is 0, and an allocation
            // failure is turned into an ordinary error stop.
            nendco.assign(static_cast<std::size_t>(std::max(vqinc5::mmcomp, 1)), 0);
            rowptr.assign(static_cast<std::size_t>(vqinc5::mmncol) + 1, 0);
          } catch (const std::bad_alloc&) {
            errmes = "E-Allocation failure";
            termination::error_stop(kRoutine, errmes.view(), termination::alloc_err_id, 5014);
            return;
          }
          wqflhm("xq", vqinc1::numcvc, vqinc1::numcvc, cv(vqinc1::cvcncp), totrow, cv(vqinc1::endcmp),
                 vqinc5::mmlist, vqinc5::tndlst, cv(vqinc5::endlst), xqmnz::mmnz1, xqmnz::eqcoef.view(),
                 xqmnz::eqcol.view(), xqmnz::mmnz, xqmnz::eqrow.view(), vqinc5::mmncol + 1, vqinc5::colptr.view(), 0,
                 0, 0, lhsnz, static_cast<std::int32_t>(nendco.size()),
                 FArrayView<std::int32_t, 1>(nendco.data(), {FBounds{1, static_cast<std::int64_t>(nendco.size())}}),
                 static_cast<std::int32_t>(rowptr.size()),
                 FArrayView<std::int32_t, 1>(rowptr.data(), {FBounds{1, static_cast<std::int64_t>(rowptr.size())}}),
                 errmes);
          if (is_error(errmes)) return;
        }
        // Kept apart from lhsnz, which is also handed to the old LU file read; the solve receives
        // this count of the run's own entries.
        lhnzor = lhsnz;
        if (ludecomposetranspose) {
          // An entry at row 2, column 5 moves to row 5, column 2. The store was ordered by the old
          // columns, so it has to be sorted again before colptr is right.
          for (std::int32_t k = 1; k <= lhsnz; ++k) std::swap(xqmnz::eqrow(k), xqmnz::eqcol(k));
          sort_by_column(totrow, lhsnz);
          say(" [Have formed transpose of LHS matrix.]");
        }
        // Scaling follows the transposition, so rscal and cscal belong to the rows and columns of
        // the matrix that is really factorised. It also precedes the copy taken for the LU file
        // test, which compares scaled values.
        if (scaleq)
          xqsim2(xqdebg::mmdebg, debg_c(), vqinc5::mmnrow, totrow, lhsnz, vqinc5::dsimrw, xqmnz::mmnz, xqmnz::mmnz1,
                 xqmnz::mmnz2, kstepa, kmstsl, ksinta, vqinc5::dscal, vqinc5::rscal.view(), vqinc5::cscal.view(),
                 xqmnz::eqcoef.view(), cv(xqmnz::eqrow), cv(xqmnz::eqcol), vqinc5::simrw.view(), errmes);
        // Each store array must have room for twice the LHS entries. The product is formed in 64
        // bits because 2 x 1,200,000,000 does not fit in 32.
        const std::int64_t twice = 2 * std::int64_t{lhsnz};
        if (twice > xqmnz::mmnz || twice > xqmnz::mmnz1 || twice > xqmnz::mmnz2)
          return internal("E-MMNZ,1,2/LHSNZ problem", errmes);
      }

      if (pwk) {
        // No LHS is formed on this path, so both counts come from the copy.
        lhsnz = lhnzor = read_pwk_copy(scaleq, errmes);
      } else if (uselu) {
        if (!(ksint == 1 && kmstsl == 1)) return internal("E-USELU should not be true", errmes);
        if (!usoebc) return internal("E-Expect USOEBC true for WQRNLU", errmes);
        bool luse48 = false;
        std::int32_t lunzf = 0;
        // Asks for the size of the factors before any of them are read, so that the store can be
        // enlarged first.
        wqrnlu(xqun1::envun, luse48, lunzf, errmes);
        if (!luse48) return stop("E-LU must be done with ma48 to use new kestral routines", termination::user_err_id,
                                 errmes);
        // The minimum sizes are raised even if the store is big enough now, and a larger minimum
        // from before is kept.
        wqnz2::minnz = std::max(wqnz2::minnz, lunzf);
        wqnz2::minnz1 = std::max(wqnz2::minnz1, lunzf);
        // If the file needs 500,000 entries and the store has 400,000, the store grows to 500,000
        // and the attempt starts again from the top: the equations are read and the LHS is formed
        // anew in the larger arrays, and this test then passes.
        if (lunzf > xqmnz::mmnz || lunzf > xqmnz::mmnz1) {
          nwnz::nwmnz = nwnz::nwmnz1 = lunzf;
          xqmnz::allmnz("e", nwnz::nwmnz, nwnz::nwmnz1, errmes);
          ++nwnz::nmnzal;
          ++xqmnz::numnwalnz;
          lu_hooks::xqtmem(autacc, nsint, vqinc1::pgdsim, false, xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2,
                           xqnzbg::mmnzbig, xqnzbg::mmnz1big, xqnzbg::mmnz2big, use48, xqnzbg::lhsnzbig,
                           xqdebg::mmdebg, debg_c(), errmes);
          say("\\\\n (Redoing simulation with MMNZ allocation number ", i0(xqmnz::numnwalnz), ".)\\\\n");
          continue;
        }
        // The file's factors replace this run's matrix, but the file also holds the matrix they were
        // computed from: keep this run's entries to compare with it.
        const std::vector<MatrixEntry> runlhs = store_entries(lhsnz);
        std::array<std::int32_t, 2> idisp{};
        bool lscleq = false;
        // From here on the store holds the file's matrix and factors, and rscal and cscal are the
        // file's too.
        wqrlu(xqun1::envun, "all", totrow, FArrayView<std::int32_t, 1>(idisp.data(), {FBounds{1, 2}}), xqmnz::mmnz1,
              "MMNZ1", xqmnz::eqcoef.view(), xqmnz::eqcol.view(), vqinc5::dkeep1, "DKEEP1", vqinc5::ikeep1.view(),
              luse48, xqmnz::mmnz48, "MMNZ48", xqmnz::eqrow.view(), lscleq, vqinc5::dscal, "DSCAL",
              vqinc5::rscal.view(), vqinc5::cscal.view(), lhscst, lhsnz, errmes);
        if (lscleq != scaleq) return internal("E-Expect LSCLEQ=SCALEQ", errmes);
        if (!same_matrix(runlhs, totrow, lhsnz)) {
          say("\\\\n %% Cannot use this LU file since the LHS matrix when LU decomp was\\\\n"
              "  calculated is different from the current LHS matrix.");
          kqiefn(0, xqun1::envun, " LU file is", errmes);
          return stop("E-LHS values mismatch on LU file", termination::user_err_id, errmes);
        }
        // Without autacc the file is not needed again, so it is closed at once and the flag
        // cleared. With autacc this is left to the test near the top of the loop.
        if (!autacc) {
          clseq(xqun1::envun, "keep", errmes);
          luop = false;
        }
      } else {
        say(" [KSTEPA=", i0(kstepa), ", NPASSA=", i0(npassa), "]");
        if (xqmnz::numnwalnz > 0) {
          say(" [Have been ", i0(xqmnz::numnwalnz), " extra reallocations of MMNZ,MMNZ1. This may be\\\\n",
              "   slowing down this sim considerably. A suitable\\\\n ", "  ", "\"start with MMNZ = <value> ;\"",
              " statement\\\\n    may speed things up.]");
          base_hooks::manreftt("kqd3.13.3", "[See section 13.3 of KQD-3.]", errmes);
        }
        // The two values are fractions of the whole simulation: sidone = 0.25 and silen = 0.1
        // print as 25 and 10 percent.
        if (cplog4::autac0)
          say(" [Completed ", re(static_cast<float>(100.0 * sidone)), " percent of the whole sim. Subint ", i0(ksint),
              " will do ", re(static_cast<float>(100.0 * silen)), ".]");
        if (m_ma50flo::kqluoptimize) {
          optimize_factorization(lhsnz, xqpf1::uma28, vinfo, vicntl, vcntl, errmes);
          termination::kqstop(errmes.view());
        }
        factorize_matrix(lhsnz, caller, autacc, xqpf1::uma28, vinfo, vicntl, vcntl, xqpf1::rcpu, true,
                         ludecomposetranspose, errmes);
        // Ends the step before the solve if there are no usable factors. The blank test must come
        // first, since front() needs a non-empty text. A first info value of 2 also ends the step,
        // although it is positive.
        if ((!errmes.blank() && errmes.view().front() == 'E') || info[0] < 0 || info[0] == 2) return;
        // Taken straight after the factorisation, while the store holds the new factors; info[3]
        // tells how many entries they occupy.
        if (autacc && firstcalcinsint && xqdebg::debg[53] == 0) write_pwk_copy(lhsnz, info[3], scaleq, errmes);
        if (ksint == 1 && firstcalcinsint && xqlg1::savelu) {
          const std::array<std::int32_t, 2> idisp{0, info[3]};
          wqwlu(xqun1::saveun, use48, xqpf1::uma28, totrow, FArrayView<const std::int32_t, 1>(idisp.data(), {FBounds{1, 2}}),
                xqmnz::mmnz1, cv(xqmnz::eqcoef), xqmnz::mmnz2, cv(xqmnz::eqcol), xqmnz::mmnz, cv(xqmnz::eqrow),
                vqinc5::mmnrow, cv(vqinc5::ikeep1), scaleq, vqinc5::dscal, cv(vqinc5::rscal), cv(vqinc5::cscal),
                errmes);
          kqiefn(0, xqun1::saveun, " New LU file is", errmes);
          clseq(xqun1::saveun, "keep", errmes);
          // Clearing the flag makes the new LU file a one-time product of the first factorisation.
          xqlg1::savelu = false;
        }
      }
      if (is_error(errmes)) return;

      // The solve.
      const std::int32_t diww = 9 * vqinc5::mmnrow;
      // The three paths meet here with the factors in eqcoef, eqrow, eqcol and ikeep1. cumcol goes
      // in as xqsim1 left it and is read below as the solution. The solve must be told of the
      // transposition and the scaling, since the factors are those of the changed matrix.
      lu_solve::xqs3c(vqinc5::mmnrow, totrow, cumcol.view(), vqinc5::rhs.view(), xqmnz::mmnz1, xqmnz::mmnz,
                      xqmnz::mmnz2, xqmnz::mmnz48, xqmnz::eqcoef.view(), xqmnz::eqcol.view(), xqmnz::eqrow.view(),
                      vqinc5::dkeep1, vqinc5::ikeep1.view(), vqinc5::dsimrw, vqinc5::simrw.view(), xqpf1::itref,
                      xqpf1::wrnens, kstepa, lhscst, lhsrst, lhnzor, vqinc5::itrefr.view(), vqinc5::itrefy.view(),
                      vqinc5::itrfdr.view(), vqinc5::itrfar.view(), uwfref, xqun1::swkun, xqpf1::rcpu,
                      xqdebg::mmdebg, xqdebg::debg_view(), use48, vcntl, vicntl,
                      FArrayView<float, 1>(error.data(), {FBounds{1, 3}}), vinfo, diww, vqinc5::iww.view(),
                      ludecomposetranspose, scaleq, vqinc5::dscal, vqinc5::rscal.view(), vqinc5::cscal.view(), kmstsl,
                      vqinc5::nmstsl, vqinc5::mbncol, vqinc5::dmstsl, vqinc5::mstsol.view(), vqinc5::mmsbt,
                      vqinc5::nsubto, errmes);
      if (is_error(errmes)) return;
    }

    // The size of the solution and the comparison with the previous pass.
    float curas = 0.0f;
    // Squares are summed in double precision: a value of 1e20 squares to 1e40, beyond the range of
    // a float. Just the first column of cumcol enters both measures.
    double sq = 0.0;
    for (std::int32_t i = 1; i <= totrow; ++i) {
      curas += std::fabs(cumcol(i, 1));
      sq += static_cast<double>(cumcol(i, 1)) * static_cast<double>(cumcol(i, 1));
    }
    const float curnm = static_cast<float>(std::sqrt(sq));
    // Later passes end here, so next_shocks runs after the first step alone.
    if (kstepa > 1) return pass_variation(curas, curnm, kstepa, newtan, newtcn, prevas, errmes);
    if (kstepa == 1) {
      // The first step has no earlier pass to compare with; its sum becomes the reference for pass
      // 2.
      prevas = curas;
      next_shocks(shrdhd, newtan, autacc, sidone, silen, errmes);
    }
    // Leaves the attempt loop after one complete run; the continue after enlarging the store is
    // what starts another.
    return;
  }
}

}  // namespace xqsim_kq
