// Runs of the linear test model from an existing Equations file: a first run saves the Equations
// file and its SLC file, a second run in the same directory starts from them and gives the same
// cumulative solution; the combinations a run from an existing Equations file refuses stop it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/sets/set_statement.hpp"
#include "runtime/sets/subsets.hpp"
#include "tests/model/lin/lin_run_fixture.hpp"

namespace {

using lin_run::lin_description;

class LinEqFile : public lin_run::LinRun {
 protected:
  // Runs the program on the model's auxiliary files with the Command file text; the status.
  int run_program(const std::string& cmf, const std::string& description = lin_description()) {
    // The model's store from the start: a run from an Equations file runs no formula group before
    // it reads the coefficients.
    lin_model::install_store();
    return LinRun::run_program(cmf, description);
  }
};

// The closure and shock of both runs; the data file and the Solution file are named by each run.
const std::string closure =
    "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "verbal description = A test of the linear model ;\n";

// The first run: saves the Equations file lin.eq4; its SLC file is lin.slc.
std::string saving_run(const std::string& method) {
  return method + closure + "updated file base = base_upd.har ;\nsolution file = lin ;\nequations file = lin ;\n";
}
// The second run: starts from lin.eq4 and lin.slc, writes lin2.sl4.
std::string reusing_run(const std::string& method) {
  return method + closure + "updated file base = base_upd2.har ;\nsolution file = lin2 ;\nuse equations file lin ;\n";
}

TEST_F(LinEqFile, ARunFromTheSavedEquationsFileGivesTheSameSolution) {
  struct Case {
    const char* what;
    const char* method;
  };
  const Case cases[] = {
      {"Johansen", "method = johansen ;\n"},
      {"Euler 2", "method = euler ;\nsteps = 2 ;\n"},
      {"Euler 2 4 extrapolated", "method = euler ;\nsteps = 2 4 ;\n"},
      {"Euler 2 4 over 2 subintervals", "method = euler ;\nsteps = 2 4 ;\nsubintervals = 2 ;\n"},
      {"Gragg 2 4 6", "method = gragg ;\nsteps = 2 4 6 ;\n"},
      {"Euler 2 4 6, automatic accuracy", "method = euler ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    ASSERT_EQ(run_program(saving_run(c.method)), 0) << out();
    ASSERT_TRUE(std::filesystem::exists(dir.file("lin.eq4"))) << out();
    ASSERT_TRUE(std::filesystem::exists(dir.file("lin.slc"))) << out();
    const std::vector<float> first = header_values(dir.file("lin.sl4"), "CUMS");
    const std::vector<float> v_first = test_support::stored_updates[1].r;
    ASSERT_EQ(first.size(), 2u) << out();

    next_run();
    ASSERT_EQ(run_program(reusing_run(c.method)), 0) << out();
    EXPECT_TRUE(said("Using existing Equations file")) << out();
    EXPECT_TRUE(said("Using existing SLC file")) << out();
    // The first pass takes the coefficients from the old SLC file and writes the new one from them.
    EXPECT_TRUE(said("(Reading pre-sim values from the old SLC file.)")) << out();
    EXPECT_TRUE(said("(Writing the Solution Coefficients (SLC) file.)")) << out();
    EXPECT_TRUE(said("Levels results will not be available since are")) << out();
    ASSERT_TRUE(std::filesystem::exists(dir.file("lin2.sl4"))) << out();
    const std::vector<float> second = header_values(dir.file("lin2.sl4"), "CUMS");
    ASSERT_EQ(second.size(), 2u) << out();
    EXPECT_NEAR(second[0], first[0], 1e-5 * first[0]);
    EXPECT_NEAR(second[1], first[1], 1e-5 * first[1]);
    // The updated data of the second run are those of the first.
    const std::vector<float>& v = test_support::stored_updates[1].r;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], v_first[0], 1e-5 * v_first[0]);
    EXPECT_NEAR(v[1], v_first[1], 1e-5 * v_first[1]);
  }
}

// A Johansen run makes one step, from the Equations file and the coefficients of the old SLC file:
// elasticities changed on the data file since the saving run change nothing.
TEST_F(LinEqFile, AJohansenRunFromTheEquationsFileDoesNotReadTheDataAgain) {
  ASSERT_EQ(run_program(saving_run("method = johansen ;\n")), 0) << out();
  next_run();
  std::string d = lin_description();
  d.replace(d.find("AVAL real 2 2 3"), 15, "AVAL real 2 5 7");
  ASSERT_EQ(run_program(reusing_run("method = johansen ;\n"), d), 0) << out();
  const std::vector<float> cums = header_values(dir.file("lin2.sl4"), "CUMS");
  ASSERT_EQ(cums.size(), 2u) << out();
  EXPECT_NEAR(cums[0], 20.0f, 1e-4);  // p = A x with A as saved: 2 and 3
  EXPECT_NEAR(cums[1], 30.0f, 1e-4);
}

// Shocks taken from a coefficient wait for the model's values: in a run from an existing Equations
// file they are read from the coefficients of the old SLC file, before the first step.
TEST_F(LinEqFile, ShocksFromACoefficientAreTakenFromTheOldSlcValues) {
  const char* methods[] = {"method = johansen ;\n", "method = euler ;\nsteps = 2 ;\n"};
  auto from_coefficient = [](std::string cmf) {
    const std::string uniform = "shock x = uniform 10 ;";
    cmf.replace(cmf.find(uniform), uniform.size(), "shock x = coefficient A ;");
    return cmf;
  };
  const std::string d = lin_description() + "value NUCS 1 2\n";  // V and A are the user's coefficients
  for (const char* method : methods) {
    SCOPED_TRACE(method);
    fresh_row();
    fresh();
    ASSERT_EQ(run_program(from_coefficient(saving_run(method)), d), 0) << out();
    const std::vector<float> first = header_values(dir.file("lin.sl4"), "CUMS");
    ASSERT_EQ(first.size(), 2u) << out();
    next_run();
    ASSERT_EQ(run_program(from_coefficient(reusing_run(method)), d), 0) << out();
    const std::vector<float> second = header_values(dir.file("lin2.sl4"), "CUMS");
    ASSERT_EQ(second.size(), 2u) << out();
    EXPECT_GT(first[0], 3.9f);  // x = A = 2 and 3: p about 4 and 9
    EXPECT_NEAR(second[0], first[0], 1e-5 * first[0]);
    EXPECT_NEAR(second[1], first[1], 1e-5 * first[1]);
  }
}

// The linear model with a second variable and equation: its condensed system no longer matches
// the saved Equations file.
std::string wider_description() {
  std::string d = lin_description();
  const std::string extra =
      "variable z percent over REG label \"Other quantity\"\nequation E_Z over REG label \"Other rule\"\n"
      "term E_Z z const 1\nterm E_Z x const -1\n";
  d.insert(d.find("update V"), extra);
  return d;
}

// The linear model with A read from a file that is not updated.
std::string fixed_parameter_description() {
  std::string d = lin_description();
  d.insert(d.find("\nset REG") + 1, "file PARAM old header\n");
  d.replace(d.find("read A from BASE"), 16, "read A from PARAM");
  d.replace(d.find("data base.har AVAL"), 18, "data param.har AVAL");
  return d;
}

// The linear model with a subset NTH of REG whose element numbers are read from header SNTH of
// file (statements 5 and 6), and the program that runs them after the reads.
std::string subset_description(const std::string& file = "BASE") {
  std::string d = lin_description();
  d.insert(d.find("\ndata base.har") + 1,
           (file == "BASE" ? "" : "file " + file + " old header\n") + "set NTH elements north\nsubset NTH of REG read " +
               file + " SNTH\n");
  return d + "data " + (file == "BASE" ? "base" : "param") + ".har SNTH int 1 1\n";
}
void subset_statements(model_program::FormulaArgs& a) {
  xqst("xq", 5, a.sertab, a.errmes);
  xqniss(6, a.errmes);
}
const model_program::FormulaEntry subset_formulas[] = {{&lin_model::first_group, nullptr},
                                                       {&subset_statements, nullptr}};
model_program::Model subset_program() {
  model_program::Model m = lin_model::model;
  m.formulas = subset_formulas;
  return m;
}

// What a run from an existing Equations file refuses: each stop after the saving run, with the text
// said before it where there is one.
TEST_F(LinEqFile, IncompatibleCombinationsStopTheReusingRun) {
  struct Case {
    const char* what;
    std::string cmf;            // the second run's Command file
    std::string saved_with;     // the model of the saving run
    std::string description;    // the second run's model
    const char* said;           // said before the stop ("" none)
    const char* stop;
  };
  const std::string johansen = "method = johansen ;\n";
  const std::string reuse = reusing_run(johansen);
  auto with = [&](const std::string& extra) { return reuse + extra; };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = reuse;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::string lin = lin_description(), fixed = fixed_parameter_description(), wider = wider_description();
  // Another model's files are run by a program made for them: the linear model's program without its
  // compiled numbers stands in for it.
  model_program::Model unchecked = lin_model::model;
  unchecked.compiled = nullptr;
  const std::string with_subset = subset_description();
  const model_program::Model subsets = subset_program();
  auto program_for = [&](const std::string& d) -> const model_program::Model& {
    return d == lin ? lin_model::model : d == with_subset ? subsets : unchecked;
  };
  const std::string extras = lin + "flag allexs y\n";  // extra statements allowed
  std::string with_set = lin;
  with_set.insert(with_set.find("\ncoef V") + 1, "set OTHER elements a b\n");
  std::string with_postsim_set = lin;
  with_postsim_set.insert(with_postsim_set.find("\nupdate V") + 1, "set PS elements a b postsim\n");
  const std::string subintervals = "method = euler ;\nsteps = 2 4 ;\nsubintervals = 2 ;\n";
  const Case cases[] = {
      {"servants", reusing_run("method = euler ;\nsteps = 2 4 ;\n") + "servants = 1 ;\n", lin, lin, "",
       "E-Cannot be a master since are using existing EQ/BCV files"},
      {"another model", reuse, lin, wider,
       "Is count mismatch between some features of the", "E-Eq file not compatible with Auxiliary files"},
      {"SLC file of a model with fewer sets", reuse, lin, with_set, "", "E-Incompatible BCV file"},
      {"post-simulation set", reuse, lin, with_postsim_set, "Sorry, you cannot start from Equations and BCV files",
       "E-Using Eq,SLC not allowed with postsim sets"},
      {"subtotals", with("subtotal x 1 = North shock ;\n"), lin, lin, "",
       "E-Subtotals and reusing old Eq file not compatible"},
      {"SVI file", with("SVI file = lin2 ;\n"), lin, lin,
       "Writing SVI file is not allowed when using existing Equations/BCV files.", "E-WRSVI,USOEBC incompatible"},
      {"SLC file of the same name", replaced("solution file = lin2", "solution file = lin"), lin, lin,
       "You are using an old SLC file which has the same name", "E-Old/new SLC name clash"},
      {"BCV file statement", with("use bcv file lin ;\n"), lin, lin, "no longer supported.",
       "E-Use BCV file no longer supported"},
      {"extra statements", with("xdisplay V ;\n"), extras, extras, "Using existing BCV file is not compatible with",
       "E-BCV and extra statements not compatible"},
      {"data not updated, two subintervals", reusing_run(subintervals) + "file param = param.har ;\n", fixed, fixed,
       "Nothing on data file with logical name 'PARAM' is updated.", "E-Must start from original data"},
      // A missing file: in a batch run the opener cannot ask for another name.
      {"no such Equations file", replaced("use equations file lin", "use equations file other"), lin, lin,
       "UNABLE TO OPEN FILE 'other.eq4'.", "E-Unexpected input in non-recovery mode"},
      {"no such SLC file", with("use slc file other ;\n"), lin, lin, "UNABLE TO OPEN FILE 'other.slc'.",
       "E-Unexpected input in non-recovery mode"},
      // The updated file would end with the subset's element header, copied from the original data
      // file, which such a run never opens: refused before any result is written.
      {"subset elements copied from the original", reuse, with_subset, with_subset,
       "must hold header \"SNTH\" (set or subset elements)", "E-Must start from original data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    ASSERT_EQ(run_model(program_for(c.saved_with),
                        saving_run(johansen) + (c.saved_with == fixed ? "file param = param.har ;\n" : ""),
                        c.saved_with),
              0)
        << out();
    next_run();
    // Each is a problem of what the user asked for, none an internal error (status 4).
    EXPECT_EQ(run_model(program_for(c.description), c.cmf, c.description), 1) << out();
    EXPECT_TRUE(said(cat_text("(", c.stop, ")"))) << out();
    if (*c.said) {
      EXPECT_TRUE(said(c.said)) << out();
    }
    // Every stop comes before the first step.
    EXPECT_FALSE(said("(Beginning a simulation.)")) << out();
  }
}

// Every SLC file written with an Equations file carries its identity: an SLC file without one beside
// an Equations file that has one is another run's (here one that wrote no Equations file, from other
// data), and is refused as the SLC file of other equations is; named by the user it is taken.
TEST_F(LinEqFile, AnSlcFileWithoutTheIdentityOfItsEquationsFileIsRefused) {
  const std::string johansen = "method = johansen ;\n";
  ASSERT_EQ(run_program(saving_run(johansen)), 0) << out();
  next_run();
  std::string other = lin_description();
  other.replace(other.find("AVAL real 2 2 3"), 15, "AVAL real 2 5 7");
  const std::string no_equations = johansen + closure + "updated file base = base_upd.har ;\nsolution file = lin ;\n";
  ASSERT_EQ(run_program(no_equations, other), 0) << out();
  next_run();
  EXPECT_EQ(run_program(reusing_run(johansen)), 1) << out();
  EXPECT_TRUE(said("(E-SLC file not written with the Equations file)")) << out();
  EXPECT_TRUE(said("(It carries no identity of equations: a run that wrote no Equations file,")) << out();
  EXPECT_FALSE(said("(Beginning a simulation.)")) << out();
  EXPECT_FALSE(std::filesystem::exists(dir.file("lin2.sl4"))) << out();
  next_run();
  EXPECT_EQ(run_program(reusing_run(johansen) + "use slc file lin ;\n"), 0) << out();
}

// A subset's element header on a data file that is not updated is not copied: a run from the
// Equations file needs no original file and goes through.
TEST_F(LinEqFile, ASubsetReadFromADataFileNotUpdatedDoesNotStopTheReusingRun) {
  const std::string d = subset_description("PARAM");
  const std::string param = "file param = param.har ;\n";
  ASSERT_EQ(run_model(subset_program(), saving_run("method = euler ;\nsteps = 2 ;\n") + param, d), 0) << out();
  next_run();
  EXPECT_EQ(run_model(subset_program(), reusing_run("method = euler ;\nsteps = 2 ;\n") + param, d), 0) << out();
  EXPECT_TRUE(std::filesystem::exists(dir.file("base_upd2.har"))) << out();
}

}  // namespace
