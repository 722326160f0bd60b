// Tests of the header report line, the size text and the data-type check.
#include "har/rprwhsv3.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/run/kqrun.hpp"
#include "tests/har/har_test_bytes.hpp"

namespace {

class Report : public har_test::HarTest {
 protected:
  void SetUp() override {
    HarTest::SetUp();
    kqrun::kqrcon(13) = 'y';  // header echo "on"
  }
  std::array<std::int64_t, 15> sizes(std::initializer_list<std::int64_t> v) {
    std::array<std::int64_t, 15> a{};
    a.fill(1);
    std::size_t k = 0;
    for (std::int64_t x : v) a[k++] = x;
    return a;
  }
  std::string line_of(std::string_view act, std::string_view type, std::initializer_list<std::int64_t> sz, std::int32_t slen,
                      bool rphead, std::string_view header) {
    cap.terminal.clear();
    ErrorText e;
    rprwhsv3(act, type, 15, sizes(sz), slen, rphead, header, 78, e);
    return cap.terminal.empty() ? "<none>" : std::string(trim_right(cap.terminal.back()));
  }
};

// Trailing dimensions of 1 are dropped and inner ones kept: {2, 5, 1, 1} prints 2x5, {3, 1, 4}
// prints 3x1x4, and all ones print 1. The header appears only with rphead, and without its
// trailing blanks.
TEST_F(Report, Lines) {
  EXPECT_EQ(line_of("r", "r", {3, 4}, 1, true, "MODL"), " (Read real array, size 3x4, header \"MODL\".)");
  EXPECT_EQ(line_of("w", "c", {20}, 12, true, "STNM  "), " (Written array of strings, each of length 12, size 20, header \"STNM\".)");
  EXPECT_EQ(line_of("r", "r", {}, 1, false, "X"), " (Read real array, size 1.)");
  EXPECT_EQ(line_of("w", "d", {3, 1, 4}, 1, false, ""), " (Written real (double) array, size 3x1x4.)");
  EXPECT_EQ(line_of("w", "s", {0}, 1, false, ""), " (Written real (single) array, size 0.)");
  EXPECT_EQ(line_of("w", "i", {2, 5, 1, 1}, 1, false, ""), " (Written integer array, size 2x5.)");
  kqrun::kqrcon(13) = 'n';
  EXPECT_EQ(line_of("s", "z", {3}, 1, true, "X"), "<none>");  // off: nothing, not even the checks
}

TEST_F(Report, Failures) {
  ErrorText e;
  const auto s = sizes({3});
  expect_stop([&] { rprwhsv3("s", "r", 1, s, 1, false, "", 78, e); }, 4, "E-ACT or TYPE incorrect", "act");
  // With the switch off the routine makes no checks, so it is set again before each call that must
  // stop in one.
  kqrun::kqrcon(13) = 'y';
  expect_stop([&] { rprwhsv3("r", "q", 1, s, 1, false, "", 78, e); }, 4, "E-ACT or TYPE incorrect", "type");
  kqrun::kqrcon(13) = 'y';
  expect_stop([&] { rprwhsv3("rw", "r", 1, s, 1, false, "", 78, e); }, 4, "E-length error", "length");
  kqrun::kqrcon(13) = 'y';
  // With 60 characters of header the line would be 38 + 60 = 98 characters long, and 78 are
  // allowed.
  expect_stop([&] { rprwhsv3("r", "r", 1, s, 1, true, std::string(60, 'H'), 78, e); }, 4, "E-LINWID too small", "width");
  kqrun::kqrcon(13) = 'y';
  const std::array<std::int32_t, 2> s4{3, 4};
  // The 4-byte form refuses type d, which rprwhsv3 prints as "real (double)".
  expect_stop([&] { rprwhs("r", "d", 2, s4, false, "", 78, e); }, 4, "E-Unexpected TYPE: d", "rprwhs type");
}

TEST_F(Report, FourByteForm) {
  ErrorText e;
  const std::array<std::int32_t, 2> s4{3, 4};
  rprwhs("r", "i", 2, s4, true, "ABCD", 78, e);
  EXPECT_EQ(trim_right(cap.terminal.back()), " (Read integer array, size 3x4, header \"ABCD\".)");
}

TEST_F(Report, SizeText) {
  ErrorText e;
  std::array<char, 12> chr{};
  // An acdim of -1 asks for the number of dimensions: it comes back as the last one whose size is
  // not 1, or as 1 when all are. A count given by the caller is kept, so 2 prints only 7x8 of {7,
  // 8, 9}.
  std::int32_t acdim = -1, lchar = 0;
  kqcxsz2i8(acdim, sizes({3, 1, 4}), chr, lchar, e);
  EXPECT_EQ(std::string(chr.data(), static_cast<std::size_t>(lchar)), "3x1x4");
  EXPECT_EQ(acdim, 3);
  acdim = -1;
  kqcxsz2i8(acdim, sizes({}), chr, lchar, e);
  EXPECT_EQ(std::string(chr.data(), static_cast<std::size_t>(lchar)), "1");
  EXPECT_EQ(acdim, 1);
  acdim = 2;
  kqcxsz2i8(acdim, sizes({7, 8, 9}), chr, lchar, e);
  EXPECT_EQ(std::string(chr.data(), static_cast<std::size_t>(lchar)), "7x8");
  // In four characters, 1000 leaves no place for the x, 100x leaves none for the next size, and
  // 10x leaves one place for the three digits of 200.
  std::array<char, 4> small{};
  acdim = 2;
  expect_stop([&] { kqcxsz2i8(acdim, sizes({1000, 2}), small, lchar, e); }, 4, "E-CHAR is not long enough (case 1)", "x");
  acdim = 2;
  expect_stop([&] { kqcxsz2i8(acdim, sizes({100, 2}), small, lchar, e); }, 4, "E-CHAR is not long enough (case 2)", "size");
  acdim = 2;
  // A size that starts inside the field but does not end there stops in the number writer.
  expect_stop([&] { kqcxsz2i8(acdim, sizes({10, 200}), small, lchar, e); }, 4,
              "E-At line __LINE__: input character string not long enough", "digits");
}

TEST_F(Report, DataTypeCheck) {
  ErrorText e;
  struct Case {
    bool exact;
    const char* expected;
    const char* found;
    bool ok;
    const char* line;  // the mismatch line, "" for none
  } cases[] = {
      {false, "r", "d", true, ""},
      {false, "d", "r ", true, ""},
      {true, "r", "r", true, ""},
      {true, "r", "d", false, "Expected real data but found double precision data on the file."},
      {false, "i", "r", false, "Expected integer data but found real data on the file."},
      {false, "c", "i", false, "Expected character data but found integer data on the file."},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    // Starting from the opposite of the expected answer proves that the call sets ok itself.
    bool ok = !c.ok;
    kqcdt2(c.exact, c.expected, c.found, ok, e);
    EXPECT_EQ(ok, c.ok) << c.expected << c.found;
    // The line begins with a new line of its own.
    EXPECT_EQ(cap.terminal.size(), *c.line ? 2u : 0u) << c.expected << c.found;
    if (*c.line && !cap.terminal.empty()) {
      EXPECT_EQ(trim_right(cap.terminal.back()), std::string(" ") + c.line);
    }
  }
  bool ok = true;
  kqcdt("i", "i", ok, e);
  EXPECT_TRUE(ok);
  // kqcdt tells r and d apart, as kqcdt2 does when exact is set, and it stops on d as the expected
  // type, which kqcdt2 accepts.
  kqcdt("r", "d", ok, e);
  EXPECT_FALSE(ok);
  expect_stop([&] { kqcdt("d", "d", ok, e); }, 4, "E-Unexpected EXTP: d", "kqcdt d");
  expect_stop([&] { kqcdt2(false, "x", "r", ok, e); }, 4, "E-Unexpected EXTP: x", "extp");
  expect_stop([&] { kqcdt2(false, "r", "q", ok, e); }, 4, "E-Unexpected NEWTP: q", "newtp");
}

}  // namespace
