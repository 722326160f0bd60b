// Tests of the solution-method settings: Command-file statements and command-line overrides
// against the method, the step counts, extrapolation, subintervals, the accuracy and range-test
// settings and the confirmation lines; one row per refusal with its code and exit status.
#include "runtime/runfiles/solution_settings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

// Fixture for the tests of the settings step. A test passes Command-file text to take, which reads
// it, runs xqondf_parts::settings on fresh arguments and returns how the run ended; the test then
// looks at the member a for the values and at the captured output for the text. The reading, the
// capture and the stop handling come from CmfTest.
class Settings : public CmfTest {
 protected:
  // Reads cmf, lets adjust change the arguments, and takes the settings of a simulating run.
  int take(const std::string& cmf, const std::function<void(OndfArgs&)>& adjust = {}) {
    // Many cases run inside one test, so the captured text is emptied for each; otherwise a line
    // printed by an earlier case could satisfy a later check and hide a missing message.
    cap.terminal.clear();
    cap.out.clear();
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot be used
    // in a function returning int. A failed read is therefore recorded and the settings step still
    // runs.
    EXPECT_TRUE(read(cmf)) << cmf << "\n" << out();
    // errmes outlives a call of take, so it is blanked before kqscmf and settings are handed it.
    errmes = "";
    kqscmf(true, errmes);
    // The arguments start from their defaults, then the run is marked as simulating, and adjust
    // comes last so that it can override anything set here. Nothing from an earlier case is
    // carried over in a.
    a = OndfArgs{};
    a.pgdsim = true;
    // An empty std::function tests false. Rows that pass {} need this guard, since calling an
    // empty one would throw std::bad_function_call.
    if (adjust) adjust(a);
    // The tests read the result as -1 when settings ran to its end without stopping, and otherwise
    // as the exit status of the stop, which is 1 for the refusals here.
    return stops([&] { xqondf_parts::settings(a, true, errmes); });
  }
  // The step counts in use are the first nmstsl entries of mstsl; entries after them are left out
  // of the comparison. With nmstsl at 0 or below the bound is held at 0, so the end iterator never
  // falls before the start and the list is empty.
  std::vector<std::int32_t> counts() const {
    return std::vector<std::int32_t>(a.mstsl.begin(), a.mstsl.begin() + std::max(a.nmstsl, 0));
  }
  // Holds the arguments of the latest take, so a test must check them, or use them for a further
  // call, before it calls take again.
  OndfArgs a;
};

// One accepted case and all that it should give. An empty method marks the exception, a row that
// must be refused: then only the exit status is checked and the remaining fields are placeholders.
struct Row {
  const char* cmf;
  std::function<void(OndfArgs&)> adjust;
  // The name as settings stores it, which need not be the one in the statement: johansen and
  // newton both end as euler, and midpoint as midpt.
  std::string method;
  std::vector<std::int32_t> counts;
  // True in the rows with two or three step counts and false in those with one, since
  // extrapolation combines several solutions.
  bool extrap;
  std::int32_t nsint;
  // For updated values the rows use w for warn, b for both, e for extrapolated only and n for
  // neither; for initial values w for warn, y for yes and n for no. With no statement both are w,
  // but automatic accuracy turns the defaults into b and y.
  char udrtst, inrtst;
  std::vector<std::string> lines;  // each said
};

// Each row takes a Command file, with or without command-line overrides, through settings and
// checks the stored values together with the lines that confirm them. Several rows leave
// statements out to pin the defaults: for example, gragg with automatic accuracy and no steps gets
// 2, 4 and 6 steps over 2 subintervals.
TEST_F(Settings, StatementsAndOverridesGiveTheSettings) {
  // Builds an adjust function for the choice of calculations. The digits are positions in the
  // steps list, not step counts: with steps 2 4 6, "13" keeps 2 and 6, and "2" keeps the single
  // 4-step solution, which also switches extrapolation off.
  const auto msc = [](const char* t) {
    return [t](OndfArgs& x) {
      x.cl.multistepcalcssetcommandline = true;
      x.cl.multistepcalcscommandline = t;
    };
  };
  // Two rows sit just inside the limit of 1000000 passes. A single 999999-step solution makes
  // 999999 + 1 = 1000000. With 499998 steps over 2 subintervals it is (499998 + 1) x 2 = 999998,
  // while 500000 steps over 2 would give 1000002 and is refused in the other table.
  const Row rows[] = {
      {"steps = 2 4 6 ;", {}, "gragg", {2, 4, 6}, true, 1, 'w', 'w',
       {"(Method is gragg.)", " (Extrapolating from 2, 4 and 6-step solutions.)",
        "(Range test of updated or extrapolated values will produce warnings.)",
        "(Range test of initial values will produce warnings.)"}},
      {"method = johansen ;", {}, "euler", {1}, false, 1, 'w', 'w', {"(Using Johansen's method.)"}},
      // The most steps a calculation may make: a million passes, one more than the steps.
      {"method = euler ; steps = 999999 ;", {}, "euler", {999999}, false, 1, 'w', 'w',
       {" (Doing a single 999999-step euler solution.)"}},
      {"method = gragg ; steps = 2 4 499998 ; subintervals = 2 ;", {}, "gragg", {2, 4, 499998}, true, 2, 'w', 'w',
       {"(Number of subintervals is 2.)"}},
      // Statements kept from a multi-step run: one step over one subinterval all the same.
      {"method = johansen ; steps = 2 4 6 ; subintervals = 3 ;", {}, "euler", {1}, false, 1, 'w', 'w',
       {"(Using Johansen's method.)"}},
      {"automatic accuracy = yes ;\nmethod = gragg ;", {}, "gragg", {2, 4, 6}, true, 2, 'b', 'y',
       {"(Automatic accuracy testing will be done.)", "(Using default accuracy figures value of 4.)",
        "(Using default accuracy percent value of ", "(Using default accuracy criterion DATA.)",
        "(Using default minimum subinterval length of ",
        "(Will STOP - the default - if minimum subinterval length fails.)",
        "(Will range test both updated and extrapolated values.)", "(Setting 2 subintervals initially, by default.)",
        "(Will range test initial values.)"}},
      {"method = newton ; steps = 4 ;", {}, "euler", {4}, false, 1, 'w', 'w',
       {"(Method is newton.)", " (Doing a single 4-step euler solution.)",
        " (Each euler step followed by 2 newton corrections,",
        "  with 4 extra newton corrections after the last step.)",
        "   (Using default Newton steps-per-euler of 2.)", "   (Using default Newton extra-steps-at-end of 4.)"}},
      {"method = newton ; steps = 3 ; newton shock = no ; newton steps-per-euler = 0 ; "
       "newton extra-steps-at-end = 1 ;",
       {}, "euler", {3}, false, 1, 'w', 'w',
       {"   (Usual shocks for each euler step.)", "   (Newton steps-per-euler set at 0.)",
        "   (Newton extra-steps-at-end set at 1.)", " (Each euler step followed by 0 newton corrections,"}},
      {"method = euler ; steps = 3 ; subintervals = 1 ;", {}, "euler", {3}, false, 1, 'w', 'w',
       {" (Doing a single 3-step euler solution.)"}},
      {"method = midpoint ; steps = 3 5 ; subintervals = 3 ;", {}, "midpt", {3, 5}, true, 3, 'w', 'w',
       {"(Method is midpt.)", " (Extrapolating from 3 and 5-step solutions.)", "(Number of subintervals is 3.)"}},
      {"method = euler ; steps = 2 4 6 ;", msc("13"), "euler", {2, 6}, true, 1, 'w', 'w',
       {" [Doing 2 and 6-step solutions (from command line).]", " (Extrapolating from 2 and 6-step solutions.)"}},
      {"method = euler ; steps = 2 4 6 ;", msc("2"), "euler", {4}, false, 1, 'w', 'w',
       {" [Doing a single 4-step solution (from command line).]"}},
      {"method = euler ; steps = 2 4 ;", msc("12"), "euler", {2, 4}, true, 1, 'w', 'w',
       {" [Doing 2 and 4-step solutions (from command line).]"}},
      {"method = euler ; steps = 2 ;",
       [](OndfArgs& x) {
         // The list from the command line replaces the one in the file, and extrapolation follows
         // the new list: the file's single count 2 gives way to 5 and 7, so extrap becomes true.
         // The flag is set along with the text, as in the other overrides.
         x.cl.stepssetcommandline = true;
         x.cl.stepscommandline = "5,7";
       },
       "euler", {5, 7}, true, 1, 'w', 'w', {" [Steps set as 5,7 (from command line).]"}},
      {"automatic accuracy = yes ; accuracy figures = 6 ; accuracy percent = 0 ; accuracy criterion = Both ;\n"
       "minimum subinterval length = 0 ; minimum subinterval fails = continue ;\n"
       "range test updated values = extrapolated ; range test initial values = no ; steps = 2 4 6 ;",
       {}, "gragg", {2, 4, 6}, true, 2, 'e', 'n',
       {"(Accuracy figures set at 6.)", "(Accuracy percent set at ", "(Accuracy criterion is both DATA and the SOLUTION.)",
        "(Minimum subinterval length set at ", "(Will CONTINUE if minimum subinterval length fails.)",
        "(Will only range test extrapolated updated values.)", "(Will not range test initial values.)"}},
      {"method = euler ; steps = 1 ; range test updated values = no ; range test initial values = yes ;", {}, "euler",
       {1}, false, 1, 'n', 'y',
       {"(Will range test neither updated nor extrapolated values.)", "(Will range test initial values.)"}},
      {"steps = 2 ; range test updated values = warn ; range test initial values = warn ;", {}, "gragg", {2}, false, 1,
       'w', 'w',
       {"(Range test of updated or extrapolated values willproduce warnings.)",
        "(Range test of initial values will produce warnings.)"}},
      {"steps = 2 ; range test updated values = updated ; range test updated values = updated ;", {}, "", {}, false, 0,
       ' ', ' ', {}},  // a repeated keyword: stopped by the reader (checked below)
      {"steps = 2 ;",
       [](OndfArgs& x) {
         x.cl.solutionmethodsetcommandline = true;
         x.cl.solutionmethodcommandline = "euler";
       },
       "euler", {2}, false, 1, 'w', 'w', {"[Method is \"euler\" (command line)]"}},
      {"subintervals = 3 ;",
       [](OndfArgs& x) {
         // With path no steps statement is needed and the count is 1. It may also use 3
         // subintervals with that one calculation, whereas euler with a single count and 3
         // subintervals is refused.
         x.cl.solutionmethodsetcommandline = true;
         x.cl.solutionmethodcommandline = "path";
       },
       "path", {1}, false, 3, 'w', 'w', {"(Method is path.)", "(Number of subintervals is 3.)"}},
      {"scale equations = yes ; method = euler ; steps = 2 ;", {}, "euler", {2}, false, 1, 'w', 'w',
       {"(The equations will be scaled before solving.)"}},
      {"steps = 2 4 6 ;",
       [](OndfArgs& x) {
         // The file says nothing about accuracy, so this row shows that the command line alone can
         // turn automatic accuracy on, with the same b and y range tests as the statement gives.
         // The 4 subintervals given here take the place of the default 2.
         x.cl.automaticaccuracysetcommandline = true;
         x.cl.autaccfiguressetcommandline = true;
         x.cl.autaccfigurescommandline = 5;
         x.cl.autaccpercentsetcommandline = true;
         x.cl.autaccpercentcommandline = 90.0F;
         x.cl.autacccriterionsetcommandline = true;
         x.cl.autacccriterioncommandline = "SOLUTION";
         x.cl.numsubintsetcommandline = true;
         x.cl.numsubintcommandline = 4;
       },
       "gragg", {2, 4, 6}, true, 4, 'b', 'y',
       {"[Doing automatic accuracy (command line)]", "[Automatic accuracy figures set to 5 (command line).]",
        "[Automatic accuracy percent set to ", "[Automatic accuracy criterion set to SOLUTION (command line).]",
        "(Accuracy criterion is the SOLUTION.)", "[Using 4 subintervals (command line)]",
        "(Number of subintervals is 4.)"}},
  };
  for (const Row& r : rows) {
    const int status = take(r.cmf, r.adjust);
    // The settings are not compared for a refused row, because a stop may leave them partly
    // filled.
    if (r.method.empty()) {
      EXPECT_EQ(status, 1) << r.cmf;
      continue;
    }
    // ASSERT ends the whole test at the first unexpected stop, since comparing settings that were
    // never completed would only add misleading failures. Later rows are then not run.
    ASSERT_EQ(status, -1) << r.cmf << "\n" << out();
    EXPECT_EQ(a.method.trimmed(), r.method) << r.cmf;
    EXPECT_EQ(counts(), r.counts) << r.cmf;
    EXPECT_EQ(a.extrap, r.extrap) << r.cmf;
    EXPECT_EQ(a.nsint, r.nsint) << r.cmf;
    EXPECT_EQ(a.udrtst, r.udrtst) << r.cmf;
    EXPECT_EQ(a.inrtst, r.inrtst) << r.cmf;
    // Each text needs only to be part of the output, so some entries break off before a number
    // whose printed form is not fixed here. EXPECT lets every missing text of the row be reported
    // in one run.
    for (const std::string& l : r.lines) EXPECT_TRUE(said(l)) << r.cmf << "\nmissing: " << l << "\n" << out();
  }
}

// Checks stored values that the table of rows does not compare. Accuracy percent and minimum
// subinterval length are given as 0, the lowest value accepted, to show that a stated zero is kept
// and not taken for a missing statement.
TEST_F(Settings, ValuesOfTheAccuracyAndNewtonSettings) {
  ASSERT_EQ(take("automatic accuracy = yes ; accuracy figures = 6 ; accuracy percent = 0 ; minimum subinterval "
                 "length = 0 ; steps = 2 4 6 ;"),
            -1)
      << out();
  EXPECT_TRUE(a.autacc);
  EXPECT_EQ(a.accfig, 6);
  EXPECT_EQ(a.accpc, 0.0F);
  EXPECT_EQ(a.minsil, 0.0F);
  // No criterion is stated, so this is the default, DATA.
  EXPECT_EQ(a.acctst, 'd');
  ASSERT_EQ(take("method = newton ; steps = 2 ; newton shock = no ;"), -1) << out();
  // The stored method name for newton is euler, so these flags are what tell the two apart. The u
  // in nwtucd goes with "newton shock = no", confirmed in the output as usual shocks for each
  // euler step.
  EXPECT_TRUE(a.usenwt);
  EXPECT_TRUE(a.nwmeth);
  EXPECT_FALSE(a.nwtask);
  EXPECT_EQ(a.nwtucd, 'u');
  ASSERT_EQ(take("scale equations = yes ; method = euler ; steps = 2 ;"), -1) << out();
  EXPECT_TRUE(a.scaleq);
  // A run without simulation reads no settings statement: defaults, warnings for initial values.
  ASSERT_TRUE(read("method = euler ; steps = 2 4 ; automatic accuracy = yes ;"));
  // Set up by hand instead of through take, which would mark the run as simulating and also call
  // kqscmf.
  a = OndfArgs{};
  a.pgdsim = false;
  ASSERT_EQ(stops([&] { xqondf_parts::settings(a, true, errmes); }), -1) << out();
  // The file asks for two step counts, automatic accuracy and euler. One count, accuracy off and a
  // blank method therefore show that none of these statements was used.
  EXPECT_EQ(a.nmstsl, 1);
  EXPECT_FALSE(a.autacc);
  EXPECT_EQ(a.inrtst, 'w');
  EXPECT_EQ(a.method.trimmed(), "");
}

// One refused case. The code is looked for as part of the output, so a row may give just its
// beginning, as some of the rows on too many steps do.
struct Refusal {
  const char* cmf;
  std::function<void(OndfArgs&)> adjust;
  std::string code;
  int status;
};

// Covers refusals of single values, of combinations that do not fit together and of command-line
// overrides. Each row should break one rule only, because the first failing check stops the run
// and would hide a second.
TEST_F(Settings, EveryRefusalStopsWithItsCode) {
  const auto msc = [](const char* t) {
    return [t](OndfArgs& x) {
      x.cl.multistepcalcssetcommandline = true;
      x.cl.multistepcalcscommandline = t;
    };
  };
  // Overrides the steps list, but does not stand in for a missing statement: "method = euler ;"
  // with "2" from the command line is still refused for steps not specified.
  const auto cl_steps = [](const char* t) {
    return [t](OndfArgs& x) {
      x.cl.stepssetcommandline = true;
      x.cl.stepscommandline = t;
    };
  };
  // Sets the subinterval count from the command line. With 306783379 the 6-step solution would
  // need 7 x 306783379 = 2147483653 passes, past the signed 32-bit limit of 2147483647, so the
  // product has to be formed in a wider type or tested without multiplying.
  const auto si = [](std::int32_t n) {
    return [n](OndfArgs& x) {
      x.cl.numsubintsetcommandline = true;
      x.cl.numsubintcommandline = n;
    };
  };
  // Where the passes are too many, the code names the first count that goes over. With steps 2
  // 500000 and 2 subintervals the first needs (2 + 1) x 2 = 6 passes and the second 1000002, so
  // 500000 is named; with 2147483647 subintervals the 2-step solution already fails.
  const Refusal rows[] = {
      {"method = johansen ; automatic accuracy = yes ;", {}, "E-Johansen and auto accuracy inconsistent", 1},
      {"method = gragg ; steps = 2 3 ;", {}, "E-Step numbers inconsistent", 1},
      {"method = midpoint ; steps = 3 6 ;", {}, "E-Step numbers inconsistent", 1},
      {"steps = 4 2 ;", {}, "E-Step numbers not in increasing order", 1},
      {"method = euler ; steps = 2 2 ;", {}, "E-Step numbers not in increasing order", 1},
      {"method = euler ; steps = 1 2 3 4 ;", {}, "E-Too many solutions requested", 1},
      {"method = euler ;", {}, "E-Number of steps not specified", 1},
      {"method = euler ;", cl_steps("2"), "E-Number of steps not specified", 1},
      {"method = euler ; steps = 0 ;", {}, "E-number of steps at least 1", 1},
      {"method = euler ; steps = x ;", {}, "E-Integer steps >= 1 expected", 1},
      {"method = euler ; steps = -2 ;", {}, "E-Integer steps >= 1 expected", 1},
      {"method = euler ; steps = 2 ; newton shock = yes ;", {}, "E - wrong method for newton shock command", 1},
      {"method = euler ; steps = 2 ; newton steps-per-euler = 1 ;", {},
       "E - wrong method for newton step-per-euler command", 1},
      {"method = gragg ; steps = 2 ; newton extra-steps-at-end = 1 ;", {},
       "E - wrong method for \"newton extra-steps-at-end\" command", 1},
      {"method = newton ; steps = 2 ; newton shock = maybe ;", {}, "E-Newton shock not = yes/no", 1},
      // The reader takes non-negative integers only, so a negative count stops there.
      {"method = newton ; steps = 2 ; newton steps-per-euler = -1 ;", {}, "E-Expected integer in Command file statement",
       1},
      // The corrections after the last pass, the two counts together, are a 4-byte count: one past it is refused.
      {"method = newton ; steps = 2 ; newton extra-steps-at-end = 2147483647 ;", {},
       "E-Unexpected Newton extra-steps-at-end", 1},
      {"method = newton ; steps = 2 ; newton steps-per-euler = 2147483647 ; newton extra-steps-at-end = 1 ;", {},
       "E-Unexpected Newton extra-steps-at-end", 1},
      {"method = newton ; steps = 2 4 ;", {}, "E-Newton's method and nmstsl > 1", 1},
      {"method = newton ; steps = 2 ;", [](OndfArgs& x) { x.nwtyes = true; }, "E-NWT not needed with method=newton", 1},
      {"method = euler ; steps = 4 ; subintervals = 3 ;", {}, "E-Subinterval/steps problem", 1},
      {"method = euler ; steps = 2 4 ; subintervals = 0 ;", {}, "E-Subinterval number problem", 1},
      // Johansen's method does not use the count, but one that no method takes is refused as for the others.
      {"method = johansen ; subintervals = 0 ;", {}, "E-Subinterval number problem", 1},
      {"method = johansen ; subintervals = -1 ;", {}, "E-Expected integer in Command file statement", 1},
      {"method = johansen ; subintervals = 2.5 ;", {}, "E-Expected integer in Command file statement", 1},
      {"method = johansen ; subintervals = 1e5 ;", {}, "E-Expected integer in Command file statement", 1},
      {"method = gragg ; steps = 2 4 6 ; subintervals = 2.5 ;", {}, "E-Expected integer in Command file statement", 1},
      {"automatic accuracy = yes ; accuracy figures = 7 ; steps = 2 4 6 ;", {}, "E-Unexpected Accuracy figures", 1},
      {"automatic accuracy = yes ; accuracy figures = 0 ; steps = 2 4 6 ;", {}, "E-Unexpected Accuracy figures", 1},
      {"automatic accuracy = yes ; accuracy percent = 100.5 ; steps = 2 4 6 ;", {}, "E-Unexpected Accuracy percent",
       1},
      {"automatic accuracy = yes ; accuracy criterion = most ; steps = 2 4 6 ;", {}, "E-Unexpected accuracy criterion",
       1},
      {"automatic accuracy = yes ; minimum subinterval length = -1 ; steps = 2 4 6 ;", {},
       "E-Unexpected Min subinterval length", 1},
      {"automatic accuracy = yes ; minimum subinterval fails = maybe ; steps = 2 4 6 ;", {},
       "E-Unexpected min subint fails value", 1},
      {"method = euler ; steps = 1 ; range test updated values = yes ;", {}, "E-Unexpected range test upd values", 1},
      {"method = euler ; steps = 1 ; range test initial values = both ;", {}, "E-Unexpected range test initial values",
       1},
      {"automatic accuracy = yes ; steps = 2 4 ;", {}, "E-Unexpected number of steps specified", 1},
      {"method = euler ; steps = 2 ; steps = 4 ;", {}, "E-Two 'STEPS =' statements", 1},
      {"BCV file = old ; method = euler ; steps = 2 ;", {}, "E-BCV files no longer produced", 1},
      {"method = euler ; steps = 2 4 ;", msc(""), "E-No values after -msc= on command line", 1},
      {"method = euler ; steps = 2 4 ;", msc("3"), "E-Unexpected value after \"msc=\" on command line:3", 1},
      {"method = euler ; steps = 2 4 ;", msc("23"), "E-Unexpected value after \"msc=\" on command line:23", 1},
      {"method = euler ; steps = 2 ;", msc("2"), "E-Unexpected value after \"msc=\" on command line:2", 1},
      {"method = euler ; steps = 2 ;", msc("12"), "E-Unexpected value after \"msc=\" on command line:12", 1},
      {"method = euler ; steps = 2 4 6 ;", msc("21"), "E-Unexpected value after \"msc=\" on command line:21", 1},
      {"method = euler ; steps = 2 4 6 ;", msc("123"), "E-Unexpected value after \"msc=\" on command line:123", 1},
      {"method = euler ; steps = 2 ;", cl_steps("2,4,6,8"),
       "E-Expect up to 3 integers after \"-steps=\" on command line", 1},
      {"method = euler ; steps = 2 ;", cl_steps("2,x"), "E-Expect up to 3 integers after \"-steps=\" on command line",
       1},
      {"method = euler ; steps = 2 ;", cl_steps("0"), "E-number of steps at least 1", 1},
      {"method = euler ; steps = 2 ;", cl_steps("3,0"), "E-number of steps at least 1", 1},
      {"method = euler ; steps = 2 ;", cl_steps("4,2"), "E-Step numbers not in increasing order", 1},
      // More than a million passes in a calculation: one pass more than the steps, the steps of every
      // subinterval together, Newton's corrections with each step, from the Command file or the
      // command line; counts that would wrap round a 32-bit count among them.
      {"method = euler ; steps = 1000000 ;", {}, "E-Too many steps: 1000000 steps > 1000000 passes", 1},
      {"method = euler ; steps = 100000000 ;", {}, "E-Too many steps: 100000000 steps > 1000000 passes", 1},
      {"method = gragg ; steps = 2147483647 ;", {}, "E-Too many steps: 2147483647 steps > 1000000 passes", 1},
      {"method = euler ; steps = 2 500000 ; subintervals = 2 ;", {},
       "E-Too many steps: 500000 steps x 2 subintervals > 1000000 passes", 1},
      {"method = gragg ; steps = 2 4 6 ; subintervals = 2147483647 ;", {},
       "E-Too many steps: 2 steps x 2147483647 subintervals > 1000000 passes", 1},
      {"method = gragg ; steps = 2 4 6 ;", si(306783379), "E-Too many steps: 2 steps x 306783379 subintervals", 1},
      {"method = gragg ; steps = 2 4 6 ; subintervals = 2 ;", cl_steps("2,4,2147483646"),
       "E-Too many steps: 2147483646 steps x 2 subintervals", 1},
      {"method = newton ; steps = 400000 ;", {}, "E-Too many steps: 400000 steps > 1000000 passes", 1},
      {"method = newton ; steps = 2 ; newton steps-per-euler = 2147483647 ;", {},
       "E-Too many steps: 2 steps > 1000000 passes", 1},
  };
  // EXPECT is used throughout the loop, so one wrong refusal does not keep the later rows from
  // being tried.
  for (const Refusal& r : rows) {
    EXPECT_EQ(take(r.cmf, r.adjust), r.status) << r.cmf << " / " << r.code << "\n" << out();
    EXPECT_TRUE(said(r.code)) << r.cmf << "\nexpected: " << r.code << "\n" << out();
    // rfind with position 0 can match only at the start, so this is a starts-with test. Codes that
    // begin so come from the reader, not from settings, and need not name XQONDF. "E-Integer steps
    // >= 1 expected" begins differently and must still name it.
    if (r.code.rfind("E-Expected integer", 0) != 0) {
      EXPECT_TRUE(said("XQONDF")) << r.cmf << "\n" << out();
    }
  }
}

// Checks the explanation that goes with a refusal, apart from its code, so that the user learns
// which rule was broken and with which numbers.
TEST_F(Settings, RefusalsExplainFirst) {
  struct Case {
    const char* cmf;
    std::vector<std::string> lines;
  } const cases[] = {
      {"method = euler ; steps = 1 2 3 4 ;", {" %% At most 3 separate solutions are allowed.", "?"}},
      {"method = euler ; steps = 0 ;", {" %% Number of steps must be at least 1."}},
      {"method = euler ;",
       {" %% Number of steps has not been specified.", " (Put a statement of the form", "\"steps = ... ;\""}},
      {"method = euler ; steps = 4 ; subintervals = 3 ;",
       {" %% You have specified 3 subintervals but are only", "calculations when you specify more than one subinterval."}},
      {"method = euler ; steps = 1 ; range test updated values = yes ;",
       {" %% Unexpected \"range test updated values =\" value.",
        "   Expect 'updated', 'extrapolated', 'both', 'none' or 'warn'."}},
      {"automatic accuracy = yes ; accuracy figures = 7 ; steps = 2 4 6 ;",
       {" %% Accuracy figures must be between 1 and 6"}},
      {"BCV file = old ; method = euler ; steps = 2 ;",
       {"%% BCV files are no longer produced so \"BCV file =\"", "statements are no lonber allowed"}},
      {"method = euler ; steps = 100000000 ;",
       {" %% 100000000 steps are too many passes:", "each number of steps, plus one, must be at most 1000000."}},
      {"method = gragg ; steps = 2 4 6 ; subintervals = 306783379 ;",
       {" %% 2 steps in each of 306783379 subintervals are too many passes:",
        "each number of steps, plus one, times the subintervals, must be at most 1000000."}},
      {"method = newton ; steps = 400000 ;",
       {" %% 400000 steps with their Newton corrections are too many passes:"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(take(c.cmf), 1) << c.cmf;
    for (const std::string& l : c.lines) EXPECT_TRUE(said(l)) << c.cmf << "\nmissing: " << l << "\n" << out();
    // The text looked for is two characters, a backslash and an n, so real line breaks do not trip
    // the check.
    EXPECT_FALSE(said("\\n")) << c.cmf << ": a new-line escape left in the text\n" << out();
  }
}

// A step list from the command line that cannot be taken says what is wrong with it before the stop:
// blanks in place of commas (the counts themselves are fine) or more than three counts.
TEST_F(Settings, CommandLineStepListsSayWhatIsWrong) {
  // All three lists end in the same code, so it is the explanation that tells a badly written list
  // from one that is well formed but too long.
  struct Case {
    const char* steps;
    std::vector<std::string> lines;
  } const cases[] = {
      {"2 4 6",
       {" %% \"-steps=2 4 6\" is not a list of step numbers: give them separated by commas,",
        "   without blanks (for example -steps=2,4,6)."}},
      {"2,x", {" %% \"-steps=2,x\" is not a list of step numbers: give them separated by commas,"}},
      {"2,4,6,8", {" %% \"-steps=2,4,6,8\" gives 4 step numbers: at most 3 are allowed."}},
  };
  for (const Case& c : cases) {
    const std::string steps = c.steps;
    // The statement in the file is valid on its own, which leaves the command-line list as the
    // cause of the stop. Capturing steps by reference is fine because take calls the function
    // before it returns.
    EXPECT_EQ(take("method = gragg ; steps = 2 ;",
                   [&](OndfArgs& x) {
                     x.cl.stepssetcommandline = true;
                     x.cl.stepscommandline = steps;
                   }),
              1)
        << steps;
    EXPECT_TRUE(said("E-Expect up to 3 integers after \"-steps=\" on command line")) << steps << "\n" << out();
    // One blank is put in front of each expected text, so the first lines are looked for with two
    // blanks before the %%.
    for (const std::string& l : c.lines) EXPECT_TRUE(has_line(" " + l)) << steps << "\nmissing: " << l << "\n" << out();
  }
}

// Leaving out the accurate run is accepted only for euler with a single step count. Gragg with one
// count fails on the method and euler with two on the number of solutions; johansen passes because
// settings has already turned it into a single 1-step euler calculation.
TEST_F(Settings, DoAccRunNoOnlyForOneEulerCalculation) {
  struct Case {
    const char* cmf;
    bool accepted;
  } const cases[] = {
      {"method = euler ; steps = 4 ;", true},
      {"method = euler ; steps = 2 4 ;", false},
      {"method = gragg ; steps = 4 ;", false},
      {"method = johansen ;", true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(take(c.cmf), -1) << c.cmf << "\n" << out();
    // Set after settings has finished, so that a stop seen below can come only from
    // check_complementarity, which works on the arguments that take left in a.
    a.cpskac = true;
    const int status = stops([&] { xqondf_parts::check_complementarity(a); });
    EXPECT_EQ(status, c.accepted ? -1 : 1) << c.cmf << "\n" << out();
    if (!c.accepted) {
      EXPECT_TRUE(said("E-Problem setting up not to do accurate run")) << out();
      EXPECT_TRUE(said("kqd3.16.5.6")) << out();  // the manual reference
    }
  }
  // Not simulating: no check.
  a.pgdsim = false;
  // Three solutions would be refused in a simulating run with cpskac still true from the loop, so
  // the absence of a stop shows that pgdsim alone turns the check off.
  a.nmstsl = 3;
  EXPECT_EQ(stops([&] { xqondf_parts::check_complementarity(a); }), -1);
}

}  // namespace
