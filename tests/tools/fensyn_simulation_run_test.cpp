// The Johansen run of the synthetic database, as far as it gets: a first run gives the set sizes
// (its closure is not square without them), a second with the closure squared by those sizes runs
// the whole formula pass and every equation group, m00195 to m00246, on real files; the step
// stops before the LU, the left-hand side being structurally singular under this first closure;
// later runs, each closure taking in the empty rows and columns of the runs before, reach the LU,
// whose analysis finds the left-hand side structurally singular (the closure from roles with its
// maximum transversal is to mend that).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

class FensynSimulationRun : public fensyn_fixtures::FilesTest {
 protected:
  // Writes the database into sub (with the set sizes of log when given) and runs the program there.
  test_support::ProgramRun run(const std::string& sub, const std::string& log = "") {
    const std::string d = dir.file(sub);
    std::filesystem::create_directories(d);
    std::vector<std::string> args = {"--program", FENMOR_BINARY, d};
    if (!log.empty()) args.insert(args.begin(), {"--sizes", log});
    std::ostringstream out, err;
    EXPECT_EQ(fensyn::run(args, out, err), 0) << err.str();
    return test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
  }
};

std::int64_t number_after(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  return at == std::string::npos ? -1 : std::stoll(text.substr(at + what.size()));
}

TEST_F(FensynSimulationRun, TheEquationPassRunsEveryGroupAndTheStepStopsAtTheSingularLeftHandSide) {
  // The first run: the closure of the variables no block holds is not square.
  const test_support::ProgramRun first = run("first");
  EXPECT_EQ(first.status, 1);
  ASSERT_NE(first.out.find("[ Closure is not yet valid."), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("more exogenous.)"), std::string::npos);

  // The second: squared by the first run's set sizes.
  const test_support::ProgramRun r = run("second", dir.file("first/syn.log"));
  EXPECT_EQ(r.out.find("Closure is not yet valid"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(Using Johansen's method.)"), std::string::npos);
  EXPECT_NE(r.out.find("(Solution file is 'syn.sl4'.)"), std::string::npos);
  // Every equation is built, in number order, the first and last of the program among them.
  std::size_t at = 0;
  for (const fensyn::ModelEquation& e : fensyn::model_equations()) {
    const std::size_t next = r.out.find("  Equation '" + e.name + "'", at);
    ASSERT_NE(next, std::string::npos) << e.number << " " << e.name;
    at = next;
  }
  // As many endogenous components as rows: the rows of the equations at the run's set sizes.
  fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  fensyn::place_equations_and_updates(p);
  fensyn::Database db = fensyn::invent(p, fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"));
  db.simulation = fensyn::simulation(p, db, std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  db.simulation.run_sizes = fensyn::read_set_sizes(dir.file("first/syn.log"));
  const std::int64_t rows = fensyn::equation_rows(db.simulation, db);
  EXPECT_GT(rows, 4000);
  EXPECT_EQ(number_after(r.out, "(Total number of endogenous variables is "), rows);
  // Where it stops: the first closure leaves rows whose variables are all exogenous (E_stayzero) and
  // columns with no entry, so the left-hand side is structurally singular before the LU.
  EXPECT_GT(r.out.find("This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION"), at);
  EXPECT_NE(r.out.find("    E_stayzero\n"), std::string::npos);
  EXPECT_NE(r.out.find(" (E-One row or column of LHS Matrix has no entries)"), std::string::npos);
  EXPECT_EQ(r.status, 1);

  // Later runs, each closure taking in every earlier run's empty rows and columns (the columns
  // exogenous, the variables of the empty rows endogenous): still square, and within a few runs
  // the step reaches the LU, whose analysis finds the left-hand side structurally singular.
  std::vector<std::string> logs = {dir.file("first/syn.log"), dir.file("second/syn.log")};
  std::string lu;
  for (int k = 3; k <= 8 && lu.empty(); ++k) {
    const std::string sub = "run" + std::to_string(k);
    const std::string d = dir.file(sub);
    std::filesystem::create_directories(d);
    std::vector<std::string> args = {"--program", FENMOR_BINARY, d};
    for (const std::string& l : logs) args.insert(args.begin(), {"--sizes", l});
    std::ostringstream out, err;
    ASSERT_EQ(fensyn::run(args, out, err), 0) << err.str();
    const test_support::ProgramRun next = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
    EXPECT_EQ(next.out.find("Closure is not yet valid"), std::string::npos) << k;
    EXPECT_EQ(number_after(next.out, "(Total number of endogenous variables is "), rows) << k;
    EXPECT_EQ(next.status, 1) << k;
    if (next.out.find("(Calculating the LU decomposition.)") != std::string::npos) lu = next.out;
    logs.push_back(d + "/syn.log");
  }
  ASSERT_FALSE(lu.empty()) << "the LU is not reached in 8 runs";
  const std::int64_t rank = number_after(lu, "(Structural rank is ");
  EXPECT_GT(rank, rows / 2);
  EXPECT_LT(rank, rows);
  EXPECT_NE(lu.find(" (E-LHS structurally singular)"), std::string::npos);
}

}  // namespace
