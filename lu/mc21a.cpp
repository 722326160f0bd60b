// mc21a: maximum transversal by depth-first search with look-ahead, then completion to a full permutation.
#include "lu/mc21a.hpp"

namespace {

// Column j of a work array iw(n, k) as a vector of length n.
FArrayView<std::int32_t, 1> work_column(FArrayView<std::int32_t, 2> iw, std::int32_t n, std::int32_t j) {
  return FArrayView<std::int32_t, 1>(&iw(1, j), {FBounds{1, n}});
}

}  // namespace

void mc21a(std::int32_t n,
           FArrayView<const std::int32_t, 1> icn,
           std::int32_t licn,
           FArrayView<const std::int32_t, 1> ip,
           FArrayView<const std::int32_t, 1> lenr,
           FArrayView<std::int32_t, 1> iperm,
           std::int32_t& numnz,
           FArrayView<std::int32_t, 2> iw) {
  if (n < 1) {
    numnz = 0;
    return;
  }
  mc21b(n, icn, licn, ip, lenr, iperm, numnz, work_column(iw, n, 1), work_column(iw, n, 2), work_column(iw, n, 3),
        work_column(iw, n, 4));
}

void mc21b(std::int32_t n,
           FArrayView<const std::int32_t, 1> icn,
           std::int32_t /*licn*/,
           FArrayView<const std::int32_t, 1> ip,
           FArrayView<const std::int32_t, 1> lenr,
           FArrayView<std::int32_t, 1> iperm,
           std::int32_t& numnz,
           FArrayView<std::int32_t, 1> pr,
           FArrayView<std::int32_t, 1> arp,
           FArrayView<std::int32_t, 1> cv,
           FArrayView<std::int32_t, 1> out) {
  numnz = 0;
  if (n < 1) return;
  for (std::int32_t i = 1; i <= n; ++i) {
    arp(i) = lenr(i) - 1;
    cv(i) = 0;
    iperm(i) = 0;
  }

  for (std::int32_t jord = 1; jord <= n; ++jord) {
    std::int32_t j = jord;
    pr(j) = -1;
    std::int32_t take = 0;  // position in icn of the entry that ends the path; 0 while none
    // Each turn of this loop looks at one row of the path: first cheaply for a free column, then one step deeper.
    while (take == 0) {
      const std::int32_t row_end = ip(j) + lenr(j) - 1;
      if (arp(j) >= 0) {
        for (std::int32_t ii = row_end - arp(j); ii <= row_end; ++ii) {
          if (iperm(icn(ii)) == 0) {
            take = ii;
            break;
          }
        }
        if (take != 0) break;
        arp(j) = -1;  // every column of this row is matched: never scanned cheaply again
      }
      out(j) = lenr(j) - 1;
      // Depth-first scan of row j (resumed at its saved place after a backtrack).
      bool deeper = false;
      while (!deeper) {
        const std::int32_t end = ip(j) + lenr(j) - 1;
        for (std::int32_t ii = end - out(j); ii <= end && out(j) >= 0; ++ii) {
          const std::int32_t i = icn(ii);
          if (cv(i) == jord) continue;
          cv(i) = jord;
          out(j) = end - ii - 1;
          pr(iperm(i)) = j;
          j = iperm(i);
          deeper = true;
          break;
        }
        if (deeper) break;
        out(j) = -1;
        j = pr(j);  // backtrack
        if (j == -1) break;
      }
      if (!deeper) break;  // the pass ends with row jord unmatched
    }
    if (take == 0) continue;

    // Augment along the path.
    const std::int32_t row_end = ip(j) + lenr(j) - 1;
    iperm(icn(take)) = j;
    arp(j) = row_end - take - 1;
    ++numnz;
    for (j = pr(j); j != -1; j = pr(j)) {
      const std::int32_t left = ip(j) + lenr(j) - out(j) - 2;
      iperm(icn(left)) = j;
    }
  }

  if (numnz == n) return;
  // Complete the permutation: unmatched rows, in increasing order, take the unmatched positions in increasing order.
  for (std::int32_t i = 1; i <= n; ++i) arp(i) = 0;
  std::int32_t k = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (iperm(i) != 0) {
      arp(iperm(i)) = i;
    } else {
      ++k;
      out(k) = i;
    }
  }
  k = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (arp(i) != 0) continue;
    ++k;
    iperm(out(k)) = i;
  }
}
