// The sets that set formulas pick, worked out by fensyn from its own data: every formula of the
// program has its rule, the members follow the data as the formulas read it, and a run of the
// program on the database reports the same size for every such set at scales 1 to 3 (`--sizes`
// names any set where they differ), so that the first run's closure is square.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/formula_sets.hpp"

namespace {

const std::string store = std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt";

fensyn::Database database(std::int32_t scale = 1, bool varied = false, std::int32_t sectors = 0) {
  fensyn::Sizes s;
  s.scale = scale;
  s.sectors = sectors;
  fensyn::Database db = fensyn::invent(fensyn_fixtures::placed_program(), fensyn::read_store(store), s);
  if (varied) fensyn::vary(db);
  return db;
}

std::int32_t set_number(const fensyn::Database& db, const std::string& name) {
  for (std::size_t k = 0; k < db.sets.size(); ++k)
    if (db.sets[k].name == name) return static_cast<std::int32_t>(k + 1);
  ADD_FAILURE() << "no set " << name;
  return 0;
}

std::vector<std::string> members(const fensyn::FormulaSets& f, const fensyn::Database& db, const std::string& name) {
  const auto it = f.members.find(set_number(db, name));
  return it == f.members.end() ? std::vector<std::string>{"(not worked out)"} : it->second;
}

// Every set a set formula picks is worked out, on the base, the scaled, the varied and the
// 20-sector databases.
TEST(FensynFormulaSets, EverySetFormulaHasItsRule) {
  struct Case {
    std::int32_t scale;
    bool varied;
    std::int32_t sectors;
  };
  for (const Case& c : {Case{1, false, 0}, Case{2, false, 0}, Case{1, true, 0}, Case{1, false, 20}}) {
    SCOPED_TRACE(std::to_string(c.scale) + (c.varied ? " varied " : " ") + std::to_string(c.sectors));
    const fensyn::Database db = database(c.scale, c.varied, c.sectors);
    const fensyn::FormulaSets f = fensyn::work_out_formula_sets(fensyn_fixtures::placed_program(), db);
    std::int32_t picked = 0;
    for (const fensyn::SetData& s : db.sets) picked += s.condition > 0 ? 1 : 0;
    EXPECT_TRUE(f.open.empty()) << f.open.size() << " open, the first set " << f.open.front();
    EXPECT_EQ(static_cast<std::int32_t>(f.members.size()), picked);
  }
}

// The members on the base database, one set of each kind of rule: a scalar switch (GREG, MREG), a
// fixed element (GPROD_REG), a computed total (RCOMM 0: RES_COMM empty, NRES_COMM all), a nest
// block's sector and inputs, the land-use nest's level, the greenhouse-gas regions.
TEST(FensynFormulaSets, TheMembersFollowTheFormulasRules) {
  const fensyn::Database db = database();
  const fensyn::FormulaSets f = fensyn::work_out_formula_sets(fensyn_fixtures::placed_program(), db);
  const std::vector<std::string> regions = db.set(1).elements;
  EXPECT_EQ(members(f, db, "GREG"), std::vector<std::string>{});
  EXPECT_EQ(members(f, db, "MREG"), regions);
  EXPECT_EQ(members(f, db, "RES_COMM"), std::vector<std::string>{});
  EXPECT_EQ(members(f, db, "NRES_COMM"), db.set(2).elements);
  EXPECT_EQ(members(f, db, "SECT_A"), std::vector<std::string>{db.set(32).elements.at(0)});
  EXPECT_EQ(members(f, db, "SECT_D"), std::vector<std::string>{});
  EXPECT_EQ(members(f, db, "CURASS").size(), 1u);
  EXPECT_EQ(members(f, db, "TOP_COMM").size(), 1u);
  EXPECT_EQ(members(f, db, "GHG_REG_INT").size(), 2u);
  // The private demand's rows lie over GCON_REG: every region there.
  EXPECT_EQ(members(f, db, "GCON_REG"), regions);
  const std::map<std::string, std::int32_t> sizes = fensyn::formula_set_sizes(f, db);
  EXPECT_EQ(sizes.at("INPTOP_B"), 4);
  EXPECT_EQ(sizes.at("Rnwcomm"), static_cast<std::int32_t>(db.set(101).elements.size()));
}

// The rules read the data: the switch c00007 at 0 moves every region from MREG to GREG, and the sets
// picked from MREG follow it.
TEST(FensynFormulaSets, TheMembersChangeWithTheData) {
  fensyn::Database db = database();
  ASSERT_EQ(db.coef(7).reals.size(), 1u);
  db.coef(7).reals[0] = 0.0F;
  const fensyn::FormulaSets f = fensyn::work_out_formula_sets(fensyn_fixtures::placed_program(), db);
  EXPECT_EQ(members(f, db, "GREG"), db.set(1).elements);
  EXPECT_EQ(members(f, db, "MREG"), std::vector<std::string>{});
  EXPECT_EQ(members(f, db, "CAP_REG"), std::vector<std::string>{});
}

// A run's sizes against those worked out: a set of another size, one the LOG leaves out, each named.
TEST(FensynFormulaSets, DifferencesFromARunAreNamed) {
  const fensyn::Database db = database();
  const fensyn::FormulaSets f = fensyn::work_out_formula_sets(fensyn_fixtures::placed_program(), db);
  std::map<std::string, std::int32_t> log = fensyn::formula_set_sizes(f, db);
  EXPECT_TRUE(fensyn::size_differences(f, db, log).empty());
  log["MREG"] = 2;
  log.erase("FnG");
  const std::vector<std::string> d = fensyn::size_differences(f, db, log);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], "set " + std::to_string(set_number(db, "MREG")) + " (MREG): size 3 here, 2 in the run");
  EXPECT_EQ(d[1], "set " + std::to_string(set_number(db, "FnG")) + " (FnG): the LOG gives no size");
}

// A folder given for a run's LOG is named as one: it opened, read as empty and was taken for a LOG
// that gives no set its size.
TEST(FensynFormulaSets, AFolderForALogIsNamed) {
  ScratchDir dir;
  const std::string folder = dir.file("syn.log");
  std::filesystem::create_directory(folder);
  for (const auto& read : std::vector<std::function<void()>>{[&] { fensyn::read_set_sizes(folder); },
                                                             [&] { fensyn::read_empty_columns(folder); }}) {
    try {
      read();
      ADD_FAILURE() << "read as a LOG";
    } catch (const fensyn::Error& e) {
      EXPECT_EQ(std::string(e.what()), "E-Unable to read \"" + folder + "\": it is a folder, not a LOG");
    }
  }
}

// A file given for a run's LOG that lists no set (a Command file, say) stops fensyn with one E- line,
// writing nothing; before, every set that a set formula picks had a line of its own (747).
TEST(FensynFormulaSets, AFileThatListsNoSetIsNoLog) {
  ScratchDir dir;
  make_file(dir.file("syn.cmf"), "file BASE = base.har ;\nmethod = johansen ;\n");
  std::ostringstream out, err;
  EXPECT_EQ(fensyn::run({"--sizes", dir.file("syn.cmf"), dir.file("db")}, out, err), 1);
  EXPECT_EQ(err.str(), "E-No set sizes in \"" + dir.file("syn.cmf") + "\" (--sizes): not the LOG of a run of the program\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("db")));
}

// A set formula without a rule here, one that reads a coefficient whose formula has none, and one
// picked from a set so left open (res_Mreg2, from the pairs of RES_COMM and MREG) stay open and are
// named with the run's size (a closure squared without them would be wrong).
TEST(FensynFormulaSets, SetsWithoutARuleAreNamed) {
  const fensyn::Database db = database();
  fensyn::Program p = fensyn_fixtures::placed_program();
  for (fensyn::Row& r : p.rows) {
    if (r.kind == "sf" && r.name == "GPROD_REG") r.number = 9999;  // no rule
    if (r.kind == "fm" && r.number == 30) r.number = 9998;           // RCOMM's formula: none
  }
  const fensyn::FormulaSets f = fensyn::work_out_formula_sets(p, db);
  std::vector<std::string> open;
  for (std::int32_t n : f.open) open.push_back(db.set(n).name);
  EXPECT_EQ(open, (std::vector<std::string>{"GPROD_REG", "RES_COMM", "NRES_COMM", "ACTS_AGRI", "res_Mreg2"}));
  const fensyn::FormulaSets all = fensyn::work_out_formula_sets(fensyn_fixtures::placed_program(), db);
  const std::vector<std::string> d = fensyn::size_differences(f, db, fensyn::formula_set_sizes(all, db));
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0], "set " + std::to_string(set_number(db, "GPROD_REG")) + " (GPROD_REG): not worked out here, size " +
                      std::to_string(members(all, db, "GPROD_REG").size()) + " in the run");
  EXPECT_EQ(d[2], "set " + std::to_string(set_number(db, "NRES_COMM")) +
                      " (NRES_COMM): not worked out here (it reads what formula 9998 computes), size 3 in the run");
}

class FensynFormulaSetsRun : public fensyn_fixtures::FilesTest {};

// At scales 1 to 3 the program, run once on what fensyn wrote, finds the closure square (the sizes
// it works out at run time are fensyn's), and `--sizes` over its LOG finds no difference; a LOG
// with one size changed is refused, the set named, nothing written.
TEST_F(FensynFormulaSetsRun, TheProgramsSizesAreFensynsAtScalesOneToThree) {
  for (const char* scale : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("scale ") + scale);
    const std::string d = dir.file(std::string("s") + scale);
    const test_support::ProgramRun r = fensyn_fixtures::generate_and_run(d, "", {"--scale", scale});
    EXPECT_NE(r.out.find("[ Current closure is valid"), std::string::npos) << r.out.substr(0, 3000);
    EXPECT_EQ(r.out.find("Closure is not yet valid"), std::string::npos);
    EXPECT_NE(r.out.find("(Using Johansen's method.)"), std::string::npos);
    std::ostringstream out, err;
    EXPECT_EQ(fensyn::run({"--scale", scale, "--sizes", d + "/syn.log", d + "-checked"}, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // The LOG doctored: MREG one region short.
    std::ifstream in(d + "/syn.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string log = text.str();
    const std::string mreg = " Set 'MREG'\n   [Set has size ";
    const std::size_t at = log.find(mreg);
    ASSERT_NE(at, std::string::npos);
    const std::size_t n = at + mreg.size();
    const std::size_t end = log.find('.', n);
    const std::int32_t size = std::stoi(log.substr(n, end - n));
    log.replace(n, end - n, std::to_string(size - 1));
    std::ofstream(d + "/doctored.log", std::ios::binary) << log;
    std::ostringstream out2, err2;
    EXPECT_EQ(fensyn::run({"--scale", scale, "--sizes", d + "/doctored.log", d + "-refused"}, out2, err2), 1);
    EXPECT_NE(err2.str().find("E-Set sizes differ from the run's: set 20 (MREG): size " + std::to_string(size) +
                              " here, " + std::to_string(size - 1) + " in the run"),
              std::string::npos)
        << err2.str();
    EXPECT_FALSE(std::filesystem::exists(d + "-refused"));
  }
}

}  // namespace
