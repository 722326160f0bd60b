// The files runs of the linear test model's program leave, run as processes of their own: under a
// file-size limit, two runs started together on one Command file, runs killed at a few moments, and
// while they settle their results.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/files/kq_run_lock.hpp"
#include "tests/model/lin/lin_program_fixture.hpp"
#include "tests/support/child_process.hpp"

namespace {

namespace fs = std::filesystem;

const std::string cmf =
    "method = euler ;\nsteps = 20 40 60 ;\nexogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\n"
    "file base = base.har ;\nupdated file base = base_upd.har ;\nsolution file = lin ;\n"
    "verbal description = A test of the linear model ;\nlog file = lin.log ;\n";

const std::vector<std::string> result_files = {"lin.sl4", "lin.slc", "base_upd.har"};

class LinOutputProcesses : public lin_program::LinProgram {
 protected:
  void SetUp() override {
    LinProgram::SetUp();
    make_file(dir.file("run.cmf"), cmf);
  }
  std::string program() const { return dir.file("linmodel"); }
  std::map<std::string, std::string> results() const { return files_as_they_are(dir, result_files); }
  // What a run should not leave: temporary results, the lock file and the work files.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> left = work_files_left();
    for (const std::string& name : files()) {
      const std::string suffix = fs::path(name).extension().string();
      if (suffix == ".tmp" || suffix == ".lck" || suffix == ".exs" || suffix == ".taxs") left.push_back(name);
    }
    return left;
  }
  // The results are whole: the Solution file's cumulative solution and the updated data readable.
  void expect_whole_results() {
    EXPECT_EQ(cums().size(), 2u);
    EXPECT_FALSE(test_support::real_header_values(dir.file("base_upd.har"), "VVAL").empty());
  }
  // A first run, then a traced run of the whole, whose calls are in whole.
  const std::vector<std::string> traced_args = {"-cmf", "run.cmf"};
  void first_and_traced_runs(const std::string& out, test_support::TracedRun& whole) {
    ASSERT_EQ(run(cmf).status, 0);
    whole = test_support::run_program_traced(program(), dir.path(), traced_args, out);
    ASSERT_TRUE(whole.traced) << "the program could not be traced";
    ASSERT_EQ(whole.status, 0) << file_bytes(out);
  }
  // A first run, a traced run of the whole, then runs sent the signal at each of the last calls (up
  // to 13) of each system call that renames or removes a file, as the run settles its results
  // (SIGKILL before the call is made, another signal as it returns): check is given the results
  // before each such run, how it ended and its output file.
  void at_each_settling_moment(
      int sig, const std::function<void(const std::map<std::string, std::string>& before,
                                        const test_support::TracedRun& r, const std::string& out)>& check) {
    const std::string out = dir.file("signalled.out");
    test_support::TracedRun whole;
    first_and_traced_runs(out, whole);
    if (HasFatalFailure()) return;
    std::vector<long> calls = {SYS_renameat, SYS_renameat2, SYS_unlinkat};
#ifdef SYS_rename
    calls.insert(calls.end(), {SYS_rename, SYS_unlink});
#endif
    for (const long call : calls) {
      const auto made = whole.calls.find(call);
      if (made == whole.calls.end()) continue;
      for (int n = std::max(1, made->second - 12); n <= made->second; ++n) {
        SCOPED_TRACE(std::string(strsignal(sig)) + " before call " + std::to_string(n) + " of system call " +
                     std::to_string(call));
        const std::map<std::string, std::string> before = results();
        const test_support::TracedRun r = test_support::run_program_traced(program(), dir.path(), traced_args, out, call, n, sig);
        // A run that makes fewer such calls than the whole one did says how many, and what it wrote.
        const auto seen = r.calls.find(call);
        ASSERT_TRUE(r.traced && r.killed) << "the run made " << (seen == r.calls.end() ? 0 : seen->second)
                                          << " such calls and ended " << r.status << ":\n" << file_bytes(out);
        // The run takes the signal at the moment named, not some calls later.
        if (sig != SIGKILL) {
          EXPECT_EQ(r.calls_before_the_signal, 0);
        }
        check(before, r, out);
        fs::remove(out);
        if (HasFatalFailure()) return;
      }
    }
  }
  // The program started on the Command file and stopped (SIGSTOP) once the lock files named hold its
  // process id, and still do when it is stopped, so that what another run meets does not depend on
  // how long either takes; a run that ends before it is seen so (a loaded machine may keep the test
  // from looking for the whole run) is started again. It leads a process group of its own, so that
  // the system's rule for stopped processes of a group left without a parent outside it (the shell
  // that started the tests ended) does not end it while it is stopped. Its process id, or -1.
  long start_stopped_holding(const std::string& cmf_file, const std::vector<std::string>& lock_files,
                             const std::string& out) {
    return start_stopped_holding(std::vector<std::string>{"-cmf", cmf_file}, lock_files, out);
  }
  // The same, the program started with the words args.
  long start_stopped_holding(const std::vector<std::string>& args, const std::vector<std::string>& lock_files,
                             const std::string& out) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const long a = test_support::start_program(program(), dir.path(), args, out, true);
      if (a <= 0) return -1;
      const pid_t pid = static_cast<pid_t>(a);
      // A lock is held once its file names the holder (written just after the lock is taken; " reads"
      // follows the id in the claim file of an input, which the runs that read it share, " work files"
      // in the lock of the run's work files).
      const std::string holder_line = "FENMOR lock file\n" + std::to_string(a);
      const auto holds_locks = [&] {
        for (const std::string& f : lock_files) {
          const std::string text = file_bytes(dir.file(f));
          if (!text.starts_with(holder_line + "\n") && !text.starts_with(holder_line + " reads\n") &&
              !text.starts_with(holder_line + " work files\n"))
            return false;
        }
        return true;
      };
      const auto give_up = std::chrono::steady_clock::now() + test_support::run_limit();
      for (;;) {
        if (std::chrono::steady_clock::now() > give_up) {
          ADD_FAILURE() << "the run neither held its locks nor ended within " << test_support::run_limit().count()
                        << " s: killed";
          ::kill(pid, SIGKILL);
          test_support::wait_program(a);
          return -1;
        }
        if (holds_locks()) {
          ::kill(pid, SIGSTOP);
          int wstatus = 0;
          if (::waitpid(pid, &wstatus, WUNTRACED) != pid || !WIFSTOPPED(wstatus)) break;  // it ended meanwhile
          if (holds_locks()) return a;
          ::kill(pid, SIGCONT);  // stopped as it let the locks go
        }
        int wstatus = 0;
        if (::waitpid(pid, &wstatus, WNOHANG) == pid) break;  // it ended before it was seen with the locks
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return -1;
  }
  // The first run started on first_cmf and stopped while it holds the lock files named, then a second
  // run of second.cmf, which second(id) writes given the first's process id, returning the line the
  // second must say: refused with exit status 1 and "E-Another run is using these files (process id)";
  // the first then completes.
  void second_refused_beside(const std::string& first_cmf, const std::vector<std::string>& holding,
                             const std::function<std::string(const std::string& id)>& second) {
    const std::string out_a = dir.file("a.out");
    const long a = start_stopped_holding(first_cmf, holding, out_a);
    ASSERT_GT(a, 0) << file_bytes(out_a);
    const std::string id = std::to_string(a);
    const std::string line = second(id);
    const test_support::ProgramRun b = test_support::run_program(program(), dir.path(), {"-cmf", "second.cmf"});
    ::kill(static_cast<pid_t>(a), SIGCONT);
    EXPECT_EQ(b.status, 1) << b.out;
    EXPECT_NE(b.out.find("E-Another run is using these files (process " + id + ")"), std::string::npos) << b.out;
    EXPECT_NE(b.out.find(line), std::string::npos) << line << "\n" << b.out;
    EXPECT_EQ(test_support::wait_program(a), 0) << file_bytes(out_a);
    fs::remove(out_a);
  }
};

// Under a limit of the size of any file: the write that passes it is reported, naming the file and
// the reason, with exit status 1 (no signal ends the run); the earlier results stay as they were and
// neither temporary nor work files are left.
TEST_F(LinOutputProcesses, AFileSizeLimitIsAWriteErrorAndKeepsTheEarlierResults) {
  ASSERT_EQ(run(cmf).status, 0);
  const std::map<std::string, std::string> first = results();
  ASSERT_EQ(first.size(), result_files.size());
  for (const long limit : {6000L, 20000L}) {
    SCOPED_TRACE(limit);
    const test_support::ProgramRun r =
        test_support::run_program_with_file_limit(program(), dir.path(), {"-cmf", "run.cmf"}, limit);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("E-Error writing file '"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("': File too large"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("internal"), std::string::npos) << r.out;
    EXPECT_TRUE(results() == first) << r.out;
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << r.out;
  }
}

// Two runs of one Command file started together in one folder, beside the results of an earlier run:
// each either completes (status 0) or is refused at its start because the other uses the files; at
// least one completes, the results are whole, and the inputs (the Command file, the data, the model's
// files) stay as they were. Tried a few times, since the two may also happen not to overlap.
TEST_F(LinOutputProcesses, TwoRunsStartedTogetherDoNotShareTheirFiles) {
  ASSERT_EQ(run(cmf).status, 0);
  const std::vector<std::string> input_files = {"run.cmf", "base.har", "linmodel.axs", "linmodel.axt"};
  const std::map<std::string, std::string> inputs = files_as_they_are(dir, input_files);
  int refusals = 0;
  for (int trial = 0; trial < 4; ++trial) {
    SCOPED_TRACE(trial);
    const std::string out_a = dir.file("a-" + std::to_string(trial) + ".out");
    const std::string out_b = dir.file("b-" + std::to_string(trial) + ".out");
    const long a = test_support::start_program(program(), dir.path(), {"-cmf", "run.cmf"}, out_a);
    const long b = test_support::start_program(program(), dir.path(), {"-cmf", "run.cmf"}, out_b);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const int status[2] = {test_support::wait_program(a), test_support::wait_program(b)};
    const std::string text[2] = {file_bytes(out_a), file_bytes(out_b)};
    fs::remove(out_a);
    fs::remove(out_b);
    int completed = 0;
    for (int k = 0; k < 2; ++k) {
      const bool refused = text[k].find("E-Another run is using these files") != std::string::npos;
      if (status[k] == 0) {
        ++completed;
        EXPECT_FALSE(refused) << text[k];
      } else {
        EXPECT_EQ(status[k], 1) << text[k];
        EXPECT_TRUE(refused) << text[k];
        ++refusals;
      }
    }
    EXPECT_GE(completed, 1) << text[0] << text[1];
    expect_whole_results();
    EXPECT_TRUE(files_as_they_are(dir, input_files) == inputs);
    EXPECT_EQ(leftovers(), std::vector<std::string>());
  }
  RecordProperty("refusals", refusals);
}

// A run of the same Command file started while another holds the lock is refused, and the LOG that
// the run in progress writes stays its own: the refused run's LOG does not take the name over. The
// run in progress is stopped (SIGSTOP) from the moment it holds the lock until the other has been
// refused, so that the refusal does not depend on how long either takes. A run that ended before it
// was seen holding the lock (a loaded machine may keep the test from looking for the whole run) is
// started again.
TEST_F(LinOutputProcesses, ARefusedRunLeavesTheLogOfTheRunInProgress) {
  std::string long_cmf = cmf;
  long_cmf.replace(long_cmf.find("steps = 20 40 60"), 16, "steps = 200 400 600");
  make_file(dir.file("run.cmf"), long_cmf);
  const std::string out_a = dir.file("a.out");
  const long a = start_stopped_holding("run.cmf", {"lin.lck"}, out_a);
  ASSERT_GT(a, 0) << file_bytes(out_a);
  const test_support::ProgramRun b = test_support::run_program(program(), dir.path(), {"-cmf", "run.cmf"});
  ::kill(static_cast<pid_t>(a), SIGCONT);
  EXPECT_EQ(b.status, 1) << b.out;
  EXPECT_NE(b.out.find("E-Another run is using these files (process " + std::to_string(a) + ")"), std::string::npos) << b.out;
  EXPECT_EQ(test_support::wait_program(a), 0) << file_bytes(out_a);
  fs::remove(out_a);
  EXPECT_EQ(in_log("(The program has completed without error.)"), 1u);
  EXPECT_EQ(in_log("Another run is using these files"), 0u);
  expect_whole_results();
  EXPECT_EQ(leftovers(), std::vector<std::string>());
}

// Two runs of different Command files in one folder that name one file, as a result of both, or as
// the result of one and an input of the other: the second, started while the first holds its files,
// stops at once with exit status 1, an "E-" line naming the first run and a line naming the file,
// and writes no result; the first completes and its results and LOG are its own and whole; the
// inputs are as they were (its Command file among them, and the Stored-input file of a first run
// that takes its answers from one). Without the claims the last run to end replaced the other's file
// and both reported success, or a run read the other's result half way.
TEST_F(LinOutputProcesses, ARunNamingAFileOfAnotherRunInProgressStopsAtOnce) {
  ASSERT_EQ(run(cmf).status, 0);  // results there already: base_upd.har is an input below
  // The first run a long one, written after the run above (which writes run.cmf of its own).
  std::string long_cmf = cmf;
  long_cmf.replace(long_cmf.find("steps = 20 40 60"), 16, "steps = 200 400 600");
  make_file(dir.file("run.cmf"), long_cmf);
  fs::copy_file(dir.file("base.har"), dir.file("base2.har"));
  const std::string other = [] {  // the second run's own files
    std::string c = cmf;
    c.replace(c.find("file base = base.har"), 20, "file base = base2.har");
    c.replace(c.find("base_upd.har"), 12, "base_upd2.har");
    c.replace(c.find("solution file = lin"), 19, "solution file = lin2");
    c.replace(c.find("lin.log"), 7, "lin2.log");
    return c;
  }();
  struct Case {
    std::string from, to;  // a line of the second Command file and what it becomes
    std::string file;      // the file both name
    std::string verb;      // what the first run does with it
    std::vector<std::string> first = {"-cmf", "run.cmf"};  // how the first run is started
  };
  // Answers that choose the Command file run.cmf.
  make_file(dir.file("run.sti"), "cmf\nrun.cmf\n");
  make_file(dir.file("sif.sti"), "sif\nrun.sif\ncmf\nrun.cmf\n");  // the same, storing them on run.sif
  const std::vector<Case> cases = {
      {"log file = lin2.log", "log file = lin.log", "lin.log", "writes"},
      {"updated file base = base_upd2.har", "updated file base = base_upd.har", "base_upd.har", "writes"},
      {"solution file = lin2", "solution file = lin", "lin.sl4", "writes"},
      {"updated file base = base_upd2.har", "updated file base = base.har", "base.har", "reads"},
      {"file base = base2.har", "file base = base_upd.har", "base_upd.har", "writes"},
      // The first run's Command file, which it reads again at its end to copy it into its Solution
      // file: replaced meanwhile, the first run ended "E-Command file changed during the run".
      {"updated file base = base_upd2.har", "updated file base = run.cmf", "run.cmf", "reads"},
      {"log file = lin2.log", "log file = run.cmf", "run.cmf", "reads"},
      // The first run's Stored-input file: replaced meanwhile, the second run ended 0 and the answers
      // were lost.
      {"updated file base = base_upd2.har", "updated file base = run.sti", "run.sti", "reads", {"-sti", "run.sti"}},
      {"log file = lin2.log", "log file = run.sti", "run.sti", "reads", {"-sti", "run.sti"}},
      // The first run's store-inputs file, which it writes in place while it goes on: replaced
      // meanwhile by the second run's LOG, both runs ended 0 and the first run's answers were lost.
      {"log file = lin2.log", "log file = run.sif", "run.sif", "writes", {"-sti", "sif.sti"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string second = other;
    second.replace(second.find(c.from), c.from.size(), c.to);
    make_file(dir.file("second.cmf"), second);
    const std::map<std::string, std::string> inputs =
        files_as_they_are(dir, {"base.har", "base2.har", "run.cmf", "run.sti"});
    const std::string out_a = dir.file("a.out");
    const long a = start_stopped_holding(c.first, {"lin.lck", "lin.log.lck", "base_upd.har.lck", "base.har.lck"}, out_a);
    ASSERT_GT(a, 0) << file_bytes(out_a);
    const test_support::ProgramRun b = test_support::run_program(program(), dir.path(), {"-cmf", "second.cmf"});
    ::kill(static_cast<pid_t>(a), SIGCONT);
    EXPECT_EQ(b.status, 1) << b.out;
    // Runs that read a file share its claim, which names only the last of them: no process is named.
    const std::string named = c.verb == "reads" ? "" : " (process " + std::to_string(a) + ")";
    EXPECT_NE(b.out.find("E-Another run is using these files" + named + (named.empty() ? ")" : "")), std::string::npos)
        << b.out;
    if (c.file != "lin.sl4") {
      EXPECT_NE(b.out.find("'" + c.file + "':\n   another run" + named + " " + c.verb + " it."), std::string::npos)
          << b.out;
    }
    EXPECT_EQ(test_support::wait_program(a), 0) << file_bytes(out_a);
    fs::remove(out_a);
    EXPECT_EQ(in_log("(The program has completed without error.)"), 1u);
    EXPECT_EQ(in_log("Another run is using these files"), 0u);
    expect_whole_results();
    EXPECT_TRUE(files_as_they_are(dir, {"base.har", "base2.har", "run.cmf", "run.sti"}) == inputs);
    for (const char* never : {"lin2.sl4", "lin2.slc", "base_upd2.har"}) EXPECT_FALSE(fs::exists(dir.file(never))) << never;
    if (c.file == "run.sif") {
      EXPECT_EQ(file_bytes(dir.file("run.sif")), "bat  !  This runs the program in \"batch\" mode\ncmf\nrun.cmf\n");
    }
    fs::remove(dir.file("lin2.log"));
    EXPECT_EQ(leftovers(), std::vector<std::string>());
  }
}

// A run whose result is named as a file another run in progress in the folder makes for itself: one
// of its temporary results ("<name>.<pid>.tmp" of its process id), an earlier file waiting as
// "<name>.<pid>.old", or a work file named after its Solution file or Command file (lin.rdt,
// run-1-1.uc5). The second run, started while the first holds its locks, stops at once with exit
// status 1, "E-Another run is using these files (process N)" and a line naming the file; the first
// completes with its results and LOG whole and its own, and the file is not left. Before, both ended
// 0: the first run's Solution file took the second's LOG as its own temporary (so lin.sl4 held a LOG),
// or the first removed the second's LOG with its work files, or it read the second's LOG as its
// updated data and failed.
TEST_F(LinOutputProcesses, ARunNamingAWorkOrTemporaryFileOfAnotherRunInProgressStopsAtOnce) {
  std::string long_cmf = cmf;
  long_cmf.replace(long_cmf.find("steps = 20 40 60"), 16, "steps = 200 400 600");
  make_file(dir.file("run.cmf"), long_cmf);
  const std::string other = [] {  // the second run's own files
    std::string c = cmf;
    c.replace(c.find("base_upd.har"), 12, "base_upd2.har");
    c.replace(c.find("solution file = lin"), 19, "solution file = lin2");
    c.replace(c.find("lin.log"), 7, "lin2.log");
    return c;
  }();
  struct Case {
    std::string from, to;  // a line of the second Command file and what it becomes ("A": the first's id)
  };
  const std::vector<Case> cases = {
      {"log file = lin2.log", "log file = lin.sl4.A.tmp"},
      {"log file = lin2.log", "log file = lin.sl4.A.old"},
      {"updated file base = base_upd2.har", "updated file base = base_upd.har.A.tmp"},
      {"log file = lin2.log", "log file = lin.rdt"},
      {"log file = lin2.log", "log file = run-1-1.uc5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const std::map<std::string, std::string> inputs = files_as_they_are(dir, {"base.har", "run.cmf"});
    std::string file;  // the file named, the first run's id in it
    const std::vector<std::string> holding = {"lin.lck", "run.lck", "lin.sl4.lck", "base_upd.har.lck"};
    second_refused_beside("run.cmf", holding, [&](const std::string& id) {
      std::string to = c.to;
      if (to.find(".A.") != std::string::npos) to.replace(to.find(".A."), 3, "." + id + ".");
      std::string second = other;
      second.replace(second.find(c.from), c.from.size(), to);
      make_file(dir.file("second.cmf"), second);
      file = to.substr(to.find("= ") + 2);
      return "'" + file + "':\n   another run (process " + id +
             ") makes a file of that name for itself (a work or temporary file).";
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(in_log("(The program has completed without error.)"), 1u);
    EXPECT_EQ(in_log("Another run is using these files"), 0u);
    expect_whole_results();
    EXPECT_TRUE(files_as_they_are(dir, {"base.har", "run.cmf"}) == inputs);
    for (const std::string& never : {file, std::string("lin2.sl4"), std::string("base_upd2.har")})
      EXPECT_FALSE(fs::exists(dir.file(never))) << never;
    // The second run's LOG, or its LOG of its start, which says why it stopped.
    fs::remove(dir.file("lin2.log"));
    for (const std::string& name : files())
      if (name.starts_with("kqx") && name.ends_with(".log")) fs::remove(dir.file(name));
    EXPECT_EQ(leftovers(), std::vector<std::string>());
  }
}

// The other way round: a run whose work file (lin.rdt, lin.swk, named after its Solution file) has the
// name of a result another run in progress claims stops as it would make the file, with exit status
// 1, "E-Another run is using these files (process N)" and a line naming the file; the other completes,
// its result whole under that name. Before, both ended 0 and the result was lost: the work file
// replaced it as the other run settled it, or the end of the run removed it with its work files.
TEST_F(LinOutputProcesses, AWorkFileNamedAsAResultOfAnotherRunInProgressStopsTheRun) {
  const std::string first = [] {  // the first run's own files, but for its LOG
    std::string c = cmf;
    c.replace(c.find("steps = 20 40 60"), 16, "steps = 200 400 600");
    c.replace(c.find("base_upd.har"), 12, "base_upd2.har");
    c.replace(c.find("solution file = lin"), 19, "solution file = lin2");
    return c;
  }();
  for (const std::string log : {"lin.rdt", "lin.swk"}) {
    SCOPED_TRACE(log);
    std::string text = first;
    text.replace(text.find("lin.log"), 7, log);
    make_file(dir.file("first.cmf"), text);
    second_refused_beside("first.cmf", {log + ".lck"}, [&](const std::string& id) {
      make_file(dir.file("second.cmf"), cmf);
      return "%% The run cannot make the file '" + log + "':\n   another run (process " + id +
             ") writes a result of that name.";
    });
    if (HasFatalFailure()) return;
    const std::string kept = file_bytes(dir.file(log));
    EXPECT_NE(kept.find("(The program has completed without error.)"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("Another run is using these files"), std::string::npos) << kept;
    EXPECT_EQ(test_support::real_header_values(dir.file("lin2.sl4"), "CUMS").size(), 2u);
    for (const char* never : {"lin.sl4", "lin.slc", "base_upd.har"}) EXPECT_FALSE(fs::exists(dir.file(never))) << never;
    for (const std::string& gone : {log, std::string("lin.log"), std::string("second.cmf"), std::string("lin2.sl4"),
                                    std::string("lin2.slc"), std::string("base_upd2.har")})
      fs::remove(dir.file(gone));
    EXPECT_EQ(leftovers(), std::vector<std::string>());
  }
}

// A temporary LOG name that another run in progress claims as its result (its LOG named kqxx1.log,
// made while a LOG a failed run kept had the name) is passed over by the search of a run without a LOG
// statement, which completes under the next name; the other completes, its LOG whole. Before, the
// second run stopped at its start with "E-Another run is using these files" (or, earlier still, wrote
// its temporary LOG under the name and removed the other's LOG with it at its end).
TEST_F(LinOutputProcesses, ATemporaryLogNameAnotherRunClaimsIsPassedOver) {
  std::string first = cmf;
  first.replace(first.find("steps = 20 40 60"), 16, "steps = 200 400 600");
  first.replace(first.find("lin.log"), 7, "kqxx1.log");
  make_file(dir.file("first.cmf"), first);
  make_file(dir.file("kqxx1.log"), "a LOG a failed run kept\n");
  std::string second = cmf;
  second.erase(second.find("log file = lin.log ;\n"), 21);
  second.replace(second.find("base_upd.har"), 12, "base_upd2.har");
  second.replace(second.find("solution file = lin"), 19, "solution file = lin2");
  make_file(dir.file("second.cmf"), second);
  const std::string out_a = dir.file("a.out");
  const long a = start_stopped_holding("first.cmf", {"kqxx1.log.lck", "lin.lck"}, out_a);
  ASSERT_GT(a, 0) << file_bytes(out_a);
  fs::remove(dir.file("kqxx1.log"));
  const test_support::ProgramRun b = test_support::run_program(program(), dir.path(), {"-cmf", "second.cmf"});
  ::kill(static_cast<pid_t>(a), SIGCONT);
  EXPECT_EQ(b.status, 0) << b.out;
  EXPECT_EQ(b.out.find("Another run is using these files"), std::string::npos) << b.out;
  EXPECT_EQ(b.out.find("log file 'kqxx1.log'"), std::string::npos) << b.out;
  EXPECT_EQ(test_support::wait_program(a), 0) << file_bytes(out_a);
  fs::remove(out_a);
  const std::string kept = file_bytes(dir.file("kqxx1.log"));
  EXPECT_NE(kept.find("(The program has completed without error.)"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("lin2"), std::string::npos) << kept;
  expect_whole_results();
  EXPECT_EQ(test_support::real_header_values(dir.file("lin2.sl4"), "CUMS").size(), 2u);
  fs::remove(dir.file("kqxx1.log"));
  EXPECT_EQ(leftovers(), std::vector<std::string>());
}

// A Command file whose name does not end in ".cmf" has no root to name the work files after: they
// take temporary names, and the run that completes leaves none of them, as a run of a ".cmf" file
// leaves none. Before, the empty files that reserved the temporary names stayed (kqxx1.exs and
// kqxx1.inx), a pair more at each run.
TEST_F(LinOutputProcesses, ACommandFileWithoutItsSuffixLeavesNoWorkFiles) {
  make_file(dir.file("run.txt"), cmf);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const test_support::ProgramRun r = test_support::run_program(program(), dir.path(), {"-cmf", "run.txt"});
    ASSERT_EQ(r.status, 0) << r.out;
    expect_whole_results();
    EXPECT_EQ(leftovers(), std::vector<std::string>());
  }
}

// Two runs in one folder whose files meet where no file of the one is named as the other's: a file in
// the folder where a master keeps its servant's files (the master and its servant write them, and
// the master removes the folder at its end), two masters whose Solution files have one name in two
// folders (one servants' folder for both), a Solution file whose work files' lock has the name of
// the claim of the other run's Stored-input file (and a file read whose claim has the name of the
// lock of the other's work files), and two Command files of one root (run.cmf and
// run.txt), after which the runs name work files of their own. The second run, started while the
// first holds its claims, stops at once with exit status 1, "E-Another run is using these files" and
// a line that names the file, and writes no result; the first completes with its results whole and the folder
// gone or as it was. Without the folder's claim the second run ended 0 and the master removed its
// result with the folder (or replaced the servant's files, or the servant's master found its folder
// gone), the lock's clash was refused without naming either file, and the second Command file's run
// ended 0, removing the work files of the first.
TEST_F(LinOutputProcesses, ARunUsingTheFolderOfAMastersServantStopsAtOnce) {
  std::string long_cmf = cmf;
  long_cmf.replace(long_cmf.find("steps = 20 40 60"), 16, "steps = 200 400 600");
  const std::string master = long_cmf + "servants = 1 ;\n";
  fs::copy_file(dir.file("base.har"), dir.file("base2.har"));
  const auto edited = [](std::string text, const std::vector<std::pair<std::string, std::string>>& edits) {
    for (const auto& [from, to] : edits) text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The second run's own files, one line changed.
  const auto other = [&](const std::string& from, const std::string& to) {
    return edited(cmf, {{"file base = base.har", "file base = base2.har"},
                        {"base_upd.har", "base_upd2.har"},
                        {"solution file = lin", "solution file = lin2"},
                        {"lin.log", "lin2.log"},
                        {from, to}});
  };
  make_file(dir.file("run.sti"), "cmf\nrun.cmf\n");  // answers that choose the Command file run.cmf
  const std::string folder = fs::canonical(dir.path()).string() + "/lin-ms3";
  struct Case {
    std::string trace;
    std::string first_cmf;                          // run.cmf
    std::vector<std::string> first;                 // how the first run is started
    std::vector<std::string> holding;               // the claims it holds when it is stopped
    std::string second_cmf;                         // second.cmf
    std::string line;                               // the second run's line naming the file ("A" the first's id)
    std::string solution;                           // the first run's Solution file
    std::vector<std::string> folder_left;           // what stays in lin-ms3 (none: the folder goes)
    std::vector<std::string> never;                 // the second run's results
    std::string second_name = "second.cmf";         // the second run's Command file
  };
  const std::vector<std::string> cmf_args = {"-cmf", "run.cmf"};
  const std::vector<std::string> master_claims = {"lin.lck", "lin-ms3/kqfolder.lck"};
  const std::string kept = "':\n   another run (process A) keeps its servants' files in its folder '" + folder + "'.";
  const std::vector<Case> cases = {
      {"a Solution file in the servants' folder", master, cmf_args, master_claims,
       other("solution file = lin2", "solution file = lin-ms3/servant-mine"), "'lin-ms3/servant-mine.sl4" + kept,
       "lin.sl4", {}, {"lin-ms3/servant-mine.sl4", "lin-ms3/servant-mine.slc"}},
      {"the servant's LOG", master, cmf_args, master_claims,
       other("log file = lin2.log", "log file = lin-ms3/servant-log.ms0"), "'lin-ms3/servant-log.ms0" + kept,
       "lin.sl4", {}, {"lin2.sl4"}},
      {"the master's file for its servant", master, cmf_args, master_claims,
       other("updated file base = base_upd2.har", "updated file base = lin-ms3/servant-set.ms0"),
       "'lin-ms3/servant-set.ms0" + kept, "lin.sl4", {}, {"lin2.sl4"}},
      {"a second master of the Solution file's name", master, cmf_args, master_claims,
       other("solution file = lin2", "solution file = sub/lin") + "servants = 1 ;\n",
       "%% The run cannot keep its servants' files in the folder 'lin-ms3':\n   another run (process A) keeps its "
       "servants' files there.",
       "lin.sl4", {}, {"sub/lin.sl4"}},
      {"a master after a run writing in its servants' folder",
       edited(long_cmf, {{"solution file = lin", "solution file = lin-ms3/servant-mine"}}), cmf_args,
       {"lin-ms3/servant-mine.lck", "lin-ms3/servant-mine.sl4.lck"},
       edited(cmf, {{"file base = base.har", "file base = base2.har"}, {"base_upd.har", "base_upd2.har"},
                    {"lin.log", "lin2.log"}}) + "servants = 1 ;\n",
       "%% The run cannot keep its servants' files in the folder 'lin-ms3':\n   another run (process A) uses the "
       "file 'lin-ms3/servant-mine' there.",
       "lin-ms3/servant-mine.sl4", {"servant-mine.sl4", "servant-mine.slc"}, {"lin.sl4"}},
      {"a Solution file named as the other's Stored-input file", long_cmf, {"-sti", "run.sti"},
       {"lin.lck", "run.sti.lck"}, other("solution file = lin2", "solution file = run.sti"),
       "%% The run cannot take the lock 'run.sti.lck' of the work files of its Solution file:\n   another run reads "
       "the file 'run.sti', whose claim has that name.",
       "lin.sl4", {}, {"run.sti.sl4"}},
      // The work files named after the Command file (the extrapolation files between the calculations):
      // removed by the other run at its end, the first run ended "E-Error opening UC5/6/7 file".
      {"a Command file of the same root", long_cmf, cmf_args, {"lin.lck", "run.lck"},
       other("log file = lin2.log", "log file = lin2.log"),
       "%% The run cannot name its work files after the Command file 'run.txt':\n   another run (process A) holds "
       "their lock 'run.lck'.",
       "lin.sl4", {}, {"lin2.sl4"}, "run.txt"},
      // The other way round: the second run reads the file whose claim has the name of the lock of the
      // first run's work files. The first does not write the file, and the line does not say it does.
      {"a file read named as the other's Solution file", edited(long_cmf, {{"solution file = lin", "solution file = run.sti"}}),
       cmf_args, {"run.sti.lck"}, other("file base = base2.har", "file base = run.sti"),
       "%% The run cannot read the file 'run.sti':\n   another run (process A) holds the lock 'run.sti.lck' of its work "
       "files, which has the name of this file's claim.",
       "run.sti.sl4", {}, {"lin2.sl4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace);
    fs::create_directory(dir.file("sub"));
    if (c.first_cmf.find("lin-ms3/") != std::string::npos) fs::create_directory(dir.file("lin-ms3"));
    make_file(dir.file("run.cmf"), c.first_cmf);
    make_file(dir.file(c.second_name), c.second_cmf);
    const std::map<std::string, std::string> inputs = files_as_they_are(dir, {"base.har", "base2.har", "run.cmf", "run.sti"});
    const std::string out_a = dir.file("a.out");
    const long a = start_stopped_holding(c.first, c.holding, out_a);
    ASSERT_GT(a, 0) << file_bytes(out_a);
    const test_support::ProgramRun b = test_support::run_program(program(), dir.path(), {"-cmf", c.second_name});
    ::kill(static_cast<pid_t>(a), SIGCONT);
    const std::string id = std::to_string(a);
    std::string line = c.line;
    // Runs that read a file share its claim, which names only the last of them: no process is named.
    const bool named = line.find("process A") != std::string::npos;
    if (named) line.replace(line.find("process A"), 9, "process " + id);
    EXPECT_EQ(b.status, 1) << b.out;
    EXPECT_NE(b.out.find("E-Another run is using these files" + (named ? " (process " + id + "))" : std::string(")"))),
              std::string::npos)
        << b.out;
    EXPECT_NE(b.out.find(line), std::string::npos) << line << "\n" << b.out;
    EXPECT_EQ(test_support::wait_program(a), 0) << file_bytes(out_a);
    fs::remove(out_a);
    // A master's LOG holds its servant's after it.
    EXPECT_EQ(in_log("(The program has completed without error.)"), c.first_cmf == master ? 2u : 1u);
    EXPECT_EQ(test_support::real_header_values(dir.file(c.solution), "CUMS").size(), 2u);
    EXPECT_FALSE(test_support::real_header_values(dir.file("base_upd.har"), "VVAL").empty());
    EXPECT_TRUE(files_as_they_are(dir, {"base.har", "base2.har", "run.cmf", "run.sti"}) == inputs);
    for (const std::string& never : c.never) EXPECT_FALSE(fs::exists(dir.file(never))) << never;
    std::vector<std::string> left;
    if (fs::exists(dir.file("lin-ms3")))
      for (const auto& e : fs::directory_iterator(dir.file("lin-ms3"))) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.folder_left);
    for (const char* gone : {"lin2.log", "lin.sl4", "lin.slc", "lin.log", "base_upd.har"}) fs::remove(dir.file(gone));
    fs::remove_all(dir.file("lin-ms3"));
    fs::remove_all(dir.file("sub"));
    EXPECT_EQ(leftovers(), std::vector<std::string>());
  }
}

// Whether the process pid has a descriptor open on the file at path.
bool has_open(long pid, const fs::path& path) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code link_ec;
    if (fs::read_symlink(e.path(), link_ec) == path) return true;
  }
  return false;
}

// A second run that names a file which a run in progress writes (its Equations file, an updated data
// file), all its other files its own, is refused at its claim of the file though the first run goes
// on and ends a moment later: the first is stopped holding its files, the second started, and the
// first let go on as soon as the second has the file's claim file open (or has ended). Without the
// refusal the second waited for the claim while the first ended, then wrote the file over the
// first's, both reporting success.
TEST_F(LinOutputProcesses, ARunNamingAFileOfARunAboutToEndIsRefused) {
  const std::string first = cmf + "equations file = lin ;\n";
  make_file(dir.file("run.cmf"), first);
  fs::copy_file(dir.file("base.har"), dir.file("base2.har"));
  std::string other = first;
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"file base = base.har", "file base = base2.har"},
           {"base_upd.har", "base_upd2.har"},
           {"solution file = lin", "solution file = lin2"},
           {"lin.log", "lin2.log"},
           {"equations file = lin", "equations file = lin2"}})
    other.replace(other.find(from), from.size(), to);
  struct Case {
    std::string from, to;  // a line of the second Command file and what it becomes
    std::string file;      // the file both write
  };
  const std::vector<Case> cases = {
      {"equations file = lin2", "equations file = lin", "lin.eq4"},
      {"updated file base = base_upd2.har", "updated file base = base_upd.har", "base_upd.har"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string second = other;
    second.replace(second.find(c.from), c.from.size(), c.to);
    make_file(dir.file("second.cmf"), second);
    const std::string out_a = dir.file("a.out"), out_b = dir.file("b.out");
    const long a = start_stopped_holding("run.cmf", {"lin.lck", "lin.eq4.lck", "base_upd.har.lck"}, out_a);
    ASSERT_GT(a, 0) << file_bytes(out_a);
    const fs::path claim_file = fs::canonical(dir.file(c.file + ".lck"));
    const long b = test_support::start_program(program(), dir.path(), {"-cmf", "second.cmf"}, out_b);
    ASSERT_GT(b, 0);
    // Waited for as long as a run may take: a second run that had not reached the claim when the
    // first went on would not be refused.
    const auto give_up = std::chrono::steady_clock::now() + test_support::run_limit();
    for (;;) {
      if (has_open(b, claim_file) || std::chrono::steady_clock::now() > give_up) break;
      siginfo_t ended{};
      if (::waitid(P_PID, static_cast<id_t>(b), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0) break;
      std::this_thread::yield();
    }
    ::kill(static_cast<pid_t>(a), SIGCONT);
    const int status_b = test_support::wait_program(b);
    const std::string text_b = file_bytes(out_b);
    EXPECT_EQ(status_b, 1) << text_b;
    EXPECT_NE(text_b.find("E-Another run is using these files (process " + std::to_string(a) + ")"), std::string::npos)
        << text_b;
    EXPECT_NE(text_b.find("'" + c.file + "':\n   another run (process " + std::to_string(a) + ") writes it."),
              std::string::npos)
        << text_b;
    EXPECT_EQ(test_support::wait_program(a), 0) << file_bytes(out_a);
    fs::remove(out_a);
    fs::remove(out_b);
    EXPECT_EQ(in_log("(The program has completed without error.)"), 1u);
    expect_whole_results();
    for (const char* never : {"lin2.sl4", "lin2.slc", "lin2.eq4", "base_upd2.har"})
      EXPECT_FALSE(fs::exists(dir.file(never))) << never;
    fs::remove(dir.file("lin2.log"));
    EXPECT_EQ(leftovers(), std::vector<std::string>());
  }
}

// What a run as another user reads, whatever the umask the files were made under: every file and
// folder in folder readable by others (the program and the folders searchable), none writable by them.
void readable_by_others(const std::string& folder) {
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_symlink() || !(e.is_regular_file() || e.is_directory())) continue;
    fs::perms add = fs::perms::group_read | fs::perms::others_read;
    if ((e.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
      add |= fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(e.path(), add, fs::perm_options::add);
  }
}

// The status of run_as_nobody when nobody cannot reach the folder (a temporary folder out of others'
// reach): the case cannot be run here.
constexpr int folder_out_of_reach = -2;

// The program run in the folder as the user nobody on the Command file cmf_file, its output to out:
// its exit status (-1 when it could not be run so).
int run_as_nobody(const std::string& program, const std::string& folder, const std::string& out,
                  const std::string& cmf_file = "run.cmf") {
  // The child makes only calls that are safe after a fork (whatever threads the test has) before
  // the program replaces it.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
      ::_exit(126);
    if (::chdir(folder.c_str()) != 0) ::_exit(125);
    ::execl(program.c_str(), program.c_str(), "-cmf", cmf_file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int wstatus = 0;
  if (pid < 0 || !test_support::wait_child(pid, wstatus, test_support::run_limit(), "the run as nobody") ||
      !WIFEXITED(wstatus))
    return -1;
  if (WEXITSTATUS(wstatus) == 125) return folder_out_of_reach;
  return WEXITSTATUS(wstatus) >= 126 ? -1 : WEXITSTATUS(wstatus);
}

// An earlier result that the user may not write (read only, or another user's): the run stops at its
// start with exit status 1, an "E-" line and a line naming the file, and the file stays as it was,
// as a write in place is refused, rather than being replaced by a rename at the end.
TEST_F(LinOutputProcesses, AResultTheUserMayNotWriteStopsTheRunAndStaysAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to run the program as another user";
  ASSERT_EQ(run(cmf).status, 0);
  const std::map<std::string, std::string> first = results();
  fs::permissions(dir.path(), fs::perms::all);
  readable_by_others(dir.path());
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "the user's own, read only" : "another user's");
    for (const std::string& f : {std::string("lin.log"), std::string("lin.slc"), std::string("base_upd.har")})
      ASSERT_EQ(::chown(dir.file(f).c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(dir.file("lin.sl4").c_str(), own ? 65534 : 0, own ? 65534 : 0), 0);
    fs::permissions(dir.file("lin.sl4"), own ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                                             : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                   fs::perms::others_read);
    const std::string out = dir.file("nobody.out");
    const int status = run_as_nobody(program(), dir.path(), out);
    const std::string text = file_bytes(out);
    fs::remove(out);
    if (status == folder_out_of_reach) GTEST_SKIP() << "the user nobody cannot reach " << dir.path();
    ASSERT_NE(status, -1) << "the program could not be run as nobody";
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("(E-Result file is read only)"), std::string::npos) << text;
    EXPECT_NE(text.find("The run cannot write the file 'lin.sl4':"), std::string::npos) << text;
    EXPECT_TRUE(results() == first) << text;
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << text;
  }
}

// A Command file in a folder the user may not write, beside which the run puts its work files named
// after it: the run stops before it computes with exit status 1, a line that names the Command file
// and its folder and says the folder cannot be written, and "E-Unable to open EXS file"; the Command
// file stays as it was and no result or work file is left. Before, the open of the work file failed
// with that line alone.
TEST_F(LinOutputProcesses, ACommandFileInAFolderTheRunCannotWriteSaysWhy) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to run the program as another user";
  fs::permissions(dir.path(), fs::perms::all);
  fs::create_directory(dir.file("cmfs"));
  make_file(dir.file("cmfs/run.cmf"), cmf);
  readable_by_others(dir.path());
  const std::string out = dir.file("nobody.out");
  const int status = run_as_nobody(program(), dir.path(), out, "cmfs/run.cmf");
  const std::string text = file_bytes(out);
  fs::remove(out);
  if (status == folder_out_of_reach) GTEST_SKIP() << "the user nobody cannot reach " << dir.path();
  ASSERT_NE(status, -1) << "the program could not be run as nobody";
  EXPECT_EQ(status, 1) << text;
  EXPECT_NE(text.find("%% The run cannot put its work files beside the Command file 'cmfs/run.cmf':\n"
                      "   its folder 'cmfs' cannot be written (Permission denied)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("(E-Unable to open EXS file)"), std::string::npos) << text;
  EXPECT_EQ(file_bytes(dir.file("cmfs/run.cmf")), cmf);
  EXPECT_TRUE(results().empty()) << text;
  EXPECT_EQ(leftovers(), std::vector<std::string>()) << text;
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.file("cmfs")), fs::directory_iterator()),
            std::vector<fs::path>{fs::path(dir.file("cmfs/run.cmf"))});
}

// A Stored-input file, named on the command line or chosen from the options as an incomplete one (to
// which the run adds the answers it reads from the terminal), named in the Command file as the run's
// LOG or updated data file: the run stops with status 1 and "E-New file would replace a file the run
// is reading", the file byte for byte as it was and no result written. Before, an incomplete one
// named as the LOG was deleted as the LOG was opened, and the run ended with an internal error
// (status 4).
TEST_F(LinOutputProcesses, AStoredInputFileNamedAsAResultOfItsRunStopsTheRun) {
  const std::string answers = "cmf\nrun.cmf\n";
  const struct {
    std::string from, to;           // a line of the Command file and what it becomes
    std::vector<std::string> args;  // how the run is started
    std::string input;              // its standard input
  } cases[] = {
      {"log file = lin.log ;", "log file = run.sti ;", {"-sti", "run.sti"}, "\n"},
      {"updated file base = base_upd.har ;", "updated file base = run.sti ;", {"-sti", "run.sti"}, "\n"},
      {"log file = lin.log ;", "log file = run.sti ;", {}, "asi\nrun.sti\n"},
      {"updated file base = base_upd.har ;", "updated file base = run.sti ;", {}, "asi\nrun.sti\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to + (c.args.empty() ? " (incomplete)" : ""));
    std::string own = cmf;
    own.replace(own.find(c.from), c.from.size(), c.to);
    make_file(dir.file("run.cmf"), own);
    make_file(dir.file("run.sti"), answers);
    const test_support::ProgramRun r = test_support::run_program(program(), dir.path(), c.args, c.input);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("(E-New file would replace a file the run is reading)"), std::string::npos) << r.out;
    EXPECT_EQ(file_bytes(dir.file("run.sti")), answers);
    EXPECT_TRUE(results().empty()) << r.out;
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << r.out;
  }
}

// The element work file named after the Command file ("run.el2") is there already, as another run of
// the Command file or a run killed while it was open leaves it: the run takes a free temporary name,
// completes, and leaves the file that was there alone.
TEST_F(LinOutputProcesses, AnElementFileOfAnotherRunDoesNotStopTheRun) {
  make_file(dir.file("run.el2"), "another run's");
  const test_support::ProgramRun r = run(cmf);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(file_bytes(dir.file("run.el2")), "another run's");
  expect_whole_results();
}

// The system calls by which a run makes, writes, renames or removes a file, or takes a lock: the
// moments just before them are the moments at which a killed run can have left its files in a state
// of their own.
std::vector<long> file_calls() {
  std::vector<long> calls = {SYS_openat, SYS_write, SYS_pwrite64, SYS_ftruncate, SYS_flock,
                             SYS_unlinkat, SYS_renameat, SYS_renameat2, SYS_linkat};
#ifdef SYS_unlink
  calls.insert(calls.end(), {SYS_unlink, SYS_rename, SYS_link});
#endif
  return calls;
}

// Screen output that cannot be written does not end the run, nor go into one of its files (closed,
// standard output's descriptor would be the first file's the run opens, its lock file): the results
// and the LOG are written whole, nothing of the run is left, and it ends with status 1 and a message.
TEST_F(LinOutputProcesses, ScreenOutputThatCannotBeWrittenIsAFailureOfAWholeRun) {
  ASSERT_EQ(run(cmf).status, 0);
  const std::string closing = "(The program has completed without warnings.)";
  ASSERT_EQ(in_log(closing), 1u);
  using test_support::LostOutput;
  const struct {
    LostOutput how;
    const char* reason;
  } cases[] = {{LostOutput::full_device, "No space left on device"},
               {LostOutput::closed, "Bad file descriptor"},
               {LostOutput::broken_pipe, "Broken pipe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    for (const std::string& name : result_files) fs::remove(dir.file(name));
    fs::remove(dir.file("lin.log"));
    const test_support::ProgramRun r =
        test_support::run_program_with_lost_output(program(), dir.path(), {"-cmf", "run.cmf"}, c.how);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(std::string("E-Unable to write the screen output to standard output: ") + c.reason),
              std::string::npos)
        << r.err;
    expect_whole_results();
    EXPECT_EQ(in_log(closing), 1u);
    EXPECT_EQ(leftovers(), std::vector<std::string>());
  }
}

// A run killed (SIGKILL) at a few moments leaves the earlier results as they were; what it left
// behind is removed by the next run, which completes. The moments are the run's own: just before
// its first, second, third and last call of each system call that changes a file, found by a
// traced run of its whole. Each kill falls where it is meant to (the run is traced), however
// loaded the machine.
TEST_F(LinOutputProcesses, AKilledRunLeavesTheEarlierResultsWhole) {
  ASSERT_EQ(run(cmf).status, 0);
  std::map<std::string, std::string> first = results();
  ASSERT_EQ(first.size(), result_files.size());
  const std::string out = dir.file("killed.out");
  const std::vector<std::string> args = {"-cmf", "run.cmf"};
  const test_support::TracedRun whole = test_support::run_program_traced(program(), dir.path(), args, out);
  ASSERT_TRUE(whole.traced) << "the program could not be traced";
  ASSERT_EQ(whole.status, 0) << file_bytes(out);
  first = results();
  int kills = 0;
  for (const long call : file_calls()) {
    const auto made = whole.calls.find(call);
    if (made == whole.calls.end()) continue;
    for (const int n : std::set<int>{1, 2, 3, made->second}) {
      if (n > made->second) continue;
      SCOPED_TRACE("killed before call " + std::to_string(n) + " of system call " + std::to_string(call));
      const test_support::TracedRun r = test_support::run_program_traced(program(), dir.path(), args, out, call, n);
      ASSERT_TRUE(r.traced);
      // A run that makes the call fewer times than the whole one did completes.
      if (!r.killed) {
        EXPECT_EQ(r.status, 0) << file_bytes(out);
      }
      kills += r.killed ? 1 : 0;
      fs::remove(out);
      // Killed before the run settled its results: the earlier ones, as they were. Killed while or
      // after it renamed them: each file the run's own, whole.
      const std::map<std::string, std::string> now = results();
      ASSERT_EQ(now.size(), first.size());
      if (r.killed && now == first) continue;
      expect_whole_results();
      first = now;
    }
  }
  EXPECT_GT(kills, 0);
  ASSERT_EQ(run(cmf).status, 0);
  expect_whole_results();
  std::vector<std::string> left = leftovers();
  // The temporary LOG of a run killed before its own LOG took over is not the next run's to remove.
  std::erase_if(left, [](const std::string& n) { return n.rfind("kqxx", 0) == 0 && n.ends_with(".log"); });
  EXPECT_EQ(left, std::vector<std::string>());
}

// A run killed while its work files named after the Command file and its process id ("run.exs.<pid>.tmp"
// and "run.inx.<pid>.tmp", of the extra statements) are there: the next run removes them, as it
// removes every file the killed run listed. The moments are those just before the run removes a file
// (each work file is made, closed and removed once before it is made for good), taken in turn until
// the killed run has left each of the two files. Before, each was listed only once its open had made
// it for good, so a run killed as it made it left a file that no later run removed.
TEST_F(LinOutputProcesses, AWorkFileOfARunKilledAsItMadeItIsRemovedByTheNextRun) {
  const auto work_files = [&] {
    std::vector<std::string> left;
    for (const std::string& name : files())
      if ((name.starts_with("run.exs.") || name.starts_with("run.inx.")) && name.ends_with(".tmp")) left.push_back(name);
    return left;
  };
#ifdef SYS_unlink
  const long removal = SYS_unlink;
#else
  const long removal = SYS_unlinkat;
#endif
  // Each killed run starts from the same folder, so that its removals are counted alike.
  const std::vector<std::string> initial = files();
  const auto restore = [&] {
    for (const std::string& name : files())
      if (std::find(initial.begin(), initial.end(), name) == initial.end()) fs::remove_all(dir.file(name));
  };
  const std::string out = dir.file("killed.out");
  std::set<std::string> seen;
  for (int n = 1; n <= 40 && seen.size() < 2; ++n) {
    SCOPED_TRACE("killed before call " + std::to_string(n) + " of the removals");
    const test_support::TracedRun r = test_support::run_program_traced(program(), dir.path(), traced_args, out, removal, n);
    ASSERT_TRUE(r.traced) << "the program could not be traced";
    ASSERT_TRUE(r.killed) << file_bytes(out);
    fs::remove(out);
    const std::vector<std::string> left = work_files();
    if (!left.empty()) {
      for (const std::string& name : left) seen.insert(name.substr(0, 7));
      const test_support::ProgramRun next = run(cmf);
      ASSERT_EQ(next.status, 0) << next.out;
      EXPECT_EQ(work_files(), std::vector<std::string>()) << next.out;
    }
    restore();
  }
  EXPECT_EQ(seen, (std::set<std::string>{"run.exs", "run.inx"}));
}

// A run sent SIGTERM as it settles its results, as each rename and removal of a result file and each
// of its last calls of those returns: it either ends by the signal with every earlier result as it
// was, or (the signal come while it renames them) completes with status 0 and every result its own,
// never a set of the two runs' files that the run says is the earlier one.
TEST_F(LinOutputProcesses, ARunSignalledWhileItSettlesItsResultsLeavesOneWholeSet) {
  int completed = 0;
  at_each_settling_moment(SIGTERM, [&](const std::map<std::string, std::string>& before,
                                       const test_support::TracedRun& r, const std::string& out) {
    const std::string text = file_bytes(out);
    const std::map<std::string, std::string> now = results();
    ASSERT_EQ(now.size(), before.size());
    if (r.status == 0) {
      ++completed;
      for (const auto& [name, was] : before) EXPECT_NE(now.at(name), was) << name << " is the earlier run's\n" << text;
      EXPECT_EQ(text.find("ended by a signal"), std::string::npos) << text;
    } else {
      EXPECT_TRUE(now == before) << text;
      EXPECT_NE(text.find("E-The run was ended by a signal"), std::string::npos) << text;
    }
    expect_whole_results();
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << text;
  });
  EXPECT_GT(completed, 0);
}

// A run killed (SIGKILL) as it settles its results, just before each of its last renames and
// removals: the next run that takes the lock of the files (here the test itself) finds the set of
// results all the earlier run's or all the killed run's, each file whole, never the killed run's
// Solution file beside the earlier companions, and no earlier file left waiting under another name;
// where the killed run had begun to change the set it says what it did in a "%%" line.
TEST_F(LinOutputProcesses, ARunKilledWhileItSettlesItsResultsLeavesOneWholeSetToTheNext) {
  int put_back = 0;
  bool program_met_one = false;
  at_each_settling_moment(SIGKILL, [&](const std::map<std::string, std::string>& before,
                                       const test_support::TracedRun&, const std::string&) {
    // The first record left is met by the program itself, which says so and completes.
    if (!program_met_one && file_bytes(dir.file("lin.lck")).find(".settling\n") != std::string::npos) {
      program_met_one = true;
      const test_support::ProgramRun next = run(cmf);
      EXPECT_EQ(next.status, 0) << next.out;
      EXPECT_NE(next.out.find(" %% An earlier run of these files ended while it settled its results"), std::string::npos)
          << next.out;
      expect_whole_results();
      EXPECT_EQ(leftovers(), std::vector<std::string>()) << next.out;
      return;
    }
    kq_run_lock::reset_for_tests();
    const kq_run_lock::Result next = kq_run_lock::take(dir.file("lin.lck"));
    ASSERT_EQ(next.outcome, kq_run_lock::Outcome::taken) << next.reason;
    kq_run_lock::release();
    const std::map<std::string, std::string> now = results();
    ASSERT_EQ(now.size(), before.size());
    if (now != before) {
      for (const auto& [name, was] : before) EXPECT_NE(now.at(name), was) << name << " is the earlier run's";
    }
    expect_whole_results();
    for (const std::string& name : files()) {
      EXPECT_FALSE(name.ends_with(".old") || name.ends_with(".settling")) << name;
    }
    if (!next.settled.empty()) {
      EXPECT_EQ(next.settled.size(), 1u);
      EXPECT_TRUE(next.settled[0].starts_with(" %% An earlier run of these files ended while it settled its results"))
          << next.settled[0];
      put_back += now == before ? 1 : 0;
    }
  });
  EXPECT_GT(put_back, 0);
  EXPECT_TRUE(program_met_one);
}


// A run whose set of results cannot take its names (the file system refuses a rename, EIO) and whose
// earlier files, already exchanged with the new ones, cannot then be put back either (it refuses the
// next renames too): the run ends with a failure and leaves the record of the set, listed in the lock
// file; the next run of the program settles it, saying so in its "%%" line, completes, and leaves
// whole results and no earlier file waiting under another name.
TEST_F(LinOutputProcesses, ASetWhoseEarlierFilesCannotBePutBackIsSettledByTheNextRun) {
#ifndef SYS_rename
  GTEST_SKIP() << "no rename system call of its own here";
#else
  const std::string out = dir.file("failing.out");
  test_support::TracedRun whole;
  first_and_traced_runs(out, whole);
  if (HasFatalFailure()) return;
  const auto renames = whole.calls.find(SYS_rename);
  ASSERT_NE(renames, whole.calls.end());
  int settled = 0;
  for (int n = std::max(1, renames->second - 12); n <= renames->second; ++n) {
    SCOPED_TRACE("renames " + std::to_string(n) + " to " + std::to_string(n + 2) + " refused");
    const test_support::TracedRun r = test_support::run_program_failing(program(), dir.path(), traced_args, out, SYS_rename, n, 3, EIO);
    if (!r.traced) GTEST_SKIP() << "the trace cannot fail a system call here";
    const std::string text = file_bytes(out);
    if (text.find("could not be put back") == std::string::npos) continue;
    EXPECT_NE(r.status, 0) << text;
    ASSERT_NE(file_bytes(dir.file("lin.lck")).find(".settling\n"), std::string::npos) << text;
    const test_support::ProgramRun next = run(cmf);
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_NE(next.out.find(" %% An earlier run of these files ended while it settled its results: they are put back"),
              std::string::npos)
        << next.out;
    expect_whole_results();
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << next.out;
    for (const std::string& name : files()) EXPECT_FALSE(name.ends_with(".old") || name.ends_with(".settling")) << name;
    ++settled;
    if (HasFailure()) return;
  }
  EXPECT_GT(settled, 0);
#endif
}

// A failed run's LOG kept beside a file of its name that is no LOG (a note of the user's here; the run
// stopped at an unknown variable) is that run's only account of the failure: the runs after it that
// write the LOG's name, failed or not, leave it as it was. Kept under its temporary name, it was
// removed by the next such run as a killed run's leftover.
TEST_F(LinOutputProcesses, AFailedRunsLogKeptAsideOutlivesTheRunsAfterIt) {
  std::string failing = cmf;
  failing.replace(failing.find("shock x ="), 9, "shock nosuch =");
  make_file(dir.file("lin.log"), "the user's notes\n");
  const std::string said = "which is not a LOG; it is kept as '";
  std::vector<std::string> kept;
  for (int k = 0; k < 2; ++k) {
    const test_support::ProgramRun r = run(failing);
    ASSERT_EQ(r.status, 1) << r.out;
    const std::size_t at = r.out.find(said);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::size_t from = at + said.size();
    kept.push_back(r.out.substr(from, r.out.find('\'', from) - from));
  }
  EXPECT_NE(kept[0], kept[1]);
  const test_support::ProgramRun good = run(cmf);
  ASSERT_EQ(good.status, 0) << good.out;
  for (const std::string& log : kept) EXPECT_NE(file_bytes(log).find("E-Unknown variable"), std::string::npos) << log;
  EXPECT_NE(file_bytes(dir.file("lin.log")).find("This run ended"), std::string::npos);
  EXPECT_EQ(leftovers(), std::vector<std::string>());
}

// A run whose updated data are written in another folder (sub), killed (SIGKILL) as it settles its
// results, just before each of its last removals (after its set has taken its names, the earlier files
// going): a run of another Command file that writes the updated data there, in a folder that holds no
// lock file of the first, either completes or, while a record of the set is left there, stops at that
// file and says why; the next run of the first Command file then settles the set and completes, and so
// does the other run after it, with nothing left beside the files. Before, that folder held no record:
// the other run wrote the file, and the first Command file's set could never be finished, every run of
// it stopped at a record that no run could settle.
TEST_F(LinOutputProcesses, ARunKilledWhileItSettlesAResultInAnotherFolderLeavesThatFolderARecord) {
  fs::create_directory(dir.file("sub"));
  std::string first = cmf;
  first.replace(first.find("base_upd.har"), 12, "sub/base_upd.har");
  std::string other = first;
  other.replace(other.find("solution file = lin"), 19, "solution file = other");
  other.replace(other.find("log file = lin.log"), 18, "log file = other.log");
  make_file(dir.file("other.cmf"), other);
  const auto run_other = [&] { return test_support::run_program(program(), dir.path(), {"-cmf", "other.cmf"}); };
  ASSERT_EQ(run(first).status, 0);
  const std::string out = dir.file("killed.out");
  const test_support::TracedRun whole = test_support::run_program_traced(program(), dir.path(), traced_args, out);
  ASSERT_TRUE(whole.traced) << "the program could not be traced";
  ASSERT_EQ(whole.status, 0) << file_bytes(out);
#ifdef SYS_unlink
  const long removal = SYS_unlink;
#else
  const long removal = SYS_unlinkat;
#endif
  const auto made = whole.calls.find(removal);
  ASSERT_NE(made, whole.calls.end());
  int refused = 0;
  for (int n = std::max(1, made->second - 12); n <= made->second; ++n) {
    SCOPED_TRACE("killed before call " + std::to_string(n) + " of the removals");
    const test_support::TracedRun r = test_support::run_program_traced(program(), dir.path(), traced_args, out, removal, n);
    ASSERT_TRUE(r.traced && r.killed) << file_bytes(out);
    fs::remove(out);
    const test_support::ProgramRun meets = run_other();
    if (meets.status != 0) {
      ++refused;
      EXPECT_NE(meets.out.find("(E-A file an earlier run kept is in the way)"), std::string::npos) << meets.out;
      EXPECT_NE(meets.out.find(" %% The run cannot write the file 'sub/base_upd.har':"), std::string::npos) << meets.out;
    }
    const test_support::ProgramRun next = run(first);
    ASSERT_EQ(next.status, 0) << next.out;
    const test_support::ProgramRun after = run_other();
    ASSERT_EQ(after.status, 0) << after.out;
    for (const std::string& folder : {dir.path(), dir.file("sub")})
      for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        EXPECT_FALSE(name.ends_with(".old") || name.ends_with(".settling") || name.ends_with(".tmp") ||
                     name.ends_with(".lck"))
            << folder << "/" << name;
      }
    if (HasFailure()) return;
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
