// Tests of the check of results against shocks (tolerances, the first problem kept, the moments and
// their shocks, the overwrite at the end) and of the Newton choice of the next passes.
#include "solver/shock_checks.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/run/xqdebg.hpp"
#include "solver/newton_standins.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"
#include "tests/solver/tiny_model.hpp"

namespace {

class ShockCheck : public solver_test::TinyModel {
 protected:
  // Shock x1 = shock, z1 exogenous and unshocked; results of x1 and z1 in endsol (and calculation 1).
  void check(const char* when, float shock, float rx, float rz, double sidone = 0.0, double silen = 1.0) {
    build({shock}, {2.0F}, {}, 1);
    vqinc5::tbcol = 3;
    vqinc5::endsol(1) = vqinc5::mstsol(1, 1, 1) = rx;
    vqinc5::endsol(2) = vqinc5::mstsol(2, 1, 1) = rz;
    ErrorText e;
    xqcshs(when, swkun, 1, 2, false, sidone, silen, e);
  }
  std::string line(std::size_t i) const { return std::string(shsolcheck2::shsolcheckmess[i].trimmed()); }
  // The model of check() with z1 over a set NUM of size elements unknown by name (its labels show
  // the numbers), endogenous of them endogenous; the SWK file is the caller's.
  void z1_over_numbers(std::int32_t size, std::int32_t endogenous) {
    build({5.0F}, {2.0F}, {}, 1);
    using namespace jqxqcom1;
    mmnst = numst = 1;
    stnam.allocate(1), ssz.allocate(1), stelst.allocate(1), stadd.allocate(1);
    stnam(1) = "NUM", ssz(1) = size, stelst(1) = "u", stadd(1) = 0;
    vqinc3::mmel = 1;
    vqinc3::stel.allocate(1);
    vcnind(2) = 1, vcstn(1) = 1, ncp(2) = size;
    vqinc1::cvcncp(2) = size, vqinc1::endcmp(2) = endogenous;
  }
  void again() {
    TearDown();
    SetUp();
  }
};

TEST_F(ShockCheck, Tolerances) {
  struct Case {
    float shock, rx, rz;
    bool problem;
    const char* kind;
    float error;
  } cases[] = {
      {5, 5.04F, 0, false, "", 0},
      {5, 5.06F, 0, true, " [Error reported is a ratio.]", 0.012F},
      {-5, -5.04F, 0, false, "", 0},
      {-5, -4.94F, 0, true, " [Error reported is a ratio.]", 0.012F},
      {0.0001F, 0.00035F, 0, true, " [Error reported is a difference.]", 0.00025F},
      {5, 5.0F, 1e-9F, true, " [Error reported is a difference.]", 1e-9F},
  };
  for (const Case& c : cases) {
    check("end", c.shock, c.rx, c.rz);
    EXPECT_EQ(shsolcheck1::shsolcheckfatalerror, c.problem) << c.shock << " " << c.rx;
    if (c.problem) {
      EXPECT_EQ(shsolcheck1::numshsolfatalerrors, 1);
      EXPECT_NEAR(shsolcheck1::shsolcheckerrorreal, c.error, 1e-6 + 1e-4 * c.error);
      EXPECT_EQ(line(0), " %%  There was a problem accumulating the results for");
      EXPECT_EQ(line(1), c.rz != 0 ? " z1 which is exogenous and not shocked." : " x1 (which is a shocked component).");
      EXPECT_EQ(line(2), " This happened in subinterval number 2.");
      EXPECT_EQ(line(3), c.kind);
      EXPECT_TRUE(said("[Information only. Found 1 new fatal errors in routine XQCSHS."));
    }
    // At the end the shocked component takes its exact shock.
    EXPECT_EQ(vqinc5::endsol(1), c.shock);
    again();
  }
}

TEST_F(ShockCheck, FirstProblemKeptAndEveryOneCounted) {
  check("endmstsl", 5, 5.06F, 1.0F);
  EXPECT_EQ(shsolcheck1::numshsolfatalerrors, 2);
  EXPECT_EQ(line(1), " x1 (which is a shocked component).");
  EXPECT_EQ(line(3), "    at the end of multi-step solution number 1.");
  EXPECT_EQ(line(4), " [Error reported is a ratio.]");
  // The results of a calculation are not overwritten.
  EXPECT_EQ(vqinc5::endsol(1), 5.06F);
  again();
  xqdebg::debg[197] = 1;
  check("endint", 5, 5.06F, 1.0F);
  EXPECT_EQ(line(1), " z1 which is exogenous and not shocked.");
  EXPECT_TRUE(said(" x1 (which is a shocked component)."));
  EXPECT_TRUE(said(" z1 which is exogenous and not shocked."));
}

TEST_F(ShockCheck, MomentsCompareWithTheirShocks) {
  // Up to half of the simulation a 10 per cent shock has moved 100*10*0.5/100 = 5 per cent.
  check("endint", 10, 5.0F, 0, 0.0, 0.5);
  EXPECT_FALSE(shsolcheck1::shsolcheckfatalerror);
  again();
  // The last subinterval compares with the totals.
  check("endint", 10, 10.0F, 0, 0.5, 0.499999);
  EXPECT_FALSE(shsolcheck1::shsolcheckfatalerror);
  again();
  check("end", 10, 5.0F, 0);
  EXPECT_TRUE(shsolcheck1::shsolcheckfatalerror);
  again();
  // Just below the bound (a sum that would round up to it in single precision) the share up to the
  // end of the subinterval, 10 * 0.99999498, is the reference: 10.09997 is more than 1 per cent above it.
  check("endint", 10, 10.09997F, 0, 0.5, 0.49999498);
  EXPECT_TRUE(shsolcheck1::shsolcheckfatalerror);
  again();
  check("endint", 10, 10.09997F, 0, 0.5, 0.49999500);
  EXPECT_FALSE(shsolcheck1::shsolcheckfatalerror);
  again();
  // A calculation's own subinterval [0.5, 1]: 100*10*0.5/105.
  check("endmstsl", 10, 100.0F * 10 * 0.5F / 105.0F, 0, 0.5, 0.5);
  EXPECT_FALSE(shsolcheck1::shsolcheckfatalerror);
}

// z1 over a set of two elements unknown by name: component 1 endogenous, component 2 exogenous and
// not shocked. Only the exogenous component is held to zero.
TEST_F(ShockCheck, EndogenousComponentsOfAPartlyExogenousVariableAreNotTested) {
  struct Case {
    float r1, r2;
    bool problem;
  } cases[] = {{7.0F, 0.0F, false}, {7.0F, 0.5F, true}};
  for (const Case& c : cases) {
    z1_over_numbers(2, 1);
    vqinc5::exlst(1) = 2;
    const std::string swk = har_test::framed("SHOC") + har_test::array_rec(1, 1, 1, solver_test::floats({5.0F})) +
                            har_test::framed("OREX") + har_test::array_rec(1, 3, 3, har_test::ints({1, 1, 0})) +
                            har_test::array_rec(1, 1, 1, har_test::ints({2})) + har_test::framed("SHCK") +
                            har_test::array_rec(1, 3, 3, har_test::ints({1, 0, 0})) +
                            har_test::array_rec(1, 0, 0, "");
    make_file("mixed.swk", swk);
    const std::int32_t unit = open_unit("mixed.swk", fio::Status::old, fio::Access::sequential);
    vqinc5::tbcol = 4;
    vqinc5::endsol.allocate(4);
    vqinc5::endsol(1) = 5.0F, vqinc5::endsol(2) = c.r1, vqinc5::endsol(3) = c.r2, vqinc5::endsol(4) = 10.0F;
    ErrorText e;
    xqcshs("end", unit, 1, 1, false, 0.0, 1.0, e);
    EXPECT_EQ(shsolcheck1::shsolcheckfatalerror, c.problem) << c.r2;
    EXPECT_EQ(shsolcheck1::numshsolfatalerrors, c.problem ? 1 : 0) << c.r2;
    if (c.problem) {
      EXPECT_EQ(line(1), " z1(2) which is exogenous and not shocked.");
    }
    again();
  }
}

// z1 over a set of four elements unknown by name, its lists out of order and with repeats: OREX
// names components 3, 1, 3 (2 and 4 endogenous), SHCK names 3 twice (one shock, the second value).
// The reader warns about the order and goes on; each listed component is checked once, by its own
// result.
TEST_F(ShockCheck, ListsOutOfOrderWithRepeatsChooseEachComponentOnce) {
  struct Case {
    float r1, r3;
    std::int32_t problems;
    const char* first;
  } cases[] = {
      {0.0F, 4.0F, 0, ""},
      {0.0F, 4.5F, 1, " z1(3) (which is a shocked component)."},
      {0.5F, 4.0F, 1, " z1(1) which is exogenous and not shocked."},
      {0.5F, 4.5F, 2, " z1(1) which is exogenous and not shocked."},
  };
  for (const Case& c : cases) {
    z1_over_numbers(4, 2);
    vqinc5::mmshk = 2;
    const std::string swk = har_test::framed("SHOC") + har_test::array_rec(1, 2, 2, solver_test::floats({5.0F, 4.0F})) +
                            har_test::framed("OREX") + har_test::array_rec(1, 3, 3, har_test::ints({1, 3, 0})) +
                            har_test::array_rec(1, 3, 3, har_test::ints({3, 1, 3})) + har_test::framed("SHCK") +
                            har_test::array_rec(1, 3, 3, har_test::ints({1, 2, 0})) +
                            har_test::array_rec(1, 2, 2, har_test::ints({3, 3}));
    make_file("repeats.swk", swk);
    const std::int32_t unit = open_unit("repeats.swk", fio::Status::old, fio::Access::sequential);
    vqinc5::tbcol = 6;
    vqinc5::endsol.allocate(6);
    const float results[] = {5.0F, c.r1, 7.0F, c.r3, 9.0F, 10.0F};
    for (std::int32_t i = 1; i <= 6; ++i) vqinc5::endsol(i) = results[i - 1];
    ErrorText e;
    xqcshs("end", unit, 1, 1, false, 0.0, 1.0, e);
    // The list reader only warns about the order.
    EXPECT_EQ(e.trimmed(), "W-Components not in increasing order");
    EXPECT_EQ(shsolcheck1::numshsolfatalerrors, c.problems) << c.r1 << " " << c.r3;
    if (c.problems > 0) {
      EXPECT_EQ(line(1), c.first) << c.r1 << " " << c.r3;
    }
    // The shocked component takes its shock; the endogenous ones keep their results.
    EXPECT_EQ(vqinc5::endsol(4), 4.0F);
    EXPECT_EQ(vqinc5::endsol(3), 7.0F);
    EXPECT_EQ(vqinc5::endsol(5), 9.0F);
    again();
  }
}

TEST_F(ShockCheck, NewtonVariableIsOverwrittenNotTested) {
  build({3.0F}, {2.0F});
  vqinc1::cvcnam(1) = "$del_Newton";
  vqinc5::tbcol = 2;
  vqinc5::endsol(1) = 1.0F;
  ErrorText e;
  xqcshs("end", swkun, 1, 1, false, 0.0, 1.0, e);
  EXPECT_FALSE(shsolcheck1::shsolcheckfatalerror);
  EXPECT_EQ(vqinc5::endsol(1), 3.0F);
}

TEST_F(ShockCheck, Stops) {
  build({3.0F}, {2.0F});
  vqinc5::tbcol = 2;
  expect_stop([&] {
    ErrorText e;
    xqcshs("later", swkun, 1, 1, false, 0.0, 1.0, e);
  }, 4, "E-Unexpected WhenCalled:later");
  vqinc5::tbcol = 3;
  expect_stop([&] {
    ErrorText e;
    xqcshs("end", swkun, 1, 1, false, 0.0, 1.0, e);
  }, 4, "E-SOLSKIP/TBCOL problem");
}

class Newton : public solver_test::TinyModel {};

TEST_F(Newton, NextPasses) {
  struct Case {
    const char* what;
    bool isextp, doeq, usenwt, prelim, pgdsim;
    std::int32_t kmstsl, kstepa;
    bool dostep;
    char newtan;
    std::int32_t newtca;
  } cases[] = {
      {"no Newton option, any method", false, true, false, false, true, 1, 1, true, 'u', 0},
      {"preliminary pass", false, true, true, true, true, 1, 1, true, 'u', 0},
      {"extrapolation pass", true, true, true, false, true, 1, 1, false, 'n', 0},
      {"no equations", false, false, true, false, true, 1, 1, false, 'n', 0},
      {"after the calculations", false, true, true, false, true, 2, 1, false, 'n', 0},
      {"a pass before the last", false, true, true, false, true, 1, 2, true, 'c', 2},
      {"the last pass", false, true, true, false, true, 1, 4, true, 'c', 5},
  };
  newti::nwtcad = 2;
  newti::nwtext = 3;
  for (const Case& c : cases) {
    bool dostep = !c.dostep;
    char newtan = '?';
    std::int32_t newtca = -1, npassa = 4;
    ErrorText e;
    xqnewt(c.isextp, c.doeq, dostep, c.usenwt, newtan, newtca, c.kstepa, npassa,
           c.usenwt ? "euler" : "gragg", c.kmstsl, 1, 1, 1, c.prelim, c.pgdsim, e);
    EXPECT_EQ(dostep, c.dostep) << c.what;
    EXPECT_EQ(newtan, c.newtan) << c.what;
    EXPECT_EQ(newtca, c.newtca) << c.what;
    EXPECT_EQ(npassa, 4 + (c.newtan == 'c' ? c.newtca : 0)) << c.what;
  }
  bool dostep = false;
  char newtan = ' ';
  std::int32_t newtca = 0, npassa = 1;
  ErrorText e;
  expect_stop([&] { xqnewt(false, true, dostep, true, newtan, newtca, 1, npassa, "midpt", 1, 1, 1, 1, false, true, e); },
              1, "E - Newton solution needs Euler method");
  EXPECT_TRUE(said("you must select Newton's  method or Euler's method."));
}

// The passes are counted in 4 bytes: corrections that would take the count past 2147483647 stop the
// run with an E- line (before, the sum wrapped); a count that reaches it exactly is taken.
TEST_F(Newton, CorrectionsBeyondTheFourByteCountStopTheRun) {
  constexpr std::int32_t top = INT32_MAX;
  struct Case {
    const char* what;
    std::int32_t nwtcad, nwtext, kstepa;  // kstepa 4 = npassa: the last pass
    bool stops;
  } cases[] = {
      {"a pass before the last, every correction after it", top, 0, 1, true},
      {"the last pass, the two counts together past it", top, 4, 4, true},
      {"the last pass, the passes before it past it", top - 6, 3, 4, true},
      {"a count that reaches it exactly", top - 4, 3, 1, false},
  };
  for (const Case& c : cases) {
    newti::nwtcad = c.nwtcad;
    newti::nwtext = c.nwtext;
    bool dostep = false;
    char newtan = ' ';
    std::int32_t newtca = 0, npassa = 4;
    ErrorText e;
    const auto call = [&] { xqnewt(false, true, dostep, true, newtan, newtca, c.kstepa, npassa, "euler", 1, 1, 1, 1, false, true, e); };
    if (c.stops) {
      expect_stop(call, 1, "E-Too many Newton corrections", c.what);
      EXPECT_TRUE(said("Too many Newton corrections: ")) << c.what;
      EXPECT_EQ(npassa, 4) << c.what;
    } else {
      call();
      EXPECT_EQ(newtca, top - 4) << c.what;
      EXPECT_EQ(npassa, top) << c.what;
    }
  }
  newti::nwtcad = 2;
  newti::nwtext = 4;
}

}  // namespace
