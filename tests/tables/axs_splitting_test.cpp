// Per-LOOP copies of the auxiliary statement file: the copies' bytes, their units, the LOOP
// records' units, damaged files, and nothing left in TEMP after a failed split.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_units.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tables/axs_splitting.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace kq_list_int;

std::string le32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
// One framed record.
std::string rec(const std::string& payload) {
  const auto n = static_cast<std::int32_t>(payload.size());
  return le32(n) + payload + le32(n);
}
// A LOOP marker of instruction group ig, "b" or "e".
std::string marker(std::int32_t ig, char be) { return rec("abcd" + std::string("lp") + le32(ig) + std::string(1, be)); }

class AxsSplit : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    std::filesystem::create_directory(temp());
    kqbas1_variables::envvaluetempasstring = temp();
    kqbas1_variables::envvaluetempknown = true;
    begin_units();
  }
  // A fresh unit table; the file's unit is one of its units, as the run's opener hands out.
  void begin_units() {
    nd_random_number::seed_random();  // temporary names are drawn at random, as in a run
    std::int32_t u = 0;
    ErrorText e;
    kquni2("begin", u, std::string_view(), e);
    kqunit("new", kAxs, e);
  }
  void TearDown() override {
    fio::testing::reset();
    TablesTest::TearDown();
  }
  std::string temp() const { return dir.file("temp"); }
  std::string axs() const { return dir.file("model.axs"); }
  std::vector<std::string> temp_files() const {
    std::vector<std::string> out;
    for (const auto& f : std::filesystem::directory_iterator(temp())) out.push_back(f.path().string());
    return out;
  }
  // Splits a file of these bytes; the copies' bytes in unit_list order (entry 1 the file itself).
  std::vector<std::string> split(const std::string& bytes) {
    make_file(axs(), bytes);
    axs_splitting::split_axs_loops(kAxs, axs());
    std::vector<std::string> copies;
    for (std::int32_t i = 2; i <= list_int_size(axs_splitting::unit_list); ++i)
      copies.push_back(file_bytes(fio::inquire_unit(list_int_get(axs_splitting::unit_list, i)).name));
    return copies;
  }
  std::vector<std::int32_t> units() const {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 1; i <= list_int_size(axs_splitting::unit_list); ++i)
      out.push_back(list_int_get(axs_splitting::unit_list, i));
    return out;
  }
  // The LOOP records' units after the assignment for begin/end letters.
  std::vector<std::int32_t> assign(const std::string& letters) {
    for (std::size_t j = 0; j < letters.size(); ++j)
      jqxqcom1::loopigarray(static_cast<std::int64_t>(j + 1)).beginendtype = std::string(1, letters[j]);
    axs_splitting::assign_loop_axs_files(static_cast<std::int32_t>(letters.size()));
    std::vector<std::int32_t> out;
    for (std::size_t j = 0; j < letters.size(); ++j)
      out.push_back(jqxqcom1::loopigarray(static_cast<std::int64_t>(j + 1)).switch_axsun);
    return out;
  }
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  ScratchDir dir;
  platform::InstantSleep sleeps;
  std::int32_t kAxs = 0;
};

TEST_F(AxsSplit, NoLoop) {
  const std::string bytes = rec("data one") + rec(std::string(11, 'x'));
  EXPECT_TRUE(split(bytes).empty());
  EXPECT_EQ(units(), std::vector<std::int32_t>{kAxs});
  EXPECT_TRUE(temp_files().empty());
  EXPECT_EQ(file_bytes(axs()), bytes);
  EXPECT_FALSE(fio::is_connected(kAxs));
}

TEST_F(AxsSplit, OneLoopAndAnElevenByteRecordThatIsNoMarker) {
  const std::string other = rec("abcdXY" + le32(7) + "b");
  const std::string body = rec("stmt 1") + other + rec("stmt 2");
  const auto copies = split(rec("head") + marker(5, 'b') + body + marker(5, 'e') + rec("tail"));
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(copies[0], marker(5, 'b') + body + marker(5, 'e'));
  const std::vector<std::int32_t> u = units();
  EXPECT_EQ(assign("be"), (std::vector<std::int32_t>{u[1], kAxs}));
  EXPECT_EQ(temp_files().size(), 1U);
  // Registered to be deleted at the end of the run.
  bool registered = false;
  for (auto* f = termination_types::ft_start.get(); f != nullptr; f = f->next.get())
    if (f->unit_nr == u[1]) registered = f->file_description == "AXS split" && f->faction == "delete";
  EXPECT_TRUE(registered);
  // The copy is open as an existing sequential file: its first record reads back.
  std::vector<std::byte> r;
  ASSERT_EQ(fio::read_record(u[1], r), 0);
  EXPECT_EQ(r.size(), 11U);
}

TEST_F(AxsSplit, NestedLoops) {
  const auto copies = split(rec("a") + marker(1, 'b') + rec("b") + marker(2, 'b') + rec("c") + marker(2, 'e') +
                            rec("d") + marker(1, 'e') + rec("e"));
  ASSERT_EQ(copies.size(), 2U);
  EXPECT_EQ(copies[0], marker(1, 'b') + rec("b") + marker(2, 'b') + rec("d") + marker(1, 'e'));
  EXPECT_EQ(copies[1], marker(2, 'b') + rec("c") + marker(2, 'e'));
  const std::vector<std::int32_t> u = units();
  EXPECT_EQ(assign("bbee"), (std::vector<std::int32_t>{u[1], u[2], u[1], kAxs}));
}

TEST_F(AxsSplit, LoopsInSequenceAndALongRecord) {
  const std::string big = rec(std::string(100000, 'q'));
  const auto copies = split(marker(1, 'b') + big + marker(1, 'e') + marker(2, 'b') + rec("x") + marker(2, 'e'));
  ASSERT_EQ(copies.size(), 2U);
  EXPECT_EQ(copies[0], marker(1, 'b') + big + marker(1, 'e'));
  EXPECT_EQ(copies[1], marker(2, 'b') + rec("x") + marker(2, 'e'));
  const std::vector<std::int32_t> u = units();
  EXPECT_EQ(assign("bebe"), (std::vector<std::int32_t>{u[1], kAxs, u[2], kAxs}));
}

TEST_F(AxsSplit, DamagedFilesLeaveNothingInTemp) {
  const std::string good = marker(1, 'b') + rec("body");
  struct Case {
    const char* what;
    std::string bytes;
    const char* report;
  };
  std::string unlike = good + rec("xyz");
  unlike[unlike.size() - 1] = '\x01';  // trailing count unlike the leading one
  const Case cases[] = {
      {"negative count", good + le32(-5) + "abcde" + le32(-5), "IOSTAT value is 5009"},
      {"trailing count unlike the leading", unlike, "IOSTAT value is 5009"},
      {"cut inside a record", good + le32(20) + "abc", "end of file reached"},
      // A count far past the file's end: refused before it sizes the record buffer (2 GB).
      {"count past the end of the file", good + le32(2147483647) + "abc" + le32(3), "end of file reached"},
      {"cut inside a count", good + "\x02\x00", "end of file reached"},
      // LOOP markers that do not pair off (a marker's letter or kind changed): the stack of copies
      // was emptied (an internal error, the copies left in TEMP), or the run went on with the rest
      // of the file inside the LOOP.
      {"an end with no LOOP begun", marker(1, 'e') + rec("body"), "E-LOOP end with no LOOP begun in the AXS file"},
      {"a second end", good + marker(1, 'e') + marker(1, 'e'), "E-LOOP end with no LOOP begun in the AXS file"},
      {"a LOOP never ended", good, "E-LOOP begun and not ended in the AXS file"},
      {"an inner LOOP never ended", good + marker(2, 'b') + marker(1, 'e'),
       "E-LOOP begun and not ended in the AXS file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    kqbas1_variables::envvaluetempasstring = temp();
    kqbas1_variables::envvaluetempknown = true;
    begin_units();
    cap.terminal.clear();
    make_file(axs(), c.bytes);
    EXPECT_EQ(status_of([&] { axs_splitting::split_axs_loops(kAxs, axs()); }), 1);
    EXPECT_NE(terminal().find(c.report), std::string::npos) << terminal();
    EXPECT_NE(terminal().find("(ERROR RETURN FROM ROUTINE:split_axs_loops)"), std::string::npos);
    EXPECT_TRUE(temp_files().empty());
    EXPECT_EQ(file_bytes(axs()), c.bytes);
  }
}

TEST_F(AxsSplit, MissingFileAndUnbalancedLoopTable) {
  EXPECT_NE(status_of([&] { axs_splitting::split_axs_loops(kAxs, dir.file("none.axs")); }), -1);
  // The name as far as the error buffer holds it: the scratch folder may be of any length.
  EXPECT_NE(terminal().find(ErrorText("E-Unable to open essential file " + dir.file("none.axs")).trim_str()), std::string::npos)
      << terminal();
  fresh_tables();
  begin_units();
  kqbas1_variables::envvaluetempasstring = temp();
  kqbas1_variables::envvaluetempknown = true;
  split(marker(1, 'b') + marker(1, 'e'));
  // The LOOP table is read from the Auxiliary Table file: a table that does not pair off or has more
  // LOOPs than the AXS file is the file's damage (status 1). The last two emptied the stack or ran
  // past the copies, a stop of the program (status 4) that left the copies in TEMP.
  struct Case {
    const char* letters;
    const char* report;
  } cases[] = {
      {"b", "Stack not done"},
      {"e", "E-LOOP end on AXT file with no LOOP begun"},
      {"bebe", "E-LOOP begin on AXT file with no LOOP of the AXS file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { assign(c.letters); }), 1);
    EXPECT_NE(terminal().find(c.report), std::string::npos) << terminal();
  }
}

}  // namespace
