// What the tests of the synthetic database share: the statement table's kinds over a stretch of
// statements, and the fixture of the tests that write the files into a scratch directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "har/har_files.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/shared_dir.hpp"
#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/formula_sets.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/fensyn/simulation.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace fensyn_fixtures {

// An output stream every write to which fails, as standard output on a full device does.
class RefusingStream : public std::ostream {
 public:
  RefusingStream() : std::ostream(&refusing_) {}

 private:
  struct Refusing : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
  } refusing_;
};

// How many statements of each kind the table has from first to last.
inline std::map<std::string, int> kinds_between(const fensyn::Program& p, std::int32_t first, std::int32_t last) {
  std::map<std::string, int> kinds;
  for (std::int32_t ig = first; ig <= last; ++ig) ++kinds[p.rows.at(static_cast<std::size_t>(ig - 1)).kind];
  return kinds;
}

// The statement program of this tree with the equation and update rows at their statements, read
// once.
inline const fensyn::Program& placed_program() {
  static const fensyn::Program p = [] {
    fensyn::Program q = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
    fensyn::place_equations_and_updates(q);
    return q;
  }();
  return p;
}

// The synthetic Command file with its Johansen line replaced by the statements given, the Equations
// file left out.
inline std::string with_method(const std::string& cmf, const std::string& statements) {
  std::istringstream in(cmf);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line == "method = johansen ;") out += statements;
    else if (line.rfind("equations file = ", 0) != 0) out += line + "\n";
  }
  return out;
}

// The synthetic Command file with the method's statements and one shock in place of its own shocks.
inline std::string with_shock(const std::string& cmf, const std::string& statements, const std::string& shock) {
  std::string kept;
  std::istringstream in(cmf);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("shock ", 0) != 0) kept += line + "\n";
  return with_method(kept, statements + shock + "\n");
}

// Files written into a scratch directory; the engine's tables of open files reset after each test.
class FilesTest : public har_test::HarTest {
 protected:
  void TearDown() override {
    har_files::reset_for_tests();
    fio::testing::reset();
    HarTest::TearDown();
  }
  ScratchDir dir;
};

// fensyn [--sizes log] --program fenmor into sub, and the program run there ("-cmf syn.cmf").
inline test_support::ProgramRun generate_and_run(const std::string& sub, const std::string& log = "",
                                                 const std::vector<std::string>& extra = {}) {
  std::filesystem::create_directories(sub);
  std::vector<std::string> args = extra;
  if (!log.empty()) args.insert(args.end(), {"--sizes", log});
  args.insert(args.end(), {"--program", FENMOR_BINARY, sub});
  std::ostringstream out, err;
  EXPECT_EQ(fensyn::run(args, out, err), 0) << err.str();
  return test_support::run_program(sub + "/fenmor", sub, {"-cmf", "syn.cmf"});
}

// The earlier default database's options (before the margins' levers with K 7 were the default; its
// command line in tools/fensyn/README.md), for the cases whose rules and figures were measured on it.
inline const std::vector<std::string> kEarlierDefault = {
    "--marginless-services", "0", "--household-margins", "0", "--government-margin", "0", "--firms-margin", "0",
    "--twice-transport", "--unweighted-transport", "--household-pair", "8", "--government-substitution-eighths", "8",
    "--margin-substitution-eighths", "8", "--domestic-substitution-eighths", "8", "--unbalanced-profits"};

// Candidate C's options, the default database from main after 75dc3c10 until X (the margin pair's first
// commodity's transport four times the others') took its place; its command line in tools/fensyn/README.md.
inline const std::vector<std::string> kCandidateC = {
    "--marginless-services", "7", "--household-margins", "16", "--government-margin", "8", "--firms-margin", "16",
    "--nine-region-transport", "--transport-weights", "1,1,1,1.125/1", "--household-pair", "6",
    "--government-substitution-eighths", "3", "--margin-substitution-eighths", "6", "--domestic-substitution-eighths", "5",
    "--unbalanced-profits"};

// X's options, the default database from main after 309d9a14 until the balanced one took its place (its
// command line in tools/fensyn/README.md): the activities' profits and the households' margins unbalanced.
inline const std::vector<std::string> kX = {
    "--marginless-services", "7", "--household-margins", "20", "--government-margin", "0", "--firms-margin", "28",
    "--twice-transport", "--transport-weights", "1,1,1,4/1", "--household-pair", "8",
    "--government-substitution-eighths", "3", "--margin-substitution-eighths", "8", "--domestic-substitution-eighths", "6",
    "--unbalanced-profits"};

// Sizes with the accounts as generated (--unbalanced-profits: X's accounts), for the cases about how a
// lever or a rule moves the generated flows, which the balance by the firms' purchases then moves again.
inline fensyn::Sizes unbalanced_sizes(fensyn::Sizes s = {}) {
  fensyn::unbalance_profits(s);
  return s;
}

// The earlier default as sizes.
inline fensyn::Sizes earlier_default_sizes() {
  fensyn::Sizes s = unbalanced_sizes();
  s.margin_market.household_margins = s.margin_market.government = s.margin_market.firms = 0;
  s.margin_market.marginless_from = 0;
  s.nine_region_transport = false;
  s.transport_weights.reset();
  s.household_pair = 8;
  s.government.substitution_eighths = s.substitution.margins = s.substitution.domestic = 8;
  return s;
}

// The base database made ready for simulations, shared by the cases of a ctest run
// (test_support::shared_dir). It holds ready/ (the database fensyn writes, its closure squared by the
// set sizes it works out, run once, its Command file's closure repaired; the run's Equations file
// moved out to syn.eq4 beside it, its LOG left there) and the run's and the repair's records: step.*
// (test_support::save_run) and repair.status,
// repair.out.
inline std::string ready_database(const std::string& key = "fensyn-ready", const std::vector<std::string>& extra = {}) {
  return test_support::shared_dir(key, [&](const std::string& d) {
    test_support::save_run(d, "step", generate_and_run(d + "/ready", "", extra));
    std::error_code moved;
    std::filesystem::rename(d + "/ready/syn.eq4", d + "/syn.eq4", moved);
    std::ostringstream out, err;
    const int status = fensyn::repair_command_file(d + "/syn.eq4", d + "/ready/syn.cmf", out, err);
    make_file(d + "/repair.status", std::to_string(status) + "\n");
    make_file(d + "/repair.out", out.str() + err.str());
  });
}

// The rows of a ready database's first step whose labels begin with prefix, as lhscond --rows prints
// them ("E_qc(c2,r3): qc(c2,r3) 1 qca(c2,a2,r3) -1 ..."); empty when lhscond fails.
inline std::vector<std::string> printed_rows(const std::string& shared, const std::string& prefix) {
  std::ostringstream out, err;
  if (lhscond::run({"--rows", prefix, shared + "/syn.eq4", shared + "/ready/syn.cmf"}, out, err) != 0) return {};
  std::vector<std::string> rows;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) rows.push_back(line);
  return rows;
}

// A copy of the ready database's files (ready/ of ready_database()) in sub, to run or change.
inline void copy_ready(const std::string& ready, const std::string& sub) {
  std::filesystem::copy(ready + "/ready", sub, std::filesystem::copy_options::recursive);
}

// The cases that run copies of the ready database: its shared directory and its Command file.
class ReadyTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    shared = ready_database();
    // The role closure is nonsingular by itself at scale 1: the first run ends 0.
    ASSERT_EQ(test_support::load_run(shared, "step").status, 0) << test_support::load_run(shared, "step").out;
    ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
    cmf = file_bytes(shared + "/ready/syn.cmf");
  }
  // A copy of the ready database in d, run on the Command file with the method's statements.
  test_support::ProgramRun run_in(const std::string& d, const std::string& statements) {
    copy_ready(shared, d);
    make_file(d + "/syn.cmf", with_method(cmf, statements));
    return test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
  }
  std::string shared;
  std::string cmf;
};

// The simulation of the ready database as fensyn builds it, its generic records made homogeneous
// (the program and the database it was written from); sizes as fensyn's options give them (--scale).
struct ReadySimulation {
  fensyn::Program program;
  fensyn::Database db;
};
inline ReadySimulation ready_simulation(const fensyn::Sizes& sizes = {}) {
  ReadySimulation r{fensyn::read_program_stretches(FENMOR_SOURCE_DIR), {}};
  fensyn::place_equations_and_updates(r.program);
  const std::string store = std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt";
  r.db = fensyn::invent(r.program, fensyn::read_store(store), sizes);
  r.db.simulation = fensyn::simulation(r.program, r.db, store);
  r.db.simulation.run_sizes = fensyn::formula_set_sizes(fensyn::work_out_formula_sets(r.program, r.db), r.db);
  fensyn::make_homogeneous(r.db.simulation, r.db);
  r.db.simulation.closure = fensyn::role_exogenous(r.db.simulation, r.db);
  return r;
}

}  // namespace fensyn_fixtures
