// mc13d: Tarjan's depth-first search for strongly connected components with explicit stacks.
#include "lu/mc13d.hpp"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace {

// Tarjan's search on 1-based raw arrays: row iv's edges are icn[ip[iv] .. ip[iv] + lenr[iv] - 1]. Each node's stack
// number and least reachable stack position lie side by side (nl[2 j - 1], nl[2 j]), so that looking at a reached
// node touches one cache line; arp doubles as ior, ib is the stack. Returns the number of blocks; ior and ib as
// mc13e leaves them, numb(j) = nl[2 j - 1] and lowl(j) = nl[2 j].
std::int32_t strong_blocks(std::int32_t n, const std::int32_t* icn, const std::int32_t* ip, const std::int32_t* lenr,
                           std::int32_t* arp, std::int32_t* ib, std::int32_t* nl, std::int32_t* prev) {
  // A node as a 64-bit index: its pair is one scaled address.
  auto numb = [nl](std::int64_t j) -> std::int32_t& { return nl[2 * j - 1]; };
  auto lowl = [nl](std::int64_t j) -> std::int32_t& { return nl[2 * j]; };
  std::int32_t num = 0;
  for (std::int32_t j = 1; j <= n; ++j) numb(j) = 0;
  std::int32_t icnt = 0;  // nodes placed

  for (std::int32_t isn = 1; isn <= n && icnt < n; ++isn) {
    if (numb(isn) != 0) continue;
    std::int32_t iv = isn;
    std::int32_t ist = 1;  // stack size; the node at stack position k is ib(n+1-k)
    lowl(iv) = 1;
    numb(iv) = 1;
    ib[n] = iv;
    arp[iv] = ip[iv];  // the next edge of a node on the stack; a node whose edges are done is never current again
    while (true) {
      // iv's edges from its next one, its least position in a register (an edge to iv itself reads the stored one,
      // which is not below it), up to the first node not yet reached.
      const std::int32_t end = ip[iv] + lenr[iv];
      std::int32_t low = lowl(iv);
      std::int32_t ii = arp[iv], w = 0;
      for (; ii < end; ++ii) {
        const std::int64_t x = icn[ii];
        if (numb(x) == 0) {
          w = static_cast<std::int32_t>(x);
          break;
        }
        low = std::min(low, lowl(x));
      }
      lowl(iv) = low;
      if (w != 0) {
        arp[iv] = ii + 1;
        prev[w] = iv;
        iv = w;
        ++ist;
        lowl(iv) = ist;
        numb(iv) = ist;
        ib[n + 1 - ist] = iv;
        arp[iv] = ip[iv];
        continue;
      }
      if (low >= numb(iv)) {
        // iv is the root of a block: pop it and everything above it.
        ++num;
        const std::int32_t first = icnt + 1;
        std::int32_t stp = n + 1 - ist;
        for (; stp <= n; ++stp) {
          const std::int32_t x = ib[stp];
          lowl(x) = n + 1;
          ++icnt;
          numb(x) = icnt;
          if (x == iv) break;
        }
        ist = n - stp;
        ib[num] = first;
        if (ist == 0) break;  // this start node's search is complete
      }
      const std::int32_t child = iv;
      iv = prev[iv];
      lowl(iv) = std::min(lowl(iv), lowl(child));
    }
  }
  for (std::int32_t i = 1; i <= n; ++i) arp[numb(i)] = i;
  return num;
}

// A view's elements as a raw array indexed as the view is (q[i] is v(i)): the view's own storage when contiguous,
// else a copy in `copy`.
template <typename T>
T* raw_of(FArrayView<T, 1> v, std::vector<std::remove_const_t<T>>& copy) {
  const std::int64_t lo = v.lbound(1), len = v.size();
  if (len == 0) return nullptr;
  if (v.contiguous()) return &v(lo) - lo;
  copy.resize(static_cast<std::size_t>(len));
  for (std::int64_t k = 0; k < len; ++k) copy[static_cast<std::size_t>(k)] = v(lo + k);
  return copy.data() - lo;
}

// Copies a raw_of copy back into its view (nothing when the view was used in place).
void copy_back(const std::vector<std::int32_t>& copy, FArrayView<std::int32_t, 1> v) {
  for (std::size_t k = 0; k < copy.size(); ++k) v(v.lbound(1) + static_cast<std::int64_t>(k)) = copy[k];
}

struct RawPattern {
  std::vector<std::int32_t> icn_copy, ip_copy, lenr_copy;
  const std::int32_t *icn, *ip, *lenr;
  RawPattern(FArrayView<const std::int32_t, 1> icn_v, FArrayView<const std::int32_t, 1> ip_v,
             FArrayView<const std::int32_t, 1> lenr_v)
      : icn(raw_of(icn_v, icn_copy)), ip(raw_of(ip_v, ip_copy)), lenr(raw_of(lenr_v, lenr_copy)) {}
};

}  // namespace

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
  auto column = [&](std::int32_t j) {
    farray_detail::Layout<1> l;
    l.lo = {1};
    l.ext = {n};
    l.stride = {iw.layout().stride[0]};
    return FArrayView<std::int32_t, 1>(&iw(iw.lbound(1), j), l);
  };
  if (!iw.contiguous() || !ior.contiguous() || !ib.contiguous()) {
    mc13e(n, icn, licn, ip, lenr, ior, ib, num, column(1), column(2), column(3));
    return;
  }
  // The work's first two columns hold the pairs of stack number and least position; then the first holds n + 1
  // for every node (each is off the stack) and the second the inverse permutation, as mc13e leaves them.
  const RawPattern pattern(icn, ip, lenr);
  std::int32_t* const work = &iw(iw.lbound(1), 1) - 1;
  std::int32_t* const order = &ior(ior.lbound(1)) - ior.lbound(1);
  num = strong_blocks(n, pattern.icn, pattern.ip, pattern.lenr, order, &ib(ib.lbound(1)) - ib.lbound(1), work,
                      work + 2 * n);
  for (std::int32_t j = 1; j <= n; ++j) work[j] = n + 1;
  for (std::int32_t k = 1; k <= n; ++k) work[n + order[k]] = k;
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
  const RawPattern pattern(icn, ip, lenr);
  std::vector<std::int32_t> ior_copy, ib_copy, prev_copy;
  std::int32_t* const order = raw_of(ior, ior_copy);
  std::int32_t* const stack = raw_of(ib, ib_copy);
  std::int32_t* const from = raw_of(prev, prev_copy);
  std::vector<std::int32_t> pairs(2 * static_cast<std::size_t>(n));
  num = strong_blocks(n, pattern.icn, pattern.ip, pattern.lenr, order, stack, pairs.data() - 1, from);
  for (std::int32_t j = 1; j <= n; ++j) {
    numb(j) = pairs[static_cast<std::size_t>(2 * j - 2)];
    lowl(j) = pairs[static_cast<std::size_t>(2 * j - 1)];
  }
  copy_back(ior_copy, ior);
  copy_back(ib_copy, ib);
  copy_back(prev_copy, prev);
}
