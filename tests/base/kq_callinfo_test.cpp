// The call-information stack: trace-level parsing, recording of call edges, trace lines, the
// mismatch report, and the timing summary and call-graph lines built from what was recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_callinfo_record.hpp"
#include "base/output/kq_timing.hpp"
#include "base/core/process.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using test_support::RunCapture;
using namespace kq_callinfo;

class CallInfo : public RunCapture {
 protected:
  void TearDown() override {
    process::set_arguments({});
    RunCapture::TearDown();
  }
  void init_with(std::vector<std::string> words) {
    process::set_arguments(std::move(words));
    init_callinfo(0.05f, false, 55);
  }
  static std::int32_t id_of(std::string_view name) {
    return kq_dict_str_int::dict_str_int_get(cinfo_ref().routine_id_dict, m_str::str(name), 0);
  }
  // The status of print_time_summary run in the folder, with the lines of the call graph reaching its
  // file (not the capture).
  static int summary_in(const std::string& folder) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    kq_output::set_unit_line_writer(nullptr);
    const int status = status_of([] { print_time_summary(); });
    kq_output::set_unit_line_writer(&test_support::capture_unit_line);
    std::filesystem::current_path(previous);
    return status;
  }
  static std::vector<std::int32_t> edge(std::int32_t callee, std::int32_t caller) {
    const std::int32_t key[2] = {callee, caller};
    return kq_dict_ivec_ivec::dict_ivec_ivec_get(cinfo_ref().accum_info, key, -1);
  }
};

TEST_F(CallInfo, TraceLevelParsing) {
  struct Case {
    std::vector<std::string> words;
    int status;  // -1: accepted
    bool trace;
    int level;
  };
  const Case cases[] = {
      {{}, -1, false, 0},
      {{"-cmf", "x.cmf"}, -1, false, 0},
      {{"--trace=0"}, -1, true, 0},
      {{"--trace=2"}, -1, true, 2},
      {{"--trace=1", "--trace=3"}, -1, true, 3},
      {{"--trace= 4"}, -1, true, 4},
      {{"--trace"}, 1, true, 0},
      {{"--trace:2"}, 1, true, 0},
      {{"--trace="}, 1, true, 0},
      {{"--trace=abc"}, 1, true, 0},
      {{"--trace=1x"}, 1, true, 0},
  };
  for (const auto& c : cases) {
    test_support::fresh_run_state();
    cap.err.clear();
    const int status = status_of([&] { init_with(c.words); });
    EXPECT_EQ(status, c.status) << (c.words.empty() ? "" : c.words[0]);
    if (status == -1) {
      EXPECT_EQ(cinfo_ref().trace, c.trace);
      EXPECT_EQ(cinfo_ref().info_limit, c.level);
    } else {
      EXPECT_EQ(cap.err.rfind("STOP cmd has to be --trace=info_level", 0), 0u) << cap.err;
    }
  }
}

TEST_F(CallInfo, WithoutTraceNothingIsRecorded) {
  init_with({});
  {
    Frame a("MAIN");
    Frame b("KQSUF");
    EXPECT_EQ(depth(), 2);
  }
  EXPECT_EQ(depth(), 0);
  EXPECT_EQ(cinfo_ref().routine_id_dict.dict_size, 0);
  EXPECT_EQ(cinfo_ref().accum_info.dict_size, 0);
  EXPECT_TRUE(cap.out.empty());
}

TEST_F(CallInfo, RecordsEdgesAndSkipsDeeperLevels) {
  init_with({"--trace=1"});
  {
    Frame main("MAIN");
    {
      Frame deep("DEEPER", 2);  // above the level: not registered
      Frame leaf("kqsuf");
      Frame inner("KQSUF");  // differs only in case: the same id
    }
    Frame leaf("KQSUF");
  }
  EXPECT_EQ(id_of("MAIN"), 1);
  EXPECT_EQ(id_of("KQSUF"), 2);
  EXPECT_EQ(id_of("DEEPER"), 0);
  EXPECT_EQ(edge(1, 1), (std::vector<std::int32_t>{1, edge(1, 1)[1], edge(1, 1)[2], edge(1, 1)[3]}));
  EXPECT_EQ(edge(2, 1)[0], 2);  // kqsuf under DEEPER counts MAIN as its caller
  EXPECT_EQ(edge(2, 2)[0], 1);  // KQSUF under kqsuf
  EXPECT_EQ(cinfo_ref().timestack.list_size, 0);
}

TEST_F(CallInfo, LongNamesAreNotFoundAsCallers) {
  init_with({"--trace=1"});
  const std::string longname(40, 'L');
  {
    Frame main("MAIN");
    Frame l(longname);
    Frame leaf("LEAF");
  }
  EXPECT_EQ(id_of(longname), 2);
  EXPECT_EQ(edge(3, 1)[0], 1);  // LEAF's caller is MAIN: the 32-character cut of the long name is unknown
}

TEST_F(CallInfo, TraceLinesStopAtTheDepthLimit) {
  process::set_arguments({"--trace=1"});
  init_callinfo(0.05f, false, 2);
  {
    Frame a("A");
    Frame b("KQSUF");
    Frame c("C");
  }
  const std::regex pop(R"( 2 <<<<<<KQSUF Time: \S+/\S+\n)");
  EXPECT_NE(cap.out.find(" 1 >>>A\n 2 >>>>>>KQSUF\n"), std::string::npos) << cap.out;
  EXPECT_EQ(cap.out.find("C"), std::string::npos);
  EXPECT_TRUE(std::regex_search(cap.out, pop)) << cap.out;
}

TEST_F(CallInfo, MismatchedPopEndsWithStatusOne) {
  init_with({});
  const std::string name = "PUSHED";
  callinfo_push(name);
  const std::string other = "POPPED";
  EXPECT_EQ(status_of([&] { callinfo_pop(other); }), 1);
  EXPECT_TRUE(has_line(" ERROR:Something went wrong with the callinfo counting:"));
  EXPECT_TRUE(has_line(" CALLSTACK INFORMATION:"));
  EXPECT_TRUE(has_line(" \tPUSHED"));
}

// A frame checks its top when it ends normally, untimed or timed; while an exception unwinds it is
// popped quietly, and a timed one gives back its time-stack entries.
TEST_F(CallInfo, FramesCheckTheirTopAndUnwindQuietly) {
  for (const bool timed : {false, true}) {
    init_with(timed ? std::vector<std::string>{"--trace=1"} : std::vector<std::string>{});
    const std::string stray = "STRAY";
    {
      Frame a("A");
      { Frame b("B"); }
      EXPECT_EQ(depth(), 1);
    }
    EXPECT_EQ(depth(), 0);
    // A name pushed and not popped: the frame's own pop finds it on top and ends the run.
    EXPECT_EQ(status_of([&] {
                Frame a("A");
                callinfo_push(stray);
              }),
              1)
        << timed;
    EXPECT_TRUE(has_line(" ERROR:Something went wrong with the callinfo counting:")) << timed;
    EXPECT_TRUE(has_line(" \tSTRAY")) << timed;
    reset_for_tests();
    init_with(timed ? std::vector<std::string>{"--trace=1"} : std::vector<std::string>{});
    cap.terminal.clear();
    // The same while an exception unwinds: no report, the top popped.
    try {
      Frame a("A");
      Frame b("B");
      callinfo_push(stray);
      throw std::runtime_error("unwinding");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(has_line(" ERROR:Something went wrong with the callinfo counting:")) << timed;
    EXPECT_EQ(depth(), 1) << timed;  // STRAY and B popped, A's frame left by the stray push
    EXPECT_EQ(cinfo_ref().timestack.list_size, timed ? 1 : 0) << timed;  // one entry a frame left
    reset_for_tests();
  }
}

// A leaf routine's frame is on the stack only when the run times it, and then recorded as a Frame.
TEST_F(CallInfo, LeafFramesArePushedOnlyWhenTimed) {
  for (const char* level : {"", "--trace=0", "--trace=1"}) {
    const bool timed = std::string_view(level) == "--trace=1";
    init_with(*level ? std::vector<std::string>{level} : std::vector<std::string>{});
    {
      Frame a("MAIN");
      LeafFrame b("KQGNW3");
      EXPECT_EQ(depth(), timed ? 2 : 1) << level;
    }
    EXPECT_EQ(depth(), 0) << level;
    EXPECT_EQ(id_of("KQGNW3") != 0, timed) << level;
    if (timed) {
      EXPECT_EQ(edge(id_of("KQGNW3"), id_of("MAIN"))[0], 1);
    }
    reset_for_tests();
  }
}

TEST_F(CallInfo, PrintCallstackAddsTheCallerWhenNotOnTop) {
  Frame a("MAIN");
  Frame b("KQSUF");
  print_callstack("KQSUF");
  print_callstack("OTHER");
  const std::vector<std::string> want{" CALLSTACK INFORMATION:", "  ", " \tMAIN", " \tKQSUF", " CALLSTACK INFORMATION:",
                                      "  ", " \tMAIN", " \tKQSUF", " \tOTHER"};
  EXPECT_EQ(cap.terminal, want);
}

TEST_F(CallInfo, DeepStacksDoNotWriteOutsideTheStack) {
  init_with({});
  for (int k = 0; k < max_frames + 5; ++k) callinfo_push("X");
  EXPECT_EQ(depth(), max_frames);
  for (int k = 0; k < max_frames + 5; ++k) callinfo_pop("X");
  EXPECT_EQ(depth(), 0);
}

TEST_F(CallInfo, TimingSummaryAndCallGraphFollowTheEdges) {
  init_with({"--trace=1"});
  {
    Frame main("MAIN");
    for (int k = 0; k < 3; ++k) Frame a("ALPHA");
    Frame b("BETA");
    Frame a("ALPHA");
  }
  const std::vector<std::string> graph = callgraph_lines();
  ASSERT_GE(graph.size(), 8u);
  EXPECT_EQ(graph[0], "events:Walltime");
  EXPECT_EQ(graph[1].rfind("summary:", 0), 0u);
  EXPECT_EQ(graph[2], "fn=(1) MAIN");
  EXPECT_EQ(graph[4], "fn=(2) ALPHA");
  EXPECT_EQ(graph[6], "fn=(3) BETA");
  // Edges other than the bottom routine's own: ALPHA under MAIN (3 calls), BETA under MAIN, ALPHA under BETA.
  std::vector<std::string> calls;
  for (std::size_t k = 8; k < graph.size(); k += 4) calls.push_back(graph[k] + graph[k + 1] + graph[k + 2]);
  std::sort(calls.begin(), calls.end());
  const std::vector<std::string> want{"fn=(1)cfn=(2)calls=3 1", "fn=(1)cfn=(3)calls=1 1", "fn=(3)cfn=(2)calls=1 1"};
  EXPECT_EQ(calls, want);

  // The call graph is written to its file in the working directory (a scratch one here, so that the test
  // leaves nothing behind); the capture takes the file's lines.
  const ScratchDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  print_time_summary();
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::exists(dir.file(callgraph_name)));
  EXPECT_EQ(test_support::captured_unit_lines[callgraph_unit], graph);
  std::string banner(" ");
  banner.append(30, '=').append("         TIMING INFORMATION         ").append(30, '=');
  EXPECT_TRUE(has_line(banner));
  EXPECT_TRUE(has_line("         SUBROUTINE NAME        | # of calls | Total Time | Self Time  |  Average   |   Max"));
  // ALPHA's row sums both callers: 4 calls.
  bool alpha_row = false;
  for (const auto& l : cap.terminal) alpha_row = alpha_row || l.rfind(std::string(" ALPHA").append(26, ' ').append("|           4|"), 0) == 0;
  // With the leading routines above the limit ALPHA may be cut off only when it took under 5 % of the time.
  if (cinfo_ref().accum_info.dict_size > 0 && graph[1] == "summary:0") {
    EXPECT_TRUE(alpha_row);
  }
}

TEST_F(CallInfo, ACallGraphFileThatCannotBeMadeEndsTheRun) {
  init_with({"--trace=1"});
  { Frame main("MAIN"); }
  fio::testing::fail_operations(fio::testing::Op::open, 1, 1, EACCES);
  const int status = status_of([] { print_time_summary(); });
  fio::testing::fail_operations(fio::testing::Op::open, 0);
  EXPECT_EQ(status, 1);
  EXPECT_NE(cap.err.find("Permission denied"), std::string::npos) << cap.err;
}

// The names in a folder, sorted.
std::vector<std::string> folder_names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A device that fills as the call graph is written leaves the earlier file whole and no other file,
// and the refusal is reported naming the file: by the program's write failure handler where one is in
// use, else by one E- line and status 1. The file was written in place: the earlier one was lost, and
// without a handler the run ended as a success.
TEST_F(CallInfo, ACallGraphThatCannotBeWrittenLeavesTheEarlierFile) {
  static std::vector<std::pair<std::string, int>> refused;
  const fio::WriteFailureHandler record = [](const std::string& name, int error, bool) { refused.emplace_back(name, error); };
  const ScratchDir dir;
  for (const bool handler : {false, true}) {
    SCOPED_TRACE(handler ? "a write failure handler" : "no handler");
    init_with({"--trace=1"});
    { Frame main("MAIN"); }
    make_file(dir.file(callgraph_name), "the earlier call graph\n");
    refused.clear();
    cap.err.clear();
    fio::set_write_failure_handler(handler ? record : nullptr);
    fio::testing::fail_writes_after(0, ENOSPC);
    const int status = summary_in(dir.path());
    fio::testing::fail_writes_after(-1);
    fio::set_write_failure_handler(nullptr);
    EXPECT_EQ(file_bytes(dir.file(callgraph_name)), "the earlier call graph\n");
    EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{callgraph_name});
    if (handler) {
      EXPECT_EQ(status, -1) << cap.err;
      EXPECT_EQ(refused, (std::vector<std::pair<std::string, int>>{{callgraph_name, ENOSPC}}));
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(cap.err, "E-Unable to write the call-graph file 'test.callgraph': No space left on device\n");
    }
    reset_for_tests();
  }
}

// The call graph replaces an earlier one; a name that is a symbolic link is written through it, as
// a write in place would.
TEST_F(CallInfo, TheCallGraphReplacesTheEarlierFileThroughALink) {
  init_with({"--trace=1"});
  { Frame main("MAIN"); Frame a("ALPHA"); }
  const std::vector<std::string> graph = callgraph_lines();
  const ScratchDir dir;
  std::filesystem::create_directory(dir.file("kept"));
  make_file(dir.file("kept/graph"), "the earlier call graph\n");
  std::filesystem::create_symlink("kept/graph", dir.file(callgraph_name));
  EXPECT_EQ(summary_in(dir.path()), -1);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file(callgraph_name)));
  std::string want;
  for (const std::string& line : graph) want += line + "\n";
  EXPECT_EQ(file_bytes(dir.file("kept/graph")), want);
  EXPECT_EQ(folder_names(dir.file("kept")), std::vector<std::string>{"graph"});
}

TEST_F(CallInfo, NoTimingWithoutTrace) {
  init_with({});
  { Frame a("MAIN"); }
  print_time_summary();
  EXPECT_TRUE(cap.terminal.empty());
  EXPECT_TRUE(callgraph_lines().empty());
}

}  // namespace

namespace {
TEST(CallInfoText, SecondsAreGivenWithThreeDecimals) {
  EXPECT_EQ(kq_callinfo::seconds_text(0.016f), "0.016");
  EXPECT_EQ(kq_callinfo::seconds_text(0.0f), "0.000");
  EXPECT_EQ(kq_callinfo::seconds_text(12.5f), "12.500");
}
}  // namespace
