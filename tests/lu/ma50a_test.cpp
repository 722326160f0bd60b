// Block analyse: pivot choice on small hand-made blocks, placement of empty rows and columns, drops, the dense
// switch, space and its errors; the sequences feed the block factorize within the residual bound; the resumable
// form resumes to the same pivots, under its compression policies and size limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "lu/ma50_record.hpp"
#include "tests/lu/sparse_block.hpp"
#include "tests/lu/unit_capture.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using sparse_block::Columns;
using unit_capture::cv;
using unit_capture::v;

struct Triplet {
  std::int32_t row, col;
  float value;
};

// A block given as triplets, put in column order (within a column in the order given).
Columns by_columns(std::int32_t m, std::int32_t n, const std::vector<Triplet>& t) {
  Columns c;
  c.m = m;
  c.n = n;
  c.ptr.push_back(1);
  for (std::int32_t j = 1; j <= n; ++j) {
    for (const Triplet& e : t)
      if (e.col == j) {
        c.vals.push_back(e.value);
        c.rows.push_back(e.row);
      }
    c.ptr.push_back(static_cast<std::int32_t>(c.vals.size()) + 1);
  }
  return c;
}

// One analyse of a block: controls in, pivot sequence and information out.
struct Analyse {
  Columns c;
  std::vector<float> cntl{0.4F, 0.1F, 0.0F, 0.0F};
  std::vector<std::int32_t> icntl{0, 0, 0, 3, 256, 0, 0};
  std::vector<std::int32_t> ip, iq, info = std::vector<std::int32_t>(7, 0);
  std::vector<std::int32_t> given_columns;  // ICNTL(7) = 2: IFIRST
  std::vector<std::int32_t> given_rows;     // ICNTL(7) = 2: IP
  std::int32_t np = -1;
  float rinfo = -1.0F;
  // The caller's arrays of the last call (kept for a resume).
  std::vector<float> a;
  std::vector<std::int32_t> irn, jcn, jfirst, lenr, lastr, nextr, iw, ifirst, lenc, lastc, nextc;
  std::vector<std::int32_t> holdint = std::vector<std::int32_t>(58, 0);
  std::vector<float> holdreal = std::vector<float>(11, 0.0F);
  std::int32_t la = 0;

  explicit Analyse(Columns cols) : c(std::move(cols)) {}

  void prepare(std::int32_t la_in) {
    la = la_in;
    const std::int32_t len = std::max(la, c.ne());  // room for the entries even when LA is too short
    a.assign(len, 0.0F);
    irn.assign(len, 0);
    jcn.assign(len, 0);
    std::copy(c.vals.begin(), c.vals.end(), a.begin());
    std::copy(c.rows.begin(), c.rows.end(), irn.begin());
    iq.assign(c.ptr.begin(), c.ptr.end() - 1);
    ip = given_rows.empty() ? std::vector<std::int32_t>(c.m, 0) : given_rows;
    ifirst = given_columns.empty() ? std::vector<std::int32_t>(c.n, 0) : given_columns;
    for (auto* w : {&jfirst, &lenr, &lastr, &nextr, &iw}) w->assign(c.m, 0);
    for (auto* w : {&lenc, &lastc, &nextc}) w->assign(c.n, 0);
    holdint[0] = 0;
  }
  void run(std::int32_t la_in) {
    prepare(la_in);
    ma50a(c.m, c.n, c.ne(), la, v(a), v(irn), v(jcn), v(iq), cv(cntl), cv(icntl), v(ip), np, v(jfirst), v(lenr),
          v(lastr), v(nextr), v(iw), v(ifirst), v(lenc), v(lastc), v(nextc), v(info), rinfo);
  }
  void call_resumable(std::string_view policy, bool realloc_not_done, float& cpu, ErrorText& err) {
    ma50ag(c.m, c.n, c.ne(), la, v(a), v(irn), v(jcn), v(iq), cv(cntl), cv(icntl), v(ip), np, v(jfirst), v(lenr),
           v(lastr), v(nextr), v(iw), v(ifirst), v(lenc), v(lastc), v(nextc), v(info), rinfo, xqdebg::mmdebg,
           lu_const(xqdebg::debg_view()), v(holdint), v(holdreal), policy, realloc_not_done, cpu, err);
  }
  // Enlarges the three arrays to the length asked for, keeping their contents.
  void grow(std::int32_t len) {
    la = len;
    a.resize(la, 0.0F);
    irn.resize(la, 0);
    jcn.resize(la, 0);
  }
  // The resumable analyse from LA, growing the arrays to exactly what each request asks; returns the requests.
  std::int32_t run_resumable(std::int32_t la_in, std::string_view policy) {
    prepare(la_in);
    float cpu = 0.0F;
    ErrorText err;
    std::int32_t requests = 0;
    for (;;) {
      call_resumable(policy, false, cpu, err);
      if (info[0] != 11) return requests;
      ++requests;
      EXPECT_GT(holdint[56], la);
      grow(holdint[56]);
    }
  }
  // The row placed in position k.
  std::int32_t row_at(std::int32_t k) const {
    return static_cast<std::int32_t>(std::find(ip.begin(), ip.end(), k) - ip.begin()) + 1;
  }
};

// Factorizes the block with the analyse's sequence and solves both ways: the scaled residual of each.
double worst_residual(const Analyse& an, unsigned seed) {
  const Columns& c = an.c;
  std::vector<float> cntl{an.cntl[0], an.cntl[1], 0.0F, 0.0F};
  std::vector<std::int32_t> icntl{0, 0, 0, 0, 256, 0, 0};
  std::vector<std::int32_t> ip = an.ip, info(7, 0);
  const std::int32_t lfact = an.info[3] + c.ne();
  std::vector<float> fact(lfact), w(c.m);
  std::vector<std::int32_t> irnf(lfact), iptrl(c.n), iptru(c.n), iw(c.m + 2 * c.n);
  float rinfo = 0.0F;
  ma50b(c.m, c.n, c.ne(), 1, cv(c.vals), cv(c.rows), CI1(c.ptr.data(), {FBounds{1, c.n}}), cv(cntl), cv(icntl), v(ip),
        cv(an.iq), an.np, lfact, v(fact), v(irnf), v(iptrl), v(iptru), v(w), v(iw), v(info), rinfo);
  EXPECT_GE(info[0], 0);
  double worst = 0.0;
  for (const bool trans : {false, true}) {
    const std::int32_t mx = std::max(c.m, c.n);
    const std::vector<float> b = sparse_block::consistent_rhs(c, trans, seed);
    std::vector<float> x(mx), work(mx), bb = b;
    std::vector<std::int32_t> sinfo(7, 0);
    ma50c(c.m, c.n, cv(icntl), cv(an.iq), an.np, trans, lfact, cv(fact), cv(irnf), cv(iptrl), cv(iptru), cv(bb),
          v(x), v(work), v(sinfo));
    x.resize(trans ? c.m : c.n);
    worst = std::max(worst, sparse_block::scaled_residual(c, x, b, trans));
  }
  return worst;
}

// A 3 x 3 cycle: every row and column has two entries.
const std::vector<Triplet> kCycle{{1, 1, 1.0F}, {2, 1, 1.0F}, {2, 2, 1.0F}, {3, 2, 1.0F}, {3, 3, 1.0F}, {1, 3, 1.0F}};

// Columns 1-3 of two entries, column 4 full with a singleton row 4.
const std::vector<Triplet> kSingletonRow{{1, 1, 1.0F}, {2, 1, 1.0F}, {2, 2, 1.0F}, {3, 2, 1.0F}, {3, 3, 1.0F},
                                         {1, 3, 1.0F}, {1, 4, 1.0F}, {2, 4, 1.0F}, {3, 4, 1.0F}, {4, 4, 2.0F}};

struct PivotCase {
  std::string name;
  std::int32_t m, n;
  std::vector<Triplet> entries;
  std::int32_t icntl4, icntl6, icntl7;
  float cntl1, cntl3, cntl4;
  std::vector<std::int32_t> given_columns, given_rows;
  // expected
  std::int32_t info1, np;
  std::vector<std::int32_t> ip, iq;  // empty: not checked
  std::int32_t first_row, first_col;  // 0: not checked
  std::int32_t info6 = 0;
};

TEST(BlockAnalyse, HandMadeBlocks) {
  std::vector<Triplet> ratio = kCycle;
  ratio[0].value = 0.5F;  // the entry of row 2 now has the larger ratio in column 1
  const std::vector<PivotCase> cases{
      // Equal costs: the first candidate met stays unless a later one has a strictly larger ratio.
      {"tie keeps the first", 3, 3, kCycle, 3, 0, 0, 1.0F, 0, 0, {}, {}, 0, 1, {}, {}, 1, 1},
      {"tie broken by ratio", 3, 3, ratio, 3, 0, 0, 1.0F, 0, 0, {}, {}, 0, 1, {}, {}, 2, 1},
      // Searching rows finds the singleton row; three columns alone do not.
      {"columns only", 4, 4, kSingletonRow, 3, 0, 0, 1.0F, 0, 0, {}, {}, 0, -1, {}, {}, 1, 1},
      {"rows and columns", 4, 4, kSingletonRow, 0, 0, 0, 1.0F, 0, 0, {}, {}, 0, -1, {}, {}, 4, 4},
      // Diagonal pivoting: column 1 has no diagonal entry and is done in the dense part.
      {"diagonal only", 3, 3, {{2, 1, 1.0F}, {3, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 1.0F}, {3, 3, 1.0F}}, 3, 0, 1, 1.0F,
       0, 0, {}, {}, 0, 2, {3, 2, 1}, {3, 2, 1}, 3, 3},
      // No diagonal entry at all: warning 2 and the whole block dense.
      {"no diagonal", 3, 3, {{2, 1, 1.0F}, {3, 2, 1.0F}, {1, 3, 1.0F}}, 3, 0, 1, 1.0F, 0, 0, {}, {}, 2, 0,
       {1, 2, 3}, {1, 2, 3}, 0, 0},
      // A given sequence: columns in the order given, rows by the order given among acceptable entries.
      {"given sequence", 4, 4,
       {{1, 1, 4.0F}, {2, 1, 1.0F}, {1, 2, 1.0F}, {2, 2, 4.0F}, {3, 2, 1.0F}, {2, 3, 1.0F}, {3, 3, 4.0F},
        {4, 3, 1.0F}, {3, 4, 1.0F}, {4, 4, 4.0F}},
       1, 0, 2, 1.0F, 0, 0, {4, 3, 2, 1}, {1, 2, 3, 4}, 0, 2, {3, 4, 1, 2}, {4, 3, 1, 2}, 3, 4},
      // A column whose entries are at most CNTL(4) is dependent; with CNTL(3) > 0 its entries count as dropped.
      {"dependent column", 2, 2, {{1, 1, 1.0F}, {2, 2, 0.3F}}, 3, 0, 0, 1.0F, 0.1F, 0.5F, {}, {}, 1, 2, {1, 2},
       {2, 1}, 0, 0, 1},
      // Entries below CNTL(3) are dropped before duplicates are looked for.
      {"dropped duplicate", 2, 2, {{1, 1, 1.0F}, {2, 1, 0.1F}, {2, 1, 0.2F}, {2, 2, 1.0F}}, 3, 0, 0, 1.0F, 0.5F, 0,
       {}, {}, 0, 1, {}, {}, 0, 0, 2},
      {"duplicate", 2, 2, {{1, 1, 1.0F}, {2, 1, 0.1F}, {2, 1, 0.2F}, {2, 2, 1.0F}}, 3, 0, 0, 1.0F, 0, 0, {}, {}, -4,
       -1, {}, {}, 0, 0},
      // CNTL(1) = 0: everything dense except the empty columns.
      {"dense switch", 3, 3, {{1, 1, 1.0F}, {2, 1, 1.0F}, {2, 3, 1.0F}, {3, 3, 1.0F}}, 3, 0, 0, 0.0F, 0, 0, {}, {},
       1, 1, {1, 2, 3}, {2, 1, 3}, 0, 0},
      // Empty rows to the last positions (lowest index first among them), empty columns to the leading ones
      // (decreasing index), and the last ICNTL(6) columns behind all others.
      {"empty rows and columns", 4, 4, {{1, 2, 1.0F}, {3, 2, 1.0F}, {3, 4, 2.0F}, {1, 4, 1.0F}}, 3, 0, 0, 1.0F, 0, 0,
       {}, {}, 1, 4, {1, 3, 2, 4}, {3, 1, 2, 4}, 0, 0},
      {"trailing columns kept last", 4, 4, {{1, 2, 1.0F}, {3, 2, 1.0F}, {3, 4, 2.0F}, {1, 4, 1.0F}}, 3, 2, 0, 1.0F,
       0, 0, {}, {}, 1, 4, {1, 3, 2, 4}, {1, 2, 3, 4}, 0, 0},
  };
  for (const PivotCase& pc : cases) {
    Analyse an(by_columns(pc.m, pc.n, pc.entries));
    an.icntl[3] = pc.icntl4;
    an.icntl[5] = pc.icntl6;
    an.icntl[6] = pc.icntl7;
    an.cntl[0] = pc.cntl1;
    an.cntl[2] = pc.cntl3;
    an.cntl[3] = pc.cntl4;
    an.given_columns = pc.given_columns;
    an.given_rows = pc.given_rows;
    an.run(4 * an.c.ne() + 20);
    EXPECT_EQ(an.info[0], pc.info1) << pc.name;
    if (pc.info1 < 0) continue;
    if (pc.np >= 0) {
      EXPECT_EQ(an.np, pc.np) << pc.name;
    }
    if (!pc.ip.empty()) {
      EXPECT_EQ(an.ip, pc.ip) << pc.name;
    }
    if (!pc.iq.empty()) {
      EXPECT_EQ(an.iq, pc.iq) << pc.name;
    }
    if (pc.first_col > 0) {
      EXPECT_EQ(an.iq[0], pc.first_col) << pc.name;
      EXPECT_EQ(an.row_at(1), pc.first_row) << pc.name;
    }
    EXPECT_EQ(an.info[5], pc.info6) << pc.name;
  }
}

TEST(BlockAnalyse, ArgumentErrors) {
  struct Case {
    std::int32_t m, n, ne_cut, la, icntl4, icntl7;
    std::vector<std::int32_t> given_columns;
    std::int32_t info1;
  };
  const std::vector<Case> cases{
      {0, 3, 0, 20, 3, 0, {}, -1}, {3, 0, 0, 20, 3, 0, {}, -1}, {3, 3, 6, 20, 3, 0, {}, -2},
      {3, 3, 0, 5, 3, 0, {}, -3},  {3, 3, 0, 20, 1, 2, {5, 1, 2}, -5}, {3, 3, 0, 20, 3, 2, {1, 2, 3}, -6},
  };
  for (const Case& k : cases) {
    Analyse an(by_columns(3, 3, kCycle));
    an.c.m = k.m;
    an.c.n = k.n;
    if (k.ne_cut > 0) {
      an.c.vals.clear();
      an.c.rows.clear();
    }
    an.icntl[3] = k.icntl4;
    an.icntl[6] = k.icntl7;
    an.cntl[0] = 1.0F;
    an.given_columns = k.given_columns;
    if (k.icntl7 == 2) an.given_rows = {1, 2, 3};
    if (an.c.m < 1 || an.c.n < 1) {
      std::vector<std::int32_t> info(7, 0), none(3, 0);
      std::vector<float> fnone(3, 0.0F);
      std::int32_t np = 0;
      float rinfo = 0.0F;
      ma50a(k.m, k.n, 6, 20, v(fnone), v(none), v(none), v(none), cv(an.cntl), cv(an.icntl), v(none), np, v(none),
            v(none), v(none), v(none), v(none), v(none), v(none), v(none), v(none), v(info), rinfo);
      EXPECT_EQ(info[0], k.info1);
      continue;
    }
    if (k.ne_cut > 0) {
      std::vector<std::int32_t> info(7, 0), w3(3, 1);
      std::vector<float> f3(3, 0.0F);
      std::int32_t np = 0;
      float rinfo = 0.0F;
      ma50a(3, 3, 0, 20, v(f3), v(w3), v(w3), v(w3), cv(an.cntl), cv(an.icntl), v(w3), np, v(w3), v(w3), v(w3), v(w3),
            v(w3), v(w3), v(w3), v(w3), v(w3), v(info), rinfo);
      EXPECT_EQ(info[0], k.info1);
      continue;
    }
    an.run(k.la);
    EXPECT_EQ(an.info[0], k.info1) << k.la;
  }
}

// Random blocks, square and rectangular: the sequence factorizes within the bound, and the same sequence comes
// with LA = INFO(3) and with compressions; without fill-in LA = NE is enough.
TEST(BlockAnalyse, SequencesFactorizeAndInfo3Suffices) {
  struct Case {
    std::int32_t m, n;
    double density;
    std::int32_t icntl4;
    float u;
  };
  const std::vector<Case> cases{{40, 40, 0.08, 3, 0.1F}, {40, 40, 0.08, 0, 0.1F}, {60, 45, 0.06, 3, 0.5F},
                                {35, 50, 0.08, 0, 1.0F}, {80, 80, 0.03, 3, 0.01F}};
  unsigned seed = 5;
  for (const Case& k : cases) {
    ++seed;
    Analyse ample(sparse_block::random_columns(k.m, k.n, k.density, seed));
    ample.icntl[3] = k.icntl4;
    ample.cntl[1] = k.u;
    ample.run(20 * ample.c.ne() + 5 * k.m * k.n);
    const std::string what = std::to_string(k.m) + "x" + std::to_string(k.n) + " icntl4 " + std::to_string(k.icntl4);
    ASSERT_GE(ample.info[0], 0) << what;
    EXPECT_EQ(ample.info[1], 0) << what;
    EXPECT_LE(worst_residual(ample, seed + 50), 10.0) << what;
    Analyse tight = ample;
    tight.run(ample.info[2]);
    ASSERT_GE(tight.info[0], 0) << what;
    EXPECT_EQ(tight.ip, ample.ip) << what;
    EXPECT_EQ(tight.iq, ample.iq) << what;
    EXPECT_EQ(tight.np, ample.np) << what;
    EXPECT_EQ(tight.info[3], ample.info[3]) << what;
    // Short of INFO(3): compressed, or the error with a larger need.
    Analyse shorter = ample;
    shorter.run(ample.c.ne() + 2);
    if (shorter.info[0] == -3) {
      EXPECT_GT(shorter.info[2], ample.c.ne() + 2) << what;
    } else {
      EXPECT_GT(shorter.info[1], 0) << what;
      EXPECT_EQ(shorter.iq, ample.iq) << what;
    }
  }
  // Upper bidiagonal: no fill-in, so the entries' own length is enough.
  std::vector<Triplet> t;
  for (std::int32_t j = 1; j <= 30; ++j) {
    t.push_back({j, j, 2.0F});
    if (j > 1) t.push_back({j - 1, j, 1.0F});
  }
  Analyse exact(by_columns(30, 30, t));
  exact.cntl[0] = 1.0F;
  exact.run(exact.c.ne());
  EXPECT_EQ(exact.info[0], 0);
  EXPECT_EQ(exact.info[1], 0);
  EXPECT_EQ(exact.np, 29);  // the last column is the dense part
}

// ---- the resumable form ----

class ResumableAnalyse : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    set_tag("G6");
  }
  static void set_tag(std::string_view form) { kqrun::kqrcon.put(27, form); }
};

TEST_F(ResumableAnalyse, ResumesToThePivotsOfAmpleRoom) {
  unsigned seed = 40;
  for (const auto& [m, n, icntl4] : {std::tuple{50, 50, 3}, std::tuple{50, 50, 0}, std::tuple{70, 55, 3},
                                      std::tuple{45, 60, 3}, std::tuple{60, 45, 0}}) {
    ++seed;
    Analyse ample(sparse_block::random_columns(m, n, 0.07, seed));
    ample.icntl[3] = icntl4;
    ample.run(30 * ample.c.ne() + 5 * m * n);
    ASSERT_GE(ample.info[0], 0);
    for (const std::string_view policy : {"no ", "yes", "few"}) {
      Analyse grown = ample;
      const std::int32_t requests = grown.run_resumable(grown.c.ne() + 1, policy);
      const std::string what = std::string(policy) + " seed " + std::to_string(seed);
      if (policy == "no ") {
        EXPECT_GT(requests, 0) << what;
      }
      EXPECT_EQ(grown.info[0], ample.info[0]) << what;
      EXPECT_EQ(grown.ip, ample.ip) << what;
      EXPECT_EQ(grown.iq, ample.iq) << what;
      EXPECT_EQ(grown.np, ample.np) << what;
      EXPECT_EQ(grown.info[3], ample.info[3]) << what;
      EXPECT_EQ(grown.info[4], ample.info[4]) << what;
      EXPECT_EQ(grown.rinfo, ample.rinfo) << what;
      EXPECT_EQ(grown.holdint[0], 0) << what;
    }
  }
}

// Under "few" the first five shortages compress; the sixth asks for room even where compressing would do.
TEST_F(ResumableAnalyse, FewAsksForRoomAtTheSixthShortage) {
  Analyse base(sparse_block::random_columns(120, 120, 0.03, 77));
  base.run(40 * base.c.ne() + 120 * 120);
  ASSERT_GE(base.info[0], 0);
  // The least LA at which compressing alone gets through with at least six compressions.
  std::int32_t la = 0;
  for (std::int32_t trial = base.info[2]; trial >= base.c.ne(); trial -= std::max(1, base.c.ne() / 50)) {
    Analyse yes = base;
    if (yes.run_resumable(trial, "yes") != 0) break;
    if (yes.info[1] >= 6) {
      la = trial;
      break;
    }
  }
  ASSERT_GT(la, 0);
  Analyse few = base;
  few.prepare(la);
  float cpu = 0.0F;
  ErrorText err;
  few.call_resumable("few", false, cpu, err);
  EXPECT_EQ(few.info[0], 11);
  EXPECT_EQ(few.info[1], 6);
  // Under "no" the first shortage asks.
  Analyse no = base;
  no.prepare(la);
  no.call_resumable("no ", false, cpu, err);
  EXPECT_EQ(no.info[0], 11);
  EXPECT_EQ(no.info[1], 1);
}

// The dense switch waits for the rows left to fall to the compiler's limit.
TEST_F(ResumableAnalyse, DenseSwitchWaitsForTheSizeLimit) {
  struct Case {
    std::string_view form;  // compiler tag in run control
    std::int32_t n, np;
  };
  for (const Case& k : {Case{"G6", 45001, 1}, Case{"G6", 45000, 0}, Case{"I3", 10001, 1}, Case{"I3", 10000, 0}}) {
    set_tag(k.form);
    Columns c;
    c.m = c.n = k.n;
    c.ptr.push_back(1);
    for (std::int32_t j = 1; j <= k.n; ++j) {
      for (std::int32_t i = std::max(1, j - 1); i <= std::min(k.n, j + 1); ++i) {
        c.vals.push_back(i == j ? 4.0F : 1.0F);
        c.rows.push_back(i);
      }
      c.ptr.push_back(c.ne() + 1);
    }
    Analyse an(c);
    an.cntl[0] = 0.0F;
    an.prepare(4 * an.c.ne());
    float cpu = 0.0F;
    ErrorText err;
    an.call_resumable("no ", false, cpu, err);
    EXPECT_EQ(an.info[0], 0) << k.form << " " << k.n;
    EXPECT_EQ(an.np, k.np) << k.form << " " << k.n;
    EXPECT_EQ(an.info[6], k.n - k.np) << k.form << " " << k.n;
  }
}

// A dense part of 46340 rows or more may have overflowed INFO(4): a warning, and the W- code in ERRMES.
TEST_F(ResumableAnalyse, OverflowWarningFromTheRowsLeft) {
  for (const auto& [m, warned] : {std::pair{46341, true}, std::pair{46340, false}}) {
    Analyse an(by_columns(m, 1, {{1, 1, 1.0F}}));
    an.prepare(10);
    float cpu = 0.0F;
    ErrorText err;
    cap.terminal.clear();
    an.call_resumable("no ", false, cpu, err);
    EXPECT_EQ(an.info[0], 0);
    EXPECT_EQ(an.info[6], m - 1);
    EXPECT_EQ(err.trimmed() == "W-May have integer overflow calculating INFO(4) in MA50AG", warned) << m;
    EXPECT_EQ(has_line("      since M-MORD=" + std::to_string(m - 1) + " in routine MA50AG."), warned) << m;
  }
}

// The information lines when no diagonal pivot is found, and the progress line of every step (switch 122).
TEST_F(ResumableAnalyse, InformationAndProgressLines) {
  Analyse an(by_columns(3, 3, {{2, 1, 1.0F}, {3, 2, 1.0F}, {1, 3, 1.0F}}));
  an.icntl[6] = 1;
  an.cntl[0] = 1.0F;
  an.prepare(20);
  float cpu = 0.0F;
  ErrorText err;
  xqdebg::debg[122] = 1;
  an.call_resumable("no ", false, cpu, err);
  xqdebg::debg[122] = 0;
  EXPECT_EQ(an.info[0], 2);
  EXPECT_TRUE(has_line("  [Information from MA50AG: no suitable diagonal pivot found,"));
  EXPECT_TRUE(has_line("    so switched to full matrix processing. INFO(1)=2."));
  EXPECT_TRUE(has_line("   Full submatrix has 3 rows in a diagonal block with 3 rows.]"));
  EXPECT_NE(cap.out.find("  [MA50AG. Finding pivot number         1 in block of size         3.]\n"),
            std::string::npos);
}

TEST_F(ResumableAnalyse, BrokenHandshakesStopTheRun) {
  Analyse an(sparse_block::random_columns(40, 40, 0.08, 3));
  an.prepare(an.c.ne() + 1);
  float cpu = 0.0F;
  ErrorText err;
  an.call_resumable("no ", false, cpu, err);
  ASSERT_EQ(an.info[0], 11);
  // Called again without the room asked for.
  Analyse same = an;
  EXPECT_EQ(status_of([&] { same.call_resumable("no ", false, cpu, err); }), 4);
  EXPECT_TRUE(cap.out.find(an.holdint[0] == 1 ? "E-Reallocation does not solve col problem"
                                              : "E-Reallocation does not solve row problem") != std::string::npos);
  // An unknown state code.
  Analyse bad = an;
  bad.holdint[0] = 3;
  EXPECT_EQ(status_of([&] { bad.call_resumable("no ", false, cpu, err); }), 4);
  EXPECT_TRUE(cap.out.find("E-Unexpected value of HoldInt50A(1)") != std::string::npos);
}

TEST_F(ResumableAnalyse, DebugSwitchesFailInsteadOfAskingAndSuppressCompression) {
  Analyse base(sparse_block::random_columns(40, 40, 0.08, 3));
  // Switch 109: the fixed-space failure.
  xqdebg::debg[109] = 1;
  Analyse fail = base;
  fail.prepare(base.c.ne() + 1);
  float cpu = 0.0F;
  ErrorText err;
  fail.call_resumable("no ", false, cpu, err);
  EXPECT_EQ(fail.info[0], -3);
  EXPECT_GT(fail.info[2], base.c.ne() + 1);
  xqdebg::debg[109] = 0;
  // Switch 121 after a request not granted: no compression, the suppression line, another request.
  xqdebg::debg[121] = 1;
  Analyse ask = base;
  ask.prepare(base.c.ne() + 1);
  ask.call_resumable("no ", false, cpu, err);
  ASSERT_EQ(ask.info[0], 11);
  const std::int32_t shortages = ask.info[1];
  ask.call_resumable("yes", true, cpu, err);
  EXPECT_EQ(ask.info[0], 11);
  EXPECT_EQ(ask.info[1], shortages + 1);
  EXPECT_TRUE(has_line("   [Suppressing next compression - DEBG(121) is set.]"));
  // Without the switch the same resume compresses instead.
  xqdebg::debg[121] = 0;
  Analyse compressed = base;
  compressed.prepare(base.c.ne() + 1);
  compressed.call_resumable("no ", false, cpu, err);
  compressed.call_resumable("yes", true, cpu, err);
  EXPECT_TRUE(compressed.info[0] != 11 || compressed.info[1] > shortages + 1);
}

}  // namespace
