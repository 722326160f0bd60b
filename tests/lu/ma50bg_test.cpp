// The resumable block factorize: the hand-shake with its caller (many hand-backs give the factors of one call with
// ample room), the faults of a broken hand-shake, the overflow guard and the debug switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/run/xqdebg.hpp"
#include "lu/ma50_record.hpp"
#include "tests/lu/sparse_block.hpp"
#include "tests/lu/unit_capture.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using sparse_block::Columns;
using unit_capture::cv;
using unit_capture::v;

// One block with its pivot sequence, factors, work and hold arrays.
struct Block {
  Columns a;
  std::vector<float> cntl{0.4F, 0.1F, 0.0F, 0.0F};
  std::vector<std::int32_t> icntl{0, 0, 0, 0, 256, 0, 0};
  std::vector<std::int32_t> ip, iq{0};
  std::int32_t np = 0;
  std::vector<float> fact, w;
  std::vector<std::int32_t> irnf, iptrl, iptru, iw, info = std::vector<std::int32_t>(7, 0);
  std::vector<std::int32_t> holdint = std::vector<std::int32_t>(34, 0);
  std::vector<float> holdreal = std::vector<float>(5, 0.0F);
  float rinfo = 0.0F;
  ErrorText errmes;

  Block(Columns c, std::int32_t np_in, unsigned seed) : a(std::move(c)), np(np_in) {
    ip.resize(a.m);
    std::iota(ip.begin(), ip.end(), 1);
    std::shuffle(ip.begin(), ip.end(), std::mt19937(seed));
    w.assign(a.m, 0.0F);
    iw.assign(a.m + 2 * a.n, 0);
    iptrl.assign(a.n, 0);
    iptru.assign(a.n, 0);
  }
  std::int32_t least() const { return std::max(a.m, a.ne() + 2); }
  // Grows the factor arrays to LFACT = l entries, keeping what they hold; a guard of sentinels follows them.
  void grow_to(std::int32_t l) {
    fact.resize(lf);
    irnf.resize(lf);
    lf = l;
    fact.resize(l, 0.0F);
    irnf.resize(l, 0);
    fact.resize(l + kGuard, kSentinel);
    irnf.resize(l + kGuard, kSentinel);
  }
  std::int32_t lfact() const { return lf; }
  // Nothing was written past LFACT.
  bool guard_intact() const {
    for (std::int32_t k = lf; k < lf + kGuard; ++k)
      if (fact[k] != kSentinel || irnf[k] != kSentinel) return false;
    return true;
  }
  static constexpr std::int32_t kGuard = 16, kSentinel = -7777;
  std::int32_t lf = 0;
  void call_g(std::int32_t job) {
    ma50bg(a.m, a.n, a.ne(), job, cv(a.vals), cv(a.rows), CI1(a.ptr.data(), {FBounds{1, a.n}}), cv(cntl), cv(icntl),
           v(ip), cv(iq), np, lfact(), v(fact), v(irnf), v(iptrl), v(iptru), v(w), v(iw), v(info), rinfo,
           xqdebg::mmdebg, lu_const(xqdebg::debg_view()), v(holdint), v(holdreal), errmes);
  }
  void call_b(std::int32_t job) {
    ma50b(a.m, a.n, a.ne(), job, cv(a.vals), cv(a.rows), CI1(a.ptr.data(), {FBounds{1, a.n}}), cv(cntl), cv(icntl),
          v(ip), cv(iq), np, lfact(), v(fact), v(irnf), v(iptrl), v(iptru), v(w), v(iw), v(info), rinfo);
  }
  // The part of FACT/IRNF that holds the factors (the dense area included).
  std::int32_t used() const {
    const std::int32_t mf = irnf[1], nf = a.n - np;
    return iptrl[a.n - 1] + std::max(mf * nf, mf + nf);
  }
  std::vector<float> solve(const std::vector<float>& b) {
    std::vector<float> x(a.m, 0.0F), work(a.m, 0.0F), bb = b;
    std::vector<std::int32_t> sinfo(7, 0);
    ma50c(a.m, a.n, cv(icntl), cv(iq), np, false, lfact(), cv(fact), cv(irnf), cv(iptrl), cv(iptru), cv(bb), v(x),
          v(work), v(sinfo));
    return x;
  }
};

class ResumableFactorize : public test_support::RunCapture {
 protected:
  std::string terminal() const {
    std::string s;
    for (const auto& l : cap.terminal) s += l + "\n";
    return s;
  }
};

void expect_same_factors(const Block& x, const Block& y, const std::string& what) {
  EXPECT_EQ(x.info, y.info) << what;
  EXPECT_EQ(x.ip, y.ip) << what;
  EXPECT_EQ(x.iptrl, y.iptrl) << what;
  EXPECT_EQ(x.iptru, y.iptru) << what;
  const std::int32_t used = x.used();
  ASSERT_EQ(used, y.used()) << what;
  EXPECT_TRUE(std::equal(x.fact.begin(), x.fact.begin() + used, y.fact.begin())) << what;
  EXPECT_TRUE(std::equal(x.irnf.begin(), x.irnf.begin() + used, y.irnf.begin())) << what;
}

TEST_F(ResumableFactorize, ManyHandBacksGiveTheFactorsOfOneAmpleCall) {
  struct Case {
    std::int32_t n;
    double density;
    std::int32_t np;  // -1: n/2 (the dense remainder fills while the store grows)
  };
  const std::vector<Case> cases{{60, 0.08, 60}, {60, 0.08, -1}, {50, 0.15, 0}, {80, 0.05, -1}};
  unsigned seed = 70;
  for (const Case& c : cases) {
    ++seed;
    const std::int32_t np = c.np < 0 ? c.n / 2 : c.np;
    const std::string what = "n " + std::to_string(c.n) + " np " + std::to_string(np);
    Block ample(sparse_block::random_columns(c.n, c.n, c.density, seed), np, seed);
    Block grown = ample;
    Block ample_g = ample;
    ample.grow_to(8 * ample.a.ne() + 4 * c.n * c.n + 100);
    ample.call_b(1);
    ASSERT_EQ(ample.info[0], 0) << what;
    // With room to spare the resumable form is the plain one and never hands back.
    ample_g.grow_to(ample.lfact());
    ample_g.call_g(1);
    EXPECT_EQ(ample_g.holdint[0], 0) << what;
    expect_same_factors(ample_g, ample, what + " ample");

    grown.grow_to(grown.least());
    grown.call_g(1);
    std::int32_t handbacks = 0;
    while (grown.info[0] == 11) {
      ++handbacks;
      ASSERT_EQ(grown.holdint[0], 1) << what;
      ASSERT_TRUE(grown.guard_intact()) << what;
      ASSERT_GT(grown.holdint[32], grown.lfact()) << what;
      EXPECT_EQ(grown.holdint[33], grown.lfact()) << what;
      grown.grow_to(grown.holdint[32]);  // exactly the least length asked for
      grown.call_g(1);
      ASSERT_LT(handbacks, 10000) << what;
    }
    EXPECT_GT(handbacks, np > 0 ? 5 : 1) << what;  // with np 0 only the dense area is asked for
    EXPECT_EQ(grown.holdint[0], 0) << what;
    EXPECT_TRUE(grown.errmes.trimmed().empty()) << what;
    grown.rinfo = ample.rinfo;  // the operation count is carried in single precision across the calls
    expect_same_factors(grown, ample, what + " grown");
    const std::vector<float> b = sparse_block::consistent_rhs(grown.a, false, seed + 1);
    EXPECT_LE(sparse_block::scaled_residual(grown.a, grown.solve(b), b, false), 10.0) << what;
  }
}

// A block handed back once, ready for a faulty resumption.
Block handed_back_block() {
  Block b(sparse_block::random_columns(40, 40, 0.1, 5), 20, 5);
  b.grow_to(b.least());
  b.call_g(1);
  return b;
}

TEST_F(ResumableFactorize, BrokenHandShakesStopWithTheirTexts) {
  struct Case {
    std::string name;
    std::function<void(Block&)> spoil;
    std::string text;
    std::string line;  // a terminal line the stop writes first ("" none)
  };
  const std::vector<Case> cases{
      {"same LFACT", [](Block&) {}, "E-Expect LFACTExtra > 0", "PreviousLFACT="},
      {"still too small", [](Block& b) { b.grow_to(b.holdint[32] - 1); }, "E-Reallocation does not solve problem", ""},
      {"bad state code", [](Block& b) { b.holdint[0] = 2; }, "E-Unexpected value of HoldInt50B(1)", ""},
      {"bad drop flag", [](Block& b) { b.holdint[2] = 7; }, "E-Unexpected HoldInt50B(3) value", ""},
  };
  for (const Case& c : cases) {
    Block b = handed_back_block();
    ASSERT_EQ(b.info[0], 11);
    const std::int32_t lfact_before = b.lfact();
    c.spoil(b);
    const int status = status_of([&] { b.call_g(1); });
    EXPECT_NE(status, -1) << c.name;
    EXPECT_EQ(std::string(b.errmes.trimmed()), c.text) << c.name;
    EXPECT_NE(terminal().find(c.text), std::string::npos) << c.name;
    if (!c.line.empty()) {
      EXPECT_NE(terminal().find(c.line), std::string::npos) << c.name;
    }
    EXPECT_GE(b.lfact(), lfact_before - 1) << c.name;
    cap.terminal.clear();
    test_support::fresh_run_state();
    // Where the stop returns (a special handling lets the run go on), the routine returns at once with the text
    // in ERRMES and nothing written past LFACT.
    Block again = handed_back_block();
    c.spoil(again);
    termination_types::activate_error_handling("xqvqen1clos");
    EXPECT_EQ(status_of([&] { again.call_g(1); }), -1) << c.name;
    termination_types::deactivate_error_handling("xqvqen1clos");
    EXPECT_EQ(std::string(again.errmes.trimmed()), c.text) << c.name;
    EXPECT_TRUE(again.guard_intact()) << c.name;
    cap.terminal.clear();
    test_support::fresh_run_state();
  }
}

TEST_F(ResumableFactorize, DenseRemainderBeyondTheIntegerRangeStops) {
  // 46341 x 46341 exceeds the largest 4-byte integer: the test at the switch to dense form stops at once.
  const std::int32_t n = 46341;
  Columns c;
  c.m = c.n = n;
  c.ptr.push_back(1);
  for (std::int32_t j = 1; j <= n; ++j) {
    c.vals.push_back(1.0F);
    c.rows.push_back(j);
    c.ptr.push_back(j + 1);
  }
  Block b(c, 0, 1);
  b.grow_to(b.least());
  EXPECT_NE(status_of([&] { b.call_g(1); }), -1);
  EXPECT_EQ(std::string(b.errmes.trimmed()), "E-Integer overflow calculating MF*NF, pos 1");
  EXPECT_NE(terminal().find("Integer overflow calculating MF*NF since"), std::string::npos);
  EXPECT_NE(terminal().find("more than 2^31 entries"), std::string::npos);
}

TEST_F(ResumableFactorize, NeededLengthBeyondTheIntegerRangeStops) {
  // A 46340 x 46340 dense remainder fits the integer range, but with the full first column below it the length
  // asked for would not: the overflow reports and the stop, nothing written past LFACT even when the stop returns.
  const std::int32_t n = 46340;
  Columns c;
  c.m = c.n = n;
  c.ptr.push_back(1);
  for (std::int32_t j = 1; j <= n; ++j) {
    for (std::int32_t i = (j == 1 ? 1 : j); i <= (j == 1 ? n : j); ++i) {
      c.vals.push_back(1.0F);
      c.rows.push_back(i);
    }
    c.ptr.push_back(static_cast<std::int32_t>(c.rows.size()) + 1);
  }
  for (const bool returns : {false, true}) {
    Block b(c, 0, 1);
    b.grow_to(b.least());
    if (returns) termination_types::activate_error_handling("xqvqen1clos");
    const int status = status_of([&] { b.call_g(1); });
    if (returns) termination_types::deactivate_error_handling("xqvqen1clos");
    EXPECT_EQ(status == -1, returns);
    EXPECT_EQ(std::string(b.errmes.trimmed()), "E-MinMMNZ too large");
    EXPECT_NE(b.info[0], 11);
    EXPECT_TRUE(b.guard_intact());
    EXPECT_NE(terminal().find("calculating minimum size of MMNZ for LU decomposition."), std::string::npos);
    EXPECT_NE(terminal().find(" [Current value of LFACT is " + std::to_string(b.lfact()) + ". Now need to add "),
              std::string::npos);
    cap.terminal.clear();
    test_support::fresh_run_state();
  }
}

TEST_F(ResumableFactorize, DebugSwitches) {
  // 109: the counting mode of the plain form instead of the hand-back.
  {
    Block b(sparse_block::random_columns(40, 40, 0.1, 9), 20, 9);
    Block plain = b;
    b.grow_to(b.least());
    plain.grow_to(plain.least());
    xqdebg::debg[109] = 1;
    b.call_g(1);
    xqdebg::debg[109] = 0;
    plain.call_b(1);
    EXPECT_EQ(b.info[0], -3);
    EXPECT_EQ(b.info, plain.info);
    EXPECT_EQ(b.holdint[0], 0);
  }
  // 20: a progress line at every 50th column; 27: pivots not in their recommended row.
  {
    Block b(sparse_block::random_columns(120, 120, 0.03, 4), 120, 4);
    std::iota(b.ip.begin(), b.ip.end(), 1);
    b.grow_to(20 * b.a.ne() + 1000);
    xqdebg::debg[20] = 1;
    b.call_g(1);
    xqdebg::debg[20] = 0;
    std::vector<std::string> progress;
    for (const auto& l : cap.terminal)
      if (l.rfind(" MA50BG. When K=", 0) == 0) progress.push_back(l.substr(0, l.find(',')));
    EXPECT_EQ(progress, (std::vector<std::string>{" MA50BG. When K=50", " MA50BG. When K=100"}));
  }
  {
    Columns c;  // column 1 pivots in row 2 (the larger entry), column 2 then in row 1
    c.m = c.n = 2;
    c.vals = {1.0F, 8.0F, 3.0F};
    c.rows = {1, 2, 1};
    c.ptr = {1, 3, 4};
    Block b(c, 2, 1);
    std::iota(b.ip.begin(), b.ip.end(), 1);
    b.cntl[1] = 1.0F;
    b.grow_to(50);
    xqdebg::debg[27] = 1;
    b.call_g(1);
    xqdebg::debg[27] = 0;
    EXPECT_EQ(b.info[0], 0);
    EXPECT_NE(terminal().find(" [MA50BG. Recommended pivot number 1 changed to be in row 2.]"), std::string::npos);
  }
}

}  // namespace
