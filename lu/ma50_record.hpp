// The record of one diagonal block shared by the MA50 routines: controls, information, pivot sequence, factor layout.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// ---------------------------------------------------------------------------------------------------------------
// Controls (read-only for every MA50 routine), 1-based as written:
//   CNTL(1)  density at which the analyse leaves the rest of the block dense (min(CNTL(1), 1) x cols x rows)
//   CNTL(2)  threshold U: a pivot is at least U times its column's largest magnitude; clamped to [0, 1], NaN -> 1
//   CNTL(3)  drop tolerance: when positive, entries of magnitude below it are removed and counted in INFO(6)
//   CNTL(4)  zero tolerance: a column whose candidates are all at most CNTL(4) has no pivot; the dense kernels
//            reject a candidate of magnitude at most CNTL(4) (PIVTOL)
//   ICNTL(1) LP error unit (used when ICNTL(3) >= 1)      ICNTL(2) MP diagnostic unit (when ICNTL(3) >= 2)
//   ICNTL(3) print level: <1 nothing, 1 errors, 2 warnings, 3 scalars and summaries, 4 every column
//   ICNTL(4) pivot search limit of the analyse          ICNTL(5) dense kernel: >1 ma50g with that block size,
//                                                                 1 ma50f, <=0 ma50e
//   ICNTL(6) trailing columns kept last (analyse) / changed trailing columns (factorize with JOB 2 and 3)
//   ICNTL(7) pivot restriction of the analyse: 0 none, 1 diagonal, 2 given sequence
//
// Information (factorize): INFO(1) status, INFO(4) length of FACT/IRNF needed, INFO(5) rank found, INFO(6) entries
// dropped, INFO(7) rows MF of the dense remainder; RINFO floating-point operations.
//
// Pivot sequence from the analyse: IP(i) = position of row i in the pivot order (factorize: on entry the
// recommended positions, on return the actual ones, pivot rows 1..rank in step order, the others NP+1, NP+2, ...
// in increasing row order); IQ(k) = column in position k (IQ(1) <= 0: identity); NP = columns done in sparse
// form, the dense remainder has NF = N - NP columns and MF rows.
//
// Factor layout of one block, FACT (reals) and IRNF (integers) in parallel, IPTRL/IPTRU indexed by column
// position J = 1..N, with IPTRL(0) taken as 2:
//   position 1, 2                IRNF(1) = entries dropped by the factorize (nonzero bars JOB 2 and 3),
//                                IRNF(2) = MF; FACT(1) = CNTL(3), FACT(2) = CNTL(4) as used
//   IPTRL(J-1)+1 .. IPTRU(J)     U part of column J: IRNF = the pivot step k < J of the row the entry lies in,
//                                FACT = the negated multiplier -u(k,J)/pivot(k)
//   IPTRU(J)+1 .. IPTRL(J)       L part of column J (J <= NP): first the pivot (IRNF its row, FACT its
//                                reciprocal), then the other rows of the column with their reduced values;
//                                empty (IPTRL(J) = IPTRU(J)) for a column without pivot and for J > NP
//   IF1 = IPTRL(N)+1 onwards     the dense remainder: FACT(IF1 .. IF1+MF*NF-1) the dense kernel's factors by
//                                columns (leading dimension MF), IRNF(IF1 .. IF1+MF-1) its row indices,
//                                IRNF(IF1+MF .. IF1+MF+NF-1) the kernel's pivot record IPIV
// A x = b is then solved as forward substitution over the L columns, the dense solve, and back substitution
// X(IRNF(ii)) += FACT(ii) * X(J) over the U parts from the last column down.
// ---------------------------------------------------------------------------------------------------------------

using F1 = FArrayView<float, 1>;
using CF1 = FArrayView<const float, 1>;
using I1 = FArrayView<std::int32_t, 1>;
using CI1 = FArrayView<const std::int32_t, 1>;

// The same view, read-only.
template <typename T>
FArrayView<const T, 1> lu_const(FArrayView<T, 1> v) {
  return FArrayView<const T, 1>(v.data(), v.layout());
}

// Debug record of the block solve: the traced column within the block being solved (debug switch 24).
struct x0impdr_common {
  std::int32_t x0impdrelcolno = 0;
};
inline x0impdr_common x0impdr;

// ---- dense kernels (LU with row interchanges of an M x N array, leading dimension LDA) ----
// On return the first RANK columns hold unit lower L below and U on and above the diagonal; IPIV(J), J <= RANK,
// is the row swapped with row J at step J; IPIV(P), P > RANK, is minus the step at which the column now in
// position P was rejected (its best candidate was at most PIVTOL in magnitude).
void ma50e(std::int32_t m, std::int32_t n, FArrayView<float, 2> a, std::int32_t lda, float pivtol, I1 ipiv,
           std::int32_t& rank);
void ma50f(std::int32_t m, std::int32_t n, FArrayView<float, 2> a, std::int32_t lda, float pivtol, I1 ipiv,
           std::int32_t& rank);
void ma50g(std::int32_t m, std::int32_t n, FArrayView<float, 2> a, std::int32_t lda, std::int32_t nb, float pivtol,
           I1 ipiv, std::int32_t& rank);

// Compresses N linked lists held in A/IND (positions 1..DISP-1 in use, IND = 0 marks a free position); list J
// starts at IPTR(J) (<= 0: not a list). A is moved only when reals is true. On return DISP is one past the last
// position used.
void ma50d(std::int32_t la, F1 a, I1 ind, I1 iptr, std::int32_t n, std::int32_t& disp, bool reals);

// ---- factorize of one block (left-looking, threshold partial pivoting) ----
void ma50b(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job,
           CF1 aa,             // ne, entries by columns
           CI1 irna,           // ne, their row indices
           CI1 iptra,          // n, start of each column in aa/irna
           CF1 cntl,           // 4
           CI1 icntl,          // 7
           I1 ip,              // m, in: recommended row positions; out: row positions in the pivot order
           CI1 iq,             // n, column in each position (iq(1) <= 0: identity)
           std::int32_t np,    // columns in sparse form
           std::int32_t lfact, // length of fact/irnf
           F1 fact,            // lfact, the factors
           I1 irnf,            // lfact, their indices
           I1 iptrl,           // n, end of the L part of each column
           I1 iptru,           // n, end of the U part of each column
           F1 w,               // m, work
           I1 iw,              // m + 2n, work
           I1 info,            // 7
           float& rinfo);

// As ma50b, but a shortage of FACT/IRNF on the search path saves the loop state in holdint50b(34)/holdreal50b(5)
// and returns INFO(1) = 11 with holdint50b(33) the least LFACT that lets it go on; the caller enlarges fact and
// irnf keeping their first (old LFACT) entries and calls again with everything else unchanged. holdint50b(1) is 0
// for a fresh start. Broken hand-shakes and overflowing sizes stop the run with an "E-" text in errmes. Reads
// debug switches 20 (progress), 27 (pivot rows) and 109 (counting mode of ma50b instead of the hand-back).
void ma50bg(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, CF1 aa, CI1 irna, CI1 iptra, CF1 cntl,
            CI1 icntl, I1 ip, CI1 iq, std::int32_t np, std::int32_t lfact, F1 fact, I1 irnf, I1 iptrl, I1 iptru,
            F1 w, I1 iw, I1 info, float& rinfo,
            std::int32_t mmdebg,
            CI1 debg,          // mmdebg, the run's debug switches
            I1 holdint50b,     // 34, state code and integer state
            F1 holdreal50b,    // 5, real state
            ErrorText& errmes);

// ---- solve with one block's factors ----
// A x = b (trans false: b has M entries, x N) or A^T x = b (trans true: b N, x M). x has room for max(M, N)
// entries, w is max(M, N) work. info(1) = -1 for M < 1 or N < 1; nothing else is written to info.
void ma50c(std::int32_t m, std::int32_t n, CI1 icntl, CI1 iq, std::int32_t np, bool trans, std::int32_t lfact,
           CF1 fact, CI1 irnf, CI1 iptrl, CI1 iptru, CF1 b, F1 x, F1 w, I1 info);
// Solves in place in b with the factors of a dense kernel (icntl5 > 0 matrix-vector, else vector operations).
void ma50h(bool trans, std::int32_t m, std::int32_t n, FArrayView<const float, 2> a, std::int32_t lda, CI1 ipiv,
           F1 b, std::int32_t icntl5);

// ---- analyse of one block (pivot sequence by Markowitz search with threshold pivoting) ----
// On entry a/irn hold the NE entries column by column with iq(j) the start of column j; on return ip(i) is the
// position of row i, iq(k) the column in position k and np the columns done in sparse form. Under ICNTL(7) = 2
// the column sequence is given in ifirst(1..n) and the row order in ip(1..m). a, irn, jcn and the work arrays
// are overwritten.
void ma50a(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t la,
           F1 a,              // la, the entries by columns, then work
           I1 irn,            // la, their row indices, then work
           I1 jcn,            // la, work (the row file)
           I1 iq,             // n, in: column starts; out: column in each position
           CF1 cntl,          // 4
           CI1 icntl,         // 7
           I1 ip,             // m, out: position of each row (in: the row order under ICNTL(7) = 2)
           std::int32_t& np,  // out: columns in sparse form
           I1 jfirst, I1 lenr, I1 lastr, I1 nextr, I1 iw,    // m each, work
           I1 ifirst, I1 lenc, I1 lastc, I1 nextc,           // n each, work (ifirst: the sequence under ICNTL(7) = 2)
           I1 info,           // 7
           float& rinfo);

// ---- resumable analyse of one block ----
// As ma50a, but when a file runs out of room it saves its state in holdint50a(58)/holdreal50a(11) and returns
// INFO(1) = 11 with holdint50a(57) the least LA that lets it go on; the caller enlarges a, irn and jcn keeping
// their contents and calls again with everything else unchanged. holdint50a(1) is 0 for a fresh start.
// compressma48a ("no", "yes" or "few") says whether to compress before asking; reallocrequestedbutnotdone is
// set by the caller when it did not enlarge. Reads debug switches 109, 121, 122 and 136.
void ma50ag(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t la, F1 a, I1 irn, I1 jcn, I1 iq, CF1 cntl,
            CI1 icntl, I1 ip, std::int32_t& np, I1 jfirst, I1 lenr, I1 lastr, I1 nextr, I1 iw, I1 ifirst, I1 lenc,
            I1 lastc, I1 nextc, I1 info, float& rinfo,
            std::int32_t mmdebg,
            CI1 debg,                  // mmdebg, the run's debug switches
            I1 holdint50a,             // 58, state code and integer state
            F1 holdreal50a,            // 11, real state
            std::string_view compressma48a,
            bool reallocrequestedbutnotdone,
            float& cpuforcompressions,  // in/out: CPU seconds spent compressing
            ErrorText& errmes);
