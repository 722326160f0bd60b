// mc20a: counting sort of sparse entries into column order, two passes, stable within each column.
#include "lu/mc20a.hpp"

#include <string>
#include <vector>

#include "base/output/termination.hpp"
#include "lu/lu_work.hpp"

// Counts each column's entries in jptr, derives first positions in myptr, then writes the saved
// values and row indices back in list order, which keeps the sort stable. jnum stays in input
// order, so afterwards it no longer matches a and inum.
void mc20a(std::int32_t nc, std::int32_t maxa, FArrayView<float, 1> a, FArrayView<std::int32_t, 1> inum,
           FArrayView<std::int32_t, 1> jptr, FArrayView<std::int32_t, 1> jnum, std::int32_t jdisp) {
  std::vector<float> mya = lu_work::work_vector<float>(maxa);
  std::vector<std::int32_t> myi = lu_work::work_vector<std::int32_t>(maxa);
  std::vector<std::int32_t> myptr = lu_work::work_vector<std::int32_t>(nc);
  std::vector<std::int32_t> tmp = lu_work::work_vector<std::int32_t>(nc);

  // A column number outside 1..NC would write outside the arrays: stop before anything moves.
  for (std::int32_t k = 1; k <= maxa; ++k) {
    // The sum is formed in 64 bits so that a large jdisp cannot overflow before the range test.
    const std::int64_t j = static_cast<std::int64_t>(jnum(k)) + jdisp;
    if (j < 1 || j > nc) {
      termination::error_stop("MC20A",
                              "E-Column " + std::to_string(j) + " of entry " + std::to_string(k) +
                                  " lies outside 1.." + std::to_string(nc),
                              termination::prog_err_id);
      return;
    }
  }

  for (std::int32_t j = 1; j <= nc; ++j) jptr(j) = 0;
  for (std::int32_t k = 1; k <= maxa; ++k) jptr(jnum(k) + jdisp) += 1;

  if (nc >= 1) myptr[0] = 1;
  for (std::int32_t j = 1; j <= nc - 1; ++j) myptr[j] = myptr[j - 1] + jptr(j);

  for (std::int32_t k = 1; k <= maxa; ++k) {
    mya[k - 1] = a(k);
    myi[k - 1] = inum(k);
  }
  // tmp counts the entries already placed per column. Columns 2, 1, 2 give starts 1 and 2, so the
  // entries go to positions 2, 1, 3.
  for (std::int32_t k = 1; k <= maxa; ++k) {
    const std::int32_t j = jnum(k) + jdisp;
    const std::int32_t p = myptr[j - 1] + tmp[j - 1];
    tmp[j - 1] += 1;
    inum(p) = myi[k - 1];
    a(p) = mya[k - 1];
  }

  // Counts become starts only now; an empty column gets the next column's start, or maxa + 1 at
  // the end.
  std::int32_t s = 1;
  for (std::int32_t j = 1; j <= nc; ++j) {
    const std::int32_t c = jptr(j);
    jptr(j) = s;
    s += c;
  }
}
