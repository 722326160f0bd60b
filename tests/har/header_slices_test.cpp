// Tests of header slices: the element found by name in the set labels, the slice read, and each refusal.
#include "har/header_slices.hpp"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "har/any_version_headers.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/har/header_writer_readback.hpp"

namespace {

// Headers are written on unit 63, and their bytes are then attached to unit 64. The slice reader
// therefore works from an index built from the bytes alone.
constexpr std::int32_t kOut = 63, kIn = 64;
using V8 = std::array<std::int64_t, 15>;
using kqbas1_procedures::tphasetandeltinfo;

// Extents not given stay 1, so they don't change a product of the dimensions: {4, 3} becomes 4, 3,
// 1, 1 and so on. At most 15 values fit.
V8 v8(std::initializer_list<std::int64_t> v) {
  V8 a{};
  a.fill(1);
  std::size_t k = 0;
  for (std::int64_t x : v) a[k++] = x;
  return a;
}

// One argument of the array. Its number of elements must equal the extent of its dimension, and
// status 'k' marks a set whose elements are listed.
struct SetArg {
  const char* set;
  char status;
  std::vector<std::string> elements;  // 4 characters each
};

// Set and element information over the arguments given.
tphasetandeltinfo labels(const std::vector<SetArg>& args) {
  tphasetandeltinfo s;
  s.coeffdimknown = s.setinfoknown = true;
  s.coeffdim = static_cast<std::int32_t>(args.size());
  s.csname = "coef";
  s.lenstringsinstel = 4;
  std::string all;
  for (std::size_t k = 0; k < args.size(); ++k) {
    s.setnames[k] = args[k].set;
    s.argstatus[k] = args[k].status;
    // The 1-based number of this set's first element in the joined list, taken before its own
    // elements are added. With 4, 3 and 2 elements the addresses are 1, 5 and 8.
    s.argelad[k] = args[k].status == 'k' ? static_cast<std::int64_t>(all.size() / 4) + 1 : 0;
    for (const std::string& e : args[k].elements) all += e;
  }
  s.stel = std::vector<char>(all.begin(), all.end());
  s.numstringsinstel = static_cast<std::int64_t>(all.size() / 4);
  s.totalsizestel = static_cast<std::int64_t>(all.size());
  return s;
}

class Slices : public har_test::HarTest {
 protected:
  void SetUp() override {
    HarTest::SetUp();
    har_files::reset_for_tests();
    ms = har_readback::memory_unit(kOut);
    kqrun::kqrcon(13) = 'n';
  }
  void TearDown() override {
    har_files::reset_for_tests();
    HarTest::TearDown();
  }
  // Writes a header whose values are 1, 2, 3 and so on in storage order, first dimension fastest.
  // An expected value is then simply the 1-based position of its element.
  void put(const std::string& header, bool integers, const std::vector<std::int64_t>& dims, const tphasetandeltinfo& se) {
    std::int64_t n = 1;
    V8 d = v8({});
    for (std::size_t k = 0; k < dims.size(); ++k) {
      n *= dims[k];
      d[k] = dims[k];
    }
    std::vector<float> r(static_cast<std::size_t>(n));
    std::iota(r.begin(), r.end(), 1.0f);
    std::vector<std::int32_t> i(r.begin(), r.end());
    std::vector<double> d1(1);
    std::vector<char> c(1);
    // The flags before r and i are opposites, so one of the two arrays is offered as the data and
    // the other only fills its place.
    putv3haenossnc(kOut, header, static_cast<std::int32_t>(dims.size()), d, !integers, n, r, false, 1, d1, integers, n, i,
                   false, 1, 1, 1, 1, false, false, v8({}), d, true, se, "slice source", false, e, c);
  }
  // Takes a copy of the bytes as they stand, so it must come after the last put and before the
  // first slice.
  void reopen() {
    har_files::attach_stream(kIn, std::make_shared<har_io::MemoryStream>(ms->bytes()), "/tmp/copy.har");
    read_header_methods::create_har_file_index(kIn);
  }
  struct Result {
    bool ok = false, noroom = false;
    std::string mes;
    std::int32_t slicedim = 0;
    std::vector<float> array;
    std::array<std::int32_t, 6> nels{};
  };
  // The slice is stored from position 3 of the array. dimarr is the room reported to the reader,
  // which may be less than the 20 places held. A known of 0 searches every dimension; otherwise it
  // names the one to search.
  Result slice(const std::string& header, const std::string& element, std::int32_t dimarr = 20, std::int32_t known = 0) {
    Result r;
    r.slicedim = known;
    // The value -1 doesn't occur in the data, so a place that still holds it was not written.
    r.array.assign(20, -1);
    FixedText<80> mes;
    FixedText<70> lname;
    gtrslc(kIn, header, element, r.slicedim, known != 0, r.array, dimarr, "MMSHK", 3, r.nels, 6, text_out(lname), false,
           r.ok, r.noroom, text_out(mes), e);
    r.mes = mes.trim_str();
    // Checked on refused slices too: the long name comes back even when no values are read.
    EXPECT_EQ(lname.trimmed(), "slice source");
    return r;
  }
  std::shared_ptr<har_io::MemoryStream> ms;
  ErrorText e;
};

const SetArg kComm{"COMM", 'k', {"food", "mfg ", "svc ", "oil "}};
const SetArg kReg{"REG", 'k', {"eu  ", "usa ", "row "}};
const SetArg kScen{"SCEN", 'k', {"base", "alt "}};

TEST_F(Slices, SliceAtANamedElement) {
  put("CRS", false, {4, 3, 2}, labels({kComm, kReg, kScen}));
  reopen();
  // usa is the second element of REG: the values (c, 2, s), c fastest, from position 3.
  const Result r = slice("CRS", "USA");
  ASSERT_TRUE(r.ok) << r.mes;
  EXPECT_FALSE(r.noroom);
  EXPECT_EQ(r.mes, "");
  EXPECT_EQ(r.slicedim, 2);
  // Position 3 is index 2, so eight values fill indexes 2 to 9 and the rest must keep -1. Element
  // (c, r, s) holds c + 4(r-1) + 12(s-1), which for r = 2 gives 5 to 8 and 17 to 20.
  std::vector<float> want(20, -1);
  const float v[] = {5, 6, 7, 8, 17, 18, 19, 20};
  std::copy(std::begin(v), std::end(v), want.begin() + 2);
  EXPECT_EQ(r.array, want);
  // The sliced dimension counts as 1 and keeps its place, and dimensions past the rank are 1 as
  // well.
  EXPECT_EQ(r.nels, (std::array<std::int32_t, 6>{4, 1, 2, 1, 1, 1}));
  // The same element named for its dimension; and the slice of the last dimension.
  EXPECT_TRUE(slice("CRS", "usa", 20, 2).ok);
  const Result alt = slice("CRS", "alt");
  EXPECT_EQ(alt.slicedim, 3);
  EXPECT_EQ(std::vector<float>(alt.array.begin() + 2, alt.array.begin() + 14),
            std::vector<float>({13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
}

TEST_F(Slices, SlicesThatAreNotRead) {
  put("CRS", false, {4, 3, 2}, labels({kComm, kReg, kScen}));
  put("RR", false, {3, 3}, labels({kReg, {"REGD", 'k', {"eu  ", "usa ", "row "}}}));
  put("INTS", true, {4, 3}, labels({kComm, kReg}));
  put("UNL", false, {2, 3}, labels({{"NUM", 'u', {}}, kReg}));
  reopen();
  struct Case {
    const char* what;
    const char* header;
    const char* element;
    std::int32_t dimarr, known;
    const char* mes;
  } cases[] = {
      {"missing", "CRS", "chn", 20, 0, " Slice element not found in header \"CRS\"."},
      {"other dimension", "CRS", "usa", 20, 1, " Slice element not found in header \"CRS\"."},
      {"twice", "RR", "usa", 20, 0, " Found two slice elements in header."},
      {"integer", "INTS", "usa", 20, 0, " Header must be numeric and contain full set and element labelling"},
      {"unlabelled first", "UNL", "usa", 20, 0, " All sets must have known elements but set NUM does not"},
  };
  for (const Case& c : cases) {
    const Result r = slice(c.header, c.element, c.dimarr, c.known);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.noroom) << c.what;
    EXPECT_EQ(r.mes, c.mes) << c.what;
    // A refusal must leave the caller's array untouched.
    EXPECT_EQ(r.array, std::vector<float>(20, -1)) << c.what;
  }
  // Restricted to one dimension, the repeated element is found once.
  EXPECT_TRUE(slice("RR", "usa", 20, 2).ok);
  // One place short of the slice: found, not read.
  const Result r = slice("CRS", "usa", 3 + 8 - 2);
  // The slice has 4 * 2 = 8 values, so from position 3 it needs 10 places and only 9 are reported.
  // Lack of room comes back through noroom with an empty message, and the dimension found is still
  // returned.
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.noroom);
  EXPECT_EQ(r.mes, "");
  EXPECT_EQ(r.slicedim, 2);
  EXPECT_EQ(r.array, std::vector<float>(20, -1));
}

}  // namespace
