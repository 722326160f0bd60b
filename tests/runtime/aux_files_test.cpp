// Opening and checking the auxiliary files: one damage per tool-made pair (lines, error text,
// status), the stem of the files, the informative program line, the counts block.
#include "runtime/runfiles/aux_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/platform/platform.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace {

using runfiles_test::RunFilesTest;
using runfiles_test::small_model;

// Writes a pair of auxiliary files (AXS and AXT), runs the opening and checking code on them, and
// looks for the expected texts in what it printed. The files are derived from a small model
// description. A test damages the description, the derived files or the finished records, writes
// the pair, and wraps the calls in stops(), which gives the stop status, or -1 when the run went
// on. Opening comes first, since it connects the units and fills the counts that later checks
// read. Units, stems, flags and counts are state shared with the code under test, so the
// table-driven tests of this class call fresh_row() before each row.
class AuxFiles : public RunFilesTest {
 protected:
  bool has(std::string_view text) const { return out().find(text) != std::string::npos; }
};

struct Damage {
  // Shown by SCOPED_TRACE, so that a failure tells which row it came from.
  const char* name;
  std::function<void(axgen::Files&)> change;  // on the derived files
  // Empty when the damage is made by change instead.
  std::string lines;                          // a description line to add before deriving
  // has() searches the whole output for each text, so their order is not checked.
  std::vector<std::string> expect;            // texts the output holds
  int status;
};

TEST_F(AuxFiles, EveryDamageStopsWithItsText) {
  // For the rows whose damage lies wholly in the description lines; row.change is called without a
  // test, so it must hold something callable.
  auto none = [](axgen::Files&) {};
  // Two refusals are told apart by the size of a count. NUMIG 2147483000 is stopped as a bad
  // count, while NUMIG 100000000 gets past that check and is stopped as damaged, being more than
  // the files hold. The date rows differ likewise: axtdate makes the two files disagree with each
  // other, while date with a capital "AT" leaves them agreeing but unlike the program's date, so
  // the comparison minds case.
  const std::vector<Damage> rows = {
      {"Version61", none, "version 61",
       {" [RQVNO=62 but version number on AXS/VQS file is 61.]",
        "%% This AXS/VQS file must have been written by a different version of MORVA.",
        "You need to rerun the current version of MORVA first.", "(E-Incompatible Auxiliary files)"},
       1},
      {"Version63", none, "version 63",
       {"version number on AXS/VQS file is 63.]", "(E-Incompatible Auxiliary files)"}, 1},
      {"DatesUnlike", none, "axtdate \"at 14:02:06 on 07-AUG-2023\"",
       {"%% Auxiliary files were created at different times.", "AXS file was created at 14:02:05 on 07-AUG-2023 while",
        "AXT was created at 14:02:06 on 07-AUG-2023.", "(E-AX date problem)"},
       1},
      {"DateCaseUnlikeProgram", none, "date \"AT 14:02:05 on 07-AUG-2023\"",
       {"%% Program and Auxiliary files were created at different times.", "(E-PG date problem)"}, 1},
      {"CodeFormOld", none, "codeform n", {"old form of the libraries", "current KESTRAL libraries"}, 1},
      {"CodeFormCapital", none, "codeform Y", {"(E-Unexpected CH90CD)"}, 1},
      {"Release", none, "release 121006",
       {"was from a different KESTRAL release than",
        "  [Morva Release number=121006, XQ-program Library Release number=121007.]",
        "(E-MORVA and libraries from different KESTRAL releases)"},
       1},
      {"Compiler", none, "compiler LF90",
       {"compiler code \"LF90\"", "compiler code \"GF64\"", "ensuring that you use the same compiler",
        "(E-MORVA and EXE built with different compilers)"},
       1},
      {"NoTsfn", [](axgen::Files& f) { f.omit("TSFN"); }, "", {"Did not find TSFN on file"}, 1},
      {"NegativeCount", [](axgen::Files& f) { f.counts["numst"] = -1; }, "",
       {"The count NUMST on the Auxiliary Statement file is -1", "(E-Bad count NUMST on AXS file)"}, 1},
      {"CountPastCapacity", [](axgen::Files& f) { f.counts["numig"] = 2147483000; }, "",
       {"The count NUMIG on the Auxiliary Statement file is 2147483000", "(E-Bad count NUMIG on AXS file)"}, 1},
      // Counts that size the model tables, each past what the auxiliary files hold.
      {"TableCountPastTheFiles", [](axgen::Files& f) { f.counts["numig"] = 100000000; }, "",
       {"is damaged:", "its count NUMIG is 100000000", "(E-Damaged Auxiliary Statement file: NUMIG 100000000)"}, 1},
      {"CoefficientCountPastTheFiles", [](axgen::Files& f) { f.counts["numcs"] = 2000000000; }, "",
       {"(E-Damaged Auxiliary Statement file: NUMCS 2000000000)"}, 1},
      {"ReadCountPastTheFiles", [](axgen::Files& f) { f.counts["numrd"] = 50000000; }, "",
       {"(E-Damaged Auxiliary Statement file: NUMRD 50000000)"}, 1},
  };
  for (const Damage& row : rows) {
    SCOPED_TRACE(row.name);
    // Must come before the files are made: output or settings left by the row before could satisfy
    // this row's texts.
    fresh_row();
    axgen::Files f = files_of(std::string(small_model) + "\n" + row.lines + "\n");
    // The change is made after deriving and before writing, so a false count stays at odds with
    // the tables instead of being derived to match them.
    row.change(f);
    write(f);
    // Both steps are inside one stops(), so a row need not say which of them finds its damage; a
    // stop in the first means the second never runs.
    EXPECT_EQ(stops([&] {
                open_and_count();
                check_identity();
              }),
              row.status);
    // EXPECT, not ASSERT: the remaining texts of a row are still looked for after one is missing.
    for (const std::string& e : row.expect) EXPECT_TRUE(has(e)) << e << "\n" << out();
  }
}

// With no version record the message must say "none" where a number would stand, and the run must
// still stop as for an incompatible version.
TEST_F(AuxFiles, StatementFileWithoutVersionRecordShowsNone) {
  axgen::Files f = files_of(small_model);
  write(f);
  std::vector<axgen::Record> records = axgen::axs_records(f);
  // Relies on the version record being the first of the statement file.
  records.erase(records.begin());  // the version record
  // Puts the edited records in place of the statement file just written; the table file of the
  // pair stays as it was.
  write_axs(records);
  EXPECT_EQ(stops([&] { open_and_count(); }), 1);
  EXPECT_TRUE(has(" [RQVNO=62 but version number on AXS/VQS file is none.]")) << out();
  EXPECT_TRUE(has("(E-Incompatible Auxiliary files)"));
}

// The program flags are the translator's logicals, 1 or 0: any other value is a damaged file.
TEST_F(AuxFiles, AFlagOtherThanOneOrZeroIsADamagedFile) {
  // Positions in the BPNF record, where field 0 is the tag itself, so PGDODS at 1 is the first
  // value after it.
  const std::pair<std::size_t, const char*> flags[] = {{1, "PGDODS"}, {6, "PGDOST"}, {13, "UCSHM"}, {17, "ALLEXS"}};
  for (const auto& [field, name] : flags)
    for (const std::int64_t v : {2147483647LL, -1LL, 2LL}) {
      // The flag and its value together name the case, as the two loops make twelve of them.
      SCOPED_TRACE(std::string(name) + " " + std::to_string(v));
      fresh_row();
      axgen::Files f = files_of(small_model);
      write(f);
      std::vector<axgen::Record> records = axgen::axs_records(f);
      // The record is found by its tag, not its place, so records added before it do not disturb
      // the test.
      for (axgen::Record& r : records)
        if (!r.empty() && r[0].text == "BPNF") r[field].ival = v;
      write_axs(records);
      EXPECT_EQ(stops([&] { open_and_count(); }), 1);
      EXPECT_TRUE(has("its logical " + std::string(name) + " is " + std::to_string(v) + ", but a logical is 1 or 0"))
          << out();
      EXPECT_TRUE(has("(E-Damaged Auxiliary Statement file: " + std::string(name) + " " + std::to_string(v) + ")"));
    }
}

TEST_F(AuxFiles, DatesUnlikeOnlyInTrailingBlanksPass) {
  write(files_of(small_model));
  // Needed first: it opens the table file's unit and fills counts.datexs, both used by the calls
  // below.
  open_and_count();
  FixedText<40> datext;
  EXPECT_EQ(stops([&] {
              // The program's date carries six trailing blanks and the statement file's is passed
              // at its full fixed width; neither may count as a difference.
              xqcaxd("xq", counts.datexs.view(), datext, xqun1::axtun, "at 14:02:05 on 07-AUG-2023      ", errmes);
              xqcgrn(xqun1::axtun, errmes);
            }),
            -1)
      << out();
  // datext is filled by xqcaxd with the date it read; it is 40 characters wide, hence the
  // trimming.
  EXPECT_EQ(datext.trimmed(), "at 14:02:05 on 07-AUG-2023");
  EXPECT_TRUE(has("[This XQ-program was created by MORVA at 14:02:05 on 07-AUG-2023.]"));
}

TEST_F(AuxFiles, AMissingFileStopsNamingIt) {
  struct Row {
    const char* suffix;
    const char* line;
    const char* text;
  };
  const Row rows[] = {{".axs", "%% Unable to open Auxiliary Statement file: model.axs",
                       "(E-Unable to open Auxiliary Statement file)"},
                      {".axt", "%% Unable to open Auxiliary Table file: model.axt",
                       "(E-Unable to open Auxiliary Table file)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.suffix);
    fresh_row();
    write(files_of(small_model));
    // Only one of the pair is removed, so the stop must name that one and not its partner.
    std::filesystem::remove(std::string("model") + row.suffix);
    EXPECT_EQ(stops([&] { open_and_count(); }), 1);
    EXPECT_TRUE(has(row.line)) << out();
    EXPECT_TRUE(has("Inputs have been taken from the Command file:"));
    EXPECT_TRUE(has(row.text));
  }
}

// A known program path decides the stem, and a statement in the Command file is then reported as
// not used. An ending .EXE is dropped in any case, but "progexe" has no dot and stays whole.
// "a.ex", of four characters, gives FENMOR, and the statement is still passed over. Only with an
// unknown path does the statement count, and without one the stem is again FENMOR.
TEST_F(AuxFiles, StemOfTheAuxiliaryFiles) {
  struct Row {
    const char* name;
    std::string path;     // the program's path; empty: not known
    std::string cmf;      // Command-file text; empty: none
    std::string stem;     // where the files are
    bool not_used_line;   // the line that the Command-file statement is not used
  };
  const std::vector<Row> rows = {
      {"ExeInCapitals", "prog.EXE", "auxiliary files = other ;", "prog", true},
      {"NoExeSuffix", "progexe", "", "progexe", false},
      {"FourCharacters", "a.ex", "auxiliary files = other ;", "FENMOR", true},
      {"UnknownWithStatement", "", "auxiliary files = other ;", "other", false},
      {"UnknownWithoutStatement", "", "steps = 2 ;", "FENMOR", false},
      {"UnknownWithCmfPlaceholder", "", "auxiliary files = <cmf>-aux ;", "run-aux", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh_row();
    use_program_path(row.path);
    // Gives <cmf> its value: "run.cmf" without its suffix is "run", so "<cmf>-aux" becomes
    // "run-aux".
    kqbas1_variables::cmdfil = "run.cmf";
    if (!row.cmf.empty()) {
      ASSERT_TRUE(read(row.cmf));
      // Tells the run that it has a Command file; set only when statements were really read.
      iscmdf = true;
    }
    write(files_of(small_model), row.stem);
    EXPECT_EQ(stops([&] { open_and_count(); }), -1) << out();
    EXPECT_EQ(axsfil.trimmed(), row.stem);
    EXPECT_EQ(axtfil.trimmed(), row.stem);
    // Only the last part of the name is compared, as the unit may report the file with its folder.
    EXPECT_EQ(std::filesystem::path(fio::inquire_unit(xqun1::axtun).name).filename().string(), row.stem + ".axt");
    EXPECT_TRUE(xqlg1::axsop && xqlg1::axtop);
    EXPECT_EQ(has("\"Auxiliary files =\" is not used"), row.not_used_line) << out();
    if (row.not_used_line) {
      // The line saying that the statement is not used ends with the stem used in its place.
      EXPECT_TRUE(has(row.stem + ".]"));
    }
    EXPECT_TRUE(has("Auxiliary Table File was created by MORVA at 14:02:05 on 07-AUG-2023"));
  }
}

// A program whose path is longer than a file name's 512 characters has no known path: without a
// Command-file statement naming its auxiliary files, the run stops with a line naming the path as too
// long and an E- line that says so (before, it looked for "FENMOR.axs" and said that file was missing);
// a statement that names them is still used.
TEST_F(AuxFiles, AProgramPathTooLongForAFileNameIsSaid) {
  // The 600 characters in the middle put the path past 512 whatever the current folder is.
  const std::string long_path = std::filesystem::current_path().string() + "/" + std::string(600, 'p') + "/model.exe";
  for (const bool statement : {false, true}) {
    SCOPED_TRACE(statement ? "the files named in the Command file" : "no statement");
    fresh_row();
    platform::ProgramPathOverride program(long_path);
    use_program_path("");
    kqbas1_variables::cmdfil = "run.cmf";
    ASSERT_TRUE(read(statement ? "auxiliary files = other ;" : "steps = 2 ;"));
    iscmdf = true;
    // The files exist under "other" in both cases, so the outcome depends only on whether the
    // statement names them.
    write(files_of(small_model), "other");
    if (statement) {
      EXPECT_EQ(stops([&] { open_and_count(); }), -1) << out();
      EXPECT_EQ(axsfil.trimmed(), "other");
      continue;
    }
    EXPECT_EQ(stops([&] { open_and_count(); }), 1);
    EXPECT_TRUE(has("%% The path of this program is longer than the 512 characters a file name may have:")) << out();
    EXPECT_TRUE(has("   " + long_path)) << out();
    EXPECT_TRUE(has("(E-Path of the running program longer than 512 characters)")) << out();
    // Shows that the stop comes before any attempt to open files under the fallback name.
    EXPECT_FALSE(has("Unable to open")) << out();
  }
}

// A program whose path fits a file name's 512 characters but leaves no room for the suffix of its
// auxiliary files beside it stops as one whose path is too long, with status 1: before, the opener
// stopped with "E-NAME plus SUFFIX too long" as an internal error (status 4).
TEST_F(AuxFiles, AProgramPathWithNoRoomForTheSuffixIsSaid) {
  const std::string folder = std::filesystem::current_path().string() + "/";
  // The suffix takes four characters: 509 + 4 = 513 is the first length past 512, and 512 is the
  // longest path that is itself allowed.
  for (const std::size_t length : {509u, 512u}) {
    SCOPED_TRACE(length);
    fresh_row();
    // The program's folder, in pieces a folder name may have, with its auxiliary files beside it.
    std::string path = folder;
    while (length - path.size() > 200) path += std::string(199, 'd') + "/";
    // The folders must exist before the files are written into them.
    std::filesystem::create_directories(path);
    // The loop above leaves 1 to 200 characters, so the program's name is never empty and fills
    // the path to exactly the wanted length.
    path += std::string(length - path.size(), 'p');
    // The auxiliary files really are beside the program, so the stop cannot come from their
    // absence.
    write(files_of(small_model), path);
    use_program_path(path);
    kqbas1_variables::cmdfil = "run.cmf";
    ASSERT_TRUE(read("steps = 2 ;"));
    iscmdf = true;
    EXPECT_EQ(stops([&] { open_and_count(); }), 1) << out();
    EXPECT_TRUE(has("   " + path)) << out();
    EXPECT_TRUE(has("(E-Path of the running program too long for its auxiliary files)")) << out();
    EXPECT_FALSE(has("NAME plus SUFFIX")) << out();
  }
}

// A servant takes both stems from its own two settings, here a copy in its work directory, rather
// than from a program path or the Command file.
TEST_F(AuxFiles, ServantTakesItsWorkDirectoryCopies) {
  std::filesystem::create_directory("ms1");
  write(files_of(small_model), "ms1/copy");
  mslave::isslave = true;
  mslave::thisslavexsfile = "ms1/copy";
  mslave::thisslavextfile = "ms1/copy";
  EXPECT_EQ(stops([&] { open_and_count(); }), -1) << out();
  EXPECT_EQ(axsfil.trimmed(), "ms1/copy");
  // Put back because the flag is not a member of the test and outlives it.
  mslave::isslave = false;
}

// The line is the program line, then the table file and STI file names without folders, in at most
// 70 characters. When all does not fit, the STI name gives way first, and a program line too long
// for even the table file name stands alone.
TEST_F(AuxFiles, InformativeProgramLine) {
  struct Row {
    const char* name;
    std::string prognv, mrv, sti;
    std::string line;  // expected; empty: checked by the lambda only
    std::function<void(const std::string&)> check;
  };
  const std::string a24 = "<FENMOR-XYZ 07-AUG-2023>";  // 24 characters once abbreviated
  // The bracketed phrase is what the abbreviation removes; "<FENMOR>", which lacks it, must come
  // through unchanged.
  const std::string p24 = "<FENMOR-XYZ 07-AUG-2023 (a MORVA-generated program)>";
  // 31 characters, 35 with ".tab". The line with a 14-character STI name would be 24 + 2 + 35 + 1
  // + 14 + 1 = 77, too long, while "<sti>" brings it to 68.
  const std::string m35(31, 'm');
  // 64 characters; adding " [fenmor.tab]" would make 77.
  const std::string long_line = cat_text("<", std::string(62, 'p'), ">");
  const std::vector<Row> rows = {
      {"NameOnly", p24, "dir/fenmor.tab", "", a24 + " [fenmor.tab]", {}},
      {"BothFit", p24, "fenmor.tab", "/run/make.sti", a24 + " [fenmor.tab,make.sti]", {}},
      {"StiShownAsPlaceholder", p24, m35 + ".tab", std::string(10, 's') + ".sti", a24 + " [" + m35 + ".tab,<sti>]",
       {}},
      {"StiShortened", p24, "fenmor.tab", std::string(36, 's') + ".sti", "",
       [&](const std::string& l) {
         EXPECT_EQ(l.rfind(a24 + " [fenmor.tab,", 0), 0u) << l;
         // In full the line would be 24 + 2 + 10 + 1 + 40 + 1 = 78, so the STI name is cut, with
         // dots marking the cut and its suffix kept. The exact cut is left open.
         EXPECT_NE(l.find(".."), std::string::npos) << l;
         EXPECT_EQ(l.substr(l.size() - 5), ".sti]") << l;
         EXPECT_LE(l.size(), 70u);
       }},
      {"LongProgramLineAlone", long_line, "fenmor.tab", "", long_line, {}},
      {"PhraseAbsent", "<FENMOR>", "fenmor.tab", "", "<FENMOR> [fenmor.tab]", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh_row();
    std::string d = std::string(small_model) + "\nmrv \"" + row.mrv + "\"\n";
    // No sti line at all when the row has none, which is what the message about no STI file,
    // checked below, depends on.
    if (!row.sti.empty()) d += "sti \"" + row.sti + "\"\n";
    write(files_of(d));
    // Only the opening is needed here; xqipnv then reads the names from the table file's unit.
    xqoaxf("xq", axsfil, axtfil, xqun1::axsun, xqun1::axtun, xqlg1::axsop, xqlg1::axtop, iscmdf, errmes);
    ASSERT_EQ(stops([&] { xqipnv("xq", row.prognv, xqun1::axtun, informative, errmes); }), -1) << out();
    const std::string l(informative.trimmed());
    if (!row.line.empty()) {
      EXPECT_EQ(l, row.line);
    }
    if (row.check) row.check(l);
    // The stored name keeps its folder, "dir/fenmor.tab", though the informative line shows only
    // "fenmor.tab".
    EXPECT_EQ(xqbas1::mrvfilename.trimmed(), row.mrv);
    EXPECT_TRUE(has("[MORVA file used here is \"" + row.mrv + "\".]")) << out();
    EXPECT_EQ(has("[No MORVA STI file used when MORVA was run.]"), row.sti.empty());
  }
}

// Everything but the caller code is valid, so "zz" alone must cause the stop.
TEST_F(AuxFiles, UnexpectedCallerStops) {
  write(files_of(small_model));
  xqoaxf("xq", axsfil, axtfil, xqun1::axsun, xqun1::axtun, xqlg1::axsop, xqlg1::axtop, iscmdf, errmes);
  EXPECT_EQ(stops([&] { xqipnv("zz", runfiles_test::program_line, xqun1::axtun, informative, errmes); }), 1);
  EXPECT_TRUE(has("(E-Unexpected CALLER: zz)"));
}

TEST_F(AuxFiles, CountsBlockAndTheMainProgramsCopies) {
  axgen::Files f = files_of(std::string(small_model) + "info \"fenmor.inf\"\n");
  write(f);
  open_and_count();
  // These four are compared with what the derivation counted, the ones after them with numbers
  // fixed by the small model; changing that model means changing those.
  EXPECT_EQ(counts.numst, f.counts.at("numst"));
  EXPECT_EQ(counts.numss, f.counts.at("numss"));
  EXPECT_EQ(counts.numig, f.counts.at("numig"));
  EXPECT_EQ(counts.tcsrig, f.counts.at("tcsrig"));
  EXPECT_EQ(counts.numcs, 2);
  EXPECT_EQ(counts.numrd, 1);
  EXPECT_EQ(counts.numwr, 1);
  EXPECT_EQ(counts.numds, 1);
  EXPECT_EQ(counts.numfl, 2);
  EXPECT_EQ(counts.numfm, 1);
  EXPECT_EQ(counts.numcp, 0);
  EXPECT_FALSE(counts.pgdocp);
  EXPECT_EQ(counts.inffil.trimmed(), "fenmor.inf");
  EXPECT_EQ(counts.datexs.trimmed(), "at 14:02:05 on 07-AUG-2023");
  // The copies must equal the counts just read, right after opening and counting.
  EXPECT_EQ(counts.numigo, counts.numig);
  EXPECT_EQ(counts.numwro, counts.numwr);
  EXPECT_EQ(counts.numflo, counts.numfl);
  EXPECT_EQ(counts.dowro, counts.pgdowr);
}

// A full name or its three letters is found in any case and given as "Aug". Anything else is not
// found, even "au", which begins a month's name, and its own first three characters come back.
TEST(MonthNames, ShortFormsAnyCase) {
  struct Row {
    const char* in;
    bool found;
    const char* out;
  };
  const Row rows[] = {{"AUGUST", true, "Aug"}, {"january", true, "Jan"}, {"Dec", true, "Dec"}, {"Xyz1", false, "Xyz"},
                      {"au", false, "au "}};
  for (const Row& r : rows) {
    // Starts as the opposite of the expected answer, so a call that leaves the flag alone fails.
    bool found = !r.found;
    FixedText<3> s;
    ErrorText e;
    ssmnth(r.in, found, text_out(s), e);
    EXPECT_EQ(found, r.found) << r.in;
    // Compared untrimmed: "au" must come back padded to three characters.
    EXPECT_EQ(s.view(), std::string_view(r.out)) << r.in;
  }
}

}  // namespace
