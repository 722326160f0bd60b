// Per-statement memory on a data job: what stays allocated after each statement in the low-memory
// mode (a LOOP body, a coefficient listed twice, a one-element coefficient, a mapping, the stop at
// a header-array write, debug option 234), nothing outside a data job, the values written to the
// Coefficient Values file and the range test on release, and the minimum-memory round trip
// through the scratch files.
#include "runtime/services/statement_memory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/run/xqdebg.hpp"
#include "cmf/run_records.hpp"
#include "har/typed_headers.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/pass_flags.hpp"
#include "tests/runtime/writer_fixture.hpp"

namespace {

using namespace writer_test;

struct Statement {
  const char* kind;
  std::vector<std::int32_t> list;
  std::int32_t tableno = 0;
  const char* loop = "";  // "b" or "e" for a LOOP statement
};

class StatementMemory : public WriterModel {
 protected:
  void SetUp() override {
    WriterModel::SetUp();
    memory_tables();
  }
  // The model again with every table fresh (between the cases of a table).
  void fresh_model() {
    tables_reset_for_tests();
    errmes = "";
    build_sets();
    build_coefficients();
    build_variables();
    memory_tables();
  }
  static void memory_tables() {
    release_calls.assign(NCS, 0);
    runtime_hooks::xqal1c = &mark_allocated;
    runtime_hooks::xqda1c = &counted_release;
    for (std::int32_t c = 1; c <= NCS; ++c) jqxqcom1::csisallocated(c) = false;
    ErrorText e;
    jqxqcom1::jqalfl("p", 2, e);
    jqxqcom1::numfl = 2;
    jqxqcom1::flfm(1) = "h";
    jqxqcom1::flfm(2) = "t";
    jqxqcom1::jqxqalwr("p", 2, e);
    jqxqcom1::numwr = 2;
    jqxqcom1::wrfln(1) = 1;
    jqxqcom1::wrfln(2) = 2;
  }
  // Release counted per coefficient.
  static inline std::vector<int> release_calls;
  static void counted_release(std::int32_t csno, ErrorText& errmes) {
    ++release_calls[static_cast<std::size_t>(csno - 1)];
    release(csno, errmes);
  }

  // The statement tables of a program.
  static void program(const std::vector<Statement>& statements) {
    using namespace jqxqcom1;
    ErrorText e;
    allig(static_cast<std::int32_t>(statements.size()), e);
    allrig(40, e);
    numig = static_cast<std::int32_t>(statements.size());
    std::int32_t at = 1, loops = 0;
    for (std::int32_t g = 1; g <= numig; ++g) {
      const Statement& s = statements[static_cast<std::size_t>(g - 1)];
      igtp(g) = s.kind;
      doig(g) = "y";
      igpostsim(g) = "n";
      igtbn(g) = s.tableno;
      ncsrig(g) = static_cast<std::int32_t>(s.list.size());
      for (std::int32_t c : s.list) csrig(at++) = c;
      if (std::string_view(s.kind) == "lp") {
        loopigarray(++loops).igno = g;
        loopigarray(loops).beginendtype = s.loop;
      }
    }
    numloopig = loops;
  }

  // The data job: a read, formulas, a LOOP, writes to a header array file and to a text file, a
  // display.
  static std::vector<Statement> data_job() {
    return {{"rd", {Z}},
            {"fm", {X, Z, S, Z}},
            {"lp", {}, 0, "b"},
            {"fm", {Y, X, ST}},
            {"lp", {}, 0, "e"},
            {"fm", {N, Z, X, PS, Y, MAP}},
            {"wr", {X}, 1},
            {"ds", {N}},
            {"wr", {Y}, 2},
            {"fm", {S, IC, UPD, IC}}};
  }

  // The names of the allocated coefficients, in number order.
  static std::string allocated() {
    std::string names;
    for (std::int32_t c = 1; c <= NCS; ++c)
      if (jqxqcom1::csisallocated(c)) names += (names.empty() ? "" : " ") + jqxqcom1::csnam(c).trim_str();
    return names;
  }

  // Runs every statement between its two memory calls; the allocation after each.
  std::vector<std::string> run() {
    std::vector<std::string> after;
    for (std::int32_t g = 1; g <= jqxqcom1::numig; ++g) {
      xqchmembefig(g, errmes);
      xqchmemaftig(g, errmes);
      after.push_back(allocated());
    }
    return after;
  }
};

TEST_F(StatementMemory, WhatStaysAllocatedAfterEachStatement) {
  struct Case {
    const char* what;
    std::int32_t lowmem, debug234;
    std::vector<std::string> after;
  } cases[] = {
      {"low memory",
       1,
       0,
       {"Z", "X S Z", "X S Z", "X S ST Y Z", "X S ST Y Z", "X S ST MAP Y PS N", "S ST MAP Y PS N", "S ST MAP Y PS",
        "S ST MAP PS", "S ST MAP PS"}},
      {"displays and writes do not count", 1, 1,
       {"Z", "X S Z", "X S Z", "X S ST Y Z", "X S ST Y Z", "S ST MAP", "S ST MAP", "S ST MAP", "S ST MAP",
        "S ST MAP"}},
      {"not a data job", 0, 0,
       {"Z", "X S Z", "X S Z", "X S ST Y Z", "X S ST Y Z", "X S ST MAP Y PS N Z", "X S ST MAP Y PS N Z",
        "X S ST MAP Y PS N Z", "X S ST MAP Y PS N Z", "X S IC ST MAP Y UPD PS N Z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_model();
    xqbas1::datamaniplowmem = c.lowmem;
    xqdebg::debg[234] = c.debug234;
    program(data_job());
    EXPECT_EQ(run(), c.after);
    bool any_done = false;
    for (std::int32_t g = 1; g <= jqxqcom1::numig; ++g) any_done = any_done || jqxqcom1::igdone(g);
    EXPECT_EQ(any_done, c.lowmem != 0);
    // IC, listed twice in the last statement, is released once.
    EXPECT_EQ(release_calls[IC - 1], c.lowmem);
  }
  xqdebg::debg[234] = 0;
}

TEST_F(StatementMemory, AnAllocatedLeftHandSideAllocatesNothing) {
  program(data_job());
  for (std::int32_t c : {X, Z, S}) jqxqcom1::csisallocated(c) = true;
  jqxqcom1::totprecsmemnow = -7;
  xqchmembefig(2, errmes);
  EXPECT_EQ(jqxqcom1::totprecsmemnow, -7);
  xqchmembefig(4, errmes);  // Y and ST are not allocated
  EXPECT_NE(jqxqcom1::totprecsmemnow, -7);
}

// A statement's list starts after the lists before it, also when their lengths change between the
// statements run (in place, and with the tables made anew).
TEST_F(StatementMemory, AListIsFoundAfterTheListsBeforeItChange) {
  auto allocates = [&](std::int32_t g, std::vector<std::int32_t> expected) {
    for (std::int32_t c = 1; c <= NCS; ++c) jqxqcom1::csisallocated(c) = false;
    EXPECT_EQ(stops([&] { xqchmembefig(g, errmes); }), -1) << out();
    std::vector<std::int32_t> got;
    for (std::int32_t c = 1; c <= NCS; ++c)
      if (jqxqcom1::csisallocated(c)) got.push_back(c);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << "statement " << g;
  };
  program({{"fm", {X}}, {"fm", {Y}}, {"fm", {Z, S}}, {"fm", {N, PS}}});
  allocates(3, {Z, S});
  allocates(4, {N, PS});
  // Statement 2 takes one more entry: the lists after it move along.
  jqxqcom1::ncsrig(2) = 2;
  std::int32_t at = 1;
  for (std::int32_t c : {X, Y, Z, ST, N, MAP, PS}) jqxqcom1::csrig(at++) = c;
  jqxqcom1::ncsrig(3) = 2;
  jqxqcom1::ncsrig(4) = 2;
  allocates(3, {ST, N});
  allocates(4, {MAP, PS});
  allocates(2, {Y, Z});
  // The first list's length changes back: a later statement again finds its list.
  jqxqcom1::ncsrig(2) = 1;
  allocates(4, {N, MAP});
  fresh_model();
  program({{"fm", {X, Y, Z}}, {"fm", {S}}});
  allocates(2, {S});
}

TEST_F(StatementMemory, ReleaseWritesTheCoefficientValuesFileAndTestsTheRange) {
  xqbas1::datamaniplowmem = 1;
  program(data_job());
  xqslc1::slcun = open_header_file("run.cvl", true);
  xqrun1::wrcvl = true;
  run();
  close(xqslc1::slcun);
  xqrun1::wrcvl = false;
  // Z is released after the second statement, with the values it then has.
  const std::int32_t u = open_header_file("run.cvl", false);
  std::vector<float> values(10, 0.0F);
  std::int32_t nr = 0, nc = 0;
  FixedText<70> lname;
  ErrorText e;
  getrvn(u, "0010", values, 10, 1, nr, nc, std::span<char>(lname.data(), 70), e);
  EXPECT_FALSE(is_error(e)) << e.trimmed();
  EXPECT_EQ(nr * nc, 3);
  EXPECT_EQ(lname.trimmed(), "Z Label of Z");
  close(u);
  // A required range that the values miss stops the run before the release.
  fresh_model();
  program(data_job());
  jqxqcom1::csvrp(Z) = 1;
  runtime_hooks::xqpcuv = [](std::int32_t, char when, std::int32_t, std::int32_t, std::int32_t, bool, bool, float,
                             float, char, char, char, bool& rtsiok, bool&, ErrorText&) { rtsiok = when != 's'; };
  EXPECT_NE(stops([&] { run(); }), -1);
  EXPECT_NE(out().find("(E-Range test failed"), std::string::npos) << out();
  EXPECT_TRUE(jqxqcom1::csisallocated(Z));
}

TEST_F(StatementMemory, MinimumMemoryRoundTripThroughScratchFiles) {
  xqbas1::datamaniplowmem = 1;
  xqbas1::datamanipminmem = 1;
  std::filesystem::create_directory("scratch");
  xqbas1::progscratchdir = (std::filesystem::current_path() / "scratch").string();
  program({{"rd", {Z}}, {"fm", {X, Z}}, {"fm", {Y, X}}});
  for (auto& r : reals) std::fill(r.begin(), r.end(), 0.0F);
  // The read.
  xqchmembefig(1, errmes);
  reals[Z - 1] = {7, 8, 9};
  xqchmemaftig(1, errmes);
  EXPECT_FALSE(jqxqcom1::csisallocated(Z));
  EXPECT_EQ(reals[Z - 1], (std::vector<float>{0, 0, 0}));
  // The formula X = f(Z) reads Z back from its scratch file.
  xqchmembefig(2, errmes);
  EXPECT_EQ(reals[Z - 1], (std::vector<float>{7, 8, 9}));
  reals[X - 1] = {7, 8, 9, 70, 80, 90};
  xqchmemaftig(2, errmes);
  EXPECT_EQ(allocated(), "");
  // The next formula finds X as it was left.
  xqchmembefig(3, errmes);
  EXPECT_EQ(reals[X - 1], (std::vector<float>{7, 8, 9, 70, 80, 90}));
  EXPECT_EQ(allocated(), "X Y");
  // One header array file per coefficient, named after it; the header is its number.
  EXPECT_TRUE(std::filesystem::exists("scratch/Z.har"));
  EXPECT_TRUE(std::filesystem::exists("scratch/X.har"));
  const std::int32_t u = open_header_file("scratch/X.har", false);
  std::vector<float> values(10, 0.0F);
  std::int32_t nr = 0, nc = 0;
  FixedText<70> lname;
  ErrorText e;
  getrvn(u, "1", values, 10, 1, nr, nc, std::span<char>(lname.data(), 70), e);
  EXPECT_FALSE(is_error(e)) << e.trimmed();
  EXPECT_EQ(nr * nc, 6);
  EXPECT_EQ(lname.trimmed(), "X");
  close(u);
}

// Coefficients still allocated when a statement releases its list, such as one computed inside a
// LOOP or one kept for a header-array write, are saved first, so that later statements read back
// their values rather than a missing or stale file.
TEST_F(StatementMemory, MinimumMemorySavesEveryCoefficientItReleases) {
  xqbas1::datamaniplowmem = 1;
  xqbas1::datamanipminmem = 1;
  std::filesystem::create_directory("scratch");
  xqbas1::progscratchdir = (std::filesystem::current_path() / "scratch").string();
  struct Case {
    const char* what;
    std::vector<Statement> statements;
    std::int32_t computed;  // the statement that gives X its values
  } cases[] = {
      {"computed inside a LOOP",
       {{"rd", {Z}}, {"lp", {}, 0, "b"}, {"fm", {X, Z}}, {"lp", {}, 0, "e"}, {"fm", {Y, X}}, {"fm", {UPD, X}}},
       3},
      {"kept for a header-array write",
       {{"rd", {Z}}, {"fm", {X, Z}}, {"wr", {Z}, 1}, {"fm", {Y, X}}, {"fm", {UPD, X}}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_model();
    xqbas1::datamaniplowmem = 1;
    xqbas1::datamanipminmem = 1;
    std::filesystem::remove_all("scratch");
    std::filesystem::create_directory("scratch");
    program(c.statements);
    for (auto& r : reals) std::fill(r.begin(), r.end(), 0.0F);
    for (std::int32_t c2 = 1; c2 <= NCS; ++c2) jqxqcom1::csisallocated(c2) = false;
    const std::int32_t last = jqxqcom1::numig;
    EXPECT_EQ(stops([&] {
                for (std::int32_t g = 1; g < last; ++g) {
                  xqchmembefig(g, errmes);
                  if (g == 1) reals[Z - 1] = {7, 8, 9};
                  if (g == c.computed) reals[X - 1] = {1, 2, 3, 4, 5, 6};
                  xqchmemaftig(g, errmes);
                }
                xqchmembefig(last, errmes);
              }),
              -1)
        << out();
    EXPECT_EQ(reals[X - 1], (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // Saved again over its existing file, it reads back the same.
    EXPECT_EQ(stops([&] {
                xqchmemaftig(last, errmes);
                xqchmembefig(last, errmes);
              }),
              -1)
        << out();
    EXPECT_EQ(reals[X - 1], (std::vector<float>{1, 2, 3, 4, 5, 6}));
  }
}

TEST_F(StatementMemory, ScratchFileStops) {
  xqbas1::progscratchdir = std::filesystem::current_path().string();
  EXPECT_NE(stops([&] { xqrwcsscr("q", X, errmes); }), -1);
  EXPECT_NE(out().find("(E-Unexpected ACTION: q"), std::string::npos) << out();
}

TEST_F(StatementMemory, AMissingScratchFileIsTheUsersError) {
  xqbas1::progscratchdir = std::filesystem::current_path().string();
  EXPECT_EQ(stops([&] { xqrwcsscr("r", Y, errmes); }), 1) << out();
  EXPECT_NE(out().find("(E-Did not open scratch file"), std::string::npos) << out();
}

// A coefficient's name from a damaged auxiliary file that holds a '/' would name its scratch file
// outside the scratch folder: the run stops as the user's error, and writes nothing there.
TEST_F(StatementMemory, ACoefficientNameThatLeavesTheScratchFolderStops) {
  std::filesystem::create_directories("scratch/in");
  xqbas1::progscratchdir = (std::filesystem::current_path() / "scratch/in").string();
  program({{"rd", {Z}}});
  make_file("scratch/Z.har", "the user's file");
  jqxqcom1::csnam(Z) = "../Z";
  EXPECT_EQ(stops([&] { xqrwcsscr("w", Z, errmes); }), 1) << out();
  EXPECT_NE(out().find("(E-Coefficient name is no file name: ../Z)"), std::string::npos) << out();
  EXPECT_EQ(file_bytes("scratch/Z.har"), "the user's file");
  EXPECT_TRUE(std::filesystem::is_empty("scratch/in"));
}

TEST_F(StatementMemory, LoopStatementsOutOfOrderStop) {
  xqbas1::datamaniplowmem = 1;
  program({{"lp", {}, 0, "e"}, {"fm", {X}}});
  EXPECT_NE(stops([&] { xqchmemaftig(2, errmes); }), -1);
  EXPECT_NE(out().find("(E-Expect LoopDepth non-negative"), std::string::npos) << out();
  cap.out.clear();
  fresh_model();
  xqbas1::datamaniplowmem = 1;
  program({{"lp", {}, 0, "x"}, {"fm", {X}}});
  EXPECT_NE(stops([&] { xqchmemaftig(2, errmes); }), -1);
  EXPECT_NE(out().find("(E-Expect begin or end"), std::string::npos) << out();
}

}  // namespace
