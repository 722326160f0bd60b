// Analyse of the older sparse LU family: checks, row sort, duplicates, block form, the kernel, growth estimate.
#include "lu/ma28ax.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lu/lu_lines.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma30ax.hpp"
#include "lu/mc20a.hpp"
#include "lu/mc23ax.hpp"

namespace {

// Turns an unordered list of entries into LU factors plus the permutations and lengths that a
// later refactorize or solve needs. ma28ax checks the input, sorts and packs it by rows in place,
// brings it to block form or shifts it to the end of the store, and hands it to the kernel ma30ax.
// Controls go in and statistics come out through the global records, so two analyses must not
// overlap. mc24a runs last, on finished factors, and ma28bx uses it too.
constexpr std::string_view kMa28a = " Error return from MA28A because    ";

}  // namespace

// W(j) collects the largest modulus in column j of U while the row sums of L are formed.
// Multipliers 0.5 and -0.25 in one row and a largest U entry of 4 give 0.75 * 4 = 3.
void mc24a(std::int32_t n, FArrayView<std::int32_t, 1> icn, FArrayView<float, 1> a, std::int32_t /*licn*/,
           FArrayView<std::int32_t, 1> lenr, FArrayView<std::int32_t, 1> lenrl, FArrayView<float, 1> w) {
  if (n < 1) {
    w(1) = 0.0f;
    return;
  }
  for (std::int32_t j = 2; j <= n; ++j) w(j) = 0.0f;
  float amaxl = 0.0f;
  std::int32_t j1 = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t j2 = j1 + lenr(i) - 1;
    float rowl = 0.0f;
    for (std::int32_t k = j1; k < j1 + lenrl(i); ++k) rowl += std::fabs(a(k));
    amaxl = std::max(amaxl, rowl);
    // Starting one past the multipliers skips the pivot.
    for (std::int32_t k = j1 + lenrl(i) + 1; k <= j2; ++k) {
      const std::int32_t j = icn(k);
      if (j >= 2) w(j) = std::max(w(j), std::fabs(a(k)));
    }
    j1 = j2 + 1;
  }
  float amaxu = 0.0f;
  for (std::int32_t j = 2; j <= n; ++j) amaxu = std::max(amaxu, w(j));
  w(1) = amaxl * amaxu;
}

void ma28ax(std::int32_t n, std::int32_t nz, FArrayView<float, 1> a, std::int32_t licn,
            FArrayView<std::int32_t, 1> irn, std::int32_t lirn, FArrayView<std::int32_t, 1> icn, float u,
            FArrayView<std::int32_t, 2> ikeep, FArrayView<std::int32_t, 2> iw, FArrayView<float, 1> w,
            std::int32_t& iflag, ErrorText& errmes) {
  using lu_lines::say;
  using lu_work::column;
  using lu_work::columns;
  // The copy is made on each call, before any check, so the kernel records follow the driver's
  // even when the input is refused.
  ma30i.tol = ma28h.tol;
  ma30i.nsrch = ma28h.nsrch;
  ma30i.lbig = ma28h.lbig;
  ma30e.abort1 = ma28f.abort1;
  mc23b.abort = ma28f.abort1;
  ma30e.abort2 = ma28f.abort2;
  ma30e.lp = ma28e.lp;
  mc23b.lp = ma28e.lp;
  iflag = 0;

  if (n < 1) {
    say(kMa28a, "N OUT OF RANGE = ", lu_lines::iw(n, 10));
    iflag = -8;
    return;
  }
  if (nz < 1) {
    say(kMa28a, "NZ NON POSITIVE = ", lu_lines::iw(nz, 10));
    iflag = -9;
    return;
  }
  if (licn < nz) {
    say(kMa28a, "LICN TOO SMALL = ", lu_lines::iw(licn, 10));
    iflag = -10;
    return;
  }
  if (lirn < nz) {
    say(kMa28a, "LIRN TOO SMALL = ", lu_lines::iw(lirn, 10));
    iflag = -11;
    return;
  }

  for (std::int32_t k = 1; k <= nz; ++k) {
    const std::int32_t i = irn(k);
    const std::int32_t j = icn(k);
    if (i >= 1 && i <= n && j >= 1 && j <= n) continue;
    // The heading appears only for the first bad entry; the loop goes on so that one run lists
    // them all.
    if (iflag != -12) say("\\\\n Error return from MA28A because indices found out of range.\\\\n");
    iflag = -12;
    say(" Element number ", lu_lines::i0(k), " with value ", lu_lines::re(a(k)), " is out of range with");
    say("  indices ", lu_lines::i0(i), " and ", lu_lines::i0(j), ".");
  }
  if (iflag == -12) return;

  // Rows in the role of the columns of the sort.
  auto rowstart = column(iw, 1);
  mc20a(n, nz, a, icn, rowstart, irn, 0);

  // Sum duplicates row by row, packing the entries down.
  auto lenrow = column(ikeep, 1);
  auto lastrow = column(ikeep, 2);
  auto place = column(ikeep, 3);
  for (std::int32_t j = 1; j <= n; ++j) lastrow(j) = 0;
  float themax = 0.0f;
  std::int32_t ndup = 0;
  std::int32_t to = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t first = rowstart(i);
    const std::int32_t last = i < n ? rowstart(i + 1) - 1 : nz;
    const std::int32_t start = to;
    for (std::int32_t k = first; k <= last; ++k) {
      const std::int32_t j = icn(k);
      const float v = a(k);
      themax = std::max(themax, std::fabs(v));
      // lastrow(j) equals i only if column j was already met in this row, so the marks need no
      // clearing between rows. Entries 2.0 and 1.5 at one position become a single 3.5 with ndup
      // 1. Writing in place works because to never runs ahead of k.
      if (lastrow(j) == i) {
        say("\\\\n Duplicate element in position ", lu_lines::i0(i), ", ", lu_lines::i0(j), " with value ",
            lu_lines::re(v), ".");
        const std::int32_t p = place(j);
        a(p) = a(p) + v;
        themax = std::max(themax, std::fabs(a(p)));
        ++ndup;
        continue;
      }
      lastrow(j) = i;
      place(j) = to;
      a(to) = v;
      icn(to) = j;
      ++to;
    }
    lenrow(i) = to - start;
  }
  ma28h.themax = themax;
  const std::int32_t nzs = nz - ndup;

  auto& idisp_rec = ma28g.idisp;
  // The view lies over the record itself, so the positions set here are those ma28bx later reads.
  FArrayView<std::int32_t, 1> idisp(idisp_rec, {FBounds{1, 2}});
  if (ma28e.lblock) {
    mc23ax(n, icn, a, licn, lenrow, idisp, column(ikeep, 2), column(ikeep, 3), column(ikeep, 5),
           columns(iw, 3, 5), columns(iw, 1, 2), errmes);
    if (idisp(1) <= 0) {
      iflag = idisp(1) == -1 ? -1 : -7;
      say(kMa28a, "ERROR RETURN FROM MC23A/AD");
      return;
    }
  } else {
    // Moving to the end frees the front for the factors. The copy runs backwards because the
    // ranges can overlap: with licn 10 and nzs 6, entry 1 goes to 5, which must have moved to 9
    // before.
    for (std::int32_t k = nzs; k >= 1; --k) {
      a(licn - nzs + k) = a(k);
      icn(licn - nzs + k) = icn(k);
    }
    idisp(1) = 1;
    idisp(2) = licn - nzs + 1;
    for (std::int32_t i = 1; i <= n; ++i) {
      ikeep(i, 2) = i;
      ikeep(i, 3) = i;
    }
    // A negative first LENOFF tells ma28dx that there are no off-diagonal blocks.
    ikeep(1, 5) = -1;
  }

  if (ma28h.lbig) ma30i.big = themax;
  float ucopy = u;
  // The lists take three more work columns; otherwise column 1 fills those arguments too and
  // column 6 replaces column 8.
  const bool lists = n < ma28h.nsrch;
  ma30ax(n, icn, a, licn, column(ikeep, 1), column(ikeep, 4), idisp, column(ikeep, 2), column(ikeep, 3), irn, lirn,
         column(iw, 2), column(iw, 3), column(iw, 4), column(iw, 5), lists ? column(iw, 6) : column(iw, 1),
         lists ? column(iw, 7) : column(iw, 1), lists ? column(iw, 8) : column(iw, 6), column(iw, 1), ucopy, iflag,
         errmes);

  // Copied before the error test, so a failed run still reports its storage needs. The floor is
  // the raw nz, duplicates included, as the entry checks require.
  ma28f.minirn = std::max(nz, ma30f.minirn);
  ma28f.minicn = std::max(nz, ma30f.minicn);
  ma28f.irncp = ma30f.irncp;
  ma28f.icncp = ma30f.icncp;
  ma28f.irank = ma30f.irank;
  ma28h.ndrop = ma30i.ndrop;
  if (ma28h.lbig) ma28h.big = ma30i.big;
  if (iflag < 0) {
    say(kMa28a, "ERROR RETURN FROM MA30A/AD");
    return;
  }

  if (idisp(1) > 1)
    mc22a(n, icn, a, idisp(1) - 1, column(ikeep, 5), column(ikeep, 2), column(ikeep, 3), columns(iw, 1, 2), irn);

  if (ma28e.grow) {
    mc24a(n, lu_work::tail(icn, idisp(1), licn - idisp(1) + 1), lu_work::tail(a, idisp(1), licn - idisp(1) + 1),
          licn - idisp(1) + 1, column(ikeep, 1), column(ikeep, 4), w);
    w(1) = w(1) + themax;
    if (n > 1) w(2) = themax;
  }
  // Set last, since -14 means success though negative; it also replaces a singular result of 1 or
  // 2, leaving ma28f.irank to tell the rank.
  if (iflag >= 0 && ndup > 0) iflag = -14;
}
