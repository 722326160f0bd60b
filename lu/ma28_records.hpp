// Controls and statistics records of the older sparse LU family (MA28 drivers, MA30 kernel, MC19, MC23) and their resets.
#pragma once

#include <cstdint>

// Fields stand in storage order; a field without a default is written before it is read.

// Controls of the MA28 drivers.
struct Ma28eRecord {
  std::int32_t lp = 0;  // message unit (directs no output)
  std::int32_t mp = 0;  // second message unit; the refactorize copies it to ma30e.lp
  bool lblock = false;  // analyse permutes to block triangular form first
  bool grow = false;    // estimate the growth of the factors into W(1)
};
inline Ma28eRecord ma28e;

// Tolerances and results of the MA28 drivers.
struct Ma28fRecord {
  float eps = 0.0f;          // pivot-ratio threshold of the refactorize
  float rmin = 0.0f;         // smallest pivot ratio met by the refactorize (eps when none below)
  float resid = 0.0f;        // largest component discarded by the solve of a singular system
  std::int32_t irncp = 0;    // compressions of the column-index store
  std::int32_t icncp = 0;    // compressions of the row store
  std::int32_t minirn = 0;   // smallest LIRN that would have sufficed
  std::int32_t minicn = 0;   // smallest LICN that would have sufficed
  std::int32_t irank = 0;    // rank found by the analyse
  bool abort1 = false;       // stop on a structurally singular matrix
  bool abort2 = false;       // stop on a numerically singular matrix
};
inline Ma28fRecord ma28f;

// IDISP(1): first position of the diagonal-block factors in A/ICN; IDISP(2): their last position.
struct Ma28gRecord {
  std::int32_t idisp[2] = {0, 0};
};
inline Ma28gRecord ma28g;

// Further controls and statistics of the MA28 drivers.
struct Ma28hRecord {
  float tol = 0.0f;          // drop tolerance
  float themax = 0.0f;       // largest modulus of the matrix given
  float big = 0.0f;          // largest modulus met during the factorization
  float dxmax = 0.0f;
  float errmax = 0.0f;       // written by the iterative refinement of the step solve
  float dres = 0.0f;
  float cgce = 0.0f;
  std::int32_t ndrop = 0;    // entries dropped by the analyse
  std::int32_t maxit = 0;    // iteration limit of the step solve's refinement
  std::int32_t noiter = 0;   // iterations done by that refinement
  std::int32_t nsrch = 0;    // pivot search limit and switch for the kernel's column lists
  std::int32_t istart = 0;
  bool lbig = false;         // keep BIG
};
inline Ma28hRecord ma28h;

// Kernel switches.
struct Ma30eRecord {
  std::int32_t lp = 0;
  bool abort1 = false;  // stop on structural singularity
  bool abort2 = false;  // stop on numerical singularity
  bool abort3 = false;  // stop when the row store is too small and made factors were overwritten
};
inline Ma30eRecord ma30e;

// Kernel statistics.
struct Ma30fRecord {
  std::int32_t irncp = 0;
  std::int32_t icncp = 0;
  std::int32_t irank = 0;
  std::int32_t minirn = 0;
  std::int32_t minicn = 0;
};
inline Ma30fRecord ma30f;

struct Ma30gRecord {
  float eps = 0.0f;
  float rmin = 0.0f;
};
inline Ma30gRecord ma30g;

struct Ma30hRecord {
  float resid = 0.0f;
};
inline Ma30hRecord ma30h;

// Kernel controls.
struct Ma30iRecord {
  float tol = 0.0f;
  float big = 0.0f;
  std::int32_t ndrop = 0;
  std::int32_t nsrch = 0;
  bool lbig = false;
};
inline Ma30iRecord ma30i;

// Scaling result: 0 success, 1 N < 1, 3 an entry out of range.
struct Mc19bRecord {
  std::int32_t lp = 0;
  std::int32_t ifail = 0;
};
inline Mc19bRecord mc19b;

// Block triangularisation.
struct Mc23bRecord {
  std::int32_t lp = 0;
  std::int32_t numnz = 0;  // structural rank
  std::int32_t num = 0;    // number of diagonal blocks
  std::int32_t large = 0;  // order of the largest block
  bool abort = false;      // stop on structural singularity
};
inline Mc23bRecord mc23b;

// Statistics of the diagonal blocks, written by the kernel analyse.
struct Xqma28aRecord {
  std::int32_t maxdiagnumrows = 0;
  std::int32_t maxdiagnumnz = 0;
  std::int32_t totdiagnumnz = 0;
  std::int32_t maxdiagblocknumber = 0;
};
inline Xqma28aRecord xqma28a;

// The resets: every control back to its default; results are left as they are.
void bdma28();
void bdma30();
void bdmc19();
void bdmc23();

// Every record back to its start-up state, all zero (tests only).
void ma28_records_reset_for_tests();
