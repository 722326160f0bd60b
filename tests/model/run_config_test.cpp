// The run's configuration: table capacities, the auxiliary files and their checks, the set-up and
// the post-simulation, master and servant decisions, over the tiny test model's auxiliary files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/kq_opener.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/cmf_startup.hpp"
#include "cmf/xqrwcmf.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/program_main.hpp"
#include "model/main/run_config.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/xqprog.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"
#include "runtime/services/statement_memory.hpp"
#include "solver/organiser_records.hpp"
#include "solver/servants/mslave.hpp"
#include "tests/runtime/runfiles_fixture.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/model/lin/lin_model.hpp"
#include "tests/model/tiny/tiny_formulas.hpp"

namespace {

std::string tiny_description() {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/model/tiny/tiny.desc");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const model_program::Model tiny_model{
    "<TINY.for 26-DEC-2026 (a test model)>", "<TINY 26-DEC-2026 (a test model)>", "TINY", 41000, "TINY",
    "at 12:00:00 on 26-DEC-2026",            "C:\\KQ",                             tiny_formulas::formulas,
    {},                                      {},                                   {},
    {},
};

// The linear model's closure, shock and files.
const std::string lin_closure =
    "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "updated file base = base_upd.har ;\nsolution file = lin ;\nverbal description = A test of the linear model ;\n";

// The state that a whole run of the linear model leaves, back to its first values.
void lin_fresh() {
  run_config::reset_for_tests();
  pass_phases::reset_for_tests();
  simulation_step::reset_for_tests();
  main_standins_reset_for_tests();
  tiny_formulas::values.clear();
}

// The tiny model's data files named in a Command file.
const std::string tiny_file_statements = "file base = base.har ;\nfile out = out.har ;\n";

class RunConfig : public runfiles_test::RunFilesTest {
 protected:
  void SetUp() override {
    RunFilesTest::SetUp();
    fresh();
  }
  void TearDown() override {
    fresh();
    RunFilesTest::TearDown();
  }
  void fresh() {
    xqprog::reset_for_tests();
    run_frame::reset_for_tests();
    for (auto& d : xqdebg::debg) d = 0;
    model_program::current = &tiny_model;
    xqbas1::isxqprog = 1;
    xqprog::mv.tlogop = false;
  }
  // A fresh run and scratch directory for the next row of a table.
  void next_row() {
    fresh_row();
    fresh();
  }
  // Writes the tiny model's auxiliary files, with the description lines extra after its own.
  void write_tiny(const std::string& extra = "") { write(files_of(tiny_description() + "\n" + extra)); }
  // Reads cmf as the Command file (empty: none) and runs the configuration phases up to
  // last (1 to 5); returns the stop status (-1: reached the end).
  // The data files are named as a user would: by "file" statements, or at the prompts.
  int configure(const std::string& cmf = "", int last = 5) {
    menu = MenuSettings{};
    if (!cmf.empty()) {
      EXPECT_TRUE(read(last >= 5 ? cmf + "\n" + tiny_file_statements : cmf)) << out();
      menu.iscmdf = true;
    } else if (kqcm::mmcm == 0) {
      kqcm::kqalcm("p", 1, 1, errmes);
    }
    // Without a Command file the set-up of the new files asks for the Display file's name, and the
    // data files are named at their prompts.
    if (cmf.empty() && cap.input.empty()) {
      cap.input = {"tiny.dis"};
      if (last >= 5) cap.input.insert(cap.input.end(), {"base.har", "out.har"});
    }
    return stops([&] {
      run_config::command_file_and_aux_files(menu, runfiles_test::program_line, errmes);
      if (last >= 2) run_config::allocate_tables(menu, errmes);
      if (last >= 3) run_config::read_table_file(menu, errmes);
      if (last >= 4) run_config::run_setup(menu, errmes);
      if (last >= 5) run_config::run_decisions(menu, errmes);
    });
  }
  // Runs the program of model on the auxiliary files written, with cmf as its Command file; the status.
  int run_program(const std::string& cmf, const model_program::Model& model) {
    std::ofstream(dir.file("run.cmf")) << cmf;
    platform::ProgramPathOverride path(dir.file("model"));
    std::vector<std::string> words = {"model", "-cmf", "run.cmf"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return program_main(static_cast<int>(argv.size()), argv.data(), model);
  }
  MenuSettings menu;
};

// ---- Capacities ----

TEST_F(RunConfig, CapacitiesFollowTheCountsExtraStatementsAndReserves) {
  struct Case {
    const char* name;
    bool debug165;
    run_config::ExtraCounts extra;
    std::int32_t mmnig, mmnst, mmnss, dcsrig, mmnfl, mmnwr, mmnds;
  };
  // The tiny model: 5 statements, 1 set, no subsets, 5 coefficient reads by the groups, 2 files,
  // 1 write, 1 display.
  const Case cases[] = {
      {"no Command file", false, {}, 5 + 3050, 1 + 50, 0 + 3000, 5 + 100, 2 + 3, 1, 1},
      {"debug 165", true, {}, 5, 1, 1, 5, 2 + 3, 1, 1},
      {"two xwrites and one xdisplay", false, {0, 0, 0, 2, 1, 3, 0}, 5 + 3 + 42 + 3050, 1 + 21 + 50, 21 + 3000,
       5 + 2 * (21 + 50) + 3, 2 + 3, 3, 2},
  };
  for (const Case& c : cases) {
    next_row();
    write_tiny();
    ASSERT_EQ(configure("", 1), -1) << c.name << "\n" << out();
    xqdebg::debg[165] = c.debug165;
    run_config::cfg.extra = c.extra;
    ASSERT_EQ(stops([&] { run_config::allocate_tables(menu, errmes); }), -1) << c.name << "\n" << out();
    EXPECT_EQ(jqxqcom1::mmnig, c.mmnig) << c.name;
    EXPECT_EQ(jqxqcom1::mmnst, c.mmnst) << c.name;
    EXPECT_EQ(jqxqcom1::mmnss, c.mmnss) << c.name;
    EXPECT_EQ(jqxqcom1::dcsrig, c.dcsrig) << c.name;
    EXPECT_EQ(jqxqcom1::mmnfl, c.mmnfl) << c.name;
    EXPECT_EQ(jqxqcom1::mmnwr, c.mmnwr) << c.name;
    EXPECT_EQ(jqxqcom1::mmnds, c.mmnds) << c.name;
    // Without equations the variable and equation tables have one entry.
    EXPECT_EQ(jqxqcom1::mmnvc, 1) << c.name;
    EXPECT_EQ(jqxqcom1::mmneq, 1) << c.name;
  }
}

// The coefficient positions follow the coefficient table, in a generated model's program only.
TEST_F(RunConfig, CoefficientPositionsOnlyInAGeneratedProgram) {
  for (const bool generated : {true, false}) {
    next_row();
    write_tiny();
    ASSERT_EQ(configure("", 1), -1) << out();
    xqbas1::isxqprog = generated;
    ASSERT_EQ(stops([&] { run_config::allocate_tables(menu, errmes); }), -1) << out();
    ASSERT_GE(jqxqcom1::mmncs, 1);
    EXPECT_EQ(jqxqcom1::cspos.allocated(), generated);
    if (generated) {
      EXPECT_EQ(jqxqcom1::cspos.size(), jqxqcom1::mmncs);
    }
  }
}

TEST_F(RunConfig, DataJobTakesLowMemoryUnlessTheCommandFileSaysNo) {
  for (const bool say_no : {false, true}) {
    next_row();
    write_tiny();
    xqrun1::wrsvi = xqrun1::wrcli = true;
    ASSERT_EQ(configure(say_no ? "data job low memory = no ;" : "", 2), -1) << out();
    EXPECT_EQ(xqbas1::datamaniplowmem, say_no ? 0 : 1);
    EXPECT_FALSE(xqrun1::wrsvi || xqrun1::wrcli);  // a model without equations writes no closure files
  }
}

// ---- The auxiliary files: one change, one message ----

TEST_F(RunConfig, DamagedAuxiliaryFilesStopWithTheirMessage) {
  struct Case {
    const char* extra;  // description lines after the tiny model's own
    int debug;          // a debug switch to set, or 0
    const char* message;
  };
  const Case cases[] = {
      {"version 61", 0, "E-Incompatible Auxiliary files"},
      {"axsdate \"at 12:00:01 on 26-DEC-2026\"", 0, "E-AX date problem"},
      {"date \"at 12:00:00 on 27-DEC-2026\"", 0, "E-PG date problem"},
      {"release 121006", 0, "E-MORVA and libraries from different KESTRAL releases"},
      {"compiler LF90", 0, "E-MORVA and EXE built with different compilers"},
      {"omit MXDP", 0, "There is no header 'MXDP' on the file."},
      {"omit TPCR", 0, "There is no header 'TPCR' on the file."},
      {"flag lowmem y", 0, "E-LOWMEM and RUNTSS incompatible"},
      {"flag ucshm y", 0, "E-Expect UCSHM false"},
      {"flag pgdoeq y\nflag pcshm n", 0, "E-Program flag inconsistency"},
      {"", 260, "E-Error because DEBG(260) is set"},
      {"value PGCN 11 -2", 0, "E-Negative number of updates -2 in PGCN"},
      {"value NOMF 1 -1", 0, "E-Negative number of mappings -1 in NOMF"},
  };
  for (const Case& c : cases) {
    next_row();
    write_tiny(c.extra);
    if (c.debug) xqdebg::debg[c.debug] = 1;
    EXPECT_NE(configure("", 3), -1) << c.extra;
    EXPECT_TRUE(said(c.message)) << c.extra << "\n" << out();
  }
}

// Program flags of the statement file this program cannot run with: the file's fault (status 1),
// the flag named.
TEST_F(RunConfig, UnfitProgramFlagsAreTheFilesFault) {
  const std::pair<const char*, const char*> cases[] = {
      {"flag ucshm y", "its program flag UCSHM is 1"},
      {"flag pgdoeq y\nflag pcshm n", "its program flag PCSHM is 0, but a program with equations needs it 1"},
      {"flag pgdoeq y\nflag ndewk y", "its program flag NDEWK is 1, but a program with equations needs it 0"},
      {"flag pgdoeq y\nflag pgdsim n", "its program flag PGDSIM is 0, but a program with equations needs it 1"},
      {"flag pgdsim y", "its program flag PGDSIM is 1, but a program without equations (PGDOEQ 0) needs it 0"},
  };
  for (const auto& [extra, flag] : cases) {
    next_row();
    write_tiny(extra);
    EXPECT_EQ(configure("", 3), 1) << extra;
    EXPECT_TRUE(said("Auxiliary Statement file")) << extra << "\n" << out();
    EXPECT_TRUE(said(flag)) << extra << "\n" << out();
  }
}

// A statement file of a model with equations whose flag says the program has none, while it still
// simulates: its variable and equation tables are never read, so the flags are the file's fault.
// Before, the run went on with tables of one entry for the counts and crashed in the model report
// (the synthetic database's fenmor.axs with PGDOEQ 0).
TEST_F(RunConfig, ASimulationFlagWithoutEquationsIsTheFilesFault) {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/model/lin/lin.desc");
  std::stringstream description;
  description << in.rdbuf();
  write(files_of(description.str() + "\nflag pgdoeq n\n"));
  EXPECT_EQ(configure("", 3), 1) << out();
  EXPECT_TRUE(said("Auxiliary Statement file")) << out();
  EXPECT_TRUE(said("its program flag PGDSIM is 1, but a program without equations (PGDOEQ 0) needs it 0")) << out();
  EXPECT_TRUE(said("(E-Program flag inconsistency)")) << out();
}

TEST_F(RunConfig, GoodVariantsOfTheTableFileAreRead) {
  struct Case {
    const char* extra;
    bool doubles;
  };
  const Case cases[] = {{"copr 4", false}, {"copr 8", true}, {"value PGCN 11 0", false}, {"value NOMF 1 0", false}};
  for (const Case& c : cases) {
    next_row();
    write_tiny(c.extra);
    ASSERT_EQ(configure("", 3), -1) << c.extra << "\n" << out();
    EXPECT_EQ(xqbas1::usedoublec, c.doubles) << c.extra;
    EXPECT_EQ(xqbas1::usedoubleu, c.doubles) << c.extra;
    EXPECT_EQ(jqxqcom1::numud, 0) << c.extra;
    EXPECT_EQ(jqxqcom1::mmnud, 1) << c.extra;  // the update tables are there, with one entry
    EXPECT_EQ(jqxqcom1::dimudcvi, 1) << c.extra;
    EXPECT_EQ(jqxqcom1::mmnmf, 1) << c.extra;
    EXPECT_TRUE(has_line(" When MORVA was run, KQDIR=\"C:\\KQ\"")) << out();
  }
}

// The element work-out flag is always on by the time the table file is read; off, it stops.
TEST_F(RunConfig, ElementsWorkedOutAtRunTime) {
  write_tiny();
  ASSERT_EQ(configure("", 2), -1) << out();
  vqinc1::runtcs = false;
  EXPECT_NE(stops([&] { run_config::read_table_file(menu, errmes); }), -1);
  EXPECT_TRUE(said("E-Expect RUNTCS to be true")) << out();
}

// The update list is sized from the table file: negative lengths and a total past the 4-byte
// range stop before anything is allocated.
TEST_F(RunConfig, UpdateListSizesAreChecked) {
  struct Case {
    const char* extra;
    const char* message;
  } const cases[] = {
      {"value PGCN 11 2\naxt UDTP strings 1 c c\naxt UDLC int 2 1 1\naxt UDNC int 2 3 -1", "E-Negative UDNC entry -1"},
      {"value PGCN 11 2\naxt UDTP strings 1 c c\naxt UDLC int 2 1 1\naxt UDNC int 2 2000000000 2000000000",
       "E-UDNC total too large"},
  };
  for (const Case& c : cases) {
    next_row();
    write_tiny(c.extra);
    EXPECT_NE(configure("", 3), -1) << c.extra;
    EXPECT_TRUE(said(c.message)) << c.extra << "\n" << out();
  }
}

// A mapping statement whose mapping number lies outside the mapping table stops, naming it.
TEST_F(RunConfig, MappingStatementOutsideTheMappingTableStops) {
  next_row();
  write_tiny("set COM elements food mfg\nmapping MAP from REG to COM\nmf REG to COM\nvalue IGTN 7 5");
  EXPECT_NE(configure("", 3), -1);
  EXPECT_TRUE(said("E-Mapping number 5 of statement 7 outside 1..1")) << out();
}

// ---- Options and the Command file ----

TEST_F(RunConfig, CommandLineWordsAndRequiredFigures) {
  struct Case {
    bool tr, m28;
    std::int32_t reqf_in;
    int status;
    const char* line;
    std::int32_t reqf;
  } const cases[] = {
      {true, true, 0, 1, "E-Cannot LU decomp tranpose if using MA28", 0},
      {true, false, 0, -1, "[Will LU decompose transpose (command line)]", 0},
      {false, true, 0, -1, "[Will use MA28 (command line)]", 0},
      {false, false, -3, -1, "", 0},
      {false, false, 9, -1, "", 6},
      {false, false, 4, -1, "", 4},
  };
  for (const Case& c : cases) {
    next_row();
    write_tiny();
    xqprog::mv.trcommandline = c.tr;
    xqprog::mv.m28commandline = c.m28;
    vqinc1::reqf = c.reqf_in;
    EXPECT_EQ(configure("", 1) == -1 ? -1 : 1, c.status) << c.line << "\n" << out();
    EXPECT_TRUE(said(c.line)) << c.line << "\n" << out();
    if (c.status == -1) {
      EXPECT_EQ(vqinc1::reqf, c.reqf) << c.reqf_in;
    }
  }
  // The Command file's transpose statement meets the command line's MA28 word.
  next_row();
  write_tiny();
  xqprog::mv.m28commandline = true;
  EXPECT_NE(configure("LU decompose transpose = yes ;", 1), -1);
  EXPECT_TRUE(said("E-Cannot LU decomp tranpose if using MA28")) << out();
}

// "newcmf=" without a Command file is a warning; the run goes on.
TEST_F(RunConfig, NewCommandFileWordWithoutCommandFileWarns) {
  write_tiny();
  xqbas1::newcmfsetcommandline = true;
  xqbas1::newcmfnamecommandline = "new.cmf";
  ASSERT_EQ(stops([&] { cmf_startup::read_command_file(false, errmes); }), -1) << out();
  EXPECT_TRUE(said("Command line option -newcmf= ignored")) << out();
  EXPECT_EQ(configure("", 5), -1) << out();
  EXPECT_EQ(kqcm::mmcm, 1);
}

// A Command file chosen in the options menu (not named on the command line) is read into the
// store just as one named on the command line.
TEST_F(RunConfig, CommandFileChosenInTheMenuIsRead) {
  struct Case {
    bool on_command_line;
  } const cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    next_row();
    {
      std::ofstream cmf(dir.file("chosen.cmf"));
      cmf << "method = euler ;\nsteps = 2 ;\n";
    }
    kqbas1_variables::cmfcml = c.on_command_line;
    kqbas1_variables::cmdfil = dir.file("chosen.cmf");
    ASSERT_EQ(stops([&] { cmf_startup::read_command_file(true, errmes); }), -1) << out();
    EXPECT_EQ(kqcm::ncm, 2) << c.on_command_line << "\n" << out();
    EXPECT_EQ(kqcm::mmcm, 2) << c.on_command_line;
    EXPECT_TRUE(said("(Finished reading the command file.)")) << out();
  }
}

// ---- Set-up ----

TEST_F(RunConfig, SetUpKeepsTheElementStatusesAsReadAndOpensTheNewFiles) {
  write_tiny();
  ASSERT_EQ(configure("", 4), -1) << out();
  EXPECT_EQ(jqxqcom1::numst, 1);
  EXPECT_EQ(jqxqcom1::stelstorig(1), "f");  // elements listed in the model, as read
  EXPECT_TRUE(said("(Range test of initial values will produce warnings.)")) << out();  // xqondf ran
  EXPECT_TRUE(said("This run of the MORVA-generated program")) << out();
  EXPECT_TRUE(said("'tiny.inf'")) << out();
  EXPECT_EQ(xqdspi::dspcln, 15);
  EXPECT_FALSE(run_config::cfg.doclos);
}

// The method and step settings reach the main program's records, and the new files are opened.
TEST_F(RunConfig, SettingsOfTheCommandFileReachTheRunRecords) {
  write_tiny();
  ASSERT_EQ(configure("method = midpoint ; steps = 1 3 ; subintervals = 2 ;", 3), -1) << out();
  kqscmf(true, errmes);
  kqbas1_variables::cmdfil = dir.file("run.cmf");
  std::ofstream(dir.file("run.cmf")) << "method = midpoint ; steps = 1 3 ; subintervals = 2 ;\n";
  vqinc1::pgdsim = true;
  run_config::cfg.counts.pgdoeq = run_config::cfg.counts.pgdoud = true;
  ASSERT_EQ(stops([&] { run_config::run_setup(menu, errmes); }), -1) << out();
  EXPECT_EQ(vqinc1::method.trimmed(), "midpt");
  EXPECT_EQ(vqinc5::nmstsl, 2);
  EXPECT_EQ(vqinc5::mstsl(1), 1);
  EXPECT_EQ(vqinc5::mstsl(2), 3);
  EXPECT_TRUE(xqprog::mv.extrap);
  EXPECT_EQ(xqrun1::nsint, 2);
  EXPECT_EQ(xqrcw2::udrtst, "w");
  EXPECT_FALSE(xqrcw1::autacc);
  EXPECT_TRUE(std::filesystem::exists(dir.file("run.sl4"))) << out();
  EXPECT_TRUE(std::filesystem::exists(dir.file("run.dwk"))) << out();
  EXPECT_TRUE(std::filesystem::exists(dir.file("run.iwk"))) << out();
}

// The minimum subinterval settings of the Command file and the data work file's record length reach
// the arguments that the update groups pass to their range tests.
TEST_F(RunConfig, MinimumSubintervalSettingsReachTheGroupArguments) {
  struct Case {
    const char* cmf;
    float minsil;
    const char* minsfl;
  };
  const Case cases[] = {
      {"automatic accuracy = yes ;\nminimum subinterval length = 0.25 ;\nminimum subinterval fails = continue ;",
       0.25F, "c"},
      {"automatic accuracy = yes ;\nminimum subinterval length = 0.003 ;", 0.003F, "s"},
      {"automatic accuracy = yes ;", 1.0E-6F, "s"},  // the defaults
      {"minimum subinterval length = 0.25 ;", 1.0E-6F, "s"},  // read only under automatic accuracy
  };
  for (const Case& c : cases) {
    next_row();
    write_tiny();
    const std::string cmf = cat_text("steps = 2 4 6 ;\n", c.cmf);
    ASSERT_EQ(configure(cmf, 3), -1) << c.cmf << "\n" << out();
    kqscmf(true, errmes);
    kqbas1_variables::cmdfil = dir.file("run.cmf");
    std::ofstream(dir.file("run.cmf")) << cmf << "\n";
    vqinc1::pgdsim = true;
    run_config::cfg.counts.pgdoeq = run_config::cfg.counts.pgdoud = true;
    ASSERT_EQ(stops([&] { run_config::run_setup(menu, errmes); }), -1) << c.cmf << "\n" << out();
    const model_program::UpdateArgs& u = run_frame::update_args();
    EXPECT_EQ(u.minsil, c.minsil) << c.cmf;
    EXPECT_EQ(u.minsfl, c.minsfl) << c.cmf;
    EXPECT_EQ(run_frame::formula_args().minsil, c.minsil) << c.cmf;
    EXPECT_GT(u.mmrdr, 0) << c.cmf;
    EXPECT_EQ(run_frame::equation_args().mmrdr, run_config::cfg.ondf.mmrdr) << c.cmf;
  }
}

// The model identification of the Command file reaches the records that the Equations file's
// writer reads.
TEST_F(RunConfig, ModelIdentificationReachesTheEquationsRecords) {
  const std::string text = "equations file = eqs ; model = M1 ; version = 3 ; identifier = tiny test ;";
  write_tiny();
  ASSERT_EQ(configure(text, 3), -1) << out();
  kqscmf(true, errmes);
  kqbas1_variables::cmdfil = dir.file("run.cmf");
  std::ofstream(dir.file("run.cmf")) << text << "\n";
  vqinc1::pgdsim = false;
  run_config::cfg.counts.pgdoeq = true;
  ASSERT_EQ(stops([&] { run_config::run_setup(menu, errmes); }), -1) << out();
  EXPECT_TRUE(said(" (Model is 'M1'.   Version number is 3.)")) << out();
  EXPECT_EQ(vqinc1::model.trimmed(), "M1");
  EXPECT_EQ(vqinc1::vers, 3);
  EXPECT_EQ(vqinc1::modid.trimmed(), "tiny test");
}

TEST_F(RunConfig, ApproximateComplementaritySolutionAsASubtotal) {
  struct Case {
    char setting;
    bool servant;
    std::int32_t nsubto;
    bool notice;
  } const cases[] = {{' ', false, 3, true}, {'n', false, 2, false}, {'l', false, 3, false}, {' ', true, 0, true}};
  for (const Case& c : cases) {
    next_row();
    write_tiny();
    ASSERT_EQ(configure("", 3), -1) << out();
    // Two subtotal statements and complementarities in a simulating run.
    ASSERT_TRUE(read("subtotal p = one ;\nsubtotal q = two ;"));
    run_config::cfg.iscmdf = true;
    run_config::cfg.pgdocp = true;
    vqcomp::numcp = 1;
    vqinc1::pgdsim = true;
    run_config::cfg.counts.pgdoeq = run_config::cfg.counts.pgdoud = true;
    xqprog::mv.cpapproxassubtotset = c.setting;
    mslave::isslave = c.servant;
    cplog8::flag = true;
    xqrun1::wrsvi = true;  // an SVI file: the run has an action
    stops([&] { run_config::run_setup(menu, errmes); });
    mslave::isslave = false;
    EXPECT_EQ(vqinc5::nsubto, c.nsubto) << c.setting;
    EXPECT_EQ(xqsubt1::nsubtoac, c.nsubto) << c.setting;
    EXPECT_EQ(said("(Approximate solution will be first subtotal.)"), c.notice) << c.setting;
  }
}

TEST_F(RunConfig, NothingToDoStopsUnlessAnSviFileIsWritten) {
  for (const bool svi : {false, true}) {
    next_row();
    write_tiny();
    ASSERT_EQ(configure("", 3), -1) << out();
    menu.tnds = menu.tnwr = true;  // no displays, no writes
    xqrun1::wrsvi = svi;
    const int status = stops([&] { run_config::run_setup(menu, errmes); });
    EXPECT_EQ(status == -1, svi) << out();
    EXPECT_EQ(said("E-No actions to carry out"), !svi) << out();
  }
}

// ---- Decisions ----

class RunDecisions : public RunConfig {
 protected:
  // The tiny model loaded and set up, then the flags of a row, then the decisions.
  int decide(const std::function<void()>& row) {
    next_row();
    write_tiny();
    EXPECT_EQ(configure("", 4), -1) << out();
    row();
    return decisions();
  }
  int decisions() {
    // The data files take names fixed by the model, so that no prompt asks for them.
    for (std::int32_t i = 1; i <= jqxqcom1::numfl; ++i) {
      jqxqcom1::flstat(i) = "a";
      jqxqcom1::flanam(i) = jqxqcom1::fltyp(i) == "old" ? "base.har" : "out.har";
    }
    return stops([&] { run_config::run_decisions(menu, errmes); });
  }
  static void simulating() {
    vqinc1::pgdsim = true;
    run_config::cfg.pgdms = true;
    run_config::cfg.counts.pgdoeq = true;
    run_config::cfg.doud = true;
    vqinc5::nmstsl = 1;
  }
  static void postsim_statement() { jqxqcom1::igpostsim(1) = "y"; }
};

TEST_F(RunDecisions, PostSimulationPasses) {
  struct Case {
    const char* name;
    bool postsim, nud, nps_word, nps_statement, udc, newton_end;
    const char* stop;
    bool dopostsim, pass1, pass3;
  } const cases[] = {
      {"no postsim statements", false, false, false, false, false, false, nullptr, false, false, false},
      {"postsim statements", true, false, false, false, false, false, nullptr, true, true, true},
      {"NUD yes", true, true, false, false, false, false, "E-Must do updated data for postsim statements", false,
       false, false},
      {"nps word", true, false, true, false, false, false, nullptr, false, false, false},
      {"postsim = no", true, false, false, true, false, false, nullptr, false, false, false},
      {"UDC file, no postsim", false, false, false, false, true, false, nullptr, false, true, false},
      {"Newton errors at the end", false, false, false, false, false, true, nullptr, false, true, false},
  };
  for (const Case& c : cases) {
    const int status = decide([&] {
      simulating();
      if (c.postsim) postsim_statement();
      run_config::cfg.doud = !c.nud;
      xqprog::mv.npscommandline = c.nps_word;
      xqprog::mv.nopostsimprocessing = c.nps_statement;
      xqrun1::wrudc = c.udc;
      newtrptlog::rnwterrend = c.newton_end;
      if (c.newton_end) {
        jqxqcom1::numvc = 1;
        jqxqcom1::vcnam(1) = "$del_Newton";
      }
    });
    if (c.stop) {
      EXPECT_NE(status, -1) << c.name;
      EXPECT_TRUE(said(c.stop)) << c.name << "\n" << out();
      continue;
    }
    ASSERT_EQ(status, -1) << c.name << "\n" << out();
    EXPECT_EQ(psimmod1::pgdopostsim, c.postsim) << c.name;
    EXPECT_EQ(psimmod1::dopostsim, c.dopostsim) << c.name;
    EXPECT_EQ(psimmod1::dopostsimpass1, c.pass1) << c.name;
    EXPECT_EQ(psimmod1::dopostsimpass3, c.pass3) << c.name;
    EXPECT_EQ(said("[Postsim processing suppressed (from command line)]"), c.nps_word) << c.name;
  }
}

TEST_F(RunDecisions, PostsimStatementsIgnoredWhenNotSimulating) {
  struct Case {
    bool can_simulate;
    const char* code;
  } const cases[] = {{false, "W-Postsim actions will be ignored (no Eq etc)"},
                     {true, "W-Postsim actions will be ignored (not doing sim)"}};
  for (const Case& c : cases) {
    ASSERT_EQ(decide([&] {
                postsim_statement();
                run_config::cfg.pgdms = c.can_simulate;
              }),
              -1)
        << out();
    EXPECT_FALSE(psimmod1::pgdopostsim);
    EXPECT_EQ(kqmain1::errmes.trimmed(), c.code);
  }
}

// Starting from existing Equations and BCV files refuses postsim sets and extra statements.
TEST_F(RunDecisions, ExistingEquationsAndBcvFiles) {
  struct Case {
    const char* name;
    bool postsim_set, extra_statement;
    const char* stop;
  } const cases[] = {
      {"postsim set", true, false, "E-Using Eq,SLC not allowed with postsim sets"},
      {"extra statement", false, true, "E-BCV and extra statements not compatible"},
      {"neither", false, false, nullptr},
  };
  for (const Case& c : cases) {
    const int status = decide([&] {
      simulating();
      xqrun1::usoebc = true;
      if (c.postsim_set) {
        postsim_statement();
        jqxqcom1::stpostsim(1) = "y";
      }
      if (c.extra_statement) run_config::cfg.counts.numigo = jqxqcom1::numig - 1;
    });
    xqrun1::usoebc = false;
    EXPECT_EQ(status == -1, c.stop == nullptr) << c.name << "\n" << out();
    if (c.stop) {
      EXPECT_TRUE(said(c.stop)) << c.name << "\n" << out();
    }
  }
}

// Levels results need a levels variable and no existing Equations and BCV files; the notice comes
// only when the Command file asked for them.
TEST_F(RunDecisions, LevelsResults) {
  struct Case {
    bool levels_variable, usoebc, asked, simulates;
    bool dolev, notice;
  } const cases[] = {
      {true, false, true, true, true, false},   {false, false, true, true, false, false},
      {true, true, true, true, false, true},    {true, true, false, true, false, false},
      {true, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(decide([&] {
                simulating();
                vqinc1::pgdsim = c.simulates;
                jqxqcom1::numvc = 1;
                jqxqcom1::vclev(1) = c.levels_variable ? 1 : 0;
                xqrun1::usoebc = c.usoebc;
                xqprog::mv.dolev = c.asked;
                dolevl::dolev = true;
                run_config::cfg.pgdocp = true;
              }),
              -1)
        << out();
    xqrun1::usoebc = false;
    EXPECT_EQ(dolevl::dolev, c.dolev);
    EXPECT_EQ(said("Levels results will not be available since are"), c.notice) << out();
    EXPECT_EQ(run_frame::ls.pgdocp, c.simulates);  // no complementarity handling without a simulation
  }
}

TEST_F(RunDecisions, MasterDecision) {
  struct Case {
    const char* name;
    bool sim;
    std::int32_t nmstsl, servants;
    bool shared, usoebc, debug145;
    const char* said_text;
    bool master;
    std::array<std::int32_t, 3> slavekmstsl;
  } const cases[] = {
      {"no simulation", false, 2, 1, false, false, false, "since are not doing a simulation", false, {0, 0, 0}},
      {"one calculation", true, 1, 1, false, false, false, "since only doing 1 multi-step calculation", false,
       {0, 0, 0}},
      {"shared memory", true, 2, 1, true, false, false, "since are sharing memory", false, {0, 0, 0}},
      {"existing files", true, 2, 1, false, true, false, "E-Cannot be a master since are using existing EQ/BCV files",
       false, {0, 0, 0}},
      {"two servants, two calculations", true, 2, 2, false, false, false,
       "[Will only use one servant since only doing 2 multi-step calculations.]", true, {0, 2, 0}},
      {"two servants, three calculations", true, 3, 2, false, false, false, "", true, {0, 2, 3}},
      {"one servant, three calculations", true, 3, 1, false, false, false, "", true, {0, 0, 3}},
      {"one servant, debug 145", true, 3, 1, false, false, true, "", true, {0, 2, 0}},
      {"two servants, debug 145", true, 3, 2, false, false, true, "", true, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    const int status = decide([&] {
      simulating();
      vqinc1::pgdsim = c.sim;
      vqinc5::nmstsl = c.nmstsl;
      for (int k = 1; k <= 3; ++k) vqinc5::mstsl(k) = 2 * k;
      mslave::ismaster = true;
      mslave::numberslaves = c.servants;
      xqmemwf::nzshm = c.shared;
      xqrun1::usoebc = c.usoebc;
      xqdebg::debg[145] = c.debug145;
      xqbas1::slnfil = "sim.sl4";
    });
    xqmemwf::nzshm = false;
    EXPECT_TRUE(said(c.said_text)) << c.name << "\n" << out();
    if (c.usoebc) {
      EXPECT_NE(status, -1) << c.name;
      continue;
    }
    ASSERT_EQ(status, -1) << c.name << "\n" << out();
    EXPECT_EQ(mslave::ismaster, c.master) << c.name;
    const std::array<std::int32_t, 3> by{mslave::slavekmstsl[1], mslave::slavekmstsl[2], mslave::slavekmstsl[3]};
    EXPECT_EQ(by, c.slavekmstsl) << c.name;
    for (int k = 1; k <= 3; ++k) {
      if (c.slavekmstsl[k - 1] != 0) {
        EXPECT_TRUE(platform::directory_exists(mslave::slaveworkdir[static_cast<std::size_t>(k)].trimmed()))
            << c.name << " " << k;
      }
    }
  }
}

TEST_F(RunDecisions, MasterWithComplementarities) {
  struct Case {
    bool approx, skip_accurate;
    std::int32_t subtotals;
    bool subtotals_on_approx;
    const char* stop;
  } const cases[] = {
      {false, false, 0, true, "E-Not be master. Are complementarities but not doing approx run"},
      {true, true, 0, true, "E-Not a master. Complementarities but not doing accurate run"},
      {true, false, 1, false, "E-When a master, complement subtots must be done on approx run"},
      {true, false, 1, true, nullptr},
  };
  for (const Case& c : cases) {
    const int status = decide([&] {
      simulating();
      vqinc5::nmstsl = 3;
      mslave::ismaster = true;
      mslave::numberslaves = 1;
      vqcomp::numcp = 1;
      xqprog::mv.cpalsc = c.approx;
      cplog7::cpskac = c.skip_accurate;
      vqinc5::nsubto = c.subtotals;
      cplog8::flag = c.subtotals_on_approx;
    });
    if (c.stop) {
      EXPECT_NE(status, -1);
      EXPECT_TRUE(said(c.stop)) << out();
    } else {
      EXPECT_EQ(status, -1) << out();
      EXPECT_TRUE(mslave::ismaster);
    }
  }
}

TEST_F(RunDecisions, NewtonVariableAndSubintervalOptions) {
  struct Case {
    const char* name;
    bool newton, variable;
    std::int32_t nsint, nmstsl;
    char ssl;
    const char* stop;
    char ssl_after;
  } const cases[] = {
      {"Newton without its variable", true, false, 1, 1, 'n', "E-Newton variable not found", 'n'},
      {"Newton with its variable", true, true, 1, 1, 'n', nullptr, 'n'},
      {"SSL last, two subintervals", false, false, 2, 2, 'l', "E-SSL/SUP incompatible with more than one subinterval",
       'l'},
      {"SSL all, one calculation", false, false, 1, 1, 'a', nullptr, 'n'},
      {"SSL all, two calculations", false, false, 1, 2, 'a', nullptr, 'a'},
  };
  for (const Case& c : cases) {
    const int status = decide([&] {
      simulating();
      menu.usenwt = c.newton;
      if (c.variable) {
        jqxqcom1::numvc = 1;
        jqxqcom1::vcnam(1) = "$del_Newton";
      }
      xqrun1::nsint = c.nsint;
      vqinc5::nmstsl = c.nmstsl;
      xqprog::mv.ssl = c.ssl;
    });
    if (c.stop) {
      EXPECT_NE(status, -1) << c.name;
      EXPECT_TRUE(said(c.stop)) << c.name << "\n" << out();
      continue;
    }
    ASSERT_EQ(status, -1) << c.name << "\n" << out();
    EXPECT_EQ(delnewtl::delnewtavailable, c.variable) << c.name;
    EXPECT_EQ(delnewti::delnewti, c.variable ? 1 : -1) << c.name;
    EXPECT_EQ(xqprog::mv.ssl, c.ssl_after) << c.name;
    EXPECT_EQ(run_frame::ls.nmstps, c.nmstsl + 1) << c.name;
    EXPECT_EQ(xqrun1::ksint, 0);
  }
}

// Automatic accuracy asked for in the Command file stops the run at the decisions when a setting it
// cannot work with is also chosen.
TEST_F(RunDecisions, AutomaticAccuracyWithASettingItCannotWorkWithStops) {
  struct Case {
    const char* name;
    bool newton;  // option NWT
    bool nud;     // no final updates (option NUD)
    char ssl;     // option SSL
    const char* stop;
  } const cases[] = {
      {"nothing against it", false, false, 'n', nullptr},
      {"Newton's method", true, false, 'n', "E-Aut acc and Newton incompatible"},
      {"no final updates", false, true, 'n', "E-Aut acc and NUD incompatible"},
      {"SSL", false, false, 'l', "E-Aut acc and SUP,SSL incompatible"},
  };
  for (const Case& c : cases) {
    next_row();
    write_tiny();
    const std::string cmf = "automatic accuracy = yes ;\nsteps = 2 4 6 ;";
    ASSERT_EQ(configure(cmf, 3), -1) << c.name << "\n" << out();
    kqscmf(true, errmes);
    kqbas1_variables::cmdfil = dir.file("run.cmf");
    std::ofstream(dir.file("run.cmf")) << cmf << "\n";
    simulating();
    run_config::cfg.counts.pgdoud = true;
    menu.tnud = c.nud;
    menu.usenwt = c.newton;
    ASSERT_EQ(stops([&] { run_config::run_setup(menu, errmes); }), -1) << c.name << "\n" << out();
    ASSERT_TRUE(xqrcw1::autacc) << c.name;
    EXPECT_EQ(menu.usenwt, c.newton) << c.name << ": the options' Newton choice outlives the method settings";
    xqprog::mv.ssl = c.ssl;
    const int status = decisions();
    if (!c.stop) {
      EXPECT_EQ(status, -1) << c.name << "\n" << out();
      continue;
    }
    EXPECT_NE(status, -1) << c.name;
    EXPECT_TRUE(said(c.stop)) << c.name << "\n" << out();
  }
}

// A servant takes its master's post-simulation pass 1 decision from its job file, whatever its own.
TEST_F(RunDecisions, ServantTakesItsMastersPostSimulationPass1Decision) {
  struct Case {
    std::int32_t psp1;  // the job file's value; -1: no job file
    bool udc;           // the servant's own decision would be to make the pass
    const char* stop;
    bool pass1;
  } const cases[] = {
      {1, false, nullptr, true},
      {0, true, nullptr, false},
      {2, false, "E-Unexpected integer value for MasterDoPostsimPass1", false},
      {-1, false, "E-Unable to open Slave Job file", false},
  };
  for (const Case& c : cases) {
    const int status = decide([&] {
      simulating();
      mslave::isslave = true;
      mslave::thisslavejobinfofile = dir.file("servant-job.ms0");
      xqrun1::wrudc = c.udc;
      if (c.psp1 < 0) {
        std::filesystem::remove(mslave::thisslavejobinfofile.trimmed());
        return;
      }
      std::int32_t unit = new_unit();
      bool ok = false;
      opflpn(unit, mslave::thisslavejobinfofile.trimmed(), "new", "header", ok, errmes);
      ASSERT_TRUE(ok);
      const std::array<std::int32_t, 1> v{c.psp1};
      putiv(unit, "PSP1", v, 1, 1, 1, 1, "DoPostsimPass1", errmes);
      clnwhf(unit, "keep", errmes);
    });
    mslave::isslave = false;
    xqrun1::wrudc = false;
    if (c.stop) {
      EXPECT_NE(status, -1) << c.psp1;
      EXPECT_TRUE(said(c.stop)) << c.psp1 << "\n" << out();
      continue;
    }
    ASSERT_EQ(status, -1) << c.psp1 << "\n" << out();
    EXPECT_EQ(psimmod1::dopostsimpass1, c.pass1) << c.psp1;
  }
}

// ---- A whole run, in process ----

// The run goes from the set-up into the subinterval loop with its tables filled from the auxiliary
// files that lie beside the program (a scratch directory stands for the program's own); the model
// without equations ends after its one pass.
TEST_F(RunConfig, RunReachesTheSubintervalLoopHead) {
  write_tiny();
  const int status = run_program("method = euler ;\nsteps = 2 ;\n" + tiny_file_statements, tiny_model);
  EXPECT_EQ(status, 0) << out();
  EXPECT_TRUE(has_line("  --->  Beginning the preliminary pass (aimed at sets and subsets).")) << out();
  EXPECT_TRUE(has_line("  (The program has completed without error.)")) << out();
  EXPECT_EQ(jqxqcom1::numst, 1);
  EXPECT_EQ(jqxqcom1::stnam(1).trimmed(), "REG");
  EXPECT_EQ(jqxqcom1::numfl, 2);
  EXPECT_EQ(jqxqcom1::mmnig, 5 + 3050);
  // A model without equations: one pass of one calculation, no extrapolation.
  EXPECT_FALSE(run_frame::ls.pgdoeq);
  EXPECT_EQ(run_frame::ls.nmstps, 1);
  EXPECT_FALSE(xqprog::mv.extrap);
  EXPECT_EQ(xqrun1::ksint, 1);
  EXPECT_EQ(xqrun1::ksinta, 1);
}

// Memory that runs out where no allocation refuses it itself (here in the formula group, after the
// set statement) ends the run as at any fatal error: status 1 and the E- line, the end's lines
// written.
void group_out_of_memory(model_program::FormulaArgs& a) {
  tiny_formulas::install_store();
  xqst("xq", 1, a.sertab, a.errmes);
  throw std::bad_alloc();
}
const model_program::FormulaEntry out_of_memory_formulas[] = {{&group_out_of_memory, nullptr}};

TEST_F(RunConfig, MemoryThatRunsOutEndsTheRunWithAnELine) {
  write_tiny();
  model_program::Model model = tiny_model;
  model.formulas = out_of_memory_formulas;
  const int status =
      run_program("method = euler ;\nsteps = 2 ;\nlog file = tiny.log ;\n" + tiny_file_statements, model);
  EXPECT_EQ(status, 1) << out();
  EXPECT_TRUE(has_line(" (E-Not enough memory for this run)")) << out();
  EXPECT_TRUE(has_line("  (The program terminated with an error.)")) << out();
}

// Memory that runs out again while the fatal end reports the first shortage (here the screen's lines
// of that end cannot be had) ends the run with its listed files removed, as memory that runs out
// where no code can report it does: the E- line on standard error, status 1, no temporary result or
// lock file left. Before, the run returned with its E- line alone and left them. The LOG the user
// named survives it as any failed run's does, its last line the E- line: in place of no file, or kept
// aside beside a file of its name that is no LOG (before, it went with the temporary files).
bool screen_short_of_memory = false;
class ShortOfMemoryConsole final : public console::Console {
 public:
  void terminal_line(std::string_view line) override { write(line); }
  void stdout_write(std::string_view text) override { write(text); }
  void stderr_write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
  bool stdin_line(std::string&) override { return false; }

 private:
  static void write(std::string_view) {
    if (screen_short_of_memory) throw std::bad_alloc();
  }
};
void group_out_of_memory_to_the_end(model_program::FormulaArgs& a) {
  screen_short_of_memory = true;
  group_out_of_memory(a);
}
const model_program::FormulaEntry out_of_memory_to_the_end_formulas[] = {{&group_out_of_memory_to_the_end, nullptr}};

// The run is made in a process of its own, a fresh start of this test program (never a fork of it:
// a forked child of a process whose library threads hold a lock it needs can wait for ever), which
// this test is in when the variable below names the folder of the run.
constexpr char out_of_memory_run_folder[] = "FENMOR_TEST_OUT_OF_MEMORY_RUN_FOLDER";

TEST_F(RunConfig, MemoryThatRunsOutAgainAtTheFatalEndRemovesTheRunsFilesAndKeepsItsLog) {
  if (const char* folder = std::getenv(out_of_memory_run_folder)) {
    // The run's own process: in the test's folder, its own scratch folder gone (the run ends the
    // process without returning).
    const std::string own = dir.path();
    std::filesystem::current_path(folder);
    std::filesystem::remove_all(own);
    kqbas1_variables::envvaluetempasstring = folder;
    model_program::Model model = tiny_model;
    model.formulas = out_of_memory_to_the_end_formulas;
    platform::ProgramPathOverride path(std::string(folder) + "/model");
    std::vector<std::string> words = {"model", "-cmf", "run.cmf"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    ShortOfMemoryConsole screen;
    console::ScopedConsole in_use(screen);
    ::_exit(10 + program_main(static_cast<int>(argv.size()), argv.data(), model));
  }
  write_tiny();
  std::ofstream(dir.file("run.cmf")) << "method = euler ;\nsteps = 2 ;\nlog file = tiny.log ;\n" + tiny_file_statements;
  const auto names = [&] {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  };
  const std::string said = dir.file("stderr.txt");
  const std::string last_line = " E-Not enough memory for this run: its work files are removed.\n";
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter =
      std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
      "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (const bool earlier_data : {false, true}) {
    SCOPED_TRACE(earlier_data ? "a data file of the LOG's name" : "no file of the LOG's name");
    std::filesystem::remove(dir.file("tiny.log"));
    if (earlier_data) make_file(dir.file("tiny.log"), "the user's data\n");
    std::vector<std::string> before = names();
    for (const char* n : {"stderr.txt", "tiny.log"})
      if (std::find(before.begin(), before.end(), n) == before.end()) before.push_back(n);
    ::setenv(out_of_memory_run_folder, dir.path().c_str(), 1);
    const long child = test_support::start_program(program, dir.path(), {filter}, said);
    ::unsetenv(out_of_memory_run_folder);
    ASSERT_GT(child, 0);
    // A run that hangs fails the test instead of holding it to the suite's time-out.
    int status = 0;
    ASSERT_TRUE(test_support::wait_child(static_cast<pid_t>(child), status, test_support::child_limit, "the run"))
        << file_bytes(said);
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << file_bytes(said);
    EXPECT_EQ(WEXITSTATUS(status), 1) << file_bytes(said);
    EXPECT_NE(file_bytes(said).find("E-Not enough memory for this run: its work files are removed."),
              std::string::npos)
        << file_bytes(said);
    const std::string kept_aside = "tiny.log." + std::to_string(child) + ".log";
    if (earlier_data) before.push_back(kept_aside);
    std::sort(before.begin(), before.end());
    EXPECT_EQ(names(), before);
    const std::string log = file_bytes(dir.file(earlier_data ? kept_aside : "tiny.log"));
    EXPECT_NE(log.find("This KESTRAL log file was created "), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with(last_line)) << log;
    if (earlier_data) {
      EXPECT_EQ(file_bytes(dir.file("tiny.log")), "the user's data\n");
      std::filesystem::remove(dir.file(kept_aside));
    }
  }
}

// A whole run of the linear model whose Command file asks for automatic accuracy together with a
// setting it cannot work with stops at the start with that conflict's text.
TEST_F(RunConfig, AutomaticAccuracyWithAConflictingCommandFileStatementStopsTheRun) {
  struct Case {
    const char* statement;
    const char* stop;
  } const cases[] = {
      {"NUD = yes ;\n", "E-Aut acc and NUD incompatible"},
      {"SUP = all ;\n", "E-Aut acc and SUP,SSL incompatible"},
  };
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/model/lin/lin.desc");
  std::stringstream description;
  description << in.rdbuf();
  for (const Case& c : cases) {
    next_row();
    lin_fresh();
    write(files_of(description.str()));
    const int status = run_program(cat_text("method = gragg ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\n",
                                            c.statement, lin_closure),
                                   lin_model::model);
    EXPECT_NE(status, 0) << c.statement << out();
    EXPECT_TRUE(has_line(cat_text(" (", c.stop, ")"))) << c.statement << out();
    EXPECT_FALSE(said("Beginning the preliminary pass")) << c.statement;
  }
  lin_fresh();
}

// The updated FORMULA(INITIAL) file named by the opening of the data files is the one the passes
// use (and delete when it was only temporary).
TEST_F(RunConfig, FormulaInitialFileNameReachesThePasses) {
  write_tiny("flag anyinu y\n");
  kqscmf(true, errmes);
  kqbas1_variables::cmdfil = dir.file("run.cmf");
  cap.input = {"tiny.dis"};
  ASSERT_EQ(configure("SUI = yes ;\nupdated formula initial data = fi.ud0 ;\n" + tiny_file_statements, 4), -1)
      << out();
  // A run that updates the data.
  run_config::cfg.counts.pgdoud = run_config::cfg.doud = true;
  ASSERT_EQ(stops([&] { run_config::run_decisions(menu, errmes); }), -1) << out();
  EXPECT_TRUE(menu.suvfi);
  EXPECT_EQ(run_config::cfg.data_files.suifil.trimmed(), "fi.ud0") << out();
  EXPECT_EQ(xqrun1::suifil.trimmed(), "fi.ud0");
}

// The program finds its auxiliary files beside itself, by its own path, and its data file there too.
TEST(RunConfigProgram, TinyModelFindsItsAuxiliaryFilesBesideItself) {
  ScratchDir dir;
  // The data file lies beside the program, written with its auxiliary files; its name in double quotes,
  // as the build tree's path may hold blanks.
  const std::string base = std::filesystem::path(TINYMODEL_BINARY).parent_path().string() + "/base.har";
  make_file(dir.file("run.cmf"), "method = euler ;\nsteps = 2 ;\nfile base = \"" + base + "\" ;\nfile out = out.har ;\n");
  const auto r = test_support::run_program(TINYMODEL_BINARY, dir.path(), {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* text : {"tinymodel.axs'", "tinymodel.axt'", "[This XQ-program was created by MORVA at 12:00:00 on 26-DEC-2026.]",
                           " This run of the MORVA-generated program", "      o can carry out 1 WRITEs",
                           "(The program has completed without error.)"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
}

}  // namespace
