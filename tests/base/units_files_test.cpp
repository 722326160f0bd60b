// Opening with checks and retries, closing and positioning, and direct-access files.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/units_fixture.hpp"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string le32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

class Files : public UnitsTest {
 protected:
  bool open_seq(std::int32_t unit, const std::string& name, std::string_view status, std::string_view form,
                std::int32_t dsrecl = 0) {
    bool ok = false;
    acrecl = -1;
    opseq(unit, name, status, form, dsrecl, acrecl, ok, errmes);
    return ok;
  }
  std::int32_t acrecl = 0;
};

TEST_F(Files, StatusAndFormWords) {
  make_file("in.txt", "a\n");
  const std::int32_t u = new_unit();
  EXPECT_TRUE(open_seq(u, "in.txt", "OLD", "Formatted"));
  EXPECT_EQ(fio::inquire_unit(u).action, "READ");
  EXPECT_EQ(stops([&] { open_seq(u, "in.txt", "old ", "formatted"); }), 4);
  EXPECT_THAT(out(), HasSubstr("E-Unexpected STATUS or FORM"));
}

TEST_F(Files, OldOnAMissingFileRetriesThreeTimes) {
  const std::int32_t u = new_unit();
  EXPECT_FALSE(open_seq(u, "missing.txt", "old", "formatted"));
  EXPECT_EQ(oseq.omess, 4);
  EXPECT_FALSE(oseq.openiostatset);
  EXPECT_EQ(sleeps->calls, 3);
  EXPECT_EQ(sleeps->total_seconds, 3);  // one second each
  EXPECT_EQ(out(), "");
  // A blank name fails at once.
  EXPECT_FALSE(open_seq(u, "   ", "old", "formatted"));
  EXPECT_EQ(sleeps->calls, 3);
}

TEST_F(Files, NewCreatesAnEmptyFileAndRegistersIt) {
  make_file("out.bin", "old contents");
  const std::int32_t u = new_unit();
  ASSERT_TRUE(open_seq(u, "out.bin", "new", "unformatted"));
  EXPECT_EQ(out(), "");  // replaced without a word
  EXPECT_EQ(file_bytes("out.bin"), "");  // the test record was written and deleted again
  ASSERT_EQ(registered.count(u), 1u);
  EXPECT_EQ(registered[u].desc, "created");
  EXPECT_EQ(registered[u].action, "keep");
  EXPECT_EQ(registered[u].name, "out.bin");
  ASSERT_EQ(fio::write_record(u, std::as_bytes(std::span<const char>("ab", 2))), 0);
  clseq(u, "keep", errmes);
  EXPECT_TRUE(errmes.blank());
  EXPECT_EQ(registered.count(u), 0u);
  EXPECT_EQ(file_bytes("out.bin"), le32(2) + "ab" + le32(2));
}

TEST_F(Files, NewOverAFileOpenForWritingClosesThatUnit) {
  const std::int32_t a = new_unit(), b = new_unit();
  ASSERT_TRUE(open_seq(a, "w.txt", "new", "formatted"));
  ASSERT_TRUE(open_seq(b, "w.txt", "nwk", "formatted"));
  EXPECT_THAT(out(), HasSubstr("(Existing file 'w.txt' has been deleted.)"));
  EXPECT_FALSE(fio::is_connected(a));
  EXPECT_EQ(fio::inquire_file("w.txt").number, b);
}

// An input of the run is never deleted to make room for a new file.
TEST_F(Files, NewOverAnInputIsRefused) {
  make_file("data.txt", "precious\n");
  const std::int32_t in = new_unit(), out_unit = new_unit();
  ASSERT_TRUE(open_seq(in, "data.txt", "old", "formatted"));
  EXPECT_FALSE(open_seq(out_unit, "data.txt", "new", "formatted"));
  EXPECT_EQ(errmes, "E-New file would replace a file the run is reading");
  EXPECT_THAT(out(), HasSubstr("The file 'data.txt' is open for reading on unit 51"));
  EXPECT_EQ(file_bytes("data.txt"), "precious\n");
  EXPECT_TRUE(fio::is_connected(in));
  EXPECT_EQ(sleeps->calls, 0);
  std::string line;
  ASSERT_EQ(fio::read_line(in, line), 0);
  EXPECT_EQ(line, "precious");
  // The same for a direct-access file.
  errmes.clear();
  bool ok = true;
  opdpfn(out_unit, "data.txt", "new", "formatted", 80, 0, 0, ok, errmes);
  EXPECT_FALSE(ok);
  EXPECT_EQ(file_bytes("data.txt"), "precious\n");
}

// A new file named as a result the run writes now (a LOG named as one of the run's work files) is
// refused: closing that unit with delete lost the LOG, and the run ended with status 0. A work file
// registered under the name beforehand no longer is, so that the failed run's end keeps the LOG.
TEST_F(Files, NewOverAResultBeingWrittenIsRefused) {
  fio::set_result_staging(true);
  fio::stage_result("run.log");
  const std::int32_t log = new_unit(), work = new_unit();
  ASSERT_TRUE(open_seq(log, "run.log", "new", "formatted"));
  ASSERT_EQ(fio::write_line(log, "the run so far"), 0);
  struct Case {
    const char* how;
    std::function<bool()> open;
  };
  const Case cases[] = {
      {"sequential", [&] { return open_seq(work, "run.log", "new", "unformatted"); }},
      {"direct", [&] {
         bool ok = true;
         opdpfn(work, "run.log", "new", "unformatted", 52, 0, 0, ok, errmes);
         return ok;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    errmes.clear();
    termination_types::register_work_file("run.log");  // as the work file's name is, before its open
    EXPECT_FALSE(c.open());
    EXPECT_FALSE(termination_types::is_work_file("run.log"));  // the end of the run keeps the result
    EXPECT_EQ(errmes, "E-Two results of the run have the same name");
    EXPECT_THAT(out(), HasSubstr("The file 'run.log' is a result the run writes on unit"));
    EXPECT_TRUE(fio::is_connected(log));
  }
  clseq(log, "keep", errmes);
  EXPECT_EQ(file_bytes(fio::disk_name("run.log")), "the run so far\n");
}

TEST_F(Files, RecordLengthsAndUnitWidths) {
  const std::int32_t u = new_unit();
  struct Case {
    std::int32_t dsrecl, acrecl, width;
  };
  for (const Case& c : {Case{20, 80, 80}, Case{50000, 32000, 999}, Case{500, 500, 500}, Case{0, 0, 500}}) {
    SCOPED_TRACE(c.dsrecl);
    ASSERT_TRUE(open_seq(u, "r.txt", "new", "formatted", c.dsrecl));
    EXPECT_EQ(acrecl, c.acrecl);
    std::int32_t w = u;
    kqunit("width", w, errmes);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(fio::inquire_unit(u).recl, c.acrecl);
  }
}

TEST_F(Files, WroKeepsTheContentsAndRetriesFailures) {
  make_file("keep.txt", "one\ntwo\n");
  const std::int32_t u = new_unit();
  ASSERT_TRUE(open_seq(u, "keep.txt", "wro", "formatted"));
  EXPECT_EQ(fio::inquire_unit(u).action, "READWRITE");
  std::string line;
  ASSERT_EQ(fio::read_line(u, line), 0);
  EXPECT_EQ(line, "one");
  clseq(u, "keep", errmes);
  // The first open fails: the second try succeeds after one pause.
  fio::testing::fail_operations(fio::testing::Op::open, 1);
  ASSERT_TRUE(open_seq(u, "keep.txt", "old", "formatted"));
  EXPECT_EQ(sleeps->calls, 1);
  clseq(u, "keep", errmes);
  // Every open fails: four tries, the status and the library's message are kept.
  fio::testing::fail_operations(fio::testing::Op::open, 1, 10);
  EXPECT_FALSE(open_seq(u, "keep.txt", "old", "formatted"));
  EXPECT_EQ(sleeps->calls, 4);
  EXPECT_TRUE(oseq.openiostatset);
  EXPECT_EQ(oseq.openiostat, 5);
  EXPECT_EQ(oseq.omess, 0);
  EXPECT_EQ(kqbas1_variables::iomsgstring, "Cannot open file 'keep.txt': Input/output error");
  // An inquiry failure ends at once.
  fio::testing::fail_operations(fio::testing::Op::open, 0);
  fio::testing::fail_operations(fio::testing::Op::inquire, 1);
  EXPECT_FALSE(open_seq(u, "keep.txt", "old", "formatted"));
  EXPECT_TRUE(oseq.inqerr);
  EXPECT_EQ(sleeps->calls, 4);
  EXPECT_EQ(file_bytes("keep.txt"), "one\ntwo\n");
}

TEST_F(Files, NewFailsWhenTheTestRecordCannotBeWritten) {
  const std::int32_t u = new_unit();
  fio::testing::fail_operations(fio::testing::Op::write, 1, 100);
  EXPECT_FALSE(open_seq(u, "nw.bin", "new", "stream"));
  EXPECT_EQ(oseq.omess, 3);
  EXPECT_EQ(sleeps->calls, 3);
}

// Failing the Nth operation of each kind, N = 1, 2, ... until none fails: every outcome is an open
// file or a listed reason, and a new file never keeps the test record.
TEST_F(Files, NewFileUnderCountedFailures) {
  using Op = fio::testing::Op;
  const std::int32_t u = new_unit();
  for (Op op : {Op::open, Op::close, Op::write, Op::inquire}) {
    int tried = 0;
    for (int n = 1; n < 50; ++n, ++tried) {
      SCOPED_TRACE(static_cast<int>(op) * 100 + n);
      fio::testing::fail_operations(op, n);
      const bool ok = open_seq(u, "c.bin", "new", "unformatted");
      const bool fired = fio::testing::failures_injected(op) > 0;
      fio::testing::fail_operations(op, 0);
      if (ok) {
        EXPECT_EQ(fio::inquire_file("c.bin").number, u);
        EXPECT_EQ(fio::inquire_unit(u).size, 0);
        clseq(u, "keep", errmes);
        EXPECT_TRUE(errmes.blank());
      } else {
        EXPECT_THAT((std::vector<int>{0, 1, 3}), ::testing::Contains(oseq.omess));
      }
      if (!fired) {  // the Nth operation was never reached: every count has been tried
        EXPECT_TRUE(ok);
        break;
      }
    }
    EXPECT_GE(tried, 1);  // at least one operation of the kind was failed
  }
}

TEST_F(Files, ClfileTempCopiesStatusWordsAndRetries) {
  const std::int32_t u = new_unit();
  ASSERT_TRUE(open_seq(u, "tmp.bin", "new", "unformatted"));
  std::int32_t v = u;
  kquni2("tempcopy", v, std::string_view(), errmes);
  clseq(u, "keep", errmes);  // a temporary copy goes even with "keep"
  EXPECT_FALSE(fio::inquire_file("tmp.bin").exists);
  char state[1];
  v = u;
  kquni2("tempc?", v, std::span<char>(state), errmes);
  EXPECT_EQ(state[0], 'n');
  EXPECT_TRUE(kqbas1_variables::unitalloc[u - 50]);  // the unit number stays handed out
  EXPECT_EQ(registered.count(u), 0u);

  ASSERT_TRUE(open_seq(u, "k.txt", "new", "formatted"));
  EXPECT_EQ(stops([&] { clfile(u, "KEEP", errmes); }), 4);
  EXPECT_THAT(out(), HasSubstr(" Status must be lowercase 'keep' or 'delete'"));
  EXPECT_THAT(out(), HasSubstr("E-Unexpected status"));
  kqbas1_variables::kqinternalerroroccurred = false;
  kqsstp(false);
  cap.out.clear();
  ErrorText earlier("E-Earlier");
  clfile(u, "KEEP", earlier);
  EXPECT_THAT(out(), HasSubstr("status set to 'keep' for file in fatal error situation.)"));
  EXPECT_FALSE(fio::is_connected(u));
  EXPECT_TRUE(fio::inquire_file("k.txt").exists);

  // A close that succeeds at the second try, and one that never does.
  ASSERT_TRUE(open_seq(u, "k.txt", "old", "formatted"));
  const int before = sleeps->calls;
  fio::testing::fail_operations(fio::testing::Op::close, 1);
  clfile(u, "keep", errmes);
  EXPECT_THAT(out(), HasSubstr(" [CLFILE. Success with ThisTry=2. UNIT=51.]"));
  EXPECT_EQ(sleeps->calls, before + 1);
  ASSERT_TRUE(open_seq(u, "k.txt", "old", "formatted"));
  fio::testing::fail_operations(fio::testing::Op::close, 1, 4);
  errmes.clear();
  clfile(u, "delete", errmes);
  EXPECT_EQ(errmes, "E-Error closing unit");
  EXPECT_THAT(out(), HasSubstr("** ERROR closing file attached to unit number     51."));
  EXPECT_TRUE(fio::is_connected(u));
  EXPECT_EQ(registered.count(u), 1u);  // left for the end of the run
}

// A close with delete whose deletion the system refuses (the name has become a folder) closes the
// file: no retry is made and no success claimed for one, the file left is said, and the run goes on
// (the removal is best effort). A close that fails before the file is closed is still retried.
TEST_F(Files, ClfileSaysAFileWhoseDeletionIsRefusedIsLeft) {
  const std::int32_t u = new_unit();
  for (const std::string_view status : {"delete", "keep"}) {
    SCOPED_TRACE(status);
    cap.out.clear();
    ASSERT_TRUE(open_seq(u, "w.bin", "new", "unformatted"));
    if (status == "keep") {  // a temporary copy goes with "keep"
      std::int32_t v = u;
      kquni2("tempcopy", v, std::string_view(), errmes);
    }
    ASSERT_TRUE(std::filesystem::remove("w.bin"));
    ASSERT_TRUE(std::filesystem::create_directory("w.bin"));
    const int before = sleeps->calls;
    clfile(u, status, errmes);
    EXPECT_TRUE(errmes.blank()) << errmes.trimmed();
    EXPECT_THAT(out(), HasSubstr(" (The file 'w.bin' could not be deleted and is left in place: remove it by hand.)"));
    EXPECT_THAT(out(), Not(HasSubstr("Success with ThisTry")));
    EXPECT_EQ(sleeps->calls, before);
    EXPECT_FALSE(fio::is_connected(u));
    EXPECT_EQ(registered.count(u), 0u);
    EXPECT_TRUE(std::filesystem::is_directory("w.bin"));
    std::filesystem::remove("w.bin");
  }
}

TEST_F(Files, ClseqOnAUnitWithoutAFileIsAProgramError) {
  const std::int32_t u = new_unit();
  EXPECT_EQ(stops([&] { clseq(u, "keep", errmes); }), 4);
  EXPECT_THAT(out(), HasSubstr("E-No file connected to unit"));
}

TEST_F(Files, EndseqPositionsAfterTheLastRecord) {
  const std::int32_t u = new_unit();
  bool endok = false;
  make_file("empty.txt", "");
  ASSERT_TRUE(open_seq(u, "empty.txt", "wro", "formatted"));
  endseq(u, "formatted", endok, errmes);
  EXPECT_TRUE(endok);
  ASSERT_EQ(fio::write_line(u, "first"), 0);
  clseq(u, "keep", errmes);
  EXPECT_EQ(file_bytes("empty.txt"), "first\n");

  make_file("recs.bin", le32(1) + "a" + le32(1) + le32(0) + le32(0));
  ASSERT_TRUE(open_seq(u, "recs.bin", "wro", "unformatted"));
  endseq(u, "unformatted", endok, errmes);
  ASSERT_TRUE(endok);
  ASSERT_EQ(fio::write_record(u, std::as_bytes(std::span<const char>("z", 1))), 0);
  clseq(u, "keep", errmes);
  EXPECT_EQ(file_bytes("recs.bin"), le32(1) + "a" + le32(1) + le32(0) + le32(0) + le32(1) + "z" + le32(1));

  make_file("one.har", "x");
  ASSERT_TRUE(open_seq(u, "one.har", "old", "stream"));
  endseq(u, "Header", endok, errmes);
  EXPECT_TRUE(endok);
  EXPECT_EQ(fio::stream_position(u), 1);
  clseq(u, "keep", errmes);
  make_file("two.har", le32(2) + "ab" + le32(2));
  ASSERT_TRUE(open_seq(u, "two.har", "old", "stream"));
  endseq(u, "header", endok, errmes);
  EXPECT_EQ(fio::stream_position(u), 11);  // at the end
  EXPECT_EQ(stops([&] { endseq(u, "text", endok, errmes); }), 1);
  EXPECT_THAT(out(), HasSubstr("E-UNEXPECTED FILE TYPE"));
}

TEST_F(Files, EndseqOnADamagedFileStopsWithAReadError) {
  make_file("bad.bin", le32(1) + "a" + le32(1) + le32(50) + "short");
  const std::int32_t u = new_unit();
  ASSERT_TRUE(open_seq(u, "bad.bin", "wro", "unformatted"));
  bool endok = true;
  EXPECT_NE(stops([&] { endseq(u, "unformatted", endok, errmes); }), 0);
  EXPECT_FALSE(endok);
  EXPECT_EQ(file_bytes("bad.bin"), le32(1) + "a" + le32(1) + le32(50) + "short");
}

TEST_F(Files, BackspaceAndRewindReports) {
  make_file("b.txt", "1\n2\n3\n");
  const std::int32_t u = new_unit();
  ASSERT_TRUE(open_seq(u, "b.txt", "old", "formatted"));
  std::string line;
  for (int k = 0; k < 3; ++k) ASSERT_EQ(fio::read_line(u, line), 0);
  kqbsp(u, 0, errmes);
  kqbsp(u, 2, errmes);
  ASSERT_EQ(fio::read_line(u, line), 0);
  EXPECT_EQ(line, "2");
  kqrew(u, errmes);
  ASSERT_EQ(fio::read_line(u, line), 0);
  EXPECT_EQ(line, "1");
  fio::testing::fail_operations(fio::testing::Op::rewind, 1);
  kqrew(u, errmes);
  EXPECT_EQ(errmes, "E-ERROR REWINDING FILE");
  EXPECT_THAT(out(), HasSubstr("** ERROR rewinding file attached to unit number     51."));
  // A stream file cannot be backspaced: the run stops.
  make_file("s.har", "abc");
  const std::int32_t s = new_unit();
  ASSERT_TRUE(open_seq(s, "s.har", "old", "stream"));
  EXPECT_EQ(stops([&] { kqbsp(s, 1, errmes); }), 1);
  EXPECT_THAT(out(), HasSubstr("E-ERROR backspacing file"));
}

TEST_F(Files, DirectAccessOpeners) {
  const std::int32_t u = new_unit();
  bool ok = false;
  opdpfn(u, "d.bin", "NEW", "unformatted", 10, 2, 3, ok, errmes);
  ASSERT_TRUE(ok);
  EXPECT_EQ(fio::inquire_unit(u).recl, 30);
  EXPECT_EQ(fio::inquire_unit(u).access, "DIRECT");
  EXPECT_EQ(registered[u].action, "keep");
  EXPECT_EQ(registered[u].desc, "");
  ASSERT_EQ(fio::write_direct(u, 2, std::as_bytes(std::span<const char>("x", 1))), 0);
  clseq(u, "keep", errmes);
  EXPECT_EQ(file_bytes("d.bin").size(), 60u);

  cap.out.clear();
  kqsefo(true);
  opdpfn(u, "d.bin", "new", "formatted", 80, 0, 0, ok, errmes);
  ASSERT_TRUE(ok);
  EXPECT_EQ(fio::inquire_unit(u).recl, 80);
  EXPECT_THAT(out(), HasSubstr("(Existing file 'd.bin' has been deleted.)"));
  EXPECT_THAT(out(), HasSubstr("(Opened new file 'd.bin'.)"));
  clseq(u, "keep", errmes);
  EXPECT_EQ(file_bytes("d.bin"), "");

  cap.out.clear();
  opdpfn(u, "none.bin", "old", "unformatted", 4, 0, 0, ok, errmes);
  EXPECT_FALSE(ok);
  EXPECT_THAT(out(), HasSubstr("(IOSTAT value is 2.)"));
  EXPECT_THAT(out(), HasSubstr("**UNABLE TO OPEN FILE 'none.bin'."));
  EXPECT_THAT(out(), HasSubstr("for one of several other reasons."));
  EXPECT_EQ(sleeps->calls, 0);
  // An error text left by an earlier step does not silence the explanation.
  cap.out.clear();
  errmes = "E-Earlier problem";
  opdpfn(u, "none.bin", "old", "unformatted", 4, 0, 0, ok, errmes);
  EXPECT_FALSE(ok);
  EXPECT_THAT(out(), HasSubstr("**UNABLE TO OPEN FILE 'none.bin'."));
  errmes.clear();
  EXPECT_EQ(stops([&] { opdpfn(u, "x", "old", "stream", 4, 0, 0, ok, errmes); }), 1);
  EXPECT_THAT(out(), HasSubstr("E-UNEXPECTED STATUS OR TYPE"));
}

}  // namespace
