// Fatal ends of whole runs of the linear test model's program, run as a user runs it: the files the
// run completed stay, its work files go.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/model/lin/lin_program_fixture.hpp"
#include "tests/model/lin/lin_run_fixture.hpp"
#include "tests/support/header_patch.hpp"

namespace {

namespace fs = std::filesystem;

class LinFatalEnds : public lin_program::LinProgram {};

const std::string closure =
    "exogenous x ;\nrest endogenous ;\nfile base = base.har ;\nupdated file base = base_upd.har ;\n"
    "solution file = lin ;\nverbal description = A test of the linear model ;\nlog file = lin.log ;\n";

// A run from lin's Equations file and SLC file that writes its own files under lin2's names, so that
// lin's stay as they are.
std::string from_lin_equations() {
  std::string cmf = "method = johansen ;\nshock x = uniform 10 ;\nuse equations file lin ;\n" + closure;
  cmf.replace(cmf.find("solution file = lin"), 19, "solution file = lin2");
  cmf.replace(cmf.find("base_upd.har"), 12, "base_upd2.har");
  cmf.replace(cmf.find("lin.log"), 7, "lin2.log");
  return cmf;
}

// Runs that finish their files and then end with an error: the Solution and SLC files (the cumulative
// solution readable) and the updated data written stay, no work file does.
TEST_F(LinFatalEnds, AFatalEndKeepsTheCompletedFilesAndDeletesTheWorkFiles) {
  struct Case {
    const char* what;
    std::string cmf;
    const char* line;
    bool results;  // the Solution file holds the cumulative solution
  };
  const Case cases[] = {
      {"accuracy too low in the last subinterval",
       "method = euler ;\nsteps = 1 3 5 ;\nshock x = uniform 40 ;\n" + closure, "(E-Accuracy too low)", true},
      {"accuracy too low, with a new Equations file",
       "method = euler ;\nsteps = 1 3 5 ;\nshock x = uniform 40 ;\nequations file = lin ;\n" + closure,
       "(E-Accuracy too low)", true},
      {"minimum subinterval fails = continue",
       "method = euler ;\nsteps = 1 3 5 ;\nautomatic accuracy = yes ;\naccuracy figures = 6 ;\n"
       "accuracy percent = 99 ;\nminimum subinterval length = 0.5 ;\nminimum subinterval fails = continue ;\n"
       "shock x = uniform 40 ;\n" + closure,
       "(E-Accuracy too low)", true},
      {"analyse-closure", "method = johansen ;\nsimulation = analyse-closure ;\nshock x = uniform 10 ;\n" + closure,
       "(E-Solution contains closure and zero endogenous values)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : files())
      if (name.rfind("lin.", 0) == 0 || name == "base_upd.har") fs::remove(dir.file(name));
    const test_support::ProgramRun r = run(c.cmf);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir.file("lin.sl4"))) << r.out;
    EXPECT_TRUE(fs::exists(dir.file("lin.slc"))) << r.out;
    // The updated data are written only by a run that solves; the closure analysis leaves none.
    EXPECT_EQ(fs::exists(dir.file("base_upd.har")), c.results) << r.out;
    if (c.results) {
      EXPECT_EQ(cums().size(), 2u);
    }
    // A new Equations file, written in full at the first step, stays too.
    if (c.cmf.find("equations file") != std::string::npos) {
      EXPECT_TRUE(fs::exists(dir.file("lin.eq4"))) << r.out;
    }
    EXPECT_EQ(work_files_left(), std::vector<std::string>()) << r.out;
  }
}

// A run that stops on a damaged file it reads, before any result is written: the new files it had
// opened (the Solution, SLC, updated data and assertion files) go with its work files; the files of
// the earlier run stay.
TEST_F(LinFatalEnds, ADamagedFileStopLeavesNoNewFileOfTheRun) {
  const std::string first = "method = johansen ;\nshock x = uniform 10 ;\nequations file = lin ;\n" + closure;
  ASSERT_EQ(run(first).status, 0);
  ASSERT_TRUE(test_support::set_header_extent(dir.file("lin.eq4"), "NONZ", 0, 1000000000));
  const std::string second = from_lin_equations();
  const std::vector<std::string> before = files();
  const test_support::ProgramRun r = run(second);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("(E-Damaged Equations file: NONZ 1000000000)"), std::string::npos) << r.out;
  std::vector<std::string> added;
  for (const std::string& name : files())
    if (std::find(before.begin(), before.end(), name) == before.end() && name != "lin2.log") added.push_back(name);
  EXPECT_EQ(added, std::vector<std::string>()) << r.out;
  for (const char* name : {"lin.eq4", "lin.sl4", "lin.slc", "base_upd.har"}) EXPECT_TRUE(fs::exists(dir.file(name)));
}

// A run that saves lin.eq4 from other data and fails in its first update keeps its new Equations
// file (written in full) but not its SLC file, so lin.slc is still the earlier run's. A run from
// that pair would solve the new equations on the earlier coefficients and report success; it stops
// before its first step, and a run naming the pair of one run still works.
TEST_F(LinFatalEnds, AnEquationsFileBesideTheSlcFileOfAnotherRunIsRefused) {
  const std::string saving = "method = johansen ;\nshock x = uniform 10 ;\nequations file = lin ;\n" + closure;
  ASSERT_EQ(run(saving).status, 0);
  fs::copy_file(dir.file("lin.slc"), dir.file("first.slc"));
  // The elasticities 5 and 7 in place of 2 and 3: the data record's values follow its four blanks
  // and the seven integers of its slice.
  fs::copy_file(dir.file("base.har"), dir.file("other.har"));
  for (const auto& [k, a] : {std::pair<std::size_t, float>{0, 5.0F}, {1, 7.0F}}) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &a, 4);
    ASSERT_TRUE(test_support::set_record_word(dir.file("other.har"), "AVAL", 2, 8 + k, bits));
  }
  std::string failing = saving + "range test updated values = updated ;\n";
  failing.replace(failing.find("uniform 10"), 10, "uniform -90");
  failing.replace(failing.find("file base = base.har"), 20, "file base = other.har");
  const test_support::ProgramRun f = run(failing);
  ASSERT_EQ(f.status, 1) << f.out;
  ASSERT_NE(f.out.find("(E-Updated value out of range)"), std::string::npos) << f.out;
  ASSERT_TRUE(fs::exists(dir.file("lin.eq4"))) << f.out;
  ASSERT_EQ(file_bytes(dir.file("lin.slc")), file_bytes(dir.file("first.slc"))) << f.out;

  const std::string reusing = from_lin_equations();
  const test_support::ProgramRun r = run(reusing);
  EXPECT_EQ(r.status, 1) << r.out;
  // The message, line by line, tells what to do.
  for (const char* line : {"  %% The SLC file 'lin.slc' was not written with the Equations file 'lin.eq4'.",
                           "    (A later run that did not complete may have replaced the Equations file",
                           "    and left the SLC file of an earlier run beside it.)",
                           "    Run again from the data with \"equations file =\" to write the Equations file and its "
                           "SLC file anew,",
                           "    or name the SLC file of the run that wrote this Equations file (\"use slc file\").",
                           " (E-SLC file not written with the Equations file)"})
    EXPECT_NE(r.out.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << r.out;
  EXPECT_FALSE(fs::exists(dir.file("lin2.sl4"))) << r.out;
  EXPECT_EQ(file_bytes(dir.file("lin.slc")), file_bytes(dir.file("first.slc"))) << r.out;

  // An SLC file the user names is taken as the user's choice.
  const test_support::ProgramRun named = run(reusing + "use slc file first ;\n");
  EXPECT_EQ(named.status, 0) << named.out;
  // The new SLC file of such a run holds the named file's coefficients: written as lin.slc, it is
  // still refused beside lin.eq4.
  const test_support::ProgramRun named_lin = run(
      "method = johansen ;\nshock x = uniform 10 ;\nuse equations file lin ;\nuse slc file first ;\n" + closure);
  ASSERT_EQ(named_lin.status, 0) << named_lin.out;
  const test_support::ProgramRun after = run(reusing);
  EXPECT_EQ(after.status, 1) << after.out;
  EXPECT_NE(after.out.find("(E-SLC file not written with the Equations file)"), std::string::npos) << after.out;

  // The Equations file saved again with its SLC file: the run from them gives p = A x on the other data.
  std::string again = saving;
  again.replace(again.find("file base = base.har"), 20, "file base = other.har");
  ASSERT_EQ(run(again).status, 0);
  const test_support::ProgramRun ok = run(reusing);
  ASSERT_EQ(ok.status, 0) << ok.out;
  const std::vector<float> p = test_support::real_header_values(dir.file("lin2.sl4"), "CUMS");
  ASSERT_EQ(p.size(), 2u) << ok.out;
  EXPECT_NEAR(p[0], 50.0F, 1e-3);
  EXPECT_NEAR(p[1], 70.0F, 1e-3);
}

// A run that saves the Equations file and stops on a row without entries keeps the file, as it
// says, beside the earlier run's SLC file; a run from that pair is refused.
TEST_F(LinFatalEnds, AZeroRowStopKeepsTheNewEquationsFile) {
  const std::string saving = "method = johansen ;\nshock x = uniform 10 ;\nequations file = lin ;\n" + closure;
  ASSERT_EQ(run(saving).status, 0);
  const std::string first_eq = file_bytes(dir.file("lin.eq4")), first_slc = file_bytes(dir.file("lin.slc"));
  // p's entry 0 and A(north) 0: the row of north has no entries.
  std::string zero = lin_run::lin_description();
  zero.replace(zero.find("term E_P p const 1"), 18, "term E_P p const 0");
  zero.replace(zero.find("AVAL real 2 2 3"), 15, "AVAL real 2 0 3");
  write(files_of(zero), dir.file("linmodel"));
  const test_support::ProgramRun z = run(saving);
  EXPECT_EQ(z.status, 1) << z.out;
  EXPECT_NE(z.out.find("   However the Equations file will be kept to assist you in"), std::string::npos) << z.out;
  EXPECT_NE(z.out.find("(E-One row is zero)"), std::string::npos) << z.out;
  ASSERT_TRUE(fs::exists(dir.file("lin.eq4"))) << z.out;
  EXPECT_TRUE(file_bytes(dir.file("lin.eq4")) != first_eq) << "the earlier Equations file stayed";
  EXPECT_TRUE(file_bytes(dir.file("lin.slc")) == first_slc) << "the SLC file changed";

  const std::string reusing = from_lin_equations();
  const test_support::ProgramRun r = run(reusing);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("(E-SLC file not written with the Equations file)"), std::string::npos) << r.out;
}

// A LOG that cannot be opened ends the run before the temporary LOG of start-up is settled: the
// temporary LOG goes with the run. Its folder not there is said before the open.
TEST_F(LinFatalEnds, AFailedLogOpenLeavesNoTemporaryLog) {
  std::string cmf = "method = johansen ;\nshock x = uniform 10 ;\n" + closure;
  cmf.replace(cmf.find("lin.log"), 7, "no-such-directory/run.log");
  const test_support::ProgramRun r = run(cmf);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("(E-Result folder does not exist: no-such-directory)"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Output has also been written to log file"), std::string::npos) << r.out;
  EXPECT_EQ(work_files_left(), std::vector<std::string>()) << r.out;
}

// A Command file error sends the user to the LOG, the temporary LOG when none is named: it stays.
TEST_F(LinFatalEnds, ACommandFileErrorKeepsTheTemporaryLogItNames) {
  std::string cmf = "method = johansen ;\nshock x = uniform 10 ;\n" + closure + "no such statement ;\n";
  cmf.erase(cmf.find("log file = lin.log ;\n"), 21);
  const test_support::ProgramRun r = run(cmf);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("(To see the error(s), look at the LOG file 'kqxx1.log'.)"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir.file("kqxx1.log"))) << r.out;
}

// A run that cannot write even its temporary LOG of start-up (a limit of the size of any file it writes,
// here none at all or a part of the LOG's heading): the E- line that names the LOG is on standard
// error too, status 1, and the temporary LOG does not stay (it stayed, empty or cut: nothing said why).
// The Command file stays as it was.
TEST_F(LinFatalEnds, ARunThatCannotWriteItsTemporaryLogLeavesNoneAndSaysSo) {
  const std::string cmf = "method = johansen ;\nshock x = uniform 10 ;\n" + closure;
  make_file(dir.file("run.cmf"), cmf);
  for (const long limit : {0L, 100L}) {
    SCOPED_TRACE(limit);
    const test_support::ProgramRun r =
        test_support::run_program_with_file_limit(dir.file("linmodel"), dir.path(), {"-cmf", "run.cmf"}, limit);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.err, "E-Error writing file 'kqxx1.log': File too large\n") << r.out;
    EXPECT_FALSE(fs::exists(dir.file("kqxx1.log"))) << r.out;
    EXPECT_EQ(work_files_left(), std::vector<std::string>()) << r.out;
    EXPECT_EQ(file_bytes(dir.file("run.cmf")), cmf);
  }
}

// An input that is not a regular file (a named pipe as the Command file, the data file or the shock
// file; /dev/null as the Command file) stops the run before it opens it, naming it; the pipe stays.
// A writer comes and goes on the pipe while the run lasts, so that a run that opened it would read
// an empty file rather than wait for ever.
TEST_F(LinFatalEnds, AnInputThatIsNotARegularFileStopsTheRunNamingIt) {
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  const std::string cmf = "method = johansen ;\nshock x = uniform 10 ;\n" + closure;
  std::string data = cmf, shocks = cmf;
  data.replace(data.find("file base = base.har"), 20, "file base = pipe");
  shocks.replace(shocks.find("uniform 10"), 10, "select from file pipe");
  struct Case {
    const char* what;
    std::string command_file;  // the name given to -cmf
    std::string text;          // the text of run.cmf
    const char* name;          // the input refused
  };
  const std::vector<Case> cases = {
      {"Command file a pipe", "pipe", "", "pipe"},
      {"Command file /dev/null", "/dev/null", "", "/dev/null"},
      {"data file a pipe", "run.cmf", data, "pipe"},
      {"shock file a pipe", "run.cmf", shocks, "pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.text.empty()) make_file(dir.file("run.cmf"), c.text);
    std::atomic<bool> done = false;
    std::thread writer([&] {
      while (!done) {
        if (const int fd = ::open(dir.file("pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const test_support::ProgramRun r = test_support::run_program(dir.file("linmodel"), dir.path(), {"-cmf", c.command_file});
    done = true;
    writer.join();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(std::string("(E-Input is not a regular file: ") + c.name + ")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("The run cannot read the file '") + c.name + "'"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe")));
  }
}

}  // namespace
