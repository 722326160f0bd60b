// Tests of combining step solutions: the closed forms of Euler, midpoint and Gragg on the tiny model
// Y = X^2 run pass by pass, subtotals adding up to the whole, a redone step, the rules of single
// components, the change-variable warning and the stops.
#include "solver/combine_steps.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/files/kq_files.hpp"
#include "solver/shock_checks.hpp"
#include "tests/solver/tiny_model.hpp"

namespace {

using solver_test::in;
using solver_test::rw;

// Y after a calculation of n steps, by the levels recurrence of the leapfrog (midpoint) and Gragg's
// final average, for Y = X^2 with X moving from 1 to 1.1.
double leapfrog(std::int32_t n, bool gragg) {
  // X moves by 0.1 in all, so each step is 0.1/n. The first step is an Euler step: dY/dX = 2Y/X is
  // 2 at X = Y = 1, which gives 1 + 2h.
  const double h = 0.1 / n;
  double y0 = 1.0, y1 = 1.0 + 2.0 * h;
  for (std::int32_t k = 2; k <= n; ++k) {
    // Steps over two intervals with the slope 2Y/X at the middle point, where X = 1 + (k-1)h. With
    // n = 2, h is 0.05 and y1 is 1.1, so y2 = 1 + 0.2 * 1.1 / 1.05 = 1.2095238, a change of
    // 20.952381 percent.
    const double y2 = y0 + 4.0 * h * y1 / (1.0 + (k - 1) * h);
    y0 = y1;
    y1 = y2;
  }
  // Here y0 and y1 are the levels at steps n-1 and n. Gragg averages y0 with one more Euler-like
  // step from y1: for n = 2, (1.1 + 1.2095238 + 0.1099567) / 2 = 1.2097403, or 20.974026 percent.
  if (gragg) return ((y0 + y1 + 2.0 * h * y1 / (1.0 + n * h)) / 2.0 - 1.0) * 100.0;
  return (y1 - 1.0) * 100.0;
}

// Runs whole calculations on the tiny model and compares the accumulated results with closed
// forms. result(col, g) gives the whole simulation for g = 1, which is the default, and the
// subtotals from g = 2 on.
class Combine : public solver_test::TinyModel {
 protected:
  // The end-of-simulation check of the results of calculation 1 against the shocks.
  void check_against_shocks() {
    // The check works on endsol, so the results are copied there first. It also puts the exact
    // shocks back into the results, so any comparison of the raw accumulated values must come
    // before this call.
    for (std::int32_t i = 1; i <= vqinc5::tbcol; ++i) vqinc5::endsol(i) = result(i);
    ErrorText e;
    xqcshs("end", swkun, 1, 1, false, 0.0, 1.0, e);
  }
};

// An Euler step multiplies Y by (X + 2h)/X, and over n steps the product telescopes to 1.1(1.1 +
// h)/(1 + h). With h = 0.1/n that is a change of 21 - 11/(10n + 1) percent: 20 for n = 1, closing
// in on the true 21 as n grows.
TEST_F(Combine, EulerClosedForm) {
  struct Case {
    std::int32_t n;
    double y;
  } cases[] = {{1, 20.0}, {2, 20.476190}, {4, 20.731707}, {8, 20.864198}};
  for (const Case& c : cases) {
    build({10.0F}, {2.0F});
    calculation("euler", c.n);
    EXPECT_NEAR(result(2), 21.0 - 11.0 / (10.0 * c.n + 1.0), 2e-5) << c.n;
    // The written-out number guards against a mistake in the formula itself.
    EXPECT_NEAR(result(2), c.y, 2e-5) << c.n;
    EXPECT_NEAR(result(1), 10.0, 2e-5) << c.n;
    check_against_shocks();
    EXPECT_FALSE(shsolcheck1::shsolcheckfatalerror) << c.n;
    EXPECT_EQ(result(1), 10.0F) << "the end check puts the exact shock in place";
    // Each case needs fresh tables, so the fixture is taken down and set up by hand. The SetUp
    // after the last case is matched by the TearDown that gtest runs.
    TearDown();
    SetUp();
  }
}

TEST_F(Combine, MidpointAndGraggAgainstTheLevelsRecurrence) {
  struct Case {
    const char* method;
    std::int32_t n;
    double y;
  } cases[] = {{"midpt", 2, 20.952381}, {"midpt", 4, 20.988034}, {"midpt", 6, 20.994677},
               {"gragg", 2, 20.974026}, {"gragg", 4, 20.993455}, {"gragg", 6, 20.997087}};
  for (const Case& c : cases) {
    build({10.0F}, {2.0F});
    calculation(c.method, c.n);
    const bool gragg = std::string(c.method) == "gragg";
    // Checked against the recurrence and against fixed numbers, so an error shared by the
    // recurrence and the solver would still show.
    EXPECT_NEAR(result(2), leapfrog(c.n, gragg), 2e-5) << c.method << c.n;
    EXPECT_NEAR(result(2), c.y, 2e-5) << c.method << c.n;
    EXPECT_NEAR(result(1), 10.0, 2e-5) << c.method << c.n;
    check_against_shocks();
    EXPECT_FALSE(shsolcheck1::shsolcheckfatalerror) << c.method << c.n;
    TearDown();
    SetUp();
  }
}

TEST_F(Combine, SubtotalsAddUpToTheWholeForEveryMethod) {
  struct Case {
    const char* method;
    std::int32_t n;
  } cases[] = {{"euler", 3}, {"midpt", 4}, {"gragg", 2}};
  for (const Case& c : cases) {
    // Two shocks, each with a subtotal of its own, so together the subtotals account for the whole
    // change in every column.
    build({10.0F, -5.0F}, {2.0F, 3.0F}, {{1}, {2}});
    calculation(c.method, c.n);
    for (std::int32_t col = 1; col <= 3; ++col)
      EXPECT_NEAR(result(col, 2) + result(col, 3), result(col, 1), 1e-5) << c.method << " column " << col;
    // Each subtotal carries only its own shock on the exogenous columns.
    EXPECT_EQ(result(2, 2), 0.0F) << c.method;
    EXPECT_EQ(result(1, 3), 0.0F) << c.method;
    EXPECT_NEAR(result(1, 2), 10.0, 2e-5) << c.method;
    EXPECT_NEAR(result(2, 3), -5.0, 2e-5) << c.method;
    TearDown();
    SetUp();
  }
}

TEST_F(Combine, RedoneStepScalesTheSavedSolutions) {
  build({10.0F, -5.0F}, {2.0F, 3.0F}, {{1}, {2}});
  ErrorText e;
  // The work file is made empty beforehand because it is opened with status old, which needs an
  // existing file.
  make_file("tiny.csts", "");
  cstsun = open_unit("tiny.csts", fio::Status::old, fio::Access::sequential);
  calculation("euler", 2);  // the running solutions before the step
  // Filled with the whole simulation first and then the subtotals, three columns each, so
  // before[0] is x1 in the whole simulation.
  std::vector<float> before;
  for (std::int32_t g = 1; g <= 3; ++g)
    for (std::int32_t col = 1; col <= 3; ++col) before.push_back(result(col, g));
  // Step 3 of an approximate run, saved, then redone at a quarter of its length.
  cpdoap = cprsar = true;
  pass("euler", 3, 3, 4);
  // Copied now, because the redone step below is compared with the step as it was first saved.
  std::vector<float> saved_whole(vqinc5::cpfsol.data(), vqinc5::cpfsol.data() + 3);
  kqrew(cstsun, e);
  std::vector<float> saved_sub;  // fulsol of subtotal 1 as written
  {
    std::vector<std::byte> rec;
    fio::read_record(cstsun, rec);
    float v[3];
    // The solution starts 16 bytes into the record, and 12 bytes are its three 4-byte reals.
    std::memcpy(v, rec.data() + 16, 12);
    saved_sub.assign(v, v + 3);
  }
  // Reading the record moved the file on, so it is rewound again for combine to find the first
  // subtotal at the start.
  kqrew(cstsun, e);
  cpdoap = false;
  cprdos = true;
  cpslfr = 0.25;
  // The last argument is the solution's number: 2 and 3 are the subtotals and 1 is the whole.
  // After each call fulsol must hold the saved step times 0.25, which shows that it came from the
  // saved copy.
  combine("euler", 3, 3, 4, 2);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(vqinc5::fulsol(i), saved_sub[i - 1] * 0.25F) << i;
  combine("euler", 3, 3, 4, 3);
  combine("euler", 3, 3, 4, 1);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(vqinc5::fulsol(i), saved_whole[i - 1] * 0.25F) << i;
  // The whole simulation restarts from its saved running solution: x1 compounds a quarter step on 5.
  const double m = before[0], s = saved_whole[0] * 0.25;
  // Percentage changes compound, so a step of s on a running m gives m + s + s*m/100; a step of 1
  // on 10 would give 11.1.
  EXPECT_NEAR(result(1), m + s + s * m / 100.0, 1e-4);
  for (std::int32_t col = 1; col <= 3; ++col)
    EXPECT_NEAR(result(col, 2) + result(col, 3), result(col, 1), 1e-5) << col;
}

// Single components folded directly: the rules of the table of methods and types.
class Fold : public solver_test::TinyModel {
 protected:
  void SetUp() override {
    TinyModel::SetUp();
    build({10.0F}, {2.0F}, {{1}});
    // Just two columns are folded; the tests then set their running values and steps by hand.
    vqinc5::tbcol = 2;
  }
  void fold(const char* method, std::int32_t kstep, std::int32_t nstep, std::int32_t ksubto) {
    ErrorText e;
    using namespace vqinc1;
    using namespace vqinc5;
    const FArrayView<const std::int32_t, 1> none;
    xqcbsl(mbncol, tbcol, 1, mstsol.view(), 1, in(fulsol), dim1_lstsol, lstsol.view(), cprdos, in(cpmsol), numbvc,
           in(bvcncp), TextArrayView(bvctp), TextArrayView(bvcnam), in(bvcnin), 1, in(bvcstn), 0, TextArrayView(),
           none, none, 0, TextArrayView(), method, kstep, 2, nstep, true, scpvoc, mmsbt, nsubto, ksubto, e);
    // Keeps the message text, so that tests can compare a warning as well as a stop.
    last = std::string(e.trimmed());
  }
  std::string last;
};

TEST_F(Fold, RulesOfTheMethods) {
  struct Case {
    const char* method;
    char type;
    std::int32_t ksubto, kstep;
    // m_whole and m_own are the running values of the whole and of the subtotal, l is the value
    // one step further back and s is the new step. Type c rows drop the product term, so Euler
    // gives 10 + 5 and Gragg (4 + 10 + 5)/2; type n keeps the new step alone. In the Gragg rows
    // kstep is 3 with nstep 2, the closing pass.
    float m_whole, m_own, l, s, want;
  } cases[] = {
      {"euler", 'p', 1, 2, 10, 10, 0, 10, 21},            // 1.1 * 1.1 = 1.21
      {"euler", 'p', 2, 2, 20, 3, 0, 5, 9},               // grows by 5 + 5*20/100 whatever its own value
      {"midpt", 'p', 1, 2, 10, 10, 4, 5, 15},             // L + 2s + m*2s/100 = 4 + 10 + 1
      {"gragg", 'p', 1, 3, 10, 10, 4, 5, 9.75F},          // (L + M + s + s*m/100)/2 = (4+10+5+0.5)/2
      {"euler", 'c', 1, 2, 10, 10, 0, 5, 15},
      {"midpt", 'c', 1, 2, 10, 10, 4, 5, 14},
      {"gragg", 'c', 1, 3, 10, 10, 4, 5, 9.5F},
      {"gragg", 'n', 1, 3, 10, 10, 4, 5, 5},
  };
  for (const Case& c : cases) {
    vqinc1::bvctp(1) = std::string(1, c.type);
    vqinc5::mstsol(1, 1, 1) = c.m_whole;
    // For the whole simulation the two running values share one cell, so m_own is stored for a
    // subtotal alone.
    if (c.ksubto == 2) vqinc5::mstsol(1, 2, 1) = c.m_own;
    vqinc5::lstsol(1, c.ksubto) = c.l;
    vqinc5::fulsol(1) = c.s;
    vqinc5::fulsol(2) = 0.0F;
    fold(c.method, c.kstep, 2, c.ksubto);
    EXPECT_NEAR(vqinc5::mstsol(1, c.ksubto, 1), c.want, 1e-5) << c.method << " " << c.type;
    // Midpoint and Gragg must leave the old running value in lstsol, where the next pass takes it
    // as the value one step back.
    if (std::string(c.method) != "euler" && c.type != 'n') {
      EXPECT_EQ(vqinc5::lstsol(1, c.ksubto), c.ksubto == 2 ? c.m_own : c.m_whole) << c.method;
    }
  }
}

TEST_F(Fold, FirstPassCopiesAndClearsTheLeapfrog) {
  vqinc5::fulsol(1) = 3.0F;
  vqinc5::fulsol(2) = 7.0F;
  // A leftover value, so that the zero expected below proves the first pass cleared it. Zero is
  // the change at the start of the simulation, from which the second pass leaps.
  vqinc5::lstsol(1, 1) = 9.0F;
  ErrorText e;
  using namespace vqinc1;
  using namespace vqinc5;
  const FArrayView<const std::int32_t, 1> none;
  xqcbsl(mbncol, tbcol, 1, mstsol.view(), 1, in(fulsol), dim1_lstsol, lstsol.view(), false, in(cpmsol), numbvc,
         in(bvcncp), TextArrayView(bvctp), TextArrayView(bvcnam), in(bvcnin), 1, in(bvcstn), 0, TextArrayView(), none,
         none, 0, TextArrayView(), "midpt", 1, 1, 2, true, scpvoc, mmsbt, nsubto, 1, e);
  EXPECT_EQ(mstsol(1, 1, 1), 3.0F);
  EXPECT_EQ(mstsol(2, 1, 1), 7.0F);
  EXPECT_EQ(lstsol(1, 1), 0.0F);
}

TEST_F(Fold, PercentageChangeOfMinus100IsNoted) {
  // Compounding gives -50 - 100 + 50 = -100, a level of zero, on which no further percentage
  // change can be based.
  vqinc5::mstsol(1, 1, 1) = -50.0F;
  vqinc5::fulsol(1) = -100.0F;
  fold("euler", 2, 2, 1);
  EXPECT_TRUE(scpvoc);
}

TEST_F(Fold, ChangeVariableWarning) {
  struct Case {
    float running, step;
    bool warns;
  } cases[] = {{20000, 20000, true}, {19999, 19999, false}, {150, 1000, false}};
  for (const Case& c : cases) {
    // said looks through everything printed so far, so the warning of the first case would
    // otherwise count for the later ones.
    cap.terminal.clear();
    vqinc5::mstsol(1, 1, 1) = c.running;
    vqinc5::fulsol(1) = c.step;
    fold("euler", 2, 2, 1);
    EXPECT_EQ(said("%%WARNING. Should \"x1\" be a \"Variable (Change)\" in the MORVA file?"), c.warns) << c.running;
    EXPECT_EQ(said("[Warning generated from results for x1.]"), c.warns) << c.running;
    // The name is padded to 15 characters inside the message, hence the 13 blanks after x1.
    EXPECT_EQ(last == "W-Should x1" + std::string(13, ' ') + " be a Change variable?", c.warns) << last;
  }
}

TEST_F(Fold, Stops) {
  expect_stop([&] { cprdos = true; fold("midpt", 2, 2, 1); }, 4, "E-Expect CPRDOS false except for Euler");
  // The stop above leaves cprdos true, and it must be false again for the next stop to come from
  // the unknown type.
  cprdos = false;
  vqinc1::bvctp(1) = "q";
  expect_stop([&] { fold("euler", 2, 2, 1); }, 4, "E-Not implemented");
  EXPECT_TRUE(said("unspecified type is not yet implemented."));
}

TEST_F(Combine, SubtotalWorkFileMustBeOpen) {
  build({10.0F}, {2.0F}, {{1}});
  // Asks for the subtotal steps to be saved while no unit has been opened for them.
  cpdoap = cprsar = true;
  expect_stop([&] { pass("euler", 1, 1, 2); }, 4, "E-Expect Current step subtotals work file (CSTSUN) to be open");
}

}  // namespace
