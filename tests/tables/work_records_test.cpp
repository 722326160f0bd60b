// One-dimensional work records: the record layout, round trips, and damaged files read back.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "har/records_4b.hpp"
#include "tables/work_records.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

// Writes arrays to a scratch file with the wr1 routines, then either reads them back with the rd1
// routines or looks at the raw records. Each record starts with three integers: the records left
// counting itself, the total number of values, and the number held in this record. The failure
// tests wrap a call in status_of, which gives -1 when the call does not stop, and then search the
// captured terminal lines. The tests share this one unit, so those that loop over cases close it
// at the end of each case.
constexpr std::int32_t kUnit = 71;

class WorkRecords : public tables_test::TablesTest {
 protected:
  void TearDown() override {
    fio::close(kUnit);
    TablesTest::TearDown();
  }
  std::string name() const { return dir.file("work.bin"); }
  // Returns void because ASSERT_EQ needs it. A failed open therefore ends this helper, not the
  // test that called it.
  void open(fio::Status status = fio::Status::replace) {
    fio::OpenSpec s;
    s.file = name();
    s.status = status;
    s.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(kUnit, s), 0);
  }
  void reopen() {
    fio::close(kUnit);
    open(fio::Status::old);
  }
  // The leading integers of every record of the file.
  std::vector<std::array<std::int32_t, 3>> leads() {
    // Reads from the top wherever the unit stood, and leaves it past the last record, so a caller
    // that goes on reading has to rewind first.
    fio::rewind(kUnit);
    std::vector<std::array<std::int32_t, 3>> out;
    std::vector<std::byte> rec;
    while (fio::read_record(kUnit, rec) == 0) {
      std::array<std::int32_t, 3> l{};
      // Takes 12 bytes, three 4-byte integers, so each record must be at least that long.
      std::memcpy(l.data(), rec.data(), 12);
      out.push_back(l);
    }
    return out;
  }
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  ScratchDir dir;
  ErrorText e;
};

// Every value differs from its neighbours (1, 2, 3, ...), so a value stored one place off fails
// the comparison.
std::vector<float> ramp(std::size_t n) {
  std::vector<float> v(n);
  std::iota(v.begin(), v.end(), 1.0F);
  return v;
}

TEST_F(WorkRecords, RealRoundTripsSplitIntoCountdownRecords) {
  struct Case {
    std::int32_t total;
    std::vector<std::array<std::int32_t, 3>> leads;
  };
  // Of the record length 8000, three places go to the leading integers and 7997 are left for
  // reals. 7997 values thus fill one record, 7998 need a second record for the last value, and a
  // total of 0 still writes one record without values.
  const std::vector<Case> cases{
      {0, {{1, 0, 0}}},
      {7997, {{1, 7997, 7997}}},
      {7998, {{2, 7998, 7997}, {1, 7998, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    open();
    const std::vector<float> v = ramp(static_cast<std::size_t>(std::max(c.total, 1)));
    wr1r1(kUnit, static_cast<std::int32_t>(v.size()), v, 1, c.total, 8000, e);
    EXPECT_EQ(leads(), c.leads);
    fio::rewind(kUnit);
    std::vector<float> back(v.size() + 2, -5.0F);
    std::int32_t total = -1;
    // Reading starts at position 2 of an array two longer than v, so value k lands in back[k + 1].
    // The -5 before the first value and the one after the last must survive; for a total of 0
    // these are back[0] and back[1].
    work_records::rd1r1(kUnit, static_cast<std::int32_t>(back.size()), back, 2, total, e);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(back[0], -5.0F);
    for (std::int32_t k = 0; k < c.total; ++k) ASSERT_EQ(back[static_cast<std::size_t>(k + 1)], v[static_cast<std::size_t>(k)]);
    EXPECT_EQ(back[static_cast<std::size_t>(c.total + 1)], -5.0F);
    EXPECT_FALSE(is_error(e));
    fio::close(kUnit);
  }
}

TEST_F(WorkRecords, SixCharacterTextsAndIntegersBackToBack) {
  open();
  // The names run from "v0" to "v10000", the last filling all six characters.
  std::vector<FixedText<6>> names(10001);
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::string t("v");
    t += std::to_string(k);
    names[k] = t;
  }
  const std::vector<std::int32_t> ints{7, -3, 2147483647};
  work_records::wr1c1<6>(kUnit, 10001, std::span<const FixedText<6>>(names), 1, 10001, 30000, e);
  // Written straight after the names, so the same file holds two countdowns: 10001 names as 4999 +
  // 4999 + 3, then the integers starting again at 1.
  wr1i1(kUnit, 3, ints, 1, 3, 8000, e);
  // 4999 names a record: 29994 bytes of data after the three integers.
  EXPECT_EQ(leads(), (std::vector<std::array<std::int32_t, 3>>{{3, 10001, 4999}, {2, 10001, 4999}, {1, 10001, 3}, {1, 3, 3}}));
  fio::rewind(kUnit);
  std::vector<std::byte> rec;
  ASSERT_EQ(fio::read_record(kUnit, rec), 0);
  EXPECT_EQ(rec.size(), 12U + 29994U);

  fio::rewind(kUnit);
  std::vector<FixedText<6>> back(10001);
  std::vector<std::int32_t> iback(3);
  std::int32_t total = 0;
  work_records::rd1c1<6>(kUnit, 10001, std::span<FixedText<6>>(back), 1, total, e);
  EXPECT_EQ(total, 10001);
  EXPECT_EQ(back, names);
  // No rewind here: the names' reader has to stop after the record whose countdown is 1, which
  // leaves the unit at the integers.
  work_records::rd1i1(kUnit, 3, iback, 1, total, e);
  EXPECT_EQ(iback, ints);
  // A third read finds the end of the file.
  EXPECT_EQ(status_of([&] { work_records::rd1i1(kUnit, 3, iback, 1, total, e); }), 1);
  EXPECT_NE(terminal().find("RD1I1"), std::string::npos);
}

TEST_F(WorkRecords, WriterChecks) {
  struct Case {
    std::int32_t dimarr, arrst, total, mrecl;
    std::string code;  // "" when the write succeeds
  };
  // Each failing case reaches a different check: start below 1, start past the dimension, negative
  // total, end past the dimension (4 + 3 - 1 = 6 > 5), and a record length of 3 that leaves no
  // room for a value. In the last case a start of 9 is accepted because nothing is taken from the
  // array.
  const std::vector<Case> cases{
      {5, 0, 2, 8000, "POSITION: 110"},  {5, 6, 1, 8000, "POSITION: 120"},  {5, 1, -1, 8000, "POSITION: 130"},
      {5, 4, 3, 8000, "POSITION: 140"},  {5, 1, 2, 3, "POSITION: 150"},     {5, 9, 0, 8000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    fresh_tables();
    cap.terminal.clear();
    open();
    const std::vector<float> v = ramp(5);
    ErrorText err;
    const int status = status_of([&] { wr1r1(kUnit, c.dimarr, v, c.arrst, c.total, c.mrecl, err); });
    if (c.code.empty()) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(leads(), (std::vector<std::array<std::int32_t, 3>>{{1, 0, 0}}));
    } else {
      EXPECT_EQ(status, 4);
      EXPECT_NE(terminal().find(c.code), std::string::npos) << terminal();
    }
    fio::close(kUnit);
  }
}

TEST_F(WorkRecords, ErrorLeftInBufferStopsAtFirstCheck) {
  open();
  const std::vector<float> v = ramp(3);
  ErrorText err;
  err = "E-ERROR REWINDING FILE";
  EXPECT_NE(status_of([&] { wr1r1(kUnit, 3, v, 1, 3, 8000, err); }), -1);
  EXPECT_NE(terminal().find("WR1R1"), std::string::npos);
  EXPECT_NE(terminal().find("E-ERROR REWINDING FILE"), std::string::npos);
  // The text is checked before anything is written, so the file has no records.
  EXPECT_TRUE(leads().empty());
}

// Offsets in a file of 10 reals written with MRECL 7 (4 values a record, 3 records of 36, 36
// and 28 bytes with their framing): KREC, NTOT, NHERE of record k at 4 + 36(k-1), +4, +8.
constexpr std::size_t krec_at(int k) { return 4 + 36 * static_cast<std::size_t>(k - 1); }

TEST_F(WorkRecords, DamagedFilesStopWithTheirCodeOrReport) {
  struct Case {
    std::string what;
    std::size_t offset;      // where a 4-byte value is put, npos for none
    std::int32_t value;
    std::size_t truncate_to;  // file length kept, 0 for the whole file
    std::int32_t dimarr, arrst;
    std::string report;  // text in the terminal lines
  };
  constexpr std::size_t none = std::string::npos;
  // The damage is chosen to pass the earlier checks. A third count of 3 makes 4 + 4 + 3 = 11
  // instead of 10; a first count of 9 is below the total, but the record holds 4 values. With
  // start 5, the total 2147483647 would end at 2147483651, past a 4-byte integer, and must still
  // be refused. Cutting at 72 keeps two whole records (36 + 36), while 80 ends inside the third.
  const std::vector<Case> cases{
      {"countdown", krec_at(2), 3, 0, 10, 1, "POSITION: 230"},
      {"later total", krec_at(2) + 4, 11, 0, 10, 1, "POSITION: 250"},
      {"negative count", krec_at(3) + 8, -1, 0, 10, 1, "POSITION: 210"},
      {"count above total", krec_at(1) + 4, 3, 0, 10, 1, "POSITION: 220"},
      {"counts add up wrong", krec_at(3) + 8, 3, 0, 10, 1, "POSITION: 260"},
      {"reader too small", none, 0, 0, 8, 1, "POSITION: 240"},
      {"total wraps past 4 bytes", krec_at(1) + 4, 2147483647, 0, 20, 5, "POSITION: 240"},
      {"values missing", krec_at(1) + 8, 9, 0, 10, 1, "IOSTAT value is 5016"},
      {"cut after a record", none, 0, 72, 10, 1, "end of file reached"},
      {"cut inside a record", none, 0, 80, 10, 1, "error during read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    cap.terminal.clear();
    open();
    const std::vector<float> v = ramp(10);
    wr1r1(kUnit, 10, v, 1, 10, 7, e);
    fio::close(kUnit);
    std::string bytes = file_bytes(name());
    ASSERT_EQ(bytes.size(), 100U);
    if (c.offset != none) std::memcpy(bytes.data() + c.offset, &c.value, 4);
    if (c.truncate_to != 0) bytes.resize(c.truncate_to);
    make_file(name(), bytes);
    // Opened as old, since the default status would replace the damaged file.
    open(fio::Status::old);
    std::vector<float> back(static_cast<std::size_t>(c.dimarr), -1.0F);
    std::int32_t total = 0;
    ErrorText err;
    EXPECT_GT(status_of([&] { work_records::rd1r1(kUnit, c.dimarr, back, c.arrst, total, err); }), 0);
    EXPECT_NE(terminal().find(c.report), std::string::npos) << terminal();
    // The first record's values are stored before its checks, nothing after them.
    if (c.what == "reader too small") {
      for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(back[k], k < 4 ? v[k] : -1.0F);
    }
    fio::close(kUnit);
  }
}

}  // namespace
