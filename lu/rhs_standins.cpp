// Stand-in for the right-hand-side former wqcirh: the total column from the shocked columns.
#include "lu/rhs_standins.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_complists.hpp"

// Forms the shock columns in one walk over the variables, with two running offsets: base counts
// the components passed and locates a variable's columns in colptr, nshuse counts the shocks
// passed and locates its values in shock. With vectle 3, 2 and shockc 1, 2, the second variable
// starts at base 3 and nshuse 1. Entries are scaled in place, added into sbtcol by row, or both,
// as shinic and anytot ask.
void wqcirh(std::int32_t nvar, std::int32_t, FArrayView<const std::int32_t, 1> vectle, std::int32_t nequat,
            FArrayView<const std::int32_t, 1> shockc, std::int32_t tshlis, std::int32_t mmaxli,
            FArrayView<const std::int32_t, 1> shockl, std::int32_t, FArrayView<const float, 1> shock, bool anytot,
            bool anyivc, bool shinic, FArrayView<const std::int32_t, 1>, std::int32_t,
            FArrayView<const std::int32_t, 1>, std::int32_t, FArrayView<float, 1> a, std::int32_t,
            FArrayView<const std::int32_t, 1> irn, std::int32_t, FArrayView<const std::int32_t, 1> colptr,
            bool tconrh, std::int32_t, std::int32_t, std::int32_t, bool, std::int32_t, FArrayView<float, 1> sbtcol,
            std::int32_t& nshuse, std::int32_t, FArrayView<std::int32_t, 1> nshcol, FArrayView<std::int32_t, 1>,
            std::int32_t& numrhs, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQCIRH");
  nshuse = 0;
  numrhs = 0;
  // Both counts are already zero here, so a refused call still returns defined values.
  if (anyivc || (anytot && tconrh)) {
    errmes = "E-Right-hand-side columns on a unit not available";
    termination::error_stop("WQCIRH", errmes.view(), termination::prog_err_id);
    return;
  }
  if (anytot)
    for (std::int32_t r = 1; r <= nequat; ++r) sbtcol(r) = 0.0f;
  std::int32_t base = 0, nlistu = 0;
  for (std::int32_t k = 1; k <= nvar; ++k) {
    if (shockc(k) > 0) {
      // nshcol(j): position of component j among the variable's shocked components, 0 when not shocked.
      cntpos(vectle(k), shockc(k), mmaxli, tshlis, shockl, nlistu, nshcol, errmes);
      for (std::int32_t j = 1; j <= vectle(k); ++j) {
        if (nshcol(j) <= 0) continue;
        const float s = shock(nshuse + nshcol(j));
        // The end of a column is the start of the next, so colptr needs one entry past the last
        // column.
        for (std::int32_t p = colptr(base + j); p < colptr(base + j + 1); ++p) {
          const float v = a(p) * s;
          if (shinic) a(p) = v;
          if (anytot) sbtcol(irn(p)) = sbtcol(irn(p)) + v;
        }
      }
    }
    // Unshocked variables must advance base too, since their columns still take up places in
    // colptr.
    base += vectle(k);
    nshuse += shockc(k);
  }
}
