// Tests of the range tests: each restriction operator and a pair of them, NaN values, the warning
// counts and their report limit, strict and warning-only settings under and without automatic
// accuracy, the minimum length, when a coefficient is due for a test, and the stops.
#include "solver/range_tests.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <iostream>
#include <string>
#include <vector>

#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "lu/driver_records.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/statements/warning_summary.hpp"
#include "solver/install.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tables/xqbas1.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// Values the two hook functions below hand out, keyed by coefficient number. The views point into
// these vectors, so a vector must not be resized or erased while a view of it is in use. SetUp
// empties both maps, and tests that go through due() or xqcaiv fill them first.
std::map<std::int32_t, std::vector<float>> current, updated;

// Makes a 1-based view over the vector's own storage, without a copy. A number not yet in the map
// gets an empty vector through operator[], and so a view with bounds 1 to 0.
void serve(std::map<std::int32_t, std::vector<float>>& from, std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp) {
  auto& v = from[csno];
  cvrp.prvalues1 = FArrayView<float, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
void test_xqctp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, xqbas1::tpcsvcipointers&,
                xqbas1::tpcscpointers&, ErrorText&) {
  serve(current, csno, cvrp);
}
void test_xqutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, ErrorText&) {
  serve(updated, csno, cvrp);
}

// Ordered comparisons with NaN are false, so an operator cannot be tested as "not inside the
// bound". The cases below expect NaN to pass both GE0 and LT1.
const float nan = std::numeric_limits<float>::quiet_NaN();

// Builds a small table of seven coefficients by hand, so that the range tests run without any
// input file. Later tests change single entries of it, and SetUp builds it anew for the next test.
class RangeTests : public test_support::RunCapture {
 protected:
  // Scalars gez (GE0), gtz (GT0), le1 (LE1), lt1 (LT1), both (GE0 and LT1) and free (none); vec
  // (GE0) over the six elements of set S.
  void SetUp() override {
    RunCapture::SetUp();
    tables_reset_for_tests();
    solver::install();
    // From here on the solver gets current values from the map current and updated values from the
    // map updated, by way of the two functions above.
    tables_hooks::xqctp = &test_xqctp;
    runtime_hooks::xqutp = &test_xqutp;
    current.clear();
    updated.clear();
    using namespace jqxqcom1;
    ErrorText e;
    allst("p", 1, e);
    numst = 1;
    stnam(1) = "S";
    ssz(1) = 6;
    stelst(1) = "u";
    numcs = 7;
    allcs(7, e);
    vqinc1::allcss(1, e);
    csstn(1) = 1;
    const char* names[] = {"gez", "gtz", "le1", "lt1", "both", "free", "vec"};
    // Start of each coefficient's restriction in the text below, counted from 1: 4 is "GT0", 10 is
    // "LT1". A negative number marks a pair, so -13 is "GE0" at 13 followed by "LT1" at 16. Zero
    // means no restriction. The entries gez and vec share position 1.
    const std::int32_t ptr[] = {1, 4, 7, 10, -13, 0, 1};
    for (std::int32_t c = 1; c <= 7; ++c) {
      csnam(c) = names[c - 1];
      csvrp(c) = ptr[c - 1];
      csnind(c) = c == 7 ? 1 : 0;
      csstnp(c) = 1;
      cstp(c) = "r";
      cspostsim(c) = "n";
      csiufm(c) = "y";
      csisallocated(c) = true;
      csucisallocated(c) = true;
      csrangecheckedthisstep(c) = "n";
      cssize(c) = c == 7 ? 6 : 1;
      csdim(c, 1) = c == 7 ? 6 : 1;
    }
    const std::string text = "GE0GT0LE1LT1GE0LT1";
    vqinc1::dcsvrs = static_cast<std::int32_t>(text.size());
    csvrst.allocate(vqinc1::dcsvrs);
    // The restriction text is held one character per element, counted from 1, hence the shift by
    // one. The lengths dcsvrs and tpcsvr must both match the text, here 18.
    for (std::size_t i = 0; i < text.size(); ++i) csvrst(static_cast<std::int64_t>(i + 1)) = std::string(1, text[i]);
    tpcsvr = static_cast<std::int32_t>(text.size());
    // The report limit is 5 for initial, updated and extrapolated values alike. It is kept below
    // the six elements of vec so that one call can pass it.
    xqrcw1::mxinrw = xqrcw1::mxudrw = xqrcw1::mxexrw = 5;
    xqrcw2::inrtst = "y";
    // Setting "b" makes both updated and extrapolated values strict, while "u" and "e" make just
    // the one stage strict.
    xqrcw2::udrtst = "b";
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& l : cap.terminal) std::cerr << "|" << l << "|\n";
    // Some tests turn on debug switch 76 or usedoublec. Both are global, so they are set back
    // here, where a test that ended early also passes, and do not reach the next test.
    xqdebg::debg[76] = 0;
    xqbas1::usedoublec = false;
    RunCapture::TearDown();
  }

  // Both flags start true, so a false one was set by the call under test. A true one may merely
  // have been left alone.
  struct Outcome {
    bool rtsiok = true, contsi = true;
    std::string errmes;
  };
  // Calls xqcuv directly with the given values, past the maps, the once-per-step flag and the
  // rules for when a test is due. By default the subinterval length 0.5 lies well above the
  // minimum 0.1, so the minimum-length branch is not taken.
  Outcome test(std::int32_t csno, char when, const std::vector<float>& values, double silen = 0.5, float minsil = 0.1F,
               char minsfl = 's') {
    std::array<std::int32_t, 7> ext{1, 1, 1, 1, 1, 1, 1};
    // The first extent follows the number of values, not the size in the table, so vec can be
    // tested with three values although its set has six elements.
    ext[0] = static_cast<std::int32_t>(values.size());
    Outcome o;
    ErrorText e;
    xqcuv(csno, when, ext, values, ext, silen, minsil, minsfl, o.rtsiok, o.contsi, e);
    o.errmes = std::string(e.trimmed());
    return o;
  }
  // Accepts the line as given or with one more blank in front, so an expected text may leave out
  // the first blank of the written line.
  bool has_line(std::string_view t) const {
    for (const auto& l : cap.terminal)
      if (l == t || l == " " + std::string(t)) return true;
    return false;
  }
  // Counts lines, not occurrences: a line holding the text twice adds one.
  std::size_t lines_with(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& l : cap.terminal) n += l.find(text) != std::string::npos;
    return n;
  }
};

// The cases sit on the bounds, where strict and non-strict operators differ: 0 passes GE0 but
// fails GT0, and 1 passes LE1 but fails LT1. For the pair, -0.5 breaks the first restriction and
// 1.0 the second, and either is enough to fail.
TEST_F(RangeTests, EachOperatorAndAPair) {
  struct Case {
    std::int32_t csno;
    float value;
    bool fails;
  } cases[] = {{1, -1.0F, true}, {1, 0.0F, false}, {1, nan, false}, {2, 0.0F, true},  {2, 1e-30F, false},
               {3, 1.5F, true},  {3, 1.0F, false}, {4, 1.0F, true},  {4, 0.99F, false}, {4, nan, false},
               {5, -0.5F, true}, {5, 1.0F, true},  {5, 0.5F, false}, {6, -5.0F, false}};
  for (const Case& c : cases) {
    cap.terminal.clear();
    // Six of the cases fail and the report limit is 5. Without this reset the sixth failure, the
    // pair at 1.0, would be counted but not reported, and the check for one "fails since" line
    // would break.
    xqrcw1::ninrw = 0;
    const Outcome o = test(c.csno, 's', {c.value});
    EXPECT_EQ(o.rtsiok, !c.fails) << c.csno << " " << c.value;
    EXPECT_TRUE(o.contsi);
    EXPECT_EQ(o.errmes, c.fails ? "W-Initial value out of range" : "") << c.csno << " " << c.value;
    EXPECT_EQ(lines_with("fails since"), c.fails ? 1U : 0U) << c.csno;
  }
  // The report names the coefficient, the operator and the bound, then the component and the value.
  cap.terminal.clear();
  test(5, 's', {1.0F});
  EXPECT_TRUE(has_line(" %% Test that initial values of both LT 1 fails since"));
  EXPECT_EQ(lines_with("   both="), 1U);
  // A failing element is named by its set element.
  cap.terminal.clear();
  // The first two values pass, so the 3 in the expected line is the position of the failing
  // element, not a running number of failures.
  test(7, 'u', {1.0F, 2.0F, -2.5F});
  EXPECT_TRUE(has_line("   vec(3)=-2.500000"));
}

TEST_F(RangeTests, WarningCountsAndTheirReportLimit) {
  // Six failing initial values with the maximum 5: six counts, five reports.
  Outcome o = test(7, 's', std::vector<float>(6, -1.0F));
  EXPECT_EQ(xqrcw1::ninrw, 6);
  EXPECT_EQ(lines_with("fails since"), 5U);
  // The count runs on: nothing more is reported until debug switch 76 is on.
  cap.terminal.clear();
  test(7, 's', std::vector<float>(6, -1.0F));
  EXPECT_EQ(xqrcw1::ninrw, 12);
  EXPECT_EQ(lines_with("fails since"), 0U);
  // The count already stands at 12, far past the limit of 5, so the six reports that follow come
  // from the switch alone.
  xqdebg::debg[76] = 1;
  test(7, 's', std::vector<float>(6, -1.0F));
  EXPECT_EQ(lines_with("fails since"), 6U);
  xqdebg::debg[76] = 0;
  // Updated and extrapolated values count one failure per restriction.
  cap.terminal.clear();
  // Two of the three values break GE0, yet the count rises by one. Initial values differ: there
  // every failing element counts, as the six above show.
  o = test(7, 'u', {-1.0F, 2.0F, -3.0F});
  EXPECT_EQ(xqrcw1::nudrw, 1);
  EXPECT_EQ(lines_with("%% Test that updated values of vec GE 0 fails since"), 1U);
  EXPECT_EQ(o.errmes, "W-Updated value out of range");
  // The value -1 breaks GE0 but satisfies LT1, so one of the pair's two restrictions fails and the
  // count is 1.
  o = test(5, 'e', {-1.0F});
  EXPECT_EQ(xqrcw1::nexrw, 1);
  EXPECT_EQ(o.errmes, "W-Extrapolated value out of range");
  // Under automatic accuracy every failure is reported and no warning text is left.
  xqrcw1::autacc = true;
  cap.terminal.clear();
  o = test(7, 's', std::vector<float>(6, -1.0F));
  EXPECT_EQ(lines_with("fails since"), 6U);
  EXPECT_EQ(o.errmes, "");
}

// Every failure counted is a warning of the closing summary, also when the run then stops with an
// error; a run whose values all pass ends "without warnings".
TEST_F(RangeTests, FailuresAreCountedInTheClosingSummary) {
  struct Case {
    const char* name;
    char when;
    std::vector<float> values;
    const char* final_message;
    const char* summary;
  } cases[] = {
      {"initial", 's', std::vector<float>(6, -1.0F), "", " (There were 6 range test warnings.)"},
      {"updated", 'u', {-1.0F, 2.0F, -3.0F}, "E-Updated value out of range", " (There was 1 range test warning.)"},
      {"extrapolated", 'e', {-1.0F}, "", " (There was 1 range test warning.)"},
      {"passing", 'u', {1.0F, 2.0F}, "", " (The program has completed without warnings.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    termination::kqwrn("st", 0);  // start-up's "general" at 0
    cap.terminal.clear();
    test(7, c.when, c.values);
    const std::string final_message = c.final_message;
    // The summary is written as the run stops, so kqstop is run inside status_of, which returns
    // the exit status. An error text gives 1, an empty one 0, whatever the number of warnings.
    const int status = status_of([&] { termination::kqstop(final_message); });
    EXPECT_EQ(status, final_message.empty() ? 0 : 1);
    EXPECT_TRUE(has_line(c.summary));
    if (std::string_view(c.name) != "passing") {
      EXPECT_EQ(lines_with("without warnings"), 0U);
    }
  }
}

// A run that reaches the end-of-run summary counts its range-test failures there as one general
// warning, as before they were counted one by one: the closing summary names no other.
TEST_F(RangeTests, TheEndOfRunSummaryTakesTheFailuresAsOneWarning) {
  struct Case {
    char when;
    std::vector<float> values;
    const char* paragraph;
  } cases[] = {
      {'s', std::vector<float>(6, -1.0F), " %%WARNING. There have been 6 range-check warnings."},
      {'u', {-1.0F, 2.0F, -3.0F}, " %%WARNING. There have been 1 range-check warnings."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // The six failures of the first case would otherwise still stand in ninrw when the second case
    // expects a paragraph speaking of 1.
    xqrcw1::ninrw = xqrcw1::nudrw = xqrcw1::nexrw = 0;
    termination::kqwrn("st", 0);  // start-up's "general" at 0
    cap.terminal.clear();
    test(7, c.when, c.values);
    ErrorText e;
    // Must run before kqstop: it writes the paragraph with the number of failures and leaves them
    // as a single general warning for the closing summary.
    xqerwa(e);
    EXPECT_EQ(status_of([] { termination::kqstop(""); }), 0);
    EXPECT_TRUE(has_line(c.paragraph));
    EXPECT_TRUE(has_line(" (There was 1 general warning.)"));
    // The paragraph itself says "range-check warnings", so it does not match this text. A match
    // could come just from the separate count of the closing summary.
    EXPECT_EQ(lines_with("range test warning"), 0U);
    EXPECT_EQ(lines_with("without warnings"), 0U);
  }
}

// The value -1 fails GE0 in every row, and the row decides what follows. A setting that is not
// strict for the stage leaves rtsiok true. Under automatic accuracy a strict failure clears contsi
// to ask for a redo, except for updated values at the minimum length with minsfl 'c'. At that same
// length 's' still asks for a redo, and initial values clear contsi even with 'c'.
TEST_F(RangeTests, StageSettingAndAutomaticAccuracy) {
  struct Case {
    char when, setting;
    bool autacc;
    double silen;
    char minsfl;
    bool rtsiok, contsi;
    const char* line;  // the closing line written, "" none
  } cases[] = {
      {'s', 'y', false, 0.5, 's', false, true, ""},
      {'s', 'w', false, 0.5, 's', true, true, ""},
      {'s', 'y', true, 0.5, 's', false, false, ""},
      {'s', 'y', true, 0.1, 'c', false, false, ""},
      {'s', 'w', true, 0.5, 's', true, true, ""},
      {'u', 'u', false, 0.5, 's', false, true, ""},
      {'u', 'b', false, 0.5, 's', false, true, ""},
      {'u', 'e', false, 0.5, 's', true, true, ""},
      {'u', 'w', true, 0.5, 's', true, true, ""},
      {'u', 'w', true, 0.1, 'c', true, true, "(But continuing since subinterval length is minimum.)"},
      {'u', 'u', true, 0.5, 's', false, false, " Redoing this subinterval."},
      {'u', 'u', true, 0.1, 'c', false, true, "(But continuing since subinterval length is minimum.)"},
      {'u', 'u', true, 0.1, 's', false, false, " Redoing this subinterval."},
      {'e', 'e', true, 0.5, 's', false, false, " (Will redo this subinterval.)"},
      {'e', 'b', false, 0.5, 's', false, true, ""},
      {'e', 'u', false, 0.5, 's', true, true, ""},
      {'e', 'w', true, 0.5, 'c', true, true, ""},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    xqrcw1::autacc = c.autacc;
    (c.when == 's' ? xqrcw2::inrtst : xqrcw2::udrtst) = std::string(1, c.setting);
    // In the minimum-length rows silen is the double 0.1 and minsil the float 0.1F. Widened to
    // double, 0.1F is about 0.1000000015, so silen lies just below the minimum and not above it.
    const Outcome o = test(1, c.when, {-1.0F}, c.silen, 0.1F, c.minsfl);
    const std::string what = std::string(1, c.when) + c.setting + (c.autacc ? " aa " : " ") + std::to_string(c.silen);
    EXPECT_EQ(o.rtsiok, c.rtsiok) << what;
    EXPECT_EQ(o.contsi, c.contsi) << what;
    // Checks all three closing lines in each case: the expected one must be there and the others
    // must not. An empty expected line matches none of them, so then all three must be missing.
    for (const char* l : {"(But continuing since subinterval length is minimum.)", " Redoing this subinterval.",
                          " (Will redo this subinterval.)"})
      EXPECT_EQ(has_line(l), std::string(c.line) == l) << what << ": " << l;
  }
  // Values that pass set contsi true again.
  xqrcw1::autacc = true;
  // Calls xqcuv without the helper, because test() starts with contsi true and could not show that
  // a passing value turns a false one back.
  Outcome o;
  o.contsi = false;
  std::array<std::int32_t, 7> ext{1, 1, 1, 1, 1, 1, 1};
  ErrorText e;
  const std::vector<float> good{2.0F};
  xqcuv(1, 'u', ext, good, ext, 0.5, 0.1F, 's', o.rtsiok, o.contsi, e);
  EXPECT_TRUE(o.contsi);
}

// The saved automatic-accuracy setting of a complementarity run is not the flag in force: the
// approximate run (automatic accuracy switched off) never asks for a redo.
TEST_F(RangeTests, TheApproximateRunNeverAsksForARedo) {
  // The two flags are set against each other, so the result tells which one is read. The outcome
  // must equal the row 'u', 'u' without automatic accuracy in the table above: rtsiok false,
  // contsi true and no closing line.
  cplog4::autac0 = true;
  xqrcw1::autacc = false;
  xqrcw2::udrtst = "u";
  const Outcome o = test(1, 'u', {-1.0F});
  EXPECT_FALSE(o.rtsiok);
  EXPECT_TRUE(o.contsi);
  EXPECT_FALSE(has_line(" Redoing this subinterval."));
  EXPECT_EQ(o.errmes, "W-Updated value out of range");
}

// The restriction text is the Auxiliary Table file's: a malformed one is a damaged file (status 1).
TEST_F(RangeTests, BadRestrictionsStop) {
  // In the first text the operator is unknown. In the second the operator GE is good but its bound
  // "ab" is not a number.
  struct Case {
    const char* text;
    const char* stop;
  } cases[] = {{"XX0", "E-Unexpected RSTOP"}, {"GEab", "E-Not a real"}};
  for (const Case& c : cases) {
    const std::string text = c.text;
    // Replaces the text made in SetUp. Coefficient 1 still points at position 1, which is the
    // position the message must name, and tpcsvr has to follow the new length.
    jqxqcom1::csvrst.allocate(static_cast<std::int64_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i)
      jqxqcom1::csvrst(static_cast<std::int64_t>(i + 1)) = std::string(1, text[i]);
    jqxqcom1::tpcsvr = static_cast<std::int32_t>(text.size());
    cap.terminal.clear();
    // The value 1 would satisfy a bound of 0, so the stop comes from reading the restriction and
    // not from the value.
    EXPECT_EQ(status_of([&] { test(1, 's', {1.0F}); }), 1) << c.text;
    EXPECT_EQ(lines_with(c.stop), 1U) << c.text;
    EXPECT_TRUE(has_line(" %% The Auxiliary Table file is damaged:")) << c.text;
    EXPECT_TRUE(has_line("  its range restriction at position 1 of header 'CSRT' cannot be read.")) << c.text;
  }
}

TEST_F(RangeTests, ABoundLongerThanTwentyCharactersIsCut) {
  // Read in full the bound would be 5e-21, and 1e-25 would fail it. Cut to 20 characters it is
  // "0." and 18 zeros, so the passing value below proves the cut.
  const std::string text = "GE0.000000000000000000005";  // bound text of 23 characters
  jqxqcom1::csvrst.allocate(static_cast<std::int64_t>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i)
    jqxqcom1::csvrst(static_cast<std::int64_t>(i + 1)) = std::string(1, text[i]);
  jqxqcom1::tpcsvr = static_cast<std::int32_t>(text.size());
  // Cut to "0.000000000000000000", the bound is 0: a tiny positive value passes, -1 fails.
  EXPECT_TRUE(test(1, 's', {1e-25F}).rtsiok);
  cap.terminal.clear();
  EXPECT_FALSE(test(1, 's', {-1.0F}).rtsiok);
  EXPECT_TRUE(has_line(" %% Test that initial values of gez GE 0.000000000000000000 fails since"));
}

// xqpcuv through the hook that the update pass and the formula checks call.
class DueTests : public RangeTests {
 protected:
  // Takes its values from the maps, so a test must fill current for 's' or updated for 'u'
  // beforehand. The defaults 1, 1, 1 for the three counters are those at which initial values are
  // due.
  Outcome due(std::int32_t csno, char when, std::int32_t kstepa = 1, std::int32_t kmstsl = 1,
              std::int32_t ksinta = 1, bool postsimpass3 = false, bool autacc = false) {
    Outcome o;
    ErrorText e;
    // Automatic accuracy reaches the solver both through this global and as an argument, so the
    // helper keeps the two equal.
    xqrcw1::autacc = autacc;
    runtime_hooks::xqpcuv(csno, when, kstepa, kmstsl, ksinta, autacc, postsimpass3, 0.5F, 0.1F, 's',
                          xqrcw2::udrtst(1), xqrcw2::inrtst(1), o.rtsiok, o.contsi, e);
    o.errmes = std::string(e.trimmed());
    return o;
  }
  // Sets the once-per-step flag of all coefficients back to "n". Without it, a second due() for
  // the same coefficient returns without testing, and a loop over cases would check just its first
  // one.
  void fresh_step() {
    for (std::int32_t c = 1; c <= jqxqcom1::numcs; ++c) jqxqcom1::csrangecheckedthisstep(c) = "n";
    cap.terminal.clear();
  }
};

TEST_F(DueTests, OncePerStep) {
  current[1] = {-1.0F};
  Outcome o = due(1, 's');
  EXPECT_FALSE(o.rtsiok);
  EXPECT_TRUE(has_line(" (Checking that values of 'gez' are in the required range.)"));
  EXPECT_EQ(jqxqcom1::csrangecheckedthisstep(1), "y");
  cap.terminal.clear();
  // The value is still -1, but the flag is "y", so nothing is tested or written. Here rtsiok true
  // means that no failure was found in this call, not that the value is in range.
  o = due(1, 's');
  EXPECT_TRUE(o.rtsiok);
  EXPECT_TRUE(o.contsi);
  EXPECT_TRUE(cap.terminal.empty());
  // Updated values: no "Checking" line, the updated copy is tested.
  fresh_step();
  updated[7] = {1.0F, 2.0F, -3.0F, 4.0F, 5.0F, 6.0F};
  // The current values all pass, so the failure below can come from the updated copy alone.
  current[7] = std::vector<float>(6, 1.0F);
  o = due(7, 'u');
  EXPECT_FALSE(o.rtsiok);
  EXPECT_EQ(lines_with("(Checking"), 0U);
  EXPECT_EQ(lines_with("%% Test that updated values of vec GE 0 fails since"), 1U);
}

TEST_F(DueTests, WhenInitialValuesAreDue) {
  current[1] = {-1.0F};
  // In the ordinary case all three counters must be 1; the second to fourth rows raise one at a
  // time. With CSPOSTSIM "y" the counters do not matter and pass 3 decides: 1, 1, 1 outside it is
  // not due, while 5, 3, 4 within it is.
  struct Case {
    std::int32_t kstepa, kmstsl, ksinta;
    bool postsim, pass3, csow;
    char inrtst;
    bool tested;
  } cases[] = {
      {1, 1, 1, false, false, false, 'y', true},  {2, 1, 1, false, false, false, 'y', false},
      {1, 2, 1, false, false, false, 'y', false}, {1, 1, 2, false, false, false, 'y', false},
      {1, 1, 1, false, false, true, 'y', false},  {1, 1, 1, false, false, false, 'n', false},
      {1, 1, 1, true, false, false, 'y', false},  {5, 3, 4, true, true, false, 'y', true},
  };
  for (const Case& c : cases) {
    fresh_step();
    jqxqcom1::cspostsim(1) = c.postsim ? "y" : "n";
    jqxqcom1::csow(1) = c.csow;
    xqrcw2::inrtst = std::string(1, c.inrtst);
    const Outcome o = due(1, 's', c.kstepa, c.kmstsl, c.ksinta, c.pass3);
    // The value always fails, so rtsiok shows whether the test took place at all. The flag must
    // agree: it stays "n" for a coefficient that was not due.
    EXPECT_EQ(!o.rtsiok, c.tested) << c.kstepa << c.kmstsl << c.ksinta << c.postsim << c.pass3 << c.csow;
    EXPECT_TRUE(o.contsi);
    EXPECT_EQ(jqxqcom1::csrangecheckedthisstep(1) == "y", c.tested);
  }
  // Updated values are due unless the setting is "n".
  jqxqcom1::cspostsim(1) = "n";
  updated[1] = {-1.0F};
  // Setting "e" is not strict for updated values and "w" for none, yet both still have the test
  // carried out and the flag set. Just "n" leaves it out.
  for (char s : {'u', 'e', 'b', 'w', 'n'}) {
    fresh_step();
    xqrcw2::udrtst = std::string(1, s);
    due(1, 'u');
    EXPECT_EQ(jqxqcom1::csrangecheckedthisstep(1) == "y", s != 'n') << s;
  }
}

// The same rule as in the stage table, here through the hook. Automatic accuracy does not make a
// lenient setting strict: 'u' with "e" stays true with it on.
TEST_F(DueTests, WarningSettingsAreForgivenWithoutAutomaticAccuracy) {
  current[1] = {-1.0F};
  updated[1] = {-1.0F};
  struct Case {
    char when, setting;
    bool autacc, rtsiok;
  } cases[] = {{'s', 'w', false, true},  {'s', 'y', false, false}, {'u', 'e', false, true}, {'u', 'w', false, true},
               {'u', 'u', false, false}, {'u', 'b', false, false}, {'u', 'e', true, true},  {'u', 'u', true, false}};
  for (const Case& c : cases) {
    fresh_step();
    (c.when == 's' ? xqrcw2::inrtst : xqrcw2::udrtst) = std::string(1, c.setting);
    const Outcome o = due(1, c.when, 1, 1, 1, false, c.autacc);
    EXPECT_EQ(o.rtsiok, c.rtsiok) << c.when << c.setting << c.autacc;
  }
}

TEST_F(DueTests, AllRestrictedCoefficientsInOrder) {
  // The value 0.5 satisfies every restriction in the table, so the one changed below is the sole
  // failure.
  for (std::int32_t c = 1; c <= 7; ++c) current[c] = std::vector<float>(c == 7 ? 6 : 1, 0.5F);
  current[2] = {0.0F};  // gtz fails
  bool ovok = true, contsi = true;
  ErrorText e;
  xqcaiv(1, 1, 1, false, false, 0.5F, 0.1F, 's', 'b', 'y', ovok, contsi, e);
  EXPECT_FALSE(ovok);
  std::vector<std::string> checked;
  // The name starts at index 28: two leading blanks and the 26 characters of "(Checking that
  // values of '" come before it. It runs up to the closing quote.
  for (const auto& l : cap.terminal)
    if (l.find("(Checking that values of '") != std::string::npos) checked.push_back(l.substr(28, l.find('\'', 28) - 28));
  // The coefficient free is missing because its restriction pointer is 0. The names after gtz show
  // that a failure does not end the pass over the others.
  EXPECT_EQ(checked, (std::vector<std::string>{"gez", "gtz", "le1", "lt1", "both", "vec"}));
}

// These stops end with status 4, unlike the damaged file above, which ends with 1.
TEST_F(DueTests, Stops) {
  struct Case {
    const char* stop;
    std::function<void()> arrange;
    char when;
  } cases[] = {
      {"E-Unexpected WHEN", [] {}, 'x'},
      {"E-Unexpected CSPOSTSIM value:q", [] { jqxqcom1::cspostsim(1) = "q"; }, 's'},
      {"E-Expect CSNO to be allocated", [] { jqxqcom1::csisallocated(1) = false; }, 's'},
      {"E-Unexpected value for csRangeCheckedThisStep:z", [] { jqxqcom1::csrangecheckedthisstep(1) = "z"; }, 's'},
      {"E-Not implemented NIND>7 here", [] { jqxqcom1::csnind(1) = 8; }, 's'},
      {"E-Expect real values here",
       [] {
         // The type is examined with usedoublec on, so both are set: type "i" is then neither kind
         // of real.
         xqbas1::usedoublec = true;
         jqxqcom1::cstp(1) = "i";
       },
       's'},
  };
  for (const Case& c : cases) {
    // Each arrangement spoils the tables, so they are rebuilt for every case. Tearing down first
    // keeps the calls paired with the SetUp and TearDown that the test framework makes around the
    // whole test.
    TearDown();
    SetUp();
    // Has to come after SetUp, which empties the map. The value 1 passes GE0, so a stop is due to
    // the arrangement and not to a range failure.
    current[1] = {1.0F};
    c.arrange();
    EXPECT_EQ(status_of([&] { due(1, c.when); }), 4) << c.stop;
    EXPECT_EQ(lines_with(c.stop), 1U) << c.stop;
  }
}

}  // namespace
