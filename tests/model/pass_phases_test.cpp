// The passes of the main program: the tiny model's run without equations from the preliminary pass to
// the closing lines (with a LOOP in a larger description), the name slots of a formula pass, the
// post-simulation job and its coefficient files, and the end of the run.
#include "model/main/pass_phases.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/platform/platform.hpp"
#include "base/run/xqdebg.hpp"
#include "har/typed_headers.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/run_units.hpp"
#include "lu/xqmnz.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/program_main.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_end.hpp"
#include "model/main/step_solve.hpp"
#include "model/main/subinterval_end.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/services/statement_memory.hpp"
#include "solver/shock_checks.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/xqbas1.hpp"
#include "runtime/sets/set_statement.hpp"
#include "runtime/sets/subsets.hpp"
#include "lu/simulation_standins.hpp"
#include "tables/vqinc6.hpp"
#include "tests/support/real_header.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/model/tiny/tiny_formulas.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace {

// Reads the description from the source tree, so the test does not depend on the working
// directory. If the file cannot be opened, nothing is inserted and the text comes back empty,
// which then shows up as a failed run.
std::string tiny_description() {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/model/tiny/tiny.desc");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The set sizes that the formula list meets at the start of each reads-and-formulas pass.
std::vector<std::int32_t> sizes_seen;
// Standing first in tiny_list, it samples set 1 before first_group can touch it. One entry is
// added per call, so the length of sizes_seen also tells how many passes ran the list.
void record_sizes(model_program::FormulaArgs&) { sizes_seen.push_back(jqxqcom1::ssz(1)); }

// The order of the entries matters: record_sizes has to come before first_group, or the sizes
// would be those after the group's work instead of those at the start of the pass.
const model_program::FormulaEntry tiny_list[] = {{&record_sizes, nullptr}, {&tiny_formulas::first_group, nullptr}};

// A larger model: a listed set REG, its subset NTH, a set COM read from the data file, and the
// formula TOT = 2 V inside a LOOP over REG, element by element. Statements: 1 REG, 2 NTH, 3 the
// subset, 4 COM, 5 the READ, 6 the LOOP head, 7 the formula, 8 the LOOP end, 9 the WRITE.
std::vector<std::int32_t> loop_indexes;
// The statements ahead of the LOOP, each called by its number in loop_description. REG and NTH
// come before statement 3, which maps one into the other, and the READ of V comes last, before the
// loop body uses V.
void loop_first(model_program::FormulaArgs& a) {
  tiny_formulas::install_store();
  xqst("xq", 1, a.sertab, a.errmes);
  xqst("xq", 2, a.sertab, a.errmes);
  xqniss(3, a.errmes);
  xqst("xq", 4, a.sertab, a.errmes);
  xqdorwd(5, a.errmes);
}
// Called once for one element of REG, with a 1-based index. It computes a single element of TOT
// per call, so the whole array is there only after the last index.
void loop_body(model_program::LoopBodyArgs& b) {
  // On a pass where statement 7 is not due, the body leaves before it records the index. That
  // keeps loop_indexes to the computing pass, and the test can expect exactly 1, 2.
  if (jqxqcom1::doig(7) != "y") return;
  loop_indexes.push_back(b.indexvalue);
  xqchmembefig(7, b.f.errmes);
  auto& tot = tiny_formulas::values[2];
  // Repeating the resize on each index is harmless: a vector already of size 2 keeps its contents,
  // so the element stored for index 1 survives the call for index 2.
  tot.resize(2);
  // The index counts from 1 and the vectors from 0, hence the subtraction. With V = 1.5, 2 the
  // calls store 2 * 1.5 = 3 at place 0 and 2 * 2 = 4 at place 1.
  tot[static_cast<std::size_t>(b.indexvalue - 1)] = 2.0f * tiny_formulas::values[1][static_cast<std::size_t>(b.indexvalue - 1)];
  xqchmemaftig(7, b.f.errmes);
}
// The WRITE has an entry of its own after the loop, because TOT is complete only when the body has
// run for both elements.
void loop_last(model_program::FormulaArgs& a) { xqdorwd(9, a.errmes); }
const model_program::Loop each{6, 8, 1, &loop_body};
// An entry holds either a function or a loop, with the other pointer null. Splitting the
// statements into three entries is what puts the loop between the READ and the WRITE.
const model_program::FormulaEntry loop_list[] = {{&loop_first, nullptr}, {nullptr, &each}, {&loop_last, nullptr}};
// The order of the set, subset, read, loop, formula, endloop and write lines fixes the statement
// numbers used in the functions above; file, coef and data lines take none. Inserting a statement
// here means renumbering those calls. The values of TOT come from loop_body, which doubles V, and
// not from the text of the formula line.
const char* const loop_description = R"(
date "at 12:00:00 on 26-DEC-2026"
file BASE old header
file OUT new header
set REG elements north south
set NTH elements north
subset NTH of REG
set COM read BASE CNAM size 5
coef V real over REG
coef TOT real over REG
read V from BASE header VVAL
loop EACH over REG index r
formula TOT = V
endloop
write TOT to OUT header TOT1 longname "Twice the values"
data base.har VVAL real 2 1.5 2
data base.har CNAM strings 12 food mfg drink
)";

// The span does not own the entries. Both lists passed in are constants at namespace scope, so
// they outlive the models built from them.
model_program::Model model_of(std::span<const model_program::FormulaEntry> list) {
  return model_program::Model{"<TINY.for 26-DEC-2026 (a test model)>", "<TINY 26-DEC-2026 (a test model)>", "TINY",
                              41000, "TINY", "at 12:00:00 on 26-DEC-2026", "C:\\KQ", list, {}, {}, {}, {}};
}

// Runs the whole program inside the test process: run_program writes the input files, calls
// program_main and returns its status, and the tests then look at the captured terminal lines, the
// files left in the directory and the program's global tables. Because those tables are global,
// they are reset both before and after each test.
class Passes : public runfiles_test::RunFilesTest {
 protected:
  void SetUp() override {
    RunFilesTest::SetUp();
    fresh();
  }
  // The reverse of SetUp: the program's state is reset while the base fixture is still in place,
  // and the base is taken down last.
  void TearDown() override {
    fresh();
    RunFilesTest::TearDown();
  }
  // Brings the globals that a run changes back to a known start, including the records kept by
  // this file's own formula functions. A global that a new test changes and that is not reset here
  // would carry over into the next test.
  void fresh() {
    xqprog::reset_for_tests();
    run_frame::reset_for_tests();
    run_config::reset_for_tests();
    main_standins_reset_for_tests();
    for (auto& d : xqdebg::debg) d = 0;
    xqbas1::isxqprog = 1;
    xqprog::mv.tlogop = false;
    tiny_formulas::values.clear();
    sizes_seen.clear();
    loop_indexes.clear();
  }
  // Runs the program on the auxiliary files of description with the Command file text; the status.
  int run_program(const std::string& description, const std::string& cmf, const model_program::Model& model) {
    // The auxiliary files must exist before program_main starts, since the program looks them up
    // through the path set below.
    write(files_of(description));
    {
      // The enclosing braces close the stream, and so flush the Command file to disk, before the
      // program opens it.
      std::ofstream f(dir.file("run.cmf"));
      f << cmf;
    }
    // A named object, so that it lives until the function returns and covers the whole call of
    // program_main.
    platform::ProgramPathOverride path(dir.file("model"));
    std::vector<std::string> words = {"tiny", "-cmf", "run.cmf"};
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must not grow or change after this
    // loop. There is no null pointer after the last word; the count passed along, 3, bounds the
    // array.
    for (auto& w : words) argv.push_back(w.data());
    return program_main(static_cast<int>(argv.size()), argv.data(), model);
  }
  // The values of a real header of a header array file.
  static std::vector<float> header_values(const std::string& file, std::string_view header) {
    return test_support::real_header_values(file, header);
  }
  // Index of the first terminal line containing text (-1 when none).
  long line_of(std::string_view text) const {
    // Searches from the top and stops at the first match, so for a text that is printed twice the
    // comparisons of order use its first appearance.
    for (std::size_t k = 0; k < cap.terminal.size(); ++k)
      if (cap.terminal[k].find(text) != std::string::npos) return static_cast<long>(k);
    return -1;
  }
  // The whole terminal output as one text, streamed into failed checks so that a failure shows
  // what the program said.
  std::string out() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
};

// ---- The run without equations, end to end ----

TEST_F(Passes, TinyRunWithoutEquationsReadsComputesAndWritesTheNewFile) {
  const model_program::Model model = model_of(tiny_list);
  const int status =
      run_program(tiny_description(), "neq = yes ;\nfile base = base.har ;\nfile out = out.har ;\n", model);
  // Stops the test here on a failed run, because the checks of tables and files below mean nothing
  // without a completed one.
  ASSERT_EQ(status, 0) << out();
  // The preliminary pass gives REG its size; pass 1 sees it.
  EXPECT_EQ(sizes_seen, (std::vector<std::int32_t>{-1, 2}));
  // The size found by the preliminary pass is still in the table after the run has ended.
  EXPECT_EQ(jqxqcom1::ssz(1), 2);
  // These are positions in the terminal output, compared below as one rising chain. Only the first
  // needs a test against -1: if a later line is missing, its -1 breaks the chain by itself.
  const long prelim = line_of("--->  Beginning the preliminary pass (aimed at sets and subsets).");
  const long sized = line_of("[Set has size 2.]");
  const long pass1 = line_of("--->  Beginning the reads, formulas (etc).");
  const long read = line_of("(Read real array, size 2, header \"VVAL\".)");
  const long written = line_of("(Written real array, size 2, header \"TOT1\".)");
  const long done = line_of("(The program has completed without error.)");
  EXPECT_TRUE(prelim >= 0 && prelim < sized && sized < pass1 && pass1 < read && read < written && written < done)
      << out();
  // Each is done once: the read and the write in pass 1 only.
  EXPECT_EQ(std::count_if(cap.terminal.begin(), cap.terminal.end(),
                          [](const std::string& l) { return l.find("header \"VVAL\"") != std::string::npos; }),
            1);
  // The new file holds TOT = V from the description's data.
  EXPECT_EQ(header_values(dir.file("out.har"), "TOT1"), (std::vector<float>{1.5f, 2.0f}));
  // Pass 1 runs the read, the formula, the write and the display, and not the set statement.
  for (std::int32_t ig = 1; ig <= 5; ++ig) EXPECT_EQ(jqxqcom1::doig(ig), ig == 1 ? "n" : "y") << ig;
  // The formula passes close their data files; the end of the run closes the auxiliary files and
  // echoes the Command file after the last write and before the closing line.
  EXPECT_EQ(xqrun1::lfnord, 0);
  EXPECT_EQ(xqrun1::lfnowr, 0);
  // The unit number is still in the global after the run, which lets the test ask whether that
  // unit has been closed.
  EXPECT_FALSE(fio::is_connected(xqrun1::rdun));
  EXPECT_FALSE(xqlg1::axsop || xqlg1::axtop);
  EXPECT_FALSE(fio::is_connected(xqun1::axsun));
  const long echoed = line_of("(Inputs have been taken from the Command file");
  EXPECT_TRUE(written < echoed && echoed < done) << out();
  // A missing line gives -1, and the EXPECT above does not stop the test. The max turns -1 into
  // index 0, so the lookup does not run far past the end of the vector.
  EXPECT_NE(cap.terminal[static_cast<std::size_t>(std::max(echoed, 0L))].find("run.cmf"), std::string::npos) << out();
  // The input data file has to outlive the clean-up at the end of the run.
  EXPECT_TRUE(std::filesystem::exists(dir.file("base.har")));
}

// Covers what the tiny model lacks: a subset with its map, a set whose elements come from a data
// file, and a formula run element by element through the loop entry of the list.
TEST_F(Passes, SetsOfEveryKindAndTheLoopOfALargerModel) {
  const model_program::Model model = model_of(loop_list);
  const int status =
      run_program(loop_description, "neq = yes ;\nfile base = base.har ;\nfile out = out.har ;\n", model);
  ASSERT_EQ(status, 0) << out();
  // Each index appears once and in rising order, although the list is used on both the preliminary
  // pass and pass 1; the check of doig in loop_body sees to that.
  EXPECT_EQ(loop_indexes, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(header_values(dir.file("out.har"), "TOT1"), (std::vector<float>{3.0f, 4.0f}));
  // The preliminary pass sized the listed, the subset and the read sets and placed the subset's map.
  EXPECT_EQ(jqxqcom1::ssz(1), 2);
  EXPECT_EQ(jqxqcom1::ssz(2), 1);
  // COM is described with size 5, but its header CNAM holds three strings: food, mfg and drink.
  // The size expected is the number read, 3.
  EXPECT_EQ(jqxqcom1::ssz(3), 3);
  // Checked with ASSERT because the value is used next as a 1-based index into ssmp. The entry
  // found there is 1, as north, the one element of NTH, is element 1 of REG.
  ASSERT_GE(jqxqcom1::ssmpst(1), 1);
  EXPECT_EQ(vqinc6::ssmp(jqxqcom1::ssmpst(1)), 1);
}

// The same run as the tiny one, with one debug option added in the Command file. The listing must
// follow the sizing of the set, since before that there are no elements to show.
TEST_F(Passes, DebugSwitch141ListsTheSetsOnTheFirstPass) {
  const model_program::Model model = model_of(tiny_list);
  const int status = run_program(
      tiny_description(), "neq = yes ;\nfile base = base.har ;\nfile out = out.har ;\ndebug options = 141 ;\n", model);
  ASSERT_EQ(status, 0) << out();
  const long counts = line_of(" NUMST=1, NUMSS=0");
  // Also fails when the counts line is missing: its -1 cannot be greater than any position, nor
  // than another -1.
  EXPECT_GT(counts, line_of("[Set has size 2.]")) << out();
  for (const char* text : {" TPSTEL=2, NSSMP=0", "I=1, STNM(I)=\"REG\", ELAD(I)=1", "J=1, STEL(TMPI1)=\"north\"",
                           "J=2, STEL(TMPI1)=\"south\""})
    EXPECT_GT(line_of(text), counts) << text << "\n" << out();
}

// The Command file leaves out the line for the logical file base. The run has to stop with status
// 1 before it creates out.har, so no half-made output is left behind.
TEST_F(Passes, AMissingActualFileNameStopsTheRunWithItsText) {
  const model_program::Model model = model_of(tiny_list);
  const int status = run_program(tiny_description(), "neq = yes ;\nfile out = out.har ;\n", model);
  EXPECT_EQ(status, 1);
  EXPECT_GE(line_of("(E-One data file not named)"), 0) << out();
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.har")));
}

// ---- Name slots of a formula pass ----

class FormulaSlots : public test_support::RunCapture {};

TEST_F(FormulaSlots, ReadAndWriteSlotsFollowThePassAndTheJob) {
  // One row sets the state of a pass and gives the slots expected from it. The read slot moves
  // with the pass: 1, 3, 4 for passes 1, 2, 3 of the first subinterval, and 8, then 9, for the
  // first passes of subintervals 2 and 3.
  struct Case {
    const char* name;
    std::int32_t kstepa, kmstsl, ksint;
    bool prelim, usoebc;
    int postsim;  // 0, or the post-simulation pass
    std::int32_t rdfsno, wrfsno;
    bool calc1, fstpas;
  };
  // Two rows differ from the plain first pass in one input each: usoebc turns the write slot from
  // 1 to 0, and calculation 2 does the same and clears calc1 and fstpas. Subinterval 2 keeps calc1
  // but is no longer the first pass of the run.
  const Case cases[] = {
      {"preliminary pass", 0, 1, 1, true, false, 0, 1, 0, false, false},
      {"first pass of the run", 1, 1, 1, false, false, 0, 1, 1, true, true},
      {"first pass, old Equations file", 1, 1, 1, false, true, 0, 1, 0, true, true},
      {"second pass", 2, 1, 1, false, false, 0, 3, 0, false, false},
      {"third pass", 3, 1, 1, false, false, 0, 4, 0, false, false},
      {"first pass of calculation 2", 1, 2, 1, false, false, 0, 1, 0, false, false},
      {"first pass of subinterval 2", 1, 1, 2, false, false, 0, 8, 1, true, false},
      {"first pass of subinterval 3", 1, 1, 3, false, false, 0, 9, 1, true, false},
      {"post-sim pass 1", 1, 1, 2, false, false, 1, 3, 0, true, false},
      {"post-sim pass 2", 2, 1, 2, false, false, 2, 1, 1, false, false},
      {"post-sim pass 3", 3, 1, 2, false, false, 3, 1, 1, false, false},
  };
  for (const Case& c : cases) {
    // The reset comes first in each round, so a row depends on its own settings and the rows can
    // be reordered.
    run_frame::reset_for_tests();
    xqrun1::kstepa = c.kstepa;
    xqrun1::kmstsl = c.kmstsl;
    xqrun1::ksint = c.ksint;
    vqinc1::prelim = c.prelim;
    xqrun1::usoebc = c.usoebc;
    psimmod1::postsimjob = c.postsim > 0;
    psimmod1::postsimpass1 = c.postsim == 1;
    psimmod1::postsimpass2 = c.postsim == 2;
    psimmod1::postsimpass3 = c.postsim == 3;
    // No row expects -7, so a slot that the call leaves unset shows up as a mismatch.
    xqrun1::rdfsno = xqrun1::wrfsno = -7;
    // Set again on every row, so a false dowr after the calls must come from the pass itself and
    // not from the row before.
    xqrun1::dowr = true;
    pass_phases::ps.dowr_saved = true;
    // The pass start tells the first pass of the run; the formula pass takes its slots.
    xqrun1::fstpas = !c.fstpas;
    // A status of -1 stands for a call that simply returned; 0, 1 and 4 in other tests are the
    // statuses of a run that ended.
    EXPECT_EQ(test_support::RunCapture::status_of([] { pass_phases::pass_start(); }), -1) << c.name;
    EXPECT_EQ(xqrun1::fstpas, c.fstpas) << c.name;
    pass_phases::read_write_slots();
    EXPECT_EQ(xqrun1::rdfsno, c.rdfsno) << c.name;
    EXPECT_EQ(xqrun1::wrfsno, c.wrfsno) << c.name;
    EXPECT_EQ(xqrun1::calc1, c.calc1) << c.name;
    // The post-simulation passes 1 and 2 make no writes; pass 3 gets the writes of the run back.
    EXPECT_EQ(xqrun1::dowr, c.postsim == 0 || c.postsim == 3) << c.name;
  }
  // FormulaSlots has no TearDown of its own, so the switches changed by the rows are put back
  // here. The checks above are EXPECTs, which do not leave the test early, so this point is
  // reached after a mismatch too.
  xqrun1::usoebc = false;
  psimmod1::postsimjob = psimmod1::postsimpass1 = psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
  vqinc1::prelim = false;
}

// Fills a small file table by hand and checks which slot each entry is copied from into the read
// slot, rdfsno.
TEST_F(FormulaSlots, PostSimPassOneReadsTheFinalFileNames) {
  using namespace jqxqcom1;
  ErrorText e;
  // Room for three entries with a count of two, so that entry numfl + 1 = 3 exists and can be
  // checked. The second dimension, 9, covers both of the alternating slots, 8 and 9.
  mmnfl = 3;
  numfl = 2;
  afn.allocate(3, 9);
  afs.allocate(3, 9);
  for (auto* a : {&fltyp}) a->allocate(3);
  flfm.allocate(3);
  fludst.allocate(3);
  flsm.allocate(3);
  const char* kinds[] = {"old", "old", "new"};
  const char* forms[] = {"h", "t", "h"};
  for (std::int32_t i = 1; i <= 3; ++i) {
    fltyp(i) = kinds[i - 1];
    flfm(i) = forms[i - 1];
    // Only entry 1 is marked as updated. Entry 3 is a header array file as well, but without the
    // mark it is expected to take slot 8 like the text file.
    fludst(i) = i == 1 ? "y" : "n";
    flsm(i) = true;
    // Each name spells out its file and slot, so the copied text shows its origin: f2-8 can only
    // have come from file 2, slot 8.
    for (std::int32_t k = 1; k <= 9; ++k) afn(i, k) = cat_text("f", std::to_string(i), "-", std::to_string(k));
  }
  // With nsint = 3 the slot for files that are not updated is 8 + (3 - 1) mod 2 = 8; an even nsint
  // would give 9.
  xqrun1::nsint = 3;
  xqrun1::rdfsno = 3;
  pass_phases::copy_final_file_names();
  // The updated header array file reads slot 2, the text file slot 8 + (nsint - 1) mod 2, entry numfl + 1 too.
  EXPECT_EQ(afn(1, 3).trimmed(), "f1-2");
  EXPECT_EQ(afn(2, 3).trimmed(), "f2-8");
  EXPECT_EQ(afn(3, 3).trimmed(), "f3-8");
  EXPECT_EQ(afs(1, 3), "k");
  // Gives up the tables allocated above, so that the next test to allocate them starts from the
  // unallocated state.
  reset_statement_tables_for_tests();
  xqrun1::nsint = 1;
}

// ---- The pass prologue ----

class Prologue : public test_support::RunCapture {
 protected:
  // A simulation without the equations group being due. The two saved settings kzc1 and kzc2 are
  // given different values, so the resulting kzc tells which of them the prologue took.
  void SetUp() override {
    RunCapture::SetUp();
    run_frame::reset_for_tests();
    run_frame::ls.pgdoeq = false;
    vqinc1::pgdsim = true;
    pass_phases::ps.kzc1 = true;
    pass_phases::ps.kzc2 = false;
  }
  // Besides the frame, this clears the globals that the tests here set directly. A subtotal count
  // left above zero, for instance, would make later prologues refuse an old Equations file or
  // Newton's method.
  void TearDown() override {
    run_frame::reset_for_tests();
    kqmain1::errmes.clear();
    vqinc1::pgdsim = false;
    vqinc5::nsubto = 0;
    xqrun1::usoebc = false;
    RunCapture::TearDown();
  }
};

// kzc follows the step within a calculation: true (kzc1) at kstepa 1, false (kzc2) at kstepa 2,
// whatever the calculation number.
TEST_F(Prologue, ZeroCoefficientsAndShockColumnsFollowThePass) {
  struct Case {
    const char* name;
    std::int32_t kstepa, kmstsl, ksint;
    bool svef, usoebc;
    bool kzc, fmrhsc;
  };
  // fmrhsc is false in two situations: the very first step when the Equations file is saved, and
  // subinterval 1 with an old Equations file. Step 2 or calculation 2 with a saved file already
  // gives true.
  const Case cases[] = {
      {"first step", 1, 1, 1, false, false, true, true},
      {"first step, Equations file saved", 1, 1, 1, true, false, true, false},
      {"second step, Equations file saved", 2, 1, 1, true, false, false, true},
      {"first step of calculation 2, Equations file saved", 1, 2, 1, true, false, true, true},
      {"old Equations file, subinterval 1", 2, 1, 1, false, true, false, false},
  };
  for (const Case& c : cases) {
    xqrun1::kstepa = c.kstepa;
    xqrun1::kmstsl = c.kmstsl;
    xqrun1::ksint = c.ksint;
    run_frame::ls.svef = c.svef;
    xqrun1::usoebc = c.usoebc;
    EXPECT_EQ(status_of([] { pass_phases::pass_prologue(); }), -1) << c.name;
    EXPECT_EQ(vqinc1::kzc, c.kzc) << c.name;
    EXPECT_EQ(vqinc1::fmrhsc, c.fmrhsc) << c.name;
  }
}

TEST_F(Prologue, SubtotalsRefuseAnOldEquationsFileAndNewtonsMethod) {
  struct Case {
    bool usoebc, usenwt;
    const char* text;
  };
  for (const Case& c : {Case{true, false, "(E-Subtotals and reusing old Eq file not compatible)"},
                        Case{false, true, "(E-Subtotals and Newton's method not compatible)"}}) {
    // Without this, the text printed for the first combination would still be there while the
    // second is checked.
    cap.terminal.clear();
    vqinc5::nsubto = 1;
    xqrun1::usoebc = c.usoebc;
    pass_phases::ps.usenwt = c.usenwt;
    xqrun1::kstepa = 1;
    // The combination is the user's: status 1, not an internal error's 4.
    EXPECT_EQ(status_of([] { pass_phases::pass_prologue(); }), 1) << c.text;
    EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(),
                            [&](const std::string& l) { return l.find(c.text) != std::string::npos; }))
        << c.text;
  }
}

TEST_F(Prologue, TheExtrapolationGoesStraightToTheStepSolve) {
  // The calculation number is one more than the number of calculations: 3 of 2 here, and 2 of 1 in
  // the second half. That is how the prologue meets the extrapolation or closing calculation
  // instead of an ordinary one.
  vqinc5::nmstsl = 2;
  vqinc1::isextp = true;
  xqrun1::kstepa = 1;
  xqrun1::kmstsl = 3;
  // Called directly and not through status_of, because the returned Next is what the test is
  // about.
  EXPECT_EQ(pass_phases::pass_prologue(), run_frame::Next::to_step_solve);
  EXPECT_TRUE(has_line("  ---> Beginning the extrapolation."));
  // The closing calculation of a one-calculation run does so silently.
  cap.terminal.clear();
  vqinc1::isextp = false;
  vqinc5::nmstsl = 1;
  xqrun1::kmstsl = 2;
  EXPECT_EQ(pass_phases::pass_prologue(), run_frame::Next::to_step_solve);
  EXPECT_FALSE(has_line("  ---> Beginning the extrapolation."));
  vqinc5::nmstsl = 0;
}

// ---- The post-simulation job ----

struct Written {
  // What the two recording writers below have seen: the kind and action of each coefficient file
  // call, in order, and the number of calls for the averages.
  std::vector<pass_phases::CoefficientFileCall> calls;
  int averages = 0;
};
// Kept at namespace scope because the recorders receive no context argument. Every test that
// installs them has to empty it first.
Written written;
// The writer receives the action before the kind, while the record holds the kind first; the swap
// here is intended, so that a case reads as {"udc", "all"}.
void record_xqwacv(std::string_view stssact, std::string_view acttp, ErrorText&) {
  written.calls.push_back({std::string(acttp), std::string(stssact)});
}
void record_xqwavc(ErrorText&) { ++written.averages; }

TEST(CoefficientFiles, KindsAndActionsOfEachPass) {
  using C = pass_phases::CoefficientFileCall;
  // A row gives the passes planned (p1 to p3) apart from the pass now running (pass), since the
  // action depends on both: what a pass writes is limited by what a later pass will still add.
  struct Case {
    const char* name;
    int pass;  // 0 an ordinary pass
    bool p1, p2, p3;  // dopostsimpass1..3
    bool slc, udc, avc, fstpas;
    std::vector<C> calls;
    bool avc_after;
  };
  // With no job, SLC is written as "all" on the first pass. With pass 3 planned, the files are
  // split: "notstss" earlier and "juststss" on pass 3. If the job stops after pass 1, UDC is "all"
  // there, and SLC, begun on the first pass of the run, gets its "juststss". Averages are made on
  // the job's last pass; in the row with UDC alone they are made without an "avc" file call.
  const std::vector<Case> cases = {
      {"nothing asked", 0, false, false, false, false, false, false, true, {}, false},
      {"first pass, no job", 0, false, false, false, true, false, false, true, {{"slc", "all"}}, false},
      {"first pass, job to come", 0, true, true, true, true, true, false, true, {{"slc", "notstss"}}, false},
      {"later pass", 0, false, false, false, true, false, false, false, {}, false},
      {"job pass 1, all three", 1, true, true, true, true, true, true, false,
       {{"slc", "none"}, {"udc", "notstss"}, {"avc", "notstss"}}, false},
      {"job pass 3, all three", 3, true, true, true, true, true, true, false,
       {{"slc", "juststss"}, {"udc", "juststss"}, {"avc", "juststss"}}, true},
      {"UDC alone, pass 1", 1, true, false, false, false, true, true, false, {{"udc", "all"}}, true},
      {"SLC and UDC, pass 1 only", 1, true, false, false, true, true, true, false,
       {{"slc", "juststss"}, {"udc", "all"}, {"avc", "all"}}, true},
  };
  for (const Case& c : cases) {
    run_frame::reset_for_tests();
    psimmod1::postsimjob = c.pass > 0;
    psimmod1::postsimpass1 = c.pass == 1;
    psimmod1::postsimpass3 = c.pass == 3;
    psimmod1::dopostsimpass1 = c.p1;
    psimmod1::dopostsimpass2 = c.p2;
    psimmod1::dopostsimpass3 = c.p3;
    xqrun1::wrslc = c.slc;
    xqrun1::wrudc = c.udc;
    xqrun1::wravc = c.avc;
    xqrun1::fstpas = c.fstpas;
    xqrun1::ksinta = 1;
    // Emptied on each row, as both recorders add to what is there.
    written = {};
    pass_phases::writers = {&record_xqwacv, &record_xqwavc};
    pass_phases::write_coefficient_files();
    EXPECT_EQ(written.calls, c.calls) << c.name;
    EXPECT_EQ(written.averages, c.avc_after ? 1 : 0) << c.name;
  }
  // A plain TEST has no fixture to restore anything, so the globals changed by the rows are reset
  // by hand.
  run_frame::reset_for_tests();
  psimmod1::postsimjob = psimmod1::postsimpass1 = psimmod1::postsimpass3 = false;
  psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = false;
  xqrun1::wrslc = xqrun1::wrudc = xqrun1::wravc = xqrun1::fstpas = false;
}

// The job through the run frame: the recording phases, with the job's own start, pass prologue, pass
// results and end.
class PostSimJob : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    run_frame::reset_for_tests();
    ErrorText e;
    // Only the phases assigned here are replaced; the others stay as the frame's reset left them,
    // which keeps the test to the control flow of the job.
    run_frame::Phases& p = run_frame::phases;
    p.pass_prologue = &pass_phases::pass_prologue;
    p.pass_results = &pass_phases::pass_results;
    p.postsim_start = &pass_phases::postsim_start;
    p.results = &pass_phases::results;
    // Leaves a mark in the frame's trace and lets the pass go on, so that a test can count how
    // often the memory plan was reached.
    p.memory_plan = [] {
      run_frame::trace.emplace_back("memory_plan");
      return run_frame::Next::on;
    };
    pass_phases::writers = {&record_xqwacv, &record_xqwavc};
    written = {};
    // A run with equations (the job follows a simulation's last subinterval) whose reports are made.
    run_frame::ls.pgdoeq = true;
    jqxqcom1::numeq = 1;
    run_config::cfg.szendn = true;
    e2wk::use2un = false;
    vqinc1::dopre = false;
    // No simulation by default; the test of the Solution file's sets turns it on where it needs
    // it.
    vqinc1::pgdsim = false;
    xqpf1::rcpu = false;
    xqrun1::nsint = 1;
    vqinc5::nmstsl = 1;
    xqrcw1::autacc = false;
    run_config::cfg.autacc_kept = false;
  }
  // Undoes SetUp and the switches set by the tests. It is also called in the middle of a test,
  // between rows, so it must leave a state from which SetUp can start again.
  void TearDown() override {
    run_frame::reset_for_tests();
    run_config::reset_for_tests();
    jqxqcom1::numeq = 0;
    e2wk::use2un = true;
    psimmod1::postsimjob = psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = false;
    xqrun1::wrudc = xqrun1::wrslc = false;
    RunCapture::TearDown();
  }
  // The passes of the job, by their texts.
  std::vector<int> job_passes() const {
    // Goes through the terminal lines in order, so the result shows the sequence of the passes as
    // well as their number: a repeated pass would appear twice.
    std::vector<int> p;
    for (const auto& l : cap.terminal) {
      if (l.find("[On this pass, do all reads and formulas") != std::string::npos) p.push_back(1);
      if (l.find("[On this pass, do all sets, subsets") != std::string::npos) p.push_back(2);
      if (l.find("[On this pass, carry out all actions") != std::string::npos) p.push_back(3);
    }
    return p;
  }
  int finished_lines() const {
    return static_cast<int>(std::count(cap.terminal.begin(), cap.terminal.end(), "  [Finished the Post-sim Job.]"));
  }
};

TEST_F(PostSimJob, UdcAloneRunsPassOneOnly) {
  psimmod1::dopostsimpass1 = true;
  xqrun1::wrudc = true;
  EXPECT_EQ(status_of([] { run_frame::run_simulation(); }), 0);
  EXPECT_EQ(job_passes(), (std::vector<int>{1}));
  EXPECT_EQ(finished_lines(), 1);
  EXPECT_TRUE(has_line("  ---> Starting the Post-sim Job"));
  EXPECT_EQ(xqrun1::ksint, 1);  // the simulation's one subinterval again
  // With no third pass to follow, the UDC file is written whole on pass 1, hence "all" and a
  // single call.
  EXPECT_EQ(written.calls, (std::vector<pass_phases::CoefficientFileCall>{{"udc", "all"}}));
}

TEST_F(PostSimJob, ThreePassesInOrderWithTheSetsPassOnTheMemoryPlan) {
  psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = true;
  // Two subintervals, so that the final check of ksint tells the last subinterval, 2, from the
  // first.
  xqrun1::nsint = 2;
  EXPECT_EQ(status_of([] { run_frame::run_simulation(); }), 0);
  EXPECT_EQ(job_passes(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(finished_lines(), 1);
  // The three passes together reach the memory plan once, for the pass that redoes the sets.
  EXPECT_EQ(std::count(run_frame::trace.begin(), run_frame::trace.end(), "memory_plan"), 1);
  EXPECT_EQ(xqrun1::ksint, 2);
}

// The third pass of the job begins with the sets group of the Solution file, which the step leaves
// to the job, and then checks a homogeneity simulation; a run that only solves writes no Solution
// file.
TEST_F(PostSimJob, TheThirdPassWritesTheSolutionSetsAndChecksTheHomogeneitySimulation) {
  // The first two rows simulate and differ in the homogeneity mark, which decides whether xqthsim
  // follows the sets group. The last row has the mark but no simulation, and expects neither call.
  struct Case {
    bool simulates;
    char homogeneity;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{true, 'n', {"xqssim juststss 3", "xqthsim 3"}}, Case{true, ' ', {"xqssim juststss 3"}},
                        Case{false, 'n', {}}}) {
    // Set inside the loop, because the TearDown at the end of each round switches the three passes
    // off.
    psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = true;
    vqinc1::pgdsim = c.simulates;
    xqbas1::autohomosimtodo = c.homogeneity;
    // Static, so that the lambdas below can use it without a capture. It outlives a round, hence
    // the clear that follows.
    static std::vector<std::string> calls;
    calls.clear();
    // Both services add to one list along with kstep, so the comparison checks their order and
    // that each is called on the job's pass 3.
    subinterval_end::services.xqthsim = [](ErrorText&) { calls.push_back("xqthsim " + std::to_string(xqrun1::kstep)); };
    step_solve::services.xqssim = [](std::string_view action, ErrorText&) {
      calls.push_back("xqssim " + std::string(action) + " " + std::to_string(xqrun1::kstep));
    };
    EXPECT_EQ(status_of([] { run_frame::run_simulation(); }), 0);
    EXPECT_EQ(calls, c.calls) << c.simulates << c.homogeneity;
    xqbas1::autohomosimtodo = ' ';
    // The services are globals too. Left in place, the recording lambdas would be called by later
    // tests in the same process.
    subinterval_end::services = subinterval_end::default_services();
    step_solve::services = step_solve::default_services();
    // Ends and restarts the fixture by hand to give the next row a fresh run. The framework's own
    // TearDown then pairs with the last SetUp made here.
    TearDown();
    SetUp();
  }
}

TEST_F(PostSimJob, NoJobWithoutItsFirstPass) {
  EXPECT_EQ(status_of([] { run_frame::run_simulation(); }), 0);
  EXPECT_TRUE(job_passes().empty());
  EXPECT_EQ(finished_lines(), 0);
  for (const auto& l : cap.terminal) EXPECT_EQ(l.find("Starting the Post-sim Job"), std::string::npos);
}

// ---- The end of the run ----

class EndOfRun : public test_support::RunCapture {
 protected:
  // The three minimum sizes are all different, so a line that prints them in the wrong order does
  // not match the expected text.
  void SetUp() override {
    RunCapture::SetUp();
    run_frame::reset_for_tests();
    main_standins_reset_for_tests();
    kqmain1::errmes.clear();
    xqpf1::rcpu = false;
    vqinc1::pgdsim = true;
    xqrun1::nsint = 1;
    pass_phases::ps.use48 = true;
    wqnz2::minnz = 5;
    wqnz2::minnz1 = 6;
    wqnz2::minnz2 = 7;
  }
  // The marks for a singular matrix and for a servant each change how a run ends, so leaving one
  // set would alter the result of a later test.
  void TearDown() override {
    run_frame::reset_for_tests();
    main_standins_reset_for_tests();
    orsng::orsing = false;
    mslave::isslave = false;
    run_config::reset_for_tests();
    vqinc1::pgdsim = false;
    RunCapture::TearDown();
  }
  // The end of the simulation finishes the run instead of returning, so its result is a status: 0
  // for a completed run, 1 for the errors tested below.
  int end() { return status_of([] { run_end::end_of_simulation(); }); }
  bool said(std::string_view text) const {
    for (const auto& l : cap.terminal)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(EndOfRun, AdviceOnTheMatrixSizes) {
  // Pairs the number of reallocations with whether advice is due. The line with the minimum sizes
  // is expected in both rows; the advice, with the count in its text, only after 3 reallocations.
  struct Case {
    std::int32_t reallocations;
    bool advice;
  };
  for (const Case c : {Case{0, false}, Case{3, true}}) {
    cap.terminal.clear();
    xqmnz::numnwalnz = c.reallocations;
    EXPECT_EQ(end(), 0);
    EXPECT_TRUE(said("   MMNZ=5, MMNZ1=6, MMNZ2=7.)"));
    EXPECT_EQ(said("%% ADVICE. During this run MMNZ,MMNZ1 were"), c.advice) << c.reallocations;
    EXPECT_EQ(said("reallocated 3 times. This may have"), c.advice);
    EXPECT_EQ(said("\"start with mmnz = <value> ;\""), c.advice);
  }
  xqmnz::numnwalnz = 0;
}

TEST_F(EndOfRun, ReportFileLinesWhenTheReportFileIsOn) {
  run_config::cfg.isrpt = true;
  run_config::cfg.rptun = 41;
  xqmnz::numnwalnz = 2;
  xqnzbg::mmnzbig = 100;
  EXPECT_EQ(end(), 0);
  // The lines are captured under their unit number, so 41 here has to equal the rptun set above.
  const auto& lines = test_support::captured_unit_lines[41];
  // Stops before the seven lines are copied, as begin() + 7 would be out of range on a shorter
  // capture. Of the sizes in use, just the first was set, so it reads 100 and the other two 0.
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
            (std::vector<std::string>{"MINNZ = 5", "MINNZ1 = 6", "MINNZ2 = 7", "NUMNWALNZ = 2", "MMNZUSE = 100",
                                      "MMNZ1USE = 0", "MMNZ2USE = 0"}));
  xqmnz::numnwalnz = 0;
  xqnzbg::mmnzbig = 0;
}

TEST_F(EndOfRun, ARunWithoutSimulationOrEquationsFileHasNoAdvice) {
  // Overrides the simulation that SetUp turned on. The run still has to close normally, with the
  // completion line but without the lines on sizes and memory.
  vqinc1::pgdsim = false;
  EXPECT_EQ(end(), 0);
  EXPECT_FALSE(said("Minimum values for successful completion"));
  EXPECT_FALSE(said("most memory"));
  EXPECT_TRUE(said("(The program has completed without error.)"));
}

TEST_F(EndOfRun, ShockSolutionErrorsStopTheRun) {
  // One error prints its message and the closing error; the line with the total is added from two
  // errors on. Both rows end with status 1.
  struct Case {
    std::int32_t errors;
    bool total_line;
  };
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    cap.terminal.clear();
    shsolcheck1::shsolcheckfatalerror = true;
    shsolcheck1::numshsolfatalerrors = c.errors;
    shsolcheck1::shsolcheckerrorreal = 0.5f;
    shsolcheck2::shsolcheckmess[0] = "Shock to x(1) is 1.0 but solution is 0.5";
    EXPECT_EQ(end(), 1);
    EXPECT_TRUE(said("Shock to x(1) is 1.0 but solution is 0.5"));
    EXPECT_EQ(said("There were a total of 2 such errors during the run."), c.total_line) << c.errors;
    EXPECT_TRUE(said("Sorry, the above probably indicates a bug in this program."));
    EXPECT_TRUE(said("(E-Shock/Solution check problem)"));
  }
}

TEST_F(EndOfRun, AStructurallySingularEndKeepsTheResultsWritten) {
  ScratchDir scratch;
  const std::string name = scratch.file("run.sl4");
  // A new output file of the run, still open, registered to be kept.
  ErrorText e;
  // kqunit supplies the unit number, which opflpn then opens under the scratch name; the file
  // stays open until the end of the run deals with it.
  std::int32_t unit = 0;
  kqunit("new", unit, e);
  bool ok = false;
  opflpn(unit, name, "NEW", "HEADER", ok, e);
  ASSERT_TRUE(ok);
  // The handle is dropped and added again, so that the unit has one registration, the one that
  // says "keep".
  termination_types::delete_file_handle(unit);
  termination_types::add_file_handle(unit, "Solution file", "keep", name, true);
  orsng::orsing = true;
  // The run ends in error and yet the file must still be there afterwards: the "keep" mark has to
  // hold on the error road as well.
  EXPECT_EQ(end(), 1);
  EXPECT_TRUE(said("%% LHS Matrix was structurally singular and have"));
  EXPECT_TRUE(said("(E-LHS Structurally Singular)"));
  EXPECT_TRUE(std::filesystem::exists(name));
}

TEST_F(EndOfRun, AServantEndsAStructurallySingularRunWithAnErrorToo) {
  // Both roads of a servant: the end of its simulation and its stop file.
  for (bool stop_file : {false, true}) {
    cap.terminal.clear();
    // Both marks are set on every round, so the second road does not rely on what the first one
    // left behind.
    mslave::isslave = true;
    orsng::orsing = true;
    EXPECT_EQ(status_of([&] { stop_file ? run_end::servant_end() : run_end::end_of_simulation(); }), 1);
    EXPECT_TRUE(said("%% LHS Matrix was structurally singular and have")) << stop_file;
    EXPECT_TRUE(said("(E-LHS Structurally Singular)")) << stop_file;
    // The error has to come before the servant's normal closing report, so that line must be
    // absent on both roads.
    EXPECT_FALSE(said("Maximum residual ratio from this servant is")) << stop_file;
  }
}

}  // namespace
