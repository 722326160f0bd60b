// mc13d: Tarjan's depth-first search for strongly connected components with explicit stacks.
#include "lu/mc13d.hpp"

#include <algorithm>

void mc13d(std::int32_t n,
           FArrayView<const std::int32_t, 1> icn,
           std::int32_t licn,
           FArrayView<const std::int32_t, 1> ip,
           FArrayView<const std::int32_t, 1> lenr,
           FArrayView<std::int32_t, 1> ior,
           FArrayView<std::int32_t, 1> ib,
           std::int32_t& num,
           FArrayView<std::int32_t, 2> iw) {
  if (n <= 0) {
    num = 0;
    return;
  }
  auto column = [&](std::int32_t j) { return FArrayView<std::int32_t, 1>(&iw(1, j), {FBounds{1, n}}); };
  mc13e(n, icn, licn, ip, lenr, ior, ib, num, column(1), column(2), column(3));
}

void mc13e(std::int32_t n,
           FArrayView<const std::int32_t, 1> icn,
           std::int32_t /*licn*/,
           FArrayView<const std::int32_t, 1> ip,
           FArrayView<const std::int32_t, 1> lenr,
           FArrayView<std::int32_t, 1> ior,
           FArrayView<std::int32_t, 1> ib,
           std::int32_t& num,
           FArrayView<std::int32_t, 1> lowl,
           FArrayView<std::int32_t, 1> numb,
           FArrayView<std::int32_t, 1> prev) {
  num = 0;
  if (n <= 0) return;
  FArrayView<std::int32_t, 1> arp = ior;  // unsearched edges of each node, less one
  for (std::int32_t j = 1; j <= n; ++j) {
    numb(j) = 0;
    arp(j) = lenr(j) - 1;
  }
  std::int32_t icnt = 0;  // nodes placed

  for (std::int32_t isn = 1; isn <= n && icnt < n; ++isn) {
    if (numb(isn) != 0) continue;
    std::int32_t iv = isn;
    std::int32_t ist = 1;  // stack size; the node at stack position k is ib(n+1-k)
    lowl(iv) = 1;
    numb(iv) = 1;
    ib(n) = iv;
    for (std::int32_t turn = 1; turn <= 2 * n - 1; ++turn) {
      if (arp(iv) >= 0) {
        const std::int32_t end = ip(iv) + lenr(iv) - 1;
        bool pushed = false;
        for (std::int32_t ii = end - arp(iv); ii <= end; ++ii) {
          const std::int32_t w = icn(ii);
          if (numb(w) == 0) {
            arp(iv) = end - ii - 1;
            prev(w) = iv;
            iv = w;
            ++ist;
            lowl(iv) = ist;
            numb(iv) = ist;
            ib(n + 1 - ist) = iv;
            pushed = true;
            break;
          }
          lowl(iv) = std::min(lowl(iv), lowl(w));
        }
        if (pushed) continue;
        arp(iv) = -1;
      }
      if (lowl(iv) >= numb(iv)) {
        // iv is the root of a block: pop it and everything above it.
        ++num;
        const std::int32_t first = icnt + 1;
        std::int32_t stp = n + 1 - ist;
        for (; stp <= n; ++stp) {
          const std::int32_t w = ib(stp);
          lowl(w) = n + 1;
          ++icnt;
          numb(w) = icnt;
          if (w == iv) break;
        }
        ist = n - stp;
        ib(num) = first;
        if (ist == 0) break;  // this start node's search is complete
      }
      const std::int32_t w = iv;
      iv = prev(iv);
      lowl(iv) = std::min(lowl(iv), lowl(w));
    }
  }
  for (std::int32_t i = 1; i <= n; ++i) ior(numb(i)) = i;
}
