// mc21a: a maximum transversal of a square sparse pattern given by rows, completed to a full row permutation.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"

// The pattern by rows: the entries of row i are icn(ip(i)) .. icn(ip(i)+lenr(i)-1), in any order; rows need not be
// contiguous. licn is the declared length of icn (passed through only).
//
// On return iperm(j) is the row placed in position j: the permuted matrix (its row j is row iperm(j)) has numnz
// nonzeros on its diagonal, numnz being the structural rank. iperm is always a full permutation: when numnz < n
// the unmatched rows, in increasing order, fill the unmatched positions, in increasing order. n < 1 gives
// numnz = 0 and leaves iperm untouched. iw(n, 4) is work space.
void mc21a(std::int32_t n,
           FArrayView<const std::int32_t, 1> icn,   // licn, column indices by rows
           std::int32_t licn,
           FArrayView<const std::int32_t, 1> ip,    // n, start of each row in icn
           FArrayView<const std::int32_t, 1> lenr,  // n, entries of each row (0 allowed)
           FArrayView<std::int32_t, 1> iperm,       // n, out: row placed in each position
           std::int32_t& numnz,                     // out: structural rank
           FArrayView<std::int32_t, 2> iw);         // (n, 4) work

// The worker of mc21a with the four work columns named: pr (the row a search path came from, -1 at its root),
// arp (per row, one less than the entries the cheap scan has still to look at, -1 when none), cv (per column, the
// pass that last visited it) and out (per row on the path, one less than the entries its depth-first scan has left).
void mc21b(std::int32_t n,
           FArrayView<const std::int32_t, 1> icn,
           std::int32_t licn,
           FArrayView<const std::int32_t, 1> ip,
           FArrayView<const std::int32_t, 1> lenr,
           FArrayView<std::int32_t, 1> iperm,
           std::int32_t& numnz,
           FArrayView<std::int32_t, 1> pr,
           FArrayView<std::int32_t, 1> arp,
           FArrayView<std::int32_t, 1> cv,
           FArrayView<std::int32_t, 1> out);
