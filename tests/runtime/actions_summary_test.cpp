// The start-up summary of what the run can do, and its two stops.
#include "runtime/services/actions_summary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_capture.hpp"

namespace {

// Calls jqcdpd with counts of the actions a run has been given and compares the lines it produces
// with the expected text, on the terminal when the first argument is 0 and on that unit otherwise.
// The table test covers calls that return with a blank error text; the two stop tests go through
// status_of, because those calls end the run with status 1 or 4. Captured output collects in cap,
// so the table loop empties the terminal lines before each call.
class ActionsSummary : public test_support::RunCapture {};

TEST_F(ActionsSummary, Lines) {
  struct Case {
    const char* name;
    std::int32_t neqpg, tnumce, numeq, ndspg, nwrpg, naspg, ntrpg;
    bool pgdsim, nacfat;
    std::vector<std::string> lines;
  };
  // The suffix about the condensed system comes with tnumce 4 against numeq 5; the row with 5 and
  // 5 has the plain Equations file line. The last row passes nacfat false, which is why having no
  // actions returns there instead of stopping.
  const Case cases[] = {
      {"displays, assertions, simulations", 0, 5, 5, 12, 0, 3, 0, true, true,
       {"      o can produce 12 DISPLAYs", "      o can check 3 ASSERTIONs",
        "      o can carry out multi-step simulations"}},
      {"every action", 1, 5, 5, 1, 2, 3, 4, true, false,
       {"      o can create the Equations file", "      o can produce 1 DISPLAYs", "      o can carry out 2 WRITEs",
        "      o can check 3 ASSERTIONs", "      o can carry out 4 TRANSFERs",
        "      o can carry out multi-step simulations"}},
      {"condensed system", 1, 4, 5, 0, 0, 0, 0, false, true,
       {"      o can create the Equations file (for the condensed system)"}},
      // Transfers without simulations end the summary, with no "no actions" line.
      {"transfers only", 0, 5, 5, 0, 0, 0, 7, false, true, {"      o can carry out 7 TRANSFERs"}},
      {"nothing, not fatal", 0, 5, 5, 0, 0, 0, 0, false, false, {"      o can carry out no actions (as yet)"}},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    ErrorText e;
    jqcdpd(0, c.neqpg, c.tnumce, c.numeq, c.ndspg, c.nwrpg, c.naspg, c.ntrpg, true, c.pgdsim, c.nacfat, e);
    EXPECT_EQ(cap.terminal, c.lines) << c.name;
    EXPECT_TRUE(e.blank()) << c.name;
  }
}

TEST_F(ActionsSummary, NoActionsWhenFatalStops) {
  ErrorText e;
  EXPECT_EQ(status_of([&] { jqcdpd(0, 0, 1, 1, 0, 0, 0, 0, true, false, true, e); }), 1);
  EXPECT_EQ(cap.terminal.at(0), "      o can carry out no actions (as yet)");
  EXPECT_TRUE(has_line("  %% Stopping because are no actions to carry out.")) << cap.out;
  EXPECT_NE(cap.out.find("(E-No actions to carry out)"), std::string::npos);
}

TEST_F(ActionsSummary, EquationsFileWithoutSkpsmdStopsFirst) {
  ErrorText e;
  EXPECT_EQ(status_of([&] { jqcdpd(0, 1, 1, 1, 3, 0, 0, 0, false, true, false, e); }), 4);
  // The stop comes before the first summary line, although three displays and simulations were
  // passed.
  EXPECT_EQ(cap.out.find("o can"), std::string::npos);
  EXPECT_NE(cap.out.find("(E-SKPSMD problem)"), std::string::npos);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:JQCDPD)"), std::string::npos);
}

TEST_F(ActionsSummary, LinesToAUnit) {
  ErrorText e;
  jqcdpd(31, 0, 1, 1, 2, 0, 0, 0, true, true, false, e);
  EXPECT_TRUE(cap.terminal.empty());
  // Lines sent to a unit start with five blanks, against six on the terminal.
  EXPECT_EQ(test_support::captured_unit_lines[31],
            (std::vector<std::string>{"     o can produce 2 DISPLAYs", "     o can carry out multi-step simulations"}));
}

}  // namespace
