// Runs of the linear test model with debug option 184: the Equations, Environment and LU files are
// written in the "4b" form (the Solution file stays a header array file) and later runs read them
// back: the Equations file with its SLC file, the closure of the Environment and of the LU file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/lin/lin_run_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

class LinFourB : public lin_run::LinRun {
 protected:
  int run_program(const std::string& cmf) {
    // A run from an Equations file runs no formula group before it reads the coefficients.
    lin_model::install_store();
    return LinRun::run_program("debug options = 184 ;\n" + cmf);
  }
  // True when the file begins with the "4b" creation record, not a header array file's header.
  bool four_b(const std::string& file) const {
    return file_bytes(dir.file(file)).substr(0, 12) == std::string("\4\0\0\0CREI\4\0\0\0", 12);
  }
};

const std::string shock =
    "method = euler ;\nsteps = 2 ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "verbal description = A test of the linear model ;\n";

TEST_F(LinFourB, FilesOfTheFourBFormAreWrittenAndReadBack) {
  ASSERT_EQ(run_program("exogenous x ;\nrest endogenous ;\n" + shock +
                        "updated file base = base_upd.har ;\nsolution file = lin ;\nequations file = lin ;\n"
                        "save LU file lin ;\nsave environment file lin ;\n"),
            0)
      << out();
  for (const char* f : {"lin.eq4", "lin.en4", "lin.lu4"}) EXPECT_TRUE(four_b(f)) << f;
  EXPECT_FALSE(four_b("lin.sl4"));
  const std::vector<float> first = header_values(dir.file("lin.sl4"), "CUMS");
  ASSERT_EQ(first.size(), 2u) << out();

  struct Case {
    const char* what;
    std::string statements;
    const char* said;
  };
  const Case cases[] = {
      {"Equations file and the Environment file's closure",
       "take closure from environment file lin ;\nuse equations file lin ;\n", "Using existing Equations file"},
      {"the LU file's closure", "take closure from lu file lin ;\n", "LU FILE TO BE USED"},
  };
  int k = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_run();
    const std::string sl = "lin" + std::to_string(k++);
    ASSERT_EQ(run_program(c.statements + shock + "updated file base = base_" + sl + ".har ;\nsolution file = " + sl +
                          " ;\n"),
              0)
        << out();
    EXPECT_TRUE(said(c.said)) << out();
    const std::vector<float> again = header_values(dir.file(sl + ".sl4"), "CUMS");
    ASSERT_EQ(again.size(), 2u) << out();
    EXPECT_NEAR(again[0], first[0], 1e-5 * first[0]);
    EXPECT_NEAR(again[1], first[1], 1e-5 * first[1]);
  }
}

}  // namespace
