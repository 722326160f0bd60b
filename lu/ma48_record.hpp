// The record shared by the MA48 routines: controls, information, KEEP and the layout of A/IRN/JCN, statistics.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lu/ma50_record.hpp"

// ---------------------------------------------------------------------------------------------------------------
// Controls, 1-based, as ma48i sets them:
//   CNTL(1) 0.4 (0.5 under debug switch 207)  density at which a block's rest is done dense (MA50's CNTL(1))
//   CNTL(2) 0.1   threshold u of threshold pivoting        CNTL(3) 0   drop tolerance
//   CNTL(4) 0     pivot tolerance (and the zero test of the diagonal of triangular blocks)
//   CNTL(5) 0.05  the solve's required reduction of the backward error per refinement pass
//   ICNTL(1) 0 LP error unit    ICNTL(2) 0 MP diagnostic unit    ICNTL(3) 0 print level (errors >= 1,
//            warnings >= 2, listings >= 3, everything >= 4)
//   ICNTL(4) 3 pivot search limit     ICNTL(5) 256 dense block size     ICNTL(6) 1 least non-triangular block
//   ICNTL(7) 1 structural singularity an error    ICNTL(8) 0 changed columns last    ICNTL(9) 10 refinement passes
// INFO (12): INFO(1) status, INFO(4) length of A/IRN needed, INFO(5) rank, INFO(6) entries dropped, and the
// analyse's statistics in the others; RINFO the floating-point operations.
//
// KEEP, for M rows, N columns and NB diagonal blocks (length M+5N+3NB+2, NB more when ICNTL(8) is not 0):
//   KEEP(1..M)                 position in the permuted matrix of each input row
//   KEEP(M+1..M+N)             input column standing in each permuted position
//   KEEP(IPTRL+1..IPTRL+N)     end of the L part of each column in its block's factors  (IPTRL = M+N)
//   KEEP(IPTRU+1..IPTRU+N)     end of the U part of each column in its block's factors  (IPTRU = M+2N)
//   KEEP(IPTRD+1..IPTRD+N+1)   start in IRN of the diagonal-block part of each permuted column (IPTRD = M+3N)
//   KEEP(IPTRO+1..IPTRO+N+1)   start in IRN of the off-diagonal part of each permuted column (IPTRO = M+4N+1);
//                              KEEP(IPTRO+1) = KEEP(IPTRD+N+1), KEEP(IPTRO+N+1) = KEEP(KBLOCK) (KBLOCK = M+5N+2)
//                              is one past the last entry and the first position of the factors
//   KEEP(KBLOCK+3)             NB (the factorize borrows the slot while it works)
//   KEEP(KBLOCK+3JB-2)         NBLOCK: order of block JB
//   KEEP(KBLOCK+3JB-1)         MBLOCK: minus the order for a triangular block, else the block's NP
//   KEEP(KBLOCK+3JB), JB >= 2  start of block JB's factors counted from KEEP(KBLOCK) (1 = KEEP(KBLOCK) itself);
//                              0 for a triangular block
//   KEEP(KBLOCK+3NB+JB)        LBLOCK: changed columns placed last in block JB (only when ICNTL(8) is not 0)
//
// The permuted matrix is block upper triangular: block JB holds permuted rows and columns J1..J2; each entry of a
// column of block JB lies in rows J1..J2 (diagonal-block part) or in rows before J1 (off-diagonal part). A
// triangular block is upper triangular with its whole diagonal, each column's diagonal entry first.
//
// A, IRN and JCN after the analyse (LA the length of A and IRN):
//   A(1..NE)   the entries in the caller's order (the factorize puts them in the permuted order)
//   IRN(1..NE) permuted row indices by permuted columns: every column's diagonal-block part, then every column's
//              off-diagonal part; the positions from KEEP(KBLOCK) to NE (left by duplicates and out-of-range
//              entries) hold 0
//   JCN(k)     the position in IRN (and A) that receives entry k; a duplicate maps to its first entry's
//              position, an out-of-range entry to NE; JCN(1) is negated when duplicates were found
//   A(KEEP(KBLOCK)..), IRN(KEEP(KBLOCK)..)  after the factorize: the factors of the non-triangular blocks one after
//              another, each in the layout of ma50_record.hpp
// ---------------------------------------------------------------------------------------------------------------

// The named offsets into KEEP.
struct Ma48Offsets {
  std::int32_t iptrl, iptru, iptrd, iptro, kblock;
};
inline Ma48Offsets ma48_offsets(std::int32_t m, std::int32_t n) {
  return {m + n, m + 2 * n, m + 3 * n, m + 4 * n + 1, m + 5 * n + 2};
}

// Statistics of the analyse (read by the step solver).
struct xqma48a1_common {
  std::int32_t maxnzbeforediag = 0;              // entries of the largest non-triangular diagonal block
  std::int32_t maxnzbeforediagblocknumber = -1;  // its block number
  std::int32_t maxnzbeforediagblocksize = -1;    // its order
};
inline xqma48a1_common xqma48a1;
struct xqma48a2_common {
  std::int32_t totnztriangblocks = 0;  // entries in all triangular diagonal blocks
  std::int32_t totnzoffdiagonal = 0;   // entries outside the diagonal blocks
};
inline xqma48a2_common xqma48a2;
// Statistics of the factorize.
struct xqma48b1_common {
  std::int32_t totnzludiag = 0;              // factor entries of the blocks handed to the block factorize
  std::int32_t maxnzludiag = 0;              // the largest count of one block
  std::int32_t maxnzludiagblocknumber = -1;  // the block that holds it
  std::int32_t nzbeforelargestnzlu = 0;      // matrix entries of that block
};
inline xqma48b1_common xqma48b1;
// The permuted column traced by the block solve under debug switch 24 (0: none); set by the step solver.
struct x0impd_common {
  std::int32_t x0impdwellpermcolno = 0;
};
inline x0impd_common x0impd;

// IQB of N zeros (at least one) for a call of the routine named; when it cannot be had, " %% Problem allocating
// IQB in <routine>. Must stop" is written and the run ends with status 1.
std::vector<std::int32_t> ma48_iqb(std::int32_t n, std::string_view routine);

// Sets CNTL(1..5) and ICNTL(1..9) to their defaults.
void ma48i(F1 cntl, I1 icntl);

// Analyses an M x N matrix of NE entries (JOB 1: block triangular form and pivots chosen, 2: the permutations
// given in KEEP kept as one block, 3: one block with diagonal pivots), leaving KEEP, IRN and JCN in the layout
// above; fills xqma48a1 and xqma48a2. Errors return INFO(1) < 0 (LA < 2 NE or a block short of space: -3 with
// INFO(3) the length needed; structurally singular under ICNTL(7): -4 with the unmatched rows from KEEP(5N+1)
// and each row's paired column in IW(5N+1+row)).
void ma48a(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la,
           F1 a,       // la: A(1..NE) the entries (unchanged), the rest work
           I1 irn,     // la: in the row indices; out the permuted pattern
           I1 jcn,     // in the column indices (la long: the blocks' work beyond NE); out the map
           I1 keep,    // M+5N+3NB+2 (NB more with ICNTL(8)); in the permutations with JOB 2
           CF1 cntl,   // 5
           CI1 icntl,  // 9
           I1 iw,      // 6M+3N work; in the column marks with ICNTL(8)
           I1 info,    // 12
           float& rinfo);

// The same analyse on the equations-matrix store (xqmnz::eqcoef, eqrow, eqcol, LA their least length), which it
// enlarges when a block needs more room; wrong arguments, out-of-range entries and duplicates met during the
// block triangularization stop the run. The statistics go to the five arguments.
void ma48ag(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, I1 keep, CF1 cntl, CI1 icntl, I1 iw,
            I1 info, float& rinfo, std::int32_t mmdebg_loc, CI1 debg_loc, std::int32_t& maxnzbeforediag,
            std::int32_t& maxnzbeforediagblocknumber, std::int32_t& maxnzbeforediagblocksize,
            std::int32_t& totnztriangblocks, std::int32_t& totnzoffdiagonal, ErrorText& errmes);

// Factorizes with the block structure and pivot sequence of an analyse (JOB 1, 2 or 3).
void ma48b(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la,
           F1 a,       // la: in A(1..NE) the entries in the caller's order; out the permuted entries and factors
           I1 irn,     // la: the permuted pattern (unchanged), then the factors' indices
           CI1 jcn,    // ne: the analyse's map
           I1 keep,    // permutations, pointers and block structure
           CF1 cntl,   // 5
           CI1 icntl,  // 9
           F1 w,       // m, work
           I1 iw,      // 2m + 2n, work
           I1 info,    // 12
           float& rinfo);

// The same factorize on the equations-matrix store (A is xqmnz::eqcoef, IRN xqmnz::eqrow, LA the smaller of their
// lengths), which it grows through xqmnz::xqsvramnz when a block's factors need more room; each block by ma50bg.
// JOB 81 is a JOB 1 after a partial reuse of pivots that fails with INFO(1) = -7 rather than grow (job then reads
// 1). Wrong arguments stop the run. Reads debug switches 31, 33, 36, 114, 117, 127, 128, 137 and 178.
void ma48bg(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t& job,
            CI1 jcn,    // ne: the analyse's map
            I1 keep, CF1 cntl, CI1 icntl,
            F1 w,       // m, work
            I1 iw,      // 2m + 2n, work
            I1 info,    // 12
            float& rinfo,
            std::int32_t mmdebg_loc,
            CI1 debg_loc,  // mmdebg_loc debug switches
            ErrorText& errmes);

// Solves A x = b or A^T x = b with the factors (JOB 1 to 4: solve, residual and backward errors, refinement,
// error estimate).
void ma48c(std::int32_t m, std::int32_t n, bool trans, std::int32_t job, std::int32_t la, CF1 a, CI1 irn, CI1 keep,
           CF1 cntl, CI1 icntl,
           F1 rhs,    // neq: the right-hand side (overwritten when JOB >= 2)
           F1 x,      // nvar: the solution
           F1 error,  // 3
           F1 w,      // see the layout beside the code
           I1 iw,     // neq
           I1 info);

// Substitution over the diagonal and off-diagonal blocks of the permuted problem.
void ma48d(std::int32_t n, std::int32_t ne, std::int32_t la, CF1 a, CF1 aa, CI1 irn, CI1 irna, CI1 iptrd, CI1 iptro,
           std::int32_t nb, CI1 iblock, CI1 iptrl, CI1 iptru, F1 rhs, F1 x, bool trans, CI1 icntl5, F1 w);

// One step of the reverse-communication estimate of the 1-norm of a matrix known by its products.
void mc41a(std::int32_t n, std::int32_t& kase, F1 x, float& est, F1 w, I1 iw);
// Puts the estimator's program-wide stage back to a fresh start (tests only).
void mc41a_reset_for_tests();

// Constants of the single- and double-precision arithmetic (INUM 1..5).
float fd05a(std::int32_t inum);
double fd05ad(std::int32_t inum);
