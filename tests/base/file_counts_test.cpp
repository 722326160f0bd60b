// Counts and positions read from a file: given out only within their bounds, in 64-bit arithmetic;
// anything else stops the run as a damaged file, naming the file, the field and its value.
#include "base/output/file_counts.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

using file_counts::FileCount;
using file_counts::FilePos;
using file_counts::FilePositions;
using file_counts::FileSource;

// Relies on UnitsTest: errmes takes the message, out() gives the captured output, and stops() runs
// a lambda and gives -1 when it returned or 1 when it ended in an error stop. A value assigned
// inside the lambda is therefore set when the check let the count through.
class FileCounts : public UnitsTest {
 protected:
  // A file of bytes bytes open on unit 61.
  FileSource open_file(std::size_t bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so its full size is on disk before fio::open is called.
    std::ofstream(dir.file("counts.bin"), std::ios::binary) << std::string(bytes, 'x');
    fio::OpenSpec spec;
    spec.file = dir.file("counts.bin");
    spec.status = fio::Status::old;
    spec.form = fio::Form::unformatted;
    spec.access = fio::Access::stream;
    // EXPECT_EQ, because the ASSERT macros return without a value and this function must return a
    // FileSource.
    EXPECT_EQ(fio::open(61, spec), 0);
    return {"TESTRD", "Test file", 61};
  }
};

TEST_F(FileCounts, ACountIsGivenOutOnlyWithinItsBound) {
  const FileSource from{"TESTRD", "Test file", 0};
  struct Row {
    std::int64_t value, limit;
    bool passes;
  };
  // The lower bound is 0, so -1 fails under limit 100 while 0 passes even under limit 0. The limit
  // itself is allowed: 7 of 7 passes and 8 of 7 does not.
  const Row rows[] = {{0, 0, true},          {7, 7, true},           {8, 7, false},
                      {-1, 100, false},      {2147483647, file_counts::most, true},
                      {2147483648LL, file_counts::most, false},  // past an int32 whatever the limit
                      {-2147483648LL, 5, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    // The rows share one fixture; without clearing both texts, a message left by one failing row
    // could satisfy the checks of the next.
    errmes = "";
    cap.out.clear();
    std::optional<std::int32_t> got;
    const int status = stops([&] { got = FileCount("NCNT", r.value).at_most(from, r.limit, errmes); });
    if (r.passes) {
      EXPECT_EQ(status, -1);
      ASSERT_TRUE(got);
      EXPECT_EQ(*got, r.value);
    } else {
      EXPECT_EQ(status, 1) << out();
      EXPECT_EQ(errmes.trimmed(), "E-Damaged Test file: NCNT " + std::to_string(r.value));
      EXPECT_NE(out().find("its count NCNT is " + std::to_string(r.value)), std::string::npos) << out();
    }
  }
}

TEST_F(FileCounts, ACountMayHaveALeastValue) {
  const FileSource from{"TESTRD", "Test file", 0};
  std::optional<std::int32_t> got;
  EXPECT_EQ(stops([&] { got = FileCount("XCNT", 4).within(from, 4, 9, errmes); }), -1);
  EXPECT_EQ(got, 4);
  EXPECT_EQ(stops([&] { got = FileCount("XCNT", 3).within(from, 4, 9, errmes); }), 1);
  EXPECT_EQ(errmes.trimmed(), "E-Damaged Test file: XCNT 3");
  EXPECT_NE(out().find("it must lie in 4 to 9"), std::string::npos) << out();
}

TEST_F(FileCounts, TheFileSizeBoundsWhatItCanHold) {
  const FileSource from = open_file(400);
  std::optional<std::int32_t> got;
  // The 4 is the size of one value in bytes: 400 / 4 = 100 values fit exactly, and 101 would need
  // 404 bytes.
  EXPECT_EQ(stops([&] { got = FileCount("NVAL", 100).held(from, 4, errmes); }), -1);
  EXPECT_EQ(got, 100);
  // Within the file, but past a count already checked.
  EXPECT_EQ(stops([&] { got = FileCount("NVAL", 50).held(from, 4, errmes, 49); }), 1);
  // 50 values need 200 of the 400 bytes, so it is the limit of 49 that refuses them.
  EXPECT_EQ(errmes.trimmed(), "E-Damaged Test file: NVAL 50");
  errmes = "";
  EXPECT_EQ(stops([&] { got = FileCount("NVAL", 101).held(from, 4, errmes); }), 1);
  EXPECT_EQ(errmes.trimmed(), "E-Damaged Test file: NVAL 101");
  EXPECT_NE(out().find("counts.bin"), std::string::npos) << out();
  EXPECT_NE(out().find("but at most 100 can be there"), std::string::npos) << out();
}

TEST_F(FileCounts, ReadsTheFilesIntegerAndChecksAnExactCount) {
  std::array<std::byte, 8> rec{};
  const std::int32_t v = 2147483647;
  // The value fills bytes 4 to 7 and bytes 0 to 3 stay zero, so the reads at offsets 4 and 0 give
  // 2147483647 and 0.
  std::memcpy(rec.data() + 4, &v, 4);
  const FileSource from{"TESTRD", "Test file", 0};
  std::optional<std::int32_t> got;
  EXPECT_EQ(stops([&] { got = FileCount::read("NROW", rec, 4).equal_to(from, 2147483647, errmes); }), -1);
  EXPECT_EQ(got, 2147483647);
  EXPECT_EQ(stops([&] { got = FileCount::read("NROW", rec, 0).equal_to(from, 3, errmes); }), 1);
  EXPECT_EQ(errmes.trimmed(), "E-Damaged Test file: NROW 0");
  // A field past the end of the record reads as 0.
  errmes = "";
  // An integer at offset 6 would need bytes 6 to 9 of an 8-byte record. Bytes 6 and 7 are not
  // zero, so the result 0 shows that no partial value is put together.
  EXPECT_EQ(stops([&] { got = FileCount::read("NROW", rec, 6).at_most(from, 10, errmes); }), -1);
  EXPECT_EQ(got, 0);
}

TEST_F(FileCounts, APositionLiesInTheExtentItIndexes) {
  const FileSource from{"TESTRD", "Test file", 0};
  struct Row {
    std::int64_t value, first, last;
    bool passes;
  };
  // With first 1 and last 0 the extent is empty and even position 1 is refused. The last row shows
  // that a negative position passes when the extent includes it.
  const Row rows[] = {{1, 1, 5, true},  {5, 1, 5, true},   {0, 1, 5, false},         {6, 1, 5, false},
                      {-1, 1, 5, false}, {1, 1, 0, false},  {2147483647, 1, 2147483647, true},
                      {-2147483648LL, -2147483648LL, 0, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    errmes = "";
    std::optional<std::int32_t> got;
    const int status = stops([&] { got = FilePos("IRN", r.value).within(from, r.first, r.last, errmes); });
    EXPECT_EQ(status, r.passes ? -1 : 1) << out();
    if (r.passes) {
      EXPECT_EQ(got, r.value);
    }
    else EXPECT_EQ(errmes.trimmed(), "E-Damaged Test file: IRN " + std::to_string(r.value));
  }
}

TEST_F(FileCounts, AnArrayOfPositionsIsRefusedAtItsFirstStrayValue) {
  const FileSource from{"TESTRD", "Test file", 0};
  // The second list has two stray values, 100000000 and then -1; the message must name the earlier
  // one.
  const std::vector<std::int32_t> good = {1, 3, 2, 3}, bad = {1, 3, 100000000, -1};
  std::optional<std::span<const std::int32_t>> got;
  EXPECT_EQ(stops([&] { got = FilePositions("IRN", good).within(from, 1, 3, errmes); }), -1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->size(), 4u);
  EXPECT_EQ(stops([&] { got = FilePositions("IRN", bad).within(from, 1, 3, errmes); }), 1);
  EXPECT_EQ(errmes.trimmed(), "E-Damaged Test file: IRN 100000000");
}

}  // namespace
