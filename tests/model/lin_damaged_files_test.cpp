// Files of an earlier run of the linear test model with one count changed: the run that reads
// them stops on a damaged file, naming the file and the count, before the count sizes anything.
#include <gtest/gtest.h>

#include <string>

#include "tests/model/lin/lin_run_fixture.hpp"
#include "tests/support/header_patch.hpp"

namespace {

class LinDamagedFiles : public lin_run::LinRun {
 protected:
  int run_program(const std::string& cmf) {
    // A run from an Equations file runs no formula group before it reads the coefficients.
    lin_model::install_store();
    return LinRun::run_program(cmf);
  }
};

const std::string shock =
    "method = johansen ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "verbal description = A test of the linear model ;\n";

TEST_F(LinDamagedFiles, OneChangedCountStopsTheReadingRun) {
  struct Case {
    const char* what;
    const char* file;    // written by the first run
    const char* header;  // whose first extent is changed
    std::int32_t value;
    std::string second;  // the Command file of the run that reads it
    const char* text;
  };
  const std::string saving = "exogenous x ;\nrest endogenous ;\n" + shock +
                             "updated file base = base_upd.har ;\nsolution file = lin ;\nequations file = lin ;\n";
  const Case cases[] = {
      {"Equations file, 10^9 entries claimed", "lin.eq4", "NONZ", 1000000000,
       "exogenous x ;\nrest endogenous ;\n" + shock +
           "updated file base = base_upd2.har ;\nsolution file = lin2 ;\nuse equations file lin ;\n",
       "(E-Damaged Equations file: NONZ 1000000000)"},
      {"Solution file as the closure source, 2^31-1 names claimed", "lin.sl4", "VARS", 2147483647,
       "take closure from solution file lin ;\n" + shock +
           "updated file base = base_upd2.har ;\nsolution file = lin2 ;\n",
       "(E-Damaged Solution file: VARS 2147483647)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    ASSERT_EQ(run_program(saving), 0) << out();
    ASSERT_TRUE(test_support::set_header_extent(dir.file(c.file), c.header, 0, c.value));
    next_run();
    EXPECT_EQ(run_program(c.second), 1) << out();
    EXPECT_TRUE(said(c.text)) << out();
    EXPECT_TRUE(said("is damaged:")) << out();
  }
}

}  // namespace
