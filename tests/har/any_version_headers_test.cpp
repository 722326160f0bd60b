// Tests of the any-version header reader and writers: every memory type, parts, subset maps, the older form.
#include "har/any_version_headers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/har/header_writer_readback.hpp"

namespace {

// Writes headers to a HAR file held in memory and reads them back through the general reader and
// its thinner forms. The path is the same in most tests: put or a writer call fills the stream
// behind kOut, reopen presents its bytes on kIn with a new index, and a Read object issues the
// request and keeps the results. Sizes, starts and counts travel as arrays of 15 numbers, with 1
// for unused dimensions. Refused requests must end the run with the right status and message and
// leave the target array untouched.
constexpr std::int32_t kOut = 63, kIn = 64;
using V8 = std::array<std::int64_t, 15>;
using kqbas1_procedures::tphabasicinfo;
using kqbas1_procedures::tphasetandeltinfo;

// Dimensions that are not given become 1, so v8({3, 4}) is 3, 4 and then thirteen ones, and the
// product of the sizes is still 12. The list may hold at most 15 values, since the loop writes
// them without a check.
V8 v8(std::initializer_list<std::int64_t> v) {
  V8 a{};
  a.fill(1);
  std::size_t k = 0;
  for (std::int64_t x : v) a[k++] = x;
  return a;
}

// The arguments of the general reader with plain defaults: one target chosen by letter.
struct Read {
  std::string header = "HEAD";
  // dims are the sizes of the memory array, starts the first position of the block in each
  // dimension, counted from 1, and counts the sizes of the block. For a whole array dims and
  // counts are equal and starts stays all ones.
  V8 dims = v8({}), starts = v8({}), counts = v8({});
  bool to_r = false, to_d = false, to_i = false, to_c = false;
  // Every target array has at least one element, because the reader takes all four on each call,
  // also those it is not to fill.
  std::vector<float> r = std::vector<float>(1);
  std::vector<double> d = std::vector<double>(1);
  std::vector<std::int32_t> i = std::vector<std::int32_t>(1);
  std::vector<char> c = std::vector<char>(1);
  std::int64_t start = 1;
  // For character data: the length of a string in memory and how many characters of it are read.
  // They may differ, as the character case with 8 and 4 shows.
  std::int32_t len_mem = 1, len_read = 1;
  bool dump = false;
  std::array<std::int32_t, 15> nssmap{};
  std::vector<std::int32_t> ssdecn{0};
  std::vector<std::int64_t> ssmp{0}, ssmpst{0}, ssios{0};
  bool report = false;
  FixedText<70> lname;
  std::int32_t numdim = 0;
  tphasetandeltinfo setel;
  tphabasicinfo basic;
  ErrorText e;
  // Passes each array together with its own size, so a test makes the memory array too small just
  // by shortening the vector. Results such as lname, setel and basic stay in the members for the
  // checks that follow.
  void call(std::int32_t unit = kIn) {
    auto sz = [](const auto& v) { return static_cast<std::int64_t>(v.size()); };
    getv3hacessd(unit, header, dims, to_r, sz(r), r, start, to_d, sz(d), d, start, to_i, sz(i), i, start, to_c, sz(c),
                 start, len_mem, 7, len_read, dump, 0, starts, counts, nssmap, static_cast<std::int32_t>(ssdecn.size()),
                 ssdecn, sz(ssmp), ssmp, sz(ssmpst), ssmpst, ssios, report, text_out(lname), numdim, false, setel, basic, e,
                 c);
  }
};

class AnyVersion : public har_test::HarTest {
 protected:
  void SetUp() override {
    HarTest::SetUp();
    har_files::reset_for_tests();
    // Kept because reopen needs the bytes written through kOut.
    ms = har_readback::memory_unit(kOut);
    kqrun::kqrcon(13) = 'y';
  }
  void TearDown() override {
    har_files::reset_for_tests();
    HarTest::TearDown();
  }
  void reopen() {
    // The reading unit gets a stream made from the bytes present at this moment, and the index
    // must be built anew for its headers to be found. Tests therefore write everything they need
    // before they call this.
    har_files::attach_stream(kIn, std::make_shared<har_io::MemoryStream>(ms->bytes()), "/tmp/copy.har");
    read_header_methods::create_har_file_index(kIn);
  }
  // Writes a numeric source (letter r d i) of the given sizes, whole, without set information.
  void put(const std::string& header, char from, std::vector<double> values, V8 dims, std::int32_t numdims,
           const tphasetandeltinfo* se = nullptr) {
    // The values are converted to all the numeric types, but only the array whose letter matches
    // from is flagged as the source and passed with its full size; the others go in with size 1.
    std::vector<float> r(values.begin(), values.end());
    std::vector<std::int32_t> i(values.begin(), values.end());
    std::vector<char> c(1);
    const tphasetandeltinfo none;
    const std::int64_t n = static_cast<std::int64_t>(values.size());
    putv3haenossnc(kOut, header, numdims, dims, from == 'r', from == 'r' ? n : 1, r, from == 'd', from == 'd' ? n : 1,
                   values, from == 'i', from == 'i' ? n : 1, i, false, 1, 1, 1, 1, false, false, v8({}), dims, se != nullptr,
                   se ? *se : none, "long " + header, false, e, c);
  }
  // Runs f, which must not stop the run.
  template <typename F>
  void no_stop(F&& f, const std::string& what) {
    try {
      f();
    } catch (const RunEnd&) {
      // Turns an unexpected stop into a test failure with the terminal text, so the remaining
      // cases of a loop still run.
      ADD_FAILURE() << what << "\n" << terminal();
    }
  }
  std::shared_ptr<har_io::MemoryStream> ms;
  ErrorText e;
};

// The values run 1, 2, 3 and so on, so each one tells its place in the header, first dimension
// fastest: in a 3 x 4 array element (2, 3) is 2 + 3 * 2 = 8. A misplaced value is thus seen at
// once.
std::vector<double> iota_d(int n) {
  std::vector<double> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 1.0);
  return v;
}

TEST_F(AnyVersion, EveryMemoryTypeRoundTripsWithItsReportLine) {
  put("R34", 'r', iota_d(12), v8({3, 4}), 2);
  put("D34", 'd', iota_d(12), v8({3, 4}), 2);
  put("I34", 'i', iota_d(12), v8({3, 4}), 2);
  put("I34V3", 'i', iota_d(12), v8({3, 4}), 2);  // a long name keeps version 3
  put("RL3", 'r', iota_d(12), v8({3, 4, 1}), 3);   // three dimensions: the 7-dimensional real form
  std::vector<char> chars;
  // The strings are laid end to end and padded to 4 characters, which gives the 12 characters
  // passed to the writer for 3 strings.
  for (const char* s : {"usa ", "eu  ", "row "}) chars.insert(chars.end(), s, s + 4);
  std::vector<float> r1(1);
  std::vector<double> d1(1);
  std::vector<std::int32_t> i1(1);
  const tphasetandeltinfo none;
  putv3haenossnc(kOut, "CH3", 1, v8({3}), false, 1, r1, false, 1, d1, false, 1, i1, true, 12, 4, 1, 4, false, false,
                 v8({}), v8({3}), false, none, "chars", false, e, chars);
  reopen();
  // The cases cross the stored type with the target type. The report line follows the target:
  // integers read into a real array are reported as real, and the real header RL3 read into
  // integers as integer. RL3 was written as 3x4x1 but is reported as 3x4, without its size of 1.
  struct Case {
    const char* header;
    char target;
    const char* line;
  } cases[] = {
      {"R34", 'r', "(Read real array, size 3x4, header \"R34\".)"},
      {"D34", 'd', "(Read real array, size 3x4, header \"D34\".)"},
      {"I34", 'i', "(Read integer array, size 3x4, header \"I34\".)"},
      {"RL3", 'i', "(Read integer array, size 3x4, header \"RL3\".)"},
      {"I34V3", 'd', "(Read real array, size 3x4, header \"I34V3\".)"},
      {"I34V3", 'r', "(Read real array, size 3x4, header \"I34V3\".)"},
  };
  for (const Case& c : cases) {
    Read rd;
    rd.header = c.header;
    rd.dims = rd.counts = v8({3, 4});
    rd.to_r = c.target == 'r';
    rd.to_d = c.target == 'd';
    rd.to_i = c.target == 'i';
    rd.r.assign(12, 0);
    rd.d.assign(12, 0);
    rd.i.assign(12, 0);
    rd.report = true;
    // Emptied before each read, so that the last line checked below was printed by this case.
    cap.terminal.clear();
    no_stop([&] { rd.call(); }, std::string(c.header) + c.target);
    std::vector<double> got;
    for (int k = 0; k < 12; ++k)
      got.push_back(c.target == 'r' ? rd.r[static_cast<std::size_t>(k)]
                    : c.target == 'd' ? rd.d[static_cast<std::size_t>(k)]
                                      : rd.i[static_cast<std::size_t>(k)]);
    EXPECT_EQ(got, iota_d(12)) << c.header << c.target;
    EXPECT_EQ(rd.lname.trimmed(), std::string("long ") + c.header);
    ASSERT_FALSE(cap.terminal.empty());
    EXPECT_EQ(trim_right(cap.terminal.back()), std::string(" ") + c.line) << c.header << c.target;
  }
  // Characters: 4 of each string into strings of 8; the rest of each memory string stays.
  Read rd;
  rd.header = "CH3";
  rd.to_c = true;
  rd.dims = rd.counts = v8({3});
  rd.c.assign(24, '#');
  rd.len_mem = 8;
  rd.len_read = 4;
  rd.report = true;
  rd.call();
  EXPECT_EQ(std::string(rd.c.begin(), rd.c.end()), "usa ####eu  ####row ####");
  EXPECT_NE(cap.terminal.back().find("(Read real array, size 3, header \"CH3\".)"), std::string::npos);
}

TEST_F(AnyVersion, PartOfABiggerArrayAndThroughSubsetMaps) {
  put("P34", 'r', iota_d(12), v8({3, 4}), 2);
  put("P3", 'r', {10, 20, 30}, v8({3}), 1);
  reopen();
  // 3 x 4 values into rows 2 to 4 of a 5 x 4 memory array.
  Read rd;
  rd.header = "P34";
  rd.to_r = true;
  rd.dims = v8({5, 4});
  rd.starts = v8({2, 1});
  rd.counts = v8({3, 4});
  rd.r.assign(20, -1);
  rd.call();
  std::vector<float> want(20, -1);
  // Counted from zero, the block starts at index 1 and each memory column is 5 long. The value 4,
  // first of the second column, has i = 0 and j = 1 and lands at index 6. Rows 1 and 5 of memory
  // keep their -1.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) want[static_cast<std::size_t>(1 + i + 5 * j)] = static_cast<float>(1 + i + 3 * j);
  EXPECT_EQ(rd.r, want);
  // A subset of three elements of a set of 5 at positions 2, 4 and 5.
  Read mp;
  mp.header = "P3";
  mp.to_r = true;
  mp.dims = v8({5});
  mp.counts = v8({3});
  mp.r.assign(5, 0);
  // A positive entry sends this dimension through a map, whose entries start in ssmp where ssmpst
  // says. The values 10, 20 and 30 go to positions 2, 4 and 5, and positions 1 and 3 keep their 0.
  mp.nssmap[0] = 1;
  mp.ssdecn = {1};
  mp.ssmp = {2, 4, 5};
  mp.ssmpst = {1};
  mp.ssios = {0};
  mp.call();
  EXPECT_EQ(mp.r, (std::vector<float>{0, 10, 0, 20, 30}));
  // A subset that lies in order in its set from its third element: the start shifts by 2.
  Read sh = mp;
  sh.r.assign(5, 0);
  // A negative entry uses the offset in ssios instead of the map. The copied map 2, 4, 5 is still
  // present but not followed: 10 goes to position 1 + 2 = 3 and the others come right after it.
  sh.nssmap[0] = -1;
  sh.ssios = {2};
  sh.call();
  EXPECT_EQ(sh.r, (std::vector<float>{0, 0, 10, 20, 30}));
  // A map that points past the memory set is refused before anything is read.
  Read bad = mp;
  bad.r.assign(5, 0);
  // The last entry is one past the set of 5. The check that the array is still all zeros shows
  // that the first two values, whose positions are valid, were not placed either.
  bad.ssmp = {2, 4, 6};
  expect_stop([&] { bad.call(); }, 1, "E-Header 'P3' of size 3 does not fit the block 3 of the memory array 5", "map");
  EXPECT_EQ(bad.r, std::vector<float>(5, 0));
}

TEST_F(AnyVersion, RefusedRequests) {
  put("R34", 'r', iota_d(12), v8({3, 4}), 2);
  // Each case spoils one thing in a request that would otherwise succeed. Status 4 marks a call
  // that is wrong in itself, such as two targets or none; status 1 marks a request that does not
  // match the file or the memory. With start 2, for example, 12 values would need positions 2 to
  // 13 of an array of 12.
  struct Case {
    const char* what;
    std::function<void(Read&)> set;
    int status;
    const char* message;
  } cases[] = {
      {"two targets", [](Read& r) { r.to_r = r.to_d = true; }, 4, "E-Problem with ReadInto logicals"},
      {"no target", [](Read& r) { r.to_r = false; }, 4, "E-Problem with ReadInto logicals"},
      {"dump", [](Read& r) { r.dump = true; }, 4, "E-Depracted call with dumpv3"},
      {"missing", [](Read& r) { r.header = "NONE"; }, 1, " There is no header \"NONE\" on the file."},
      {"count", [](Read& r) { r.dims = r.counts = v8({3, 3}); }, 1,
       "E-Header 'R34' of size 3x4 does not fit the block 3x3 to read"},
      {"array too small", [](Read& r) { r.r.assign(11, -5); }, 1, "of the memory array 3x4 from position 1 of 11"},
      {"start past", [](Read& r) { r.start = 2; }, 1, "from position 2 of 12"},
      {"block past", [](Read& r) { r.starts = v8({2, 1}); r.dims = v8({3, 4}); }, 1, "does not fit the block 3x4"},
  };
  for (const Case& c : cases) {
    // Attaches the unit anew, so that no case depends on the state in which the stop before it
    // left the file.
    reopen();
    Read rd;
    rd.header = "R34";
    rd.to_r = true;
    rd.dims = rd.counts = v8({3, 4});
    // The header holds 1 to 12, so -5 cannot come from the file, and a value placed before the
    // refusal would show.
    rd.r.assign(12, -5);
    c.set(rd);
    expect_stop([&] { rd.call(); }, c.status, c.message, c.what);
    for (float x : rd.r) EXPECT_EQ(x, -5) << c.what;
  }
}

// The sizes of the block read must be the header's, sizes of 1 aside: a header of another shape with
// as many values (transposed, flattened, regrouped) stops the run before a value is placed.
TEST_F(AnyVersion, AHeaderOfAnotherShapeIsRefused) {
  put("R34", 'r', iota_d(12), v8({3, 4}), 2);
  struct Case {
    const char* what;
    V8 dims, counts;
    bool refused;
  } cases[] = {
      {"transposed", v8({4, 3}), v8({4, 3}), true},
      {"flattened", v8({12}), v8({12}), true},
      {"regrouped", v8({2, 6}), v8({2, 6}), true},
      {"a third dimension", v8({3, 2, 2}), v8({3, 2, 2}), true},
      {"transposed into part of a bigger array", v8({5, 3}), v8({4, 3}), true},
      {"a size of 1 between", v8({3, 1, 4}), v8({3, 1, 4}), false},
      {"sizes of 1 before and after", v8({1, 3, 4, 1}), v8({1, 3, 4, 1}), false},
  };
  for (const Case& c : cases) {
    reopen();
    Read rd;
    rd.header = "R34";
    rd.to_r = true;
    rd.dims = c.dims;
    rd.counts = c.counts;
    // Fifteen elements are enough for the largest case, 5 x 3, so a refusal here comes from the
    // shape and not from lack of room.
    rd.r.assign(15, -5);
    cap.terminal.clear();
    if (c.refused) {
      expect_stop([&] { rd.call(); }, 1, "Mismatch between on file dimensions and coefficient dimensions", c.what);
      EXPECT_EQ(rd.r, std::vector<float>(15, -5)) << c.what;
    } else {
      no_stop([&] { rd.call(); }, c.what);
      const std::vector<double> want = iota_d(12);
      // Sizes of 1 do not move any value: 3x1x4 and 1x3x4x1 fill the first 12 elements in the same
      // order as 3x4.
      EXPECT_EQ(std::vector<float>(rd.r.begin(), rd.r.begin() + 12), std::vector<float>(want.begin(), want.end()))
          << c.what;
    }
  }
}

// A 2 x 3 header over COM x REG with set and element names.
tphasetandeltinfo labelled() {
  tphasetandeltinfo s;
  s.coeffdimknown = true;
  s.coeffdim = 2;
  s.csname = "flows";
  s.setinfoknown = true;
  s.setnames[0] = "COM";
  s.setnames[1] = "REG";
  s.argstatus[0] = 'k';
  s.argstatus[1] = 'k';
  // These are positions in the list of names, counted from 1. COM has two elements and begins at
  // name 1, so REG begins at name 3.
  s.argelad[0] = 1;
  s.argelad[1] = 3;
  s.lenstringsinstel = 4;
  // All names stand end to end in one store of 4 characters each: food and mfg for COM, then usa,
  // eu and row for REG. The counts below must stay in step with it: 5 names of 4 characters make
  // 20.
  const std::string els = "foodmfg usa eu  row ";
  s.stel = std::vector<char>(els.begin(), els.end());
  s.numstringsinstel = 5;
  s.totalsizestel = 20;
  return s;
}

TEST_F(AnyVersion, WholeVectorsWithSetsInTheOlderForm) {
  const tphasetandeltinfo se = labelled();
  put("LAB", 'r', iota_d(6), v8({2, 3}), 2, &se);
  put("R34", 'r', iota_d(12), v8({3, 4}), 2);
  reopen();
  // The general reader fills the record even without readse.
  Read rd;
  rd.header = "LAB";
  rd.to_r = true;
  rd.dims = rd.counts = v8({2, 3});
  rd.r.assign(6, 0);
  rd.call();
  EXPECT_TRUE(rd.setel.setinfoknown);
  EXPECT_EQ(rd.setel.setnames[1], "REG");
  EXPECT_EQ(rd.basic.numdims, 2);

  // Expected sizes (12) on a 3 x 4 header: the values in header order.
  std::vector<float> v(12, 0);
  std::vector<double> d1(1);
  std::vector<std::int32_t> i1(1);
  FixedText<70> lname;
  const std::array<std::int32_t, 15> exp12{12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // This reader accepts a plain 12 for a 3 x 4 header, a flattening that the general reader
  // refuses in the shape test above.
  grdvc(kIn, "R34", true, 12, v, 1, false, 1, d1, 1, exp12, false, text_out(lname), e);
  const std::vector<double> want = iota_d(12);
  EXPECT_EQ(v, std::vector<float>(want.begin(), want.end()));

  bool acdmkn = false, stknow = false;
  std::int32_t acdim = 0;
  FixedText<12> csname;
  std::array<FixedText<12>, 15> rdstnm{}, rdelst{}, argelt{};
  std::array<std::int32_t, 15> stno{}, elno{}, rdelad{};
  std::vector<FixedText<12>> stel(5);
  // Ties the older form's separate variables together, so that grdivce fills the locals declared
  // above. They must outlive this object, and the checks after the call read them directly.
  const old_setel_form old{acdmkn, acdim, text_out(csname), stknow, std::span<FixedText<12>>(rdstnm), stno,
                           std::span<FixedText<12>>(rdelst), elno, rdelad};
  tphabasicinfo basic;
  tphasetandeltinfo setel;
  std::vector<double> dv(6, 0);
  const std::array<std::int32_t, 15> exp6{2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The three flags choose the target vector, here the double one. The 5 is the room for element
  // names, which the five names of LAB fill exactly.
  grdivce(kIn, "LAB", false, 1, v, 1, true, 6, dv, 1, false, 1, i1, 1, exp6, basic, setel, true, old, 5, "MMEL",
          std::span<FixedText<12>>(stel), std::span<FixedText<12>>(argelt), false, text_out(lname), e);
  EXPECT_EQ(dv, iota_d(6));
  EXPECT_TRUE(acdmkn);
  EXPECT_EQ(acdim, 2);
  EXPECT_EQ(csname, "flows");
  EXPECT_EQ(rdstnm[0], "COM");
  EXPECT_EQ(rdelst[1], "k");
  EXPECT_EQ(stno[1], 2);
  // REG's names begin at the third entry of stel, after the two of COM, so its last name is
  // stel[4].
  EXPECT_EQ(rdelad[1], 3);
  EXPECT_EQ(stel[0], "food");
  EXPECT_EQ(stel[4], "row");
  // More element names than the older form holds.
  expect_stop(
      [&] {
        // The span still has five entries; it is the count of 4 passed with it that is too small
        // for the five names.
        grdivce(kIn, "LAB", false, 1, v, 1, true, 6, dv, 1, false, 1, i1, 1, exp6, basic, setel, true, old, 4, "MMEL",
                std::span<FixedText<12>>(stel), std::span<FixedText<12>>(argelt), false, text_out(lname), e);
      },
      4, "BadSizeConvToOld", "mmel");
  reopen();
  expect_stop(
      [&] {
        grdivce(kIn, "LAB", true, 6, v, 1, true, 6, dv, 1, false, 1, i1, 1, exp6, basic, setel, false, old, 4, "MMEL",
                std::span<FixedText<12>>(stel), std::span<FixedText<12>>(argelt), false, text_out(lname), e);
      },
      4, "E-Expect exactly one of ReadIntoSingle/Double/IntVec to be true", "two vectors");
}

TEST_F(AnyVersion, DoubleAndCharacterThinForms) {
  std::vector<double> src{0, 1.25, 2.5, 3.75, 0};
  // Writes only part of the source: three values from position 2, so the zeros at both ends stay
  // out, and the header has size 3, not 5.
  putv3dv(kOut, "DV3", 1, v8({5}), 5, src, v8({2}), v8({3}), "doubles", true, e);
  EXPECT_NE(cap.terminal.back().find("(Written real (double) array, size 3, header \"DV3\".)"), std::string::npos) << terminal();
  std::vector<char> chars;
  for (const char* s : {"ab", "cd"}) chars.insert(chars.end(), s, s + 2);
  std::vector<float> r1(1);
  std::vector<double> d1(1);
  std::vector<std::int32_t> i1(1);
  const tphasetandeltinfo none;
  putv3haenossnc(kOut, "CV2", 1, v8({2}), false, 1, r1, false, 1, d1, false, 1, i1, true, 4, 2, 1, 2, false, false,
                 v8({}), v8({2}), false, none, "", false, e, chars);
  reopen();
  std::vector<double> back(4, -1);
  FixedText<70> lname;
  // The three values go to positions 2 to 4 of the memory array, and the first element keeps its
  // -1.
  getv3dvc(kIn, "DV3", v8({4}), 4, back, 1, v8({2}), v8({3}), false, text_out(lname), e);
  EXPECT_EQ(back, (std::vector<double>{-1, 1.25, 2.5, 3.75}));
  EXPECT_EQ(lname.trimmed(), "doubles");
  std::vector<FixedText<5>> strings(3, FixedText<5>("zzzzz"));
  // Two characters are read into each string of five, starting at the second string. The z left
  // over show that neither the tail of a string nor the first string is touched.
  getv3cvc(kIn, "CV2", v8({3}), 3, 1, 5, 1, 2, v8({2}), v8({2}), false, text_out(lname), e,
           std::span<FixedText<5>>(strings));
  EXPECT_EQ(strings[0].view(), "zzzzz");
  EXPECT_EQ(strings[1].view(), "abzzz");
  EXPECT_EQ(strings[2].view(), "cdzzz");
}

TEST_F(AnyVersion, ElementStoreIsKeptWhenLargeEnough) {
  tphabasicinfo b;
  b.maxlenseteltname = 4;
  b.numseteltherei8 = 3;
  tphasetandeltinfo s;
  allocstelv3(b, s, e);
  // The ASSERT guards the accesses through stel below, which need a store to be present. Its size
  // is 3 names of 4 characters, 12 in all.
  ASSERT_TRUE(s.stel);
  EXPECT_EQ(s.stel->size(), 12u);
  EXPECT_EQ(s.totalsizestel, 12);
  (*s.stel)[0] = 'x';
  // Two names need only 8 of the 12 characters, so the second call keeps the store and its
  // contents. The marker 99 shows that totalsizestel is not worked out again in that case.
  b.numseteltherei8 = 2;
  s.totalsizestel = 99;
  allocstelv3(b, s, e);
  EXPECT_EQ((*s.stel)[0], 'x');
  EXPECT_EQ(s.totalsizestel, 99);
}

}  // namespace
