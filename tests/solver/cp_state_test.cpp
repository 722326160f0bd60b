// Tests of the per-complementarity state test: states by type, accuracy, the state counts, the
// state-change fraction of a step, the redo decision and the listing of pre-step states.
#include "solver/complementarity/state_test.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "solver/complementarity/run_records.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// Every comparison with NaN is false, so the state given to it shows which test a type falls
// through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
using Counts = std::array<std::array<std::int32_t, 3>, 3>;

template <typename T>
FArrayView<T, 1> view1(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
// Read-only counterpart of view1 for the inputs. It too points into the vector, which must outlive
// the call that uses the view.
template <typename T>
FArrayView<const T, 1> cview1(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// Values of the components before and after (variable x, expression e, array bounds l and u).
struct Blocks {
  // The number of components is the size of xpre. For StateTest::run, an empty block after the
  // step means the same values as before it, and an empty lpre or upre means a constant bound.
  std::vector<double> xpre, epre, xpst{}, epst{};
  std::vector<double> lpre{}, upre{}, lpst{}, upst{};
};

// Calls the state test directly with blocks of values and hand-made tables, without the state
// machine around it. EndTest builds on it for the actions that need a closure, shocks and the
// information array.
class StateTest : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    // Switch k is debg[k - 1], so switch 186 is found at index 185.
    debg.assign(400, 0);
  }

 public:
  // One call of the state test for a complementarity "cpa" over set REG (elements r1, r2, r3)
  // with the value blocks b; the condensed variables are x, e and d, each of the blocks' size.
  void run(std::string_view action, const Blocks& b, char type = 'L', float lower = 0.0F, float upper = 0.0F,
           std::int32_t kstep = 2, std::int32_t cpno = 1, std::int32_t numcp = 1) {
    const auto n = static_cast<std::int32_t>(b.xpre.size());
    cp.cpname = "cpa";
    cp.cpno = cpno;
    cp.numcp = numcp;
    cp.cptp = type;
    cp.cpstlv = lower;
    cp.cpstuv = upper;
    // The bound kind follows from the blocks: kind a when values per component are given, else s
    // with the constant from lower or upper. A test of another kind therefore cannot go through
    // run.
    cp.cplbtp = b.lpre.empty() ? 's' : 'a';
    cp.cpubtp = b.upre.empty() ? 's' : 'a';
    cp.cpvcvn = 1;
    cp.cpecvn = 2;
    cp.cpdcvn = 3;
    // All three variables get n components, which the size check of the state test requires of e
    // and d.
    cvcncp.assign(3, n);
    Cps1Values v;
    v.dims[0] = v.sizes[0] = n;
    v.c1pre = b.xpre.data();
    v.e1pre = b.epre.data();
    // Falling back on the values before the step puts a component in the same state twice.
    // state_of relies on this, since it looks at the diagonal of the counts.
    v.c1pst = b.xpst.empty() ? b.xpre.data() : b.xpst.data();
    v.e1pst = b.epst.empty() ? b.epre.data() : b.epst.data();
    v.lbpre = b.lpre.data();
    v.ubpre = b.upre.data();
    v.lbpst = b.lpst.empty() ? b.lpre.data() : b.lpst.data();
    v.ubpst = b.upst.empty() ? b.upre.data() : b.upst.data();
    Cps1System sys;
    sys.mmncvc = sys.numcvc = 3;
    sys.cvcncp = cview1(cvcncp);
    sys.cvcnam = TextArrayView(std::span<const FixedText<15>>(names));
    sys.cvcnin = cview1(nin);
    sys.dcvcsn = 3;
    // All variables use set 1, so their components carry the names r1, r2 and r3 in the messages.
    // More than three components would have no names.
    sys.cvcstn = cview1(stn);
    sys.mmnst = 1;
    sys.stelst = TextArrayView(std::span<const FixedText<1>>(stelst));
    sys.ssz = cview1(ssz);
    sys.elad = cview1(elad);
    sys.mmel = 3;
    sys.stel = TextArrayView(std::span<const FixedText<12>>(stel));
    Cps1Store st;
    st.dcpcst = static_cast<std::int32_t>(cpcst.size());
    st.cpcst = view1(cpcst);
    st.kstep = kstep;
    // The work list is 1, 2, 3, so each component of the complementarity is the same component of
    // the variable; its length limits a run to three components.
    st.mmcomp = 3;
    st.cmpwk1 = cview1(cmpwk1);
    // The buffer starts with what the test wants the caller to have left there, usually nothing.
    errmes = errmes_in;
    xqcps1(action, cp, v, sys, st, cpacpr, false, false, etol, btol, 400, cview1(debg), errmes);
  }
  // Returns a copy, so a result kept by a test does not change with the next run.
  static Counts counts() { return xqcps1_counts::states; }

  Cps1Complementarity cp;
  std::vector<std::int32_t> cvcncp;
  std::vector<FixedText<15>> names{"x", "e", "d"};
  std::vector<std::int32_t> nin{1, 1, 1}, stn{1, 1, 1}, ssz{3}, elad{1}, cmpwk1{1, 2, 3};
  std::vector<FixedText<1>> stelst{"k"};
  std::vector<FixedText<12>> stel{"r1", "r2", "r3"};
  std::vector<std::int32_t> debg;
  std::vector<char> cpcst = std::vector<char>(4, '?');  // the state store, left to the accurate run's set-up
  bool cpacpr = false;
  float etol = 2E-05F, btol = 2E-05F;
  std::string errmes_in;  // the error buffer as the caller passes it
  ErrorText errmes;
};

// The state of one component (before equals after): its diagonal count.
int state_of(const Counts& c) {
  // Meant for a run with one component that keeps its state. A change of state leaves the diagonal
  // empty and gives 0.
  for (int i = 0; i < 3; ++i)
    if (c[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] == 1) return i + 1;
  return 0;
}

TEST_F(StateTest, StatesByTypeAroundEachBound) {
  // e is 0, so g is x itself. A value exactly on a bound belongs to state 2. NaN ends in state 2
  // for type L, where being below is what must be proved, but in state 3 for U and B, where not
  // being above is.
  struct Case {
    char type;
    double g;
    int state;
  } cases[] = {
      // lower bound 0, upper bound 5
      {'L', -1.0, 1}, {'L', 0.0, 2}, {'L', 1.0, 2}, {'L', nan, 2},
      {'U', 4.0, 2},  {'U', 5.0, 2}, {'U', 6.0, 3}, {'U', nan, 3},
      {'B', -1.0, 1}, {'B', 0.0, 2}, {'B', 2.5, 2}, {'B', 5.0, 2}, {'B', 6.0, 3}, {'B', nan, 3},
  };
  // No redo is wanted here; the tests look at the states alone.
  cplog5::cprsar = false;
  for (const Case& c : cases) {
    run("end-step", {{c.g}, {0.0}}, c.type, 0.0F, 5.0F);
    EXPECT_EQ(state_of(counts()), c.state) << c.type << " " << c.g;
  }
  // The gap is taken in single precision: x - e with e just below x is not below a bound of 0.
  run("end-step", {{1.0 + 1e-9}, {1.0}}, 'L', 0.0F);
  EXPECT_EQ(state_of(counts()), 2);
  // Array bounds per component.
  run("end-step", {{-1.0, 3.0, 9.0}, {0.0, 0.0, 0.0}, {}, {}, {-2.0, 4.0, 0.0}, {0.0, 5.0, 8.0}}, 'B');
  // With one pair of bounds per component, r1 has -1 within -2 to 0 and is in state 2, r2 has 3
  // below 4 and is in state 1, and r3 has 9 above 8 and is in state 3. That makes one on each
  // diagonal place.
  EXPECT_EQ(counts(), (Counts{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
}

TEST_F(StateTest, AccuracyOfPreSimStates) {
  // The state comes from x - e, and the accuracy check then asks how far the state's own equality
  // is from holding: x at the lower bound in state 1, e at 0 in state 2, x at the upper bound in
  // state 3. In the first case x - e is -0.995, so state 1 applies, and x is 0.005 from the bound
  // 0.
  struct Case {
    const char* name;
    double x, e;
    bool debug186;
    const char* difference;  // nullptr: accurate
  } cases[] = {
      {"at lower bound", 0.005, 1.0, false, nullptr},
      {"off the lower bound", 0.02, 1.0, false, "2.0000000E-02"},
      {"expression near zero", 2.0, 0.0005, false, nullptr},
      {"expression off zero", 2.0, 0.002, false, "2.0000001E-03"},
      {"expression near zero, no tolerance", 2.0, 0.0005, true, "5.0000002E-04"},
      {"at upper bound", 5.005, -1.0, false, nullptr},
      {"above the upper bound", 5.5, -1.0, false, "0.5000000"},
      {"exactly at the upper bound, no tolerance", 5.0, -1.0, true, nullptr},
  };
  // btol applies to x against a bound and etol to e against 0, so 0.005 passes in state 1 while an
  // e of 0.002 fails in state 2. Switch 186 takes both tolerances away, and then only an exact hit
  // passes.
  btol = 0.01F;
  etol = 0.001F;
  cplog5::cprsar = false;
  for (const Case& c : cases) {
    // The captured lines pile up over the runs, so an earlier warning would otherwise count for
    // this case.
    cap.terminal.clear();
    debg[185] = c.debug186 ? 1 : 0;
    run("end-step", {{c.x}, {c.e}}, 'B', 0.0F, 5.0F, 1);
    const bool warned = has_line("  %%WARNING for Complementarity cpa(\"r1\"):");
    EXPECT_EQ(warned, c.difference != nullptr) << c.name << "\n" << cap.out;
    if (c.difference == nullptr) {
      EXPECT_TRUE(errmes.blank()) << c.name;
      continue;
    }
    // The text begins with W and the run goes on: an inaccurate starting state is reported but
    // does not stop the simulation.
    EXPECT_EQ(errmes.trim_str(), "W-At least one pre-sim state not very accurate") << c.name;
    bool difference = false;
    for (const std::string& l : cap.terminal)
      difference = difference || (l.find("[Difference from expected value is") != std::string::npos &&
                                  l.find(c.difference) != std::string::npos);
    EXPECT_TRUE(difference) << c.name << "\n" << cap.out;
  }
  // Only the first step warns.
  cap.terminal.clear();
  // The last case left switch 186 on. These are the values of the second case, which did warn at
  // step 1.
  debg[185] = 0;
  run("end-step", {{0.02}, {1.0}}, 'B', 0.0F, 5.0F, 2);
  EXPECT_FALSE(has_line("  %%WARNING for Complementarity cpa(\"r1\"):"));
}

TEST_F(StateTest, CountsBeforeByAfter) {
  cplog5::cprsar = false;
  // 1 -> 1, 1 -> 2, 2 -> 3, 3 -> 3, 3 -> 1 with bounds 0 and 5; then 2 -> 2.
  run("end-step", {{-1, -1, 1}, {0, 0, 0}, {-2, 1, 6}, {0, 0, 0}}, 'B', 0.0F, 5.0F);
  // Rows are states before and columns states after. The gaps go from -1 to -2, from -1 to 1 and
  // from 1 to 6, which gives 1 to 1, 1 to 2 and 2 to 3; the two off the diagonal are the changes
  // counted in nstch.
  EXPECT_EQ(counts(), (Counts{{{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}}));
  EXPECT_EQ(xqcps1_counts::nstch, 2);
  run("end-step", {{6, 7, 2}, {0, 0, 0}, {6, -1, 2}, {0, 0, 0}}, 'B', 0.0F, 5.0F);
  // The table holds this run's three components and nothing of the run before, so it starts afresh
  // at each call.
  EXPECT_EQ(counts(), (Counts{{{0, 0, 0}, {0, 1, 0}, {1, 0, 1}}}));
}

// Component r1 goes from 2 to 1 at 0.3 of the step, r2 from 1 to 2 at 0.6.
const Blocks crossing{{3.0, -6.0}, {0.0, 0.0}, {-7.0, 4.0}, {0.0, 0.0}};

TEST_F(StateTest, EndStepFractionAndRedo) {
  // cprsar permits a redo and cpdoap marks the approximate run. Without the first no redo is asked
  // for, and without the second the note that a state changed in this step stays off.
  cplog5::cprsar = true;
  cpdbl2::cpslen = 0.5;
  cplog1::cpdoap = true;
  run("end-step", crossing);
  EXPECT_TRUE(cplog2::cprdos);
  EXPECT_FALSE(cplog3::cprds2);
  // The earliest change counts. r1 has 3 / (3 + 7) = 0.3 and r2 has 0.6, so 0.3 is kept and a
  // small extra added to carry the shortened step just past the change. The extra is a
  // single-precision number, hence the cast in the expected value.
  EXPECT_DOUBLE_EQ(cpdbl1::cpslfr, 0.3 + static_cast<double>(0.0001F));
  EXPECT_TRUE(cplog9::cpstatechthisstep);
  EXPECT_TRUE(has_line("  [Complementarity cpa(\"r1\"):")) << cap.out;
  EXPECT_TRUE(has_line("    State change from 2 to 1 during this step.")) << cap.out;
  EXPECT_TRUE(has_line("    State change from 1 to 2 during this step.")) << cap.out;
  EXPECT_TRUE(has_line("     Occurs after 0.3000000 part of the step.]")) << cap.out;
  // The states after the step are not stored: the accurate run checks against those it set up with.
  EXPECT_EQ(std::string(cpcst.begin(), cpcst.end()), "????");

  // The cases show that the extra belongs to a redo: where none is asked for, cpslfr stays at the
  // plain 0.3. A step as short as 1e-5 is not redone, one of 5e-5 is, unless switch 189 is on.
  struct Case {
    const char* name;
    double cpslen;
    bool cprsar;
    int debug;  // a debug switch on, 0 none
    bool redo;
    double cpslfr;
  } cases[] = {
      {"no extra under 183", 0.5, true, 183, true, 0.3},
      {"twice the extra under 192", 0.5, true, 192, true, 0.3 + static_cast<double>(0.0001F) + 0.0002F},
      {"no redo asked", 0.5, false, 0, false, 0.3},
      {"step of 1e-5", static_cast<double>(0.00001F), true, 0, false, 0.3},
      {"step of 5e-5", 0.00005, true, 0, true, 0.3 + static_cast<double>(0.0001F)},
      {"step of 5e-5 under 189", 0.00005, true, 189, false, 0.3},
  };
  for (const Case& c : cases) {
    // The reset clears the redo flag of the case before, which would otherwise make this step look
    // like a redone one. Switches and step length are set after it.
    test_support::fresh_run_state();
    debg.assign(400, 0);
    if (c.debug) debg[static_cast<std::size_t>(c.debug - 1)] = 1;
    cpdbl2::cpslen = c.cpslen;
    cplog5::cprsar = c.cprsar;
    run("end-step", crossing);
    EXPECT_EQ(cplog2::cprdos, c.redo) << c.name;
    EXPECT_DOUBLE_EQ(cpdbl1::cpslfr, c.cpslfr) << c.name;
    EXPECT_FALSE(cplog9::cpstatechthisstep) << c.name;  // not in the approximate run
  }
  // A change at 0.9995 of the step is too late for a redo.
  test_support::fresh_run_state();
  cpdbl2::cpslen = 0.5;
  // The gap falls from 9995 to -5 and crosses 0 after 9995 / 10000 = 0.9995 of the step. The
  // fraction is still recorded, but without the extra.
  run("end-step", {{9995.0}, {0.0}, {-5.0}, {0.0}});
  EXPECT_FALSE(cplog2::cprdos);
  EXPECT_DOUBLE_EQ(cpdbl1::cpslfr, 0.9995);
}

TEST_F(StateTest, TextAlreadyInTheErrorBufferIsNoStop) {
  // A text the caller left in the buffer, or the pre-sim accuracy warning, is not a failed fraction.
  cplog5::cprsar = true;
  cpdbl2::cpslen = 0.5;
  for (const char* left : {"E-Error left by an earlier routine", "W-At least one pre-sim state not very accurate"}) {
    test_support::fresh_run_state();
    cpdbl2::cpslen = 0.5;
    // run copies this into the error buffer before the call, so the fraction is computed with a
    // text already there. Success must be judged by the fraction's own result and not by an empty
    // buffer.
    errmes_in = left;
    EXPECT_EQ(status_of([&] { run("end-step", crossing); }), -1) << left << "\n" << cap.out;
    EXPECT_TRUE(cplog2::cprdos) << left;
    EXPECT_DOUBLE_EQ(cpdbl1::cpslfr, 0.3 + static_cast<double>(0.0001F)) << left;
  }
  // A failed fraction still stops, whatever the buffer held.
  errmes_in = "W-At least one pre-sim state not very accurate";
  // The gap runs from -1e-30 to 1e30, which puts the crossing about 1e-60 into the step. That is
  // treated as a failed fraction and stops the run.
  EXPECT_EQ(status_of([&] { run("end-step", {{-1e-30}, {0.0}, {1e30}, {0.0}}); }), 4);
  EXPECT_TRUE(has_line(" (E-STFRA0 problem)")) << cap.out;
}

TEST_F(StateTest, RedoneStep) {
  cpdbl2::cpslen = 0.5;
  // Redone without a change: asks for another, slightly longer, redo; the fraction stays.
  cplog2::cprdos = true;
  cpdbl1::cpslfr = 0.42;
  // Both components keep state 2, so the shortened step has stopped short of the change. cprds2
  // records that the next redo needs a little more length rather than a new fraction.
  run("end-step", {{1.0, 2.0}, {0.0, 0.0}});
  EXPECT_TRUE(cplog2::cprdos);
  EXPECT_TRUE(cplog3::cprds2);
  EXPECT_EQ(cpdbl1::cpslfr, 0.42);
  EXPECT_TRUE(has_line("  No state change when redoing this step.")) << cap.out;
  EXPECT_TRUE(has_line("  Will increase step length slightly and redo the step again.")) << cap.out;
  // Redone with a change: accepted; the fractions found leave cpslfr alone.
  cap.terminal.clear();
  // The redo flag is still on from the run above, so this is again a redone step. The fractions
  // 0.3 and 0.6 are found but must not replace the 0.42 it was redone with.
  run("end-step", crossing);
  EXPECT_FALSE(cplog2::cprdos);
  EXPECT_FALSE(cplog3::cprds2);
  EXPECT_EQ(cpdbl1::cpslfr, 0.42);
  EXPECT_FALSE(has_line("  No state change when redoing this step."));
  // Under debug 187 a redone step without a change is accepted too.
  cplog2::cprdos = true;
  debg[186] = 1;
  run("end-step", {{1.0}, {0.0}});
  EXPECT_FALSE(cplog2::cprdos);
  // The decision waits for the last complementarity and counts the changes of all of them.
  debg[186] = 0;
  cplog2::cprdos = true;
  // This is complementarity 1 of 2. It has changes, but the flag stays as it was until the second
  // one has been looked at.
  run("end-step", crossing, 'L', 0.0F, 0.0F, 2, 1, 2);
  EXPECT_TRUE(cplog2::cprdos);
  // The last complementarity has no change of its own. The step is accepted because the changes of
  // the first one were added to the same count.
  run("end-step", {{1.0}, {0.0}}, 'L', 0.0F, 0.0F, 2, 2, 2);
  EXPECT_FALSE(cplog2::cprdos);
}

TEST_F(StateTest, RedoDecidedAfterTheLastComplementarity) {
  cpdbl2::cpslen = 0.5;
  run("end-step", crossing, 'L', 0.0F, 0.0F, 2, 1, 2);
  EXPECT_FALSE(cplog2::cprdos);
  // Until the last complementarity is reached, the smallest fraction is held without the extra and
  // no redo is asked for.
  EXPECT_DOUBLE_EQ(cpdbl1::cpslfr, 0.3);
  // The second complementarity changes nothing but the step is redone from the first one's fraction.
  run("end-step", {{1.0}, {0.0}}, 'L', 0.0F, 0.0F, 2, 2, 2);
  EXPECT_TRUE(cplog2::cprdos);
  EXPECT_DOUBLE_EQ(cpdbl1::cpslfr, 0.3 + static_cast<double>(0.0001F));
}

// The line names the states a type can have. Type L puts 2 and 9 both in state 2, type U puts -1
// and 2 there, and type B has one component in each state.
TEST_F(StateTest, NumbersInitiallyInStates) {
  struct Case {
    char type;
    const char* line2;
  } cases[] = {
      {'L', "   1 and 2 are 1 and 2 respectively.]"},
      {'U', "   2 and 3 are 2 and 1 respectively.]"},
      {'B', "   1, 2 and 3 are 1, 1 and 1 respectively.]"},
  };
  cplog5::cprsar = false;
  for (const Case& c : cases) {
    cap.terminal.clear();
    // g = -1, 2 and 9 against bounds 0 and 5 (a type L has no state 3, a type U no state 1).
    run("end-step", {{-1.0, 2.0, 9.0}, {0.0, 0.0, 0.0}}, c.type, 0.0F, 5.0F, 1);
    EXPECT_TRUE(has_line("  [Complementarity cpa. Numbers initially in states")) << c.type << "\n" << cap.out;
    EXPECT_TRUE(has_line(c.line2)) << c.type << "\n" << cap.out;
  }
  // Not in a later step, nor in a redone first step.
  cap.terminal.clear();
  run("end-step", {{-1.0}, {0.0}}, 'L', 0.0F, 0.0F, 2);
  // The flag marks step 1 as redone. Its numbers were given the first time, so they are not
  // repeated.
  cplog2::cprdos = true;
  run("end-step", {{-1.0}, {0.0}}, 'L', 0.0F, 0.0F, 1);
  EXPECT_FALSE(has_line("  [Complementarity cpa. Numbers initially in states")) << cap.out;
}

TEST_F(StateTest, RepStatesListsEveryComponentAndCountsNothing) {
  // nstch is global and adds up over calls, so it is set to zero to show that the listing leaves
  // it alone.
  xqcps1_counts::nstch = 0;
  run("rep-states", {{-1.0, 2.0, 9.0}, {0.0, 0.0, 0.0}}, 'B', 0.0F, 5.0F);
  EXPECT_TRUE(has_line("  Complementarity cpa(\"r1\"): Pre-step state is 1.")) << cap.out;
  EXPECT_TRUE(has_line("  Complementarity cpa(\"r2\"): Pre-step state is 2.")) << cap.out;
  EXPECT_TRUE(has_line("  Complementarity cpa(\"r3\"): Pre-step state is 3.")) << cap.out;
  // The listing writes one line per component and nothing else, no counts and no summary.
  EXPECT_EQ(cap.terminal.size(), 3U) << cap.out;
  EXPECT_EQ(counts(), Counts{});
  EXPECT_EQ(xqcps1_counts::nstch, 0);
}

TEST_F(StateTest, ChangeFraction) {
  // dl0 and dl1 are the distances from the lower bound before and after, du0 and du1 those from
  // the upper bound. The bound that is crossed decides which pair is used, and the other is left
  // at 0.
  struct Case {
    const char* name;
    int pre, post;
    double dl0, dl1, du0, du1;
    double fraction;
    const char* stop;
  } cases[] = {
      {"into 1", 2, 1, 3.0, -7.0, 0, 0, 0.3, ""},
      {"into 2 from 1", 1, 2, -6.0, 4.0, 0, 0, 0.6 * static_cast<double>(1.00001F), ""},
      {"into 2 from 3", 3, 2, 0, 0, 2.0, -2.0, 0.5 * static_cast<double>(1.00001F), ""},
      {"into 3", 2, 3, 0, 0, -1.0, 3.0, 0.25, ""},
      {"into 1, zero denominator", 2, 1, 1.0, 1.0, 0, 0, 0, "E-Division by zero 1"},
      {"into 2, zero denominator", 1, 2, -1.0, -1.0, 0, 0, 0, "E-Division by zero 2"},
      {"into 3, zero denominator", 2, 3, 0, 0, 1.0, 1.0, 0, "E-Division by zero 3"},
      {"into 2 at the start", 1, 2, -0.0, 4.0, 0, 0, 0, "E-STFRA0 problem"},
      {"into 2 before the start", 3, 2, 0, 0, -1.0, -3.0, 0, "E-STFRA0 problem"},
  };
  for (const Case& c : cases) {
    // A message left from the case before would be compared with this case's text.
    errmes.clear();
    // The fraction is the distance before divided by distance before minus distance after: 3 / (3
    // + 7) = 0.3. On entering state 2 it is multiplied by 1.00001. Equal distances give a zero
    // denominator, reported with the number of the state entered; on entering state 2 a fraction
    // of zero or less is reported too, as with -1 / (-1 + 3) = -0.5.
    const double f = cp_change_fraction(c.pre, c.post, c.dl0, c.dl1, c.du0, c.du1, errmes);
    EXPECT_EQ(errmes.trim_str(), c.stop) << c.name;
    // With a message the returned value has no meaning and is not compared.
    if (*c.stop == '\0') {
      EXPECT_DOUBLE_EQ(f, c.fraction) << c.name;
    }
  }
}

TEST_F(StateTest, Stops) {
  struct Case {
    const char* name;
    std::function<void(StateTest&)> call;
    const char* text;
  } cases[] = {
      {"unknown action", [](StateTest& t) { t.run("end-steps", {{1.0}, {0.0}}); }, " (E-Unexpected ACTION)"},
      {"type", [](StateTest& t) { t.run("end-step", {{1.0}, {0.0}}, 'X'); }, " (E-Unexpected complementarity type)"},
      {"bound kind",
       [](StateTest& t) {
         // run sets the bound kind from the blocks and would overwrite the q, so this case calls
         // xqcps1 itself with the least it needs: one component and the same value for all four
         // blocks.
         t.cvcncp.assign(3, 1);
         t.cp.cptp = 'L';
         t.cp.cplbtp = 'q';
         Cps1Values v;
         const double one = 1.0;
         v.c1pre = v.e1pre = v.c1pst = v.e1pst = &one;
         Cps1System sys;
         sys.cvcncp = cview1(t.cvcncp);
         Cps1Store st;
         xqcps1("end-step", t.cp, v, sys, st, t.cpacpr, false, false, 0, 0, 400, cview1(t.debg), t.errmes);
       },
       " (E-Unexpected complementarity bound kind)"},
      {"entering state 2 with a vanishing fraction",
       [](StateTest& t) { t.run("end-step", {{-1e-30}, {0.0}, {1e30}, {0.0}}); }, " (E-STFRA0 problem)"},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { c.call(*this); }), 4) << c.name;
    EXPECT_TRUE(has_line(c.text)) << c.name << "\n" << cap.out;
    // A stop can leave global state half changed, so each case ends with a reset for the next one.
    test_support::fresh_run_state();
  }
  // The expression, dummy and bound-difference variables have exactly the components, the variable at least.
  struct Sizes {
    // The four sizes belong to x, e, d and the bound difference. x may have more components than
    // the complementarity, as when its set is bigger, but the others must match. With ldcvn 0
    // there is no bound difference and the fourth size is not looked at, as the last entry shows.
    std::vector<std::int32_t> cvcncp;
    std::int32_t ldcvn;
    bool stops;
  } sizes[] = {{{3, 3, 3, 3}, 4, false}, {{4, 3, 3, 3}, 4, false}, {{2, 3, 3, 3}, 4, true},
               {{3, 2, 3, 3}, 4, true},  {{3, 3, 4, 3}, 4, true},  {{3, 3, 3, 2}, 4, true},
               {{3, 3, 3, 2}, 0, false}};
  for (const Sizes& s : sizes) {
    cap.terminal.clear();
    cp.ldcvn = s.ldcvn;
    const int status = status_of([&] {
      cp.cpname = "cpa";
      cp.cptp = 'L';
      cp.cplbtp = 's';
      cp.cpvcvn = 1;
      cp.cpecvn = 2;
      cp.cpdcvn = 3;
      cvcncp = s.cvcncp;
      // The blocks are pointers, so the vector has to live until xqcps1 has returned; both are
      // inside the same lambda.
      const std::vector<double> vals{1.0, 1.0, 1.0};
      Cps1Values v;
      v.dims[0] = v.sizes[0] = 3;
      v.c1pre = v.e1pre = v.c1pst = v.e1pst = vals.data();
      Cps1System sys;
      sys.cvcncp = cview1(cvcncp);
      Cps1Store st;
      // The accuracy warning and the numbers of initial states belong to step 1, so step 2 keeps
      // them out of a test about sizes.
      st.kstep = 2;
      xqcps1("end-step", cp, v, sys, st, cpacpr, false, false, 0, 0, 400, cview1(debg), errmes);
    });
    // The four sizes are put into the failure text, as the cases have no names.
    EXPECT_EQ(status, s.stops ? 4 : -1) << s.cvcncp[0] << s.cvcncp[1] << s.cvcncp[2] << s.cvcncp[3];
    if (s.stops) {
      EXPECT_TRUE(has_line(" (E-CVCNCP problem)")) << cap.out;
    }
    test_support::fresh_run_state();
  }
}


// The accurate run's set-up and the end reports: condensed variables x (the complementarity
// variable), e (expression), d (dummy), ld (lower-bound difference) and lv (the bound's levels
// variable), n components each, in that column order; d exogenous, the others endogenous.
class EndTest : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    // Eight places marked with ?, which is no valid state, so a place that was never set is
    // recognized.
    cpcst.assign(8, '?');
  }
  // The closure before the accurate run: d exogenous, nothing shocked.
  void closure(std::int32_t n) {
    xnenv.assign(static_cast<std::size_t>(5 * n), 'n');
    shenv.assign(xnenv.size(), 'n');
    // d is the third variable, so its columns are 2n to 3n - 1 counted from 0; with n = 2 these
    // are 4 and 5. The counts below must agree with the letters: n exogenous components for d and
    // none for the others.
    for (std::int32_t i = 0; i < n; ++i) xnenv[static_cast<std::size_t>(2 * n + i)] = 'x';
    excmp = {0, 0, n, 0, 0};
    endcmp = {n, n, 0, n, n};
    shcomp = {0, 0, 0, 0, 0};
  }
  void call(std::string_view action, const Blocks& b, std::int32_t n = 1) {
    // Unlike run, this needs the blocks after the step for x and e; only the bounds fall back on
    // their values before.
    cvcncp.assign(5, n);
    colbfc = {0, n, 2 * n, 3 * n, 4 * n};
    names = {"x", "e", "d", "ld", "lv"};
    nin.assign(5, 1);
    stn.assign(5, 1);
    // The closure is made only when there is none yet. A test that has changed columns or shocks
    // keeps them, and one that wants a new start clears xnenv first.
    if (xnenv.empty()) closure(n);
    cp.cpname = "cpa";
    cp.cpvcnm = "XLEV";
    cp.cpvcvn = 1, cp.cpecvn = 2, cp.cpdcvn = 3;
    Cps1Values v;
    v.dims[0] = v.sizes[0] = n;
    v.c1pre = b.xpre.data();
    v.e1pre = b.epre.data();
    v.c1pst = b.xpst.data();
    v.e1pst = b.epst.data();
    v.lbpre = b.lpre.data();
    v.ubpre = b.upre.data();
    v.lbpst = b.lpst.empty() ? b.lpre.data() : b.lpst.data();
    v.ubpst = b.upst.empty() ? b.upre.data() : b.upst.data();
    Cps1System sys;
    sys.mmncvc = sys.numcvc = 5;
    sys.cvcncp = cview1(cvcncp);
    sys.colbfc = cview1(colbfc);
    // These are writable views of the members, so the set-up changes the test's own closure and a
    // second call would start from the changed one.
    sys.excmp = view1(excmp), sys.endcmp = view1(endcmp), sys.shcomp = view1(shcomp);
    sys.cvcnam = TextArrayView(std::span<const FixedText<15>>(names));
    sys.cvcnin = cview1(nin);
    sys.dcvcsn = 5;
    sys.cvcstn = cview1(stn);
    sys.mmnst = 1;
    sys.stelst = TextArrayView(std::span<const FixedText<1>>(stelst));
    sys.ssz = cview1(ssz);
    sys.elad = cview1(elad);
    sys.mmel = 3;
    sys.stel = TextArrayView(std::span<const FixedText<12>>(stel));
    sys.mmncol = static_cast<std::int32_t>(xnenv.size());
    sys.xnenv = view1(xnenv), sys.shenv = view1(shenv);
    // resize keeps the values already there, so shocks put in by a test survive. dshock is the
    // capacity given to the set-up and tshock the number in use.
    shock.resize(static_cast<std::size_t>(dshock), 0.0F);
    sys.dshock = dshock;
    sys.tshock = &tshock;
    sys.shock = view1(shock);
    Cps1Store st;
    st.dcpcst = static_cast<std::int32_t>(cpcst.size());
    st.cpcst = view1(cpcst);
    // cstsk is the number of places in the state store in front of this complementarity's first
    // one.
    st.cstsk = cstsk;
    st.mmcomp = 3;
    st.cmpwk1 = cview1(cmpwk1);
    // Ten values per component are enough for both bounds. The -1 shows which places the action
    // has left alone.
    starr.assign(static_cast<std::size_t>(10 * n), -1.0F);
    st.dstarr = static_cast<std::int32_t>(starr.size());
    st.starr = view1(starr);
    errmes.clear();
    xqcps1(action, cp, v, sys, st, cpacpr, wrsmei, pgdocpsim, etol, btol, 400, cview1(debg), errmes);
  }
  bool has_part(std::string_view text) const { return cap.out.find(text) != std::string::npos; }

  std::vector<std::int32_t> colbfc, excmp, endcmp, shcomp;
  std::vector<char> xnenv, shenv;
  std::vector<float> shock, starr;
  std::int32_t dshock = 4, tshock = 0, cstsk = 0;
  bool wrsmei = false, pgdocpsim = false;
};

TEST_F(EndTest, AccShockPerComponentFromTheApproximateState) {
  // All cases have one component. Its state after the approximate run decides what is shocked: x,
  // or the bound difference if the bound is a levels variable, in state 1; e in state 2. The shock
  // brings that variable from its value before to the bound or to 0, for example 100 * (1 - 4) / 4
  // = -75.
  struct Case {
    const char* name;
    char vltp, eltp;
    float lower;
    bool levels_bound;
    Blocks b;
    std::size_t column;  // 0-based column made exogenous and shocked
    float shock;         // NaN: the run stops
  } cases[] = {
      {"state 1, bound 0, x0 not 0", 'p', 'c', 0.0F, false, {{2.0}, {0.0}, {-1.0}, {0.0}}, 0, -100.0F},
      {"state 1, bound 0, x0 = 0", 'p', 'c', 0.0F, false, {{0.0}, {0.0}, {-1.0}, {0.0}}, 0, 0.0F},
      {"state 1, bound 5, x0 = 0", 'p', 'c', 5.0F, false, {{0.0}, {0.0}, {4.0}, {0.0}}, 0, std::nanf("")},
      {"state 1, percentage change", 'p', 'c', 1.0F, false, {{4.0}, {0.0}, {0.5}, {0.0}}, 0, -75.0F},
      {"state 1, change variable", 'c', 'c', 0.0F, false, {{2.0}, {0.0}, {-1.0}, {0.0}}, 0, -2.0F},
      {"state 2, e0 = cpepst", 'p', 'p', 0.0F, false, {{1.0}, {0.0}, {1.0}, {0.0}}, 1, 0.0F},
      {"state 2, change expression", 'p', 'c', 0.0F, false, {{1.0}, {0.25}, {1.0}, {0.0}}, 1, -0.25F},
      {"levels bound: its difference", 'p', 'c', 0.0F, true, {{3.0}, {0.0}, {0.0}, {0.0}, {1.0}, {}, {2.0}}, 3, -2.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty xnenv makes call build the closure anew, since the set-up of the case before has
    // exchanged columns in it.
    xnenv.clear();
    tshock = 0;
    cp.cptp = 'L';
    cp.cplbtp = c.levels_bound ? 'a' : 's';
    cp.cpstlv = c.lower;
    cp.cpvltp = c.vltp;
    cp.cpeltp = c.eltp;
    // With a bound that is a levels variable, lv is variable 5 and ld variable 4. The difference
    // goes from x - bound = 3 - 1 = 2 to 0, which gives the shock of -2.
    cp.lblevv = c.levels_bound;
    cp.lbcvn = c.levels_bound ? 5 : 0;
    cp.ldcvn = 4;
    // From x = 0 no percentage change leads to the bound 5, so the run stops and no shock is
    // added. With the bound 0 as well, as in the second case, the shock is simply 0.
    if (std::isnan(c.shock)) {
      EXPECT_EQ(status_of([&] { call("acc", c.b); }), 1);
      EXPECT_TRUE(has_line(" (E-Division by zero getting Comp Var shock)")) << cap.out;
      EXPECT_EQ(tshock, 0);
      test_support::fresh_run_state();
      continue;
    }
    call("acc", c.b);
    ASSERT_EQ(tshock, 1);
    EXPECT_FLOAT_EQ(shock[0], c.shock);
    std::string xn(xnenv.begin(), xnenv.end()), sh(shenv.begin(), shenv.end());
    // The dummy's x is expected to be gone: its column turns endogenous in exchange for the one
    // column that is now exogenous and shocked.
    std::string want_xn = "nnnnn", want_sh = "nnnnn";
    want_xn[c.column] = 'x';
    want_sh[c.column] = 'y';
    EXPECT_EQ(xn, want_xn);
    EXPECT_EQ(sh, want_sh);
    std::vector<std::int32_t> ex{0, 0, 0, 0, 0}, en{1, 1, 1, 1, 1}, shc{0, 0, 0, 0, 0};
    ex[c.column] = 1, en[c.column] = 0, shc[c.column] = 1;
    EXPECT_EQ(excmp, ex);
    EXPECT_EQ(endcmp, en);
    EXPECT_EQ(shcomp, shc);
    // Column 1 is e, which is shocked in state 2 alone; x and the lower-bound difference both
    // stand for state 1.
    EXPECT_EQ(cpcst[0], c.column == 1 ? '2' : '1');
  }
}

TEST_F(EndTest, AccAtTheUpperBound) {
  // Type "U": d is exogenous, ld stands for the upper-bound difference and lv for the bound's
  // levels variable.
  struct Case {
    // State 3 mirrors state 1 at the other bound: 100 * (5 - 4) / 4 = 25 for the constant bound.
    // For the levels bound x - bound goes from 4 - 7 = -3 to 0, so the shock is +3.
    const char* name;
    bool levels_bound;
    Blocks b;
    std::size_t column;
    float shock;
  } cases[] = {
      {"state 3, constant bound 5", false, {{4.0}, {0.0}, {6.0}, {0.0}}, 0, 25.0F},
      {"state 3, levels bound: its difference", true, {{4.0}, {0.0}, {6.0}, {0.0}, {}, {7.0}, {}, {5.0}}, 3, 3.0F},
      {"state 2", false, {{4.0}, {0.5}, {4.0}, {0.0}}, 1, -0.5F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xnenv.clear();
    tshock = 0;
    cp.cptp = 'U';
    cp.cpubtp = c.levels_bound ? 'a' : 's';
    cp.cpstuv = 5.0F;
    cp.cpvltp = 'p';
    cp.cpeltp = 'c';
    cp.ublevv = c.levels_bound;
    cp.ubcvn = c.levels_bound ? 5 : 0;
    cp.udcvn = 4;
    call("acc", c.b);
    ASSERT_EQ(tshock, 1);
    EXPECT_FLOAT_EQ(shock[0], c.shock);
    std::string want_xn = "nnnnn", want_sh = "nnnnn";
    want_xn[c.column] = 'x';
    want_sh[c.column] = 'y';
    EXPECT_EQ(std::string(xnenv.begin(), xnenv.end()), want_xn);
    EXPECT_EQ(std::string(shenv.begin(), shenv.end()), want_sh);
    EXPECT_EQ(cpcst[0], c.column == 1 ? '2' : '3');
  }
  // A shock on the upper-bound difference in the approximate run stops the set-up.
  xnenv.clear();
  closure(1);
  // Index 3 is the fourth variable, here the upper-bound difference. The set-up decides about its
  // shocks itself and accepts none from the approximate run.
  shenv[3] = 'y';
  cp.ublevv = false, cp.ubcvn = 0, cp.cpubtp = 's';
  EXPECT_EQ(status_of([&] { call("acc", {{4.0}, {0.0}, {6.0}, {0.0}}); }), 1);
  EXPECT_TRUE(has_line(" (E-Expect no shock in approx run to upper-bound-diff)")) << cap.out;
}

TEST_F(EndTest, AccKeepsTheShockListInColumnOrder) {
  // Component 1 ends at its bound (its variable is shocked), component 2 between (its expression);
  // the Command file's shock on lv's second component stays behind both new shocks.
  cp.cptp = 'L';
  cp.cpvltp = 'c';
  cp.cpeltp = 'c';
  cp.ldcvn = 4;
  closure(2);
  // Index 9 is the second component of lv, the last of the ten columns. Its shock of 9 is the
  // first and only one in the list before the call.
  shenv[9] = 'y';
  shcomp[4] = 1;
  shock.assign(4, 0.0F);
  shock[0] = 9.0F;
  tshock = 1;
  call("acc", {{2.0, 2.0}, {0.0, 0.25}, {-1.0, 3.0}, {0.0, 0.0}}, 2);
  ASSERT_EQ(tshock, 3);
  // The list follows the columns, not the order in which shocks were added: x of component 1 is
  // column 1, e of component 2 is column 4 and lv is column 10, so the old shock moves from place
  // 1 to place 3.
  EXPECT_EQ(shock, (std::vector<float>{-2.0F, -0.25F, 9.0F, 0.0F}));
  EXPECT_EQ(std::string(xnenv.begin(), xnenv.end()), "xnnxnnnnnn");
  EXPECT_EQ(std::string(shenv.begin(), shenv.end()), "ynnynnnnny");
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{1, 1, 0, 0, 0}));
  EXPECT_EQ(endcmp, (std::vector<std::int32_t>{1, 1, 2, 2, 2}));
  EXPECT_EQ(shcomp, (std::vector<std::int32_t>{1, 1, 0, 0, 1}));
  EXPECT_EQ(std::string(cpcst.begin(), cpcst.begin() + 2), "12");
}

TEST_F(EndTest, AccStopsOnAFullShockListBeforeWriting) {
  cp.cptp = 'L';
  // The list has one place and it is taken, while the component needs a shock of its own. The room
  // must be checked before anything is moved, as the unchanged count and value show.
  dshock = 1;
  closure(1);
  shock.assign(1, 7.0F);
  tshock = 1;
  EXPECT_EQ(status_of([&] { call("acc", {{2.0}, {0.0}, {-1.0}, {0.0}}); }), 4);
  EXPECT_TRUE(has_line(" (E-Parameter value problem)")) << cap.out;
  EXPECT_TRUE(has_part("MMSHK")) << cap.out;
  EXPECT_EQ(tshock, 1);
  EXPECT_EQ(shock[0], 7.0F);
}

TEST_F(EndTest, AccStops) {
  // With one component the columns are x, e, d, ld and lv at indexes 0 to 4, so each case spoils a
  // single letter of the closure the set-up expects to find.
  struct Case {
    const char* name;
    std::function<void(EndTest&)> set;
    const char* line;
  } cases[] = {
      {"dummy shocked", [](EndTest& t) { t.shenv[2] = 'y'; }, " (E-Dummy variable was shocked in approx sim)"},
      {"dummy endogenous", [](EndTest& t) { t.xnenv[2] = 'n'; }, " (E-Unexpected DPOS value n)"},
      {"expression exogenous", [](EndTest& t) { t.xnenv[1] = 'x'; }, " (E-Unexpected VPOS/EPOS value n x)"},
      {"lower difference shocked", [](EndTest& t) { t.shenv[3] = 'y'; },
       " (E-Expect no shock in approx run to lower-bound-diff)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cp.cptp = 'L';
    cp.ldcvn = 4;
    // The closure is made by hand and then spoiled. call finds xnenv filled and leaves the change
    // in place.
    closure(1);
    c.set(*this);
    EXPECT_NE(status_of([&] { call("acc", {{2.0}, {0.0}, {-1.0}, {0.0}}); }), -1);
    EXPECT_TRUE(has_line(c.line)) << cap.out;
    test_support::fresh_run_state();
  }
}

TEST_F(EndTest, EndSubintervalReports) {
  struct Case {
    const char* name;
    char approx;
    // Two separate checks are made: whether the accurate state equals the stored one, and whether
    // x keeps to its bounds within btol. In the first case x - e = 0.500003 gives state 2, but x
    // is 0.000015 from the bound 0.5 and e 0.000018 from 0, both within 2E-05, so the difference
    // is information and no problem.
    float lower, btol;
    Blocks b;
    bool information, state_report;
    std::int32_t bound_reports;
  } cases[] = {
      // Accurate state 2, approximate 1, both conditions within tolerance, x1 below the bound's limit.
      {"close states", '1', 0.5F, 2E-05F, {{0}, {0}, {0.499985}, {-0.000018}}, true, false, 0},
      {"different states", '1', 0.0F, 2E-05F, {{0}, {0}, {5.0}, {0.0}}, false, true, 0},
      {"equal states below the bound", '1', 0.0F, 2E-05F, {{0}, {0}, {-0.002}, {0.0}}, false, false, 1},
      {"bound 0, t 0.001, -0.0005 passes", '1', 0.0F, 0.001F, {{0}, {0}, {-0.0005}, {0.0}}, false, false, 0},
      {"bound 0, t 0.001, -0.002 fails", '1', 0.0F, 0.001F, {{0}, {0}, {-0.002}, {0.0}}, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cap.terminal.clear();
    cap.out.clear();
    // A problem switches this flag on. It is set back for each case so that an earlier report
    // cannot show up in a later one.
    cpacpr = false;
    cp.cptp = 'L';
    cp.cpstlv = c.lower;
    btol = c.btol;
    cpcst[0] = c.approx;
    call("end-subint", c.b);
    EXPECT_EQ(has_part("INFORMATION. Complementarity cpa(\"r1\"): State 2 after"), c.information) << cap.out;
    // The paragraph's prefix keeps its backslash: only doubled backslashes are escapes.
    EXPECT_EQ(has_part(" %\\INFORMATION. Complementarity cpa(\"r1\"): State 2 after"), c.information) << cap.out;
    EXPECT_EQ(has_part("run (so complementarity simulation has not worked)"), c.state_report)
        << cap.out;
    EXPECT_EQ(xqcps1_counts::npstdf, c.state_report ? 1 : 0);
    EXPECT_EQ(xqcps1_counts::nbnder, c.bound_reports);
    EXPECT_EQ(has_part(" after accurate simulation is "), c.bound_reports > 0) << cap.out;
    EXPECT_EQ(cpacpr, c.state_report || c.bound_reports > 0);
    // A single subinterval without problems has no summary.
    EXPECT_EQ(has_part("[Are no state changes.]") || has_part("changing from state"), cpacpr) << cap.out;
  }
  // A place that holds none of the states means that no accurate set-up has filled it, so the
  // comparison stops the run.
  cpcst[0] = '?';
  EXPECT_EQ(status_of([&] { call("end-subint", {{0}, {0}, {1.0}, {0.0}}); }), 4);
  EXPECT_TRUE(has_line(" (E-Unexpected APRPST value)")) << cap.out;
}

TEST_F(EndTest, EndReportsAndInformationArray) {
  cp.cptp = 'B';
  cp.cpstlv = 0.0F;
  cp.cpstuv = 5.0F;
  const Blocks b{{1.0}, {0.0}, {-1.0}, {0.0}};  // state 2 before, 1 after
  // With this flag on, the change from state 2 to 1 is counted in the summary but not reported as
  // a difference, while the check of x against its bounds still runs.
  pgdocpsim = true;
  call("end", b);
  EXPECT_FALSE(has_part("is different from pre-sim state")) << cap.out;
  EXPECT_EQ(xqcps1_counts::npstdf, 0);
  EXPECT_EQ(xqcps1_counts::nbnder, 1);  // x1 = -1 is below the lower bound
  // Each quantity has its value before and after side by side: states 2 and 1, x 1 and -1, e 0 and
  // 0, the lower bound 0 twice and the upper bound 5 twice.
  EXPECT_EQ(starr, (std::vector<float>{2, 1, 1, -1, 0, 0, 0, 0, 5, 5}));
  EXPECT_TRUE(has_part("  [Are 1 changing from state 2 to state 1")) << cap.out;
  pgdocpsim = false;
  cap.out.clear();
  call("end", b);
  EXPECT_TRUE(has_part(": Post-sim state 1")) << cap.out;
  EXPECT_TRUE(has_part("is different from pre-sim state 2")) << cap.out;
  EXPECT_EQ(xqcps1_counts::npstdf, 1);
  EXPECT_TRUE(cpacpr);
  debg[180] = 1;  // switch 181
  call("end", b);
  // Switch 181 puts the values before in front: x 1, e 0, bounds 0 and 5, state 2, then the same
  // five after the run. It is the order cpinfo_elements gives for true.
  EXPECT_EQ(starr, (std::vector<float>{1, 0, 0, 5, 2, -1, 0, 0, 5, 1}));
  // A lower-bound-only complementarity fills eight columns.
  debg[180] = 0;
  cp.cptp = 'L';
  call("end", b);
  // The last two places keep the -1 they were filled with, because there is no upper bound to
  // store.
  EXPECT_EQ(starr, (std::vector<float>{2, 1, 1, -1, 0, 0, 0, 0, -1, -1}));
}


TEST_F(EndTest, RoomInTheStateStoreAndTheInformationArray) {
  struct Case {
    const char* action;
    // The store has eight places. Seven in front and one component just fill it; eight and one, or
    // seven and two, would need a ninth and stop the run.
    std::int32_t cstsk;
    std::int32_t n;
    const char* name;  // the capacity reported; nullptr: enough room
  } cases[] = {
      {"acc", 7, 1, nullptr},
      {"acc", 8, 1, "DCPCST"},
      {"end-subint", 7, 2, "DCPCST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.cstsk));
    cp.cptp = 'L';
    // The number of components differs between the cases, so the closure is made for each one
    // instead of being left to call.
    closure(c.n);
    cstsk = c.cstsk;
    cpcst.assign(8, '1');
    const std::vector<double> one(static_cast<std::size_t>(c.n), 1.0), zero(static_cast<std::size_t>(c.n), 0.0);
    const int status = status_of([&] { call(c.action, {one, zero, one, zero}, c.n); });
    EXPECT_EQ(status, c.name ? 4 : -1) << cap.out;
    if (c.name) {
      EXPECT_TRUE(has_part(c.name)) << cap.out;
      // The room is checked before the first state is written, so the store still holds what was
      // put there.
      EXPECT_EQ(std::string(cpcst.begin(), cpcst.end()), "11111111");
    }
    test_support::fresh_run_state();
  }
}

}  // namespace
