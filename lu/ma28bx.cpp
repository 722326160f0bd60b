// Refactorize of the older sparse LU family: new values into the analysed pattern, elimination with known pivots.
#include "lu/ma28bx.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lu/lu_lines.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma28ax.hpp"

using lu_lines::i0;
using lu_lines::say;

// Repeats a factorization for new values without searching for pivots. ma28bx checks the input,
// lets ma28dx move the values to their places in the stored pattern, then lets ma30bx eliminate
// row by row in the same storage. All of it rests on icn, ikeep and ma28g.idisp being just as
// ma28ax left them. While values are being placed, the sign of icn marks filled positions, and it
// is restored before the elimination reads icn as plain column numbers.
void ma28dx(std::int32_t n, FArrayView<float, 1> a, std::int32_t /*licn*/, FArrayView<std::int32_t, 1> ivect,
            FArrayView<std::int32_t, 1> jvect, std::int32_t nz, FArrayView<std::int32_t, 1> icn,
            FArrayView<std::int32_t, 1> lenr, FArrayView<std::int32_t, 1> lenrl, FArrayView<std::int32_t, 1> lenoff,
            FArrayView<std::int32_t, 1> ip, FArrayView<std::int32_t, 1> iq, FArrayView<std::int32_t, 2> iw1,
            FArrayView<std::int32_t, 2> iw, float& w1, std::int32_t& iflag) {
  const std::int32_t idisp1 = ma28g.idisp[0];
  const std::int32_t idisp2 = ma28g.idisp[1];
  iflag = 0;
  w1 = 0.0f;
  // A negative ip(i) closes a block at position i. With ip = (2, -3, 1), row 2 gets position 1,
  // row 3 position 2 and row 1 position 3, and the block numbers are 1, 1, 2.
  std::int32_t block = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    iw1(std::abs(ip(i)), 1) = i;
    iw1(std::abs(iq(i)), 2) = i;
    iw1(i, 3) = block;
    if (ip(i) < 0) ++block;
  }
  const bool off = lenoff(1) >= 0;
  if (off) {
    iw(1, 1) = 1;
    for (std::int32_t i = 1; i < n; ++i) iw(i + 1, 1) = iw(i, 1) + lenoff(i);
  }
  iw(1, 2) = idisp1;
  for (std::int32_t i = 1; i < n; ++i) iw(i + 1, 2) = iw(i, 2) + lenr(i);

  // The position of entry (i, j) in the pattern; 0 after writing the line that says why there is none.
  auto find = [&](std::int32_t k, float v, std::int32_t i, std::int32_t j) -> std::int32_t {
    if (i < 1 || i > n || j < 1 || j > n) {
      say("\\\\n Element ", i0(k), " with value ", lu_lines::re(v), " has");
      say("  indices ", i0(i), ", ", i0(j), " which are out of range.");
      iflag = -12;
      return 0;
    }
    const std::int32_t inew = iw1(i, 1);
    const std::int32_t jnew = iw1(j, 2);
    const std::int32_t bi = iw1(inew, 3);
    const std::int32_t bj = iw1(jnew, 3);
    // The form is block lower triangular, so an entry in a later column block than its row block
    // has no place.
    if (bi < bj) {
      say("\\\\n (Is nonzero ", i0(i), ", ", i0(j), " in zero off-diagonal block.)");
      iflag = -13;
      return 0;
    }
    if (bi > bj) {
      if (off)
        for (std::int32_t p = iw(inew, 1); p < iw(inew, 1) + lenoff(inew); ++p)
          if (std::abs(icn(p)) == jnew) return p;
    } else if (jnew >= inew) {
      const std::int32_t s = iw(inew, 2);
      for (std::int32_t p = s + lenrl(inew); p < s + lenr(inew); ++p)
        if (std::abs(icn(p)) == jnew) return p;
    } else {
      // Halving needs the multipliers of a row in ascending column order; the U part above is
      // scanned and needs no order. Moduli are compared because filled positions carry a minus
      // sign.
      std::int32_t lo = iw(inew, 2);
      std::int32_t hi = lo + lenrl(inew) - 1;
      for (std::int32_t probe = 0; probe <= n && lo <= hi; ++probe) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const std::int32_t c = std::abs(icn(mid));
        if (c == jnew) return mid;
        if (c < jnew)
          lo = mid + 1;
        else
          hi = mid - 1;
      }
    }
    say("\\\\n (Element ", i0(i), ", ", i0(j), " was not in L/U pattern.)");
    iflag = -13;
    return 0;
  };

  for (std::int32_t k = 1; k <= nz && iflag >= 0; ++k) {
    // A marked position within the pattern was filled by an earlier chain, which also took along
    // the input value that stood there.
    if (k <= idisp2 && icn(k) < 0) continue;
    std::int32_t from = k;
    float v = a(k);
    std::int32_t i = ivect(k);
    std::int32_t j = jvect(k);
    // Input and factors share A, so storing a value may hit one not yet read; that one is lifted
    // out and placed next. If entry 1 belongs at 4, entry 4 at 2 and entry 2 at 1, one chain
    // places all three and ends at 1, which is not beyond k.
    for (std::int32_t moves = 0; moves <= nz; ++moves) {
      const std::int32_t p = find(from, v, i, j);
      if (p == 0) break;
      // A filled target means a repeated index pair. N+1 cannot be mistaken for a row number and,
      // not being negative, lets the loop go on.
      if (icn(p) < 0) {
        a(p) = a(p) + v;
        iflag = n + 1;
        break;
      }
      if (p <= nz && p > k) {
        const float vn = a(p);
        const std::int32_t in = ivect(p);
        const std::int32_t jn = jvect(p);
        a(p) = v;
        icn(p) = -icn(p);
        from = p;
        v = vn;
        i = in;
        j = jn;
        continue;
      }
      a(p) = v;
      icn(p) = -icn(p);
      break;
    }
  }

  // This pass also runs after an error, so the signs of icn are restored in every case. Duplicates
  // enter w1 as their sum.
  for (std::int32_t p = 1; p <= idisp2; ++p) {
    if (icn(p) < 0) {
      icn(p) = -icn(p);
      w1 = std::max(w1, std::fabs(a(p)));
    } else {
      // Unmarked positions are fill-in or got no new value; they may still hold old factors or
      // moved input, which would spoil the elimination.
      a(p) = 0.0f;
    }
  }
}

// Each row is spread into the dense work row w, reduced by the earlier rows named by its
// multipliers, and gathered back. w must be all zero between rows, which the gathering loop
// ensures.
void ma30bx(std::int32_t n, FArrayView<std::int32_t, 1> icn, FArrayView<float, 1> a, std::int32_t /*licn*/,
            FArrayView<std::int32_t, 1> lenr, FArrayView<std::int32_t, 1> lenrl, FArrayView<std::int32_t, 1> idisp,
            FArrayView<std::int32_t, 1> ip, FArrayView<std::int32_t, 1> iq, FArrayView<float, 1> w,
            FArrayView<std::int32_t, 1> iw, std::int32_t& iflag) {
  const float eps = ma30g.eps;
  float rmin = eps;
  const bool lbig = ma30i.lbig;
  float big = ma30i.big;
  iflag = 0;
  ma30g.rmin = rmin;
  if (n < 1) {
    iw(1) = idisp(1);
    return;
  }
  for (std::int32_t i = 1; i <= n; ++i) w(i) = 0.0f;
  iw(1) = idisp(1);
  for (std::int32_t i = 1; i < n; ++i) iw(i + 1) = iw(i) + lenr(i);

  auto stop = [&](std::int32_t i) {
    say("\\\\n (Cannot reuse pivots - singularity detected by MA30B in row ", i0(i), ".)");
    iflag = -i;
    if (lbig) ma30i.big = big;
    ma30g.rmin = rmin;
  };

  std::int32_t stretch = 0;  // first row of the singular stretch of the current block, 0 when none
  std::int32_t block_first = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t s = iw(i);
    const std::int32_t e = s + lenr(i) - 1;
    if (lenrl(i) > 0) {
      for (std::int32_t k = s; k <= e; ++k) w(icn(k)) = a(k);
      // Columns must ascend, so that w(j) has received its updates before it is divided. With 6 in
      // column j and pivot 3, m is 2 and -2 is stored; an entry 4 in the pivot row then adds -8.
      for (std::int32_t k = s; k < s + lenrl(i); ++k) {
        const std::int32_t j = icn(k);
        const std::int32_t pj = iw(j) + lenrl(j);
        const float m = w(j) / a(pj);
        w(j) = -m;
        if (lbig) big = std::max(big, std::fabs(m));
        for (std::int32_t q = pj + 1; q < iw(j) + lenr(j); ++q) {
          const std::int32_t c = icn(q);
          w(c) = w(c) + a(q) * (-m);
          if (lbig) big = std::max(big, std::fabs(w(c)));
        }
      }
      for (std::int32_t k = s; k <= e; ++k) {
        a(k) = w(icn(k));
        w(icn(k)) = 0.0f;
      }
    }
    const bool has_pivot = lenr(i) > lenrl(i);
    const std::int32_t kp = s + lenrl(i);
    // A non-positive iq(i) marks a position without a usable pivot in the analyse. The old order
    // holds only if the row is still zero from the start of the stretch on; a nonzero there would
    // call for new pivots.
    if (iq(i) <= 0) {
      if (stretch == 0) stretch = i;
      bool ok = !has_pivot || a(kp) == 0.0f;
      for (std::int32_t k = s; k <= e && ok; ++k)
        if (icn(k) >= stretch && a(k) != 0.0f) ok = false;
      if (!ok) {
        stop(i);
        return;
      }
      // A temporary 1 lets later rows of the block divide by this pivot; the end of the block sets
      // it back to zero.
      if (has_pivot) a(kp) = 1.0f;
    } else {
      if (!has_pivot || a(kp) == 0.0f) {
        stop(i);
        return;
      }
      // No ratio exceeds 1, so an eps above 1 turns the test off. As rmin starts at eps and only
      // falls, ratios 5e-5 in row 3 and 2e-5 in row 7 under eps 1e-4 leave iflag 7.
      if (eps <= 1.0f) {
        float amax = 0.0f;
        for (std::int32_t k = kp; k <= e; ++k) amax = std::max(amax, std::fabs(a(k)));
        const float ratio = std::fabs(a(kp)) / amax;
        if (ratio < rmin) {
          rmin = ratio;
          iflag = i;
        }
      }
    }
    if (ip(i) < 0 || i == n) {
      if (stretch != 0)
        for (std::int32_t r = std::max(stretch, block_first); r <= i; ++r)
          if (iq(r) <= 0 && lenr(r) > lenrl(r)) a(iw(r) + lenrl(r)) = 0.0f;
      stretch = 0;
      block_first = i + 1;
    }
  }
  if (lbig) ma30i.big = big;
  ma30g.rmin = rmin;
}

void ma28bx(std::int32_t n, std::int32_t nz, FArrayView<float, 1> a, std::int32_t licn,
            FArrayView<std::int32_t, 1> ivect, FArrayView<std::int32_t, 1> jvect, FArrayView<std::int32_t, 1> icn,
            FArrayView<std::int32_t, 2> ikeep, FArrayView<std::int32_t, 2> iw, FArrayView<float, 1> w,
            std::int32_t& iflag, ErrorText& /*errmes*/) {
  using lu_work::column;
  using lu_work::columns;
  // Dropped entries leave gaps in the pattern. An update falling into such a gap would stay in w,
  // where the gathering loop does not clear it, and leak into later rows.
  if (ma28h.ndrop != 0) {
    iflag = -15;
    say("\\\\n Error return from MA28B with IFLAG ", i0(iflag), ".\\\\n ", i0(ma28h.ndrop),
        " entries dropped from structure by MA28A.");
    return;
  }
  iflag = 0;
  ma30g.eps = ma28f.eps;
  ma30e.lp = ma28e.mp;
  if (n <= 0) {
    iflag = -11;
    return;
  }
  if (nz <= 0) {
    iflag = -10;
    return;
  }
  if (licn < nz) {
    iflag = -9;
    return;
  }
  float w1 = 0.0f;
  ma28dx(n, a, licn, ivect, jvect, nz, icn, column(ikeep, 1), column(ikeep, 4), column(ikeep, 5), column(ikeep, 2),
         column(ikeep, 3), columns(iw, 3, 3), columns(iw, 1, 2), w1, iflag);
  w(1) = w1;
  ma28h.themax = w1;
  if (ma28h.lbig) ma30i.big = w1;
  if (iflag < 0) return;
  // Kept aside because ma30bx starts by setting iflag to 0.
  const std::int32_t idflag = iflag;
  FArrayView<std::int32_t, 1> idisp(ma28g.idisp, {FBounds{1, 2}});
  ma30bx(n, icn, a, licn, column(ikeep, 1), column(ikeep, 4), idisp, column(ikeep, 2), column(ikeep, 3), w,
         column(iw, 1), iflag);
  if (ma28h.lbig) ma28h.big = ma30i.big;
  ma28f.rmin = ma30g.rmin;
  // The failing row number survives only in the printed message.
  if (iflag < 0) {
    iflag = -2;
    return;
  }
  if (ma28e.grow) {
    const std::int32_t d1 = ma28g.idisp[0];
    mc24a(n, lu_work::tail(icn, d1, licn - d1 + 1), lu_work::tail(a, d1, licn - d1 + 1), licn - d1 + 1,
          column(ikeep, 1), column(ikeep, 4), w);
    w(1) = w(1) + w1;
    if (n > 1) w(2) = w1;
  }
  // Summed duplicates take precedence over a small-pivot row; ma28f.rmin still shows that ratio.
  if (idflag == n + 1 && iflag >= 0) iflag = -14;
}
