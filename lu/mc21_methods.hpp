// Module mc21_methods: maximum transversal of a pattern stored by columns, by a Karp-Sipser greedy matching on the
// bipartite graph (module graphgenbp) completed by the multi-source breadth-first search with tree grafting.
#pragma once

#include <cstdint>

#include "base/core/farray.hpp"
#include "lu/rb_tree.hpp"

namespace graphgenbp {

// Bipartite graph of an nrows x nrows matrix: vertices 1..nrows are the columns, nrows+r is row r. Each entry
// (r, c) makes c and nrows+r neighbours. A column's list keeps the entries' storage order; a row's list is in
// increasing column order. The adjacency is numbered 1..m, the columns' lists first: the columns' half is read in
// place from the pattern the graph was built from (its row numbers, shifted by nrows), which must outlive the
// graph; endv holds the rows' half.
struct graph {
  std::int32_t n = 0;      // vertices, 2 * nrows
  std::int32_t nrows = 0;  // order of the matrix
  std::int32_t m = 0;      // adjacency entries, 2 * matrix entries
  FArray<std::int32_t, 1> vtx_pointer;  // n+1, start of each vertex's list in the adjacency
  FArray<std::int32_t, 1> endv;         // m / 2, the rows' lists (adjacency m / 2 + 1 .. m)
  const std::int32_t* column_rows = nullptr;  // column_rows[k], k = 1 .. m / 2: the row of the columns' entry k
  std::int32_t degree(std::int32_t v) const { return vtx_pointer(v + 1) - vtx_pointer(v); }
  // Entry k of the adjacency.
  std::int32_t neighbour(std::int32_t k) const {
    const std::int32_t half = m / 2;
    return k <= half ? nrows + column_rows[k] : endv(k - half);
  }
};

// The graph of an order-n pattern by columns: column j's rows are icn(ip(j)) up to the next column's start (the
// last column ends at licn). The graph reads icn in place: icn must stay as it is while the graph is used.
void build_graph(std::int32_t n,
                 FArrayView<const std::int32_t, 1> icn,
                 std::int32_t licn,
                 FArrayView<const std::int32_t, 1> ip,
                 graph& g);

// Greedy matching into mate (2n, zeroed by the caller) by increasing initial degree; unmatchedu gets the
// unmatched column vertices that have neighbours. Prints the share of columns matched.
void karpsipserinits(const graph& g, FArray<std::int32_t, 1>& unmatchedu, FArray<std::int32_t, 1>& mate);

// One greedy step from vertex u: take u, match it to its untaken neighbour of least current degree, lower the
// degrees of the neighbours of both and continue at once from any that falls to exactly 1. The current degree of
// vertex v is nodes(v).cost, lowered in place without re-keying the tree.
void findmatex(std::int32_t u,
               const graph& g,
               FArray<std::int32_t, 1>& flag,
               FArray<std::int32_t, 1>& mate,
               rb_tree::rb_node_t*& degreetree,
               FArray<rb_tree::rb_node_t, 1>& nodes,
               bool modtree);

// Augments the matching in mate (g.n vertices, the start on entry) to maximum size in place; returns the number of
// matched column vertices (also left in matched_rows, the rows matched being as many).
std::int32_t ms_bfs_graft(const graph& g, FArray<std::int32_t, 1>& mate, std::int32_t& matched_rows);

}  // namespace graphgenbp

namespace mc21_methods {

// Maximum transversal of an order-n pattern stored by columns: icn(licn) holds the row numbers column after column,
// column j starting at ip(j) and ending where column j+1 starts (the last at licn); lenr is not read. On return
// iperm(i) is the column matched to row i, left as the caller set it (zero) for rows that stay unmatched, and numnz
// is the number of matched pairs, the structural rank.
void mc21a_interface(std::int32_t n,
                     FArrayView<const std::int32_t, 1> icn,   // licn, row numbers by columns
                     std::int32_t licn,
                     FArrayView<const std::int32_t, 1> ip,    // n, start of each column
                     FArrayView<const std::int32_t, 1> lenr,  // n, not read
                     FArrayView<std::int32_t, 1> iperm,       // n, out: column matched to each row
                     std::int32_t& numnz);                    // out: matched pairs

}  // namespace mc21_methods
