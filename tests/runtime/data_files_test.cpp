// Tests of naming and opening the data files by logical name: the statuses each file ends with, the
// model's fixed names, the name conflicts (also against a converted copy's name), the servant, a
// run from existing Equations and BCV files, the record length of a text file and the report file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "cmf/run_records.hpp"
#include "har/har_files.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/file_switch.hpp"
#include "tests/runtime/data_files_fixture.hpp"

namespace {

using data_files_test::DataFilesTest;

// Three header data files read by the model, a file written by it, one only for updated values.
const char* const three_old = R"(
file BASE old header
file PAR old header
file SETS old header
file OUT new header
file W wuv header
set REG elements north south
coef V real over REG
coef P real over REG
coef T real over REG
read V from BASE header VVAL
read P from PAR header PPAR
read T from SETS header TTTT
write T to OUT header TOUT
data base.har VVAL real 2 1 2
data par.har PPAR real 2 3 4
data sets.har TTTT real 2 5 6
)";

TEST_F(DataFilesTest, OldFilesEndKeptAndNewFileCreated) {
  start(three_old, "file base = base.har ;\nfile PAR = par.har ;\nfile sets = sets.har ;\nfile out = out.har ;\n");
  ASSERT_EQ(run(), -1) << out();
  for (const char* n : {"BASE", "PAR", "SETS"}) EXPECT_EQ(afs(entry(n), 1), "k") << n;
  EXPECT_EQ(afs(entry("OUT"), 1), "d");
  EXPECT_EQ(xqrun1::lfnord, 0);
  EXPECT_EQ(xqrun1::lfnowr, 0);
  EXPECT_FALSE(fio::is_connected(xqrun1::rdun));
  EXPECT_TRUE(said_text(" (Data file with logical name 'BASE')")) << out();
  // The new file holds its creation record, nothing else.
  std::int32_t u = new_unit();
  bool ok = false;
  opflpn(u, "out.har", "old", "header", ok, errmes);
  ASSERT_TRUE(ok) << out();
  EXPECT_TRUE(har_files::file_has_header(u, "XXCR"));
  clseq(u, "keep", errmes);
  EXPECT_EQ(files_on_disk(), (std::set<std::string>{"base.har", "par.har", "sets.har", "out.har"}));
}

// The reads go back to an original data file many times after its first open: one replaced or
// edited in between stops the run at that open rather than mix two files' values in its results,
// and leaves the file as it is. A file the run writes is not checked. A file whose data changed just
// before the run (its time an hour ahead here, as recent as a time can be) may be rewritten within
// one step of the system's file times, its size kept: its bytes tell.
std::string contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(DataFilesTest, DataFileChangedSinceItsFirstOpen) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    const char* file;  // the file changed and opened again
    std::function<void()> change;
    bool stops;
    bool recent = false;  // base.har's data changed just before the run
  } const cases[] = {
      {"unchanged", "base.har", [] {}, false},
      {"permissions changed only", "base.har",
       [] { fs::permissions("base.har", fs::perms::owner_exec, fs::perm_options::add); }, false},
      {"another database copied in", "base.har",
       [] { fs::copy_file("par.har", "base.har", fs::copy_options::overwrite_existing); }, true},
      {"replaced by a copy of itself", "base.har",
       [] {
         fs::copy_file("base.har", "copy.har");
         fs::rename("copy.har", "base.har");
       },
       true},
      {"edited in place", "base.har", [] { std::ofstream("base.har", std::ios::binary | std::ios::app) << '\0'; },
       true},
      {"a file the run wrote", "out.har", [] { std::ofstream("out.har", std::ios::binary | std::ios::app) << '\0'; },
       false},
      {"unchanged since a change just before the run", "base.har", [] {}, false, true},
      {"rewritten in place within one step of the times", "base.har",
       [] {
         const auto kept = fs::last_write_time("base.har");
         std::string bytes = contents("base.har");
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
         std::fstream("base.har", std::ios::binary | std::ios::in | std::ios::out).write(bytes.data(),
                                                                                       static_cast<std::streamsize>(bytes.size()));
         fs::last_write_time("base.har", kept);
       },
       true, true},
  };
  const std::string cmf =
      "file base = base.har ;\nfile PAR = par.har ;\nfile sets = sets.har ;\nfile out = out.har ;\n";
  start(three_old, cmf);
  for (const Case& c : cases) {
    // A database made well before the run, as a user's is: a change made now has a time of its own
    // even where the file system keeps whole seconds.
    fs::last_write_time("base.har", fs::file_time_type::clock::now() + std::chrono::hours(c.recent ? 1 : -1));
    ASSERT_TRUE(read(cmf)) << out();  // each run names its files afresh
    ASSERT_EQ(run(), -1) << c.name << "\n" << out();
    c.change();
    const std::string changed = contents(c.file);
    const std::int32_t i = std::string(c.file) == "base.har" ? entry("BASE") : entry("OUT");
    const int status = stops([&] {
      xqcofl(jqxqcom1::afn(i, 1).view(), xqrun1::rdun, xqrun1::lfnord, " ", "r", "h", i, 1, jqxqcom1::mmnfl,
             jqxqcom1::afs.view(), 0, errmes);
    });
    if (c.stops) {
      EXPECT_EQ(status, 1) << c.name << "\n" << out();
      EXPECT_EQ(errmes.trimmed(), "E-Data file changed during the run: base.har") << c.name;
      EXPECT_TRUE(said_text("%% The data file 'base.har' has changed since this run first opened it."))
          << c.name << "\n" << out();
      EXPECT_FALSE(fio::is_connected(xqrun1::rdun)) << c.name;
    } else {
      EXPECT_EQ(status, -1) << c.name << "\n" << out();
      EXPECT_EQ(xqrun1::lfnord, i) << c.name;
      clseq(xqrun1::rdun, "keep", errmes);
    }
    EXPECT_EQ(contents(c.file), changed) << c.name;
    xqrun1::lfnord = 0;
  }
}

TEST_F(DataFilesTest, CommandFileNamesAndTheirRefusals) {
  struct Row {
    const char* cmf;
    int status;
    const char* said;  // a line shown
    const char* error;
  } rows[] = {
      // A "wuv" file needs no name: the statement is only reported and has no effect.
      {"file base = base.har ;\nfile par = par.har ;\nfile sets = sets.har ;\nfile out = out.har ;\nfile w = w.har ;\n",
       -1, "%% For information only. Logical file 'W' is only to hold updated values.", ""},
      {"file base = base.har ;\nfile nosuch = x.har ;\n", 1, "%% Unknown logical file name 'nosuch'.",
       "E-Unknown logical file name"},
      {"file base = base.har ;\nfile BASE = b2.har ;\n", 1, "%% Name of original version of file 'BASE'",
       "E-Original file name specified twice"},
      {"file base = base.har ;\nfile par = par.har ;\nfile out = out.har ;\n", 1,
       "%% No name has been given to data file with logical name 'SETS'.", "E-One data file not named"},
      {"file base = base.har ;\nfile par = par.har ;\nfile sets = sets.har ;\nfile out = base.har ;\n", 1,
       "logical names 'OUT' and 'BASE'.", "E-File name conflict"},
      // Two files of one type may share a file.
      {"file base = base.har ;\nfile par = base.har ;\nfile sets = base.har ;\nfile out = out.har ;\n", -1, "", ""},
      {"file base = base.har ;\nfile par = par.har ;\nfile sets = missing.har ;\nfile out = out.har ;\n", 1, "",
       "E-File not opened"},
  };
  for (const Row& r : rows) {
    fresh_row();
    start(three_old, r.cmf);
    EXPECT_EQ(run(), r.status) << r.cmf << out();
    if (*r.said) {
      EXPECT_TRUE(said_text(r.said)) << r.cmf << out();
    }
    EXPECT_EQ(errmes.trimmed(), r.error) << r.cmf;
  }
  // The "wuv" file of the first row kept no name and was never opened.
  fresh_row();
  start(three_old, rows[0].cmf);
  ASSERT_EQ(run(), -1);
  EXPECT_EQ(afn(entry("W"), 1), "");
  EXPECT_EQ(afs(entry("W"), 1), "");
  EXPECT_FALSE(exists("w.har"));
}

TEST_F(DataFilesTest, ModelsOwnNameWins) {
  start("file BASE old header name fixed.har\nset REG elements a b\ncoef V real over REG\n"
        "read V from BASE header VVAL\ndata fixed.har VVAL real 2 1 2\n",
        "file base = other.har ;\n");
  ASSERT_EQ(run(), -1) << out();
  EXPECT_EQ(afn(1, 1), "fixed.har");
  EXPECT_EQ(afs(1, 1), "k");
  // Without any statement the model's name serves as well.
  fresh_row();
  start("file BASE old header name fixed.har\nset REG elements a b\ncoef V real over REG\n"
        "read V from BASE header VVAL\ndata fixed.har VVAL real 2 1 2\n",
        "! no file statements\n");
  ASSERT_EQ(run(), -1) << out();
  EXPECT_EQ(afs(1, 1), "k");
}

TEST_F(DataFilesTest, CaseRuleOfTheConflictCheck) {
  const char* cmf = "file base = BASE.HAR ;\nfile par = par.har ;\nfile sets = sets.har ;\nfile out = base.har ;\n";
  struct Row {
    int rule;
    int status;
  } rows[] = {{1, -1}, {0, 1}};
  for (const Row& r : rows) {
    fresh_row();
    start(three_old + std::string("data BASE.HAR VVAL real 2 1 2\n"), cmf);
    run_file_names::override_case_rule = r.rule;
    EXPECT_EQ(run(), r.status) << r.rule << out();
  }
  EXPECT_TRUE(run_file_names::same_file_name("a.har  ", "a.har", true));
  EXPECT_FALSE(run_file_names::same_file_name("A.har", "a.har", true));
  EXPECT_TRUE(run_file_names::same_file_name("A.har", "a.HAR ", false));
  EXPECT_FALSE(run_file_names::same_file_name("", "", false));
}

// The header "XXWT" in the Lahey framing, which the opener converts to a temporary copy.
std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
  return s;
}
std::string lahey_har() {
  const std::string longname = std::string("How this file is written - ha or 4b").append(35, ' ');
  const std::vector<std::string> records = {
      "XXWT", "    1CFULL" + longname + le32(2) + le32(1) + le32(2), "    " + le32(1) + le32(1) + le32(1) + "ha"};
  std::string f(1, static_cast<char>(0xFD));
  auto code = [](int v) { return v <= 63 ? 0 : 1; };
  for (const auto& r : records) {
    const auto l = static_cast<int>(r.size());
    const int n = code(l), h = 4 * l + n;
    for (int k = 0; k <= n; ++k) f += static_cast<char>((h >> (8 * k)) & 0xFF);
    f += r;
    const int t = l + n + 1, m = code(t), v = 4 * t + m;
    for (int k = m; k >= 0; --k) f += static_cast<char>((v >> (8 * k)) & 0xFF);
  }
  return f;
}

// A "new" file named like an "old" file that was opened as a converted copy is refused: the names
// compared are the ones given, not the copy's.
TEST_F(DataFilesTest, ConvertedCopyDoesNotHideAConflict) {
  start("file BASE old header\nfile OUT new header\nset REG elements a b\ncoef V real over REG\n"
        "read V from BASE header XXWT\nwrite V to OUT header VOUT\n",
        "file base = lahey.har ;\nfile out = lahey.har ;\n");
  { std::ofstream(dir.path() + "/lahey.har", std::ios::binary) << lahey_har(); }
  const std::string before = lahey_har();
  ErrorText e;
  kqsclf(true, false, e);
  EXPECT_EQ(run(), 1) << out();
  EXPECT_EQ(errmes.trimmed(), "E-File name conflict");
  EXPECT_EQ(jqxqcom1::fltempcopy(1).view(), "y");
  EXPECT_NE(afn(1, 1), "lahey.har");  // the copy's name
  std::ifstream in(dir.path() + "/lahey.har", std::ios::binary);
  const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(now, before);  // the original data are untouched
}

TEST_F(DataFilesTest, ServantChecksNamesButOpensNothing) {
  start(three_old, "file base = <cmf>-base.har ;\nfile par = par.har ;\nfile sets = sets.har ;\nfile out = out.har ;\n");
  mslave::isslave = true;
  static int calls = 0;
  calls = 0;
  runtime_hooks::master_cmf_name = [](FixedText<512>& name, ErrorText&) {
    ++calls;
    name = "master.cmf";
  };
  ASSERT_EQ(run(), -1) << out();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(afn(entry("BASE"), 1), "master-base.har");  // the master's root
  for (const char* n : {"BASE", "PAR", "SETS", "OUT"}) EXPECT_EQ(afs(entry(n), 1), "") << n;
  EXPECT_FALSE(exists("out.har"));
}

TEST_F(DataFilesTest, RunFromEquationsAndBcvFilesReadsNoFileStatements) {
  start(three_old, "file base = nowhere.har ;\n");
  s.usoebc = true;
  ASSERT_EQ(run(), -1) << out();
  EXPECT_EQ(afn(entry("BASE"), 1), "");
  EXPECT_EQ(afs(entry("BASE"), 1), "");
}

TEST_F(DataFilesTest, TextFileRecordLength) {
  start("file TXT old text\nset REG elements a b\ncoef V real over REG\nread V from TXT header none\n",
        "file txt = data.txt ;\n");
  { std::ofstream(dir.path() + "/data.txt") << "2 1\n1.0 2.0\n"; }
  jqxqcom1::flrls(1) = 5;
  ASSERT_EQ(run(), -1) << out();
  EXPECT_EQ(jqxqcom1::flrls(1), 81);
  EXPECT_EQ(afs(1, 1), "k");
}

TEST_F(DataFilesTest, ReportFileListsEachFile) {
  start(three_old, "file base = base.har ;\nfile par = par.har ;\nfile sets = sets.har ;\nfile out = out.har ;\n");
  s.pgdowr = false;  // the new file is not written in this run
  s.pgdoud = false;
  with_report_file();
  ASSERT_EQ(run(), -1) << out();
  const std::vector<std::string> lines = report_lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Lfile 1 =     HA   input   BASE");
  EXPECT_EQ(lines[1], "File 1 = base.har");
  EXPECT_EQ(lines[2], "Lfile 2 =     HA   input   PAR");
  EXPECT_EQ(lines[3], "File 2 = par.har");
  EXPECT_EQ(lines[4].substr(0, 9), "Lfile 3 =");
  EXPECT_EQ(lines[5], "File 3 = sets.har");
  EXPECT_EQ(lines[6], "Number of IOU files = 3");
}

}  // namespace

namespace {

// A run without a Command file asks for each name; an empty answer for a text file means the data
// come from the terminal, and that entry gets no status.
TEST_F(DataFilesTest, InteractiveNamesAndTheTerminal) {
  start("file BASE old header\nfile TXT old text\nset REG elements a b\ncoef V real over REG\ncoef T real over REG\n"
        "read V from BASE header VVAL\nread T from TXT header none\ndata base.har VVAL real 2 1 2\n",
        "");
  cap.input = {"base.har", ""};
  ASSERT_EQ(run(), -1) << out();
  EXPECT_EQ(afn(1, 1), "base.har");
  EXPECT_EQ(afs(1, 1), "k");
  EXPECT_EQ(afn(2, 1), "");
  EXPECT_EQ(afs(2, 1), "");
  EXPECT_TRUE(said_text("ORIGINAL DATA FILE WITH LOGICAL NAME 'TXT'\n  " + std::string(43, '-') + "\n")) << out();
  EXPECT_TRUE(said_text("  enter a carriage-return to make this the terminal.")) << out();
}

}  // namespace
