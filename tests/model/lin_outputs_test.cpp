// The files a run of the linear test model leaves for the user, in process: a write the system refuses
// ends the run naming the file and keeps the earlier results; a run that fails before it has results
// leaves the earlier ones; a run whose work files are locked by another process stops at once; a
// Command file may begin with a byte order mark or have CR LF line ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/platform/platform.hpp"
#include "model/main/pass_phases.hpp"
#include "runtime/services/pass_flags.hpp"
#include "tests/model/lin/lin_run_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

const std::string results_cmf =
    "method = euler ;\nsteps = 2 4 6 ;\nexogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\n"
    "file base = base.har ;\nupdated file base = base_upd.har ;\nsolution file = lin ;\n"
    "verbal description = A test of the linear model ;\nequations file = lin ;\nsave LU file lin ;\n"
    "save environment file lin ;\nextrapolation accuracy file = yes ;\nlog file = lin.log ;\n";

// The results the Command file above asks for.
const std::vector<std::string> result_files = {"lin.sl4", "lin.slc", "base_upd.har", "lin.eq4",
                                               "lin.lu4", "lin.en4", "lin.xac"};

class LinOutputs : public lin_run::LinRun {
 protected:
  // The bytes of each result file in the scratch directory.
  std::map<std::string, std::string> results() const { return files_as_they_are(dir, result_files); }
  // Files a run should not leave: temporary results, the lock file, work files.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      const std::string suffix = e.path().extension().string();
      if (suffix == ".tmp" || suffix == ".lck" || suffix == ".swk" || suffix == ".pwk" || suffix == ".cdk" ||
          suffix == ".e2k" || suffix == ".rdt" || suffix == ".exs" || name.rfind("kqx", 0) == 0)
        left.push_back(name);
    }
    return left;
  }
  // A run of results_cmf with the statement from replaced by to, which gives a second file of the run
  // the name: it stops with status 1 and says it cannot write that file. The result files after it.
  std::map<std::string, std::string> run_naming_twice(const std::string& from, const std::string& to,
                                                      const std::string& name) {
    std::string cmf = results_cmf;
    cmf.replace(cmf.find(from), from.size(), to);
    EXPECT_EQ(run_program(cmf), 1) << out();
    EXPECT_TRUE(said("(E-Two results of the run have the same name)")) << out();
    EXPECT_TRUE(said(" %% The run cannot write the file '" + name + "':")) << out();
    return results();
  }
  // A first run that writes every result; its files.
  std::map<std::string, std::string> first_results() {
    EXPECT_EQ(run_program(results_cmf), 0) << out();
    const std::map<std::string, std::string> first = results();
    EXPECT_EQ(first.size(), result_files.size()) << out();
    next_run();
    return first;
  }
};

// A write refused by the system, for each kind of file the run writes: one line naming the file and
// the system's reason, exit status 1, the earlier file of that kind as it was, and the earlier Solution
// file with its companions (SLC, updated data, XAC) as they were, since the run's set is not whole;
// the Equations, LU and Environment files the run completed before the failure may be its own, whole.
// No temporary file stays.
TEST_F(LinOutputs, ARefusedWriteOfEachKindOfFileEndsTheRunAndKeepsTheEarlierFile) {
  first_results();
  // The inputs, written afresh for each run: the run leaves their bytes as they were.
  const std::string base = file_bytes(dir.file("base.har")), command = file_bytes(dir.file("run.cmf"));
  ASSERT_FALSE(base.empty());
  const std::vector<std::string> set = {"lin.sl4", "lin.slc", "base_upd.har", "lin.xac"};
  for (const std::string kind : {"lin.sl4", "lin.slc", "base_upd.har", "lin.eq4", "lin.lu4", "lin.en4", "lin.xac",
                                 "lin.log"}) {
    SCOPED_TRACE(kind);
    const std::map<std::string, std::string> before = results();
    // The files the run opens go on the end-of-run list, as in the program, whose fatal end settles
    // each of them (the fixture records them elsewhere).
    kq_files::set_links({});
    fio::testing::fail_writes_after(100, ENOSPC, kind);
    EXPECT_EQ(run_program(results_cmf), 1) << out();
    EXPECT_TRUE(said("E-Error writing file '")) << out();
    EXPECT_TRUE(said(kind + "': No space left on device")) << out();
    EXPECT_FALSE(said("E-HEADER NOT FOUND")) << out();
    EXPECT_FALSE(said("error while reading file")) << out();
    const std::map<std::string, std::string> now = results();
    ASSERT_EQ(now.size(), before.size()) << out();
    if (kind != "lin.log") {
      EXPECT_TRUE(now.at(kind) == before.at(kind)) << "the earlier " << kind << " was changed\n" << out();
      for (const std::string& f : set) EXPECT_TRUE(now.at(f) == before.at(f)) << f << " was changed\n" << out();
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    EXPECT_EQ(header_values(dir.file("lin.sl4"), "CUMS").size(), 2u);
    EXPECT_TRUE(file_bytes(dir.file("base.har")) == base);
    EXPECT_EQ(file_bytes(dir.file("run.cmf")), command);
    next_run();
  }
}

// A run that stops at the check of its statements, before it has results to write, leaves the
// earlier run's Solution file, SLC, updated data, Equations and LU files as they were.
TEST_F(LinOutputs, AFailedStatementCheckKeepsTheEarlierResults) {
  const std::map<std::string, std::string> first = first_results();
  std::string typo = results_cmf;
  typo.replace(typo.find("shock x ="), 9, "shock xx =");
  EXPECT_EQ(run_program(typo), 1) << out();
  EXPECT_TRUE(said("(E-Unknown variable)")) << out();
  // The closure saved on the Environment file before the shocks are read is a whole file of the run.
  const std::map<std::string, std::string> now = results();
  for (const auto& [name, was] : first) {
    if (name != "lin.en4") {
      EXPECT_TRUE(now.count(name) && now.at(name) == was) << name << "\n" << out();
    }
  }
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
}

// Two runs of a Command file that fail: one stopped at its shocks (a variable's name mistyped), one
// whose Solution file the system refuses (refused names the file whose writes fail).
struct FailedRun {
  const char* what;
  std::string cmf;
  const char* refused;
  const char* message;
};
std::vector<FailedRun> failed_runs(const std::string& cmf) {
  std::string typo = cmf;
  typo.replace(typo.find("shock x ="), 9, "shock xx =");
  return {{"stopped at the shocks", typo, "", "(E-Unknown variable)"},
          {"the Solution file refused", cmf, "lin.sl4", "lin.sl4': No space left on device"}};
}

// A new data file of the Command file (an xfile the post-simulation statements write) belongs to the
// run's results: a run that fails, before its Solution file or while writing it, leaves the earlier
// run's file as it was, not the first lines the failed run wrote into it at its start.
TEST_F(LinOutputs, AFailedRunLeavesTheEarlierNewDataFileAsItWas) {
  const std::string extras = lin_run::lin_description() + "flag allexs y\n";
  const std::string cmf = results_cmf +
                          "xfile (new, text) out ;\nfile out = out.txt ;\nxpostsim (begin) ;\n"
                          "xwrite p to file out ;\nxpostsim (end) ;\n";
  ASSERT_EQ(run_program(cmf, extras), 0) << out();
  const std::string first = file_bytes(dir.file("out.txt"));
  ASSERT_NE(first.find("Values of p"), std::string::npos) << first;
  next_run();
  for (const FailedRun& c : failed_runs(cmf)) {
    SCOPED_TRACE(c.what);
    if (*c.refused != 0) fio::testing::fail_writes_after(100, ENOSPC, c.refused);
    EXPECT_EQ(run_program(c.cmf, extras), 1) << out();
    EXPECT_TRUE(said(c.message)) << out();
    EXPECT_EQ(file_bytes(dir.file("out.txt")), first);
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
}

// A run that does not simulate writes no Solution file, but its xfile is a result all the same: one
// that fails after the file is opened (a value of the data not a finite number) leaves the earlier run's
// file as it was, not the few lines the failed run wrote into it before it stopped.
TEST_F(LinOutputs, AFailedRunWithoutASimulationLeavesTheEarlierNewDataFileAsItWas) {
  const std::string cmf = "simulation = no ;\nfile base = base.har ;\nlog file = lin.log ;\n"
                          "xfile (new, text) out ;\nfile out = out.txt ;\nxwrite V to file out ;\n";
  const std::string extras = lin_run::lin_description() + "flag allexs y\n";
  ASSERT_EQ(run_program(cmf, extras), 0) << out();
  const std::string first = file_bytes(dir.file("out.txt"));
  ASSERT_NE(first.find("Values of V"), std::string::npos) << first;
  next_run();
  std::string not_finite = extras;
  not_finite.replace(not_finite.find("VVAL real 2 1.5 4"), 17, "VVAL real 2 nan 4");
  EXPECT_EQ(run_program(cmf, not_finite), 1) << out();
  EXPECT_TRUE(said("(E-Header 'VVAL' holds a value that is not a finite number)")) << out();
  EXPECT_EQ(file_bytes(dir.file("out.txt")), first) << out();
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
}

// The memory runs out at the SLC file of the post-simulation job, after the cumulative results went
// to the Solution file and before its last records: the run ends with status 1 and leaves the
// earlier run's Solution file, SLC, updated data, XAC file and xfile whole, not the cut-short ones.
TEST_F(LinOutputs, AFailureAfterTheCumulativeResultsKeepsTheEarlierWholeSet) {
  const std::string extras = lin_run::lin_description() + "flag allexs y\n";
  const std::string cmf = results_cmf +
                          "xfile (new, text) out ;\nfile out = out.txt ;\nxpostsim (begin) ;\n"
                          "xwrite p to file out ;\nxpostsim (end) ;\n";
  const std::vector<std::string> set = {"lin.sl4", "lin.slc", "base_upd.har", "lin.xac", "out.txt"};
  ASSERT_EQ(run_program(cmf, extras), 0) << out();
  const std::map<std::string, std::string> first = files_as_they_are(dir, set);
  ASSERT_EQ(first.size(), set.size()) << out();
  next_run();
  // The files the run opens go on the end-of-run list, as in the program, whose fatal end settles
  // each of them (the fixture records them elsewhere).
  kq_files::set_links({});
  pass_phases::writers.xqwacv = [](std::string_view stssact, std::string_view acttp, ErrorText& errmes) {
    pass_phases::default_coefficient_writers().xqwacv(stssact, acttp, errmes);
    if (psimmod1::postsimjob && acttp == "slc") throw std::bad_alloc();
  };
  EXPECT_EQ(run_program(cmf, extras), 1) << out();
  EXPECT_TRUE(said("(Final cumulative solution written to Solution file.)")) << out();
  EXPECT_TRUE(said("(E-Not enough memory for this run)")) << out();
  const std::map<std::string, std::string> now = files_as_they_are(dir, set);
  for (const auto& [name, was] : first)
    EXPECT_TRUE(now.count(name) && now.at(name) == was) << name << " is not the earlier one\n" << out();
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
  EXPECT_EQ(header_values(dir.file("lin.sl4"), "CUMS").size(), 2u);
}

// The automatic-accuracy log belongs to the Solution file: a run that fails, at its statements or at
// the write of its Solution file, leaves the earlier run's log as it was, not an empty one or its
// own lines; a run that succeeds replaces it with its own.
TEST_F(LinOutputs, AFailedRunLeavesTheEarlierAutomaticAccuracyLog) {
  const std::string cmf = results_cmf + "automatic accuracy = yes ;\naccuracy percent = 0 ;\n";
  ASSERT_EQ(run_program(cmf), 0) << out();
  const std::string first = file_bytes(dir.file("lin.aal"));
  ASSERT_NE(first.find(" Subinterval 2. Completed 100.0000 percent. "), std::string::npos) << first;
  // The Solution file's last records refused: the log is whole by then.
  const auto solution = static_cast<std::int64_t>(fs::file_size(dir.file("lin.sl4")));
  next_run();
  for (const FailedRun& c : failed_runs(cmf)) {
    SCOPED_TRACE(c.what);
    make_file(dir.file("lin.aal"), "the earlier run's log\n");
    kq_files::set_links({});
    if (*c.refused != 0) fio::testing::fail_writes_after(solution - 16, ENOSPC, c.refused);
    EXPECT_EQ(run_program(c.cmf), 1) << out();
    EXPECT_TRUE(said(c.message)) << out();
    if (*c.refused != 0) {
      EXPECT_TRUE(said("(Now have completed the whole simulation.)")) << out();
    }
    EXPECT_EQ(file_bytes(dir.file("lin.aal")), "the earlier run's log\n");
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
  ASSERT_EQ(run_program(cmf), 0) << out();
  EXPECT_NE(file_bytes(dir.file("lin.aal")).find(" Subinterval 2. Completed 100.0000 percent. "), std::string::npos);
}

// The sync of the results' folder after their renames fails, or the removal of the record of their
// set: the run ends with status 1 and the line of a failed write naming the folder or the record, not
// with a word that all went well. Unsure that the names of its set are on the disk, or unable to remove
// the record, it leaves the record, listed in its lock file, and the next run settles it and says so.
// (The first run writes every result afresh: the record is the one file its settling removes.)
TEST_F(LinOutputs, AFailedSyncOfTheResultsFolderEndsTheRunAsAFailedWrite) {
  const std::string record = dir.file("lin.sl4." + std::to_string(static_cast<long>(::getpid())) + ".settling");
  for (const fio::testing::Op op : {fio::testing::Op::remove, fio::testing::Op::sync_folder}) {
    SCOPED_TRACE(op == fio::testing::Op::remove ? "the record's removal" : "the folder's sync");
    fio::testing::fail_operations(op, 1);
    EXPECT_EQ(run_program(results_cmf), 1) << out();
    EXPECT_EQ(fio::testing::failures_injected(op), 1);
    EXPECT_TRUE(said(op == fio::testing::Op::remove
                         ? "E-Error writing file '" + record + "' (the record of the set, once its results had their "
                               "names): " + std::strerror(EIO) + "; it stays, for the next run to remove"
                         : "E-Error writing file '" + fs::path(dir.file("lin.sl4")).parent_path().string() +
                               "' (the folder, after its results took their names): " + std::strerror(EIO)))
        << out();
    EXPECT_TRUE(said(" (The program terminated with an error.)")) << out();
    EXPECT_EQ(results().size(), result_files.size()) << out();
    EXPECT_TRUE(fs::exists(record));
    EXPECT_EQ(leftovers(), std::vector<std::string>{"lin.lck"}) << out();
    next_run();
    ASSERT_EQ(run_program(results_cmf), 0) << out();
    EXPECT_TRUE(said(" %% An earlier run of these files ended while it settled its results: its new results are all in "
                     "place now ('" + record + "')."))
        << out();
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
}

// The results reach the disk before the closing lines: when the sync of one fails (here the Solution
// file's, the first synced), the terminal and the LOG say so and end with the line of an error, never
// with the word of success; the exit status is 1.
TEST_F(LinOutputs, AFailedSyncOfAResultComesBeforeTheClosingLine) {
  fio::testing::fail_operations(fio::testing::Op::sync, 1);
  EXPECT_EQ(run_program(results_cmf), 1) << out();
  EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::sync), 1);
  const std::string failure = "E-Error writing file '" + dir.file("lin.sl4") + "': " + std::strerror(EIO);
  const std::string log = file_bytes(dir.file("lin.log"));
  for (const std::string& text : {out(), log}) {
    const std::size_t at = text.find(failure);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find("(The program terminated with an error.)", at), std::string::npos) << text;
    EXPECT_EQ(text.find("(The program has completed without error.)"), std::string::npos) << text;
  }
  EXPECT_FALSE(fs::exists(dir.file("lin.sl4")));
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
}

// A result whose name has the most characters the folder allows (the LOG, an updated data file) is
// written, new and over an earlier file, and the run leaves nothing else: its temporary name is cut to
// fit. It was the name and ".<process id>.tmp", too long for the system, and the run stopped with
// "E-Result file name too long for its temporary name", its results not written.
TEST_F(LinOutputs, AResultNamedAtTheLengthLimitIsWritten) {
  first_results();
  const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(most, 40);
  struct Case {
    const char* what;
    const char* statement;  // the statement of results_cmf that names the result
  };
  const Case cases[] = {
      {"LOG", "log file = lin.log ;"},
      {"updated data file", "updated file base = base_upd.har ;"},
  };
  const std::string name(static_cast<std::size_t>(most), 'r');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string cmf = results_cmf;
    cmf.replace(cmf.find(c.statement), std::string_view(c.statement).size(),
                std::string(c.statement).substr(0, std::string_view(c.statement).find('=') + 2) + name + " ;");
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(earlier ? "over an earlier file" : "new");
      if (earlier) make_file(dir.file(name), "earlier");
      EXPECT_EQ(run_program(cmf), 0) << out();
      EXPECT_FALSE(said("(E-")) << out();
      const std::string bytes = file_bytes(dir.file(name));
      EXPECT_FALSE(bytes.empty());
      EXPECT_NE(bytes, "earlier");
      EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
      next_run();
    }
    fs::remove(dir.file(name));
  }
}

// A Solution-file name that fits, with its temporary name, while the longest name the run makes from
// its stem (the file of assertion failures, stem + "-assert-arith-fail.har") does not: the run stops
// before it writes anything with a line that says so (it stopped at "E-Unable to open Assert Fail
// file"), and the earlier results stay. A stem one character shorter runs.
TEST_F(LinOutputs, ASolutionFileStemWithNoRoomForTheNamesMadeFromItIsRefusedAsSuch) {
  const std::map<std::string, std::string> first = first_results();
  const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(most, 0);
  const std::string tail = "-assert-arith-fail.har";
  const std::string stem(static_cast<std::size_t>(most) + 1 - tail.size(), 's');
  std::string cmf = results_cmf;
  cmf.replace(cmf.find("solution file = lin ;"), 21, "solution file = " + stem + " ;");
  EXPECT_EQ(run_program(cmf), 1) << out();
  EXPECT_TRUE(said("(E-Solution file name too long for the names made from it)")) << out();
  EXPECT_TRUE(said(" %% The run cannot write the file '" + stem + ".sl4':")) << out();
  EXPECT_TRUE(said(stem + tail + "', " + std::to_string(most + 1) + " characters long, more than the " +
                   std::to_string(most) + " the system allows"))
      << out();
  EXPECT_FALSE(said("Assert Fail")) << out();
  EXPECT_FALSE(fs::exists(dir.file(stem + ".sl4")));
  EXPECT_EQ(results(), first);
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
  next_run();
  cmf = results_cmf;
  cmf.replace(cmf.find("solution file = lin ;"), 21, "solution file = " + stem.substr(1) + " ;");
  EXPECT_EQ(run_program(cmf), 0) << out();
  EXPECT_TRUE(fs::exists(dir.file(stem.substr(1) + ".sl4")));
}

// An input whose name leaves no room for its claim file's name (name + ".lck") is read with a line
// that says it is read unclaimed (it was read so without a word); the run completes.
TEST_F(LinOutputs, AnInputWithNoRoomForItsClaimNameIsReadWithANote) {
  first_results();
  const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(most, 0);
  const std::string data = std::string(static_cast<std::size_t>(most) - 4, 'b') + ".har";
  fs::copy_file(dir.file("base.har"), dir.file(data));
  std::string cmf = results_cmf;
  cmf.replace(cmf.find("file base = base.har ;"), 22, "file base = " + data + " ;");
  EXPECT_EQ(run_program(cmf), 0) << out();
  EXPECT_TRUE(said(" (No lock could be taken on the file '" + data + ".lck': File name too long;")) << out();
  EXPECT_TRUE(fs::exists(dir.file("lin.sl4")));
}

// The work files of the extra statements, named after the Command file, are this process's own: a
// second run of the same Command file in the folder (which the lock stops only at the Solution file)
// neither writes over the files of the run in progress nor deletes them, and leaves none of its own.
TEST_F(LinOutputs, TheExtraStatementsWorkFilesOfAnotherRunStayAsTheyAre) {
  const std::string extras = lin_run::lin_description() + "flag allexs y\n";
  const std::string cmf = results_cmf +
                          "xfile (new, text) out ;\nfile out = out.txt ;\nxpostsim (begin) ;\n"
                          "xwrite p to file out ;\nxpostsim (end) ;\n";
  make_file(dir.file("run.exs"), "the statements of the run in progress");
  make_file(dir.file("run.inx"), "its information file");
  ASSERT_EQ(run_program(cmf, extras), 0) << out();
  EXPECT_EQ(file_bytes(dir.file("run.exs")), "the statements of the run in progress");
  EXPECT_EQ(file_bytes(dir.file("run.inx")), "its information file");
  fs::remove(dir.file("run.exs"));
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
}

// A LOG named as the extra statements' work files of the Command file without their process id
// ("run.exs" for run.cmf) is the run's own: written under "run.exs.<pid>.tmp", the name those work
// files took, it was lost to them and the run ended with status 0 and an "E-INQUIRE ERROR".
TEST_F(LinOutputs, ALogNamedAsTheExtraStatementsWorkFilesIsKept) {
  const std::string extras = lin_run::lin_description() + "flag allexs y\n";
  for (const char* log : {"run.exs", "run.inx"}) {
    SCOPED_TRACE(log);
    std::string cmf = results_cmf +
                      "xfile (new, text) out ;\nfile out = out.txt ;\nxpostsim (begin) ;\n"
                      "xwrite p to file out ;\nxpostsim (end) ;\n";
    cmf.replace(cmf.find("log file = lin.log"), 18, std::string("log file = ") + log);
    ASSERT_EQ(run_program(cmf, extras), 0) << out();
    EXPECT_EQ(out().find("(E-"), std::string::npos) << out();
    EXPECT_NE(file_bytes(dir.file(log)).find("(The program has completed without error.)"), std::string::npos);
    fs::remove(dir.file(log));
    fs::remove(dir.file("out.txt"));
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
}

// Another process holds the lock of the work files of lin.sl4: the run stops at the Solution file
// with the holder's process id and leaves the earlier results; a run for another Solution file in the
// same folder goes ahead; once the lock is let go the run goes ahead too. A holder that writes the
// LOG too (the same Command file) stops the run at its LOG, which stays the holder's; otherwise the
// LOG is the stopped run's own and tells why. The reason for the stop reaches the terminal also
// when the LOG takes everything.
TEST_F(LinOutputs, ARunStopsWhenAnotherProcessUsesItsWorkFiles) {
  const std::map<std::string, std::string> first = first_results();
  const std::string holder = std::to_string(static_cast<long>(::getpid()));  // this test holds it
  const auto hold = [&](const std::string& name) {
    const int fd = ::open(dir.file(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(::write(fd, (holder + "\n").data(), holder.size() + 1), static_cast<ssize_t>(holder.size() + 1));
    return fd;
  };
  const int fd = hold("lin.lck");
  const std::string log_only = [] {
    std::string c = results_cmf;
    c.replace(c.find("log file = lin.log"), 18, "log only = lin.log");
    return c;
  }();
  for (const bool log_held : {true, false}) {
    const int log_fd = log_held ? hold("lin.log.lck") : -1;
    for (const std::string* cmf : {&results_cmf, &log_only}) {
      SCOPED_TRACE(std::string(log_held ? "LOG held, " : "") + (cmf == &log_only ? "log only" : "log file"));
      const std::string log_before = file_bytes(dir.file("lin.log"));
      EXPECT_EQ(run_program(*cmf), 1) << out();
      EXPECT_TRUE(said("E-Another run is using these files (process " + holder + ")")) << out();
      EXPECT_EQ(said("Output has also been written to log file"), !log_held) << out();
      EXPECT_TRUE(results() == first) << out();
      if (log_held) {
        EXPECT_EQ(file_bytes(dir.file("lin.log")), log_before);
      } else {
        EXPECT_NE(file_bytes(dir.file("lin.log")).find("E-Another run is using these files (process " + holder + ")"),
                  std::string::npos);
      }
      next_run();
    }
    if (log_held) ::close(log_fd);
  }
  std::string other = results_cmf;
  other.replace(other.find("solution file = lin"), 19, "solution file = lin2");
  other.replace(other.find("base_upd.har"), 12, "base_upd2.har");
  other.replace(other.find("equations file = lin"), 20, "equations file = lin2");
  other.replace(other.find("save LU file lin"), 16, "save LU file lin2");
  other.replace(other.find("save environment file lin"), 25, "save environment file lin2");
  other.replace(other.find("lin.log"), 7, "lin2.log");
  EXPECT_EQ(run_program(other), 0) << out();
  EXPECT_TRUE(fs::exists(dir.file("lin2.sl4")));
  ::close(fd);
  next_run();
  EXPECT_EQ(run_program(results_cmf), 0) << out();
  EXPECT_FALSE(fs::exists(dir.file("lin.lck")));
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
}

// A file of the user's named as the lock file of the work files (the Solution file's stem with
// ".lck"), or a symbolic link there (to a file of the user's, to a file in the form of a lock file
// that lists a file to remove, to nothing): the run neither writes over the file, nor locks through
// the link (it went on unlocked), nor removes what the file lists; it stops naming the lock file with
// exit status 1 and leaves the earlier results, the link and what it leads to as they were.
TEST_F(LinOutputs, AUsersFileOrALinkNamedAsTheLockFileStopsTheRun) {
  const std::map<std::string, std::string> first = first_results();
  make_file(dir.file("keep.txt"), "listed in the linked file\n");
  const std::string lock_text = "FENMOR lock file\n" + std::to_string(1L << 22) + " work files\n" + dir.file("keep.txt") + "\n";
  struct Case {
    const char* what;
    const char* link_to;  // nullptr: a file of the user's under the name
    const char* target_text;  // nullptr: the link leads to nothing
    const char* line;
  };
  const Case cases[] = {
      {"a file of the user's", nullptr, "my own notes\n", " %% A file '"},
      {"a link to a file of the user's", "notes.txt", "my own notes\n", " %% A symbolic link '"},
      {"a link to a file in the form of a lock file", "notes.txt", "", " %% A symbolic link '"},
      {"a link to nothing", "nowhere/lin.lck", nullptr, " %% A symbolic link '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = c.link_to == nullptr ? dir.file("lin.lck") : dir.file(c.link_to);
    const std::string text = c.target_text == nullptr ? "" : *c.target_text != '\0' ? c.target_text : lock_text;
    if (c.target_text != nullptr) make_file(target, text);
    if (c.link_to != nullptr) fs::create_symlink(c.link_to, dir.file("lin.lck"));
    EXPECT_EQ(run_program(results_cmf), 1) << out();
    EXPECT_TRUE(said(c.line + std::string("lin.lck' is there"))) << out();
    EXPECT_TRUE(said("(E-Not a lock file of this program: lin.lck)")) << out();
    EXPECT_FALSE(said("No lock could be taken")) << out();
    EXPECT_FALSE(said("Beginning the preliminary pass")) << out();
    EXPECT_EQ(fs::is_symlink(dir.file("lin.lck")), c.link_to != nullptr);
    EXPECT_EQ(fs::exists(target), c.target_text != nullptr);
    if (c.target_text != nullptr) {
      EXPECT_EQ(file_bytes(target), text);
    }
    EXPECT_EQ(file_bytes(dir.file("keep.txt")), "listed in the linked file\n");
    EXPECT_TRUE(results() == first) << out();
    fs::remove(dir.file("lin.lck"));
    if (c.link_to != nullptr) fs::remove(target);
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
}

// A LOG named as the Solution file without its suffix shares its name with the lock file of the work
// files: the run holds both itself and ends as any other, its LOG written, nothing left over.
TEST_F(LinOutputs, ALogNamedAsTheSolutionFilesStemIsTheRunsOwn) {
  std::string cmf = results_cmf;
  cmf.replace(cmf.find("log file = lin.log"), 18, "log file = lin");
  EXPECT_EQ(run_program(cmf), 0) << out();
  EXPECT_FALSE(said("E-Another run is using these files")) << out();
  EXPECT_NE(file_bytes(dir.file("lin")).find("The program has completed without error"), std::string::npos);
  EXPECT_EQ(results().size(), result_files.size()) << out();
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
}

// The files a killed run listed in the lock file are removed by the next run that takes the lock,
// which says so; a file it did not list stays.
TEST_F(LinOutputs, TheNextRunRemovesWhatAKilledRunLeft) {
  first_results();
  make_file(dir.file("kq123.taxs"), "a split copy");
  make_file(dir.file("lin.sl4.999999.tmp"), "half a Solution file");
  make_file(dir.file("lin.swk"), "a work file");
  make_file(dir.file("keep.txt"), "not the run's");
  make_file(dir.file("lin.lck"), "999999\n" + dir.file("kq123.taxs") + "\n" + dir.file("lin.sl4.999999.tmp") +
                                      "\n" + dir.file("lin.swk") + "\n");
  EXPECT_EQ(run_program(results_cmf), 0) << out();
  for (const char* gone : {"kq123.taxs", "lin.sl4.999999.tmp", "lin.swk", "lin.lck"})
    EXPECT_FALSE(fs::exists(dir.file(gone))) << gone;
  EXPECT_TRUE(fs::exists(dir.file("keep.txt")));
  // The run says so; a run after one that ended as it should has nothing to say.
  EXPECT_TRUE(said(" (An earlier run of these files, process 999999, ended before its end: the 3 files it left (its "
                   "work files and unfinished results) are removed.)"))
      << out();
  next_run();
  EXPECT_EQ(run_program(results_cmf), 0) << out();
  EXPECT_FALSE(said("An earlier run of these files")) << out();
}

// A lock file left in the folder that names the run's own inputs (its Command file and data file) and
// an earlier result, which no lock the program writes lists: the next run removes none of them, and
// runs on them. Before, it removed them all, and stopped saying its Command file had changed.
TEST_F(LinOutputs, ALeftoverLockFileNamingTheRunsInputsRemovesNone) {
  first_results();
  std::map<std::string, std::string> inputs;
  at_start = [&] {
    inputs = files_as_they_are(dir, {"run.cmf", "base.har"});
    make_file(dir.file("lin.lck"), "FENMOR lock file\n999999 work files\n" + dir.file("run.cmf") + "\n" +
                                       dir.file("base.har") + "\n" + dir.file("lin.sl4") + "\n");
  };
  EXPECT_EQ(run_program(results_cmf), 0) << out();
  EXPECT_EQ(files_as_they_are(dir, {"run.cmf", "base.har"}), inputs) << out();
  EXPECT_EQ(inputs.size(), 2u);
  EXPECT_TRUE(fs::exists(dir.file("lin.sl4"))) << out();
  EXPECT_FALSE(said("An earlier run of these files")) << out();
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
}

// A folder made under the LOG's name while the run works (after its other results took their names):
// the LOG is kept under a name of its own, which the E- line gives, and the line that names the LOG
// is not said, since no LOG is under that name. Before, the line came first and named the folder. A
// run with nothing in the way says it, as its last line.
std::string folder_in_the_way;
TEST_F(LinOutputs, TheLineNamingTheLogIsSaidOnlyOfALogUnderThatName) {
  for (const bool in_the_way : {false, true}) {
    SCOPED_TRACE(in_the_way ? "a folder of the LOG's name" : "nothing in the way");
    folder_in_the_way = dir.file("lin.log");
    fs::remove_all(folder_in_the_way);
    if (in_the_way) fio::testing::after_placing([] { fs::create_directory(folder_in_the_way); });
    const int status = run_program(results_cmf);
    fio::testing::after_placing(nullptr);
    const std::string kept = dir.file("lin.log." + std::to_string(static_cast<long>(::getpid())) + ".log");
    EXPECT_EQ(status, in_the_way ? 1 : 0) << out();
    EXPECT_EQ(said("(Output has also been written to log file 'lin.log'.)"), !in_the_way) << out();
    if (in_the_way) {
      EXPECT_TRUE(said(" E-Error writing file '" + dir.file("lin.log") + "': Is a directory; the LOG is kept as '" +
                       kept + "'"))
          << out();
      EXPECT_NE(file_bytes(kept).find(" This run ended "), std::string::npos);
      fs::remove(kept);
    } else {
      EXPECT_EQ(cap.terminal.back(), " (Output has also been written to log file 'lin.log'.)") << out();
      EXPECT_TRUE(fs::is_regular_file(dir.file("lin.log")));
    }
    next_run();
  }
}

// A split copy a killed run left that the system will not remove (a folder that takes no deletion)
// is named by the next run as left in place, as a close with delete's file is; the run goes on and
// ends as it would (status 0), and the run after it, the system letting it now, removes the copy.
// Before, the next run passed over it in silence and no later run knew of it.
TEST_F(LinOutputs, ALeftoverTheSystemKeepsIsSaidAndLeftToTheNextRun) {
  first_results();
  make_file(dir.file("kq123.taxs"), "a split copy");
  make_file(dir.file("lin.lck"), "999999\n" + dir.file("kq123.taxs") + "\n");
  kq_run_lock::testing::refuse_removals(EPERM);
  EXPECT_EQ(run_program(results_cmf), 0) << out();
  kq_run_lock::testing::refuse_removals(0);
  EXPECT_TRUE(said(" (The file '" + dir.file("kq123.taxs") + "' could not be deleted and is left in place: remove it by hand.)"))
      << out();
  EXPECT_TRUE(fs::exists(dir.file("kq123.taxs")));
  // A later killed run's lock file listing it again: the next run removes it.
  next_run();
  make_file(dir.file("lin.lck"), "999999\n" + dir.file("kq123.taxs") + "\n");
  EXPECT_EQ(run_program(results_cmf), 0) << out();
  EXPECT_FALSE(fs::exists(dir.file("kq123.taxs")));
  EXPECT_FALSE(said("could not be deleted")) << out();
}

// A file with a record's name and mark, of a run that has ended, that no run could have settled,
// beside the results or elsewhere and listed in the lock file a killed run left: without the process
// id after the mark (a run ended as it wrote it, before any file of its set moved) it is no record,
// blocks nothing and stays as it is; too long to be read it names every file, and the run stops at
// its first result with a line that says what to do with it, rather than that the next run of its
// Command file settles it (none can), and the lock file's note says the same. Before, the first kind
// stopped every run in the folder too.
TEST_F(LinOutputs, ARecordOfASetThatNoRunCanSettleSaysWhatToDoOrIsNoRecord) {
  first_results();
  fs::create_directory(dir.file("sub"));
  const std::string dead = std::to_string(1L << 22);
  const std::string member = "x 1 2\n" + dir.file("lin.sl4") + "\n";
  struct Case {
    const char* what;
    std::string text;
    bool listed;  // in the lock file a killed run left
    bool too_long;
  };
  const std::string too_long = "FENMOR settling\n" + dead + "\n" + member + std::string(fio::left_record_limit, '#');
  const Case cases[] = {
      {"the mark alone", "FENMOR settling\n", false, false},
      {"no process id, listed", "FENMOR settling\n\n" + member, true, false},
      {"too long", too_long, false, true},
      {"too long, listed", too_long, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<std::string, std::string> before = results();
    const std::string record = dir.file((c.listed ? "sub/lin.sl4." : "lin.sl4.") + dead + ".settling");
    make_file(record, c.text);
    if (c.listed) make_file(dir.file("lin.lck"), "FENMOR lock file\n" + dead + "\n" + record + "\n");
    const int status = run_program(results_cmf);
    EXPECT_EQ(file_bytes(record), c.text);
    if (!c.too_long) {
      EXPECT_EQ(status, 0) << out();
      EXPECT_FALSE(said(" %% An earlier run")) << out();
    } else {
      EXPECT_EQ(status, 1) << out();
      EXPECT_TRUE(said("(E-A file an earlier run kept is in the way)")) << out();
      EXPECT_TRUE(said("'" + record + "' is there, the record of a set of results an earlier run could not finish "
                       "settling, too long for the program to read (over 256 KiB): no run can settle that set")) << out();
      EXPECT_TRUE(said(std::string(kq_run_lock::unreadable_record_remedy))) << out();
      EXPECT_FALSE(said("The next run of the Command file that wrote it settles it")) << out();
      EXPECT_EQ(said(" %% An earlier run of these files ended while it settled its results, and its record '" + record +
                     "' is too long for the program to read"),
                c.listed)
          << out();
      EXPECT_TRUE(results() == before);
    }
    fs::remove(record);
    fs::remove(dir.file("lin.lck"));
    next_run();
  }
}

// A result named as a file the run reads (the Command file, the data file, a shock file, the program),
// in the Command file or on the command line, is refused with exit status 1 and an "E-" line,
// whichever of the two the run reaches first, and the file stays as it was: neither written over in
// place nor replaced at the end, nor read in place of the input. No temporary file stays.
TEST_F(LinOutputs, AResultNamedAsAFileTheRunReadsIsRefusedAndTheFileStaysWhole) {
  first_results();
  fs::copy_file(dir.file("base.har"), dir.file("shk.har"));
  make_file(dir.file("model"), "the program");
  const std::string log = "log file = lin.log ;";
  const std::string shocked = "shock x = file shk.har header \"VVAL\" ;\nupdated file base = shk.har ;";
  struct Case {
    std::string from, to;            // a line of the Command file and what it becomes
    std::vector<std::string> words;  // command-line words after the Command file's
    std::string input;               // the file of the run that the result names
    std::string error;
  };
  const std::vector<Case> cases = {
      {log, "log file = base.har ;", {}, "base.har", "E-Original data file is a file the run writes"},
      // The LOG of "log only" is dropped, so the reason of the stop reaches the terminal too.
      {log, "log only = base.har ;", {}, "base.har", "E-Original data file is a file the run writes"},
      {log, "log file = run.cmf ;", {}, "run.cmf", "E-Unable to open log file"},
      {log, "log file = model ;", {}, "model", "E-Unable to open log file"},
      {"updated file base = base_upd.har ;", "updated file base = run.cmf ;", {}, "run.cmf",
       "E-Unable to open updated data file"},
      {"shock x = uniform 10 ;", shocked, {}, "shk.har", "E-Shock file is a file the run writes"},
      // A closure values file read through the new file's name was taken for a damaged one.
      {"exogenous x ;", "exogenous x = nonzero value on file shk.har header \"VVAL\" ;\nupdated file base = shk.har ;",
       {}, "shk.har", "E-Closure values file is a file the run writes"},
      // Written once the run has computed, an information file is refused before it computes.
      {log, "closure information file = run.cmf ;\n" + log, {}, "run.cmf", "E-Result file is a file the run reads"},
      {log, "condensation information file = base.har ;\n" + log, {}, "base.har",
       "E-Result file is a file the run reads"},
      // A LOG named on the command line holds the run's messages alone, so that the stop at the data
      // file is told by the LOG's own refusal at the end; a LOG that cannot be opened is asked for again.
      {log, "", {"-lon", "base.har"}, "base.har", "': not written, since the run reads a file of that name"},
      {log, "", {"-lon", "run.cmf"}, "run.cmf", "UNABLE TO CREATE NEW FILE 'run.cmf'"},
      // The auxiliary files beside the program: read through the LOG's name, the LOG's own lines
      // were taken for a damaged table file ("E-Not a header array file or corrupted file").
      {log, "", {"-log", "model.axt"}, "model.axt", "E-Auxiliary Table file is a file the run writes"},
      {log, "", {"-log", "model.axs"}, "model.axs", "E-Auxiliary Statement file is a file the run writes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to + (c.words.empty() ? "" : c.words[0] + " " + c.words[1]));
    std::string cmf = results_cmf;
    cmf.replace(cmf.find(c.from), c.from.size(), c.to);
    if (c.input == "shk.har") cmf.erase(cmf.find("updated file base = base_upd.har ;\n"), 35);
    const std::string before = c.input == "run.cmf" ? cmf : file_bytes(dir.file(c.input));
    EXPECT_EQ(run_program(cmf, lin_run::lin_description(), c.words), 1) << out();
    EXPECT_TRUE(said(c.error)) << out();
    EXPECT_TRUE(said("E-")) << out();
    EXPECT_EQ(file_bytes(dir.file(c.input)), before) << out();
    // A LOG that the run drops, since its name is the input's, is not said to hold the output.
    if (c.input == "base.har" && (c.words.empty() ? c.to.starts_with("log") : c.words[0] == "-lon")) {
      EXPECT_FALSE(said("Output has also been written to log file")) << out();
    }
    // (A LOG of the command line that cannot be opened leaves the temporary LOG, as for any name.)
    if (c.input != "run.cmf" || c.words.empty()) {
      EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    }
    fs::remove(dir.file("kqxx1.log"));
    next_run();
  }
}

// The new Command file of -newcmf= named by a symbolic link to the data file the run reads: written
// under a temporary name, it leaves the data file whole, and the run stops with one "E-" line when it
// comes to read that file (it was written over the data, which the run then read as its Command file's
// lines). Named by a hard link, the new file takes the name in place of the link, the data file whole.
// A name that leads to no input takes the new Command file.
TEST_F(LinOutputs, ANewCommandFileNamedByALinkToTheDataFileLeavesTheDataFileWhole) {
  first_results();
  const std::string cmf = results_cmf + "! <p1>\n";
  const std::string before = file_bytes(dir.file("base.har"));
  fs::create_symlink("base.har", dir.file("next.cmf"));
  EXPECT_EQ(run_program(cmf, lin_run::lin_description(), {"-newcmf=next", "-p1=x"}), 1) << out();
  EXPECT_TRUE(said("(E-Original data file is a file the run writes)")) << out();
  EXPECT_EQ(file_bytes(dir.file("base.har")), before) << out();
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
  fs::remove(dir.file("next.cmf"));
  next_run();
  fs::create_hard_link(dir.file("base.har"), dir.file("next.cmf"));
  run_program(cmf, lin_run::lin_description(), {"-newcmf=next", "-p1=x"});
  EXPECT_EQ(file_bytes(dir.file("base.har")), before) << out();
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
  fs::remove(dir.file("next.cmf"));
  next_run();
  EXPECT_EQ(run_program(cmf, lin_run::lin_description(), {"-newcmf=next", "-p1=x"}), 0) << out();
  EXPECT_EQ(file_bytes(dir.file("next.cmf")), results_cmf + "! x\n");
  EXPECT_EQ(file_bytes(dir.file("base.har")), before);
}

// The new Command file of -newcmf= named by a link to the earlier Solution file: the run stops at the
// Solution file's name with one "E-" line, and neither result takes the file, the earlier Solution
// file as it was. The failed run left the new Command file in its place.
TEST_F(LinOutputs, ANewCommandFileNamedByALinkToTheSolutionFileLeavesItWhole) {
  const std::map<std::string, std::string> first = first_results();
  fs::create_symlink("lin.sl4", dir.file("next.cmf"));
  EXPECT_EQ(run_program(results_cmf + "! <p1>\n", lin_run::lin_description(), {"-newcmf=next", "-p1=x"}), 1)
      << out();
  EXPECT_TRUE(said("(E-Two results of the run have the same name)")) << out();
  EXPECT_TRUE(said(" %% The run cannot write the file 'lin.sl4':")) << out();
  for (const char* kept : {"lin.sl4", "lin.slc", "base_upd.har"}) EXPECT_TRUE(results().at(kept) == first.at(kept)) << kept;
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
}

// A result named as a folder, or as a symbolic link that leads round a loop (to itself), or in a
// folder that does not exist (or that a file stands above), or whose claim file's name is taken by a file of the user's
// or a symbolic link, or that
// other runs read, or beside which a run that had this run's process id kept an earlier file or the
// record of its set (names this run would give its own files of the kind), or that the record of a set
// an earlier run left unsettled names (a run that has ended, or had this run's id, and whose lock file
// this run does not take), its new file waiting under that run's temporary name, whether the Solution
// file, the LOG or an updated data file: the run stops before
// its first pass with exit status 1, one "E-" line and a line naming the file, not at its end (a
// folder) nor with no reason (a loop) nor at the open (a missing folder) nor naming a process that
// does not hold the file (readers); the earlier results stay as they were, the folder, the link and
// the user's file too, and the files kept.
TEST_F(LinOutputs, AResultNameThatCanTakeNoFileStopsTheRunAtItsStart) {
  enum class Kind { folder, loop, missing_folder, file_as_folder, under_a_file, users_claim_file, claim_link,
                    read_by_others, kept_earlier, kept_record, left_set, left_set_own_id };
  struct Case {
    Kind kind;
    const char* e_line;
  };
  const Case cases[] = {
      {Kind::folder, "(E-Result file name is a folder)"},
      {Kind::loop, "(E-Result file name is a looping link)"},
      {Kind::missing_folder, "(E-Result folder does not exist: gone)"},
      {Kind::file_as_folder, "(E-Result folder name is a file: plain)"},
      {Kind::under_a_file, "(E-Result folder does not exist: plain/sub)"},
      {Kind::users_claim_file, "(E-Not a lock file of this program: "},
      {Kind::claim_link, "(E-Not a lock file of this program: "},
      {Kind::read_by_others, "(E-Another run is using these files)"},
      {Kind::kept_earlier, "(E-A file an earlier run kept is in the way)"},
      {Kind::kept_record, "(E-A file an earlier run kept is in the way)"},
      {Kind::left_set, "(E-A file an earlier run kept is in the way)"},
      {Kind::left_set_own_id, "(E-A file an earlier run kept is in the way)"},
  };
  const std::string users_text = "my own notes\n";
  const std::map<std::string, std::string> first = first_results();
  for (const std::string name : {"lin.sl4", "lin.log", "base_upd.har"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(name + " " + c.e_line);
      const std::string at = c.kind == Kind::missing_folder   ? "gone/"
                             : c.kind == Kind::file_as_folder ? "plain/"
                             : c.kind == Kind::under_a_file   ? "plain/sub/"
                                                              : "";
      const bool plain = c.kind == Kind::file_as_folder || c.kind == Kind::under_a_file;
      std::string cmf = results_cmf;
      const std::string sl4 = name == "lin.sl4" ? at + "out" : "out";
      const std::string upd = name == "base_upd.har" ? at + "out_upd.har" : "out_upd.har";
      const std::string log = name == "lin.log" ? at + "out.log" : "out.log";
      cmf.replace(cmf.find("solution file = lin"), 19, "solution file = " + sl4);
      cmf.replace(cmf.find("base_upd.har"), 12, upd);
      cmf.replace(cmf.find("log file = lin.log"), 18, "log file = " + log);
      const std::string used = name == "lin.sl4" ? sl4 + ".sl4" : name == "lin.log" ? log : upd;
      const std::string claim_file = dir.file(used + ".lck");
      const std::string kept = dir.file(used + "." + std::to_string(static_cast<long>(::getpid())) +
                                        (c.kind == Kind::kept_earlier ? ".old" : ".settling"));
      const bool kept_file = c.kind == Kind::kept_earlier || c.kind == Kind::kept_record;
      // The set another Command file's run left: its Solution file has its new file, this one waits.
      const bool left_set = c.kind == Kind::left_set || c.kind == Kind::left_set_own_id;
      const std::string left_pid =
          c.kind == Kind::left_set ? std::to_string(1L << 22) : std::to_string(static_cast<long>(::getpid()));
      const std::string record = dir.file("other.sl4." + left_pid + ".settling");
      const std::string waiting_new = dir.file(used + "." + left_pid + ".tmp");
      const std::string record_text =
          "FENMOR settling\n" + left_pid + "\nn 0 0\n" + dir.file("other.sl4") + "\nx 0 0\n" + dir.file(used) + "\ndone\n";
      int reader = -1;
      if (c.kind == Kind::folder) {
        fs::create_directory(dir.file(used));
      } else if (c.kind == Kind::loop) {
        fs::create_symlink(used, dir.file(used));
      } else if (plain) {
        make_file(dir.file("plain"), "a file\n");
      } else if (c.kind == Kind::users_claim_file) {
        make_file(claim_file, users_text);
      } else if (c.kind == Kind::claim_link) {
        make_file(dir.file("notes.txt"), users_text);
        fs::create_symlink("notes.txt", claim_file);
      } else if (kept_file) {
        make_file(dir.file(used), "the earlier result\n");
        make_file(kept, "kept by an earlier run\n");
      } else if (left_set) {
        make_file(dir.file(used), "the earlier result\n");
        make_file(waiting_new, "the other run's new result\n");
        make_file(record, record_text);
      } else if (c.kind == Kind::read_by_others) {
        // The last of the readers to claim it has ended; the others go on reading.
        make_file(claim_file, "FENMOR lock file\n" + std::to_string(1L << 22) + "\n");
        reader = ::open(claim_file.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(::flock(reader, LOCK_SH | LOCK_NB), 0);
      }
      EXPECT_EQ(run_program(cmf), 1) << out();
      EXPECT_TRUE(said(c.e_line)) << out();
      EXPECT_TRUE(said(" %% The run cannot write the file '" + used + "':")) << out();
      if (c.kind == Kind::users_claim_file || c.kind == Kind::claim_link) {
        EXPECT_TRUE(said(c.e_line + used + ".lck)")) << out();
        EXPECT_EQ(file_bytes(claim_file), users_text);
      }
      if (c.kind == Kind::claim_link) {
        EXPECT_TRUE(said("  a symbolic link '" + used + ".lck' is there where the run's lock file goes")) << out();
        EXPECT_TRUE(fs::is_symlink(claim_file));
        fs::remove(dir.file("notes.txt"));
      }
      if (c.kind == Kind::read_by_others) {
        EXPECT_TRUE(said("  another run reads it.")) << out();
        ::close(reader);
      }
      if (kept_file) {
        EXPECT_TRUE(said("  '" + kept + "' is there, kept by an earlier run that had this run's process id")) << out();
        EXPECT_EQ(file_bytes(kept), "kept by an earlier run\n");
        EXPECT_EQ(file_bytes(dir.file(used)), "the earlier result\n");
        fs::remove(kept);
      }
      if (left_set) {
        EXPECT_TRUE(said("  '" + record + "' is there, the record of a set of results an earlier run could not finish "
                         "settling, and it names this file"))
            << out();
        EXPECT_EQ(file_bytes(record), record_text);
        EXPECT_EQ(file_bytes(waiting_new), "the other run's new result\n");
        EXPECT_EQ(file_bytes(dir.file(used)), "the earlier result\n");
        fs::remove(record);
        fs::remove(waiting_new);
      }
      if (c.kind == Kind::users_claim_file || c.kind == Kind::claim_link || c.kind == Kind::read_by_others)
        fs::remove(claim_file);
      if (c.kind == Kind::missing_folder) {
        EXPECT_TRUE(said("  its folder 'gone' does not exist.")) << out();
        EXPECT_FALSE(said("Cannot open file")) << out();
        EXPECT_FALSE(said("E-Unexpected input in non-recovery mode")) << out();
        EXPECT_FALSE(fs::exists(dir.file("gone")));
      }
      EXPECT_FALSE(said("Beginning the preliminary pass")) << out();
      EXPECT_TRUE(results() == first) << out();
      if (c.kind == Kind::folder || c.kind == Kind::loop) {
        EXPECT_EQ(c.kind == Kind::folder ? fs::is_directory(dir.file(used)) : fs::is_symlink(dir.file(used)), true);
      }
      if (c.kind == Kind::under_a_file) {
        EXPECT_TRUE(said("  its folder 'plain/sub' does not exist.")) << out();
        EXPECT_FALSE(said("E-Unexpected input in non-recovery mode")) << out();
      }
      if (plain) {
        EXPECT_EQ(file_bytes(dir.file("plain")), "a file\n");
        fs::remove(dir.file("plain"));
      } else {
        fs::remove(dir.file(used));
      }
      for (const char* never : {"out.sl4", "out.slc", "out_upd.har"}) EXPECT_FALSE(fs::exists(dir.file(never))) << never;
      fs::remove(dir.file("out.log"));
      EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
      next_run();
    }
  }
}

// A file of an earlier run that the run reads for its closure or its equations (a Solution,
// Environment, LU, Equations or SLC file) named as one of its results (the LOG, the Solution file, the
// updated data): the run stops with exit status 1 and an "E-" line naming the file, rather than read
// its own result in the file's place (status 4, "Header not found") or write its LOG over the file; the
// file stays as it was.
TEST_F(LinOutputs, AClosureOrEquationsFileNamedAsAResultIsRefusedAndStaysWhole) {
  first_results();
  for (const char* suffix : {".sl4", ".en4", ".lu4", ".eq4", ".slc"})
    fs::copy_file(dir.file(std::string("lin") + suffix), dir.file(std::string("old") + suffix));
  const std::string closure = "exogenous x ;\nrest endogenous ;\n";
  const std::string log = "log file = lin.log ;";
  struct Case {
    std::string reads;     // what takes the place of the closure statements
    std::string from, to;  // a line of the Command file and what it becomes
    std::string input, error;
  };
  const std::string equations = closure + "use equations file old ;\n";
  const Case cases[] = {
      {"take closure from solution file old ;\n", log, "log file = old.sl4 ;", "old.sl4", "E-Closure file"},
      {"take closure from solution file old ;\n", "solution file = lin ;", "solution file = old ;", "old.sl4",
       "E-Closure file"},
      {"modify closure from solution file old ;\n", log, "log only = old.sl4 ;", "old.sl4", "E-Closure file"},
      {"take closure from environment file old ;\n", "updated file base = base_upd.har ;",
       "updated file base = old.en4 ;", "old.en4", "E-Closure file"},
      {"take closure from lu file old ;\n", log, "log file = old.lu4 ;", "old.lu4", "E-Closure file"},
      // Refused as the LU file of the run, the file is still the user's.
      {"use lu file old ;\n", log, "log file = old.lu4 ;", "old.lu4", "E-Closure file"},
      {equations, log, "log file = old.eq4 ;", "old.eq4", "E-Equations file"},
      {equations + "use slc file old ;\n", log, "log file = old.slc ;", "old.slc", "E-SLC file"},
      // A policy closure analysis reads its base Solution file once its own Solution file is open.
      {closure + "simulation = policy-closure-analyse ;\nbase analyse-closure file = old ;\n", "solution file = lin ;",
       "solution file = old ;", "old.sl4", "E-Base analyse-closure file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reads + c.to);
    std::string cmf = results_cmf;
    cmf.replace(cmf.find(closure), closure.size(), c.reads);
    cmf.replace(cmf.find(c.from), c.from.size(), c.to);
    if (c.input == "old.eq4" || c.input == "old.slc") cmf.erase(cmf.find("equations file = lin ;\n"), 23);
    const std::string before = file_bytes(dir.file(c.input));
    EXPECT_EQ(run_program(cmf), 1) << out();
    EXPECT_TRUE(said("(" + c.error + " is a file the run writes)")) << out();
    EXPECT_TRUE(said(" %% The run cannot read the file '" + c.input + "':")) << out();
    EXPECT_EQ(file_bytes(dir.file(c.input)), before) << out();
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    fs::remove(dir.file("lin.log"));
    next_run();
  }
}

// An Environment or LU file saved under the name of the file the run took its closure from: the run
// stops with exit status 1 and an "E-" line that gives the reason (it ended with "E-Unexpected input
// in non-recovery mode", the reason only in the lines before), and the file stays as it was.
TEST_F(LinOutputs, AClosureSavedUnderTheNameOfTheFileItCameFromIsRefused) {
  first_results();
  for (const char* suffix : {".en4", ".lu4"})
    fs::copy_file(dir.file(std::string("lin") + suffix), dir.file(std::string("old") + suffix));
  const std::string closure = "exogenous x ;\nrest endogenous ;\n";
  struct Case {
    std::string reads, from, to, input;
  };
  const Case cases[] = {
      {"take closure from environment file old ;\n", "save environment file lin ;", "save environment file old ;",
       "old.en4"},
      {"take closure from lu file old ;\n", "save LU file lin ;", "save LU file old ;", "old.lu4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string cmf = results_cmf;
    cmf.replace(cmf.find(closure), closure.size(), c.reads);
    cmf.replace(cmf.find(c.from), c.from.size(), c.to);
    const std::string before = file_bytes(dir.file(c.input));
    EXPECT_EQ(run_program(cmf), 1) << out();
    EXPECT_TRUE(said("(E-Result file is a file the run reads)")) << out();
    EXPECT_TRUE(said(" %% The run cannot write the file '" + c.input + "':")) << out();
    EXPECT_FALSE(said("E-Unexpected input in non-recovery mode")) << out();
    EXPECT_EQ(file_bytes(dir.file(c.input)), before) << out();
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    fs::remove(dir.file("lin.log"));
    next_run();
  }
}

// Two results of one run named alike (the LOG as the Solution file, the updated data as the SLC file,
// the LOG, the LU or the Environment file): the run stops with exit status 1 and an "E-" line naming
// the file, rather than one result written over the other (an SLC file read back as data ended with
// status 4, a LOG named as the Solution file was lost with status 0); the SLC file, the updated data
// and the earlier Solution file stay as they were.
TEST_F(LinOutputs, TwoResultsNamedAlikeStopTheRun) {
  const std::map<std::string, std::string> first = first_results();
  struct Case {
    std::string from, to, name;
  };
  const Case cases[] = {
      {"log file = lin.log ;", "log file = lin.sl4 ;", "lin.sl4"},
      {"updated file base = base_upd.har ;", "updated file base = lin.slc ;", "lin.slc"},
      {"updated file base = base_upd.har ;", "updated file base = lin.log ;", "lin.log"},
      // The updated data, open at the start and written at the end, as a file the run saves between
      // (its records were taken as the updated data's: status 4, "DATA already present").
      {"updated file base = base_upd.har ;", "updated file base = lin.lu4 ;", "lin.lu4"},
      {"updated file base = base_upd.har ;", "updated file base = lin.en4 ;", "lin.en4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const std::map<std::string, std::string> now = run_naming_twice(c.from, c.to, c.name);
    for (const char* kept : {"lin.slc", "base_upd.har"}) EXPECT_TRUE(now.at(kept) == first.at(kept)) << kept;
    // A LOG named as the Solution file never takes the place of the earlier one: the failed run keeps
    // it beside it under a name of its own, said so.
    if (c.name == "lin.sl4") {
      EXPECT_TRUE(now.at("lin.sl4") == first.at("lin.sl4"));
      const std::string kept = dir.file("lin.sl4." + std::to_string(static_cast<long>(::getpid())) + ".log");
      EXPECT_NE(file_bytes(kept).find("E-Two results of the run"), std::string::npos);
      EXPECT_TRUE(said("which is not a LOG; it is kept as '" + kept + "'")) << out();
      fs::remove(kept);
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    fs::remove(dir.file("lin.log"));
    next_run();
  }
}

// A result named as one of the run's own work files (those named after the Solution file, lin.cdk and
// lin.swk, and after the Command file, the extrapolation files run-1-1.uc5 to run-1.uc8): the run stops
// with exit status 1 and an "E-" line naming the file before it makes the work file there, the earlier
// results as they were and no work file left. The work file wrote over the result, or was read as it:
// an updated data file so named ended the run with status 4 ("E-WRO header file not opened",
// "E-No file connected to unit") or "E-WRITE ERROR", and a text result so named went with the work
// files at the end of a run that ended 0. A LOG so named is the failed run's LOG. The work file's
// name spelt otherwise (./lin.swk) or reached by a link is the same file: those ended with status 4
// ("E-WRITE ERROR", "E-No file connected to unit").
TEST_F(LinOutputs, AResultNamedAsAWorkFileStopsTheRun) {
  const std::map<std::string, std::string> first = first_results();
  struct Case {
    std::string from, to, name;
    std::string link_to = {};  // the name is a symbolic link to this work file's name
  };
  const std::string upd = "updated file base = base_upd.har ;", log = "log file = lin.log ;";
  const Case cases[] = {
      {upd, "updated file base = lin.cdk ;", "lin.cdk"},
      {upd, "updated file base = lin.swk ;", "lin.swk"},
      {upd, "updated file base = lin.pwk ;", "lin.pwk"},
      {upd, "updated file base = ./lin.swk ;", "./lin.swk"},
      {upd, "updated file base = ./lin.pwk ;", "./lin.pwk"},
      {upd, "updated file base = wk.har ;", "wk.har", "lin.swk"},
      {upd, "updated file base = run-1-1.uc5 ;", "run-1-1.uc5"},
      {upd, "updated file base = run-1-2.uc6 ;", "run-1-2.uc6"},
      {upd, "updated file base = run-1-3.uc7 ;", "run-1-3.uc7"},
      {upd, "updated file base = run-1.uc8 ;", "run-1.uc8"},
      {log, "log file = lin.cdk ;", "lin.cdk"},
      {log, "log file = run-1-1.uc5 ;", "run-1-1.uc5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    if (!c.link_to.empty()) fs::create_symlink(c.link_to, dir.file(c.name));
    const std::map<std::string, std::string> now = run_naming_twice(c.from, c.to, c.name);
    if (!c.link_to.empty()) {
      EXPECT_FALSE(fs::exists(dir.file(c.link_to))) << out();
      fs::remove(dir.file(c.name));
    }
    // Refused before the run computes: its LU and Environment files are the earlier ones too.
    EXPECT_FALSE(said("(Calculating the LU decomposition.)")) << out();
    for (const char* kept : {"lin.sl4", "lin.slc", "base_upd.har", "lin.lu4", "lin.en4"})
      EXPECT_TRUE(now.at(kept) == first.at(kept)) << kept;
    // The LOG of the failed run takes the name it was given; no other file is made there.
    if (c.from == log) {
      EXPECT_NE(file_bytes(dir.file(c.name)).find("E-Two results of the run"), std::string::npos) << out();
      fs::remove(dir.file(c.name));
    }
    EXPECT_FALSE(fs::exists(dir.file(c.name))) << out();
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    fs::remove(dir.file("lin.log"));
    next_run();
  }
  // A new data file of the Command file (an xfile) so named, before the run computes too.
  const std::string cmf = results_cmf +
                          "xfile (new, text) out ;\nfile out = run-1-1.uc5 ;\nxpostsim (begin) ;\n"
                          "xwrite p to file out ;\nxpostsim (end) ;\n";
  EXPECT_EQ(run_program(cmf, lin_run::lin_description() + "flag allexs y\n"), 1) << out();
  EXPECT_TRUE(said("(E-Two results of the run have the same name)")) << out();
  EXPECT_TRUE(said(" %% The run cannot write the file 'run-1-1.uc5':")) << out();
  EXPECT_FALSE(said("(Calculating the LU decomposition.)")) << out();
  EXPECT_FALSE(fs::exists(dir.file("run-1-1.uc5"))) << out();
  for (const char* kept : {"lin.sl4", "lin.lu4", "lin.en4"}) EXPECT_TRUE(results().at(kept) == first.at(kept)) << kept;
}

// The Equations file named by a link to the Solution file (symbolic or hard) or through a folder that
// is a link: both results reach one file, and the run stops with status 1 at the second name (the
// Solution file's, named after the Equations file is written), the earlier Solution file intact. The
// run ended with "E-Error writing file" and no word of the clash.
TEST_F(LinOutputs, AResultNamedByALinkToAnotherResultStopsTheRun) {
  const std::map<std::string, std::string> first = first_results();
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string name;  // the Equations file's name in the Command file
  };
  const Case cases[] = {
      {"symbolic link", [&] { fs::create_symlink("lin.sl4", dir.file("e.eq4")); }, "e"},
      {"hard link", [&] { fs::create_hard_link(dir.file("lin.sl4"), dir.file("e.eq4")); }, "e"},
      {"folder link", [&] {
         fs::create_directory_symlink(dir.path(), dir.file("here"));
         fs::create_symlink("lin.sl4", dir.file("e.eq4"));
       }, "here/e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    std::string cmf = results_cmf;
    const std::string from = "equations file = lin ;";
    cmf.replace(cmf.find(from), from.size(), "equations file = " + c.name + " ;");
    EXPECT_EQ(run_program(cmf), 1) << out();
    EXPECT_TRUE(said("(E-Two results of the run have the same name)")) << out();
    EXPECT_TRUE(said(" %% The run cannot write the file 'lin.sl4':")) << out();
    EXPECT_TRUE(results().at("lin.sl4") == first.at("lin.sl4"));
    fs::remove(dir.file("e.eq4"));
    fs::remove(dir.file("here"));
    fs::remove(dir.file("lin.log"));
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
}

// A LOG named as the temporary LOG the run starts with (kqxx1.log, the name a run without a LOG says
// its output went to), on the command line or in the Command file, is refused with status 1 and a line
// naming it. On the command line it was opened over the temporary LOG, which the run then wrote to
// with no file behind it: status 4 and "E-No file connected to unit", an internal error.
TEST_F(LinOutputs, ALogNamedAsTheTemporaryLogIsRefused) {
  const std::string log = "log file = lin.log ;";
  struct Case {
    std::string to;                  // what the Command file's LOG statement becomes
    std::vector<std::string> words;  // command-line words after the Command file's
    std::string named;
  };
  const Case cases[] = {
      {"", {"-log", "kqxx1.log"}, "kqxx1.log"},
      {"", {"-lon", "kqxx1.log"}, "kqxx1.log"},
      {"", {"-log", "./kqxx1.log"}, "./kqxx1.log"},
      {"log file = kqxx1.log ;", {}, "kqxx1.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named + (c.words.empty() ? " in the Command file" : " after " + c.words[0]));
    std::string cmf = results_cmf;
    cmf.replace(cmf.find(log), log.size(), c.to);
    EXPECT_EQ(run_program(cmf, lin_run::lin_description(), c.words), 1) << out();
    EXPECT_TRUE(said("(E-Two results of the run have the same name)")) << out();
    EXPECT_TRUE(said(" %% The run cannot write the file '" + c.named + "':")) << out();
    EXPECT_FALSE(said("E-No file connected to unit")) << out();
    EXPECT_FALSE(fs::exists(dir.file("kqxx1.log")));
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
}

// A run without a LOG statement writes to its temporary LOG to its end: a result named as that LOG
// (the updated data as kqxx1.log) is refused with status 1 and a line naming it, the LOG kept with the
// E- line. Before, the updated data's open deleted the LOG under the run, which then wrote to a unit
// with no file: status 4 and "E-No file connected to unit", an internal error.
TEST_F(LinOutputs, AResultNamedAsTheTemporaryLogOfARunWithoutALogIsRefused) {
  const std::string log = "log file = lin.log ;\n", updated = "updated file base = base_upd.har ;";
  for (const std::string named : {"kqxx1.log", "./kqxx1.log"}) {
    SCOPED_TRACE(named);
    std::string cmf = results_cmf;
    cmf.erase(cmf.find(log), log.size());
    cmf.replace(cmf.find(updated), updated.size(), "updated file base = " + named + " ;");
    EXPECT_EQ(run_program(cmf), 1) << out();
    EXPECT_TRUE(said("(E-Two results of the run have the same name)")) << out();
    EXPECT_TRUE(said(" %% The run cannot write the file '" + named + "':")) << out();
    EXPECT_FALSE(said("E-No file connected to unit")) << out();
    EXPECT_NE(file_bytes(dir.file("kqxx1.log")).find("E-Two results of the run"), std::string::npos);
    fs::remove(dir.file("kqxx1.log"));
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
}

// A Solution file named as the temporary LOG of a run without a LOG statement (kqxx1): the lock of
// its work files (kqxx1.lck) is the early lock file the run holds already, which becomes that lock.
// The run completes, twice in the folder, and leaves no lock file. Before, it stopped with "E-Another
// run is using these files" naming its own process id.
TEST_F(LinOutputs, ASolutionFileNamedAsTheTemporaryLogRuns) {
  const std::string log = "log file = lin.log ;\n", solution = "solution file = lin ;";
  std::string cmf = results_cmf;
  cmf.erase(cmf.find(log), log.size());
  cmf.replace(cmf.find(solution), solution.size(), "solution file = kqxx1 ;");
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(run_program(cmf), 0) << out();
    EXPECT_FALSE(said("Another run is using these files")) << out();
    EXPECT_EQ(header_values(dir.file("kqxx1.sl4"), "CUMS").size(), 2u);
    EXPECT_FALSE(fs::exists(dir.file("kqxx1.lck")));
    next_run();
  }
}

// A folder in the way of the RDT file, whose name is the Solution file's at every attempt: the open
// tries it (its four tries, three waits of a second), then the run stops with "E-Unable to open RDT
// file", status 1, the earlier results as they were. Before, it was tried again 30 times with the same
// name, a minute and a half of waiting for the same refusal.
TEST_F(LinOutputs, AnRdtFileNameThatCannotBeMadeIsTriedOnce) {
  const std::map<std::string, std::string> first = first_results();
  fs::create_directory(dir.file("lin.rdt"));
  platform::InstantSleep sleeps;
  EXPECT_EQ(run_program(results_cmf), 1) << out();
  EXPECT_TRUE(said("(E-Unable to open RDT file)")) << out();
  const std::string text = out(), tried = "UNABLE TO CREATE NEW FILE 'lin.rdt'";
  std::size_t times = 0;
  for (std::size_t at = text.find(tried); at != std::string::npos; at = text.find(tried, at + 1)) ++times;
  EXPECT_EQ(times, 1u) << text;
  EXPECT_LE(sleeps.calls, 3);
  EXPECT_TRUE(results() == first);
  fs::remove(dir.file("lin.rdt"));
}

// A Command file that begins with a UTF-8 byte order mark is read as the same text without it.
TEST_F(LinOutputs, ACommandFileWithAByteOrderMarkRuns) {
  EXPECT_EQ(run_program("\xEF\xBB\xBF" + results_cmf), 0) << out();
  EXPECT_FALSE(said("Unknown keyword")) << out();
  EXPECT_EQ(header_values(dir.file("lin.sl4"), "CUMS").size(), 2u);
}

// A Command file with CR LF line ends (written on Windows) is read as the same text with LF ends: the
// same results, and a LOG whose statements carry no CR.
TEST_F(LinOutputs, ACommandFileWithCrLfLineEndsRunsAsWithLf) {
  ASSERT_EQ(run_program(results_cmf), 0) << out();
  const std::vector<float> lf = header_values(dir.file("lin.sl4"), "CUMS");
  next_run();
  std::string crlf;
  for (const char ch : results_cmf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(run_program(crlf), 0) << out();
  EXPECT_EQ(header_values(dir.file("lin.sl4"), "CUMS"), lf);
  const std::string log = file_bytes(dir.file("lin.log"));
  EXPECT_NE(log.find("\n method = euler ;\n"), std::string::npos) << log;
  EXPECT_EQ(log.find('\r'), std::string::npos) << log;
}

}  // namespace

// The run names its work files after the Command file (its root, a suffix, the process's id and
// ".tmp"): a Command file name that fits the system's limit while those do not stops the run with a
// line that names the Command file and says why, the Command file as it was and no file left; the
// open of the first work file failed with "E-Unable to open EXS file" and no reason. A name with
// room for them runs.
TEST_F(LinOutputs, ACommandFileNameWithNoRoomForItsWorkFilesSaysWhy) {
  for (const std::size_t length : {250u, 220u}) {
    SCOPED_TRACE(length);
    const std::string root(length - 4, 'c');
    cmf_file = root + ".cmf";
    const int status = run_program(results_cmf);
    if (length == 220) {
      EXPECT_EQ(status, 0) << out();
    } else {
      EXPECT_EQ(status, 1) << out();
      EXPECT_TRUE(said(" %% The run cannot use the name of the Command file '" + cmf_file + "':")) << out();
      EXPECT_TRUE(said("the run names its work file '" + root + ".exs.")) << out();
      EXPECT_TRUE(said("more than the 255 the system allows in a name; a shorter name leaves room for it.")) << out();
      EXPECT_TRUE(said("(E-Command file name too long for the names made from it)")) << out();
      EXPECT_FALSE(said("E-Unable to open EXS file")) << out();
      EXPECT_EQ(file_bytes(dir.file(cmf_file)), results_cmf);
      EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    }
    next_run();
  }
}

// The LU and Environment files, which the run writes only after it has computed, named by a link to
// the file of another result (the Solution file, the updated data file, the Equations file, each
// other), symbolic or hard: the run stops with status 1 when the Command file's results are named,
// before the preliminary pass, the earlier results intact and no file left. The clash was found when
// the closure was saved, after all the passes.
TEST_F(LinOutputs, ASavedClosureNamedByALinkToAnotherResultStopsTheRunBeforeItComputes) {
  const std::map<std::string, std::string> first = first_results();
  struct Case {
    const char* what;
    const char* statement;  // the statement the Command file has in its place
    const char* with;
    const char* link;       // made to lead to...
    const char* to;         // ...this result's file
    bool hard;
  };
  const Case cases[] = {
      {"LU file to the Solution file", "save LU file lin ;", "save LU file e ;", "e.lu4", "lin.sl4", false},
      {"LU file to the Environment file", "save LU file lin ;", "save LU file e ;", "e.lu4", "lin.en4", false},
      {"Environment file to the Equations file", "save environment file lin ;", "save environment file e ;",
       "e.en4", "lin.eq4", false},
      {"Environment file to the updated data file", "save environment file lin ;", "save environment file e ;",
       "e.en4", "base_upd.har", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.hard)
      fs::create_hard_link(dir.file(c.to), dir.file(c.link));
    else
      fs::create_symlink(c.to, dir.file(c.link));
    std::string cmf = results_cmf;
    cmf.replace(cmf.find(c.statement), std::string(c.statement).size(), c.with);
    EXPECT_EQ(run_program(cmf), 1) << out();
    EXPECT_TRUE(said(std::string(" %% The run cannot write the file '") + c.link + "':")) << out();
    EXPECT_TRUE(said("(E-Two results of the run have the same name)")) << out();
    EXPECT_FALSE(said("Beginning the preliminary pass")) << out();
    fs::remove(dir.file(c.link));
    fs::remove(dir.file("lin.log"));
    const std::map<std::string, std::string> now = results();
    for (const auto& [name, was] : first) {
      if (name != "lin.log") {
        EXPECT_TRUE(now.count(name) && now.at(name) == was) << name;
      }
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
}

// Two results of one run that would land on one file, where one of them is written only after the
// run has computed (the closure information, SVI, condensation information and submatrix nonzeros
// files), is made by the run for itself (the automatic-accuracy log) or is a new data file (an xfile),
// or a result named as one of the run's lock files: the run stops with status 1, a line naming the
// file and "E-Two results of the run have the same name", before the preliminary pass, the earlier
// results and the user's file of the name as they were and no file left. The information files were
// written in place: two of one name, or one named as the xfile, the LOG or the updated data, ended
// with status 0 and one result lost or the two mixed; an xfile or updated data named as the log took
// its place (status 0, or status 4 at the log's read), and a result named as a lock file was written
// over it.
TEST_F(LinOutputs, TwoResultsLandingOnOneFileStopTheRunBeforeItComputes) {
  const std::string extras = lin_run::lin_description() + "flag allexs y\n";
  const std::string xfile =
      "xfile (new, text) out ;\nfile out = out.txt ;\nxpostsim (begin) ;\nxwrite p to file out ;\nxpostsim (end) ;\n";
  const std::string base = results_cmf + xfile;
  std::vector<std::string> set = result_files;
  set.push_back("out.txt");
  ASSERT_EQ(run_program(base, extras), 0) << out();
  const std::map<std::string, std::string> first = files_as_they_are(dir, set);
  ASSERT_EQ(first.size(), set.size()) << out();
  next_run();
  const std::string accuracy = "automatic accuracy = yes ;\naccuracy percent = 0 ;\n";
  struct Case {
    const char* what;
    std::string from, to;     // the statement replaced, and what takes its place (appended when from is empty)
    std::string name;         // the file refused
    std::string link_to = {};  // the name is made a symbolic link to this result's file first
    bool users = false;        // a file of the user's is there, no result of the first run
  };
  const Case cases[] = {
      {"closure information and SVI files", "", "closure information file = info.txt ;\nSVI file = info.txt ;\n",
       "info.txt", "", true},
      {"SVI and condensation information files", "",
       "SVI file = info.txt ;\ncondensation information file = info.txt ;\n", "info.txt", "", true},
      {"closure information file as the xfile", "", "closure information file = out.txt ;\n", "out.txt"},
      {"SVI file as the xfile, spelt otherwise", "", "SVI file = ./out.txt ;\n", "./out.txt"},
      {"condensation information file as the xfile", "", "condensation information file = out.txt ;\n", "out.txt"},
      {"closure information file by a link to the xfile", "", "closure information file = lnk.txt ;\n", "lnk.txt",
       "out.txt"},
      {"closure information file as the saved LU file", "", "closure information file = lin.lu4 ;\n", "lin.lu4"},
      {"condensation information file as the LOG", "", "condensation information file = lin.log ;\n", "lin.log"},
      {"SVI file as the updated data", "", "SVI file = base_upd.har ;\n", "base_upd.har"},
      {"submatrix nonzeros file as the closure information file", "",
       "submatrix nonzeros information file = sub ;\nclosure information file = sub-CEQNZ.har ;\n", "sub-CEQNZ.har",
       "", true},
      // Work files the run makes only as it computes: the CND work file and the updated-data work files
      // of each calculation and subinterval. Refused once they were made, the failed run kept its saved
      // LU and Environment files over the earlier ones.
      {"closure information file as the CND work file", "", "closure information file = lin.cdk ;\n", "lin.cdk"},
      {"SVI file as the second calculation's updated data", "", "SVI file = run-1-2.uc6 ;\n", "run-1-2.uc6"},
      {"condensation information file as the extrapolated updated data, spelt otherwise", "",
       "condensation information file = ./run-1.uc8 ;\n", "./run-1.uc8"},
      {"closure information file by a link to the third calculation's updated data", "",
       "closure information file = lnk.txt ;\n", "lnk.txt", "run-1-3.uc7"},
      {"updated data as the CND work file", "updated file base = base_upd.har ;", "updated file base = lin.cdk ;",
       "lin.cdk"},
      {"xfile as the automatic-accuracy log", "file out = out.txt ;", "file out = lin.aal ;\n" + accuracy, "lin.aal"},
      {"updated data as the automatic-accuracy log", "updated file base = base_upd.har ;",
       "updated file base = lin.aal ;\n" + accuracy, "lin.aal"},
      {"xfile as the lock of the work files", "file out = out.txt ;", "file out = lin.lck ;", "lin.lck"},
      {"updated data as the lock of the Command file's work files", "updated file base = base_upd.har ;",
       "updated file base = run.lck ;", "run.lck"},
      {"SVI file as the lock of the Command file's work files", "", "SVI file = run.lck ;\n", "run.lck"},
      {"xfile as the claim of the updated data", "file out = out.txt ;", "file out = base_upd.har.lck ;",
       "base_upd.har.lck"},
      // The LOG, named before the locks are taken: the failed run's LOG takes its name.
      {"LOG as the lock of the work files", "log file = lin.log ;", "log file = lin.lck ;", "lin.lck"},
      {"LOG as the lock of the Command file's work files", "log file = lin.log ;", "log file = run.lck ;",
       "run.lck"},
  };
  const std::string users = "the user's own file\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string cmf = base;
    if (c.from.empty())
      cmf += c.to;
    else
      cmf.replace(cmf.find(c.from), c.from.size(), c.to);
    if (!c.link_to.empty()) fs::create_symlink(c.link_to, dir.file(c.name));
    if (c.users) make_file(dir.file(c.name), users);
    EXPECT_EQ(run_program(cmf, extras), 1) << out();
    EXPECT_TRUE(said("(E-Two results of the run have the same name)")) << out();
    // A claim file is named as the run takes it, its whole path.
    EXPECT_TRUE(said(" %% The run cannot write the file '")) << out();
    EXPECT_TRUE(said(c.name + "':")) << out();
    EXPECT_FALSE(said("Beginning the preliminary pass")) << out();
    if (c.users) {
      EXPECT_EQ(file_bytes(dir.file(c.name)), users);
    }
    if (c.users || !c.link_to.empty()) fs::remove(dir.file(c.name));
    if (c.from.starts_with("log file")) {
      EXPECT_NE(file_bytes(dir.file(c.name)).find("E-Two results of the run"), std::string::npos) << out();
      fs::remove(dir.file(c.name));
    }
    const std::map<std::string, std::string> now = files_as_they_are(dir, set);
    for (const auto& [name, was] : first) {
      if (name != "lin.log") {
        EXPECT_TRUE(now.count(name) && now.at(name) == was) << name;
      }
    }
    fs::remove(dir.file("lin.log"));
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
}

// In a folder whose file system takes no locks (ENOLCK, EOPNOTSUPP) no result can be claimed for
// the run: it still runs, as it did before the locks came, and says so for the claims and for the
// work files, leaving no lock file behind. One that takes record locks in place of flock locks runs
// without the warning.
TEST_F(LinOutputs, AFolderWhoseFileSystemTakesNoLocksRunsAndSaysSo) {
  first_results();
  for (const int refusal : {ENOLCK, EOPNOTSUPP}) {
    SCOPED_TRACE(refusal);
    kq_run_lock::testing::refuse_locks(refusal, true);
    EXPECT_EQ(run_program(results_cmf), 0) << out();
    EXPECT_TRUE(said(std::string("%% No lock can be taken on the claim file 'lin.log.lck' (") + std::strerror(refusal) +
                     "): the file system takes no locks"))
        << out();
    EXPECT_TRUE(said("\n  The file system of the folder takes no locks, so another run using the same files at\n"
                     "  the same time would not be stopped. Run one at a time, or in a folder on a file system that\n"
                     "  takes locks.\n"))
        << out();
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
    kq_run_lock::testing::refuse_locks(refusal);
    EXPECT_EQ(run_program(results_cmf), 0) << out();
    EXPECT_FALSE(said("takes no locks")) << out();
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << out();
    next_run();
  }
  kq_run_lock::testing::refuse_locks(0);
}

// A full disk from one open of the run on, every open from there refused, for each open in turn: the
// run never ends as an internal error (status 4 and its banner); one that fails says why with an
// "E-" line and status 1, and leaves the earlier Solution file and its companions whole. Before, the
// current SLC file that could not be opened again to be read or written on, and the updated data
// file that could not be opened again for its updated values, ended the run with status 4. One that
// ends well leaves no work file but a CND work file it could not open to delete, and says so.
TEST_F(LinOutputs, AFullDiskAtAnyOpenIsTheUsersErrorAndKeepsTheEarlierResults) {
  const std::map<std::string, std::string> first = first_results();
  const std::vector<std::string> set = {"lin.sl4", "lin.slc", "base_upd.har", "lin.xac"};
  int first_refused = 1;
  at_start = [&] { fio::testing::fail_operations(fio::testing::Op::open, first_refused, 1 << 30, ENOSPC); };
  for (;; ++first_refused) {
    SCOPED_TRACE("opens refused from open " + std::to_string(first_refused));
    ASSERT_LT(first_refused, 1000);
    kq_files::set_links({});
    const int status = run_program(results_cmf);
    const int refused = fio::testing::failures_injected(fio::testing::Op::open);
    fio::testing::fail_operations(fio::testing::Op::open, 0);
    if (refused == 0) break;  // every open of the run passed
    EXPECT_NE(status, 4) << out();
    EXPECT_FALSE(said("internal program error")) << out();
    if (status != 0) {
      EXPECT_EQ(status, 1) << out();
      EXPECT_TRUE(said(" (E-")) << out();
      const std::map<std::string, std::string> now = results();
      for (const std::string& f : set) EXPECT_TRUE(now.count(f) && now.at(f) == first.at(f)) << f << "\n" << out();
    }
    // A run that fails before its LOG is named keeps its temporary LOG, one of a hundred names.
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with("kqx")) fs::remove(e.path());
    // A run that ends well leaves no work file but the CND work file it could not open to delete,
    // which it says it leaves (before, without a word).
    if (status == 0)
      for (const std::string& f : leftovers()) {
        EXPECT_EQ(f, "lin.cdk") << out();
        EXPECT_TRUE(said("(The CND work file 'lin.cdk' could not be opened to be deleted and is left in place: "
                         "remove it by hand.)"))
            << out();
      }
    next_run();
  }
}

// Under "arithmetic problems = warn ;" a level of V (3e38) so large that a result overflows: the run
// stops as the error of the writer that refused it, with status 1, and the earlier results as they
// were. Its update: the updated data file, refused by XQWFUDF (the report named the value writer
// XQWCVVA, which the run never called there). With no final updates (nud) p's post-simulation level
// alone: the levels results, refused by WRLSL4 (the run ended with status 0, LEVA holding +Infinity).
TEST_F(LinOutputs, AResultThatOverflowsIsRefusedByItsWriter) {
  const std::string warn = "arithmetic problems = warn ;\n";
  struct Case {
    std::string cmf, line, error;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {warn + results_cmf,
       "The value of 'V' at (north) to be written to updated data file 'base_upd.har' is +Infinity.",
       "(ERROR RETURN FROM ROUTINE:XQWFUDF)\n (E-Updated data value is not a finite number)",
       {"lin.sl4", "lin.slc", "base_upd.har", "lin.xac"}},
      {warn + "nud = yes ;\nmethod = johansen ;\n" + lin_run::closure,
       "The post-simulation levels value of component 1 of 'p' to be written to the Solution file is +Infinity.",
       "(ERROR RETURN FROM ROUTINE:WRLSL4)\n (E-Solution value is not a finite number)",
       {"lin.sl4", "lin.slc"}},
  };
  std::string description = lin_run::lin_description();
  const std::string data = "VVAL real 2 1.5 4";
  description.replace(description.find(data), data.size(), "VVAL real 2 3e38 4");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ASSERT_EQ(run_program(c.cmf), 0) << out();
    const std::map<std::string, std::string> first = results();
    next_run();
    EXPECT_EQ(run_program(c.cmf, description), 1) << out();
    EXPECT_TRUE(said(c.line)) << out();
    EXPECT_TRUE(said(c.error)) << out();
    const std::map<std::string, std::string> now = results();
    for (const std::string& kept : c.kept)
      EXPECT_TRUE(first.count(kept) && now.count(kept) && now.at(kept) == first.at(kept)) << kept;
    next_run();
  }
}


