// Solve with the factors of the older sparse LU family, forward and backward block by block, both directions.
#include "lu/ma28c.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lu/lu_work.hpp"
#include "lu/ma28_records.hpp"

// Solves with a matrix held as factored diagonal blocks plus an optional off-diagonal part, using
// w as the vector in pivot order. ma28c hands the columns of ikeep and the limits in ma28g to
// ma30c, which permutes x into w, sweeps over the blocks and permutes w back into x. The plain
// system takes the blocks from first to last, the transposed one from last to first. Components at
// singular positions become zero, and their largest modulus passes through ma30h to ma28f.
void ma30c(std::int32_t n, FArrayView<std::int32_t, 1> icn, FArrayView<float, 1> a, std::int32_t /*licn*/,
           FArrayView<std::int32_t, 1> lenr, FArrayView<std::int32_t, 1> lenrl, FArrayView<std::int32_t, 1> lenoff,
           FArrayView<std::int32_t, 1> idisp, FArrayView<std::int32_t, 1> ip, FArrayView<std::int32_t, 1> iq,
           FArrayView<float, 1> x, FArrayView<float, 1> w, std::int32_t mtype) {
  float resid = 0.0f;
  ma30h.resid = 0.0f;
  if (n < 1) return;
  const bool off = lenoff(1) >= 0;
  if (mtype == 1) {
    // A negative ip(i) marks the last row of a block. The final block comes in unmarked, so its
    // sign is set for the sweep and taken back afterwards; a return in between would leave ip
    // changed for the next solve.
    ip(n) = -ip(n);
    for (std::int32_t i = 1; i <= n; ++i) w(i) = x(std::abs(ip(i)));
    std::int32_t koff = 1;
    std::int32_t kfac = idisp(1);
    std::int32_t first = 1;
    for (std::int32_t i = 1; i <= n; ++i) {
      float wi = w(i);
      if (off) {
        for (std::int32_t k = koff; k < koff + lenoff(i); ++k) wi -= a(k) * w(icn(k));
        koff += lenoff(i);
      }
      // The multipliers are stored negated, hence the plus sign here, while the off-diagonal
      // entries keep their own sign and are subtracted.
      for (std::int32_t k = kfac; k < kfac + lenrl(i); ++k) wi += a(k) * w(icn(k));
      w(i) = wi;
      kfac += lenr(i);
      if (ip(i) >= 0) continue;
      // Back substitution over the block first .. i.
      std::int32_t kend = kfac - 1;
      std::int32_t r = i;
      for (; r >= first && iq(r) <= 0; --r) {
        resid = std::max(resid, std::fabs(w(r)));
        w(r) = 0.0f;
        kend -= lenr(r);
      }
      for (; r >= first; --r) {
        const std::int32_t kstart = kend - lenr(r) + 1;
        // A row holds its multipliers, then the pivot, then the rest of U. With kstart 20, lenrl 2
        // and lenr 5 the pivot is at 22 and the U entries are at 23 and 24.
        const std::int32_t kpiv = kstart + lenrl(r);
        float wr = w(r);
        for (std::int32_t k = kpiv + 1; k <= kend; ++k) wr -= a(k) * w(icn(k));
        w(r) = wr / a(kpiv);
        kend = kstart - 1;
      }
      first = i + 1;
    }
    ip(n) = -ip(n);
    for (std::int32_t i = 1; i <= n; ++i) x(std::abs(iq(i))) = w(i);
  } else {
    for (std::int32_t i = 1; i <= n; ++i) w(i) = x(std::abs(iq(i)));
    std::int32_t kfac_end = idisp(2);    // last position of the factor rows still to be taken
    std::int32_t koff_end = idisp(1) - 1;  // likewise for the off-diagonal part
    std::int32_t last = n;
    while (last >= 1) {
      std::int32_t first = last;
      while (first > 1 && ip(first - 1) >= 0) --first;
      std::int32_t blen = 0;
      for (std::int32_t r = first; r <= last; ++r) blen += lenr(r);
      const std::int32_t kblock = kfac_end - blen + 1;
      // Forward through the block with U^T.
      std::int32_t k1 = kblock;
      for (std::int32_t r = first; r <= last; ++r) {
        const std::int32_t kstart = k1;
        k1 += lenr(r);
        if (w(r) == 0.0f) continue;
        // The first singular position with a nonzero component ends the forward sweep: everything
        // from there to the end of the block is discarded.
        if (iq(r) < 0) {
          for (std::int32_t t = r; t <= last; ++t) {
            resid = std::max(resid, std::fabs(w(t)));
            w(t) = 0.0f;
          }
          break;
        }
        const std::int32_t kpiv = kstart + lenrl(r);
        const float wr = w(r) / a(kpiv);
        w(r) = wr;
        for (std::int32_t k = kpiv + 1; k < kstart + lenr(r); ++k) w(icn(k)) = w(icn(k)) - a(k) * wr;
      }
      // Backward through the block with L^T and the off-diagonal part.
      std::int32_t k2 = kfac_end;
      for (std::int32_t r = last; r >= first; --r) {
        const std::int32_t kstart = k2 - lenr(r) + 1;
        k2 = kstart - 1;
        const float wr = w(r);
        for (std::int32_t k = kstart; k < kstart + lenrl(r); ++k) w(icn(k)) = w(icn(k)) + a(k) * wr;
        if (off) {
          const std::int32_t ostart = koff_end - lenoff(r) + 1;
          // The transposed off-diagonal entries carry w(r) into blocks still to be taken. This
          // works because r runs downwards, so w(r) has already received its updates from the
          // later rows.
          for (std::int32_t k = ostart; k <= koff_end; ++k) w(icn(k)) = w(icn(k)) - a(k) * wr;
          koff_end = ostart - 1;
        }
      }
      kfac_end = kblock - 1;
      last = first - 1;
    }
    for (std::int32_t i = 1; i <= n; ++i) x(std::abs(ip(i))) = w(i);
  }
  if (resid > 0.0f) ma30h.resid = resid;
}

void ma28c(std::int32_t n, FArrayView<float, 1> a, std::int32_t licn, FArrayView<std::int32_t, 1> icn,
           FArrayView<std::int32_t, 2> ikeep, FArrayView<float, 1> rhs, FArrayView<float, 1> w, std::int32_t mtype) {
  using lu_work::column;
  FArrayView<std::int32_t, 1> idisp(ma28g.idisp, {FBounds{1, 2}});
  ma30c(n, icn, a, licn, column(ikeep, 1), column(ikeep, 4), column(ikeep, 5), idisp, column(ikeep, 2),
        column(ikeep, 3), rhs, w, mtype);
  ma28f.resid = ma30h.resid;
}
