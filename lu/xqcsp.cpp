// xqcsp: debug comparison of two sparse matrices held in column form.
#include "lu/xqcsp.hpp"

#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "lu/lu_lines.hpp"

// Looks up each nonzero entry of matrix 1 in the same column of matrix 2 and reports those that
// are absent or differ in value. The row numbers within a column need no particular order, because
// the column of matrix 2 is searched from its start each time. Differences are counted across
// columns and decide whether the run is stopped.
void xqcsp(std::int32_t nrow, std::int32_t, std::int32_t nz1, FArrayView<const float, 1> coef1,
           FArrayView<const std::int32_t, 1> row1, FArrayView<const std::int32_t, 1> colpt1, std::int32_t,
           std::int32_t nz2, FArrayView<const float, 1> coef2, FArrayView<const std::int32_t, 1> row2,
           FArrayView<const std::int32_t, 1> colpt2, ErrorText& errmes) {
  constexpr std::string_view me = "XQCSP";
  kq_callinfo::Frame frame(me);
  using lu_lines::say;
  auto stop = [&](std::string_view text) {
    errmes = text;
    termination::error_stop(me, errmes.view(), termination::prog_err_id);
  };
  if (nz1 < nz2) return stop("E-NZ problem");
  auto column_end = [&](FArrayView<const std::int32_t, 1> colpt, std::int32_t nz, std::int32_t j) {
    // The last column ends at nz, so colpt needs no element nrow + 1.
    return j < nrow ? colpt(j + 1) - 1 : nz;
  };
  int differences = 0;
  for (std::int32_t j = 1; j <= nrow; ++j) {
    for (std::int32_t k = colpt1(j); k <= column_end(colpt1, nz1, j); ++k) {
      const float v1 = coef1(k);
      if (v1 == 0.0f) continue;
      bool same = false, any = false;
      // The search goes on after a different value, as the row may be stored again further down
      // the column; each differing one met before a match is counted.
      for (std::int32_t q = colpt2(j); q <= column_end(colpt2, nz2, j) && !same; ++q) {
        if (row2(q) != row1(k)) continue;
        any = true;
        if (coef2(q) == v1) {
          same = true;
        } else {
          say("\\\\n Entry number ", std::to_string(k), " in matrix 1 has a different value  in matrix 2.\\\\n This entry is equal to ",
              lu_lines::re(v1), " in matrix 1 but to ", lu_lines::re(coef2(q)), " in matrix 2.");
          say(" This entry is in row ", std::to_string(row1(k)), " and column ", std::to_string(j), " of both matrices.");
          ++differences;
        }
      }
      if (!any) {
        say("\\\\n Entry number ", std::to_string(k), " in matrix 1 is not in matrix 2.\\\\n This entry is equal to ",
            lu_lines::re(v1), ".");
        say(" This entry is in row ", std::to_string(row1(k)), " and column ", std::to_string(j), " of matrix 1.");
        ++differences;
      }
      // Tested after each entry of matrix 1, which limits the output for very different matrices.
      if (differences >= 20) return stop("E-Matrices not equal");
    }
  }
  if (differences > 0) stop("E-Matrices not equal");
}
