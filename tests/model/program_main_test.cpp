// The main program's taking of the Command-file options: the settings reach the run-wide records.
#include <gtest/gtest.h>

#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/run_records.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/program_main.hpp"
#include "model/main/xqprog.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

class CommandFileOptionsTaken : public CmfTest {
 protected:
  void SetUp() override {
    CmfTest::SetUp();
    xqprog::reset_for_tests();
    kqsrec(false, errmes);
    kqbas1_variables::cmdfil = "run7.cmf";
  }
  void TearDown() override {
    xqprog::reset_for_tests();
    CmfTest::TearDown();
  }
  // Reads text as the Command file and takes its options; the stop status (-1: returned).
  int take(const std::string& text) {
    EXPECT_TRUE(read(text)) << out();
    return stops([&] { command_file_options(menu, "FENMOR test program", errmes); });
  }
  MenuSettings menu;
};

// The information-file names and where subtotals are calculated are kept for the run.
TEST_F(CommandFileOptionsTaken, InformationFilesAndSubtotalsReachTheRun) {
  struct Case {
    const char* cmf;
    bool subtotals_on_approx;
  } const cases[] = {
      {"complementarity subtotals = accurate ;", false},
      {"complementarity do_approx_run = no ;", false},  // no subtotals statement: as the approximate run
      {"complementarity subtotals = approximate ; complementarity do_approx_run = no ;", true},
  };
  for (const Case& c : cases) {
    cplog8::flag = !c.subtotals_on_approx;
    ASSERT_EQ(take(c.cmf), -1) << c.cmf << "\n" << out();
    EXPECT_EQ(cplog8::flag, c.subtotals_on_approx) << c.cmf;
  }
  ASSERT_EQ(take("closure information file = <cmf>.cli ; SVI file = s.svi ;\n"
                 "condensation information file = c.inf ; submatrix nonzeros information file = nz ;"),
            -1);
  EXPECT_TRUE(xqrun1::wrcli && xqrun1::wrsvi && xqrun1::wrcdi && xqrun1::wrsmz);
  EXPECT_EQ(xqrun1::clifil.trim_str(), "run7.cli");
  EXPECT_EQ(xqrun1::svifil.trim_str(), "s.svi");
  EXPECT_EQ(xqrun1::cdifil.trim_str(), "c.inf");
  EXPECT_EQ(xqrun1::smzfil.trim_str(), "nz");
}

}  // namespace
