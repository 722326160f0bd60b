// Tests of the synthetic FENMOR database: the statement table against the counts and numbers of
// the formula groups, the readers' refusals, the checks of the data, the numbering check, and a
// run of the program on the files written.
#include "tools/fensyn/fensyn.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/fio/fio.hpp"
#include "har/har_files.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tools/fensyn_fixtures.hpp"

namespace {

std::string source(const std::string& path) { return std::string(FENMOR_SOURCE_DIR) + "/" + path; }

const fensyn::Program& program() {
  static const fensyn::Program p = fensyn::read_program(source("model/formulas/set_statements.txt"));
  return p;
}
const std::vector<fensyn::StoreCoef>& store() {
  static const std::vector<fensyn::StoreCoef> s = fensyn::read_store(source("model/store/store_table.txt"));
  return s;
}
const fensyn::Row& row(std::int32_t ig) { return program().rows.at(static_cast<std::size_t>(ig - 1)); }

// The counts of the group Parts for each stretch of groups.
struct Stretch {
  const char* groups;
  std::int32_t first, last;
  int routines, rwd, sets, subsets, allocations, chains, checks, mappings;
};

TEST(FensynTable, EachStretchOfGroupsHasItsCounts) {
  const Stretch stretches[] = {
      {"m00001-m00004", 12, 207, 19, 9, 49, 106, 36, 4, 0, 0},
      {"m00005-m00007", 208, 347, 24, 11, 33, 58, 0, 0, 1, 0},
      {"m00008-m00010", 348, 617, 13, 36, 28, 60, 0, 0, 0, 1},
  };
  ASSERT_EQ(program().rows.size(), 617u);
  for (const Stretch& s : stretches) {
    SCOPED_TRACE(s.groups);
    std::map<std::string, int> kinds = fensyn_fixtures::kinds_between(program(), s.first, s.last);
    EXPECT_EQ(kinds["fm"] + kinds["sf"] + kinds["as"], s.routines);
    EXPECT_EQ(kinds["rw"], s.rwd);
    EXPECT_EQ(kinds["st"], s.sets);
    EXPECT_EQ(kinds["ss"], s.subsets);
    EXPECT_EQ(kinds["mf"], s.mappings);
    int allocations = 0, chains = 0, checks = 0;
    for (const fensyn::Step& st : program().steps) {
      if (st.after < s.first || st.after > s.last) continue;
      if (st.kind == "alloc") {
        ++chains;
        allocations += static_cast<int>(st.coefs.size());
      } else {
        ++checks;
      }
    }
    EXPECT_EQ(allocations, s.allocations);
    EXPECT_EQ(chains, s.chains);
    EXPECT_EQ(checks, s.checks);
  }
  // Statements 1 to 11: equation 1 at 10, the others without action.
  for (std::int32_t ig = 1; ig <= 11; ++ig) EXPECT_EQ(row(ig).kind, ig == 10 ? "eq" : "no") << ig;
  EXPECT_EQ(row(10).number, 1);
}

TEST(FensynTable, GroupsCoverTheirStatements) {
  const std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> want = {
      {"m00001", 12, 62},   {"m00002", 63, 109},  {"m00003", 110, 158}, {"m00004", 159, 207}, {"m00005", 208, 257},
      {"m00006", 258, 303}, {"m00007", 305, 347}, {"m00008", 348, 399}, {"m00009", 400, 456}, {"m00010", 460, 617}};
  ASSERT_EQ(program().groups.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(program().groups[k].name, std::get<0>(want[k]));
    EXPECT_EQ(program().groups[k].first, std::get<1>(want[k]));
    EXPECT_EQ(program().groups[k].last, std::get<2>(want[k]));
  }
  // Outside the groups' ranges no statement acts.
  for (const fensyn::Row& r : program().rows) {
    bool inside = false;
    for (const fensyn::Group& g : program().groups) inside = inside || (r.ig >= g.first && r.ig <= g.last);
    if (!inside) {
      EXPECT_TRUE(r.kind == "no" || r.kind == "eq") << r.ig;
    }
  }
  std::set<std::int32_t> gated;
  for (const fensyn::Row& r : program().rows)
    if (r.gated && r.kind != "mf") gated.insert(r.ig);
  EXPECT_EQ(gated, (std::set<std::int32_t>{12, 53, 263, 275, 278, 307, 315, 317}));
  // The 29 READ, WRITE or DISPLAY statements at the start of m00010, in their order.
  const std::vector<std::int32_t> first_run = {460, 464, 469, 474, 478, 483, 487, 491, 495, 499,
                                               503, 507, 511, 518, 524, 529, 536, 543, 549, 554,
                                               558, 562, 566, 574, 578, 582, 586, 590, 594};
  std::vector<std::int32_t> seen;
  for (std::int32_t ig = 460; ig <= 596; ++ig)
    if (row(ig).kind == "rw") seen.push_back(ig);
  EXPECT_EQ(seen, first_run);
}

// Numbers the generated program gives its statements: (statement, kind, number, name, sets, MRV line).
TEST(FensynTable, StatementsHaveTheGeneratedProgramsNumbers) {
  struct Want {
    std::int32_t ig;
    const char* kind;
    std::int32_t number;
    const char* name;
    const char* sets;
    std::int32_t line;
  };
  const Want want[] = {
      {12, "fm", 1, "tiny", "c00001", 90},        {53, "as", 5, "", "", 230},
      {52, "fm", 4, "SIZE_DEMD", "c00005", 229},  {84, "st", 20, "MREG", "cond:1/38", 0},
      {85, "sf", 7, "MREG", "1/38", 297},         {86, "ss", 38, "", "20/1", 0},
      {83, "ss", 37, "", "19/1", 0},              {141, "sf", 12, "SUBPR_COMM", "33/71", 380},
      {175, "ss", 92, "", "37/1", 0},             {172, "ss", 93, "", "elt/36", 0},
      {197, "ss", 101, "", "45/1", 0},            {204, "ss", 105, "", "48/47", 0},
      {208, "ss", 107, "", "49/47", 0},           {214, "ss", 109, "", "50/1", 0},
      {257, "ss", 128, "", "61/20", 0},           {297, "sf", 33, "ACTS_AGRI", "5/148", 606},
      {306, "ss", 150, "", "elt/70", 0},          {316, "rw", 0, "c00024", "", 0},
      {343, "ss", 161, "", "80/1", 0},            {357, "ss", 168, "", "84/1", 0},
      {418, "st", 103, "WREG", "cond:1/202", 0},  {419, "sf", 47, "WREG", "1/202", 908},
      {406, "ss", 193, "", "101/2", 0},           {424, "ss", 205, "", "104/1", 0},
      {443, "ss", 217, "", "108/20", 0},           {609, "fm", 56, "VDB", "c00068", 1592},
      {611, "mf", 0, "", "", 0},                  {613, "st", 110, "", "", 0},
      // A set formula's set is numbered one below the set of the fixed element it reads.
      {171, "st", 38, "", "", 0},                 {173, "st", 37, "GLAND_REG", "cond:1/92", 0},
      {178, "st", 39, "ENDLAND_REG", "cond:1/94", 0}, {183, "st", 41, "DIXLAND_REG", "cond:1/96", 0},
      {193, "st", 46, "", "", 0},                 {195, "st", 45, "CETLAND_REG", "cond:1/101", 0},
      {341, "st", 80, "GCON_REG", "cond:1/161", 0}, {344, "st", 82, "GCON_GREG", "cond:80/163", 0},
      // The maps of the land supply sets: 98 (set 39 into 43), 99 (41 into 43), 100 (43 into 1);
      // 191 the margins of the margin flows in COMM.
      {187, "ss", 98, "", "39/43", 0},            {188, "ss", 99, "", "41/43", 0},
      {189, "ss", 100, "", "43/1", 0},            {403, "ss", 191, "", "98/2", 0},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.ig);
    const fensyn::Row& r = row(w.ig);
    EXPECT_EQ(r.kind, w.kind);
    EXPECT_EQ(r.number, w.number);
    EXPECT_EQ(r.name, w.name);
    EXPECT_EQ(r.sets, w.sets);
    EXPECT_EQ(r.line, w.line);
  }
  EXPECT_EQ(row(389).reads, (std::vector<std::int32_t>{27, 28, 29}));
  EXPECT_EQ(row(608).reads, (std::vector<std::int32_t>{32, 41, 45, 52}));
  // Formula numbers run from 1 to 56 in statement order.
  std::int32_t n = 0;
  for (const fensyn::Row& r : program().rows)
    if (r.kind == "fm" || r.kind == "sf" || r.kind == "as") {
      EXPECT_EQ(r.number, ++n) << r.ig;
    }
  EXPECT_EQ(n, 56);
}

TEST(FensynTable, BadRowsNameTheirLine) {
  const std::pair<const char*, const char*> bad[] = {
      {"2 no - - - - - -\n", "E-Line 1: statement 2 where 1 comes next"},
      {"1 xx - - - - - -\n", "E-Line 1: unknown kind \"xx\""},
      {"1 lp - - - - - -\n", "E-Line 1: a lp row needs a number"},
      {"1 rw 4 - - - - -\n", "E-Line 1: a rw row has no number"},
      {"1 fm 1 - - - 90 g\n", "E-Line 1: a coefficient formula names its coefficient"},
      {"1 fm 1 tiny c00001 x7 90 g\n", "E-Line 1: expected a coefficient cNNNNN, found \"x7\""},
      {"1 no - - - - - y\n", "E-Line 1: the gate is g or -"},
      {"1 no - - -\n", "E-Line 1: a statement row has 8 fields: IG KIND NUMBER NAME SETS READS LINE GATE"},
      {"group m1 1 2\n1 no - - - - - -\n", "E-Group m1 runs over statements 1 to 2 of 1"},
  };
  for (const auto& [text, message] : bad) {
    SCOPED_TRACE(text);
    try {
      fensyn::parse_program(text);
      ADD_FAILURE() << "no error";
    } catch (const fensyn::Error& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

// --- The data and its checks ---

fensyn::Database database() { return fensyn::invent(program(), store()); }

TEST(FensynData, TheInventedDatabasePassesItsChecks) {
  const fensyn::Database db = database();
  EXPECT_NO_THROW(fensyn::check(db));
  EXPECT_EQ(db.sets.size(), 110u);
  EXPECT_EQ(db.subsets.size(), 224u);
  EXPECT_EQ(db.size(1), 3);
  EXPECT_EQ(db.size(2), 3);
  EXPECT_EQ(db.size(5), 3);
  EXPECT_EQ(db.size(6), 2);
  EXPECT_EQ(db.size(12), 5);
  EXPECT_EQ(db.set(20).condition, 1);
  // Every subset's small set lies in its big set where both have their names here.
  for (std::size_t k = 0; k < db.subsets.size(); ++k) {
    const fensyn::SubsetData& s = db.subsets[k];
    const fensyn::SetData &a = db.set(s.small), &b = db.set(s.big);
    if (a.condition > 0 || b.condition > 0) continue;
    for (const std::string& e : a.elements)
      EXPECT_NE(std::find(b.elements.begin(), b.elements.end(), e), b.elements.end()) << "subset " << k + 1;
  }
  // Every coefficient a formula or a check reads has a READ before it is used.
  std::map<std::int32_t, std::int32_t> first_read;
  for (const auto& [ig, c] : db.read_of)
    if (!first_read.count(c)) first_read[c] = ig;
  for (std::int32_t c : {6, 7, 8, 9, 12, 13, 16, 17, 18, 22, 25, 27, 28, 29, 30, 31, 32, 34, 35, 36, 38, 40, 41, 45, 52})
    EXPECT_TRUE(first_read.count(c)) << c;
  EXPECT_EQ(db.read_of.at(316), 24);
  EXPECT_LT(first_read[6], 296);
  EXPECT_LT(first_read[18], 263);
  EXPECT_LT(first_read[52], 597);
}

// Each check refuses a database that breaks it.
TEST(FensynData, EachCheckRefusesDataThatBreaksIt) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  using Edit = std::function<void(fensyn::Database&)>;
  auto set_all = [](std::int32_t c, float v) { return Edit([=](fensyn::Database& d) { for (float& x : d.coef(c).reals) x = v; }); };
  auto set_first = [](std::int32_t c, float v) { return Edit([=](fensyn::Database& d) { d.coef(c).reals.at(0) = v; }); };
  const std::vector<std::tuple<const char*, Edit, const char*>> cases = {
      {"MREG switch 0", set_all(7, 0.0f), "c00007 is 0: it must be 1, so that MREG holds every region"},
      {"MREG switch 2", set_all(7, 2.0f), "c00007 is 2: it must be 1"},
      {"MREG switch not a number", set_all(7, nan), "must be finite"},
      {"MREG switch infinite", set_all(7, inf), "must be finite"},
      {"DEMD not COMM and ENDW", [](fensyn::Database& d) { d.sets[5].elements = {"c1", "e2"}; },
       "SIZE_COMM + SIZE_ENDW is 5 and SIZE_DEMD 4"},
      {"mapping below set 5", [](fensyn::Database& d) { d.coef(6).ints.at(1) = 0; }, "c00006 maps a commodity to 0"},
      {"mapping beyond set 5", [](fensyn::Database& d) { d.coef(6).ints.at(2) = 4; }, "must lie in 1 to 3"},
      {"indicator not 0 or 1", set_first(12, 0.9999999f), "exactly 0 or 1, not 1"},
      {"indicator of 2", set_first(25, 2.0f), "exactly 0 or 1, not 2"},
      {"region outside GCON_REG", set_first(25, 0.0f), "c00025 puts region r1 outside the option of subset 162"},
      {"empty land set", set_all(13, 0.0f), "holds 0 of 3 regions: it must be neither empty nor full"},
      {"full land set", set_all(16, 1.0f), "holds 3 of 3 regions"},
      {"empty production regions", set_all(8, 0.0f), "GPROD_REG from c00008 is empty"},
      {"zero value flow", set_first(41, 0.0f), "every value flow must be positive"},
      {"negative value flow", set_first(38, -1.0f), "every value flow must be positive"},
      {"value flow not a number", set_first(40, nan), "must be finite"},
      {"value flow infinite", set_first(41, inf), "must be finite"},
      {"value flow minus infinity", set_first(38, -inf), "must be finite"},
      {"negative margin", set_first(30, -0.5f), "margins must not be negative"},
      {"no margins", set_all(30, 0.0f), "WREG would be empty"},
      {"no positive subproduct slice", set_all(9, 0.0f), "SUBPR_COMM1 would be empty"},
      {"negative quota", set_first(18, -1.0f), "it must not be negative"},
      {"no quota", set_all(24, 0.0f), "the sets made from it would be empty"},
      {"DIXONFIX switch of 2", set_all(22, 2.0f), "its values must be exactly 0 or 1, not 2"},
      {"fuel sign 0", [](fensyn::Database& d) { d.coef(29).ints = {0}; }, "c00029 is 0: FUELSECT would be empty"},
      {"fuel sign against the totals", [](fensyn::Database& d) { d.coef(29).ints = {-1}; },
       "with the sign of c00029: FUELSECT would be empty"},
      {"no region for MREG_NRS", set_all(31, 0.0f), "MREG_NRS would be empty"},
  };
  for (const auto& [what, edit, text] : cases) {
    SCOPED_TRACE(what);
    fensyn::Database db = database();
    edit(db);
    try {
      fensyn::check(db);
      ADD_FAILURE() << "not refused";
    } catch (const fensyn::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("E-", 0), 0u);
      EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
  }
}

// --- The files ---

class FensynFiles : public fensyn_fixtures::FilesTest {};

// A statement of the wrong kind moves the numbers of every later one: the generator refuses.
TEST_F(FensynFiles, AMissingStatementShiftsTheNumbersAndIsRefused) {
  fensyn::Program p = program();
  fensyn::Row extra = p.rows[47];  // statement 48, SIZE_COMM, at the place of statement 47
  extra.ig = 47;
  p.rows[46] = extra;
  try {
    fensyn::generate(p, fensyn::invent(p, store()), dir.path());
    ADD_FAILURE() << "not refused";
  } catch (const fensyn::Error& e) {
    EXPECT_STREQ(e.what(), "E-Statement 48 (fm) is number 3, not 2");
  }
  p = program();
  p.rows[84].number = 8;  // the set formula of MREG numbered as the next one
  EXPECT_THROW(fensyn::generate(p, fensyn::invent(p, store()), dir.path()), fensyn::Error);
}

TEST_F(FensynFiles, TheTablesOfTheFilesFollowTheStatementTable) {
  const fensyn::Database db = database();
  const fensyn::Written w = fensyn::generate(program(), db, dir.path());
  const axgen::Header* igtp = w.files.header("IGTP");
  ASSERT_NE(igtp, nullptr);
  ASSERT_EQ(igtp->strings.size(), 617u);
  EXPECT_EQ(igtp->strings[9], "eq");
  EXPECT_EQ(igtp->strings[52], "fm");
  EXPECT_EQ(w.files.counts.at("numas"), 1);
  EXPECT_EQ(w.files.counts.at("numfm"), 56);
  EXPECT_EQ(w.files.counts.at("numst"), 110);
  EXPECT_EQ(w.files.counts.at("numss"), 224);
  EXPECT_EQ(w.files.counts.at("numrd"), 56);
  EXPECT_TRUE(w.files.flags.at("pgdoas"));
  EXPECT_FALSE(w.files.flags.at("pgdsim"));
  // One file line for each logical file and a log file.
  EXPECT_EQ(w.cmf, "! The synthetic FENMOR database, part one (written by fensyn).\n"
                   "file SWITCH = switch.har ;\nfile BASE = base.har ;\nlog file = syn.log ;\n");
  for (const char* f : {"fenmor.axs", "fenmor.axt", "switch.har", "base.har", "syn.cmf"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(f))) << f;
}

// The program starts on the files, reads the Command file, the auxiliary files and the data files,
// and runs the preliminary pass through every formula group, m00001 to m00194 (the LOOP of m00181
// and the late groups m00193 and m00194 among them). The description marks a Johansen simulation;
// after the preliminary pass the program begins its one pass from m00001 again and runs it through
// the whole formula pass, the five data checks of m00193 holding; the simulation's run after the
// formula pass is the test of the simulation (fensyn_simulation_run_test.cpp).
TEST_F(FensynFiles, TheProgramRunsThePreliminaryPassThroughEveryFormulaGroup) {
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({"--program", FENMOR_BINARY, dir.path()}, out, err), 0) << err.str();
  const test_support::ProgramRun r = test_support::run_program(dir.file("fenmor"), dir.path(), {"-cmf", "syn.cmf"});
  // Every assertion of the statement table (the first, four of m00012, two each of m00013 and
  // m00014, two of m00015, and those of the later stretches).
  const fensyn::Program all = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  ASSERT_EQ(all.rows.size(), 11621u);
  const auto kinds = fensyn_fixtures::kinds_between(all, 1, static_cast<std::int32_t>(all.rows.size()));
  EXPECT_NE(r.out.find("can check " + std::to_string(kinds.at("as")) + " ASSERTIONs"), std::string::npos);
  EXPECT_NE(r.out.find("(Opened, as header, existing file 'base.har'.)"), std::string::npos);
  const std::size_t prelim = r.out.find("Beginning the preliminary pass");
  const std::size_t first = r.out.find("Beginning pass number 1 of 1-pass calculation.");
  ASSERT_NE(prelim, std::string::npos);
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_LT(prelim, first);
  EXPECT_GT(r.out.find("(E-", 0), first) << "no error on the preliminary pass";
  EXPECT_EQ(r.out.find("not built yet"), std::string::npos);
  // The last groups' set formulas on the preliminary pass: CURASS holds the one flag 1.0 of
  // coefficient 995; FnG (m00183) comes last.
  const std::size_t curass = r.out.find(" Set 'CURASS'\n   [Set has size 1.]"), fng = r.out.find(" Formula for set 'FnG'");
  EXPECT_NE(curass, std::string::npos);
  EXPECT_LT(fng, first);
  // The first pass: the land-use nest's values and shares (m00177), the LOOP, the end of the formula
  // pass; the five assertions of m00193 (VDBCHK, TRDCHK, VTMCHK, CHKMKClIMP, VOSCHK) hold.
  // Then the closure, square at the set sizes fensyn works out from the data and nonsingular by
  // itself: the first step solves and the run ends 0.
  const std::size_t closure = r.out.find("[ Current closure is valid");
  ASSERT_NE(closure, std::string::npos) << r.out.substr(first);
  EXPECT_EQ(r.out.find("(E-"), std::string::npos) << r.out.substr(closure);
  EXPECT_NE(r.out.find("(Cumulative solution obtained.)", closure), std::string::npos) << r.out.substr(closure);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(" Formula for 'CS_CETLND_S1'", first), std::string::npos);
  // The five data checks' coefficients are worked out; on the simulation's pass their assertions
  // have the do-flag "n" and are not echoed.
  std::size_t at = first;
  for (const char* check : {"VDBCHK", "TRDCHK", "VTMCHK", "CHKMKClIMP", "VOSCHK"}) {
    at = r.out.find(std::string(" Formula for '") + check + "'", at);
    ASSERT_NE(at, std::string::npos) << check;
  }
  EXPECT_EQ(r.out.find("does not hold"), std::string::npos);
  EXPECT_LT(at, closure);
  // The groups ran: the echo of the last set formula of m00009, the mapping of m00010.
  EXPECT_NE(r.out.find(" Formula for set 'MREG_NRS'"), std::string::npos);
  EXPECT_NE(r.out.find(" Membership function from "), std::string::npos);
  // The set formulas on the invented data: c00007 = 1 puts every region in MREG and none in GREG;
  // RCOMM is 0 on this pass, so RES_COMM and ACTS_AGRI are empty and NRES_COMM is all of COMM;
  // c00009 is positive on both subproduct candidates (the nest tree nests them); VWOU is positive for every
  // commodity, so Rnwcomm (m00017) is all of set 101.
  const std::pair<const char*, int> sizes[] = {{"GREG", 0},     {"MREG", 3},      {"RES_COMM", 0},
                                               {"NRES_COMM", 3}, {"ACTS_AGRI", 0}, {"SUBPR_COMM1", 2},
                                               {"Rnwcomm", 3}};
  for (const auto& [set, size] : sizes)
    EXPECT_NE(r.out.find(std::string(" Set '") + set + "'\n   [Set has size " + std::to_string(size) + ".]"),
              std::string::npos)
        << set;
}

// The long name of header h of a header array file: the 70 characters after the blanks, the type and
// the storage of the record that follows the header's name, trailing blanks dropped.
std::string long_name(const std::string& file, std::string_view h) {
  const std::vector<har_test::Framed> recs = har_test::header_records(file_bytes(file), h);
  if (recs.size() < 2 || recs[1].len < 80) return "(no header " + std::string(h) + ")";
  std::string name(reinterpret_cast<const char*>(recs[1].content.data()) + 10, 70);
  return name.erase(name.find_last_not_of(' ') + 1);
}

// The updated data files hold every header of the data files under its own long name (before, the
// READs carried none and the program wrote each header under its coefficient's label instead). A
// coefficient read under several headers (the READs left over read one coefficient again, C186 to
// O186) has the same values under each on the data files, so the updated files, which write every such
// header with the one coefficient's values at the end of the run, give each its own values too.
TEST_F(FensynFiles, TheUpdatedFilesKeepEachHeaderUnderItsLongNameTheCopiesOfOneCoefficientAlike) {
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({"--program", FENMOR_BINARY, dir.path()}, out, err), 0) << err.str();
  const test_support::ProgramRun r = test_support::run_program(dir.file("fenmor"), dir.path(), {"-cmf", "syn.cmf"});
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  const auto values = [](const axgen::Header& h) { return std::make_pair(h.ints, h.reals); };
  std::size_t copies = 0;
  for (const std::string f : {"switch", "base"}) {
    SCOPED_TRACE(f);
    std::map<std::string, const axgen::Header*> updated;
    const std::vector<axgen::Header> before = fensyn::read_har(dir.file(f + ".har"));
    const std::vector<axgen::Header> after = fensyn::read_har(dir.file(f + "_upd.har"));
    for (const axgen::Header& h : after) updated[h.name] = &h;
    std::map<std::string, const axgen::Header*> first_of;  // the first header under each long name
    for (const axgen::Header& h : before) {
      const auto u = updated.find(h.name);
      ASSERT_NE(u, updated.end()) << h.name;
      const std::string name = long_name(dir.file(f + ".har"), h.name);
      EXPECT_EQ(long_name(dir.file(f + "_upd.har"), h.name), name) << h.name;
      const auto [first, fresh] = first_of.try_emplace(name, &h);
      if (fresh) continue;
      ++copies;
      EXPECT_EQ(values(h), values(*first->second)) << h.name << " " << first->second->name;
      EXPECT_EQ(values(*u->second), values(*updated.at(first->second->name))) << h.name << " " << first->second->name;
    }
  }
  EXPECT_GT(copies, 0u);
}

// A folder of the user's that holds files of the names fensyn writes is refused with nothing written;
// one fensyn wrote into before (its mark) is written again.
TEST(FensynProgram, RefusesAFolderOfTheUsersFiles) {
  const ScratchDir scratch;
  const std::string d = scratch.file("db");
  std::filesystem::create_directories(d);
  make_file(d + "/base.har", "my own data\n");
  make_file(d + "/syn.cmf", "! my closure\n");
  make_file(d + "/notes.txt", "notes\n");
  std::ostringstream out, err;
  EXPECT_EQ(fensyn::run({"--scale", "1", d}, out, err), 1);
  EXPECT_EQ(err.str(), "E-\"" + d + "\" holds files that fensyn did not write (base.har, syn.cmf): nothing written; move them away or name another folder\n");
  EXPECT_EQ(file_bytes(d + "/base.har"), "my own data\n");
  EXPECT_EQ(file_bytes(d + "/syn.cmf"), "! my closure\n");
  EXPECT_FALSE(std::filesystem::exists(d + "/fenmor.axs"));
  EXPECT_FALSE(std::filesystem::exists(d + "/.fensyn"));
  // A folder of other files only is written into, and again.
  std::filesystem::remove(d + "/base.har");
  std::filesystem::remove(d + "/syn.cmf");
  for (int k = 0; k < 2; ++k) {
    err.str("");
    EXPECT_EQ(fensyn::run({"--scale", "1", d}, out, err), 0) << err.str();
  }
  EXPECT_EQ(file_bytes(d + "/notes.txt"), "notes\n");
}

// A folder that cannot be made is named with the reason: a file in its place or above it. Before, the
// line named the first file fensyn tried to write inside it (".fensyn.PID.tmp"), and for a parent that
// cannot be written said "No such file or directory".
TEST(FensynProgram, AFolderThatCannotBeMadeIsNamed) {
  const ScratchDir scratch;
  make_file(scratch.file("f"), "mine\n");
  for (const std::string& d : {scratch.file("f"), scratch.file("f/db")}) {
    std::ostringstream out, err;
    EXPECT_EQ(fensyn::run({"--scale", "1", d}, out, err), 1);
    EXPECT_EQ(err.str(), "E-Unable to make the folder \"" + d + "\": Not a directory\n");
  }
  EXPECT_EQ(file_bytes(scratch.file("f")), "mine\n");
}

// The program is placed into the folder; one that is not there is found before anything is written,
// and the folder's own program given again (a run into the same folder) stays as it is.
TEST(FensynProgram, PlacesTheProgramAndKeepsTheFoldersOwn) {
  const ScratchDir scratch;
  const std::string d = scratch.file("db"), program = scratch.file("program");
  make_file(program, "a program\n");
  std::ostringstream out, err;
  EXPECT_EQ(fensyn::run({"--program", scratch.file("none"), d}, out, err), 1);
  EXPECT_EQ(err.str(), "E-No program file \"" + scratch.file("none") + "\" to place in \"" + d + "\" (--program)\n");
  EXPECT_FALSE(std::filesystem::exists(d)) << "nothing is written";
  for (const std::string& given : {program, d + "/fenmor", d + "/../db/fenmor"}) {
    err.str("");
    EXPECT_EQ(fensyn::run({"--program", given, d}, out, err), 0) << given << ": " << err.str();
    EXPECT_EQ(file_bytes(d + "/fenmor"), "a program\n") << given;
    EXPECT_TRUE(std::filesystem::exists(d + "/syn.cmf")) << given;
  }
}

// fensyn run in a child process after prepare(), which sets what the child needs (a limit) and
// returns false when it cannot (status 99): what the run wrote to its error stream goes to err_file.
// Its wait status into status; false when it did not end (the test has failed then). The runs of a
// test that forks are all made in children: a run starts OpenMP's threads, and a process with
// threads is not forked (tests/support/child_process.hpp).
bool fensyn_in_child(const std::vector<std::string>& args, const std::function<bool()>& prepare,
                     const std::string& err_file, int& status) {
  const pid_t pid = test_support::fork_single_threaded();
  if (pid < 0) return false;
  if (pid == 0) {
    if (!prepare()) ::_exit(99);
    std::ostringstream out, err;
    const int rc = fensyn::run(args, out, err);
    std::ofstream(err_file) << err.str();
    ::_exit(rc);
  }
  return test_support::wait_child(pid, status, test_support::run_limit(), "fensyn");
}

#if !defined(__SANITIZE_ADDRESS__)
// A database too large for the memory the system gives ends with an E- line and status 1, not an
// abort. Run in a child under an address-space limit some 100 MB above what it maps already (the
// matching's foreseen pattern takes some 300 MB at scale 3).
TEST(FensynProgram, OutOfMemoryEndsWithALineNotAnAbort) {
  ScratchDir dir;
  const std::string err_file = dir.file("err.txt");
  const auto limited = [] {
    std::ifstream status("/proc/self/status");
    long mapped_kb = 0;
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmSize:", 0) == 0) mapped_kb = std::stol(line.substr(7));
    const rlim_t limit = static_cast<rlim_t>(mapped_kb + 100'000) * 1024;
    rlimit space{limit, limit};
    return mapped_kb != 0 && ::setrlimit(RLIMIT_AS, &space) == 0;
  };
  int status = 0;
  ASSERT_TRUE(fensyn_in_child({"--match-closure", "--scale", "3", dir.file("out")}, limited, err_file, status));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 99) GTEST_SKIP() << "no address-space limit here";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(err_file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "E-Out of memory: fensyn needs more memory than the system gives it (a smaller --scale needs less)\n");
}
#endif

// The files of a folder, name by name, with what each holds.
std::map<std::string, std::string> folder_files(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

// A program that cannot be placed (copied onto another device and cut there by the file-size limit,
// as a full device cuts it) leaves the folder's earlier program as it was, with one line that gives the
// system's reason. The earlier program was removed before the copy, and a full device was said to be
// an input/output error. Needs /dev/shm on a device of its own, writable.
TEST(FensynProgram, AProgramThatCannotBePlacedLeavesTheEarlierOne) {
  struct stat binary {}, shm {};
  if (::stat(FENMOR_BINARY, &binary) != 0 || ::stat("/dev/shm", &shm) != 0 || binary.st_dev == shm.st_dev)
    GTEST_SKIP() << "no other device to copy the program onto";
  char made[] = "/dev/shm/fenmor_test_XXXXXX";
  if (::mkdtemp(made) == nullptr) GTEST_SKIP() << "/dev/shm takes no folder";
  const std::string out_dir = std::string(made) + "/db", err_file = std::string(made) + "/err.txt";
  int status = 0;
  ASSERT_TRUE(fensyn_in_child({"--program", FENMOR_BINARY, out_dir}, [] { return true; }, err_file, status));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << file_bytes(err_file);
  const std::string earlier = file_bytes(out_dir + "/fenmor");
  ASSERT_FALSE(earlier.empty());
  const auto limited = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = 8 << 20;  // more than every file of the database, less than the program
    rlimit size{limit, limit};
    return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
  };
  ASSERT_TRUE(fensyn_in_child({"--program", FENMOR_BINARY, out_dir}, limited, err_file, status));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 99) << "no file-size limit here";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(file_bytes(err_file), std::string("E-Unable to place \"") + FENMOR_BINARY + "\" as \"" + out_dir +
                                      "/fenmor\": File too large\n");
  EXPECT_TRUE(file_bytes(out_dir + "/fenmor") == earlier) << "the earlier program was lost";
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(out_dir))
    if (e.path().extension() == ".tmp") left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>());
  std::error_code ec;
  std::filesystem::remove_all(made, ec);
}

// A file-size limit below a file's size ends with an E- line naming the file and status 1, not with
// the process killed by the limit's signal and no word; and it leaves no part of a file: an empty
// folder is left with none of the files (only the mark that fensyn writes there), a database written
// before stays as it was, byte for byte. Run in a child under the limit (1024: "ulimit -f 1").
TEST(FensynProgram, FileSizeLimitEndsWithALineAndLeavesTheFilesAsTheyWere) {
  struct Case {
    long limit;
    bool written_before;
  };
  for (const Case c : {Case{1024, false}, Case{1024, true}, Case{20'000, false}, Case{20'000, true}}) {
    SCOPED_TRACE(std::to_string(c.limit) + (c.written_before ? ", a database there" : ", an empty folder"));
    ScratchDir dir;
    const std::string err_file = dir.file("err.txt"), out_dir = dir.file("out");
    int status = 0;
    if (c.written_before) {
      ASSERT_TRUE(fensyn_in_child({"--scale", "1", out_dir}, [] { return true; }, err_file, status));
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << file_bytes(err_file);
    }
    const std::map<std::string, std::string> before = folder_files(out_dir);
    const auto limited = [&] {
      std::signal(SIGXFSZ, SIG_DFL);
      rlimit size{static_cast<rlim_t>(c.limit), static_cast<rlim_t>(c.limit)};
      return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
    };
    ASSERT_TRUE(fensyn_in_child({"--scale", "1", out_dir}, limited, err_file, status));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_NE(WEXITSTATUS(status), 99) << "no file-size limit here";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err_file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("E-Unable to ", 0), 0u) << text;
    EXPECT_NE(text.find(out_dir + "/fenmor.axs"), std::string::npos) << text;
    EXPECT_NE(text.find("File too large"), std::string::npos) << text;
    std::map<std::string, std::string> after = folder_files(out_dir);
    if (!c.written_before) {
      EXPECT_EQ(after.count(".fensyn"), 1u);
      after.erase(".fensyn");
    }
    EXPECT_TRUE(after == before) << [&] {
      std::string names;
      for (const auto& [name, bytes] : after) names += " " + name + " (" + std::to_string(bytes.size()) + ")";
      return names;
    }();
  }
}

// The files of a run take their names all or none: a rename that fails part-way gives the names
// taken before it their earlier files back and removes a new file whose name had none, and says which
// files are new when those cannot be put back. Staged: a.axs, b.har (no earlier file) and c.cmf.
TEST(FensynProgram, AFailedRenameLeavesTheEarlierFilesOrNamesTheNewOnes) {
  namespace fs = std::filesystem;
  const std::vector<std::string> names = {"a.axs", "b.har", "c.cmf"};
  struct Case {
    std::set<int> failing;  // the calls of rename that fail, from 1
    std::map<std::string, std::string> after;
    std::string message_end;
  };
  const std::map<std::string, std::string> earlier = {{"a.axs", "old a"}, {"c.cmf", "old c"}};
  const std::map<std::string, std::string> fresh = {{"a.axs", "new a"}, {"b.har", "new b"}, {"c.cmf", "new c"}};
  const Case cases[] = {
      {{1}, earlier, "a.axs\": Input/output error; every file is as it was"},
      {{2}, earlier, "b.har\": Input/output error; every file is as it was"},
      {{3}, earlier, "c.cmf\": Input/output error; every file is as it was"},
      // The third fails, then putting back the first's earlier file (the fourth call): b is removed.
      {{3, 4}, {{"a.axs", "new a"}, {"c.cmf", "old c"}}, "; these are of this run, the others as they were: "},
      {{}, fresh, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing.empty() ? 0 : *c.failing.begin());
    const ScratchDir scratch;
    // The staging folder beside the folder, so that the folder holds the named files alone.
    const fs::path dir = scratch.file("db"), staging = scratch.file("staging");
    fs::create_directories(dir);
    fs::create_directories(staging);
    for (const auto& [name, bytes] : earlier) make_file((dir / name).string(), bytes);
    for (const auto& [name, bytes] : fresh) make_file((staging / name).string(), bytes);
    int calls = 0;
    const fensyn::Rename rename = [&](const fs::path& from, const fs::path& to, std::error_code& ec) {
      if (c.failing.count(++calls) != 0) ec = std::make_error_code(std::errc::io_error);
      else fs::rename(from, to, ec);
    };
    std::string message;
    try {
      fensyn::name_files(staging, dir, names, rename);
    } catch (const fensyn::Error& e) {
      message = e.what();
    }
    EXPECT_TRUE(folder_files(dir.string()) == c.after);
    if (c.message_end.empty()) {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_EQ(message.rfind("E-Unable to write \"" + dir.string() + "/", 0), 0u) << message;
      EXPECT_NE(message.find(c.message_end), std::string::npos) << message;
    }
    if (c.failing == std::set<int>{3, 4}) {
      EXPECT_TRUE(message.ends_with((dir / "a.axs").string())) << message;
    }
  }
}

// The folder a killed fensyn left (".fensyn.PID.tmp" of a process that is gone) goes at the next
// run into the folder; one of a process that exists, and anything else of the name, stays.
TEST(FensynProgram, ALaterRunRemovesTheFolderOfAKilledOne) {
  namespace fs = std::filesystem;
  const long gone = test_support::no_process_id;
  const ScratchDir scratch;
  const std::string d = scratch.file("db");
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({"--scale", "1", d}, out, err), 0) << err.str();
  const std::string dead = d + "/.fensyn." + std::to_string(gone) + ".tmp";
  const std::string living = d + "/.fensyn." + std::to_string(::getppid()) + ".tmp";
  const std::string other = d + "/.fensyn.x1.tmp";
  for (const std::string& f : {dead, living, other}) {
    fs::create_directories(f);
    make_file(f + "/fenmor.axs", "cut short");
  }
  ASSERT_EQ(fensyn::run({"--scale", "1", d}, out, err), 0) << err.str();
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(living + "/fenmor.axs"));
  EXPECT_TRUE(fs::exists(other + "/fenmor.axs"));
}

// A second fensyn into a folder another fensyn is writing (its mark locked) is refused before it writes
// anything; once the lock is let go the folder is written again.
TEST(FensynProgram, ASecondRunIntoAFolderBeingWrittenIsRefused) {
  const ScratchDir scratch;
  const std::string d = scratch.file("db");
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({"--scale", "1", d}, out, err), 0) << err.str();
  const std::string base = file_bytes(d + "/base.har");
  const int fd = ::open((d + "/.fensyn").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  err.str("");
  EXPECT_EQ(fensyn::run({"--scale", "2", d}, out, err), 1);
  EXPECT_EQ(err.str(), "E-Another fensyn is writing into \"" + d + "\": nothing written; wait for it to end or name another folder\n");
  EXPECT_EQ(file_bytes(d + "/base.har"), base);
  ::close(fd);
  err.str("");
  EXPECT_EQ(fensyn::run({"--scale", "2", d}, out, err), 0) << err.str();
  EXPECT_NE(file_bytes(d + "/base.har"), base);
  EXPECT_EQ(file_bytes(d + "/.fensyn"), "written by fensyn\n");
}

// A repair of a Command file in a folder that a fensyn is writing (its mark locked) is refused before
// it reads anything, and the file stays as it was: the database's new Command file would be lost to
// one repaired from the earlier Equations file. Two repairs there exclude each other likewise.
TEST(FensynProgram, ARepairInAFolderBeingWrittenIsRefused) {
  const ScratchDir scratch;
  const std::string d = scratch.file("db");
  std::filesystem::create_directories(d);
  make_file(d + "/.fensyn", "written by fensyn\n");
  make_file(d + "/syn.cmf", "file BASE = base.har ;\nexogenous v1 ;\nrest endogenous ;\n");
  const std::string cmf = file_bytes(d + "/syn.cmf");
  const int fd = ::open((d + "/.fensyn").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::ostringstream out, err;
  EXPECT_EQ(fensyn::run({"--repair-closure", d + "/syn.eq4", d + "/syn.cmf"}, out, err), 1);
  EXPECT_EQ(err.str(), "E-Another fensyn is writing into \"" + d + "\": the Command file is left as it was; wait for it to end\n");
  EXPECT_EQ(file_bytes(d + "/syn.cmf"), cmf);
  ::close(fd);
  // Let go, the repair goes on to read the Equations file (none here).
  err.str("");
  EXPECT_EQ(fensyn::run({"--repair-closure", d + "/syn.eq4", d + "/syn.cmf"}, out, err), 1);
  EXPECT_EQ(err.str().find("E-Another fensyn"), std::string::npos) << err.str();
  EXPECT_EQ(file_bytes(d + "/syn.cmf"), cmf);
}

// A report that cannot be written (standard output on a full device) makes a run that wrote its files
// end with status 1 and a line on standard error, not as a success; the files are written.
TEST(FensynProgram, AReportThatCannotBeWrittenIsAFailure) {
  fensyn_fixtures::RefusingStream out;
  std::ostringstream err;
  const ScratchDir scratch;
  const std::string d = scratch.file("db");
  EXPECT_EQ(fensyn::run({"--scale", "1", d}, out, err), 1);
  EXPECT_EQ(err.str(), "E-Unable to write fensyn's report to standard output\n");
  EXPECT_TRUE(std::filesystem::exists(d + "/syn.cmf"));
}

// The README's command lines of the databases that were the default before (X's, candidate C's and the
// earlier default's) are the fixtures' option lists that the cases measured on them take, word for word,
// and each names every data lever the defaults have moved, so that a later default leaves the line
// writing the same database.
TEST(FensynProgram, TheReadmesEarlierDefaultsAreTheFixturesAndNameEveryLever) {
  const std::string readme = file_bytes(std::string(FENMOR_SOURCE_DIR) + "/tools/fensyn/README.md");
  std::vector<std::vector<std::string>> lines;
  const std::string opening = "```\nfensyn --marginless-services", name = "```\nfensyn";
  for (std::size_t at = readme.find(opening); at != std::string::npos; at = readme.find(opening, at + 1)) {
    const std::size_t end = readme.find(" OUTDIR\n```", at);
    ASSERT_NE(end, std::string::npos);
    std::istringstream words(readme.substr(at + name.size(), end - at - name.size()));
    lines.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
  }
  EXPECT_EQ(lines, (std::vector<std::vector<std::string>>{fensyn_fixtures::kX, fensyn_fixtures::kCandidateC,
                                                           fensyn_fixtures::kEarlierDefault}));
  const std::vector<std::vector<std::string>> levers = {
      {"--marginless-services"}, {"--household-margins"}, {"--government-margin"}, {"--firms-margin"},
      {"--twice-transport", "--nine-region-transport"}, {"--unweighted-transport", "--transport-weights"},
      {"--household-pair"}, {"--government-substitution-eighths"}, {"--margin-substitution-eighths"},
      {"--domestic-substitution-eighths"}, {"--unbalanced-profits"}};
  for (const std::vector<std::string>& line : lines)
    for (const std::vector<std::string>& lever : levers)
      EXPECT_EQ(std::count_if(line.begin(), line.end(),
                              [&](const std::string& w) { return std::find(lever.begin(), lever.end(), w) != lever.end(); }),
                1)
          << lever.front() << " in " << line[1];
}

// The default database is the balance named in full (--carried-freed-loss --profit-purchases-tenths 10
// --loss-capital-tenths 3), file for file and byte for byte, and X's command line writes what
// --unbalanced-profits alone writes; the two databases differ in their data (base.har) and in E_qpms's
// record, which the auxiliary files hold (qpms = qpm on the balanced accounts, bres on X's).
TEST(FensynProgram, TheDefaultIsTheNamedBalanceAndTheLeverWritesX) {
  const ScratchDir scratch;
  const auto write = [&](const std::string& name, std::vector<std::string> args) {
    args.insert(args.end(), {"--scale", "2", scratch.file(name)});
    std::ostringstream out, err;
    EXPECT_EQ(fensyn::run(args, out, err), 0) << name << ": " << err.str();
  };
  write("default", {});
  write("named", {"--carried-freed-loss", "--profit-purchases-tenths", "10", "--loss-capital-tenths", "3"});
  write("lever", {"--unbalanced-profits"});
  write("x", fensyn_fixtures::kX);
  for (const char* f : {"fenmor.axs", "fenmor.axt", "switch.har", "base.har", "maps.har", "shocks.har", "syn.cmf"}) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(file_bytes(scratch.file("named") + "/" + f) == file_bytes(scratch.file("default") + "/" + f));
    EXPECT_TRUE(file_bytes(scratch.file("x") + "/" + f) == file_bytes(scratch.file("lever") + "/" + f));
    EXPECT_EQ(file_bytes(scratch.file("x") + "/" + f) == file_bytes(scratch.file("default") + "/" + f),
              std::string(f) != "base.har" && std::string(f) != "fenmor.axs" && std::string(f) != "fenmor.axt");
  }
  // Among the auxiliary table's differences, E_p_EMISSCQ_T's quota total v374: on the balanced accounts
  // a change with one level for every component, 100 (VCLV -1, the number in VCLC); on X's a percentage
  // change without a level, as X wrote it.
  for (const auto& [name, kind, level, text] :
       {std::tuple{"default", "c", -1, "100"}, std::tuple{"x", "p", 0, ""}}) {
    SCOPED_TRACE(name);
    std::map<std::string, const axgen::Header*> table;
    const std::vector<axgen::Header> axt = fensyn::read_har(scratch.file(name) + "/fenmor.axt");
    for (const axgen::Header& h : axt) table[h.name] = &h;
    ASSERT_TRUE(table.count("VCNM") && table.count("VCTP") && table.count("VCLV") && table.count("VCLC"));
    const std::vector<std::string>& names = table["VCNM"]->strings;
    const auto at = static_cast<std::size_t>(
        std::find_if(names.begin(), names.end(), [](const std::string& n) { return n.substr(0, n.find(' ')) == "v374"; }) - names.begin());
    ASSERT_LT(at, names.size());
    std::string kinds;
    for (const std::string& k : table["VCTP"]->strings) kinds += k;
    ASSERT_LT(at, kinds.size());
    EXPECT_EQ(kinds[at], *kind);
    EXPECT_EQ(table["VCLV"]->ints.at(at), level);
    std::string constant = table["VCLC"]->strings.at(at);
    constant.erase(constant.find_last_not_of(' ') + 1);
    EXPECT_EQ(constant, text);
  }
}

TEST(FensynProgram, UsageAndMissingTables) {
  std::ostringstream out, err;
  EXPECT_EQ(fensyn::run({}, out, err), 1);
  EXPECT_EQ(err.str(),
            "E-Usage: fensyn [--tables DIR] [--program FENMOR] [--sectors N] [--scale N] [--regions N] [--commodities N] [--sizes LOG ...] [--varied] [--route-margin] [--two-margins] [--extra-statements] "
            "[--count-closure] [--block-closure] [--match-closure] [--shares] [--standard-emissions] [--make-supply] [--standard-closure] [--pinned-tariff | --unpinned-tariff] [--every-pinned-tariff | --c1-pinned-tariff] [--pair-government-imports] [--whole-route-terms | --first-route-terms] [--margin-column route|price|exports|imports] [--unbalanced-profits] [--paid-margins] [--zero-profit] [--zero-profit-by-output] [--zero-profit-by-purchases] [--carried-freed-loss] [--profit-purchases-tenths K] [--loss-capital-tenths K] [--income-share] [--food-quantity-shares] [--household-purchases] [--make-record] [--invented-transport] [--nine-region-transport | --twice-transport] [--even-emissions] [--varied-gas-emissions] [--even-user-emissions] [--heavier-user-emissions] [--make-price] [--walras-records] [--invented-labour] [--second-kind-nests] [--top-elasticity-near-one] [--households-price-index] [--transport-weights LEAD/CYCLE | --unweighted-transport] [--household-margins K] [--government-margin K] [--firms-margin K] [--pair-households K] [--marginless-services K] [--household-pair K] [--household-pair-margins K] [--government-fuels K] [--government-substitution K] [--government-substitution-eighths K] [--government-emissions K] [--margin-substitution-eighths K] [--domestic-substitution-eighths K] [--top-elasticity-tenths K] OUTDIR | fensyn --check-options [database options...] | fensyn --check-closure EQFILE [CMF] | fensyn --repair-closure EQFILE CMF [--one-numeraire] [--hold NAME[:LIST] ...]\n");
  // An option missing its value, an unknown one, a word such as "-h" or an empty name is refused rather
  // than taken for the folder.
  const std::string usage = err.str();
  // The README's synopsis is the database form of the usage, option for option.
  {
    std::string readme = file_bytes(std::string(FENMOR_SOURCE_DIR) + "/tools/fensyn/README.md");
    const std::size_t from = readme.find("`fensyn [--tables"), to = readme.find(" OUTDIR`", from);
    ASSERT_NE(to, std::string::npos);
    std::string synopsis = readme.substr(from + 1, to - from - 1);
    std::replace(synopsis.begin(), synopsis.end(), '\n', ' ');
    EXPECT_EQ(synopsis, usage.substr(std::string("E-Usage: ").size(), usage.find(" OUTDIR") - std::string("E-Usage: ").size()));
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--scale"}, {"out", "--sectors"}, {"--scale", "2", "--program"}, {"--colour", "out"},
        {"-h"}, {"--varied", "-"}, {""}, {"--hold", "v272", "out"}, {"--repair-closure", "syn.eq4", "syn.cmf", "--hold"}}) {
    err.str("");
    EXPECT_EQ(fensyn::run(args, out, err), 1) << args.back();
    EXPECT_EQ(err.str(), usage) << args.back();
  }
  err.str("");
  EXPECT_EQ(fensyn::run({"--tables", "/no/such/dir", "out"}, out, err), 1);
  EXPECT_EQ(err.str(), "E-Unable to open \"/no/such/dir/model/formulas/set_statements.txt\"\n");
}

}  // namespace

// The pinned import markets' tariff rule (the default closure, --pinned-tariff and --every-pinned-tariff
// by name) against the role closure without it (--unpinned-tariff) at six regions and six commodities
// (c3 the margin, c4 and c5 its pair): every domestic price free, E_tgdB's part v299 held but at the
// margin, the pair's import tax free in every region (E_tgmB's part v272 held there), the imports of c1,
// c2 and c6 into each region cleared by the tariff of the flow held from the region before
// (tms(c1,r6,r1), tms(c1,r1,r2), ...), v272 held at them, c4's held flow from r6 into r1 cleared by its
// own tariff tms(c4,r6,r1), tx held whole, and the margins' world price pt the one numeraire: the world
// price level pgdpwrld free. Nothing else moves. With --c1-pinned-tariff (the default up to main
// 7dad4df0) c1's markets alone are cleared by their tariff, and of the pair's export taxes in the last
// region c4's is free in place of its route's tariff. With --pair-government-imports c4's import market in
// r1 is cleared by the government's imports: v272(c4,r1) free and the import tax tm(c4,r1) held in its
// place, nothing else moved.
TEST(FensynProgram, ThePinnedImportMarketsTariffRule) {
  const ScratchDir scratch;
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({"--scale", "2", "--unpinned-tariff", scratch.file("main")}, out, err), 0) << err.str();
  ASSERT_EQ(fensyn::run({"--scale", "2", scratch.file("pinned")}, out, err), 0) << err.str();
  ASSERT_EQ(fensyn::run({"--scale", "2", "--pinned-tariff", scratch.file("named")}, out, err), 0) << err.str();
  ASSERT_EQ(fensyn::run({"--scale", "2", "--every-pinned-tariff", scratch.file("every")}, out, err), 0) << err.str();
  ASSERT_EQ(fensyn::run({"--scale", "2", "--c1-pinned-tariff", scratch.file("c1")}, out, err), 0) << err.str();
  EXPECT_EQ(file_bytes(scratch.file("named") + "/syn.cmf"), file_bytes(scratch.file("pinned") + "/syn.cmf"));
  EXPECT_EQ(file_bytes(scratch.file("every") + "/syn.cmf"), file_bytes(scratch.file("pinned") + "/syn.cmf"));
  const auto exogenous = [](const std::string& cmf) {
    std::map<std::string, std::string> held;  // variable: its components ("" whole)
    std::istringstream in(cmf);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("exogenous ") && line.ends_with(" ;")) {
        const std::string body = line.substr(10, line.size() - 12);
        const std::size_t space = body.find(' ');
        if (space != std::string::npos && body.find_first_of("0123456789", space) == space + 1)
          held[body.substr(0, space)] = body.substr(space + 1);
        else
          held[body] = "";
      }
    return held;
  };
  std::map<std::string, std::string> main = exogenous(file_bytes(scratch.file("main") + "/syn.cmf"));
  const std::map<std::string, std::string> pinned = exogenous(file_bytes(scratch.file("pinned") + "/syn.cmf"));
  ASSERT_TRUE(main.contains("pds") && main.contains("tx") && main.contains("tm") && main.contains("tms"));
  ASSERT_TRUE(main.contains("pgdpwrld") && main.contains("pt"));
  EXPECT_FALSE(main.contains("v272") || main.contains("v299"));
  main.erase("pds");
  main.erase("pgdpwrld");
  const std::string tx = main["tx"];  // held whole by the default rule
  main["tx"] = "1-33 35-36";
  main["tm"] = "1-3 6-9 12-15 18-21 24-27 30-33 36";
  main["tms"] = "1-30 32-36 38-78 80-120 122-162 164-204 206-216";
  main["v272"] = "1 4-5 7 10-11 13 16-17 19 22-23 25 28-29 31 34-35";
  main["v299"] = "1-2 4-8 10-14 16-20 22-26 28-32 34-36";
  EXPECT_EQ(exogenous(file_bytes(scratch.file("c1") + "/syn.cmf")), main);
  main["tx"] = tx;
  main["tms"] = "1-30 33 35 39-41 43-78 81-83 85-120 123-125 127-162 165-167 169-204 207-209 211-216";
  main["v272"] = main["v299"];
  EXPECT_EQ(pinned, main);
  // --margin-column moves the column that takes up the world's margin market: "price" holds the world's
  // price level pgdpwrld and frees pt (the route tariff still the column), "imports" frees the import
  // tax of the heaviest import market outside the pair (c6 into r1) and "exports" the export tax of the
  // heaviest exports (c4 from r1), each in place of c4's route tariff tms(c4,r6,r1), held again.
  const std::vector<std::pair<std::string, std::function<void(std::map<std::string, std::string>&)>>> kinds = {
      {"route", [](std::map<std::string, std::string>&) {}},
      {"price", [](std::map<std::string, std::string>& m) { m.erase("pt"), m["pgdpwrld"] = ""; }},
      {"imports", [](std::map<std::string, std::string>& m) {
         m["tm"] = "1-3 7-9 12-15 18-21 24-27 30-33 36";
         m["tms"] = "1-30 33-35 39-41 43-78 81-83 85-120 123-125 127-162 165-167 169-204 207-209 211-216";
       }},
      {"exports", [](std::map<std::string, std::string>& m) {
         m["tx"] = "1-3 5-36";
         m["tms"] = "1-30 33-35 39-41 43-78 81-83 85-120 123-125 127-162 165-167 169-204 207-209 211-216";
       }},
  };
  for (const auto& [kind, edit] : kinds) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(fensyn::run({"--scale", "2", "--margin-column", kind, scratch.file(kind)}, out, err), 0) << err.str();
    std::map<std::string, std::string> want = pinned;
    edit(want);
    EXPECT_EQ(exogenous(file_bytes(scratch.file(kind) + "/syn.cmf")), want);
  }
  ASSERT_EQ(fensyn::run({"--scale", "2", "--pair-government-imports", scratch.file("pair")}, out, err), 0) << err.str();
  main["tm"] = "1-4 6-9 12-15 18-21 24-27 30-33 36";
  main["v272"] = "1-2 5-8 10-14 16-20 22-26 28-32 34-36";
  EXPECT_EQ(exogenous(file_bytes(scratch.file("pair") + "/syn.cmf")), main);
  // The route pairs' terms by default: --first-route-terms frees v393 at c1 from the first three sources
  // of each destination and holds v398 whole, nothing else moved; --whole-route-terms names the default.
  ASSERT_EQ(fensyn::run({"--scale", "2", "--first-route-terms", scratch.file("first")}, out, err), 0) << err.str();
  ASSERT_EQ(fensyn::run({"--scale", "2", "--whole-route-terms", scratch.file("whole")}, out, err), 0) << err.str();
  EXPECT_EQ(file_bytes(scratch.file("whole") + "/syn.cmf"), file_bytes(scratch.file("pinned") + "/syn.cmf"));
  std::map<std::string, std::string> first = exogenous(file_bytes(scratch.file("first") + "/syn.cmf"));
  EXPECT_EQ(pinned.at("v393"), "");
  EXPECT_EQ(pinned.at("v398"), "4-6 10-12 16-18 22-24 28-30 34-36");
  EXPECT_EQ(first.at("v398"), "");
  EXPECT_EQ(first.at("v393"), "2-6 8-12 14-36 38-42 44-48 50-72 74-78 80-84 86-108 110-114 116-120 122-144 146-150 152-156 158-180 182-186 188-192 194-216");
  first["v393"] = "";
  first["v398"] = pinned.at("v398");
  EXPECT_EQ(first, pinned);
  // Where the margin is the last commodity (scale 1) the prices are free already and the rule does not act.
  ASSERT_EQ(fensyn::run({"--scale", "1", "--unpinned-tariff", scratch.file("one")}, out, err), 0) << err.str();
  ASSERT_EQ(fensyn::run({"--scale", "1", scratch.file("one-pinned")}, out, err), 0) << err.str();
  ASSERT_EQ(fensyn::run({"--scale", "1", "--c1-pinned-tariff", scratch.file("one-c1")}, out, err), 0) << err.str();
  EXPECT_EQ(file_bytes(scratch.file("one-pinned") + "/syn.cmf"), file_bytes(scratch.file("one") + "/syn.cmf"));
  EXPECT_EQ(file_bytes(scratch.file("one-c1") + "/syn.cmf"), file_bytes(scratch.file("one") + "/syn.cmf"));
  ASSERT_EQ(fensyn::run({"--scale", "1", "--pair-government-imports", scratch.file("one-pair")}, out, err), 0) << err.str();
  EXPECT_EQ(file_bytes(scratch.file("one-pair") + "/syn.cmf"), file_bytes(scratch.file("one") + "/syn.cmf"));
}
