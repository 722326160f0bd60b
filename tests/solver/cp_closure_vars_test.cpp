// Tests of the closure of the system-initiated complementarity variables, the levels values of one
// levels variable and the complementarity state store.
#include "solver/complementarity/closure_vars.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "solver/complementarity/cp_table.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// Checks three pieces of the complementarity code against small hand-made models. ClosureVars and
// LevelsValues hold a model's parallel arrays as members and pass them to xqcpbc and xqcplv,
// filling the outputs beforehand with marks that show which places were written. The state store
// test works on the global tables directly. complementarities rebuilds the global table in vqcomp
// and has to run before the calls that read it.
template <typename T>
FArrayView<T, 1> view1(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <typename T>
FArrayView<const T, 1> cview1(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <std::size_t N>
std::vector<FixedText<N>> texts(std::initializer_list<const char*> l) {
  std::vector<FixedText<N>> v;
  for (const char* s : l) v.emplace_back(s);
  return v;
}

// Complementarities with the variable numbers of their dummy, expression and bound-difference variables.
void complementarities(const std::vector<std::array<std::int32_t, 4>>& cps, ErrorText& errmes) {
  // The table is global and survives from test to test, so it is cleared before xqalcp allocates
  // it anew. Room for at least one entry is requested even for an empty list; numcp then says how
  // many are in use.
  vqcomp::reset_for_tests();
  vqcomp::xqalcp("p", std::max<std::int32_t>(static_cast<std::int32_t>(cps.size()), 1), errmes);
  vqcomp::numcp = static_cast<std::int32_t>(cps.size());
  for (std::int32_t k = 1; k <= vqcomp::numcp; ++k) {
    const auto& c = cps[static_cast<std::size_t>(k - 1)];
    // A variable number of 0 means that there is no such variable: {2, 3, 0, 5} has no lower bound
    // difference but has an upper one, variable 5.
    vqcomp::cpint(vqcomp::cpdmvn, k) = c[0];
    vqcomp::cpint(vqcomp::cpelvn, k) = c[1];
    vqcomp::cpint(vqcomp::cpldvn, k) = c[2];
    vqcomp::cpint(vqcomp::cpudvn, k) = c[3];
  }
}

class ClosureVars : public test_support::RunCapture {
 public:
  // Variables a, cdum, cexp, ldif, udif, $del_Comp; the condensed system holds them in another order.
  std::vector<FixedText<15>> vcnam = texts<15>({"a", "cdum", "cexp", "ldif", "udif", "$del_Comp"});
  std::vector<FixedText<1>> vcstat = texts<1>({"c", "c", "c", "c", "c", "c"});
  // Matching has to ignore case and position: entry 6 of vcnam, $del_Comp, is entry 2 here, and
  // cdum appears as CDum.
  std::vector<FixedText<15>> cvcnam = texts<15>({"a", "$DEL_COMP", "CDum", "cexp", "ldif", "udif"});
  std::vector<std::int32_t> cvcncp{2, 1, 2, 2, 2, 2};
  std::vector<std::int32_t> excmp = std::vector<std::int32_t>(6, 7), endcmp = std::vector<std::int32_t>(6, 7);
  // The flags start after one skipped place: 2 + 1 + 2 + 2 + 2 + 2 = 11 components fill places 2
  // to 12, and places 1, 13 and 14 must keep their '?'.
  std::vector<char> subset = std::vector<char>(14, '?');
  ErrorText errmes;

  void run(bool iscmdf = true, std::int32_t dsset = 14) {
    xqcpbc(6, TextArrayView(std::span<const FixedText<15>>(vcnam)), TextArrayView(std::span<const FixedText<1>>(vcstat)),
           6, TextArrayView(std::span<const FixedText<15>>(cvcnam)), cview1(cvcncp), view1(excmp), view1(endcmp), dsset,
           1, view1(subset), iscmdf, errmes);
  }
  std::string flags() const { return std::string(subset.begin(), subset.end()); }
};

TEST_F(ClosureVars, NoComplementaritiesLeavesEverythingUndecided) {
  complementarities({}, errmes);
  // A missing Command file is no reason to stop when there are no complementarities, and the 7s
  // must still become 0.
  run(false);
  EXPECT_EQ(flags(), "?uuuuuuuuuuu??");
  EXPECT_EQ(excmp, std::vector<std::int32_t>(6, 0));
  EXPECT_EQ(endcmp, std::vector<std::int32_t>(6, 0));
  EXPECT_TRUE(cap.terminal.empty()) << cap.out;
}

TEST_F(ClosureVars, SystemInitiatedVariablesFixed) {
  // The flags follow the condensed order. In the first case uu is a, x is $DEL_COMP, xx is CDum,
  // nn is cexp, and uuuu are the two bound differences, which stay undecided without levels
  // bounds.
  struct Case {
    const char* name;
    std::array<std::int32_t, 4> cp;
    const char* flags;
    std::vector<std::int32_t> excmp, endcmp;
    std::vector<std::string> lines;
  } cases[] = {
      {"without levels bounds", {2, 3, 0, 0}, "?uuxxxnnuuuu??", {0, 1, 2, 0, 0, 0}, {0, 0, 0, 2, 0, 0},
       {"  (All components of complementarity variable \"$DEL_COMP\"", "   automatically set exogenous.)",
        "  (All components of complementarity variable \"CDum\"", "   automatically set exogenous.)",
        "  (All components of complementarity variable \"cexp\"", "   automatically set endogenous.)"}},
      {"with both levels bounds", {2, 3, 4, 5}, "?uuxxxnnnnnn??", {0, 1, 2, 0, 0, 0}, {0, 0, 0, 2, 2, 2}, {}},
      {"with an upper levels bound", {2, 3, 0, 5}, "?uuxxxnnuunn??", {0, 1, 2, 0, 0, 0}, {0, 0, 0, 2, 0, 2}, {}},
  };
  // The counts and flags are not refilled between cases. From the second case to the third the
  // endcmp entry of ldif has to fall from 2 to 0, so the call must clear what was there before.
  for (const Case& c : cases) {
    cap.terminal.clear();
    complementarities({c.cp}, errmes);
    run();
    EXPECT_EQ(flags(), c.flags) << c.name;
    EXPECT_EQ(excmp, c.excmp) << c.name;
    EXPECT_EQ(endcmp, c.endcmp) << c.name;
    // An empty list means that the output is not compared, not that none is expected.
    if (!c.lines.empty()) {
      EXPECT_EQ(cap.terminal, c.lines) << c.name;
    }
  }
}

TEST_F(ClosureVars, Stops) {
  struct Case {
    const char* name;
    bool iscmdf;
    std::int32_t dsset;
    const char* status;  // vcstat of cdum
    const char* cvcnam6;
    int exit;
    std::vector<std::string> lines;
  } cases[] = {
      {"no Command file", false, 14, "c", "udif", 1,
       {"  %% A Command file must be used when there are", "   Complementarity statements in the model.",
        " (E-Command file must be used)"}},
      {"subset too short", true, 11, "c", "udif", 4, {" (E-DSSET not large enough)"}},
      {"dummy condensed out", true, 14, "s", "udif", 1,
       {" %% System-initiated variables associated with",
        "     complementarities must be left in the condensed system..  But variable \"cdum\" is not in the "
        "condensed system.",
        " (E-Complementarity variable condensed out)"}},
      {"not among the condensed", true, 14, "c", "other", 4, {" (E-Comp variable not found in condensed)"}},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    // The upper bound difference is included so that udif must be looked up, which fails when
    // entry 6 is renamed. A DSSET of 11 falls short by one, since the skipped place and 11
    // components need 12.
    complementarities({{2, 3, 0, 5}}, errmes);
    vcstat[1] = c.status;
    cvcnam[5] = c.cvcnam6;
    EXPECT_EQ(status_of([&] { run(c.iscmdf, c.dsset); }), c.exit) << c.name;
    for (const std::string& l : c.lines) EXPECT_TRUE(has_line(l)) << c.name << ": " << l << "\n" << cap.out;
    vcstat[1] = "c";
    cvcnam[5] = "udif";
    test_support::fresh_run_state();
  }
}

class LevelsValues : public test_support::RunCapture {
 public:
  // Variables: 1 levels (coefficient 10, 2 components), 2 condensed without levels (5), 3 of another
  // status with a levels coefficient (4), 4 backsolved levels (coefficient 12, 3).
  std::vector<FixedText<1>> vcstat = texts<1>({"c", "c", "s", "b"});
  std::vector<std::int32_t> ncp{2, 5, 4, 3}, vclev{10, 0, 11, 12};
  // These 2 + 3 = 5 values belong to variables 1 and 4. Variable 2 has coefficient 0 and variable
  // 3 has status s, so neither takes up places.
  std::vector<float> levar{1, 2, 3, 4, 5};
  std::vector<std::int32_t> csdif = std::vector<std::int32_t>(12, 1);
  ErrorText errmes;

  std::vector<double> run(std::int32_t csno, bool cmpres, std::vector<std::int32_t> cmpwk1, std::int32_t rcmxsk,
                          std::int32_t drcmx = 4) {
    std::vector<double> out(static_cast<std::size_t>(drcmx), -1.0);
    xqcplv(csno, cmpres, static_cast<std::int32_t>(cmpwk1.size()), 5, cview1(levar), drcmx, view1(out), rcmxsk, 12,
           cview1(csdif), 4, 4, TextArrayView(std::span<const FixedText<1>>(vcstat)), cview1(ncp), cview1(vclev), 3,
           cview1(cmpwk1), errmes);
    return out;
  }
};

TEST_F(LevelsValues, PositionSkipsVariablesWithoutLevelsForm) {
  // Variable 4 starts after the 2 values of variable 1, so its components are 3, 4 and 5. In the
  // next call cmpwk1 picks components 3 and 1, in that order and after one skipped place; without
  // cmpres just its length matters.
  EXPECT_EQ(run(12, false, {0, 0, 0}, 0), (std::vector<double>{3, 4, 5, -1}));
  EXPECT_EQ(run(12, true, {3, 1}, 1), (std::vector<double>{-1, 5, 3, -1}));
  EXPECT_EQ(run(10, false, {0, 0}, 2), (std::vector<double>{-1, -1, 1, 2}));
}

TEST_F(LevelsValues, Stops) {
  // Two skipped places and 3 components need 5, one more than drcmx allows. Coefficient 11 exists
  // but belongs to variable 3, whose status s keeps it from being found.
  struct Case {
    const char* name;
    std::int32_t csno, rcmxsk, csdif;
    const char* text;
  } cases[] = {
      {"not a levels variable", 12, 0, 0, " (E-Unexpected CSDIF)"},
      {"no room", 12, 2, 1, " (E-DRCMX too small)"},
      {"levels variable of another status", 11, 0, 1, " (E-VCSN not found in VCLEV)"},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    csdif.assign(12, c.csdif);
    EXPECT_EQ(status_of([&] { run(c.csno, false, {1, 2, 3}, c.rcmxsk); }), 4) << c.name;
    EXPECT_TRUE(has_line(c.text)) << c.name << "\n" << cap.out;
    test_support::fresh_run_state();
  }
}

TEST(StateStore, EachComplementarityAfterThoseBefore) {
  test_support::fresh_run_state();
  ErrorText errmes;
  jqxqcom1::ncp.allocate(4);
  jqxqcom1::ncp(1) = 2;
  jqxqcom1::ncp(2) = 1;
  jqxqcom1::ncp(3) = 3;
  // Variable 4 is the dummy of all three complementarities; its 9 components would show at once if
  // the store counted dummies instead of expressions.
  jqxqcom1::ncp(4) = 9;
  // Expression variables 3, 2 and 1 (the variables' own numbers do not matter).
  complementarities({{4, 3, 0, 0}, {4, 2, 0, 0}, {4, 1, 0, 0}}, errmes);
  // Expressions 3, 2 and 1 have 3, 1 and 2 components, so the skips are 0, 3 and 3 + 1 = 4, and
  // the size is 6.
  EXPECT_EQ(vqcomp::cp_state_skip(1), 0);
  EXPECT_EQ(vqcomp::cp_state_skip(2), 3);
  EXPECT_EQ(vqcomp::cp_state_skip(3), 4);
  vqcomp::cp_state_store(errmes);
  EXPECT_EQ(vqcomp::dcpcst, 6);
  EXPECT_TRUE(vqcomp::cpcst(6).blank());
  vqcomp::cpcst(4) = "2";
  // One complementarity needs 3 characters, so allocating again for it would lose the mark in
  // place 4.
  vqcomp::numcp = 1;
  vqcomp::cp_state_store(errmes);  // allocated once: keeps its size and values
  EXPECT_EQ(vqcomp::dcpcst, 6);
  EXPECT_EQ(vqcomp::cpcst(4), "2");
  // Without complementarities the store still has one character.
  complementarities({}, errmes);
  vqcomp::cp_state_store(errmes);
  EXPECT_EQ(vqcomp::dcpcst, 1);
  test_support::fresh_run_state();
}

}  // namespace
