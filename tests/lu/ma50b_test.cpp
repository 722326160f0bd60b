// Block factorize and solve: random sparse blocks solved within the single-precision bound, re-factorization with
// the same pattern, every failure code, the counting mode and the unit listings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/run/xqdebg.hpp"
#include "lu/ma50_record.hpp"
#include "tests/lu/sparse_block.hpp"
#include "tests/lu/unit_capture.hpp"

namespace {

using sparse_block::Columns;

// One block with its controls, pivot sequence, factors and work arrays.
struct Block {
  Columns a;
  // The vector counts from 0, so cntl[k - 1] is CNTL(k). The tests set cntl[1] as the pivot
  // threshold, cntl[2] as the drop tolerance and cntl[3] as the size below which a pivot candidate
  // is refused.
  std::vector<float> cntl{0.4F, 0.1F, 0.0F, 0.0F};
  // As used below, icntl[0] is the unit for error messages, icntl[1] the unit for listings,
  // icntl[2] the print level, icntl[4] the dense kernel choice and icntl[5] the number of changed
  // trailing columns for JOB 3. Units and level start at zero, so a block is silent until a test
  // sets them.
  std::vector<std::int32_t> icntl{0, 0, 0, 0, 256, 0, 0};
  // IQ left at zero means the columns are taken in their given order. IP is input and output: it
  // goes in as the recommended row order and comes back as the order used, so a repeated JOB 1
  // starts from the last result unless IP is reset.
  std::vector<std::int32_t> ip, iq;
  // The first NP columns are factorized in sparse form and the other N - NP form the dense
  // remainder. NP = N leaves no dense columns and NP = 0 makes the whole block dense.
  std::int32_t np = 0;
  std::int32_t lfact = 0;
  std::vector<float> fact, w;
  std::vector<std::int32_t> irnf, iptrl, iptru, iw, info = std::vector<std::int32_t>(7, 0);
  float rinfo = 0.0F;

  Block(Columns c, std::int32_t np_in) : a(std::move(c)), np(np_in) {
    ip.resize(a.m);
    std::iota(ip.begin(), ip.end(), 1);
    iq.assign(a.n, 0);
    // Ample room, so that ordinary cases never reach the counting mode. A full 2 x 2 block gets 4
    // x 4 + 4 x 2 x 2 + 50 = 82, the LFACT that the entry listing test expects to see printed.
    set_lfact(4 * a.ne() + 4 * a.m * a.n + 50);
  }
  // FACT and IRNF must share one length, the LFACT passed on. Both are wiped here, so factors from
  // an earlier call are lost and the next call has to be JOB 1.
  void set_lfact(std::int32_t l) {
    lfact = l;
    fact.assign(l, 0.0F);
    irnf.assign(l, 0);
  }
  template <typename T>
  static FArrayView<T, 1> v(std::vector<T>& x) {
    // The view starts at subscript 1, so x[0] is element 1 for the callee. It refers to the
    // vector's own storage, so the vector must not be resized while the view is in use.
    return FArrayView<T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
  }
  template <typename T>
  static FArrayView<const T, 1> cv(const std::vector<T>& x) {
    return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
  }
  // A permuted column order: the columns are taken in the order IQ gives, the values are the same matrix.
  void permute_columns(unsigned seed) {
    std::vector<std::int32_t> p(a.n);
    std::iota(p.begin(), p.end(), 1);
    std::shuffle(p.begin(), p.end(), std::mt19937(seed));
    iq = p;
  }
  // JOB 2 and 3 build on what JOB 1 left in IP, FACT, IRNF, IPTRL and IPTRU. The work arrays are
  // therefore zeroed on each call, while the pointer arrays are merely resized, which keeps their
  // contents when the length is unchanged.
  void factorize(std::int32_t job) {
    w.assign(std::max(a.m, 1), 0.0F);
    iw.assign(a.m + 2 * a.n + 1, 0);
    iptrl.resize(std::max(a.n, 1));
    iptru.resize(std::max(a.n, 1));
    // A block without columns has an empty IQ; one zero gives the view an element that can be
    // read.
    if (iq.empty()) iq.assign(1, 0);
    // PTR holds N + 1 values but the view shows N of them; the end of the last column has to
    // follow from NE, which is passed beside it.
    ma50b(a.m, a.n, a.ne(), job, cv(a.vals), cv(a.rows), CI1(a.ptr.data(), {FBounds{1, a.n}}), cv(cntl), cv(icntl),
          v(ip), cv(iq), np, lfact, v(fact), v(irnf), v(iptrl), v(iptru), v(w), v(iw), v(info), rinfo);
  }
  std::vector<float> solve(const std::vector<float>& b, bool trans) {
    // X and the work vector take the longer of the two dimensions, because the solution has N
    // entries for A and M entries for the transpose. The surplus is cut off before returning.
    const std::int32_t mx = std::max(a.m, a.n);
    std::vector<float> x(mx, 0.0F), work(mx, 0.0F), bb = b;
    std::vector<std::int32_t> sinfo(7, 0);
    // Units and print level are zero, so the solve prints nothing whatever the block's own
    // settings are. The kernel choice is carried over from the factorization, whose dense part the
    // solve has to read.
    const std::vector<std::int32_t> sicntl{0, 0, 0, 0, icntl[4], 0, 0};
    ma50c(a.m, a.n, cv(sicntl), cv(iq), np, trans, lfact, cv(fact), cv(irnf), cv(iptrl), cv(iptru), cv(bb), v(x),
          v(work), v(sinfo));
    // The solve leaves INFO untouched on success, so this test relies on sinfo starting at zero.
    EXPECT_EQ(sinfo[0], 0);
    x.resize(trans ? a.m : a.n);
    return x;
  }
};

struct RandomCase {
  std::int32_t n;
  std::int32_t np;      // -1: N/2
  bool permuted_iq;
  std::int32_t kernel;  // ICNTL(5)
  float u;
};

// The table mixes fully sparse, half dense and fully dense blocks, natural and permuted columns,
// several kernel choices and thresholds from 0 to 1. An NP of -1 halves N with integer division,
// so 25 gives 12.
TEST(BlockFactorize, RandomBlocksSolveWithinTheBoundBothWays) {
  const std::vector<RandomCase> cases{
      {40, 40, false, 256, 0.1F}, {40, -1, false, 256, 0.1F}, {40, 0, false, 256, 0.1F},
      {40, 40, true, 256, 0.1F},  {40, -1, true, 1, 0.1F},    {40, 0, true, 0, 0.1F},
      {60, -1, false, 3, 1.0F},   {1, 1, false, 256, 0.1F},   {25, -1, true, 256, 0.0F},
  };
  unsigned seed = 11;
  for (const RandomCase& c : cases) {
    ++seed;
    const std::int32_t np = c.np < 0 ? c.n / 2 : c.np;
    Block blk(sparse_block::random_columns(c.n, c.n, 0.12, seed), np);
    blk.cntl[1] = c.u;
    blk.icntl[4] = c.kernel;
    if (c.permuted_iq) blk.permute_columns(seed);
    // The recommended row order is scrambled too, so the factorization cannot depend on IP
    // arriving as 1, 2, 3 and so on.
    std::shuffle(blk.ip.begin(), blk.ip.end(), std::mt19937(seed + 100));
    blk.factorize(1);
    const std::string what = "n " + std::to_string(c.n) + " np " + std::to_string(np) + " kernel " +
                             std::to_string(c.kernel) + (c.permuted_iq ? " permuted" : "");
    ASSERT_EQ(blk.info[0], 0) << what;
    EXPECT_EQ(blk.info[4], c.n) << what;
    // INFO(7) is the number of rows in the dense remainder. It is compared with N less the rows
    // whose final IP is at most NP, so IP must return positions in the pivot sequence and not row
    // numbers in pivot order.
    EXPECT_EQ(blk.info[6], c.n - std::count_if(blk.ip.begin(), blk.ip.end(), [&](std::int32_t p) { return p <= np; }))
        << what;
    for (const bool trans : {false, true}) {
      // The solve returns the solution in the original column numbering, for any column order.
      const Columns& orig = blk.a;
      const std::vector<float> b = sparse_block::consistent_rhs(orig, trans, seed + 7);
      const std::vector<float> x = blk.solve(b, trans);
      EXPECT_LE(sparse_block::scaled_residual(orig, x, b, trans), 10.0) << what << (trans ? " A^T" : " A");
    }
  }
}

// The sparse factors of JOB 1 over a table of blocks, as one FNV-1a digest: the information (the rank only where no
// dense remainder is left to the BLAS kernel, whose own arithmetic may differ from one library to another), the
// operation count, the row order, the column pointers and every value and row of the sparse factors and the dense
// remainder's rows. The arithmetic and the order of every operation are fixed, so the digest must not move: a
// change to how the factorize is coded that changes a single bit of a factor, a pivot or a drop shows here.
TEST(BlockFactorize, JobOneFactorsKeepTheirBits) {
  struct Case {
    std::int32_t n, np;
    double density;
    float diag_boost, u, drop, zero;
    bool permuted_iq;
    std::int32_t room;  // FACT's length over the least the factorize accepts (short: counting mode); 0: ample
  };
  // The seed goes up by one per row, the first case using 501. Inserting, removing or reordering
  // rows therefore gives later cases other matrices and moves the digest, even if the
  // factorization is unchanged.
  const std::vector<Case> cases{
      {60, 60, 0.05, 0.0F, 0.1F, 0.0F, 0.0F, false, 0},  {60, 60, 0.05, 0.0F, 0.0F, 0.0F, 0.0F, true, 0},
      {80, 80, 0.04, 0.0F, 1.0F, 0.0F, 0.0F, false, 0},  {80, 40, 0.06, 0.0F, 0.1F, 0.0F, 0.0F, true, 0},
      {120, 120, 0.03, 0.5F, 0.1F, 0.05F, 0.0F, false, 0}, {120, 120, 0.03, 0.0F, 0.1F, 0.0F, 0.3F, true, 0},
      {200, 200, 0.015, 0.0F, 0.1F, 0.0F, 0.0F, true, 0}, {200, 150, 0.02, 0.0F, 0.5F, 0.02F, 0.0F, false, 0},
      {100, 0, 0.05, 0.0F, 0.1F, 0.0F, 0.0F, false, 0},  {150, 150, 0.03, 0.0F, 0.1F, 0.0F, 0.0F, true, 60},
  };
  std::uint64_t h = 0xcbf29ce484222325ULL;
  auto mix = [&](const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Unsigned arithmetic wraps modulo 2^64, which the hash relies on. Bytes are taken in memory
    // order, so the result depends on the machine's byte order and on the sequence of the mix
    // calls below.
    for (std::size_t k = 0; k < bytes; ++k) h = (h ^ p[k]) * 0x100000001B3ULL;
  };
  unsigned seed = 500;
  for (const Case& c : cases) {
    ++seed;
    Block blk(sparse_block::random_columns(c.n, c.n, c.density, seed, c.diag_boost), c.np);
    blk.cntl[1] = c.u;
    blk.cntl[2] = c.drop;
    blk.cntl[3] = c.zero;
    // A length between the least accepted one and what the factors need. It passes the argument
    // check and then runs short, which puts the counting mode into the digest as well.
    if (c.room > 0) blk.set_lfact(std::max(c.n, blk.a.ne() + 2) + c.room);
    if (c.permuted_iq) blk.permute_columns(seed);
    std::shuffle(blk.ip.begin(), blk.ip.end(), std::mt19937(seed + 100));
    blk.factorize(1);
    const bool dense = blk.info[0] != -3 && c.np < c.n;
    // The rank is blanked in a copy, because blk.info is still needed below to tell a shortage
    // from a finished factorization.
    std::vector<std::int32_t> info = blk.info;
    if (dense) info[4] = 0;
    mix(info.data(), info.size() * sizeof(std::int32_t));
    mix(&blk.rinfo, sizeof blk.rinfo);
    mix(blk.ip.data(), blk.ip.size() * sizeof(std::int32_t));
    // After a shortage there are no complete factors to hash, so such a case contributes its
    // information, operation count and row order and nothing more.
    if (blk.info[0] == -3) continue;
    mix(blk.iptrl.data(), blk.iptrl.size() * sizeof(std::int32_t));
    mix(blk.iptru.data(), blk.iptru.size() * sizeof(std::int32_t));
    // IPTRL(N) is the last position of the sparse factors. In IRNF the dense row list follows
    // directly, with IRNF(2) entries, which is why the integer range is longer than the real one.
    // The dense values are left out since they come from the kernel.
    const std::int32_t sparse_end = blk.iptrl[c.n - 1];
    mix(blk.fact.data(), static_cast<std::size_t>(sparse_end) * sizeof(float));
    mix(blk.irnf.data(), static_cast<std::size_t>(sparse_end + blk.irnf[1]) * sizeof(std::int32_t));
  }
  // The actual digest is printed on failure. It covers the generated input as well as the factors,
  // so a change to the random blocks, the shuffles or the seeds moves it too.
  EXPECT_EQ(h, 5064519858950383023ULL) << h;
}

TEST(BlockFactorize, ThresholdOutsideZeroToOneIsClamped) {
  for (const auto& [given, same_as] : {std::pair{1.5F, 1.0F}, std::pair{-0.2F, 0.0F}}) {
    Block a(sparse_block::random_columns(20, 20, 0.2, 31), 10);
    // The copy is taken before either run, so both blocks start with the same matrix and row
    // order. Once the thresholds are clamped alike, the operations are the same and exact equality
    // can be asked of the floats.
    Block b = a;
    a.cntl[1] = given;
    b.cntl[1] = same_as;
    a.factorize(1);
    b.factorize(1);
    EXPECT_EQ(a.info, b.info) << given;
    EXPECT_EQ(a.ip, b.ip) << given;
    EXPECT_EQ(a.fact, b.fact) << given;
  }
}

TEST(BlockFactorize, OneEntryBlock) {
  Columns c;
  c.m = c.n = 1;
  c.vals = {4.0F};
  c.rows = {1};
  c.ptr = {1, 2};
  Block blk(c, 1);
  blk.factorize(1);
  EXPECT_EQ(blk.info[0], 0);
  EXPECT_EQ(blk.info[4], 1);
  EXPECT_EQ(blk.rinfo, 1.0F);
  // IPTRU(1) is the last position of column 1 in U counted from 1. Used as an index from 0 it
  // names the next element, the first of L. The pivot 4 is stored there as 1/4, and the solve
  // below gives 2 x 0.25 = 0.5.
  EXPECT_EQ(blk.fact[blk.iptru[0]], 0.25F);  // the first L position holds the reciprocal
  EXPECT_EQ(blk.solve({2.0F}, false), std::vector<float>{0.5F});
}

// A block whose column 3 is zero (its entries are present) or repeats column 1.
Columns dependent_block(bool repeat) {
  Columns c = sparse_block::random_columns(12, 12, 0.3, 5);
  Columns d;
  d.m = d.n = 12;
  d.ptr.push_back(1);
  for (std::int32_t j = 1; j <= 12; ++j) {
    // With repeat, column 3 copies both the pattern and the values of column 1; otherwise it keeps
    // its own pattern and its values become stored zeros.
    const std::int32_t src = (repeat && j == 3) ? 1 : j;
    for (std::int32_t k = c.ptr[src - 1]; k < c.ptr[src]; ++k) {
      float v = c.vals[k - 1];
      // With 4 in row 1 and 1 elsewhere the multipliers are 1/4, which is exact in binary. The
      // repeated column then reduces to 1 - 0.25 x 4 = 0 exactly, with no rounding residue that
      // could pass for a pivot.
      if (src == 1) v = (c.rows[k - 1] == 1) ? 4.0F : 1.0F;  // exact multipliers
      d.vals.push_back(j == 3 && !repeat ? 0.0F : v);
      d.rows.push_back(c.rows[k - 1]);
    }
    d.ptr.push_back(static_cast<std::int32_t>(d.vals.size()) + 1);
  }
  return d;
}

TEST(BlockFactorize, DependentColumnGivesRankWarningAndZeroSolution) {
  for (const bool repeat : {false, true}) {
    for (const std::int32_t np : {12, 6, 0}) {
      Block blk(dependent_block(repeat), np);
      blk.cntl[1] = 1.0F;  // exact: the pivots of column 1 stay in row 1
      blk.factorize(1);
      const std::string what = std::string(repeat ? "repeat" : "zero") + " np " + std::to_string(np);
      // INFO(1) = 1 is a warning and not a failure: the factors can still be used, with rank 11
      // out of 12.
      EXPECT_EQ(blk.info[0], 1) << what;
      EXPECT_EQ(blk.info[4], 11) << what;
      // The right-hand side is built to be consistent, so a solution exists although the block is
      // singular and the residual bound still means something.
      const std::vector<float> b = sparse_block::consistent_rhs(blk.a, false, 3);
      const std::vector<float> x = blk.solve(b, false);
      // Column 3 lies in the sparse part for NP 12 and 6, where a column without a pivot gets a
      // zero solution. With NP = 0 the dense kernel decides which column counts as dependent, so
      // x[2] is not checked.
      if (np >= 3) {
        EXPECT_EQ(x[2], 0.0F) << what;
      }
      EXPECT_LE(sparse_block::scaled_residual(blk.a, x, b, false), 10.0) << what;
    }
  }
}

TEST(BlockFactorize, FastRefactorizationOfAColumnWithoutPivot) {
  // Column 2's candidates are all below CNTL(4): no pivot. What it leaves in the work vector must not reach the
  // dense column 4, whose row 3 is empty.
  Columns c;
  c.m = c.n = 4;
  c.vals = {2.0F, 0.1F, 0.1F, 1.0F, 1.0F, 1.0F};
  c.rows = {1, 2, 3, 1, 2, 4};
  c.ptr = {1, 2, 4, 6, 7};
  Block blk(c, 3);
  // The limit lies between the 0.1 entries of column 2 and the values 1 and 2 elsewhere. Columns
  // 1, 3 and 4 find pivots in rows 1, 2 and 4, hence rank 3.
  blk.cntl[3] = 0.5F;
  blk.factorize(1);
  ASSERT_EQ(blk.info[0], 1);
  EXPECT_EQ(blk.info[4], 3);
  const std::vector<float> fact1 = blk.fact;
  blk.factorize(2);
  EXPECT_EQ(blk.info[0], 1);
  // The whole array is compared, dense part included, because a leftover from column 2 would
  // appear in row 3 of the dense column.
  EXPECT_EQ(blk.fact, fact1);
}

TEST(BlockFactorize, FastRefactorizationReproducesAndReuses) {
  for (const std::int32_t np : {30, 15, 0}) {
    Block blk(sparse_block::random_columns(30, 30, 0.15, 77), np);
    blk.permute_columns(3);
    blk.factorize(1);
    ASSERT_EQ(blk.info[0], 0);
    const std::vector<float> fact1 = blk.fact;
    const std::vector<std::int32_t> irnf1 = blk.irnf, iptrl1 = blk.iptrl, iptru1 = blk.iptru, ip1 = blk.ip;
    // The sparse factors with the dense block and its row list (the dense pivot record may change with the values).
    const std::int32_t used = blk.iptrl.back() + blk.irnf[1] * (30 - np);
    // The integer side needs one row number per dense row, while the real side needs the full
    // product of dense rows and columns. With NP = 30 that product is zero and just the sparse
    // factors are compared.
    const std::int32_t used_int = blk.iptrl.back() + blk.irnf[1];
    blk.factorize(2);
    ASSERT_EQ(blk.info[0], 0);
    EXPECT_EQ(blk.info[4], 30);
    EXPECT_EQ(blk.ip, ip1);
    EXPECT_EQ(std::vector<float>(blk.fact.begin(), blk.fact.begin() + used),
              std::vector<float>(fact1.begin(), fact1.begin() + used)) << np;
    // New values on the same pattern: the same pivot rows and pattern, a solution within the bound.
    std::mt19937 gen(9);
    std::uniform_real_distribution<float> d(0.9F, 1.1F);
    // JOB 2 keeps the pivot rows of JOB 1 and does not search again. Values that move by about a
    // tenth leave the old pivots good enough for the residual bound.
    for (float& v : blk.a.vals) v *= d(gen);
    blk.factorize(2);
    ASSERT_EQ(blk.info[0], 0);
    EXPECT_EQ(blk.ip, ip1);
    EXPECT_EQ(blk.iptrl, iptrl1);
    EXPECT_EQ(blk.iptru, iptru1);
    EXPECT_EQ(std::vector<std::int32_t>(blk.irnf.begin(), blk.irnf.begin() + used_int),
              std::vector<std::int32_t>(irnf1.begin(), irnf1.begin() + used_int));
    for (const bool trans : {false, true}) {
      const std::vector<float> b = sparse_block::consistent_rhs(blk.a, trans, 4);
      EXPECT_LE(sparse_block::scaled_residual(blk.a, blk.solve(b, trans), b, trans), 10.0) << np;
    }
  }
}

TEST(BlockFactorize, RefactorizationFromTheChangedColumnsOn) {
  // JOB 3 keeps the factors of the columns before the changed trailing ones and factorizes the rest again.
  for (const std::int32_t changed : {10, 0, 30}) {
    Block blk(sparse_block::random_columns(30, 30, 0.15, 44), 30);
    blk.factorize(1);
    ASSERT_EQ(blk.info[0], 0);
    // 10 changed columns keep the factors of the first 20. Both 0 and 30 mean that nothing is kept
    // and the whole block is factorized again.
    const std::int32_t kept = (changed > 0 && changed < 30) ? 30 - changed : 0;
    const std::vector<std::int32_t> iptrl1 = blk.iptrl;
    const std::vector<float> fact1 = blk.fact;
    const std::vector<std::int32_t> irnf1 = blk.irnf;
    // New values in the changed columns only.
    for (std::int32_t j = kept + 1; j <= 30; ++j)
      for (std::int32_t k = blk.a.ptr[j - 1]; k < blk.a.ptr[j]; ++k) blk.a.vals[k - 1] *= 1.5F;
    // Set after JOB 1 and before JOB 3, which reads it to find the first column to redo.
    blk.icntl[5] = changed;
    blk.factorize(3);
    ASSERT_EQ(blk.info[0], 0) << changed;
    EXPECT_EQ(blk.info[4], 30 - kept) << "rank found by this call";
    for (std::int32_t j = 1; j <= kept; ++j) EXPECT_EQ(blk.iptrl[j - 1], iptrl1[j - 1]) << j;
    if (kept > 0) {
      // The kept factors are unchanged; later pruning may only reorder the entries of their L columns.
      const auto entries = [&](const std::vector<float>& f, const std::vector<std::int32_t>& r) {
        std::vector<std::pair<std::int32_t, float>> e;
        // Positions 1 and 2 of IRNF hold the count of dropped entries and the number of dense
        // rows, so the factors start at position 3. Sorting the pairs makes the comparison
        // independent of their order.
        for (std::int32_t p = 3; p <= iptrl1[kept - 1]; ++p) e.emplace_back(r[p - 1], f[p - 1]);
        std::sort(e.begin(), e.end());
        return e;
      };
      EXPECT_EQ(entries(blk.fact, blk.irnf), entries(fact1, irnf1));
    }
    for (const bool trans : {false, true}) {
      const std::vector<float> b = sparse_block::consistent_rhs(blk.a, trans, 8);
      EXPECT_LE(sparse_block::scaled_residual(blk.a, blk.solve(b, trans), b, trans), 10.0) << changed;
    }
  }
}

// [[2, 1], [1, d]] by columns.
Columns two_by_two(float d) {
  Columns c;
  c.m = c.n = 2;
  // With row 1 as pivot the multiplier is 1/2, and column 2 reduces to d - 0.5 x 1. So d = 3
  // leaves 2.5, the number seen in the listings and traces below, and d = 0.5 leaves zero.
  c.vals = {2.0F, 1.0F, 1.0F, d};
  c.rows = {1, 2, 1, 2};
  c.ptr = {1, 3, 5};
  return c;
}

TEST(BlockFactorize, FastRefactorizationRefusesAZeroPivot) {
  struct Case {
    std::vector<float> vals;  // new values for [[2,1],[1,d]]
    std::int32_t info1;
  };
  // The code tells where the pivot failed: it is -7 less the column number, so -8 for column 1 and
  // -9 for column 2.
  const std::vector<Case> cases{
      {{0.0F, 1.0F, 1.0F, 1.0F}, -8},  // the pivot of column 1 (row 1) is zero
      {{2.0F, 1.0F, 1.0F, 0.5F}, -9},  // column 2 reduces to 0.5 - 0.5 x 1 = 0
  };
  for (const Case& c : cases) {
    Block blk(two_by_two(3.0F), 2);
    // A threshold of 1 demands the largest candidate, which fixes row 1 (2 against 1) as the pivot
    // row of column 1. The new values below count on that choice.
    blk.cntl[1] = 1.0F;
    blk.factorize(1);
    ASSERT_EQ(blk.info[0], 0);
    blk.a.vals = c.vals;
    blk.factorize(2);
    EXPECT_EQ(blk.info[0], c.info1);
  }
}

TEST(BlockFactorize, DropsBarLaterFastRefactorization) {
  Columns c = two_by_two(3.0F);
  c.vals[1] = 1e-4F;  // below the drop tolerance
  Block blk(c, 2);
  blk.cntl[2] = 1e-3F;
  blk.factorize(1);
  EXPECT_GE(blk.info[5], 1);
  // The drop count is also kept in IRNF(1), which travels with the factors. That is how a later
  // JOB 2 or 3 can tell that the stored pattern is incomplete and refuse.
  EXPECT_EQ(blk.irnf[0], blk.info[5]);
  for (const std::int32_t job : {2, 3}) {
    blk.factorize(job);
    EXPECT_EQ(blk.info[0], -6) << job;
  }
}

TEST(BlockFactorize, CountingModeGivesASufficientLength) {
  for (const std::int32_t np : {40, 20, 0}) {
    Columns c = sparse_block::random_columns(40, 40, 0.2, 21);
    Block blk(c, np);
    // The least LFACT that passes the argument check, the same max(M, NE + 2) behind the 6 in the
    // error message test for a 2 x 2 block with 4 entries.
    const std::int32_t least = std::max(40, c.ne() + 2);
    for (const std::int32_t lfact : {least, least + 150, least + 400}) {
      blk.set_lfact(lfact);
      // JOB 1 rewrites IP, so it is reset before each attempt. The run with the larger length then
      // starts from the same row order as the run that counted.
      std::iota(blk.ip.begin(), blk.ip.end(), 1);
      blk.factorize(1);
      // The longer lengths may already be enough, in which case there is no count to check.
      if (blk.info[0] == 0) continue;
      ASSERT_EQ(blk.info[0], -3) << np << " " << lfact;
      const std::int32_t need = blk.info[3];
      EXPECT_GT(need, lfact);
      // Exactly the reported length is given, with no margin, so a count that is one too small
      // would fail the next call.
      blk.set_lfact(need);
      std::iota(blk.ip.begin(), blk.ip.end(), 1);
      blk.factorize(1);
      ASSERT_EQ(blk.info[0], 0) << np << " " << lfact << " -> " << need;
      const std::vector<float> b = sparse_block::consistent_rhs(c, false, 2);
      EXPECT_LE(sparse_block::scaled_residual(c, blk.solve(b, false), b, false), 10.0);
    }
  }
}

TEST(BlockFactorize, ADenseRemainderBeyondFourByteLengthsIsAShortage) {
  // 70000 rows and 31000 dense columns: MF x NF exceeds 2147483647.
  Columns c;
  c.m = 70000;
  c.n = 31000;
  c.ptr.push_back(1);
  for (std::int32_t j = 1; j <= c.n; ++j) {
    // One entry per column keeps NE at 31000, so an LFACT of 200000 passes the entry check and the
    // shortage can come from nothing but the dense area.
    c.vals.push_back(1.0F);
    c.rows.push_back(j);
    c.ptr.push_back(j + 1);
  }
  // Built empty and filled afterwards, because the constructor's room of 4 x M x N would overflow
  // 32 bits for these dimensions.
  Block blk(Columns{}, 0);
  blk.a = c;
  blk.ip.resize(c.m);
  std::iota(blk.ip.begin(), blk.ip.end(), 1);
  blk.iq.assign(1, 0);
  blk.set_lfact(200000);
  blk.factorize(1);
  EXPECT_EQ(blk.info[0], -3);
  // 70000 x 31000 = 2170000000 does not fit, so INFO(4) is held at the largest 4-byte integer and
  // is no usable length here.
  EXPECT_EQ(blk.info[3], 2147483647);
}

using Listings = unit_capture::UnitCapture;

TEST_F(Listings, ErrorMessagesOnTheErrorUnit) {
  struct Case {
    std::string name;
    std::int32_t m, n, ne, job, np, lfact;
    bool duplicate;
    std::int32_t info1;
    std::vector<std::string> lines;
  };
  const std::string banner = " **** Error return from MA50B ****";
  const std::vector<Case> cases{
      {"m", 0, 2, 4, 1, 2, 50, false, -1, {"", banner, " M =       0 N =       2"}},
      {"ne", 2, 2, 0, 1, 2, 50, false, -2, {"", banner, " NE =     0"}},
      {"np", 2, 2, 4, 1, 3, 50, false, -7, {"", banner, " NP =       3 N =       2"}},
      {"lfact", 2, 2, 4, 1, 2, 5, false, -3,
       {"", " **** Error return from MA50B **** ", " LFACT must be increased from      5 to at least      6"}},
      {"job", 2, 2, 4, 4, 2, 50, false, -5, {"", banner, " JOB = 4"}},
      {"duplicate", 2, 2, 4, 1, 2, 50, true, -4, {"", banner, " Entry in row        2 and column        2 duplicated"}},
  };
  for (const Case& c : cases) {
    Columns a = two_by_two(3.0F);
    if (c.duplicate) a.rows[2] = 2;  // column 2 holds row 2 twice
    a.m = c.m;
    a.n = std::max(c.n, 1);
    Block blk(a, c.np);
    blk.a.m = c.m;
    blk.a.n = c.n;
    blk.icntl[0] = kUnit;
    blk.icntl[2] = 1;
    blk.set_lfact(c.lfact);
    if (c.ne < 1) blk.a.vals.clear();
    const std::vector<std::string> lines = on_unit([&] {
      // The routine is called directly here, since factorize would take NE from the block and
      // could not pass a wrong value. The work arrays therefore need their sizes set by hand; a 2
      // x 2 block fits easily.
      blk.w.assign(4, 0.0F);
      blk.iw.assign(10, 0);
      blk.iptrl.assign(4, 0);
      blk.iptru.assign(4, 0);
      ma50b(c.m, c.n, c.ne, c.job, Block::cv(a.vals), Block::cv(a.rows), CI1(a.ptr.data(), {FBounds{1, 2}}),
            Block::cv(blk.cntl), Block::cv(blk.icntl), Block::v(blk.ip), Block::cv(blk.iq), c.np, c.lfact,
            Block::v(blk.fact), Block::v(blk.irnf), Block::v(blk.iptrl), Block::v(blk.iptru), Block::v(blk.w),
            Block::v(blk.iw), Block::v(blk.info), blk.rinfo);
    });
    EXPECT_EQ(blk.info[0], c.info1) << c.name;
    EXPECT_EQ(lines, c.lines) << c.name;
    if (c.name == "lfact") {
      EXPECT_EQ(blk.info[3], 6);
    }
  }
  // The small-pivot and dropped-entries messages of the re-factorization.
  Block blk(two_by_two(3.0F), 2);
  blk.cntl[1] = 1.0F;
  // This first run is silent because the error unit is set afterwards, so the captured lines
  // belong to the re-factorization.
  blk.factorize(1);
  blk.a.vals = {2.0F, 1.0F, 1.0F, 0.5F};
  blk.icntl[0] = kUnit;
  blk.icntl[2] = 1;
  EXPECT_EQ(on_unit([&] { blk.factorize(2); }),
            (std::vector<std::string>{"", " **** Error return from MA50B **** ",
                                      " Small pivot found in column     2 of the permuted matrix."}));
  // Set by hand to imitate a JOB 1 that dropped an entry. It stays set for the print level check
  // below, where the same refusal occurs without any output.
  blk.irnf[0] = 1;
  EXPECT_EQ(on_unit([&] { blk.factorize(3); }),
            (std::vector<std::string>{"", " **** Error return from MA50B ***",
                                      " Call with JOB=3 follows JOB=1 call in which entries were dropped"}));
  // Print level 0 silences everything.
  blk.icntl[2] = 0;
  EXPECT_TRUE(on_unit([&] { blk.factorize(3); }).empty());
}

TEST_F(Listings, EntryAndExitListings) {
  Block blk(two_by_two(3.0F), 1);
  blk.icntl[1] = kUnit;
  blk.icntl[2] = 3;
  const std::vector<std::string> lines = on_unit([&] { blk.factorize(1); });
  ASSERT_GE(lines.size(), 7U);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Entering MA50B with M =     2 N =     2 NE =       4 JOB =  1");
  EXPECT_EQ(lines[2], " LFACT =      82 NP =      1");
  EXPECT_EQ(lines[3], " CNTL =  4.00E-01  1.00E-01  0.00E+00  0.00E+00");
  EXPECT_EQ(lines[4], " ICNTL =       0      41       3       0     256       0       0");
  EXPECT_EQ(lines[5], " Leaving MA50B with IRNF(2) =     1 RINFO =         5.0");
  // INFO(4:7) reads as a length of 10, rank 2, nothing dropped and one dense row, which fits NP =
  // 1 in a 2 x 2 block.
  EXPECT_EQ(lines[6], " INFO(1) =  0 INFO(4:7) =      10       2       0       1");
  // Level 4 adds the permutations, the columns and the factors with the dense part.
  blk.icntl[2] = 4;
  const std::vector<std::string> more = on_unit([&] { blk.factorize(1); });
  const auto has = [&](const std::string& s) { return std::find(more.begin(), more.end(), s) != more.end(); };
  EXPECT_TRUE(has(" IP =      1      2"));
  EXPECT_TRUE(has(" IQ =      0"));
  EXPECT_TRUE(has(" Column    1  2.0000E+00    1  1.0000E+00    2"));
  // L starts with the reciprocal of the pivot, 1/2 in row 1, followed by the unscaled entry 1 in
  // row 2. U is stored with its sign reversed, so the entry below appears as -0.5.
  EXPECT_TRUE(has(" Column    1 of L  5.0000E-01    1  1.0000E+00    2"));
  EXPECT_TRUE(has(" Column    2 of U -5.0000E-01    1"));
  EXPECT_TRUE(has(" Full part"));
  EXPECT_TRUE(has("   2  2.5000E+00"));
}

TEST_F(Listings, SolveListingAndTrace) {
  Block blk(two_by_two(3.0F), 2);
  blk.factorize(1);
  ASSERT_EQ(blk.info[0], 0);
  std::vector<float> x(2), work(2), b{3.0F, 4.0F};
  // Filled with 5 instead of 0 so that a write to INFO on success would show.
  std::vector<std::int32_t> sinfo(7, 5);
  const std::vector<std::int32_t> icntl{0, kUnit, 3, 0, 256, 0, 0};
  const auto call = [&](bool trans) {
    ma50c(2, 2, Block::cv(icntl), Block::cv(blk.iq), 2, trans, blk.lfact, Block::cv(blk.fact), Block::cv(blk.irnf),
          Block::cv(blk.iptrl), Block::cv(blk.iptru), Block::cv(b), Block::v(x), Block::v(work), Block::v(sinfo));
  };
  EXPECT_EQ(on_unit([&] { call(false); }),
            (std::vector<std::string>{"", " Entering MA50C with M=     2 N =     2 NP =   2 TRANS = F",
                                      " Size of full submatrix    0 by    0"}));
  EXPECT_EQ(sinfo[0], 5) << "success leaves INFO alone";
  EXPECT_NEAR(x[0], 1.0F, 1e-6);
  EXPECT_NEAR(x[1], 1.0F, 1e-6);
  // The trace of debug switch 24 follows one column of the block.
  xqdebg::debg[24] = 1;
  x0impdr.x0impdrelcolno = 2;
  cap.terminal.clear();
  call(false);
  xqdebg::debg[24] = 0;
  x0impdr.x0impdrelcolno = 0;
  bool case1 = false, case0 = false;
  for (const std::string& l : cap.terminal) {
    // Forward step: 3 x 0.5 = 1.5 for row 1, then 4 - 1.5 x 1 = 2.5 for row 2.
    if (l == " MA50C. Case 1. I=1, II=4, W(X0ImpDRelColNo)=2.500000, was 4.000000") case1 = true;
    if (l == " MA50C. Case 0. When I=X0ImpDRelColNo, IA1=6, IRNF(IA1)=2, W(IRNF(IA1))=2.500000") case0 = true;
  }
  EXPECT_TRUE(case1);
  EXPECT_TRUE(case0);
  // Back substitution lines: column 1 traced through the U part of the sparse column 2 (case 3) or of the dense
  // column 2 (case 2), and solution values above 1.0E6.
  struct TraceCase {
    std::int32_t np;
    std::vector<float> b;
    std::string line;
  };
  // Back substitution gives x(2) = 2.5 / 2.5 = 1 and x(1) = 1.5 - 0.5 x 1 = 1, alike for the
  // sparse and the dense column 2. The last right-hand side has the solution 1.1E6 and 1.3E6, so
  // x(2) passes the limit for large values.
  const std::vector<TraceCase> traces{
      {2, {3.0F, 4.0F}, " MA50C. Case 3. II=5, J=2, X(X0ImpDRelColNo)=1.000000, was 1.500000"},
      {1, {3.0F, 4.0F}, " MA50C. Case 2. II=5, J=2, X(X0ImpDRelColNo)=1.000000, was 1.500000"},
      {2, {3.5e6F, 5.0e6F}, " MA50C. Large value. I=2, X(I)="},
  };
  for (const TraceCase& t : traces) {
    Block tb(two_by_two(3.0F), t.np);
    tb.factorize(1);
    ASSERT_GE(tb.info[0], 0);
    std::vector<float> tx(2), tw(2);
    xqdebg::debg[24] = 1;
    x0impdr.x0impdrelcolno = 1;
    cap.terminal.clear();
    ma50c(2, 2, Block::cv(icntl), Block::cv(tb.iq), t.np, false, tb.lfact, Block::cv(tb.fact), Block::cv(tb.irnf),
          Block::cv(tb.iptrl), Block::cv(tb.iptru), Block::cv(t.b), Block::v(tx), Block::v(tw), Block::v(sinfo));
    xqdebg::debg[24] = 0;
    x0impdr.x0impdrelcolno = 0;
    bool found = false;
    // Compared as a prefix, so the digits printed after "X(I)=" do not matter.
    for (const std::string& l : cap.terminal) found = found || l.rfind(t.line, 0) == 0;
    EXPECT_TRUE(found) << t.line;
  }
  // M < 1: INFO(1) = -1 with its message; X untouched.
  const std::vector<std::int32_t> lp{kUnit, 0, 1, 0, 256, 0, 0};
  x = {7.0F, 7.0F};
  const auto lines = on_unit([&] {
    ma50c(0, 2, Block::cv(lp), Block::cv(blk.iq), 2, false, blk.lfact, Block::cv(blk.fact), Block::cv(blk.irnf),
          Block::cv(blk.iptrl), Block::cv(blk.iptru), Block::cv(b), Block::v(x), Block::v(work), Block::v(sinfo));
  });
  EXPECT_EQ(sinfo[0], -1);
  EXPECT_EQ(x, (std::vector<float>{7.0F, 7.0F}));
  EXPECT_EQ(lines, (std::vector<std::string>{"", " **** Error return from MA50C ****", " M =       0 N =       2"}));
}

}  // namespace
