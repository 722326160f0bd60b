// Multi-step runs of the program fenmor on the synthetic database, each a process of its own: the
// database written with the set sizes of a first run, its closure repaired over the Equations file of
// a second (so that the first step's LU succeeds), and the Johansen Command file turned into Euler's
// and Gragg's methods with extrapolation over subintervals, automatic accuracy, a master with
// servants and the homogeneity check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/real_header.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/fensyn/simulation.hpp"

namespace {

namespace fs = std::filesystem;

// The Command file with its Johansen line replaced by the statements given, the Equations file left
// out.
std::string with_method(const std::string& cmf, const std::string& statements) {
  std::istringstream in(cmf);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line == "method = johansen ;") out += statements;
    else if (line.rfind("equations file = ", 0) != 0) out += line + "\n";
  }
  return out;
}

// The blocks of the homogeneity check's summary table ("    E_name | metric|"), as the table names
// them (cut to 15 characters), and the text of the check.
std::vector<std::string> failing_blocks(const std::string& out, std::string* check_text = nullptr) {
  const std::size_t begin = out.find(" NOMINAL homogeneity check ");
  const std::size_t end = out.find(" END OF NOMINAL homogeneity check ", begin == std::string::npos ? 0 : begin);
  if (begin == std::string::npos || end == std::string::npos) return {};
  const std::string check = out.substr(begin, end - begin);
  if (check_text != nullptr) *check_text = check;
  std::vector<std::string> names;
  const std::size_t table = check.find("Summary of fully specified Equation components");
  if (table == std::string::npos) return names;
  std::istringstream lines(check.substr(table));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t bar = line.find(" | ");
    if (line.rfind("     E", 0) != 0 || bar == std::string::npos) continue;
    std::string name = line.substr(5, bar - 5);
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  return names;
}

std::string read_text(const std::string& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The cumulative results of the Solution file in dir (the header reader of the generator, since the
// Solution file's headers are long).
std::vector<float> cums(const std::string& dir) {
  for (const axgen::Header& h : fensyn::read_har(dir + "/syn.sl4"))
    if (h.name.rfind("CUMS", 0) == 0) return h.reals;
  ADD_FAILURE() << "no CUMS on " << dir << "/syn.sl4";
  return {};
}

class FensynMultistepRun : public fensyn_fixtures::FilesTest {
 protected:
  // The database whose first step solves (fensyn_fixtures::ready_database(): written with the set
  // sizes of a first run, then its closure repaired over the Equations file of a Johansen run on it).
  void SetUp() override {
    FilesTest::SetUp();
    shared = fensyn_fixtures::ready_database();
    ASSERT_EQ(test_support::load_run(shared, "sizes").status, 1);
    ASSERT_EQ(read_text(shared + "/repair.status"), "0\n") << read_text(shared + "/repair.out");
    cmf = read_text(shared + "/ready/syn.cmf");
  }
  // A copy of the ready database in d, run on the Command file with the method's statements.
  test_support::ProgramRun run_in(const std::string& d, const std::string& statements) {
    fensyn_fixtures::copy_ready(shared, d);
    {
      std::ofstream f(d + "/syn.cmf");
      f << with_method(cmf, statements);
    }
    return test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
  }
  // The run of a method on the ready database, shared like the database: its files in run/ of the
  // directory returned, its output in run.status, run.out, run.err.
  std::string method_run(const std::string& name, const std::string& statements) {
    return test_support::shared_dir("fensyn-multistep-" + name, [&](const std::string& d) {
      test_support::save_run(d, "run", run_in(d + "/run", statements));
    });
  }
  std::string shared;
  std::string cmf;
};

const char* const kHomogeneityCheck = "method = johansen ;\nhomogeneity check = nominal ;\n";

struct Variant {
  const char* name;
  const char* statements;
  const char* method_line;  // what the program prints of the method before the first solve
};
const Variant variants[] = {
    {"euler", "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n",
     "[Solution method is euler. Steps = 2,4,6. 2 subintervals.]"},
    {"gragg", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n",
     "[Solution method is gragg. Steps = 2,4,6. 2 subintervals.]"},
    {"servants", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nservants = 2 ;\nNRP = yes ;\n",
     "[Solution method is gragg. Steps = 2,4,6. 2 subintervals.]"},
    {"automatic", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 3 ;\nautomatic accuracy = yes ;\n",
     "[Solution method is gragg. Steps = 2,4,6. Automatic accuracy.]"},
    // The single run of the servants' Command file.
    {"gragg_nrp", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nNRP = yes ;\n",
     "[Solution method is gragg. Steps = 2,4,6. 2 subintervals.]"},
};

// The cases of one method each: its run is shared with the comparison of the methods below.
class FensynMultistepMethod : public FensynMultistepRun, public ::testing::WithParamInterface<Variant> {};

// Each method's Command file is taken as written and its run solves the first step of its first
// subinterval (the LU of the left-hand side), updates the data and begins the second pass; the master
// starts its two servants on the second and third multi-step calculations.
TEST_P(FensynMultistepMethod, SolvesItsFirstStepAndBeginsTheSecondPass) {
  const Variant& v = GetParam();
  const test_support::ProgramRun r = test_support::load_run(method_run(v.name, v.statements), "run");
  EXPECT_EQ(r.out.find("Closure is not yet valid"), std::string::npos) << r.out.substr(0, 4000);
  EXPECT_NE(r.out.find(v.method_line), std::string::npos);
  EXPECT_NE(r.out.find("+++>  Beginning subinterval number 1."), std::string::npos);
  EXPECT_NE(r.out.find("Elapsed time for LU decomposition is"), std::string::npos);
  // (A master may stop first on what a servant reports.)
  if (std::string(v.name) != "servants") {
    const std::size_t update = r.out.find(" Update of \"");
    EXPECT_NE(update, std::string::npos);
    EXPECT_NE(r.out.find("  --->  Beginning pass number 2 of ", update), std::string::npos);
  } else {
    EXPECT_NE(r.out.find("(Will be a master program with 2 servants.)"), std::string::npos);
    for (const char* n : {"2", "3"})
      EXPECT_NE(r.out.find(std::string("[Servant to do multi-step calculation ") + n + " started at"),
                std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, FensynMultistepMethod, ::testing::ValuesIn(variants),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

// The nominal homogeneity check on the first step's matrix: every variable is typed (prices, quantities
// and values by FENMOR's names, the rest and the variables only generic records hold weighed 0), so
// every row is tested; the failing blocks are listed worst first, and the summary header has a fully
// tested row for each condensed equation.
TEST_F(FensynMultistepRun, TheHomogeneityCheckTestsEveryRow) {
  const std::string checked = method_run("homogeneity", kHomogeneityCheck);
  const test_support::ProgramRun r = test_support::load_run(checked, "run");
  EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  const std::size_t begin = r.out.find(" NOMINAL homogeneity check ");
  ASSERT_NE(begin, std::string::npos) << r.out.substr(0, 4000);
  const std::size_t end = r.out.find(" END OF NOMINAL homogeneity check ", begin);
  ASSERT_NE(end, std::string::npos);
  const std::string check = r.out.substr(begin, end - begin);
  EXPECT_EQ(check.find(" Variables with unspecified VPQ Type "), std::string::npos) << check;
  EXPECT_EQ(check.find(" Equation blocks containing untested Components "), std::string::npos) << check;
  EXPECT_NE(check.find("syn-nhomo-check.har."), std::string::npos);
  // The failing blocks of the summary table, "    E_name | metric|", by decreasing metric.
  const std::size_t table = check.find("Summary of fully specified Equation components");
  ASSERT_NE(table, std::string::npos);
  std::istringstream lines(check.substr(table));
  std::vector<double> metrics;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t bar = line.find(" | ");
    if (line.rfind("     E", 0) == 0 && bar != std::string::npos) metrics.push_back(std::stod(line.substr(bar + 3)));
  }
  ASSERT_FALSE(metrics.empty());
  EXPECT_TRUE(std::is_sorted(metrics.rbegin(), metrics.rend()));
  const std::vector<axgen::Header> report = fensyn::read_har(checked + "/run/syn-nhomo-check.har");
  const auto summary = std::find_if(report.begin(), report.end(), [](const axgen::Header& h) { return h.name == "0000"; });
  ASSERT_NE(summary, report.end());
  const std::vector<float>& v = summary->reals;
  ASSERT_EQ(v.size() % 5, 0u);
  const std::size_t n = v.size() / 5;
  EXPECT_GT(n, metrics.size());
  EXPECT_TRUE(std::all_of(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), [](float x) { return x == 1.0f; }));
  // The column "MaxErrMet": as many blocks above 0 as the table lists.
  EXPECT_EQ(static_cast<std::size_t>(std::count_if(v.begin() + static_cast<std::ptrdiff_t>(n),
                                                   v.begin() + static_cast<std::ptrdiff_t>(2 * n), [](float x) { return x > 0.0f; })),
            metrics.size());
}

// A generic record moved onto a price variable (over the same sets) in a block that balances: the
// nominal check names that block among the failing ones; the other blocks keep their state.
TEST_F(FensynMultistepRun, TheHomogeneityCheckCatchesARecordThatBreaksIt) {
  const std::vector<std::string> before =
      failing_blocks(test_support::load_run(method_run("homogeneity", kHomogeneityCheck), "run").out);
  ASSERT_FALSE(before.empty());
  fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  fensyn::place_equations_and_updates(p);
  const std::string store = std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt";
  fensyn::Database db = fensyn::invent(p, fensyn::read_store(store));
  db.simulation = fensyn::simulation(p, db, store);
  db.simulation.run_sizes = fensyn::read_set_sizes(shared + "/sizes/syn.log");
  db.simulation.closure = fensyn::role_exogenous(db.simulation, db);
  fensyn::Simulation& sim = db.simulation;
  // The first generic record of a balanced block that weighs 0, and a price variable over its sets.
  std::string broken;
  for (fensyn::EquationData& e : sim.equations) {
    if (!broken.empty()) break;
    const std::string shown = e.name.substr(0, 15);
    if (std::find(before.begin(), before.end(), shown) != before.end()) continue;
    for (fensyn::BlockData& b : e.blocks) {
      if (!b.generic || b.constant == 0.0F || fensyn::homogeneity_type(sim, b.variable) != 'n') continue;
      const std::vector<std::int32_t>& sets = sim.variables.at(static_cast<std::size_t>(b.variable - 1)).sets;
      // A record over the equation's own indices, in order, in a block with rows.
      if (sets.empty() || sets != e.sets || !b.var_pos.empty() || !b.extra_sets.empty()) continue;
      for (const fensyn::VariableData& v : sim.variables)
        if (v.number != b.variable && v.sets == sets && v.kind == 'p' && fensyn::homogeneity_type(sim, v.number) == 'p') {
          b.variable = v.number;
          broken = shown;
          break;
        }
      if (!broken.empty()) break;
    }
  }
  ASSERT_FALSE(broken.empty()) << "no balanced block with a generic record to move";
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::write_database(p, db, dir.file("broken"), FENMOR_BINARY, out, err), 0) << err.str();
  {
    std::ofstream f(dir.file("broken/syn.cmf"));
    f << with_method(cmf, kHomogeneityCheck);
  }
  const test_support::ProgramRun r = test_support::run_program(dir.file("broken/fenmor"), dir.file("broken"), {"-cmf", "syn.cmf"});
  const std::vector<std::string> after = failing_blocks(r.out);
  ASSERT_FALSE(after.empty()) << r.out.substr(0, 4000);
  EXPECT_NE(std::find(after.begin(), after.end(), broken), after.end()) << broken;
  EXPECT_EQ(after.size(), before.size() + 1) << broken;
}

// Euler's and Gragg's 2-4-6 extrapolated over two subintervals end with status 0 and agree, the
// master with two servants gives the single run's cumulative results, and automatic accuracy over
// three subintervals agrees with both.
TEST_F(FensynMultistepRun, EulerGraggServantsAndAutomaticAccuracyEndWithStatusZeroAndAgree) {
  std::map<std::string, std::string> runs;
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    runs[v.name] = method_run(v.name, v.statements);
    const test_support::ProgramRun r = test_support::load_run(runs[v.name], "run");
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  }
  const std::vector<float> gragg = cums(runs["gragg"] + "/run");
  ASSERT_FALSE(gragg.empty());
  // The master with two servants does the single run's arithmetic on the same numbers: with the same
  // Command file, which reuses no pivots, the two runs agree bit for bit. With pivot reuse (the default)
  // they would agree only within a ten-thousandth: the LU's analysis reuses the pivots of the process's
  // previous factorisation, and a servant process starts with none, so its first factorisation (its
  // second pass) finds them afresh where the single run's second and third calculations reuse those of
  // the calculation before (and the master's second subinterval those of its own first calculation, not
  // of the third). The same systems solved with other pivot sequences in single precision differ in the
  // last digits, as the default single run and the servants' run do here (by up to about 1e-5).
  const std::vector<float> servants = cums(runs["servants"] + "/run");
  EXPECT_EQ(servants, cums(runs["gragg_nrp"] + "/run"));
  ASSERT_EQ(servants.size(), gragg.size());
  for (std::size_t i = 0; i < gragg.size(); ++i)
    EXPECT_NEAR(servants[i], gragg[i], 1e-4 * std::max(1e-3f, std::fabs(gragg[i]))) << "component " << i + 1;
  for (const char* other : {"euler", "automatic"}) {
    SCOPED_TRACE(other);
    const std::vector<float> o = cums(runs[other] + "/run");
    ASSERT_EQ(o.size(), gragg.size());
    for (std::size_t i = 0; i < o.size(); ++i)
      EXPECT_NEAR(o[i], gragg[i], 1e-3 * std::max(1.0f, std::fabs(gragg[i]))) << "component " << i + 1;
  }
}

}  // namespace
