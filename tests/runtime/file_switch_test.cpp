// Tests of switching the model's read and write units between logical files: the status letters,
// the first connection, writing at the end of a text file, a file that does not open, and the
// refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "runtime/runfiles/file_switch.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

// Runs xqcofl on one unit against a small status table and real files in the test directory, then
// checks the table, the current file number and the message. The unit, lfnop, lffop and afs live
// in the fixture and carry over from one connect to the next, so a second connect in a test
// exercises a switch away from the first file.
class FileSwitch : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    afs.allocate_bounds({FBounds{0, 6}, FBounds{1, 2}});
    // Blank means never connected, so any letter a test finds later was put there by a switch.
    for (std::int32_t f = 0; f <= 6; ++f)
      for (std::int32_t c = 1; c <= 2; ++c) afs(f, c) = " ";
    kquni2("new", unit, "RDUN", errmes);
  }
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = cat_text(dir.path(), "/", name);
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
  }
  std::string contents(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "r");
    // The character is held in an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    std::fclose(f);
    return s;
  }
  // Returns -1 when the call comes back normally, otherwise the stop code, such as 4 for a refused
  // argument. Clearing errmes first keeps an earlier message from passing for this call's.
  int connect(const std::string& name, std::string_view type, std::string_view form, std::int32_t fno,
              std::int32_t recl = 0) {
    errmes = "";
    return stops([&] { xqcofl(name, unit, lfnop, lffop, type, form, fno, 2, 6, afs.view(), recl, errmes); });
  }

  FArray<FixedText<1>, 2> afs;
  std::int32_t unit = 0, lfnop = 0;
  std::string lffop = "t";
};

TEST_F(FileSwitch, ReadUnitMovesToAnotherFile) {
  const std::string a = file("a.txt", "1 2\n"), b = file("b.txt", "3 4\n");
  ASSERT_EQ(connect(a, "r", "t", 3), -1) << out();  // the first connection closes nothing
  EXPECT_EQ(lfnop, 3);
  EXPECT_EQ(afs(3, 2).view(), "r");
  ASSERT_EQ(connect(b, "r", "t", 5), -1) << out();
  EXPECT_EQ(lfnop, 5);
  // Moving from file 3 to file 5 turns 3's "r" into "k", while column 1 stays blank.
  EXPECT_EQ(afs(3, 2).view(), "k");
  EXPECT_EQ(afs(5, 2).view(), "r");
  EXPECT_EQ(afs(5, 1).view(), " ");
  EXPECT_TRUE(errmes.blank());
}

TEST_F(FileSwitch, WriteUnitWritesAtTheEnd) {
  const std::string a = file("w.txt", "first\n");
  ASSERT_EQ(connect(a, "w", "t", 4), -1) << out();
  EXPECT_EQ(afs(4, 2).view(), "w");
  ASSERT_EQ(fio::write_line(unit, "second"), 0);
  // The unit is closed before the file is read back, so that the written line has reached it.
  clseq(unit, "keep", errmes);
  EXPECT_EQ(contents(a), "first\nsecond\n");
}

TEST_F(FileSwitch, FileThatDoesNotOpen) {
  const std::string a = file("a.txt", "1\n");
  ASSERT_EQ(connect(a, "r", "t", 3), -1) << out();
  // A failed open does not stop the run: it shows only in errmes and in lfnop going back to 0.
  ASSERT_EQ(connect(cat_text(dir.path(), "/missing.txt"), "r", "t", 5), -1) << out();
  EXPECT_EQ(errmes.trimmed(), "E-New file not opened");
  EXPECT_EQ(lfnop, 0);
  EXPECT_EQ(afs(3, 2).view(), "k");  // the file before was closed
  EXPECT_EQ(afs(5, 2).view(), " ");  // the new one never connected
  EXPECT_FALSE(fio::is_connected(unit));
}

TEST_F(FileSwitch, Refusals) {
  struct Row {
    const char* type;
    const char* form;
    std::int32_t recl;
    const char* text;
  } rows[] = {{"x", "t", 0, "E-Unexpected type: x"},
              {"r", "q", 0, "E-Unexpected form: q"},
              {"r", "t", 80, "E-Expect RECL=0"}};
  // The file exists, so a refusal can come only from the row's one bad argument.
  const std::string a = file("a.txt", "1\n");
  for (const Row& r : rows) {
    EXPECT_EQ(connect(a, r.type, r.form, 3, r.recl), 4) << r.text;
    EXPECT_NE(out().find(r.text), std::string::npos) << out();
  }
}

}  // namespace
