// The end of the run (closing lines, warning summary, exit status) and fatal errors through RunEnd.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/termination.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/shared_routines.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/shared_state.hpp"
#include "base/run/xqdebg.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using test_support::RunCapture;

class Termination : public RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    termination::kqwrn("st", 0);  // start-up's "general" at 0
  }
  // The terminal lines from the first that equals from on.
  std::vector<std::string> lines_from(std::string_view from) const {
    std::vector<std::string> out;
    bool on = false;
    for (const auto& l : cap.terminal) {
      on = on || l == from;
      if (on) out.push_back(l);
    }
    return out;
  }
};

TEST_F(Termination, CleanEndHasTheClosingLinesAndStatusZero) {
  EXPECT_EQ(status_of([] { termination::kqstop(""); }), 0);
  const auto tail = lines_from("  (The program has completed without error.)");
  ASSERT_GE(tail.size(), 3u);
  EXPECT_EQ(tail[1], "  (The program has completed without warnings.)");
  EXPECT_EQ(tail[2], "  ");
  EXPECT_EQ(cap.terminal.back().rfind("  Total elapsed time is:", 0), 0u) << cap.terminal.back();
}

struct WarningCase {
  std::vector<std::pair<const char*, int>> warnings;
  std::vector<std::string> expected;  // the summary lines after the closing line
};

TEST_F(Termination, WarningSummaryNamesEachCategoryWithACount) {
  const WarningCase cases[] = {
      {{{"accuracy", 1}},
       {"  (There was 1 accuracy warning.)", "  (If you have a LOG file, search for '%%W' to see them.)"}},
      {{{"general", 2}, {"input", 3}},
       {"  (There were 2 general warnings.)", "  (There were 3 input warnings.)",
        "  (If you have a LOG file, search for '%%W' to see them.)"}},
  };
  for (const auto& c : cases) {
    test_support::fresh_run_state();
    cap.terminal.clear();
    termination::kqwrn("st", 0);
    for (const auto& [category, n] : c.warnings) termination::kqwrn("in", n, std::string_view(category));
    EXPECT_EQ(status_of([] { termination::kqstop(""); }), 0);
    auto tail = lines_from("  (The program has completed without error.)");
    ASSERT_GE(tail.size(), c.expected.size() + 1);
    // Categories come in the dictionary's bucket order; compare as sets of lines.
    std::vector<std::string> got(tail.begin() + 1, tail.begin() + 1 + static_cast<long>(c.expected.size()));
    std::vector<std::string> want = c.expected;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
}

TEST_F(Termination, ArithmeticProblemsInWarningModeEndWithTheLastWarning) {
  kqbas1_variables::arithmeticproblemfatal = false;
  kqbas1_variables::numberarithmeticproblemsfound = 25;
  EXPECT_EQ(status_of([] { termination::kqstop(""); }), 0);
  EXPECT_TRUE(has_line("  %%WARNING. There have been 25 arithmetic problems."));
  EXPECT_TRUE(has_line("  Search for \"arithmetic problem\" in your LOG file"));
  EXPECT_TRUE(has_line("   to see the first 20 of these."));
  EXPECT_TRUE(has_line("  (There was 1 general warning.)"));
  EXPECT_TRUE(has_line("  (The last was:"));
  EXPECT_TRUE(has_line("   'Have been arithmetic problems')"));
}

TEST_F(Termination, ExitStatusFollowsTheFinalMessage) {
  struct Case {
    const char* errmes;
    bool internal;
    int status;
    const char* closing;
  };
  const Case cases[] = {
      {"", false, 0, "  (The program has completed without error.)"},
      {"W-Something", false, 0, "  (The program has completed without error.)"},
      {"E-Bad value", false, 1, "  (The program terminated with an error.)"},
      {"E2-Servant failed", false, 2, "  (The program terminated with an error.)"},
      {"", true, 4, "  (The program has completed without error.)"},
      {"E2-x", true, 4, "  (The program terminated with an error.)"},
  };
  for (const auto& c : cases) {
    test_support::fresh_run_state();
    cap.terminal.clear();
    kqbas1_variables::kqinternalerroroccurred = c.internal;
    EXPECT_EQ(status_of([&] { termination::kqstop(c.errmes); }), c.status) << c.errmes;
    EXPECT_TRUE(has_line(c.closing)) << c.errmes;
  }
}

TEST_F(Termination, UnknownWarningActionStopsNonZero) {
  EXPECT_EQ(status_of([] { termination::kqwrn("add", 1); }), 4);
  EXPECT_TRUE(has_line(" Unknown argumnet in KQWRN for action: add"));
}

TEST_F(Termination, UserErrorShowsTheRoutineAndTheText) {
  EXPECT_EQ(status_of([] { termination::error_stop("KQSUF", "Bad codeword", termination::user_err_id); }), 1);
  EXPECT_TRUE(has_line(" (ERROR RETURN FROM ROUTINE:KQSUF)"));
  EXPECT_TRUE(has_line(" (E-Bad codeword)"));
  EXPECT_TRUE(has_line("  (The program terminated with an error.)"));
  bool stopping = false;
  kqistp(stopping);
  EXPECT_TRUE(stopping);
}

TEST_F(Termination, WorkingTextKeepsAnEAndAdjustsOthers) {
  EXPECT_EQ(status_of([] { termination::error_stop("R", "E-Bad value", 0); }), 1);
  EXPECT_TRUE(has_line(" (E-Bad value)"));
  cap.terminal.clear();
  EXPECT_EQ(status_of([] { termination::error_stop("R", "   no file", 0); }), 1);
  EXPECT_TRUE(has_line(" (E-no file)"));
}

TEST_F(Termination, WriteErrorReplacesTheText) {
  EXPECT_EQ(status_of([] { termination::error_stop("WR", "anything", termination::write_err_id, 28, 60); }), 1);
  EXPECT_TRUE(has_line(" (E-WRITE ERROR)"));
}

TEST_F(Termination, InternalErrorPrintsTheBannerAndEndsWithFour) {
  EXPECT_EQ(status_of([] { termination::error_stop("LIB", "E-Misuse", termination::prog_err_id); }), 4);
  EXPECT_TRUE(has_line("   A fatal error has occurred while running this program."));
  EXPECT_TRUE(has_line("   " + std::string(56, '%')));
  EXPECT_TRUE(kqbas1_variables::kqinternalerroroccurred);
}

TEST_F(Termination, BadInputReturnsWhileThePromptMayRepeat) {
  kqrun::kqrcon(1) = 'r';
  EXPECT_EQ(status_of([] { termination::error_stop("ASK", "E-Bad answer", termination::inp_non_recov_err_id); }), -1);
  EXPECT_TRUE(cap.terminal.empty());
  kqrun::kqrcon(1) = 'n';
  EXPECT_EQ(status_of([] { termination::error_stop("ASK", "E-Bad answer", termination::inp_non_recov_err_id); }), 1);
  EXPECT_TRUE(has_line(" (E-Unexpected input in non-recovery mode)"));
}

TEST_F(Termination, SurvivableSpecialHandlings) {
  termination_types::activate_error_handling("xqvqen1clos");
  EXPECT_EQ(status_of([] { termination::error_stop("ANY", "E-Whatever", termination::user_err_id); }), -1);
  EXPECT_TRUE(has_line("  %% Since you have \"simulation = closure-only ;\" in your Command file,"));
  termination_types::deactivate_error_handling("xqvqen1clos");

  termination_types::activate_error_handling("xqvqeqb1_sing");
  cap.terminal.clear();
  EXPECT_EQ(status_of([] { termination::error_stop("LU", "E-Singular LHS matrix", termination::user_err_id); }), -1);
  EXPECT_TRUE(has_line(" (ERROR RETURN FROM ROUTINE:XQSIM)"));
  EXPECT_EQ(status_of([] { termination::error_stop("LU", "E-Other problem", termination::user_err_id); }), 1);
  termination_types::deactivate_error_handling("xqvqeqb1_sing");

  // Around the arithmetic-error report's search for the failing sub-expression every stop, even
  // an internal one, is shown and returns.
  termination_types::activate_error_handling("xqierjqrwov2");
  cap.terminal.clear();
  EXPECT_EQ(status_of([] { termination::error_stop("JQRWOB", "E-Unexpected value types", termination::prog_err_id); }),
            -1);
  EXPECT_TRUE(has_line(" (ERROR RETURN FROM ROUTINE:JQRWOB)"));
  EXPECT_TRUE(has_line(" (E-Unexpected value types)"));
  termination_types::deactivate_error_handling("xqierjqrwov2");
  EXPECT_EQ(status_of([] { termination::error_stop("JQRWOB", "E-Unexpected value types", termination::prog_err_id); }),
            4);
}

// A stop that cannot return ends the run where error_stop would return: a prompt that may repeat
// keeps the caller's text, and an internal error under a special handling still prints the banner
// and ends with 4.
TEST_F(Termination, AFinalStopEndsWhereErrorStopWouldReturn) {
  kqrun::kqrcon(1) = 'r';
  EXPECT_EQ(status_of([] { termination::final_error_stop("ASK", "E-Bad answer", termination::inp_non_recov_err_id); }),
            1);
  EXPECT_TRUE(has_line(" (E-Bad answer)"));
  EXPECT_FALSE(has_line(" (E-Unexpected input in non-recovery mode)"));
  kqrun::kqrcon(1) = 'n';

  termination_types::activate_error_handling("xqvqen1clos");
  cap.terminal.clear();
  EXPECT_EQ(status_of([] { termination::final_error_stop("LIB", "E-Misuse", termination::prog_err_id); }), 4);
  EXPECT_TRUE(has_line("  %% Since you have \"simulation = closure-only ;\" in your Command file,"));
  EXPECT_TRUE(has_line("   A fatal error has occurred while running this program."));
  EXPECT_TRUE(has_line(" (ERROR RETURN FROM ROUTINE:LIB)"));
  termination_types::deactivate_error_handling("xqvqen1clos");
}

// Records every close asked for by the end of the run.
std::vector<std::pair<int, std::string>> closes;
bool every_unit_open(std::int32_t) { return true; }
void record_close(std::int32_t unit, std::string_view status, ErrorText&) {
  closes.emplace_back(unit, std::string(status));
  termination_types::delete_file_handle(unit);
}

TEST_F(Termination, ServantFinishedFileHoldsOneLineAndAFailedWriteIsAnError) {
  for (const bool fail_write : {false, true}) {
    ScratchDir dir;
    const std::string path = dir.file("run.fin");
    mslave::isslave = true;
    mslave::thisslavefinishedfile = path;
    cap.terminal.clear();
    // The opener's own write comes first; the second is the line "Finished".
    if (fail_write) fio::testing::fail_operations(fio::testing::Op::write, 2);
    const int status = status_of([] { termination::kqstop(""); });
    fio::testing::fail_operations(fio::testing::Op::write, 0);
    mslave::isslave = false;
    if (fail_write) {
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(has_line(" (ERROR RETURN FROM ROUTINE:WriteSlaveFinishFile)"));
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(file_bytes(path), "Finished\n");
    }
  }
}

// The report file takes its last lines once the results are settled: a result whose sync fails (the
// Solution file, or the LOG, which is synced after its last lines) makes the report's status an error,
// with the line that names the file, as the exit status is.
TEST_F(Termination, AFailedSyncOfAResultIsTheReportFilesStatus) {
  for (const bool log : {false, true}) {
    SCOPED_TRACE(log ? "the LOG" : "the Solution file");
    ScratchDir dir;
    const std::string result = dir.file(log ? "run.log" : "run.sl4");
    cap.terminal.clear();
    test_support::captured_unit_lines.clear();
    fio::testing::reset();
    fio::set_result_staging(true);
    fio::stage_result(result);
    if (log) fio::mark_log(result, "This KESTRAL log file was created ");
    fio::OpenSpec spec;
    spec.status = fio::Status::replace;
    spec.access = fio::Access::sequential;
    spec.form = fio::Form::formatted;
    std::string msg;
    ErrorText e;
    std::int32_t unit = 0, report = 0;
    kqunit("new", unit, e);
    spec.file = result;
    ASSERT_EQ(fio::open(unit, spec, &msg), 0) << msg;
    ASSERT_EQ(fio::write_line(unit, "results"), 0);
    if (log) {
      kqslog(true, unit, "b", e);
    } else {
      ASSERT_EQ(fio::close(unit), 0);
    }
    kqunit("new", report, e);
    spec.file = dir.file("run.rpt");
    ASSERT_EQ(fio::open(report, spec, &msg), 0) << msg;
    kqsrpt(true, report, e);
    termination_types::add_file_handle(report, "created", "keep", "run.rpt");  // kept only after its last lines
    fio::testing::fail_operations(fio::testing::Op::sync, 1);
    const int status = status_of([] { termination::kqstop(""); });
    EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::sync), 1);
    std::string lines;  // the report file's (the unit's lines are captured)
    for (const std::string& l : test_support::captured_unit_lines[report]) lines += l + "\n";
    kqsrpt(false, 0, e);
    kqslog(false, 0, "n", e);
    fio::set_result_staging(false);
    fio::testing::reset();
    std::string shown;
    for (const auto& l : cap.terminal) shown += l + "\n";
    EXPECT_EQ(status, 1) << shown;
    EXPECT_NE(lines.find("Status = error\nError = E-Error writing file '" + result + "': " + std::strerror(EIO)),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("Status = ok"), std::string::npos) << lines;
    EXPECT_FALSE(std::filesystem::exists(result));
    // The last closing line agrees with the status, also after a LOG that fails once the run said success.
    std::string closing;
    for (const auto& l : cap.terminal)
      if (l == "  (The program terminated with an error.)" || l == "  (The program has completed without error.)") closing = l;
    EXPECT_EQ(closing, "  (The program terminated with an error.)") << shown;
    EXPECT_LT(shown.find("E-Error writing file '" + result + "'"), shown.rfind(closing)) << shown;
  }
}

// A LOG written in place in a file of its own, not under a name of its own, whose data the system
// refused: the temporary LOG of start-up goes, with the cut part of the run's lines it holds. A
// servant's LOG, written in place too, stays with the lines it took, for its master to copy into its
// own (it went, and the master's copy stopped on a missing file); so does the temporary LOG when the
// run keeps its work files (debug option 124).
TEST_F(Termination, ALogWrittenInPlaceWhoseDataWasRefused) {
  struct Case {
    const char* what;
    bool servant;
    bool keep_work_files;
    bool stays;
  };
  const Case cases[] = {
      {"the temporary LOG", false, false, false},
      {"a servant's LOG", true, false, true},
      {"the temporary LOG, work files kept", false, true, true},
  };
  kq_output::set_unit_line_writer(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string log = dir.file("kqxx1.log");
    fio::OpenSpec spec;
    spec.status = fio::Status::replace;
    spec.access = fio::Access::sequential;
    spec.form = fio::Form::formatted;
    spec.file = log;
    std::string msg;
    ErrorText e;
    std::int32_t unit = 0;
    kqunit("new", unit, e);
    ASSERT_EQ(fio::open(unit, spec, &msg), 0) << msg;
    ASSERT_EQ(fio::write_line(unit, "the first line"), 0);
    fio::flush_all();
    kqslog(true, unit, "b", e);
    mslave::isslave = c.servant;
    mslave::thisslavefinishedfile = dir.file("servant.fin");
    xqdebg::debg[124] = c.keep_work_files ? 1 : 0;
    fio::testing::fail_writes_after(0, ENOSPC, "kqxx1.log");
    fio::write_line(unit, "a line the system refuses");
    fio::flush_all();
    const int status = status_of([] { termination::error_stop("R", "E-Failed", termination::user_err_id); });
    fio::testing::reset();
    mslave::isslave = false;
    mslave::thisslavefinishedfile = "";
    xqdebg::debg[124] = 0;
    kqslog(false, 0, "n", e);
    fio::close(unit);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::filesystem::exists(log), c.stays);
    if (!c.stays) continue;
    std::ifstream in(log);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "the first line");
  }
}

class TerminationFiles : public Termination {
 protected:
  void SetUp() override {
    Termination::SetUp();
    closes.clear();
    termination::set_file_closer({&every_unit_open, &record_close});
    termination_types::add_file_handle(60, "created", "keep", "input.har");
    termination_types::add_file_handle(61, "created", "keep", "result.sl4", /*new_output=*/true);
    termination_types::add_file_handle(62, "AXS split", "delete", "split.axs");
  }
};

TEST_F(TerminationFiles, FatalErrorDeletesUnfinishedNewOutputAndKeepsInput) {
  EXPECT_EQ(status_of([] { termination::error_stop("R", "E-Failed", termination::user_err_id); }), 1);
  const std::vector<std::pair<int, std::string>> want{{60, "keep"}, {61, "delete"}, {62, "delete"}};
  EXPECT_EQ(closes, want);
  EXPECT_EQ(termination_types::ft_start, nullptr);
}

// A new output file the run has completed is kept by its action; the work files still on disk go
// at a fatal end (open or closed) and stay at a normal one.
TEST_F(TerminationFiles, FatalErrorKeepsCompletedOutputAndDeletesWorkFiles) {
  ScratchDir scratch;
  const std::string work = scratch.file("run.cdk"), gone = scratch.file("run.pwk");
  for (bool fatal : {true, false}) {
    SCOPED_TRACE(fatal);
    closes.clear();
    termination_types::reset_for_tests();
    termination_types::add_file_handle(61, "created", "keep", "result.sl4", /*new_output=*/true);
    termination_types::mark_complete(61);
    std::ofstream(work) << "work";
    termination_types::register_work_file(work);
    termination_types::register_work_file(gone);  // registered, never made
    const int status = status_of([&] {
      if (fatal) termination::error_stop("R", "E-Failed", termination::user_err_id);
      termination::kqstop("");
    });
    EXPECT_EQ(status, fatal ? 1 : 0);
    EXPECT_EQ(closes, (std::vector<std::pair<int, std::string>>{{61, "keep"}}));
    EXPECT_EQ(std::filesystem::exists(work), !fatal);
  }
}

// A work file's name that leads to a pipe or a device (/dev/full named as an updated data file) was
// written in place: a fatal end leaves the node there.
TEST_F(TerminationFiles, FatalErrorLeavesAPipeOrDeviceNamedAsAWorkFile) {
  ScratchDir scratch;
  const std::string pipe = scratch.file("updated.har"), work = scratch.file("run.cdk");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::ofstream(work) << "work";
  termination_types::register_work_file(pipe);
  termination_types::register_work_file(work);
  EXPECT_EQ(status_of([] { termination::error_stop("R", "E-Failed", termination::user_err_id); }), 1);
  struct stat sb {};
  ASSERT_EQ(::lstat(pipe.c_str(), &sb), 0);
  EXPECT_TRUE(S_ISFIFO(sb.st_mode));
  EXPECT_FALSE(std::filesystem::exists(work));
}

TEST_F(TerminationFiles, NormalEndKeepsEveryRegisteredFile) {
  EXPECT_EQ(status_of([] { termination::kqstop(""); }), 0);
  const std::vector<std::pair<int, std::string>> want{{60, "keep"}, {61, "keep"}, {62, "keep"}};
  EXPECT_EQ(closes, want);
}

TEST_F(TerminationFiles, FileLinesAreListedOnlyWhenAsked) {
  termination::print_file_mess = true;
  EXPECT_EQ(status_of([] { termination::error_stop("R", "E-Failed", 0); }), 1);
  EXPECT_TRUE(has_line(" Retained created file input.har"));
  EXPECT_TRUE(has_line(" Deleted created file result.sl4"));
  EXPECT_TRUE(has_line(" CALLSTACK INFORMATION:"));
}

}  // namespace

TEST(KqstopIntegerOverflow, PendingOverflowEndsWithError) {
  test_support::fresh_run_state();
  console::CapturingConsole cap;
  console::ScopedConsole use(cap);
  kqbas1_variables::intarithproblem = true;
  int status = -1;
  try {
    termination::kqstop("");
  } catch (const RunEnd& e) {
    status = e.status;
  }
  kqbas1_variables::intarithproblem = false;
  EXPECT_EQ(status, 1);
  EXPECT_NE(cap.out.find(" integer overflow\n"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find(" (The program terminated with an error.)"), std::string::npos);
}

TEST(KqstopReentry, AFailureWhileSettlingFilesEndsTheRun) {
  test_support::fresh_run_state();
  console::CapturingConsole cap;
  console::ScopedConsole use(cap);
  // A file to delete on success, registered on a unit that the unit table never handed out:
  // closing it fails inside kqstop, whose error path comes back into kqstop.
  ErrorText e;
  bool dfro = true;
  std::int32_t unit = 999;
  FixedText<512> name("nothing.txt");
  kqdfro("so", dfro, unit, std::span<char>(name.data(), name.size()), e);
  int status = -1;
  try {
    termination::kqstop("");
  } catch (const RunEnd& end) {
    status = end.status;
  }
  EXPECT_NE(status, 0);
  EXPECT_NE(cap.out.find(" (The program terminated with an error.)"), std::string::npos) << cap.out;
}

// A close that fails at the end of the run (a temporary copy's with delete, a registered file's with
// keep) leaves "E-Error closing unit" as the final message: the closing line and the status say the
// run failed, and the closes of the other files still take place.
std::int32_t failing_unit = 0;
void fail_one_close(std::int32_t unit, std::string_view status, ErrorText& e) {
  closes.emplace_back(unit, std::string(status));
  if (unit == failing_unit && !is_error(e)) {
    e = "E-Error closing unit";
    return;
  }
  termination_types::delete_file_handle(unit);
}

TEST_F(TerminationFiles, FailedCloseAtTheEndEndsTheRunWithAnError) {
  ErrorText e;
  std::int32_t copy = 0;
  kqunit("new", copy, e);
  kquni2("tempcopy", copy, std::string_view(), e);
  ASSERT_TRUE(e.blank()) << e.trimmed();
  termination::set_file_closer({&every_unit_open, &fail_one_close});
  for (const std::int32_t failing : {copy, std::int32_t{60}}) {
    SCOPED_TRACE(failing);
    closes.clear();
    cap.terminal.clear();
    termination_types::reset_for_tests();
    termination_types::add_file_handle(60, "created", "keep", "input.har");
    termination_types::add_file_handle(61, "created", "keep", "result.sl4", /*new_output=*/true);
    termination_types::add_file_handle(62, "AXS split", "delete", "split.axs");
    termination::kqwrn("st", 0);
    failing_unit = failing;
    const int status = status_of([] { termination::kqstop(""); });
    failing_unit = 0;
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(has_line("  (The program terminated with an error.)"));
    EXPECT_FALSE(has_line("  (The program has completed without error.)"));
    for (const int u : {static_cast<int>(copy), 60, 61, 62})
      EXPECT_TRUE(std::any_of(closes.begin(), closes.end(), [u](const auto& c) { return c.first == u; })) << u;
  }
}
