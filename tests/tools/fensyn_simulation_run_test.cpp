// The Johansen run of the synthetic database, as far as it gets: the closure squared by the set
// sizes fensyn works out runs the whole formula pass and every equation group, m00195 to m00246, on
// real files; at scale 1 this first closure is nonsingular by itself and the step solves (the
// repair over that step's Equations file finds nothing to change; fensyn_johansen_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/transversal.hpp"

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

// The equations the program names as rows whose endogenous part holds no entry.
std::set<std::string> empty_row_equations(const std::string& out) {
  std::set<std::string> names;
  const std::size_t at = out.find("In the endogenous part of each of the following equations");
  if (at == std::string::npos) return names;
  std::istringstream in(out.substr(out.find('\n', out.find('\n', at) + 1) + 1));
  for (std::string line; std::getline(in, line) && line.rfind("    E_", 0) == 0;)
    names.insert(line.substr(4, line.find('(') == std::string::npos ? std::string::npos : line.find('(') - 4));
  return names;
}

TEST_F(FensynSimulationRun, TheEquationPassRunsEveryGroupAndTheFirstStepSolves) {
  // Squared by the set sizes fensyn works out from its data.
  const test_support::ProgramRun r = run("second");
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
  db.simulation.run_sizes = fensyn::read_set_sizes(dir.file("second/syn.log"));
  const std::int64_t rows = fensyn::equation_rows(db.simulation, db);
  EXPECT_GT(rows, 3800);
  EXPECT_EQ(number_after(r.out, "(Total number of endogenous variables is "), rows);
  // The step solves: the closure leaves the left-hand side nonsingular.
  EXPECT_EQ(r.out.find("This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION"), std::string::npos);
  EXPECT_NE(r.out.find("(Cumulative solution obtained.)", at), std::string::npos);
  // The rows that rest on their own variable (E_stayzero, E_p_EMIS_G2, E_p_EMISRQ_T, E_qrppc) keep
  // it endogenous, and no row is left empty: with E_xghgdB's shift held where the activity emits
  // nothing the count no longer takes the last of E_p_EMIS_G1's own columns.
  const std::set<std::string> empty = empty_row_equations(r.out);
  EXPECT_EQ(empty, std::set<std::string>{});
  // The structural check on the Equations file the step wrote: as many endogenous columns as rows
  // (the program's closure check), every row matched by a maximum transversal.
  std::ostringstream check, check_err;
  EXPECT_EQ(fensyn::check_closure(dir.file("second/syn.eq4"), dir.file("second/syn.cmf"), check, check_err), 0)
      << check_err.str();
  const std::string counts = std::to_string(rows) + " rows, " + std::to_string(rows) + " endogenous columns, " + std::to_string(rows) + " matched";
  EXPECT_EQ(check.str().rfind(counts, 0), 0u) << check.str();
  EXPECT_EQ(check.str().find("\nunmatched row "), std::string::npos);
  EXPECT_EQ(check.str().find("\nunmatched column "), std::string::npos);
  EXPECT_EQ(r.out.find(" (E-"), std::string::npos);
  EXPECT_EQ(r.status, 0);

  // A third, whose closure also takes the variables the second run reported wholly empty
  // (zeroupdate) as exogenous: still square, and the step solves as well.
  const test_support::ProgramRun third = run("third", dir.file("second/syn.log"));
  const std::string cmf = third.out.substr(0, third.out.find("End of Closure on Command file."));
  EXPECT_NE(cmf.find("exogenous zeroupdate ;"), std::string::npos);
  EXPECT_EQ(third.out.find("Closure is not yet valid"), std::string::npos);
  EXPECT_EQ(number_after(third.out, "(Total number of endogenous variables is "), rows);
  EXPECT_EQ(third.out.find(" (E-"), std::string::npos) << third.out.substr(third.out.size() > 3000 ? third.out.size() - 3000 : 0);
  EXPECT_EQ(third.status, 0);
}

}  // namespace
