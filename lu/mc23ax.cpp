// Block lower triangular split for the older sparse LU analyse, and the final permutation of its off-diagonal part.
#include "lu/mc23ax.hpp"

#include <algorithm>
#include <cstdlib>

#include "lu/lu_lines.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma28_records.hpp"
#include "lu/mc13d.hpp"
#include "lu/mc21a.hpp"

namespace {

// Packs the entries of positions ibeg .. idisp1-1 whose ICN is not 0 down towards ibeg; returns the first free
// position after them.
std::int32_t pack_front(FArrayView<std::int32_t, 1> icn, FArrayView<float, 1> a, std::int32_t ibeg,
                        std::int32_t idisp1) {
  std::int32_t to = ibeg;
  for (std::int32_t k = ibeg; k < idisp1; ++k) {
    if (icn(k) == 0) continue;
    icn(to) = icn(k);
    a(to) = a(k);
    ++to;
  }
  return to;
}

}  // namespace

void mc23ax(std::int32_t n, FArrayView<std::int32_t, 1> icn, FArrayView<float, 1> a, std::int32_t licn,
            FArrayView<std::int32_t, 1> lenr, FArrayView<std::int32_t, 1> idisp, FArrayView<std::int32_t, 1> ip,
            FArrayView<std::int32_t, 1> iq, FArrayView<std::int32_t, 1> lenoff, FArrayView<std::int32_t, 2> iw,
            FArrayView<std::int32_t, 2> iw1, ErrorText& /*errmes*/) {
  using lu_work::as_const;
  using lu_work::column;
  auto s = column(iw1, 1);  // row starts in input order

  for (std::int32_t i = 1; i <= n; ++i) lenoff(i) = lenr(i);
  s(1) = 1;
  for (std::int32_t i = 1; i < n; ++i) s(i + 1) = s(i) + lenr(i);
  idisp(1) = s(n) + lenr(n);
  const std::int32_t nz = idisp(1) - 1;

  std::int32_t numnz = 0;
  mc21a(n, as_const(icn), licn, as_const(s), as_const(lenr), ip, numnz, lu_work::columns(iw, 1, 4));
  mc23b.numnz = numnz;
  if (numnz != n && mc23b.abort) {
    lu_lines::say("Error return from MC23A since  MATRIX IS STRUCTURALLY SINGULAR, RANK = ", lu_lines::iw(numnz, 6));
    idisp(1) = -1;
    return;
  }

  // The row-permuted pattern, entries left where they are.
  auto s2 = column(iw1, 2);
  for (std::int32_t i = 1; i <= n; ++i) {
    s2(i) = s(ip(i));
    lenr(i) = lenoff(ip(i));
  }
  auto ib = column(iw, 4);
  std::int32_t num = 0;
  mc13d(n, as_const(icn), licn, as_const(s2), as_const(lenr), iq, ib, num, lu_work::columns(iw, 1, 3));
  mc23b.num = num;

  if (num == 1) {
    for (std::int32_t i = 1; i <= n; ++i) {
      ip(i) = i;
      iq(i) = i;
      lenr(i) = lenoff(i);
    }
    lenoff(1) = -1;
    idisp(1) = 1;
    idisp(2) = licn - nz + 1;
    // Move all entries to the end, in their order (from the last, since the ranges may overlap).
    for (std::int32_t k = nz; k >= 1; --k) {
      a(licn - nz + k) = a(k);
      icn(licn - nz + k) = icn(k);
    }
    mc23b.large = n;
    return;
  }

  // Rows: first the transversal, then the symmetric block order.
  auto tmp = column(iw, 1);
  for (std::int32_t i = 1; i <= n; ++i) tmp(i) = ip(iq(i));
  for (std::int32_t i = 1; i <= n; ++i) ip(i) = tmp(i);
  auto newcol = column(iw, 2);  // new position of each input column, left by the block search

  std::int32_t jnpos = licn + 1;
  std::int32_t ibeg = licn + 1;
  std::int32_t large = 0;
  for (std::int32_t b = num; b >= 1; --b) {
    const std::int32_t first = ib(b);
    const std::int32_t last = b == num ? n : ib(b + 1) - 1;
    large = std::max(large, last - first + 1);
    for (std::int32_t ii = last; ii >= first; --ii) {
      const std::int32_t r = ip(ii);
      const std::int32_t leni = lenoff(r);
      if (jnpos - idisp(1) < leni) {
        bool fits = false;
        if (ibeg < idisp(1)) {
          idisp(1) = pack_front(icn, a, ibeg, idisp(1));
          if (jnpos - idisp(1) >= leni) {
            fits = true;
            ibeg = licn + 1;
            s(1) = 1;
            for (std::int32_t i = 1; i < n; ++i) s(i + 1) = s(i) + lenoff(i);
          }
        }
        if (!fits) {
          lu_lines::say("Error return from MC23A since  LICN NOT BIG ENOUGH INCREASE BY ", lu_lines::iw(n, 6));
          idisp(1) = -2;
          return;
        }
      }
      std::int32_t moved = 0;
      const std::int32_t start = s(r);
      for (std::int32_t p = start + leni - 1; p >= start; --p) {
        const std::int32_t c = newcol(icn(p));
        if (c < first) continue;
        --jnpos;
        a(jnpos) = a(p);
        icn(jnpos) = c;
        icn(p) = 0;
        ibeg = std::min(ibeg, p);
        ++moved;
      }
      lenoff(r) = leni - moved;
      lenr(ii) = moved;
    }
    ip(last) = -ip(last);
  }
  ip(n) = std::abs(ip(n));
  idisp(2) = jnpos;
  mc23b.large = large;
  if (ibeg <= licn) idisp(1) = pack_front(icn, a, ibeg, idisp(1));
}

void mc22a(std::int32_t n, FArrayView<std::int32_t, 1> icn, FArrayView<float, 1> a, std::int32_t nz,
           FArrayView<std::int32_t, 1> lenrow, FArrayView<std::int32_t, 1> ip, FArrayView<std::int32_t, 1> iq,
           FArrayView<std::int32_t, 2> iw, FArrayView<std::int32_t, 1> iw1) {
  if (nz <= 0 || n <= 0) return;
  // Old and new start of every input row, then the destination of every entry.
  std::int32_t s = 1;
  for (std::int32_t r = 1; r <= n; ++r) {
    iw(r, 1) = s;
    s += lenrow(r);
  }
  s = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t r = std::abs(ip(i));
    iw(r, 2) = s;
    s += lenrow(r);
  }
  for (std::int32_t r = 1; r <= n; ++r)
    for (std::int32_t t = 0; t < lenrow(r); ++t) iw1(iw(r, 1) + t) = iw(r, 2) + t;
  // Move the entries along the cycles of the destinations; a moved entry's destination becomes 0.
  for (std::int32_t k = 1; k <= nz; ++k) {
    if (iw1(k) == 0) continue;
    float av = a(k);
    std::int32_t iv = icn(k);
    std::int32_t to = iw1(k);
    iw1(k) = 0;
    while (to != k) {
      std::swap(av, a(to));
      std::swap(iv, icn(to));
      const std::int32_t next = iw1(to);
      iw1(to) = 0;
      to = next;
    }
    a(k) = av;
    icn(k) = iv;
  }
  for (std::int32_t i = 1; i <= n; ++i) iw(i, 1) = lenrow(std::abs(ip(i)));
  for (std::int32_t i = 1; i <= n; ++i) lenrow(i) = iw(i, 1);
  for (std::int32_t k = 1; k <= n; ++k) iw(std::abs(iq(k)), 2) = k;
  for (std::int32_t k = 1; k <= nz; ++k) icn(k) = iw(icn(k), 2);
}
