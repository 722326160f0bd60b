// Tests of the typed get and put routines: round trips through the file index, placement, echo lines and size checks.
#include "har/typed_headers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/har/header_writer_readback.hpp"

namespace {

// Writers put headers on kOut, and readers use kIn, which has nothing to read until reopen has
// been called.
constexpr std::int32_t kOut = 63, kIn = 64;
using I = std::vector<std::int32_t>;
using F = std::vector<float>;

// Fixture for round trips held in memory. Headers are put on kOut, reopen carries the bytes over
// to kIn and indexes them, and the get routines find headers through that index. The echo setting
// and the putcv flag are global state that changes what reaches the terminal, so tests that look
// for echo lines depend on the values given in SetUp.
class Typed : public har_test::HarTest {
 protected:
  // The file tables are reset before kOut gets its stream, so a test starts with only its own
  // unit.
  void SetUp() override {
    HarTest::SetUp();
    har_files::reset_for_tests();
    ms = har_readback::memory_unit(kOut);
    kqrun::kqrcon(13) = 'y';  // header echo "on"
    kqbas1_variables::putcv_write_log_report = true;
  }
  void TearDown() override {
    // The flag is global and would otherwise stay on for tests of other fixtures run in the same
    // process.
    kqbas1_variables::putcv_write_log_report = false;
    har_files::reset_for_tests();
    HarTest::TearDown();
  }
  // The bytes written so far, indexed on the reading unit.
  void reopen() {
    // The index is built from the bytes present at this moment. A header put on kOut later is not
    // found on kIn until reopen is called again.
    har_files::attach_stream(kIn, std::make_shared<har_io::MemoryStream>(ms->bytes()), "/tmp/copy.har");
    read_header_methods::create_har_file_index(kIn);
  }
  std::string last_line() const { return cap.terminal.empty() ? "<none>" : std::string(trim_right(cap.terminal.back())); }
  std::shared_ptr<har_io::MemoryStream> ms;
  ErrorText e;
  FixedText<70> lname;
};

I iota_i(int n, int from = 1) {
  I v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), from);
  return v;
}

TEST_F(Typed, IntegerMatrixRoundTripIntoASubMatrix) {
  // A 2 x 3 header written from the block at (2, 2) of a 4 x 4 matrix.
  const I src = iota_i(16);
  // Matrices are stored by column, so with 4 rows element (i, j) of src is i + (j - 1) * 4. Rows 2
  // to 3 of columns 2 to 4 hold 6, 7, 10, 11, 14, 15, the values the whole-matrix read below must
  // return in that order.
  putis(kOut, "IMAT", src, 4, 4, 2, 2, 2, 3, "integers", e);
  EXPECT_EQ(last_line(), "   Integer matrix with 2 rows and 3 columns written. Header \"IMAT\"");
  reopen();
  // The header fills 6 of the 25 cells; the other 19 must still be -1 after the read.
  I dst(25, -1);
  getisc(kIn, "IMAT", dst, 5, 5, 2, 3, 9, 9, text_out(lname), e);
  EXPECT_EQ(lname.trimmed(), "integers");
  EXPECT_EQ(last_line(), "   (Integer matrix with 2 rows and 3 columns read. Header 'IMAT')");
  // Traced for header (1, 1): the target index is 2 + 2 * 5 - 1 = 11 and the source index 2 + 4 -
  // 1 = 5, where src holds 6.
  I want(25, -1);
  // Header (i, j) = source (1 + i, 1 + j) lands at (1 + i, 2 + j) of the 5 x 5 matrix.
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 2; ++i) want[static_cast<std::size_t>((1 + i) + (2 + j - 1) * 5 - 1)] = src[static_cast<std::size_t>((1 + i) + j * 4 - 1)];
  EXPECT_EQ(dst, want);
  // The whole-matrix form reads the same values from (1, 1).
  I whole(6, 0);
  getimc(kIn, "IMAT", whole, 2, 3, 0, 0, text_out(lname), e);
  EXPECT_EQ(whole, (I{6, 7, 10, 11, 14, 15}));
}

TEST_F(Typed, RealMatrixAndVectorRoundTrips) {
  const F m{1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
  putrm(kOut, "RMAT", m, 3, 2, 3, 2, "reals", e);
  // The echo texts are compared literally, down to the quotes: the real writer puts the header
  // name in single quotes, the integer and string writers in double quotes.
  EXPECT_EQ(last_line(), "   Real matrix with 3 rows and 2 columns written. Header 'RMAT'");
  // The zeros around the four values would show up in the header if the start or the count were
  // off by one. Start 3 takes 7.25 to 10.25.
  const F v{0, 0, 7.25f, 8.25f, 9.25f, 10.25f, 0};
  putrv(kOut, "RVEC", v, 7, 3, 4, 1, "vector", e);
  EXPECT_EQ(last_line(), "   Real matrix with 4 rows and 1 columns written. Header 'RVEC'");
  // Takes 2 rows and 1 column from (2, 2) of the 3 x 2 matrix, which are 5.5 and 6.5. The read
  // below places them in column 2 of a 2 x 2 matrix and must leave column 1 at -1.
  putrs(kOut, "RSUB", m, 3, 2, 2, 2, 2, 1, "", e);
  const I iv{0, 4, 5, 6, 7};
  putiv(kOut, "IVEC", iv, 5, 2, 4, 1, "ints", e);
  putim(kOut, "IMIN", iv, 5, 1, 5, 1, "", e);
  reopen();
  F rm(6, 0);
  getrmc(kIn, "RMAT", rm, 3, 2, 0, 0, text_out(lname), e);
  EXPECT_EQ(rm, m);
  EXPECT_EQ(last_line(), "   (Real matrix with 3 rows and 2 columns read. Header 'RMAT')");
  F rs(4, -1);
  getrsc(kIn, "RSUB", rs, 2, 2, 1, 2, 0, 0, text_out(lname), e);
  EXPECT_EQ(rs, (F{-1, -1, 5.5f, 6.5f}));
  // A 4 x 1 header into a vector of 20 from position 7.
  F rv(20, -1);
  std::int32_t nr = 0, nc = 0;
  // The vector form reports the header's own shape in nr and nc and stores the values in one run
  // from the given position.
  getrvn(kIn, "RVEC", rv, 20, 7, nr, nc, text_out(lname), e);
  EXPECT_EQ(nr, 4);
  EXPECT_EQ(nc, 1);
  F want(20, -1);
  for (int k = 0; k < 4; ++k) want[static_cast<std::size_t>(6 + k)] = 7.25f + static_cast<float>(k);
  EXPECT_EQ(rv, want);
  I ivr(6, 0);
  getivn(kIn, "IVEC", ivr, 6, 3, nr, nc, text_out(lname), e);
  EXPECT_EQ(ivr, (I{0, 0, 4, 5, 6, 7}));
  EXPECT_EQ(lname.trimmed(), "ints");
  // A real matrix goes out as a version-1 real matrix, which only real arrays can take.
  I ints(6, 0);
  expect_stop([&] { getimc(kIn, "RMAT", ints, 3, 2, 0, 0, text_out(lname), e); }, 1, "Can not read", "2R into integers");
}

TEST_F(Typed, StringRoundTripsAndTheirEcho) {
  std::vector<FixedText<12>> src{"alpha", "beta", "gamma", "delta"};
  // Start 2 and count 3 write beta, gamma and delta; alpha stays out.
  putcv(kOut, "STRS", std::span<const FixedText<12>>(src), 4, 2, 3, 12, "strings", e);
  EXPECT_EQ(last_line(), " 3 character strings, each of length 12 written. Header \"STRS\".");
  reopen();
  std::vector<FixedText<12>> dst(5, FixedText<12>("x"));
  std::int32_t ns = 0, chl = 0;
  // Echo is on here, so an empty terminal after the read shows that getcvn itself writes no line,
  // while getcvc below does.
  cap.terminal.clear();
  // The three strings go to places 2 to 4 of 5, so the "x" at either end must survive.
  getcvn(kIn, "STRS", std::span<FixedText<12>>(dst), 5, 2, ns, chl, text_out(lname), e);
  EXPECT_TRUE(cap.terminal.empty());
  EXPECT_EQ(ns, 3);
  EXPECT_EQ(chl, 12);
  EXPECT_EQ(dst[0], "x");
  EXPECT_EQ(dst[1], "beta");
  EXPECT_EQ(dst[3], "delta");
  EXPECT_EQ(dst[4], "x");
  // Wider caller strings take the header's 12 characters; the echo shows the caller's length.
  std::vector<FixedText<40>> wide(3, FixedText<40>(std::string(40, '*')));
  getcvc(kIn, "STRS", std::span<FixedText<40>>(wide), 3, 1, 0, 40, text_out(lname), e);
  EXPECT_EQ(last_line(), "   (3 character strings, each of length 40 read. Header \"STRS\")");
  // Looks one character past the 12 that were read: the star in place 13 shows that the rest of a
  // wider string is neither blanked nor overwritten.
  EXPECT_EQ(wide[2].view().substr(0, 13), "delta       *");
}

TEST_F(Typed, EchoSettingsAndHousekeepingNames) {
  // Values for the headers below; the tests look at whether a line is echoed, except for the last
  // read, which compares them.
  const I v{1, 2};
  struct Case {
    char eha;
    const char* header;
    bool echoed;
  } cases[] = {{'n', "OFF1", false}, {'l', "LOC1", true}, {'y', "XXVN", false}, {'y', "xXab", false}};
  // Setting 'l' echoes, 'n' does not, and a name starting with XX stays silent even under 'y', in
  // capitals or small letters.
  for (const Case& c : cases) {
    kqrun::kqrcon(13) = c.eha;
    cap.terminal.clear();
    putiv(kOut, c.header, v, 2, 1, 2, 1, "", e);
    EXPECT_EQ(!cap.terminal.empty(), c.echoed) << c.header;
  }
  // The string writer echoes housekeeping names, but only while its flag is on.
  kqrun::kqrcon(13) = 'y';
  std::vector<FixedText<8>> s{"prog"};
  cap.terminal.clear();
  putcv(kOut, "XXPG", std::span<const FixedText<8>>(s), 1, 1, 1, 8, "", e);
  EXPECT_EQ(cap.terminal.size(), 1u);
  kqbas1_variables::putcv_write_log_report = false;
  cap.terminal.clear();
  putcv(kOut, "XXP2", std::span<const FixedText<8>>(s), 1, 1, 1, 8, "", e);
  EXPECT_TRUE(cap.terminal.empty());
  // Readers stay quiet for housekeeping headers too.
  kqbas1_variables::putcv_write_log_report = true;
  reopen();
  I back(2, 0);
  std::int32_t nr = 0, nc = 0;
  // The putcv call above has left its own state on the terminal open to question, so it is emptied
  // just before the read whose silence is tested.
  cap.terminal.clear();
  getivn(kIn, "XXVN", back, 2, 1, nr, nc, text_out(lname), e);
  EXPECT_TRUE(cap.terminal.empty());
  EXPECT_EQ(back, v);
}

TEST_F(Typed, HeadersThatDoNotFitStopBeforeAnyWrite) {
  const I src = iota_i(12);
  putim(kOut, "I3X4", src, 3, 4, 3, 4, "", e);
  std::vector<FixedText<12>> s{"abcdefghijkl", "b"};
  putcv(kOut, "S12", std::span<const FixedText<12>>(s), 2, 1, 2, 12, "", e);
  reopen();
  // The 30 cells cover the largest matrix claimed below, 5 x 6, so a refusal comes from the
  // header's shape and not from a short array. The fill of -7, like the "z" in narrow, shows any
  // early write.
  std::vector<std::int32_t> small(30, -7);
  std::vector<FixedText<8>> narrow(4, FixedText<8>("z"));
  std::int32_t nr = 0, nc = 0, ns = 0, chl = 0;
  // Several cases miss by little. A 2 x 6 matrix has as many cells as the 3 x 4 header but too few
  // rows. Four columns from column 4 end at 7 of 6, twelve values from position 10 end at 21 of
  // 20, and two strings from place 4 end at 5 of 4.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"rows", [&] { getimc(kIn, "I3X4", small, 2, 6, 0, 0, text_out(lname), e); },
       "E-Header 'I3X4' of size 3x4 does not fit the 2x6 matrix from row 1, column 1"},
      {"columns from start", [&] { getisc(kIn, "I3X4", small, 5, 6, 1, 4, 0, 0, text_out(lname), e); },
       "E-Header 'I3X4' of size 3x4 does not fit the 5x6 matrix from row 1, column 4"},
      {"vector", [&] { getivn(kIn, "I3X4", small, 20, 10, nr, nc, text_out(lname), e); },
       "E-Header 'I3X4' of size 3x4 does not fit the vector of 20 from position 10"},
      {"start 0", [&] { getivn(kIn, "I3X4", small, 20, 0, nr, nc, text_out(lname), e); }, "from position 0"},
      {"string length", [&] { getcvn(kIn, "S12", std::span<FixedText<8>>(narrow), 4, 1, ns, chl, text_out(lname), e); },
       "E-Header 'S12' of size 2 does not fit the 4 strings of length 8"},
      {"string count", [&] { getcvn(kIn, "S12", std::span<FixedText<8>>(narrow), 4, 4, ns, chl, text_out(lname), e); },
       "from string 4"},
  };
  for (const Case& c : cases) {
    // A stop ends the run, which forgets the file indexes.
    reopen();
    expect_stop(c.call, 1, c.message, c.what);
    EXPECT_EQ(small, std::vector<std::int32_t>(30, -7)) << c.what;
    EXPECT_EQ(narrow[0], "z") << c.what;
  }
}

TEST_F(Typed, MissingHeaderAndBadWriterArguments) {
  // Nothing has been written yet, so this also indexes an empty file.
  reopen();
  I a(4, 0);
  expect_stop([&] { getimc(kIn, "ABCD", a, 2, 2, 0, 0, text_out(lname), e); }, 1, "E-HEADER NOT FOUND", "missing");
  EXPECT_NE(terminal().find(" There is no header 'ABCD' on the file."), std::string::npos);
  std::vector<FixedText<8>> s{"a"};
  // With e empty the stop shows the routine's own message. In the next case e already holds a
  // text, and that text is shown instead.
  e = "";
  // A string length outside the strings stops, and never as a success.
  expect_stop([&] { putcv(kOut, "BADL", std::span<const FixedText<8>>(s), 1, 1, 1, 9, "", e); }, 1, "E-String length 9",
              "chl");
  e = "E-Caller's own text";
  expect_stop([&] { putcv(kOut, "BAD0", std::span<const FixedText<8>>(s), 1, 1, 1, 0, "", e); }, 1, "E-Caller's own text",
              "chl 0");
  // Three cells would fit among the four of the array, but row 3 does not exist in a 2 x 2 matrix.
  expect_stop([&] { putim(kOut, "BIGB", a, 2, 2, 3, 1, "", e); }, 4, "lies outside the array", "block");
  // Four values from position 2 would end at 2 + 4 - 1 = 5 in a vector of 4.
  expect_stop([&] { putiv(kOut, "BIGV", a, 4, 2, 2, 2, "", e); }, 4, "lies outside the array", "vector block");
}

// A large matrix goes out from the caller's array in place when its columns lie together, and
// through a record buffer otherwise: the same bytes either way, and the values read back.
TEST_F(Typed, LargeMatricesTheSameWhetherWrittenInPlaceOrBuffered) {
  constexpr std::int32_t kOther = 65, rows = 1500, cols = 7;
  // wider has one extra row, so each column ends in a -1 that does not belong to the header. If
  // the gap were copied, the bytes would differ from those written from whole.
  std::vector<float> whole(static_cast<std::size_t>(rows * cols)), wider(static_cast<std::size_t>((rows + 1) * cols), -1);
  for (std::int32_t j = 0; j < cols; ++j)
    for (std::int32_t i = 0; i < rows; ++i) {
      // Steps of 0.25 up to 380.75 are exact in a float, so the values can be compared for
      // equality after the round trip.
      const float v = static_cast<float>(i) * 0.25f + static_cast<float>(j);
      whole[static_cast<std::size_t>(i + j * rows)] = v;
      wider[static_cast<std::size_t>(i + j * (rows + 1))] = v;
    }
  kqrun::kqrcon(13) = 'n';
  putrm(kOut, "BIGM", whole, rows, cols, rows, cols, "large", e);
  // The conversion drops the fractions, so neighbouring rows often hold equal integers. Both
  // integer arrays are made this way and agree on the cells written.
  const std::vector<std::int32_t> ints(whole.begin(), whole.end());
  putim(kOut, "BIGI", ints, rows, cols, rows, cols, "large", e);
  auto other = har_readback::memory_unit(kOther);
  putrm(kOther, "BIGM", wider, rows + 1, cols, rows, cols, "large", e);
  std::vector<std::int32_t> wider_i(wider.begin(), wider.end());
  putim(kOther, "BIGI", wider_i, rows + 1, cols, rows, cols, "large", e);
  // Comparing whole streams works only because both units receive the same headers, with the same
  // long names, in the same order.
  EXPECT_EQ(ms->bytes(), other->bytes());
  reopen();
  std::vector<float> back(whole.size(), 0);
  getrmc(kIn, "BIGM", back, rows, cols, 0, 0, text_out(lname), e);
  EXPECT_EQ(back, whole);
  std::vector<std::int32_t> back_i(ints.size(), 0);
  getimc(kIn, "BIGI", back_i, rows, cols, 0, 0, text_out(lname), e);
  EXPECT_EQ(back_i, ints);
}

TEST_F(Typed, NoStringsNeedNoLength) {
  std::vector<FixedText<8>> s{"a"};
  // Length 0 is accepted because the count is 0; with one string, as for BAD0 above, it stops.
  putcv(kOut, "NONE", std::span<const FixedText<8>>(s), 1, 1, 0, 0, "", e);
  reopen();
  std::vector<FixedText<8>> back(1, FixedText<8>("keep"));
  // Starting at -1 shows that the count of 0 is really set by the read.
  std::int32_t ns = -1, chl = -1;
  getcvn(kIn, "NONE", std::span<FixedText<8>>(back), 1, 1, ns, chl, text_out(lname), e);
  EXPECT_EQ(ns, 0);
  EXPECT_EQ(back[0], "keep");
}

TEST_F(Typed, LongTextsAsStringHeaders) {
  // The 25 characters are cut into pieces of 10, 10 and 5, and the last piece is padded with
  // blanks to length 10.
  putcsha("abcdefghijKLMNOPQRSTuvwxy", kOut, "CSHA", "long text", 10, e);
  // An empty text still gives one string, all blank, not a header without strings.
  putcsha("", kOut, "CSH0", "", 10, e);
  // 1280 / 128 is exactly 10 strings, which is accepted. Below, 101 characters in pieces of 10
  // need 11 strings and are refused.
  putcsha(std::string(1280, 'q'), kOut, "CSHX", "", 128, e);
  reopen();
  std::vector<FixedText<10>> back(3);
  std::int32_t ns = 0, chl = 0;
  getcvn(kIn, "CSHA", std::span<FixedText<10>>(back), 3, 1, ns, chl, text_out(lname), e);
  EXPECT_EQ(ns, 3);
  EXPECT_EQ(back[0], "abcdefghij");
  EXPECT_EQ(back[2].view(), "uvwxy     ");
  getcvn(kIn, "CSH0", std::span<FixedText<10>>(back), 3, 1, ns, chl, text_out(lname), e);
  EXPECT_EQ(ns, 1);
  EXPECT_EQ(chl, 10);
  // back[0] still held "abcdefghij" from the first read, so a blank here shows that the string was
  // overwritten.
  EXPECT_TRUE(back[0].blank());
  std::vector<FixedText<128>> ten(10);
  getcvn(kIn, "CSHX", std::span<FixedText<128>>(ten), 10, 1, ns, chl, text_out(lname), e);
  EXPECT_EQ(ns, 10);
  expect_stop([&] { putcsha(std::string(101, 'a'), kOut, "C11", "", 10, e); }, 4, "E-LocalMaxNumStrings is too small", "11");
  // This text needs only one string, so it is the length of 1100 that is refused, not the count.
  expect_stop([&] { putcsha(std::string(1100, 'a'), kOut, "CBIG", "", 1100, e); }, 4, "E-LocalMaxLen is too small", "len");
}

TEST_F(Typed, HistoryHeader) {
  std::vector<FixedText<60>> hist{"first line", "second line", ""};
  cap.terminal.clear();
  // Only the first 2 of the 3 records are written.
  wrhist(kOut, 3, std::span<const FixedText<60>>(hist), 2, e);
  // Nothing is echoed although the putcv flag is on, and the next check requires the flag to be on
  // still when wrhist returns.
  EXPECT_TRUE(cap.terminal.empty());
  EXPECT_TRUE(kqbas1_variables::putcv_write_log_report);
  reopen();
  std::vector<FixedText<60>> back(3);
  std::int32_t ns = 0, chl = 0;
  getcvn(kIn, "XXHS", std::span<FixedText<60>>(back), 3, 1, ns, chl, text_out(lname), e);
  EXPECT_EQ(ns, 2);
  EXPECT_EQ(back[1], "second line");
  EXPECT_EQ(lname.trimmed(), "HISTORY OF THIS HEADER ARRAY FILE");
  // Records of 60 characters are accepted; 80 is refused.
  std::vector<FixedText<80>> wrong(1);
  expect_stop([&] { wrhist(kOut, 1, std::span<const FixedText<80>>(wrong), 1, e); }, 1,
              "E-UNEXPECTED LENGTH OF HISTORY RECORDS", "80");
}

}  // namespace
