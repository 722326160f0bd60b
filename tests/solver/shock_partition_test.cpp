// Tests of the shock shares per pass and per subinterval: the share rules, the guards against levels
// values reaching zero and against Gragg's last pass, and the stops.
#include "solver/shock_partition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "solver/complementarity/run_records.hpp"
#include "tests/har/record_files.hpp"
#include "tests/solver/tiny_model.hpp"

namespace {

// The defaults describe the simplest run: one pass of a one-step calculation, in a single
// subinterval that spans the whole simulation. A test changes only the fields its case depends on.
struct Position {
  std::int32_t kstep = 1, kstepa = 1, nstep = 1, ksint = 1, nsint = 1, kmstsl = 1;
  std::vector<std::int32_t> mstsl = {1};
  bool autacc = false;
  // Start and length of the subinterval as fractions of the simulation, so 0.5 and 0.25 mean the
  // stretch from 0.5 to 0.75.
  double sidone = 0.0, silen = 1.0;
};

class Partition : public har_test::RecordFiles {
 protected:
  // The shares of the values of one variable of type tp; errmes left in last.
  std::vector<float> shares(char tp, std::vector<float> values, const Position& p, std::int32_t tshock = -1) {
    const std::int32_t n = static_cast<std::int32_t>(values.size());
    std::vector<std::int32_t> shcmp = {n};
    std::vector<FixedText<1>> type(1);
    type[0](1) = tp;
    std::vector<FixedText<15>> name(1);
    name[0] = "xsh";
    ErrorText e;
    // The shares replace the shocks in values, through the writable view. tshock normally equals
    // the number of values; a test passes another count only to provoke the mismatch stop. last is
    // assigned after the call, so it describes only a run that returned.
    xqpshk(0, p.kstep, p.kstepa, p.nstep, p.ksint, p.nsint, 1, view(shcmp),
           c1(type), n, tshock < 0 ? n : tshock, rw(values),
           static_cast<std::int32_t>(p.mstsl.size()), view(p.mstsl), p.kmstsl, "", c1(name),
           p.autacc, p.sidone, p.silen, 400, view(debug), e);
    last = std::string(e.trimmed());
    return values;
  }
  template <typename T>
  static FArrayView<const T, 1> c1(const std::vector<T>& v) {
    return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  }
  static FArrayView<const std::int32_t, 1> view(const std::vector<std::int32_t>& v) {
    return FArrayView<const std::int32_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  }
  // Writable and 1-based over the caller's vector, which is how results get back without a copy.
  static FArrayView<float, 1> rw(std::vector<float>& v) {
    return FArrayView<float, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  }
  float share(char tp, float x, const Position& p) { return shares(tp, {x}, p)[0]; }
  // Euler or Gragg position of pass k of an n-step calculation in one subinterval.
  static Position pass(std::int32_t k, std::int32_t n) {
    Position p;
    // kstep and kstepa move together here, so k = 1 is the first pass of the simulation, where the
    // guards run, and a larger k is past them.
    p.kstep = p.kstepa = k;
    p.nstep = n;
    p.mstsl = {n};
    return p;
  }
  // Switch numbers count from 1 but this vector from 0: switch 43 is debug[42] and option 223 is
  // debug[222].
  std::vector<std::int32_t> debug = std::vector<std::int32_t>(400, 0);
  std::string last;
};

// Every pass moves the levels value by the same 2.5 points of its starting value, so the
// percentage shrinks as the level grows: 2.5, then 2.5/1.025, and so on. The factors telescope to
// 1.1.
TEST_F(Partition, EqualLevelsChangesCompoundToTheTotal) {
  cpch1::meth0 = "euler";
  const float want[] = {2.5F, 2.5F / 1.025F, 2.5F / 1.05F, 2.5F / 1.075F};
  double levels = 1.0;
  for (std::int32_t k = 1; k <= 4; ++k) {
    const float s = share('p', 10.0F, pass(k, 4));
    EXPECT_FLOAT_EQ(s, want[k - 1]) << k;
    levels *= 1.0 + s / 100.0;
  }
  EXPECT_NEAR(levels, 1.1, 1e-6);
}

TEST_F(Partition, ShareRules) {
  struct Case {
    const char* what;
    char tp;
    float x;
    Position p;
    bool autacc, cpcase, cpvrsl, sw43;
    double want;
  };
  // Second of two passes over [0.5, 0.75]. For a 10 per cent shock each pass adds 1.25 points; the
  // level before this one is 100 + 5 + 1.25 = 106.25, hence 125/106.25 under rule 2.
  Position aa = pass(2, 2);
  aa.sidone = 0.5;
  aa.silen = 0.25;
  // First of three passes in the second of two subintervals: three of six equal steps are done, so
  // the level is 105 and the share is (1000/6)/105 = 1000/630.
  Position two = pass(1, 3);
  two.nsint = 2;
  two.ksint = 2;
  const Case cases[] = {
      {"rule 1: automatic accuracy in the accurate run", 'p', 10, pass(2, 2), true, true, false, false, 100 * 5 / 105.0},
      {"rule 2: over [sidone, sidone+silen]", 'p', 10, aa, true, false, false, false, 125 / 106.25},
      {"rule 3: steps of variable length", 'p', 10, aa, false, false, true, false, 100 * 0.25 * 10 * 0.5 / (105 + 0.25 * 0.25 * 10)},
      {"rule 4: equal compounding", 'p', 10, pass(1, 4), false, false, false, true, (std::pow(1.1, 0.25) - 1) * 100},
      {"rule 4 falls back for -100", 'p', -100, pass(2, 4), false, false, false, true, -100 * 100 / 300.0},
      {"rule 5: accurate run", 'p', 10, pass(2, 2), false, true, false, false, 1000 / 210.0},
      {"rule 6: second subinterval", 'p', 10, two, false, false, false, false, 1000 / 630.0},
      {"change, 3 steps x 2 subintervals", 'c', 6, two, false, false, false, false, 1.0},
      {"change, automatic accuracy", 'c', 6, aa, true, false, false, false, 6 * 0.25 / 2},
      {"change, accurate run", 'c', 6, pass(1, 3), false, true, false, false, 2.0},
      {"change, variable length", 'c', 6, aa, false, false, true, false, 6 * 0.25 * 0.5},
      {"whole value", 'n', 7, pass(3, 4), false, false, false, false, 7.0},
  };
  for (const Case& c : cases) {
    Position p = c.p;
    p.autacc = c.autacc;
    cplog1::cpdoac = c.cpcase;
    cplog2::cpvrsl = c.cpvrsl;
    // These two give the step's length and start as fractions of its subinterval. Rule 3 then has
    // a step of 0.25 * 0.5 * 10 = 1.25 points from a level of 105 + 0.25 * 0.25 * 10 = 105.625.
    cpdbl2::cpslen = 0.5;
    cpdbl2::cpsdon = 0.25;
    // Written for every row, like the two flags above, so that no row inherits a rule from the one
    // before.
    debug[42] = c.sw43 ? 1 : 0;
    EXPECT_NEAR(share(c.tp, c.x, p), c.want, 2e-6 * std::max(1.0, std::fabs(c.want))) << c.what;
  }
}

TEST_F(Partition, AutomaticAccuracyCoversItsSubinterval) {
  // Two steps over [0.5, 0.75] of a 10 per cent shock move the levels value from 1.05 to 1.075.
  double levels = 1.0;
  // The passes give 1.25/105 and 1.25/106.25, whose factors multiply to 107.5/105.
  for (std::int32_t k = 1; k <= 2; ++k) {
    Position p = pass(k, 2);
    p.autacc = true;
    p.sidone = 0.5;
    p.silen = 0.25;
    levels *= 1.0 + share('p', 10.0F, p) / 100.0;
  }
  EXPECT_NEAR(levels, 1.075 / 1.05, 1e-6);
}

TEST_F(Partition, MinusOneHundredEulerAndGragg) {
  cpch1::meth0 = "euler";
  // Euler reaches level zero only after its fourth and last pass, so nothing is divided by it.
  // Gragg makes a fifth pass, which would start from zero.
  EXPECT_FLOAT_EQ(share('p', -100.0F, pass(1, 4)), -25.0F);
  EXPECT_TRUE(last.empty());
  cpch1::meth0 = "gragg";
  expect_stop([&] { share('p', -100.0F, pass(1, 4)); }, 1, "E-Will not be able to partition shock");
  EXPECT_TRUE(said("\n   levels) after 4 passes of the 5-pass simulation.\n"));
  EXPECT_TRUE(said("[TopicID:kqd3.12.2]"));
  EXPECT_TRUE(said("on pass number 5."));
  EXPECT_TRUE(said("midpoint method rather than Gragg's method."));
  // The guards run only on the first pass of the simulation.
  Position later = pass(2, 4);
  // One step has left a level of 75, and 25 points of that is 33.3 per cent. The method is still
  // Gragg here, so a guard on this pass would have stopped the run.
  EXPECT_FLOAT_EQ(share('p', -100.0F, later), -100.0F * 100 / 300.0F);
}

TEST_F(Partition, ExactZeroInALaterSubinterval) {
  cpch1::meth0 = "gragg";
  Position p = pass(1, 1);
  p.nsint = 2;
  // Half of -200 falls in each subinterval, so the level is already zero after the single step of
  // the first.
  expect_stop([&] { share('p', -200.0F, p); }, 1, "E-Will not be able to partition shock");
  EXPECT_TRUE(said("during subinterval number 1,"));
  EXPECT_TRUE(said("  after 1 passes of the 2-pass simulation."));
}

TEST_F(Partition, GraggLastPass) {
  cpch1::meth0 = "gragg";
  // N = 1 gives a last-pass shock of 320000, N = 2 one of 160000.
  expect_stop([&] { share('p', -99.96875F, pass(1, 1)); }, 1, "E-Gragg not suitable this shock");
  // The level left is 0.03125, so the extra pass needs about 99.97 * 100 / 0.03125. Two steps
  // halve the numerator, and that passes the limit.
  EXPECT_TRUE(said("That would result in a very large shock of"));
  EXPECT_TRUE(said("\"debug options = 223 ;\""));
  share('p', -99.96875F, pass(1, 2));
  EXPECT_TRUE(last.empty()) << last;
  // Option 223 turns the stop into a warning: the call returns and the W- line is left in the
  // error text.
  debug[222] = 1;
  // Without clearing, the text of the earlier stop could satisfy the check below.
  cap.terminal.clear();
  share('p', -99.96875F, pass(1, 1));
  EXPECT_EQ(last, "W-Gragg not suitable this shock");
  EXPECT_TRUE(said("Hence Gragg's method is not suitable for this simulation."));
  // Under Euler the same shock is partitioned without a word.
  cpch1::meth0 = "euler";
  cap.terminal.clear();
  share('p', -99.96875F, pass(1, 1));
  EXPECT_TRUE(last.empty());
  EXPECT_FALSE(said("Gragg"));
}

TEST_F(Partition, Stops) {
  Position aa = pass(1, 2);
  // Only kstepa moves on. With half of -200 done the level is zero, so the stop comes from the
  // share calculation itself and not from a guard.
  aa.kstepa = 2;  // past the first-pass guards
  aa.autacc = true;
  aa.sidone = 0.5;
  expect_stop([&] { share('p', -200.0F, aa); }, 1, "E-Partition shock error");
  EXPECT_TRUE(said("Levels value is zero before this substep."));
  cplog2::cpvrsl = true;
  cplog1::cpdoac = true;
  expect_stop([&] { share('p', 10.0F, pass(1, 2)); }, 1, "E-CPVRSL and CPCASE not consistent");
  expect_stop([&] { share('c', 10.0F, pass(1, 2)); }, 1, "E-CPVRSL and CPCASE not consistent");
  // Both flags must be down again, or the next stops could come from their conflict.
  cplog2::cpvrsl = cplog1::cpdoac = false;
  expect_stop([&] { share('q', 10.0F, pass(1, 2)); }, 1, "E-Cannot shock this type of variable");
  // The components add up to 2 but tshock says 3; this mismatch ends with status 4, unlike the
  // others.
  expect_stop([&] { shares('c', {1.0F, 2.0F}, pass(1, 2), 3); }, 4, "Their values are 2 and 3.");
}

TEST_F(Partition, SubintervalShares) {
  make_file("sub.swk", har_test::framed("SHOC") + har_test::array_rec(1, 3, 3, solver_test::floats({10, 6, 7})));
  const std::int32_t u = old_seq("sub.swk");
  std::vector<std::int32_t> shcomp = {1, 1, 1};
  std::vector<FixedText<1>> type(3);
  type[0] = "p", type[1] = "c", type[2] = "n";
  // Room for five values although the file holds three; tshock comes back as the number used.
  std::vector<float> shock(5, 0.0F);
  std::int32_t tshock = 0;
  ErrorText e;
  xqcpsi(u, 3, view(shcomp), c1(type), 5, tshock, rw(shock), 0.5, 0.25, 400, view(debug),
         e);
  EXPECT_EQ(tshock, 3);
  // The level at 0.5 is 105 and the subinterval adds 2.5 points. The change takes a quarter of 6,
  // and the type n value stays whole.
  EXPECT_FLOAT_EQ(shock[0], 100.0F * 10 * 0.25F / 105.0F);
  EXPECT_FLOAT_EQ(shock[1], 1.5F);
  EXPECT_FLOAT_EQ(shock[2], 7.0F);
  // Half of -200 brings the level to zero exactly where the subinterval starts, leaving no base
  // for a percentage.
  make_file("zero.swk", har_test::framed("SHOC") + har_test::array_rec(1, 1, 1, solver_test::floats({-200})));
  const std::int32_t z = old_seq("zero.swk");
  expect_stop([&] {
    xqcpsi(z, 1, view(shcomp), c1(type), 5, tshock, rw(shock), 0.5, 0.25, 400, view(debug),
           e);
  }, 1, "E-Partition shock error");
  EXPECT_TRUE(said("Levels value is zero before this subinterval."));
}

}  // namespace
