// mc13d: the symmetric permutation to block lower triangular form (Tarjan's strongly connected components).
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"

// The pattern by rows as for mc21a (row i's entries are icn(ip(i)) .. icn(ip(i)+lenr(i)-1)); the graph has an edge
// from node i to node icn(k) for every entry k of row i. The diagonal is meant to be free of zeros.
//
// On return ior(k) is the index (row and column alike) placed in position k, num the number of diagonal blocks and
// ib(b), b = 1..num, the first position of block b (block b ends at ib(b+1)-1, the last at n). Permuted by ior the
// matrix is block lower triangular. iw(n, 3) is work space; on return its second column holds the inverse
// permutation: iw(i, 2) = the position k with ior(k) = i. n <= 0 gives num = 0 and touches no array.
void mc13d(std::int32_t n,
           FArrayView<const std::int32_t, 1> icn,   // licn, column indices by rows
           std::int32_t licn,
           FArrayView<const std::int32_t, 1> ip,    // n, start of each row in icn
           FArrayView<const std::int32_t, 1> lenr,  // n, entries of each row
           FArrayView<std::int32_t, 1> ior,         // n, out: index placed in each position
           FArrayView<std::int32_t, 1> ib,          // n, out: first position of each block
           std::int32_t& num,                       // out: number of blocks
           FArrayView<std::int32_t, 2> iw);         // (n, 3) work; column 2 out: inverse of ior

// The worker of mc13d with the work columns named: lowl (smallest stack position reachable, n+1 once off the
// stack), numb (stack position while stacked, final position once placed, 0 before reached) and prev (the node a
// node was reached from). ior doubles as the count of unsearched edges per node, ib as the stack.
void mc13e(std::int32_t n,
           FArrayView<const std::int32_t, 1> icn,
           std::int32_t licn,
           FArrayView<const std::int32_t, 1> ip,
           FArrayView<const std::int32_t, 1> lenr,
           FArrayView<std::int32_t, 1> ior,
           FArrayView<std::int32_t, 1> ib,
           std::int32_t& num,
           FArrayView<std::int32_t, 1> lowl,
           FArrayView<std::int32_t, 1> numb,
           FArrayView<std::int32_t, 1> prev);
