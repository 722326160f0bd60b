// Runs of the linear test model one after another in one process, as the fuzz targets and the
// in-process tests make them: each starts from the state of a program start, so that what one run
// kept (the factorisation's transversal, blocks and pivots for its next step) never reaches the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/lin/lin_run_fixture.hpp"

namespace {

class LinFreshRuns : public lin_run::LinRun {
 protected:
  // The terminal lines of the factorisation's reports, in order.
  std::vector<std::string> lu_reports() const {
    std::vector<std::string> lines;
    for (const std::string& l : cap.terminal)
      if (l.find("Karp-Sipser") != std::string::npos || l.find("Reusing") != std::string::npos ||
          l.find("ReUse of pivots") != std::string::npos || l.find("previous pivots") != std::string::npos)
        lines.push_back(l);
    return lines;
  }
};

// A multi-step run keeps its pivots from step to step; a second run of the same Command file in the
// same process analyses its first step afresh and reports exactly what the first run reported.
TEST_F(LinFreshRuns, ASecondRunInTheProcessAnalysesAfresh) {
  const std::string cmf = "method = euler ;\nsteps = 2 ;\n" + lin_run::closure;
  ASSERT_EQ(run_program(cmf), 0) << out();
  const std::vector<std::string> first = lu_reports();
  ASSERT_FALSE(first.empty()) << out();
  EXPECT_EQ(first.front().find("Reusing"), std::string::npos) << out();
  next_run();
  ASSERT_EQ(run_program(cmf), 0) << out();
  EXPECT_EQ(lu_reports(), first) << out();
}

}  // namespace
