// wqflhm: compaction of the condensed system's columns to the endogenous ones and the checks of the LHS.
#include "lu/wqflhm.hpp"

#include <string>

#include "base/output/termination.hpp"
#include "base/text/kq_complists.hpp"
#include "base/text/kq_words.hpp"

#include "lu/hooks.hpp"
#include "lu/lu_lines.hpp"
#include "lu/solve_records.hpp"

namespace {

constexpr std::string_view kRoutine = "WQFLHM";

// Callers return straight after this, so that no later step works on refused data when error_stop
// comes back.
void stop(std::string_view text, std::int32_t error_type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(kRoutine, errmes.view(), error_type);
}

}  // namespace

// The order of the steps matters: the columns are compacted first, then their number is checked
// against drowp, then icn is filled from the new pointers, and only then are empty rows and
// columns looked for. A refusal after the compaction leaves a, irn and colptr already overwritten.
void wqflhm(std::string_view caller, std::int32_t nvar, std::int32_t, FArrayView<const std::int32_t, 1> vectle,
            std::int32_t nequat, FArrayView<const std::int32_t, 1> orendc, std::int32_t mmaxli, std::int32_t torndl,
            FArrayView<const std::int32_t, 1> orendl, std::int32_t, FArrayView<float, 1> a,
            FArrayView<std::int32_t, 1> icn, std::int32_t, FArrayView<std::int32_t, 1> irn, std::int32_t,
            FArrayView<std::int32_t, 1> colptr, std::int32_t, std::int32_t, std::int32_t isup26, std::int32_t& nz,
            std::int32_t, FArrayView<std::int32_t, 1> nendco, std::int32_t drowp, FArrayView<std::int32_t, 1> rowptr,
            ErrorText& errmes) {
  using lu_lines::i0;
  using lu_lines::say;
  if (caller != "wq" && caller != "xq") return stop("E-Unexpected CALLER", termination::prog_err_id, errmes);

  // Columns move only towards the front, and each old column's bounds are read before its pointer slot can be
  // overwritten, so the compaction works in place.
  std::int32_t ncol = 0, lhsnz = 0, base = 0, nlistu = 0;
  for (std::int32_t k = 1; k <= nvar; ++k) {
    const std::int32_t len = vectle(k);
    if (orendc(k) != 0) {
      cntpos(len, orendc(k), mmaxli, torndl, orendl, nlistu, nendco, errmes);
      for (std::int32_t j = 1; j <= len; ++j) {
        if (nendco(j) == 0) continue;
        const std::int32_t c = base + j;
        // Since ncol never passes c, the write to colptr(ncol) leaves colptr(c + 1) intact for the
        // next column. Take pointers 1, 4, 6, 9 with components 2 and 3 endogenous: entries 4 to 5
        // move to 1 to 2, entries 6 to 8 move to 3 to 5, and the pointers become 1, 3, 6.
        const std::int32_t first = colptr(c), last = colptr(c + 1) - 1;
        ++ncol;
        colptr(ncol) = lhsnz + 1;
        for (std::int32_t e = first; e <= last; ++e) {
          ++lhsnz;
          a(lhsnz) = a(e);
          irn(lhsnz) = irn(e);
        }
      }
    }
    // Exogenous variables move base on too, because the old pointers count every component.
    base += len;
  }
  // The closing pointer gives the last kept column its end; with no endogenous component at all it
  // makes colptr(1) = 1.
  colptr(ncol + 1) = lhsnz + 1;

  tstlei(ncol, drowp - 1, "E 3 250", errmes);
  if (is_error(errmes)) {
    termination::error_stop(kRoutine, errmes.view(), termination::user_err_id);
    return;
  }

  nz = lhsnz;
  // Works from the new pointers, so it has to follow the compaction: pointers 1, 3, 6 give icn =
  // 1, 1, 2, 2, 2. A column without entries adds nothing.
  for (std::int32_t i = 1; i <= ncol; ++i)
    for (std::int32_t e = colptr(i); e < colptr(i + 1); ++e) icn(e) = i;

  bool rowne = false, rowaez = false, colne = false, colaez = false;
  lu_hooks::eqrcz2(nequat, ncol, "lhs", FArrayView<const float, 1>(a.data(), a.layout()),
                   FArrayView<const std::int32_t, 1>(irn.data(), irn.layout()),
                   FArrayView<const std::int32_t, 1>(colptr.data(), colptr.layout()), rowptr, rowne, rowaez, colne,
                   colaez, errmes);
  if (is_error(errmes)) return;

  say("\\\\n  (Total number of endogenous variables is ", i0(ncol), ".)");
  say("  (Total number of nonzero entries \\\\n   in the left hand side matrix is ", i0(nz), ".)");

  if (rowne || colne) {
    say("\\\\n  LHS matrix must be structurally singular, because ");
    say("   at least one row or column contains no entries.");
    say("  See above for detailed information about which row(s) and/or column(s).");
    // Set before the stop, which may not come back. The unequal-count refusal below leaves this
    // flag alone.
    xqsin1::lhsing = true;
    return stop("E-One row or column of LHS matrix has no entries", termination::user_err_id, errmes);
  }
  // Tested after the empty rows and columns, so a matrix with both troubles is reported as
  // singular. A non-zero isup26 lets a matrix that is not square through.
  if (nequat != ncol && isup26 == 0) {
    say(" **STOP since NENDOG is not equal to the number of equations.");
    say(" DO NOT do LU decomposition.");
    return stop("E-NENDOG does not equal NEQUAT", termination::user_err_id, errmes);
  }
}
