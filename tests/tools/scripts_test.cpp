// The logic of the shell scripts, run by sh on small inputs: the slow cases that shuffle-tests --fast
// leaves out, read from set() lists over one or several lines, its stop on a tree without tests, and
// the build progress scripts/run prints from ninja's lines and its placing of the build's program as
// ./fenmor; the table scripts/shocks prints at scale 1;
// step_bench.py placing the program it times beside the build's, not over it, taking again only its own
// prepared folders and saving the left-hand side in them; the output folders that
// scripts/condition, scripts/shocks and step_bench.py make, empty or refuse; scripts/mutate-inputs --warn
// on a Command file whose flipped byte is no text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "har/variable_records.hpp"
#include "tests/har/model_files.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// Writes an executable shell script at path (its folders made), "#!/bin/sh" and then body.
void make_script(const std::string& path, const std::string& body) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  make_file(path, "#!/bin/sh\n" + body);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// One record of a header array file: its length, the bytes, its length again.
std::string framed(const std::string& r) {
  const std::string n{static_cast<char>(r.size()), '\0', '\0', '\0'};
  return n + r + n;
}

// Runs the shell function NAME of scripts/SCRIPT in dir, with root set to root, on the command given
// (after the function's definition), standard input holding input.
test_support::ProgramRun run_function(const ScratchDir& dir, const std::string& script, const std::string& name,
                                      const std::string& root, const std::string& command,
                                      const std::string& input = "") {
  const std::string path = std::string(FENMOR_SOURCE_DIR) + "/scripts/" + script;
  const std::string body = "root='" + root + "'; eval \"$(sed -n '/^" + name + "() {/,/^}/p' '" + path + "')\"; " +
                           "type " + name + " >/dev/null || exit 9; " + command;
  return test_support::run_program("/bin/sh", dir.path(), {"-c", body}, input);
}

TEST(ShuffleTests, SlowCasesFromOneOrSeveralLines) {
  const ScratchDir dir;
  std::filesystem::create_directories(dir.file("cmake"));
  make_file(dir.file("cmake/fenmor.cmake"),
            "# set(FENMOR_SLOW_TESTS_a \"Commented.*\")\n"
            "set(FENMOR_SLOW_TESTS_a \"*A.*\" \"B.*\"\n"
            "    \"C.*\")\n"
            "set(FENMOR_SLOW_TESTS_ab \"X.One\")\n"
            "set(FENMOR_SLOW_TESTS_c \"D.*\"\n"
            "    \"E.*\"\n"
            "    \"F.*\")  # three lines\n"
            "set(FENMOR_TEST_LINKS_a x)\n");
  struct Case {
    const char* id;
    const char* filter;
  };
  for (const Case c : {Case{"a", "*A.*:B.*:C.*"}, Case{"ab", "X.One"}, Case{"c", "D.*:E.*:F.*"}, Case{"none", ""}}) {
    SCOPED_TRACE(c.id);
    const test_support::ProgramRun r =
        run_function(dir, "shuffle-tests", "slow_filter", dir.path(), std::string("slow_filter ") + c.id);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(c.filter) + "\n");
  }
}

// The project's own lists that span two lines: a pattern of each line is in the filter.
TEST(ShuffleTests, SlowCasesOfTheProjectsTwoLineLists) {
  const ScratchDir dir;
  for (const auto& [id, first, second] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"model", "LinServants.*:", ":ExampleRun.*"}, {"tools", "*FensynMultistep*:", ":FensynHomogeneity.*"}}) {
    SCOPED_TRACE(id);
    const test_support::ProgramRun r =
        run_function(dir, "shuffle-tests", "slow_filter", FENMOR_SOURCE_DIR, "slow_filter " + id);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(first, 0), 0U) << r.out;
    EXPECT_NE(r.out.find(second), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(' '), std::string::npos) << r.out;
  }
}

// A tree without test programs stops with status 2; when its cache switched the tests off (as
// scripts/run configures a fresh tree) the message says how to build them.
TEST(ShuffleTests, TreeWithoutTestsSaysHowToBuildThem) {
  const ScratchDir dir;
  const std::string script = std::string(FENMOR_SOURCE_DIR) + "/scripts/shuffle-tests";
  for (const bool off : {true, false}) {
    SCOPED_TRACE(off ? "BUILD_TESTING off" : "no cache entry");
    make_file(dir.file("CMakeCache.txt"), off ? "X:BOOL=ON\nBUILD_TESTING:BOOL=OFF\n" : "X:BOOL=ON\n");
    const test_support::ProgramRun r = test_support::run_program("/bin/sh", dir.path(), {script, "--fast", "."});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("no test program in"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("scripts/build . -DBUILD_TESTING=ON") != std::string::npos, off) << r.err;
  }
}

// A line at the first step of each total and at each tenth, whatever else the build prints.
TEST(RunScript, BuildProgressAtEachTenth) {
  const ScratchDir dir;
  std::string input = "-- Configuring done\n[0/2] Re-checking globbed directories...\n";
  for (int k = 1; k <= 20; ++k) input += "[" + std::to_string(k) + "/20] Building CXX object x" + std::to_string(k) + ".o\n";
  input += "warning: [x/y] not a step\n[3/0] odd\nninja: no work to do.\n";
  const test_support::ProgramRun r = run_function(dir, "run", "progress", FENMOR_SOURCE_DIR, "progress", input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "  [0/2] 0%\n  [1/20] 5%\n  [2/20] 10%\n  [4/20] 20%\n  [6/20] 30%\n  [8/20] 40%\n  [10/20] 50%\n"
            "  [12/20] 60%\n  [14/20] 70%\n  [16/20] 80%\n  [18/20] 90%\n  [20/20] 100%\n  (up to date)\n");
}

// scripts/run with arguments places the build's program as ./fenmor beside the auxiliary files: a copy
// (the build on another device, no hard link) that a file-size limit cuts, as a full device would,
// leaves the earlier ./fenmor as it was and no other file, with one E- line and status 1; without the
// limit the program takes its place and runs. The earlier program was removed before the copy, and
// the copy cut left a part of a program. Needs /dev/shm on a device of its own, writable.
TEST(RunScript, AProgramThatCannotBePlacedLeavesTheEarlierOne) {
  const ScratchDir dir;
  struct stat here {}, shm {};
  if (::stat(dir.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
    GTEST_SKIP() << "no other device to put the build on";
  char made[] = "/dev/shm/fenmor_test_XXXXXX";
  if (::mkdtemp(made) == nullptr) GTEST_SKIP() << "/dev/shm takes no folder";
  const std::string build = made, program = build + "/model/main/fenmor";
  std::filesystem::create_directories(build + "/model/main");
  make_file(program, "#!/bin/sh\necho \"the new program: $*\"\n" + std::string(64 * 1024, '#') + "\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const std::string folder = dir.file("db");
  std::filesystem::create_directory(folder);
  for (const char* f : {"fenmor.axs", "fenmor.axt"}) make_file(folder + "/" + f, "");
  const std::string earlier = "#!/bin/sh\necho the earlier program\n";
  make_file(folder + "/fenmor", earlier);
  std::filesystem::permissions(folder + "/fenmor", std::filesystem::perms::owner_all);
  const auto names = [&] {
    std::vector<std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(folder)) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  };
  const std::vector<std::string> files = names();
  const std::string script = std::string(FENMOR_SOURCE_DIR) + "/scripts/run";
  setenv("FENMOR_BUILD_DIR", build.c_str(), 1);
  const test_support::ProgramRun cut = test_support::run_program_with_file_limit(script, folder, {"-cmf", "x.cmf"}, 8192);
  const std::string after_cut = file_bytes(folder + "/fenmor");
  const std::vector<std::string> files_after_cut = names();
  const test_support::ProgramRun placed = test_support::run_program(script, folder, {"-cmf", "x.cmf"});
  unsetenv("FENMOR_BUILD_DIR");

  EXPECT_EQ(cut.status, 1) << cut.out << cut.err;
  EXPECT_EQ(cut.err, "E-Unable to place " + program + " as " + folder + "/fenmor: File too large\n");
  EXPECT_TRUE(after_cut == earlier) << "the earlier program was lost";
  EXPECT_EQ(files_after_cut, files);
  EXPECT_EQ(placed.status, 0) << placed.out << placed.err;
  EXPECT_EQ(placed.out, "(Replacing ./fenmor by the program built in " + build + ".)\nthe new program: -cmf x.cmf\n");
  EXPECT_TRUE(file_bytes(folder + "/fenmor") == file_bytes(program));
  EXPECT_EQ(names(), files);
  std::error_code ec;
  std::filesystem::remove_all(made, ec);
}

// Wrong arguments stop each script with one line and a failing status before it builds, runs or writes
// anything (a time libFuzzer reads as no limit, an unknown word taken for a regeneration, a missing tree).
TEST(Scripts, RefuseWrongArgumentsBeforeAnyWork) {
  const ScratchDir dir;
  struct Case {
    std::vector<std::string> words;  // the script, then its arguments
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"shuffle-tests", "--fast", dir.file("no-tree")}, 2, "scripts/shuffle-tests: no build tree "},
      {{"fuzz", "har_read", "abc"}, 2, "scripts/fuzz: SECONDS must be a whole number of seconds above 0, not \"abc\""},
      {{"fuzz", "har_read", "0"}, 2, "scripts/fuzz: SECONDS must be a whole number of seconds above 0, not \"0\""},
      {{"fuzz", "no_target", "5"}, 2, "scripts/fuzz: unknown target no_target"},
      {{"gen-formulas", "--chek"}, 1, "usage: scripts/gen-formulas [--check]"},
      {{"gen-store", "--check", dir.file("no-generator")}, 1, "gen-store: no generator "},
      {{"shocks", dir.file("no-tree"), "1"}, 2,
       "E-usage: scripts/shocks BUILD SCALES DIR [--make-supply] [--paid-margins] [--zero-profit] [--zero-profit-by-output] [--zero-profit-by-purchases] [--carried-freed-loss] [--income-share] [--food-quantity-shares] [--household-purchases] [--make-record] [--two-margins] [--invented-transport] [--nine-region-transport | --twice-transport] [--even-emissions] [--varied-gas-emissions] [--even-user-emissions] [--heavier-user-emissions] [--make-price] [--walras-records] [--invented-labour] [--second-kind-nests] [--top-elasticity-near-one] [--households-price-index] [--pinned-tariff | --unpinned-tariff] [--every-pinned-tariff | --c1-pinned-tariff] [--pair-government-imports] [--whole-route-terms | --first-route-terms] [--transport-weights LEAD/CYCLE | --unweighted-transport] [--margin-column KIND] [--household-margins K] [--government-margin K] [--firms-margin K] [--pair-households K] [--marginless-services K] [--household-pair K] [--household-pair-margins K] [--government-fuels K] [--government-substitution K] [--government-substitution-eighths K] [--government-emissions K] [--margin-substitution-eighths K] [--domestic-substitution-eighths K] [--top-elasticity-tenths K] [--profit-purchases-tenths K] [--loss-capital-tenths K] [--one-numeraire] "
       "[--numeraire-only] [--hold NAME[:LIST] ...]\n"},
      {{"shocks", dir.file("no-tree"), "1", dir.file("out"), "--standard-closure"}, 2, "E-usage: scripts/shocks BUILD"},
      {{"shocks", dir.file("no-tree"), "1", dir.file("out"), "--hold"}, 2, "E-usage: scripts/shocks BUILD SCALES DIR [--make-supply]"},
      {{"shocks", dir.file("no-tree"), "1", dir.file("out"), "--hold", "--make-supply"}, 2, "E-usage: scripts/shocks BUILD SCALES DIR"},
      {{"fresh-folder", "scripts/x"}, 2, "usage: scripts/fresh-folder SCRIPT DIR..."},
      {{"shocks", dir.file("no-tree"), "1", dir.file("out")}, 2, "E-scripts/shocks: no program model/main/fenmor in "},
      // A scale that is no whole number stopped the script with a Python traceback.
      {{"shocks", dir.file("no-tree"), "abc", dir.file("out")}, 2,
       "E-scripts/shocks: SCALES is one scale or several joined by commas, each 1 to 20, not \"abc\"\n"},
      {{"shocks", dir.file("no-tree"), "1,,2", dir.file("out")}, 2, "E-scripts/shocks: SCALES is one scale or several"},
      {{"shocks", dir.file("no-tree"), "0", dir.file("out")}, 2, "E-scripts/shocks: SCALES is one scale or several"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.at(0) + " " + c.words.at(1));
    std::vector<std::string> args = c.words;
    args[0] = std::string(FENMOR_SOURCE_DIR) + "/scripts/" + args[0];
    const test_support::ProgramRun r = test_support::run_program(args[0], dir.path(), {args.begin() + 1, args.end()});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// scripts/real-miss given no build, no scale's folder or a damaged auxiliary table says so on one E- line
// (a Python traceback before) and writes nothing.
TEST(RealMissScript, RefusesWhatIsNoScalesFolder) {
  const ScratchDir dir;
  make_script(dir.file("build/tools/lhscond/real_miss"), "exit 0\n");
  make_file(dir.file("afile"), "");
  std::filesystem::create_directories(dir.file("empty"));
  for (const char* folder : {"cut", "text", "negative", "count"}) {
    std::filesystem::create_directories(dir.file(folder));
    make_file(dir.file(std::string(folder) + "/syn.eq4"), "");
    make_file(dir.file(std::string(folder) + "/syn.cmf"), "");
  }
  make_file(dir.file("cut/fenmor.axt"), std::string("\x04\0\0\0VCNM", 8));  // ends after a header's name
  make_file(dir.file("text/fenmor.axt"), "no header array\n");
  // A record of length -8: the walk stood still, its list of records growing until the memory ran out.
  make_file(dir.file("negative/fenmor.axt"), std::string("\xf8\xff\xff\xffVCNM\x04\0\0\0", 12));
  // VCNM saying 2^31 - 1 strings of one character and holding two: a list of them all was made.
  {
    std::string info(92, ' ');
    info.replace(4, 2, "1C");
    info.replace(84, 8, std::string("\xff\xff\xff\x7f\x01\0\0\0", 8));
    const std::string data = std::string(4, ' ') + std::string("\x01\0\0\0", 4) + std::string(8, ' ') + "ab";
    make_file(dir.file("count/fenmor.axt"), framed("VCNM") + framed(info) + framed(data));
  }
  struct Case {
    std::string build, folder;
    int status;
    std::string message;
  };
  const std::string e = "E-scripts/real-miss: ";
  const std::vector<Case> cases = {
      {dir.file("no-tree"), dir.file("empty"), 2, e + "no program tools/lhscond/real_miss in " + dir.file("no-tree") + "\n"},
      {dir.file("build"), dir.file("none"), 1, e + dir.file("none") + " is not a folder\n"},
      {dir.file("build"), dir.file("afile"), 1, e + dir.file("afile") + " is not a folder\n"},
      {dir.file("build"), dir.file("empty"), 1,
       e + dir.file("empty") + " holds no syn.eq4 (a folder scripts/condition or scripts/shocks wrote for one scale)\n"},
      {dir.file("build"), dir.file("cut"), 1,
       e + dir.file("cut/fenmor.axt") + " is not an auxiliary table whose variables' names and types can be read\n"},
      {dir.file("build"), dir.file("text"), 1, e + dir.file("text/fenmor.axt") + " has no header VCNM\n"},
      {dir.file("build"), dir.file("negative"), 1,
       e + dir.file("negative/fenmor.axt") + " is not a header array file: a record's length is negative\n"},
      {dir.file("build"), dir.file("count"), 1, e + dir.file("count/fenmor.axt") + ": header VCNM holds fewer strings than it says\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // Under a gigabyte of memory, so that a walk that never ends stops at once.
    const test_support::ProgramRun r =
        test_support::run_program("/bin/sh", dir.path(),
                                  {"-c", "ulimit -v 1048576; exec \"$0\" \"$@\"",
                                   std::string(FENMOR_SOURCE_DIR) + "/scripts/real-miss", c.build, c.folder});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  for (const char* folder : {"empty", "cut", "text", "negative", "count"})
    EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(folder) + "/real-miss-types.txt"))) << folder;
}

// scripts/real-miss reads the auxiliary table with scripts/shocks's readers: an integer header as the
// program writes it, over as many records as it takes. A table of 5000 variables, whose levels (VCLV)
// fill two records of slices, gives one line per variable, each by its own level (every other one
// levelled, so that a value out of its place shows on either side of the records' border); before, a
// header of more than one record was refused as holding fewer integers than it says.
class RealMissScriptTable : public har_test::ModelFiles {};

TEST_F(RealMissScriptTable, TakesAnIntegerHeaderOfSeveralRecords) {
  constexpr std::int32_t n = 5000;
  make_script(dir.file("build/tools/lhscond/real_miss"), "cat \"$3\"\n");
  std::filesystem::create_directories(dir.file("s1"));
  for (const char* f : {"syn.eq4", "syn.cmf", "syn.sl4"}) make_file(dir.file(std::string("s1/") + f), "");
  std::vector<FixedText<15>> names;
  std::vector<FixedText<1>> vpq(n, FixedText<1>("q")), kind(n, FixedText<1>("c"));
  std::vector<std::int32_t> level;
  std::string expected;
  for (std::int32_t k = 1; k <= n; ++k) {
    names.emplace_back("v" + std::to_string(k));
    level.push_back(k % 2 == 0 ? k : 0);
    expected += "v" + std::to_string(k) + (k % 2 == 0 ? " l\n" : " u\n");
  }
  const std::string axt = dir.file("s1/fenmor.axt");
  const std::int32_t u = har_file(axt, "new");
  putcv(u, "VCNM", har_test::view(names), n, 1, n, 15, "names", e);
  putcv(u, "VCVT", har_test::view(vpq), n, 1, n, 1, "value-price-quantity types", e);
  putcv(u, "VCTP", har_test::view(kind), n, 1, n, 1, "change or percentage", e);
  putiv(u, "VCLV", level, n, 1, n, 1, "levels", e);
  clnwhf(u, "keep", e);
  ASSERT_FALSE(is_error(e)) << e.view();
  // The levels' first data record counts itself and one more.
  const std::vector<std::string> recs = contents(axt);
  const auto at = std::find(recs.begin(), recs.end(), "VCLV");
  ASSERT_LT(at + 2, recs.end());
  std::int32_t left = 0;
  std::memcpy(&left, (at + 2)->data() + 4, 4);
  ASSERT_EQ(left, 2);
  const test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/real-miss",
                                                               dir.path(), {dir.file("build"), dir.file("s1")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out == expected) << r.out.substr(0, 200);
}

// scripts/real-miss gives a change variable with one level for every component (VCLV -1, the number in
// VCLC) the real change of that level / 100 ("NAME q IDEAL"), one with a levels coefficient its levels
// from the Solution file (l), one without a level u, and a change variable the real change leaves at 0
// c; the nominal change moves a price's constant-levelled change by its level / 100 too.
TEST_F(RealMissScriptTable, TakesAConstantLevelAsTheChangesIdeal) {
  make_script(dir.file("build/tools/lhscond/real_miss"), "cat \"$3\"\n");
  std::filesystem::create_directories(dir.file("s1"));
  for (const char* f : {"syn.eq4", "syn.cmf", "syn.sl4"}) make_file(dir.file(std::string("s1/") + f), "");
  const std::vector<FixedText<15>> names = {FixedText<15>("total"), FixedText<15>("d_lfor"), FixedText<15>("d_tax"),
                                            FixedText<15>("del_rate"), FixedText<15>("d_price"), FixedText<15>("qo")};
  const std::vector<FixedText<1>> vpq = {FixedText<1>("q"), FixedText<1>("q"), FixedText<1>("v"),
                                         FixedText<1>("n"), FixedText<1>("p"), FixedText<1>("q")};
  const std::vector<FixedText<1>> kind = {FixedText<1>("c"), FixedText<1>("c"), FixedText<1>("c"),
                                          FixedText<1>("c"), FixedText<1>("c"), FixedText<1>("p")};
  const std::vector<std::int32_t> level = {-1, 7, 0, 0, -1, 0};
  const std::vector<FixedText<16>> constant = {FixedText<16>("250"), FixedText<16>("LFOR"), FixedText<16>(""),
                                               FixedText<16>(""), FixedText<16>("40"), FixedText<16>("")};
  const std::int32_t n = static_cast<std::int32_t>(names.size());
  const std::int32_t u = har_file(dir.file("s1/fenmor.axt"), "new");
  putcv(u, "VCNM", har_test::view(names), n, 1, n, 15, "names", e);
  putcv(u, "VCVT", har_test::view(vpq), n, 1, n, 1, "value-price-quantity types", e);
  putcv(u, "VCTP", har_test::view(kind), n, 1, n, 1, "change or percentage", e);
  putiv(u, "VCLV", level, n, 1, n, 1, "levels", e);
  putcv(u, "VCLC", har_test::view(constant), n, 1, n, 16, "levels' names or numbers", e);
  clnwhf(u, "keep", e);
  ASSERT_FALSE(is_error(e)) << e.view();
  for (const bool nominal : {false, true}) {
    std::vector<std::string> args = {dir.file("build"), dir.file("s1")};
    if (nominal) args.push_back("--nominal");
    const test_support::ProgramRun r =
        test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/real-miss", dir.path(), args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, nominal ? "total c\nd_lfor c\nd_tax u\ndel_rate c\nd_price v 0.4\nqo n\n"
                             : "total q 2.5\nd_lfor l\nd_tax u\ndel_rate c\nd_price c\nqo q\n")
        << nominal;
  }
}

// scripts/shocks takes the change variables that the numeraire's line leaves out from the Solution file:
// the names of all the variables (VCNM) beside the types of all of them (VCT0), as the program writes
// them. The types of the condensed and backsolved variables alone (VCTP) line up with the names only
// where none is substituted out or omitted: here x2 is omitted and x3 a change variable, which read by
// VCTP would have made x2 the change variable. A Solution file whose types do not cover its names
// stops the script on one E- line.
class ShocksScriptSolution : public har_test::ModelFiles {
 protected:
  // scripts/shocks's change variables of the Solution file path, one a line in their order.
  test_support::ProgramRun change_variables(const std::string& path) {
    const std::string program =
        "import importlib.machinery, importlib.util, sys\n"
        "loader = importlib.machinery.SourceFileLoader('shocks', sys.argv[1])\n"
        "shocks = importlib.util.module_from_spec(importlib.util.spec_from_loader('shocks', loader))\n"
        "loader.exec_module(shocks)\n"
        "print('\\n'.join(sorted(shocks.change_variables(sys.argv[2]))))\n";
    return test_support::run_program("/usr/bin/env", dir.path(),
                                     {"python3", "-c", program, std::string(FENMOR_SOURCE_DIR) + "/scripts/shocks", path});
  }
  // A Solution file's variable headers: the names and the types of every variable, and the types of
  // the condensed and backsolved ones by the program's writer.
  void write(const std::string& path, const std::vector<FixedText<15>>& names, const std::vector<FixedText<1>>& all,
             const std::vector<FixedText<1>>& condensed) {
    const std::int32_t u = har_file(path, "new");
    const auto n = static_cast<std::int32_t>(names.size()), t = static_cast<std::int32_t>(all.size());
    putcv(u, "VCNM", har_test::view(names), n, 1, n, 15, "VCNAM(NUMVC) - names of all the variables", e);
    putcv(u, "VCT0", har_test::view(all), t, 1, t, 1, "VCTP(NUMVC) p=%-change, c=change", e);
    wrvctp(u, "ha", 'b', static_cast<std::int32_t>(condensed.size()), har_test::view(condensed), e);
    clnwhf(u, "keep", e);
    ASSERT_FALSE(is_error(e)) << e.view();
  }
};

TEST_F(ShocksScriptSolution, TakesTheChangeVariablesByTheTypesOfAllTheVariables) {
  const std::vector<FixedText<15>> names = {FixedText<15>("x1"), FixedText<15>("x2"), FixedText<15>("x3")};
  const std::string sl4 = dir.file("run.sl4");
  write(sl4, names, {FixedText<1>("p"), FixedText<1>("p"), FixedText<1>("c")}, {FixedText<1>("p"), FixedText<1>("c")});
  const test_support::ProgramRun r = change_variables(sl4);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "x3\n");
  const std::string short_types = dir.file("short.sl4");
  write(short_types, names, {FixedText<1>("p"), FixedText<1>("c")}, {FixedText<1>("p"), FixedText<1>("c")});
  const test_support::ProgramRun s = change_variables(short_types);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(s.err, "E-scripts/shocks: " + short_types + ": 3 variables (VCNM) but 2 types (VCT0)\n");
}

// scripts/exchange-census reads the repair's exchanges by pair from each folder's repair.out: per price
// kind freed its count in each folder (marked where it grows from folder to folder) and each kind held
// in its place, then the totals; a report without exchanges counts 0. A folder without a report, or
// with exchanges but no pair line, stops it on one E- line before it prints anything.
TEST(ExchangeCensusScript, TabulatesThePairsByKind) {
  const ScratchDir dir;
  for (const char* f : {"s2", "s3", "none", "old", "empty"}) std::filesystem::create_directories(dir.file(f));
  make_file(dir.file("s2/repair.out"),
            "2 prices and values exchanged for other columns (condition estimate 1 before)\n"
            "  prices kept: pds 2, v409 1\n  given up in their place: ap 1, qgd 2\n"
            "  by pair (price kept / column given up): pds/qgd 2, v409/ap 1\n");
  make_file(dir.file("s3/repair.out"), "  by pair (price kept / column given up): pds/qgd 3, pds/tgd 1, v409/ap 1\n");
  make_file(dir.file("none/repair.out"), "numerical rank 5 of 5 rows, 0 dependent columns given up\n");
  make_file(dir.file("old/repair.out"), "3 prices and values exchanged for other columns (condition estimate 1 before)\n");
  const std::string script = std::string(FENMOR_SOURCE_DIR) + "/scripts/exchange-census";
  struct Case {
    std::vector<std::string> folders;
    int status;
    std::string out, err;
  };
  const std::string e = "E-scripts/exchange-census: ";
  const std::vector<Case> cases = {
      {{"s2", "s3"}, 0,
       "freed / held                  s2      s3\n"
       "pds                            2       4  grows\n"
       "  /qgd                         2       3\n"
       "  /tgd                         0       1\n"
       "v409                           1       1\n"
       "  /ap                          1       1\n"
       "exchanges                      3       5\n",
       ""},
      {{"s3", "none"}, 0,
       "freed / held                  s3    none\n"
       "pds                            4       0\n"
       "  /qgd                         3       0\n"
       "  /tgd                         1       0\n"
       "v409                           1       0\n"
       "  /ap                          1       0\n"
       "exchanges                      5       0\n",
       ""},
      {{"s2", "empty"}, 1, "", e + "no repair report empty/repair.out (No such file or directory)\n"},
      {{"s2", "old"}, 1, "", e + "old/repair.out has exchanges but no \"by pair\" line\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folders.back());
    const test_support::ProgramRun r = test_support::run_program(script, dir.path(), c.folders);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// scripts/real-miss --nominal moves prices and values by 1 and holds quantities (the numeraire's shock);
// without it quantities and values move. A change variable whose type the change moves goes by its
// levels (l), which the program reads from the folder's Solution file (--levels syn.sl4), as the
// program's own check weighs and expects it (before, it stayed at 0: the rows of d_lfor and del_tbal
// showed residuals the check does not find); one without a level (VCLV 0) is untested (u); the others
// stay at 0 (c). A levelled change and no syn.sl4 is refused. --every-row, with or without --nominal,
// goes to the program; any other word, or one given twice, is refused.
TEST(RealMissScript, NominalMovesPricesAndValues) {
  const ScratchDir dir;
  // The program's words after TYPES on a line, then TYPES.
  make_script(dir.file("build/tools/lhscond/real_miss"), "t=\"$3\"; shift 3; echo \"$*\"; cat \"$t\"\n");
  std::filesystem::create_directories(dir.file("s1"));
  make_file(dir.file("s1/syn.eq4"), "");
  make_file(dir.file("s1/syn.cmf"), "");
  const auto strings = [](const std::string& name, const std::vector<std::string>& s) {  // one 1C header
    std::string info(92, ' ');
    info.replace(4, 2, "1C");
    info.replace(84, 8, std::string{static_cast<char>(s.size()), '\0', '\0', '\0', static_cast<char>(s[0].size()), '\0', '\0', '\0'});
    std::string data = std::string(4, ' ') + std::string("\x01\0\0\0", 4) + std::string(8, ' ');
    for (const std::string& x : s) data += x;
    return framed(name) + framed(info) + framed(data);
  };
  const auto integers = [](const std::string& name, const std::vector<std::int32_t>& v) {  // one 2I header, n x 1
    std::string info(92, ' ');
    info.replace(4, 2, "2I");
    const auto word = [](std::int32_t x) { std::string w(4, '\0'); std::memcpy(w.data(), &x, 4); return w; };
    const auto n = static_cast<std::int32_t>(v.size());
    std::string data = std::string(4, ' ') + word(1) + word(n) + word(1) + word(1) + word(n) + word(1) + word(1);
    for (const std::int32_t x : v) data += word(x);
    return framed(name) + framed(info) + framed(data);
  };
  // ch, cl and cz: change variables with a level (a quantity, a price, none); cu, cq, cp and cn
  // without one (VCLV 0), of each type.
  const std::string axt = strings("VCNM", {"pr", "qu", "va", "ch", "cl", "cz", "cu", "cq", "cp", "cn"}) +
                          strings("VCVT", {"p", "q", "v", "q", "p", "n", "v", "q", "p", "n"}) +
                          strings("VCTP", {"o", "o", "o", "c", "c", "c", "c", "c", "c", "c"}) +
                          integers("VCLV", {0, 0, 0, 7, 9, 4, 0, 0, 0, 0});
  make_file(dir.file("s1/fenmor.axt"), axt);
  make_file(dir.file("s1/syn.sl4"), "");
  const std::string script = std::string(FENMOR_SOURCE_DIR) + "/scripts/real-miss";
  const std::string levels = "--levels " + dir.file("s1/syn.sl4") + "\n";
  const test_support::ProgramRun real = test_support::run_program(script, dir.path(), {dir.file("build"), dir.file("s1")});
  EXPECT_EQ(real.status, 0) << real.err;
  // By its levels (l) or untested (u) where the change moves the type (a value or a quantity), else
  // expected at 0 (c).
  EXPECT_EQ(real.out, levels + "pr p\nqu q\nva v\nch l\ncl c\ncz c\ncu u\ncq u\ncp c\ncn c\n");
  const test_support::ProgramRun nominal =
      test_support::run_program(script, dir.path(), {dir.file("build"), dir.file("s1"), "--nominal"});
  EXPECT_EQ(nominal.status, 0) << nominal.err;
  EXPECT_EQ(nominal.out, levels + "pr v\nqu n\nva v\nch c\ncl l\ncz c\ncu u\ncq c\ncp u\ncn c\n");
  // Without the Solution file the levels are not known: refused on one line, no types left behind.
  std::filesystem::create_directories(dir.file("s2"));
  for (const char* f : {"syn.eq4", "syn.cmf"}) make_file(dir.file(std::string("s2/") + f), "");
  make_file(dir.file("s2/fenmor.axt"), axt);
  const test_support::ProgramRun none = test_support::run_program(script, dir.path(), {dir.file("build"), dir.file("s2")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "E-scripts/real-miss: " + dir.file("s2") + " holds no syn.sl4, whose levels the change variables ch move by\n");
  EXPECT_EQ(none.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir.file("s2/real-miss-types.txt")));
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--real"}, {"--nominal", "--nominal"}, {"--every-row", "x"}}) {
    std::vector<std::string> args = {dir.file("build"), dir.file("s1")};
    args.insert(args.end(), words.begin(), words.end());
    const test_support::ProgramRun wrong = test_support::run_program(script, dir.path(), args);
    EXPECT_EQ(wrong.status, 2) << words.back();
    EXPECT_EQ(wrong.err, "usage: scripts/real-miss BUILD DIR [--nominal] [--every-row]\n");
    EXPECT_EQ(wrong.out, "");
  }
  make_script(dir.file("build/tools/lhscond/real_miss"), "echo \"$4\"; cat \"$3\"\n");
  const test_support::ProgramRun every =
      test_support::run_program(script, dir.path(), {dir.file("build"), dir.file("s1"), "--every-row", "--nominal"});
  EXPECT_EQ(every.status, 0) << every.err;
  EXPECT_EQ(every.out, "--every-row\npr v\nqu n\nva v\nch c\ncl l\ncz c\ncu u\ncq c\ncp u\ncn c\n");
}

// A script asked for help prints its usage line and does nothing else; scripts/condition given wrong
// arguments says what is wrong on an E- line, then its usage line.
TEST(Scripts, UsageOnHelpAndOnWrongArguments) {
  const ScratchDir dir;
  struct Case {
    std::vector<std::string> words;  // the script, then its arguments
    int status;
    const char* out;
    const char* err;
  };
  const std::string condition_usage = "usage: scripts/condition BUILD SCALES DIR [fensyn options...] [--hold NAME[:LIST] ...]\n";
  const std::vector<Case> cases = {
      {{"run", "--help"}, 0, "usage: scripts/run [fenmor arguments...]", ""},
      {{"run", "-h"}, 0, "usage: scripts/run [fenmor arguments...]", ""},
      {{"condition", "--help"}, 0, "usage: scripts/condition BUILD SCALES DIR", ""},
      {{"condition"}, 2, "", "E-scripts/condition needs BUILD, SCALES and DIR, not 0 argument(s)\n"},
      {{"condition", dir.path(), "1"}, 2, "", "E-scripts/condition needs BUILD, SCALES and DIR, not 2 argument(s)\n"},
      {{"condition", dir.file("no-tree"), "1", dir.file("out")}, 2, "",
       "E-scripts/condition: no build tree "},
      {{"condition", dir.path(), "1", dir.file("out"), "--varied", "--hold"}, 2, "", "E-scripts/condition: --hold needs NAME[:LIST]\n"},
      // A scale out of fensyn's range made the folder, then printed fensyn's whole usage.
      {{"condition", dir.path(), "0", dir.file("out")}, 2, "",
       "E-scripts/condition: SCALES is one scale or several joined by commas, each 1 to 20, not \"0\"\n"},
      {{"condition", dir.path(), "abc", dir.file("out")}, 2, "", "E-scripts/condition: SCALES is one scale or several"},
      {{"condition", dir.path(), "1,,2", dir.file("out")}, 2, "", "E-scripts/condition: SCALES is one scale or several"},
      {{"condition", dir.path(), "21", dir.file("out")}, 2, "", "E-scripts/condition: SCALES is one scale or several"},
      // fensyn takes the last --scale: the line said scale 1 and measured scale 2.
      {{"condition", dir.path(), "1", dir.file("out"), "--scale", "2"}, 2, "",
       "E-scripts/condition: the scales come from SCALES, not from --scale\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.size() > 1 ? c.words.at(0) + " " + c.words.at(1) : c.words.at(0));
    const std::string script = std::string(FENMOR_SOURCE_DIR) + "/scripts/" + c.words.at(0);
    const test_support::ProgramRun r = test_support::run_program(script, dir.path(), {c.words.begin() + 1, c.words.end()});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    if (c.status == 0) {
      EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
      EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), condition_usage) << r.err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

// scripts/condition hands each --hold to the repair: the named columns held exogenous in the closure
// it measures, and a name the Equations file lacks stops the repair with its E- line.
TEST(ConditionScript, HandsTheHeldColumnsToTheRepair) {
  const ScratchDir dir;
  const std::string build = std::filesystem::path(FENMOR_BINARY).parent_path().parent_path().parent_path().string();
  const std::string script = std::string(FENMOR_SOURCE_DIR) + "/scripts/condition";
  const test_support::ProgramRun r = test_support::run_program(script, dir.path(), {build, "1", dir.file("held"), "--hold", "v272"});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // Every figure read from the real lhscond's lines, both scalings' (an empty one: a line's words moved).
  const std::string number = "[0-9][0-9.e+-]*";
  EXPECT_TRUE(std::regex_match(r.out, std::regex("scale 1 rows " + number + " condition " + number + " \\(1-norm " + number +
                                                  ", inverse " + number + "\\) repair gives up [0-9]+ columns; "
                                                  "equilibrated condition " + number + " \\(1-norm " + number +
                                                  ", inverse " + number + "\\)\n")))
      << r.out;
  EXPECT_NE(file_bytes(dir.file("held/syn.cmf")).find("\nexogenous v272 ;\n"), std::string::npos);
  const test_support::ProgramRun bad = test_support::run_program(script, dir.path(), {build, "1", dir.file("bad"), "--hold", "nosuch"});
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_EQ(bad.err.rfind("E-The option \"--hold nosuch\" makes \"nosuch\" exogenous, which the Equations file lacks\n", 0), 0u)
      << bad.err;
  EXPECT_EQ(bad.out, "");
}

// A stand-in lhscond: its figures for scripts/condition's line, the single pass's and, asked with
// --equilibrate, the equilibrated ones (each run's lines name its own scaling).
const char* const kLhscondFigures =
    "if [ \"$1\" = --equilibrate ]; then\n"
    "  printf 'rows 3\\nequilibrated in 7 sweeps\\n1-norm (rows and columns equilibrated) 3\\n"
    "1-norm of the inverse, estimate 5\\ncondition estimate (1-norm, rows and columns equilibrated) 15\\n'\n"
    "else\n"
    "  printf 'rows 3\\n1-norm (rows and columns scaled) 2\\n1-norm of the inverse, estimate 4\\n"
    "condition estimate (1-norm, rows and columns scaled) 8\\n'\n"
    "fi\n";
// scripts/condition's line for the stand-in's figures.
const char* const kConditionLine =
    "scale 1 rows 3 condition 8 (1-norm 2, inverse 4) repair gives up 0 columns; "
    "equilibrated condition 15 (1-norm 3, inverse 5)\n";

// scripts/condition hands --one-numeraire and each --hold to the repair, and fensyn's database options
// to the database, each value one word as given (a blank or a glob character kept, never split or
// expanded). The stand-in fensyn notes its words, each in brackets, and writes a folder whose program
// writes an Equations file; the stand-in lhscond prints its figures.
TEST(ConditionScript, HandsEachOptionToItsFensynStep) {
  const ScratchDir dir;
  make_script(dir.file("build/model/main/fenmor"), "exit 0\n");
  make_script(dir.file("build/tools/fensyn/fensyn"),
              "printf '[%s]' \"$@\" >>\"" + dir.file("args.txt") + "\"\necho >>\"" + dir.file("args.txt") + "\"\n"
              "[ \"$1\" = --repair-closure ] || [ \"$1\" = --check-options ] && exit 0\n"
              "for a; do out=$a; done\nprintf '#!/bin/sh\\necho eq >syn.eq4\\n' >\"$out/fenmor\"\nchmod +x \"$out/fenmor\"\n");
  make_script(dir.file("build/tools/lhscond/lhscond"), kLhscondFigures);
  make_file(dir.file("v1"), "");  // what the glob "v*" would find
  const std::string out = dir.file("c");
  const test_support::ProgramRun r = test_support::run_program(
      std::string(FENMOR_SOURCE_DIR) + "/scripts/condition", dir.path(),
      {dir.file("build"), "1", out, "--paid-margins", "--hold", "pop:r 1", "--one-numeraire", "--hold", "v*",
       "--hold", "it's"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kConditionLine);
  EXPECT_EQ(file_bytes(dir.file("args.txt")),
            "[--check-options][--scale][1][--paid-margins]\n"
            "[--program][" + dir.file("build/model/main/fenmor") + "][--scale][1][--paid-margins][" + out + "]\n" +
                "[--repair-closure][" + out + "/syn.eq4][" + out +
                "/syn.cmf][--hold][pop:r 1][--one-numeraire][--hold][v*][--hold][it's]\n");
}

// An lhscond that fails on the equilibrated matrix stops scripts/condition with its output, before the
// scale's line (which would hold empty figures).
TEST(ConditionScript, AnEquilibrationThatFailsStopsTheScale) {
  const ScratchDir dir;
  make_script(dir.file("build/model/main/fenmor"), "exit 0\n");
  make_script(dir.file("build/tools/fensyn/fensyn"),
              "[ \"$1\" = --repair-closure ] || [ \"$1\" = --check-options ] && exit 0\n"
              "for a; do out=$a; done\nprintf '#!/bin/sh\\necho eq >syn.eq4\\n' >\"$out/fenmor\"\nchmod +x \"$out/fenmor\"\n");
  make_script(dir.file("build/tools/lhscond/lhscond"),
              std::string("[ \"$1\" = --equilibrate ] && { echo 'E-Not enough memory'; exit 1; }\n") + kLhscondFigures);
  const test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/condition",
                                                               dir.path(), {dir.file("build"), "1,2", dir.file("c")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "E-Not enough memory\n");
  EXPECT_EQ(file_bytes(dir.file("c-s1/lhscond-equilibrated.out")), "E-Not enough memory\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("c-s2/syn.eq4")));
}

// A folder named like an option (-c) is a folder to scripts/condition and scripts/shocks: they hand it
// on as ./-c. Before, fensyn took it for an option (its usage line, no database) and scripts/condition
// then stopped on "cat: invalid option".
TEST(ConditionScript, AFolderNamedLikeAnOptionIsAFolder) {
  const ScratchDir dir;
  make_script(dir.file("build/model/main/fenmor"), "exit 0\n");
  make_script(dir.file("build/tools/fensyn/fensyn"),
              "[ \"$1\" = --repair-closure ] || [ \"$1\" = --check-options ] && exit 0\n"
              "for a; do out=$a; done\ncase \"$out\" in -*) echo 'E-Usage: fensyn' >&2; exit 1 ;; esac\n"
              "printf '#!/bin/sh\\necho eq >syn.eq4\\n' >\"$out/fenmor\"\nchmod +x \"$out/fenmor\"\n");
  make_script(dir.file("build/tools/lhscond/lhscond"), kLhscondFigures);
  const test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/condition",
                                                               dir.path(), {dir.file("build"), "1", "-c"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kConditionLine);
  EXPECT_TRUE(std::filesystem::exists(dir.file("-c/syn.eq4")));
  // scripts/shocks: this stand-in fensyn notes the folder and fails, so the script stops after it.
  make_script(dir.file("build/tools/lhscond/real_miss"), "exit 0\n");
  make_script(dir.file("build/tools/fensyn/fensyn"),
              "for a; do out=$a; done\nprintf '[%s]\\n' \"$out\" >\"" + dir.file("args.txt") + "\"\nexit 1\n");
  const test_support::ProgramRun s = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/shocks",
                                                               dir.path(), {dir.file("build"), "1", "-s"});
  EXPECT_NE(s.status, 0);
  EXPECT_EQ(file_bytes(dir.file("args.txt")), "[./-s]\n") << s.err;
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("-s")));
}

// An option fensyn refuses for the database stops scripts/condition with fensyn's E- line and its own
// usage before any folder is made, at whichever of the scales fensyn refuses it (the folder was made
// and then left holding fensyn's refusal).
TEST(ConditionScript, AnOptionFensynRefusesMakesNoFolder) {
  const ScratchDir dir;
  make_script(dir.file("build/tools/fensyn/fensyn"),
              "[ \"$1\" = --check-options ] && [ \"$3\" = 2 ] && { echo 'E-Scale 2: no' >&2; exit 1; }\nexit 0\n");
  const test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/condition", dir.path(),
                                                               {dir.file("build"), "1,2", dir.file("c"), "--varied"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "E-Scale 2: no\nusage: scripts/condition BUILD SCALES DIR [fensyn options...] [--hold NAME[:LIST] ...]\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("c-s1")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("c-s2")));
}

// scripts/shocks at scale 1: the table's header, one row per shock and method, each run ending with
// status 0 and the data checks holding, then the numeraire's run and the two homogeneity simulations; the figures are left to the
// README (other data would change them).
TEST(ShocksScript, PrintsOneRowPerRunAtScaleOne) {
  const ScratchDir dir;
  const std::string build = std::filesystem::path(FENMOR_BINARY).parent_path().parent_path().parent_path().string();
  const test_support::ProgramRun r =
      test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/shocks", dir.path(), {build, "1", dir.file("s")});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  std::istringstream lines(r.out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.rfind("scale shock      method      status  data checks", 0), 0u) << line;
  for (const char* shock : {"tariff", "technology", "population"})
    for (const char* method : {"johansen", "euler-4", "gragg-2-4-6", "gragg-4-6-8"}) {
      ASSERT_TRUE(std::getline(lines, line));
      std::istringstream w(line);
      std::string scale, s, m, checks;
      int status = -1;
      w >> scale >> s >> m >> status >> checks;
      EXPECT_EQ(scale + " " + s + " " + m, std::string("1 ") + shock + " " + method) << line;
      EXPECT_EQ(status, 0) << line;
      EXPECT_EQ(checks, "hold") << line;
      // The pair's row: as computed, with the extrapolation kept, and beyond single precision's rounding.
      if (std::string(method) == "gragg-4-6-8") {
        EXPECT_NE(line.find("; extrapolated "), std::string::npos) << line;
        EXPECT_NE(line.find("; beyond rounding "), std::string::npos) << line;
      }
    }
  for (const char* start : {"1     numeraire ", "1     nominal homogeneity simulation ", "1     real homogeneity simulation "}) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
  }
  const std::string real = line;
  EXPECT_FALSE(std::getline(lines, line)) << line;
  // The real line's figure again with what FENMOR's own rows move aside, those rows and components
  // named in the folder: E_qowu's among them, every one of its rows off by its own form.
  EXPECT_NE(real.find(" components that FENMOR's own rows move ("), std::string::npos) << real;
  const std::string own = file_bytes(dir.file("s/own-rows.txt"));
  EXPECT_NE(own.find("block E_qowu own 3 of 3\n"), std::string::npos) << own;
  EXPECT_NE(own.find("\nqowu(c3) "), std::string::npos) << own;
  EXPECT_EQ(own.find("E_del_qtaxrev"), std::string::npos) << own;
  // What is left names neither E_p_EMISSCQ_T's v354 (its quota total an ordinary change of an index,
  // which the path's steps add up) nor the change variables whose one own component is aside
  // (del_indtaxr(r2): the report gives their worst alone, the run's results the others', within 1e-5).
  const std::size_t aside = real.find(") aside: ");
  ASSERT_NE(aside, std::string::npos) << real;
  const std::string left = real.substr(aside);
  for (const char* name : {"v354(", "del_indtaxr(", "del_taxrimp("}) EXPECT_EQ(left.find(name), std::string::npos) << left;
  EXPECT_NE(own.find("\ndel_indtaxr(r2) "), std::string::npos) << own;
  // Every route pays a margin on the default data: nothing is left aside.
  EXPECT_EQ(r.out.find("marginless"), std::string::npos) << r.out;
  EXPECT_EQ(file_bytes(dir.file("s/marginless-routes.txt")), "");
  EXPECT_TRUE(std::filesystem::exists(dir.file("s/tariff-gragg-4-6-8/results.txt")));
  // The runs share the program's file (some 20 MB) instead of a copy each.
  EXPECT_TRUE(std::filesystem::equivalent(dir.file("s/fenmor"), dir.file("s/tariff-gragg-4-6-8/fenmor")));
}

// The figure after `before` on a line of scripts/shocks, 1 where the line has no such text.
double figure_after(const std::string& line, const std::string& before) {
  const std::size_t at = line.find(before);
  return at == std::string::npos ? 1.0 : std::stod(line.substr(at + before.size()));
}

// The metric of the second variable of a homogeneity line's list of worst variables from `from` on
// ("worst pwu("c3") 4.21e-01, qgm("c3","r2") 2.98e-06, ..."), 1 where there is none.
double second_worst(const std::string& line, std::size_t from) {
  const std::size_t comma = line.find(", ", from);
  const std::size_t value = comma == std::string::npos ? comma : line.find(") ", comma);
  return value == std::string::npos ? 1.0 : std::stod(line.substr(value + 2));
}

// scripts/mutate-inputs with --warn puts the statement before each changed Command file's lines: a
// byte of the Command file flipped to one that is no text (its highest bit set) stopped the script
// with a Python traceback at that row, before any summary.
TEST(MutateInputsScript, AFlippedCommandFileByteIsRunWithTheWarnStatement) {
  const ScratchDir dir;
  const std::string build = std::filesystem::path(FENMOR_BINARY).parent_path().parent_path().parent_path().string();
  std::vector<std::string> args = {build + "/model/main/fenmor", build + "/tools/fensyn/fensyn", dir.file("m"),
                                   "--kinds", "flip", "--warn", "--limit", "30", "--jobs", "2", "--seed", "3"};
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer reserves its shadow memory up front, beyond the script's default limit.
  args.insert(args.end(), {"--memory-limit", "0"});
#endif
  const test_support::ProgramRun r =
      test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/mutate-inputs", dir.path(), args);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("[ flip ] 30 runs: "), std::string::npos) << r.out;
  const std::string rows = file_bytes(dir.file("m/rows.tsv"));
  EXPECT_NE(rows.find("flip\tsyn.cmf\t"), std::string::npos) << rows;
  EXPECT_NE(rows.find("^0x80"), std::string::npos) << rows;
  EXPECT_EQ(rows.find("FAULT"), std::string::npos) << rows;
}

// scripts/shocks --numeraire-only runs the numeraire's shock and the two homogeneity simulations
// alone. On the default closure (pgdpwrld the numeraire at scale 1, pt from scale 2 on) the shock of 10
// percent moves no quantity by more than 1e-5 of it (2.3e-6 and 2.0e-6) and every price and value but
// pwu (FENMOR's own E_pwu, whose rows cannot follow: tools/fensyn/README.md) within 1e-5 of 10 percent
// (1.1e-6 and 8.0e-7); the data checks hold. The nominal simulation's worst is pwu, every other
// variable within 1e-5 (3.0e-6 and 3.1e-6). With one numeraire (--one-numeraire) the repair keeps
// pgdpwrld the numeraire at scale 1 (it named the margin's domestic price in r2 in its place while the
// households' margin flows lay a step ahead of their margins).
struct NumeraireCase {
  std::string scale;
  std::vector<std::string> options;
  std::string numeraire;
};
void expect_numeraire_moves_no_quantity(const NumeraireCase& c) {
  SCOPED_TRACE("scale " + c.scale);
  const ScratchDir dir;
  const std::string build = std::filesystem::path(FENMOR_BINARY).parent_path().parent_path().parent_path().string();
  std::vector<std::string> args = {build, c.scale, dir.file("s"), "--numeraire-only"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/scripts/shocks", dir.path(), args);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  std::istringstream lines(r.out);
  std::string header, numeraire, nominal, real, more;
  ASSERT_TRUE(std::getline(lines, header) && std::getline(lines, numeraire) && std::getline(lines, nominal) && std::getline(lines, real))
      << r.out;
  EXPECT_EQ(header.rfind("scale shock      method      status", 0), 0u) << header;
  const std::string lead = c.scale + std::string(6 - c.scale.size(), ' ');
  EXPECT_EQ(numeraire.rfind(lead + "numeraire " + c.numeraire + " +10%, Gragg 2-4-6 over two subintervals: status 0, data checks hold; ", 0), 0u)
      << numeraire;
  EXPECT_LT(figure_after(numeraire, "(pwu aside "), 1e-5) << numeraire;
  EXPECT_LT(figure_after(numeraire, "quantities off 0 by "), 1e-5) << numeraire;
  const std::string pwu_first = "status 0, worst pwu(\"c3\") ";
  EXPECT_EQ(nominal.rfind(lead + "nominal homogeneity simulation (Gragg 2-4-6, two subintervals): " + pwu_first, 0), 0u) << nominal;
  EXPECT_LT(second_worst(nominal, nominal.find(pwu_first) + pwu_first.size()), 1e-5) << nominal;
  EXPECT_EQ(real.rfind(lead + "real homogeneity simulation (Gragg 2-4-6, two subintervals): status 0, ", 0), 0u) << real;
  EXPECT_FALSE(std::getline(lines, more)) << more;
  EXPECT_FALSE(std::filesystem::exists(dir.file("s/tariff-johansen")));
}

TEST(ShocksScript, TheNumeraireAloneMovesNoQuantity) {
  std::vector<NumeraireCase> cases = {{"1", {}, "pgdpwrld"}, {"1", {"--one-numeraire"}, "pgdpwrld"}, {"2", {}, "pt"}};
#if defined(__SANITIZE_ADDRESS__)
  cases.pop_back();  // scale 2's three Gragg runs over two subintervals are for the optimised build
#endif
  for (const NumeraireCase& c : cases) expect_numeraire_moves_no_quantity(c);
}

// With the routes from c7 on marginless (--marginless-services 7) FENMOR's E_mmpds and E_dmpds hold those
// routes' margin prices at 0: the numeraire's line and the nominal simulation's still give the whole miss
// (1.0 at them), then the same with exactly those components aside, named in the folder (2 x n
// commodities x R sources x R regions, each result 0), where every other price and value is within 1e-5
// of the shock (pwu aside). The real simulation, where they are to stay at 0, takes none aside. Scale 3's
// margin flows are written in full, scale 4's sparse (half the routes pay none). Each scale is a case of
// its own: together in one run of the script they took more than half of CTest's time-out under the
// sanitizers on a loaded machine.
struct MarginlessScale {
  std::string scale, counted;
  int count, last_commodity;
};
void expect_marginless_routes_left_aside(const MarginlessScale& c) {
  const ScratchDir dir;
  const std::string build = std::filesystem::path(FENMOR_BINARY).parent_path().parent_path().parent_path().string();
  const test_support::ProgramRun r = test_support::run_program(
      std::string(FENMOR_SOURCE_DIR) + "/scripts/shocks", dir.path(),
      {build, c.scale, dir.file("s"), "--marginless-services", "7", "--numeraire-only"});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  std::istringstream lines(r.out);
  std::string header;
  ASSERT_TRUE(std::getline(lines, header)) << r.out;
  std::string numeraire, nominal, real;
  ASSERT_TRUE(std::getline(lines, numeraire) && std::getline(lines, nominal) && std::getline(lines, real)) << r.out;
  EXPECT_EQ(numeraire.rfind(c.scale + "     numeraire ", 0), 0u) << numeraire;
  EXPECT_NE(numeraire.find("prices and values off 10% by 1.0e+00 at "), std::string::npos) << numeraire;
  EXPECT_LT(figure_after(numeraire, "pwu and " + c.counted + " "), 1e-5) << numeraire;
  EXPECT_LT(figure_after(numeraire, "quantities off 0 by "), 1e-5) << numeraire;
  EXPECT_NE(numeraire.find(", their results within 0.0e+00 of 0)"), std::string::npos) << numeraire;
  EXPECT_NE(nominal.find("status 0, worst "), std::string::npos) << nominal;
  EXPECT_NE(nominal.substr(0, nominal.find(';')).find("mmpds("), std::string::npos) << nominal;
  const std::string pwu_first = "; " + c.counted + " (their results within 0.0e+00 of 0): worst pwu(\"c3\") ";
  const std::size_t aside = nominal.find(pwu_first);
  ASSERT_NE(aside, std::string::npos) << nominal;
  // The next worst after pwu, whichever variable it is, within 1e-5.
  EXPECT_LT(second_worst(nominal, aside + pwu_first.size()), 1e-5) << nominal;
  EXPECT_EQ(real.find("marginless"), std::string::npos) << real;
  std::istringstream listed(file_bytes(dir.file("s/marginless-routes.txt")));
  std::string line;
  int count = 0;
  while (std::getline(listed, line)) {
    ++count;
    EXPECT_TRUE(line.rfind("mmpds(c", 0) == 0 || line.rfind("dmpds(c", 0) == 0) << line;
    const int commodity = line.size() > 7 ? std::atoi(line.c_str() + 7) : 0;
    EXPECT_TRUE(commodity >= 7 && commodity <= c.last_commodity) << line;
    EXPECT_EQ(line.substr(line.size() - 2), " 0") << line;
  }
  EXPECT_EQ(count, c.count);
}

TEST(ShocksScript, TheMarginlessRoutesMarginPricesAloneAreLeftAsideAtScaleThree) {
  expect_marginless_routes_left_aside(
      {"3", "the 486 marginless routes' margin prices (mmpds 243, dmpds 243) aside", 486, 9});
}

TEST(ShocksScript, TheMarginlessRoutesMarginPricesAloneAreLeftAsideAtScaleFour) {
  expect_marginless_routes_left_aside(
      {"4", "the 1728 marginless routes' margin prices (mmpds 864, dmpds 864) aside", 1728, 12});
}

TEST(ShocksScript, TheMarginlessRoutesMarginPricesAloneAreLeftAsideAtScaleFive) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "scale 5 is for the optimised build: under the sanitizers scale 4 alone takes some 1000 s";
#endif
  expect_marginless_routes_left_aside(
      {"5", "the 4050 marginless routes' margin prices (mmpds 2025, dmpds 2025) aside", 4050, 15});
}

// scripts/shocks whose report cannot be written (standard output on a full device) ends on one E- line
// and status 1; before, it ended with a Python traceback.
TEST(ShocksScript, AReportThatCannotBeWrittenEndsOnOneLine) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  const ScratchDir dir;
  make_script(dir.file("build/model/main/fenmor"), "exit 0\n");
  make_script(dir.file("build/tools/fensyn/fensyn"), "exit 0\n");
  make_script(dir.file("build/tools/lhscond/real_miss"), "exit 0\n");
  const test_support::ProgramRun r = test_support::run_program(
      "/bin/sh", dir.path(),
      {"-c", "exec \"$0\" \"$@\" >/dev/full", std::string(FENMOR_SOURCE_DIR) + "/scripts/shocks", dir.file("build"), "1",
       dir.file("s")});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "E-scripts/shocks: No space left on device (nothing more is written)\n");
}

// scripts/shocks hands fensyn's database options to the database and --one-numeraire with each --hold
// to the repair, as scripts/condition does. The stand-in fensyn notes its arguments, writes a folder
// whose program writes an Equations file, and fails the repair, which ends the script there.
TEST(ShocksScript, HandsEachOptionToItsFensynStep) {
  namespace fs = std::filesystem;
  const ScratchDir dir;
  make_script(dir.file("build/model/main/fenmor"), "exit 0\n");
  make_script(dir.file("build/tools/lhscond/real_miss"), "exit 0\n");
  make_script(dir.file("build/tools/fensyn/fensyn"),
              "echo \"$*\" >>\"" + dir.file("args.txt") + "\"\n"
              "[ \"$1\" = --repair-closure ] && exit 1\n"
              "for a; do out=$a; done\nprintf '#!/bin/sh\\n: >syn.eq4\\n' >\"$out/fenmor\"\nchmod +x \"$out/fenmor\"\n");
  const std::string out = dir.file("s");
  const test_support::ProgramRun r = test_support::run_program(
      std::string(FENMOR_SOURCE_DIR) + "/scripts/shocks", dir.path(),
      {dir.file("build"), "1", out, "--paid-margins", "--one-numeraire", "--zero-profit", "--hold", "pop",
       "--make-supply"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("scripts/shocks: the repair failed at scale 1"), std::string::npos) << r.err;
  EXPECT_EQ(file_bytes(dir.file("args.txt")),
            "--program " + dir.file("build/model/main/fenmor") +
                " --scale 1 --extra-statements --paid-margins --zero-profit --make-supply " + out + "\n" +
                "--repair-closure " + out + "/syn.eq4 " + out + "/syn.cmf --one-numeraire --hold pop\n");
}

// bench/step/step_bench.py --program on a prepared folder whose program is fensyn's hard link to the
// build's: the program timed takes the folder's place, and the build's own program keeps its bytes.
TEST(StepBench, ProgramTimedLeavesTheBuildsProgramAlone) {
  const ScratchDir dir;
  namespace fs = std::filesystem;
  const auto program = [&](const std::string& name, const std::string& word) {
    make_file(name, "#!/bin/sh\necho " + word + "\n");
    fs::permissions(name, fs::perms::owner_all);
  };
  fs::create_directories(dir.file("build/model/main"));
  fs::create_directories(dir.file("build/tools/fensyn"));
  fs::create_directories(dir.file("work/scale1/closure1"));
  program(dir.file("build/model/main/fenmor"), "build");
  program(dir.file("build/tools/fensyn/fensyn"), "fensyn");
  program(dir.file("other"), "other");
  fs::create_hard_link(dir.file("build/model/main/fenmor"), dir.file("work/scale1/closure1/fenmor"));
  make_file(dir.file("work/scale1/closure1/syn.cmf"), "threads = 1 ;\n");
  make_file(dir.file("work/scale1/.fenmor-step_bench"), "written by bench/step/step_bench.py\n");
  make_file(dir.file("work/scale1/prepared.json"),
            R"({"run_dir": "closure1", "closure_runs": 1, "repair": null, "mtx": null})");
  const test_support::ProgramRun r = test_support::run_program(
      std::string(FENMOR_SOURCE_DIR) + "/bench/step/step_bench.py", dir.path(),
      {"--build", dir.file("build"), "--work", dir.file("work"), "--scales", "1", "--threads", "1", "--reuse",
       "--program", dir.file("other")});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(file_bytes(dir.file("build/model/main/fenmor")), "#!/bin/sh\necho build\n");
  EXPECT_EQ(file_bytes(dir.file("work/scale1/closure1/fenmor")), "#!/bin/sh\necho other\n");
}

// step_bench.py --reuse takes a prepared database only from a folder holding its own marker: one
// without it (or with another script's, or with a link for a marker) is refused with one E- line
// naming it, nothing removed or run. The same folder with the marker is used.
TEST(StepBench, ReuseOnlyOfItsOwnFolder) {
  namespace fs = std::filesystem;
  const ScratchDir dir;
  for (const char* p : {"build/model/main/fenmor", "build/tools/fensyn/fensyn"}) {
    make_script(dir.file(p), "echo ran\n");
  }
  const std::string own = "written by bench/step/step_bench.py\n";
  struct Case {
    const char* id;
    const char* marker;  // the marker file's text; null: none
    bool as_link;        // the marker a link to a file holding that text
    bool refused;
  };
  const std::vector<Case> cases = {
      {"no marker", nullptr, false, true},
      {"another script's marker", "written by scripts/condition\n", false, true},
      {"the marker a link", own.c_str(), true, true},
      {"its own marker", own.c_str(), false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string work = dir.file("work" + std::to_string(++n)), folder = work + "/scale1";
    fs::create_directories(folder + "/closure1");
    make_file(folder + "/closure1/syn.cmf", "threads = 1 ;\n");
    fs::copy_file(dir.file("build/model/main/fenmor"), folder + "/closure1/fenmor");
    make_file(folder + "/prepared.json", R"({"run_dir": "closure1", "closure_runs": 1, "repair": null, "mtx": null})");
    if (c.marker && c.as_link) {
      make_file(work + "/text", c.marker);
      fs::create_symlink(work + "/text", folder + "/.fenmor-step_bench");
    } else if (c.marker) {
      make_file(folder + "/.fenmor-step_bench", c.marker);
    }
    const test_support::ProgramRun r = test_support::run_program(
        std::string(FENMOR_SOURCE_DIR) + "/bench/step/step_bench.py", dir.path(),
        {"--build", dir.file("build"), "--work", work, "--scales", "1", "--threads", "1", "--reuse"});
    EXPECT_EQ(fs::exists(folder + "/terminal-1.txt"), !c.refused);
    EXPECT_EQ(file_bytes(folder + "/closure1/syn.cmf"), "threads = 1 ;\n");
    if (c.refused) {
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_EQ(r.err.rfind("E-bench/step/step_bench.py: " + folder + " holds files", 0), 0u) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(fs::exists(folder + "/prepared.json"));
    } else {
      EXPECT_EQ(r.status, 0) << r.err << r.out;
    }
  }
}

// step_bench.py saves the left-hand side inside the scale's own folder: a user's file of that name in
// the work folder keeps its bytes. The stand-in fensyn writes a database whose program ends at once
// (so no repair) with an Equations file; the stand-in converter writes the file it is given.
TEST(StepBench, LeftHandSideGoesIntoTheScalesFolder) {
  namespace fs = std::filesystem;
  const ScratchDir dir;
  make_script(dir.file("build/model/main/fenmor"), "echo step\n");
  make_script(dir.file("build/tools/fensyn/fensyn"),
              "for a; do out=$a; done\nmkdir -p \"$out\"\necho 'threads = 1 ;' >\"$out/syn.cmf\"\n"
              ": >\"$out/syn.eq4\"\ncp \"$(dirname \"$0\")/../../model/main/fenmor\" \"$out/fenmor\"\n");
  make_script(dir.file("build/bench/step/bench_lhs_to_mtx"), "echo matrix >\"$3\"\n");
  fs::create_directories(dir.file("work"));
  make_file(dir.file("work/lhs-scale1.mtx"), "mine\n");
  const test_support::ProgramRun r = test_support::run_program(
      std::string(FENMOR_SOURCE_DIR) + "/bench/step/step_bench.py", dir.path(),
      {"--build", dir.file("build"), "--work", dir.file("work"), "--scales", "1", "--threads", "1"});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(file_bytes(dir.file("work/lhs-scale1.mtx")), "mine\n");
  EXPECT_EQ(file_bytes(dir.file("work/scale1/lhs-scale1.mtx")), "matrix\n");
  EXPECT_NE(r.out.find("left-hand side " + dir.file("work/scale1/lhs-scale1.mtx")), std::string::npos) << r.out;
}

// The output folder of each script that writes one: a missing folder is made and an empty one used,
// each then holding the script's marker; its own earlier folder (the marker) is emptied; a folder with
// anything else (another script's marker included), a file, a link to nothing or a path through a file
// is refused with one E- line naming it, nothing removed, nothing run. With two scales both folders are looked at first: the
// second refused, the first keeps its earlier files. The build tree's fensyn stands in: it only says so
// and fails, which shows that the script went on past its folder (it passes the options it is asked
// to look at before any folder is made).
TEST(Scripts, OutputFolderMadeEmptiedOrRefused) {
  namespace fs = std::filesystem;
  struct Script {
    const char* path;  // under the source tree
    const char* marker;
    // The arguments for the build tree, the scales and the folder given; the folder of one scale.
    std::function<std::vector<std::string>(const std::string&, const std::string&, const std::string&)> args;
    std::function<std::string(const std::string&, int, bool)> folder;
  };
  const auto dir_arg = [](const std::string& build, const std::string& scales, const std::string& at) {
    return std::vector<std::string>{build, scales, at};
  };
  const auto dir_folder = [](const std::string& at, int scale, bool several) {
    return several ? at + "-s" + std::to_string(scale) : at;
  };
  const std::vector<Script> scripts = {
      {"scripts/condition", ".fenmor-condition", dir_arg, dir_folder},
      {"scripts/shocks", ".fenmor-shocks", dir_arg, dir_folder},
      {"bench/step/step_bench.py", ".fenmor-step_bench",
       [](const std::string& build, const std::string& scales, const std::string& at) {
         return std::vector<std::string>{"--build", build, "--scales", scales, "--threads", "1", "--work", at};
       },
       [](const std::string& at, int scale, bool) { return at + "/scale" + std::to_string(scale); }},
  };
  enum class Before { missing, empty, own, users_file, other_scripts_marker, file, dangling_link, under_a_file };
  struct Case {
    const char* id;
    Before before;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"missing folder", Before::missing, false},
      {"empty folder", Before::empty, false},
      {"its own earlier folder", Before::own, false},
      {"a user's file", Before::users_file, true},
      {"another script's marker", Before::other_scripts_marker, true},
      {"a file", Before::file, true},
      {"a link to nothing", Before::dangling_link, true},
      {"a path through a file", Before::under_a_file, true},
  };
  const ScratchDir dir;
  const std::string build = dir.file("build");
  for (const char* p : {"model/main/fenmor", "tools/fensyn/fensyn", "tools/lhscond/real_miss"}) {
    fs::create_directories(fs::path(build + "/" + p).parent_path());
    make_file(build + "/" + p, "#!/bin/sh\n[ \"$1\" = --check-options ] && exit 0\necho fensyn stands in >&2\nexit 1\n");
    fs::permissions(build + "/" + p, fs::perms::owner_all);
  }
  int n = 0;
  const auto stamp = [](const Script& s) { return std::string("written by ") + s.path + "\n"; };
  for (std::size_t k = 0; k < scripts.size(); ++k) {
    const Script& script = scripts[k];
    const Script& other = scripts[(k + 1) % scripts.size()];
    const std::string marker_text = stamp(script);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(script.path) + ": " + c.id);
      const bool under_a_file = c.before == Before::under_a_file;
      const std::string at = dir.file("out" + std::to_string(++n)) + (under_a_file ? "/sub" : "");
      const std::string folder = script.folder(at, 1, false);
      const fs::path parent = fs::path(folder).parent_path();
      fs::create_directories(under_a_file ? parent.parent_path() : parent);
      if (c.before == Before::empty || c.before == Before::own || c.before == Before::users_file ||
          c.before == Before::other_scripts_marker)
        fs::create_directories(folder);
      const std::string kept = c.before == Before::file ? folder : under_a_file ? parent.string() : folder + "/notes.txt";
      switch (c.before) {
        case Before::own:
          make_file(folder + "/" + script.marker, marker_text);
          fs::create_directories(folder + "/closure1");
          make_file(folder + "/closure1/syn.cmf", "earlier\n");
          make_file(folder + "/.hidden", "earlier\n");
          break;
        case Before::other_scripts_marker:
          make_file(folder + "/" + other.marker, stamp(other));
          [[fallthrough]];
        case Before::users_file:
        case Before::file:
        case Before::under_a_file:
          make_file(kept, "mine\n");
          break;
        case Before::dangling_link:
          fs::create_symlink(dir.file("nowhere"), folder);
          break;
        default:
          break;
      }
      const test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/" + script.path,
                                                                   dir.path(), script.args(build, "1", at));
      EXPECT_NE(r.status, 0) << r.err;
      if (c.refused) {
        EXPECT_EQ(r.err.rfind("E-", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find(folder), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        if (c.before == Before::dangling_link) {
          EXPECT_TRUE(fs::is_symlink(folder));
        } else {
          EXPECT_EQ(file_bytes(kept), "mine\n");
          EXPECT_FALSE(fs::exists(folder + "/" + script.marker));
        }
      } else {
        EXPECT_NE(r.err.find("fensyn stands in"), std::string::npos) << r.err;
        EXPECT_EQ(file_bytes(folder + "/" + script.marker), marker_text);
        EXPECT_FALSE(fs::exists(folder + "/closure1"));
        EXPECT_FALSE(fs::exists(folder + "/.hidden"));
      }
    }
    SCOPED_TRACE(std::string(script.path) + ": two scales, the second refused");
    const std::string at = dir.file("out" + std::to_string(++n));
    const std::string first = script.folder(at, 1, true), second = script.folder(at, 2, true);
    fs::create_directories(first);
    fs::create_directories(second);
    make_file(first + "/" + script.marker, marker_text);
    make_file(first + "/earlier.txt", "earlier\n");
    make_file(second + "/notes.txt", "mine\n");
    const test_support::ProgramRun r = test_support::run_program(std::string(FENMOR_SOURCE_DIR) + "/" + script.path,
                                                                 dir.path(), script.args(build, "1,2", at));
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_EQ(r.err.rfind("E-", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(second), std::string::npos) << r.err;
    EXPECT_EQ(file_bytes(first + "/earlier.txt"), "earlier\n");
    EXPECT_EQ(file_bytes(second + "/notes.txt"), "mine\n");
  }
}

// fresh-folder given several folders refuses one that cannot be made before it touches any: the
// script's own earlier folder named first keeps its files when a later one runs through a file or a
// link to nothing; with all of them makeable, the earlier folder is emptied and the new one made.
TEST(Scripts, FreshFolderLooksAtEveryFolderBeforeEmptyingAny) {
  namespace fs = std::filesystem;
  const ScratchDir dir;
  const std::string script = std::string(FENMOR_SOURCE_DIR) + "/scripts/fresh-folder";
  make_file(dir.file("a_file"), "mine\n");
  fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));
  for (const char* later : {"a_file/sub", "dangling/sub", "a_file/sub/deeper"}) {
    SCOPED_TRACE(later);
    const std::string own = dir.file("own");
    fs::create_directories(own);
    make_file(own + "/.fenmor-condition", "written by scripts/condition\n");
    make_file(own + "/earlier.txt", "earlier\n");
    const test_support::ProgramRun r =
        test_support::run_program(script, dir.path(), {"scripts/condition", own, dir.file(later)});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "E-scripts/condition: cannot make the folder " + dir.file(later) + "; name another folder\n");
    EXPECT_EQ(file_bytes(own + "/earlier.txt"), "earlier\n");
  }
  const test_support::ProgramRun r =
      test_support::run_program(script, dir.path(), {"scripts/condition", dir.file("own"), dir.file("new/deeper")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(dir.file("own/earlier.txt")));
  EXPECT_EQ(file_bytes(dir.file("new/deeper/.fenmor-condition")), "written by scripts/condition\n");
  EXPECT_EQ(file_bytes(dir.file("a_file")), "mine\n");
}

}  // namespace
