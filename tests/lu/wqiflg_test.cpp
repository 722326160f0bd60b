// Tests of the LU return-code diagnosis: each row of the decision table, its lines, its stop or return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/containers/kq_dicts.hpp"
#include "base/output/termination.hpp"
#include "lu/solve_records.hpp"
#include "lu/wqiflg.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// One row of the decision table: the arguments of a wqiflg call and what must come of it. The rows
// in cases() fill the members by position, so a new member belongs at the end. Swapping two
// members of the same type, such as iflag and info1, would still compile and silently change what
// is tested.
struct Case {
  std::string label;
  std::string caller, whichr;
  // whichr decides which of the two codes counts: the ma28a rows are judged by iflag, the ma48
  // rows by info1. Two success rows put a failing code in the other one (ma28a with info1 = -3,
  // ma48b with iflag = -5) to show that it is ignored.
  std::int32_t iflag = 0, info1 = 0;
  std::string calctp = "1";
  // licn and lirn are the present sizes, minicn and minirn the sizes needed. For codes -3, -4 and
  // -6 a parameter's lines appear when its need exceeds its size: with 100 against 100 and 80
  // against 50, just the change from 50 to 80 is printed. The ma48 rows leave the needs at 0,
  // since their figure comes from INFO.
  std::int32_t licn = 100, lirn = 50, minicn = 0, minirn = 0;
  // A stop on a diagnosed problem gives 1; a whichr, calctp or caller that is not accepted gives
  // 4.
  int status = -1;  // exit status of the run end, -1 when the call returns
  // A call that returns can still leave text here: the ma48c row with INFO(1) = -8 expects a "W-"
  // message together with status -1.
  std::string errmes;
  // True in the rows for structural or numerical singularity; memory shortages, other problems and
  // bad arguments must leave the flag false.
  bool lhsing = false;
  std::vector<std::string> shown;   // texts that appear in the output
  std::vector<std::string> absent;  // texts that must not appear
};

// wqiflg gets these two as the parameter names and repeats them word for word, so "declared in the
// main program" in the expected lines is part of the name.
constexpr const char* kNamec = "MMNZ1 declared in the main program";
constexpr const char* kNamer = "MMNZ";
// Expected in the memory rows with caller "xq"; rows with "wq" or "vq" list it as absent.
const std::string kAdvice = "\n  You should edit this MORVA-generated program to make this change or\n   rerun MORVA";
// Expected for ma28a code -5 with calctp "m". It must stay away for the single-step ma48b
// shortage, and for ma28a code -4 even with "m".
const std::string kLater = "  (Increasing to this value will ensure completion of the LU decomposition";
// The leading newline matches the end of the line before, so the text is found only if some line,
// such as a blank one, comes ahead of the "%%" line.
const std::string kNotEnough =
    "\n  %% Not enough memory has been allocated to carry out\n    the LU decomposition of the left-hand-side matrix.";
// 16 + 34 + 8 + 4 = 62 characters, within the 70 that errmes keeps, so the rows can compare the
// whole text. Longer names here would be cut.
const std::string kIncBoth = "E-Must increase MMNZ1 declared in the main program and/or MMNZ";

// The same code can end differently by routine: INFO(1) = 4 from ma48a prints a bracketed note and
// returns, while from ma48b it stops with status 1. Rows may stand in any order, because the loop
// resets the shared state before each.
std::vector<Case> cases() {
  return {
      {"ma28a structural", "wq", "ma28a", -1, 0, "1", 100, 50, 0, 0, 1, "E-LHS structurally singular", true,
       {"\n  %% Left-hand-side matrix is STRUCTURALLY singular.\n   This indicates that either the exogenous/endogenous"
        " split is not\n    appropriate or else there is an error in the model implementation.\n"},
       {"Structural rank"}},
      {"ma48a structural", "wq", "ma48a", 0, -4, "1", 100, 50, 0, 0, 1, "E-LHS structurally singular", true,
       {"model implementation.\n   (Structural rank is 7.)\n"}, {}},
      {"ma28a numerical", "wq", "ma28a", -2, 0, "1", 100, 50, 0, 0, 1, "E-LHS numerically singular", true,
       {"\n  %% Left-hand-side matrix is NUMERICALLY singular.\n"}, {"Numerical rank"}},
      {"ma48a numerical", "wq", "ma48a", 0, 2, "1", 100, 50, 0, 0, 1, "E-LHS numerically singular", true,
       {"NUMERICALLY singular.\n  (Numerical rank seems to be 5.)\n"}, {}},
      {"ma48b numerical", "wq", "ma48b", 0, 2, "1", 100, 50, 0, 0, 1, "E-LHS numerically singular", true,
       {"(Numerical rank seems to be 5.)"}, {}},
      {"ma28a one parameter, multi-step, xq", "xq", "ma28a", -5, 0, "m", 100, 50, 300, 0, 1,
       "E-Must increase MMNZ1 declared in the main program", false,
       {kNotEnough + "\n    (IFLAG returned from MA28A has the value -5.)\n\n  The parameter MMNZ1 declared in the"
                     " main program must be increased\n   from its present value of 100 to 300.\n" + kLater +
            "\n   for the current step of your multi-step calculation, but it may need to \n   be more for "
            "subsequent steps.)\n",
        kAdvice, "  In either case you must then recompile and relink\n   the program before running it again.\n"},
       {}},
      {"ma48b one parameter, single", "wq", "ma48b", 0, -3, "1", 100, 50, 0, 0, 1,
       "E-Must increase MMNZ1 declared in the main program", false,
       {"    (INFO(1) returned from MA48B has the value -3.)\n\n  The parameters MMNZ and MMNZ1 declared in the "
        "main program\n   must be increased from their present value to 444.\n"},
       {kLater, kAdvice}},
      {"ma28a both short", "wq", "ma28a", -3, 0, "1", 100, 50, 300, 80, 1, kIncBoth, false,
       {kNotEnough + "\n   (IFLAG returned from MA28A has the value -3.)\n\n  The parameter MMNZ1 declared in the "
                     "main program must be increased\n   from its present value of 100 to 300.\n  However the value "
                     "300 may not be large enough to ensure completion of\n   the LU decomposition, so we suggest "
                     "using a larger value if possible.\n",
        kNotEnough + "\n   (IFLAG returned from MA28A has the value -3.)\n\n  The parameter MMNZ must be "
                     "increased\n   from its present value of 50 to 80.\n  However the value 80 may not"},
       {kAdvice}},
      {"ma28a only rows short", "wq", "ma28a", -4, 0, "m", 100, 50, 100, 80, 1, kIncBoth, false,
       {"The parameter MMNZ must be increased\n   from its present value of 50 to 80."},
       {"The parameter MMNZ1", kLater}},
      {"ma28a -6 values short", "xq", "ma28a", -6, 0, "1", 100, 50, 120, 50, 1, kIncBoth, false,
       {"from its present value of 100 to 120.", kAdvice}, {"The parameter MMNZ must"}},
      {"ma48a short", "vq", "ma48a", 0, -3, "1", 100, 50, 0, 0, 1, kIncBoth, false,
       {kNotEnough + "\n   (INFO(1) returned from MA48A has the value -3.)\n\n  The parameters MMNZ and MMNZ1 "
                     "declared in the main program\n   must be increased from their present value to 333.\n  "
                     "However the value 333 may not"},
       {kAdvice}},
      {"ma28a other", "wq", "ma28a", -9, 0, "1", 100, 50, 0, 0, 1, "E--Problem detected in MA28A", false,
       {"\n  After call to MA28A, IFLAG = -9.\n"}, {}},
      {"ma28a positive", "wq", "ma28a", 3, 0, "1", 100, 50, 0, 0, 1, "E--Problem detected in MA28A", false,
       {"IFLAG = 3."}, {}},
      {"ma48a warning 4", "wq", "ma48a", 0, 4, "1", 100, 50, 0, 0, -1, "", false,
       {"  [After call to ma48a, INFO(1) = 4.]\n"}, {}},
      {"ma48b 4 stops", "wq", "ma48b", 0, 4, "1", 100, 50, 0, 0, 1, "E--Problem detected in MA48A/MA48B", false,
       {"\n  After call to ma48b, INFO(1) = 4.\n"}, {"["}},
      {"ma48a other", "wq", "ma48a", 0, -1, "1", 100, 50, 0, 0, 1, "E--Problem detected in MA48A/MA48B", false,
       {"After call to ma48a, INFO(1) = -1."}, {}},
      {"ma48c refinement", " ", "ma48c", 0, -8, " ", 0, 0, 0, 0, -1,
       "W-Iterative refinement in MA48C did not converge", false,
       {"\n %%WARNING. Iterative refinement in MA48C has not converged.\n   The LHS matrix may be very "
        "ill-conditioned.\n"},
       {}},
      {"ma48c other", " ", "ma48c", 0, -2, " ", 0, 0, 0, 0, 1, "E--Problem detected in MA48C", false,
       {"\n  After call to MA48C, INFO(1) = -2.\n"}, {}},
      {"ma28a success", "wq", "ma28a", 0, -3, "1", 100, 50, 0, 0, -1, "", false, {}, {"MA28A", "memory"}},
      {"ma48b success", "xq", "ma48b", -5, 0, "m", 100, 50, 0, 0, -1, "", false, {}, {"INFO"}},
      {"ma48c success", " ", "ma48c", 0, 0, " ", 0, 0, 0, 0, -1, "", false, {}, {"MA48C"}},
      {"bad whichr", "wq", "ma48x", 0, 0, "1", 100, 50, 0, 0, 4, "E-Unexpected WHICHR", false, {}, {}},
      {"bad calctp", "wq", "ma48a", 0, 0, "x", 100, 50, 0, 0, 4, "E-Unexpected CALCTP", false, {}, {}},
      {"bad caller", "zq", "ma48b", 0, 0, "1", 100, 50, 0, 0, 4, "E-Unexpected CALLER", false, {}, {}},
  };
}

class WqiflgTable : public test_support::RunCapture {
 protected:
  // Joins the lines into one string so that an expected text can run over several of them. Empty
  // lines are tested for first because substr(1) on an empty string throws.
  std::string all_lines() const {
    std::string s;
    // Every terminal line starts with the carriage-control blank; drop it.
    for (const auto& l : cap.terminal) s += (l.empty() ? l : l.substr(1)) + "\n";
    return s;
  }
};

TEST_F(WqiflgTable, EachRowPrintsItsLinesAndStopsOrReturns) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.label);
    // All rows run in one fixture. Without these two resets, an earlier row's output could satisfy
    // or break a later row's text checks, and a singular row would leave lhsing true for the rows
    // after it.
    cap.terminal.clear();
    xqsin1::lhsing = false;
    std::vector<std::int32_t> info(12, 0);
    info[0] = c.info1;
    // Different numbers show which element a message was taken from. The vector counts from 0 and
    // INFO from 1: INFO(3) = 333 is the size quoted for ma48a, INFO(4) = 444 the one for ma48b,
    // INFO(5) = 5 the numerical rank and INFO(10) = 7 the structural rank.
    info[2] = 333;
    info[3] = 444;
    info[4] = 5;
    info[9] = 7;
    const FArrayView<const std::int32_t, 1> iv(info.data(), {FBounds{1, 12}});
    ErrorText errmes;
    // status_of turns a run end into a number, so a row that stops does not keep the following
    // rows from running.
    const int status = status_of([&] {
      wqiflg(c.caller, c.whichr, c.iflag, iv, c.calctp, c.licn, kNamec, c.lirn, kNamer, c.minicn, c.minirn, errmes);
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(errmes.trim_str(), c.errmes);
    EXPECT_EQ(xqsin1::lhsing, c.lhsing);
    const std::string out = all_lines();
    for (const auto& s : c.shown) EXPECT_NE(out.find(s), std::string::npos) << s << "\nin:\n" << out;
    for (const auto& s : c.absent) EXPECT_EQ(out.find(s), std::string::npos) << s << "\nin:\n" << out;
  }
}

// Two calls must bring the count to 2, so each adds one. The test does not clear the count itself
// and relies on it being zero at the start. The calls need no status_of, because code -8 returns.
TEST_F(WqiflgTable, RefinementWarningCountsOneAccuracyWarning) {
  std::vector<std::int32_t> info(12, 0);
  info[0] = -8;
  const FArrayView<const std::int32_t, 1> iv(info.data(), {FBounds{1, 12}});
  ErrorText errmes;
  wqiflg(" ", "ma48c", 0, iv, " ", 0, " ", 0, " ", 0, 0, errmes);
  wqiflg(" ", "ma48c", 0, iv, " ", 0, " ", 0, " ", 0, 0, errmes);
  EXPECT_EQ(kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("accuracy"), 0), 2);
}

TEST_F(WqiflgTable, MustIncreaseTextIsCutToTheBuffer) {
  std::vector<std::int32_t> info(12, 0);
  const FArrayView<const std::int32_t, 1> iv(info.data(), {FBounds{1, 12}});
  ErrorText errmes;
  const std::string longc(60, 'C');
  // Both needs (20) exceed both sizes (10), so the message would name both parameters.
  EXPECT_EQ(status_of([&] { wqiflg("wq", "ma28a", -3, iv, "1", 10, longc, 10, "R", 20, 20, errmes); }), 1);
  // 16 characters of lead text and 60 of name make 76; the first 70 are kept, which leaves 54 of
  // the C's and nothing of the second name.
  EXPECT_EQ(errmes.str(), ("E-Must increase " + longc).substr(0, 70));
}

}  // namespace
