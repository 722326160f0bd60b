// Tests of the data-type codes and of the header queries on header array and "4b" files: descriptions,
// data sizes, the header list and the lookups of either form.
#include "har/header_queries.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "har/any_version_headers.hpp"
#include "har/header_position.hpp"
#include "har/typed_headers.hpp"
#include "tests/har/har_file_bytes.hpp"
#include "tests/har/record_files.hpp"

namespace {

using har_test::array_rec;
using har_test::framed;
using har_test::ints;

// Fixture whose error text e is passed from call to call. The lambdas given to expect_stop declare
// an e of their own, which hides this one, so a provoked stop leaves no message here to upset a
// later is_error(e) check.
class Queries : public har_test::RecordFiles {
 protected:
  ErrorText e;
  std::string next_record(std::int32_t u) {
    std::vector<std::byte> rec;
    return fio::read_record(u, rec) == 0 ? har_test::bytes_text(rec) : "<none>";
  }
  // A header array file with a 3 x 4 integer header, 25 strings of 12, and 8-byte reals 2 x 3.
  std::int32_t typed_file() {
    // The setting must be 'a' while the headers are written: DBLS is later expected to come back
    // with type 'd', and under 'y' 8-byte reals are registered as 'r'. It goes back to 'y' below
    // because it is a global that other tests share.
    kqbas1_variables::writehav3char = 'a';
    const std::int32_t u = har_file("typed.har", "new");
    std::vector<std::int32_t> iv(12, 5);
    putim(u, "INTS", iv, 3, 4, 3, 4, "integers", e);
    std::vector<FixedText<12>> names(25, FixedText<12>("name"));
    // 25 strings of 12 characters. The description test expects these numbers back as one
    // dimension of 25, a total of 25 and a string length of 12.
    putcv(u, "STRS", std::span<const FixedText<12>>(names), 25, 1, 25, 12, "strings", e);
    std::vector<double> dv(6, 0.25);
    const std::int64_t dims[2] = {2, 3}, st[2] = {1, 1};
    putv3dv(u, "DBLS", 2, dims, 6, dv, st, dims, "doubles", false, e);
    kqbas1_variables::writehav3char = 'y';
    EXPECT_FALSE(is_error(e)) << e.view();
    return u;
  }
};

// Runs 21 codes through nine predicates, 189 checks in all. A predicate missing from a code's set
// must return false, so a predicate that accepts too much fails as surely as one that accepts too
// little.
TEST_F(Queries, PredicatesAndDescriptions) {
  using P = bool (*)(std::string_view);
  const std::map<std::string, P> preds = {
      {"char", &datatpischar},         {"int", &datatpisint},   {"double", &datatpisdouble},
      {"single", &datatpisrealsingle}, {"real", &datatpisreal}, {"sets", &datatphasseteltinfo},
      {"7dim", &datatpis7dim},         {"2dim", &datatpis2dim}, {"v3", &datatpisv3},
  };
  // Case carries meaning: "RL" is a 7dim code, "rl" a v3 one, and "2r" is no code although "2R"
  // is. A second letter E or e adds the set and element information. Trailing blanks do not
  // matter, but a leading blank makes " 2I" unknown.
  const std::map<std::string, std::set<std::string>> truth = {
      {"1C", {"char"}},
      {"2I", {"int", "2dim"}},
      {"2R", {"single", "real", "2dim"}},
      {"RL", {"single", "real", "7dim"}},
      {"RE", {"single", "real", "7dim", "sets"}},
      {"DL", {"double", "real", "7dim"}},
      {"DE", {"double", "real", "7dim", "sets"}},
      {"rl", {"single", "real", "v3"}},
      {"re", {"single", "real", "v3", "sets"}},
      {"dl", {"double", "real", "v3"}},
      {"de", {"double", "real", "v3", "sets"}},
      {"il", {"int", "v3"}},
      {"ie", {"int", "v3", "sets"}},
      {"cl", {"char", "v3"}},
      {"ce", {"char", "v3", "sets"}},
      {"ie    ", {"int", "v3", "sets"}},  // trailing blanks ignored
      {"", {}},
      {"  ", {}},
      {"XX", {}},
      {"2r", {}},
      {" 2I", {}},
  };
  for (const auto& [code, yes] : truth)
    for (const auto& [name, p] : preds) EXPECT_EQ(p(code), yes.count(name) == 1) << "'" << code << "' " << name;

  // width is the size of the caller's buffer, text what the buffer must hold and len the reported
  // length. The length is that of the whole description even when the buffer is too short: "dl"
  // with width 5 gives "real " and still reports 13.
  struct Case {
    const char* code;
    std::size_t width;
    const char* text;
    std::int32_t len;
  } cases[] = {
      {"dl", 64, "real (double)", 13}, {"dl", 5, "real ", 13},  {"2R", 20, "real (single)", 13},
      {"ie", 10, "integer", 7},        {"1C", 13, "string-valued", 13},
  };
  for (const Case& c : cases) {
    // Filled with '#' so that any place the call fails to overwrite shows up. "ie" in 10 places
    // must give "integer" and three blanks, not "integer###".
    std::string out(c.width, '#');
    std::int32_t len = 0;
    descdatatype(c.code, std::span<char>(out.data(), out.size()), len);
    std::string want(c.text);
    // Cuts or pads the expected text to the buffer width, the same rule the call has to follow.
    want.resize(c.width, ' ');
    EXPECT_EQ(out, want) << c.code;
    EXPECT_EQ(len, c.len) << c.code;
  }
  // An unknown code must leave both outputs as they were, hence the marker values '#' and -5,
  // which no real description would produce.
  std::string out(8, '#');
  std::int32_t len = -5;
  descdatatype("XY", std::span<char>(out.data(), out.size()), len);
  EXPECT_EQ(out, "########");
  EXPECT_EQ(len, -5);
}

// Asks four queries about each header and compares them with one table row, so that the detailed
// and the short queries cannot drift apart.
TEST_F(Queries, HeaderDescriptionsAndSizes) {
  const std::int32_t u = typed_file();
  struct Case {
    const char* header;
    // The type differs by query: for DBLS hahmdv3 reports 'd', while hahmd7 reports 'r' for the
    // same header. The other two headers give the same letter in both.
    char v3type, v7type;
    std::int32_t numdim;
    // Extents past the header's own rank are 1. STRS has rank 1 and so gives 25 and 1, and
    // dims[14] is 1 for all three headers.
    std::int64_t d1, d2, total;
    // 0 means that the row makes no claim about the string length, and the check is skipped.
    std::int32_t lenstrings;
  } cases[] = {
      {"INTS", 'i', 'i', 2, 3, 4, 12, 0},
      {"STRS", 'c', 'c', 1, 25, 1, 25, 12},
      {"DBLS", 'd', 'r', 2, 2, 3, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    char found = ' ';
    std::int32_t numdim = 0, lenstrings = -1;
    std::int64_t dims[15], total = 0;
    kqbas1_procedures::tphabasicinfo info;
    hahmdv3(u, c.header, true, false, false, " ", found, numdim, dims, total, info, lenstrings, e);
    EXPECT_EQ(found, c.v3type);
    EXPECT_EQ(numdim, c.numdim);
    EXPECT_EQ(dims[0], c.d1);
    EXPECT_EQ(dims[1], c.d2);
    EXPECT_EQ(dims[14], 1);
    EXPECT_EQ(total, c.total);
    if (c.lenstrings) {
      EXPECT_EQ(lenstrings, c.lenstrings);
    }
    EXPECT_EQ(info.header.trimmed(), c.header);
    std::int32_t d7[15], t7 = 0;
    // The last flag before the letter is true here, so the type on file is checked against the
    // letter passed. The calls with false and a blank make no demand on the type.
    hahmd7(u, c.header, true, false, true, std::string(1, c.v7type), found, numdim, d7, t7, e);
    EXPECT_EQ(found, c.v7type);
    EXPECT_EQ(t7, c.total);
    std::int32_t n1 = 0, n0 = 0;
    // Both short queries return the total number of values, not the first extent: 12 for the 3 x 4
    // header INTS.
    hahmd1(u, c.header, n1, e);
    hahmd0(u, c.header, n0, e);
    EXPECT_EQ(n1, c.total);
    EXPECT_EQ(n0, c.total);
  }
  EXPECT_FALSE(is_error(e)) << e.view();
  // "r" and "d" are accepted for each other; other letters are not.
  char found = ' ';
  std::int32_t numdim = 0, d7[15], t7 = 0;
  hahmd7(u, "DBLS", true, false, true, "r", found, numdim, d7, t7, e);
  EXPECT_FALSE(is_error(e));
  expect_stop([&] { ErrorText e; hahmd7(u, "INTS", true, false, true, "r", found, numdim, d7, t7, e); }, 1,
              "E-Unexpected data type");
}

// Sizes whose product passes the 4-byte range give the largest 4-byte count, never the low bytes of the product.
TEST_F(Queries, TotalsPastFourBytesSaturate) {
  // 65536 x 65537 is 4295032832, or 2^32 + 65536. Its low four bytes alone would read as a
  // believable 65536, so the wrong answer would not look wrong.
  const auto bytes = har_test::v1_matrix_i("BIGI", "big", 65536, 65537, {1});
  make_file("big.har", har_test::bytes_text(bytes));
  const std::int32_t u = har_file("big.har", "old");
  char found = ' ';
  std::int32_t numdim = 0, d7[15], t7 = 0, n1 = 0;
  hahmd7(u, "BIGI", true, false, false, " ", found, numdim, d7, t7, e);
  EXPECT_EQ(t7, std::numeric_limits<std::int32_t>::max());
  // Saturation touches the total alone; the single extents fit in four bytes and come back exact.
  EXPECT_EQ(d7[0], 65536);
  hahmd1(u, "BIGI", n1, e);
  EXPECT_EQ(n1, std::numeric_limits<std::int32_t>::max());
}

TEST_F(Queries, HeaderListsOfBothForms) {
  const std::int32_t u = typed_file();
  std::int32_t nhead = 0;
  std::vector<FixedText<4>> small(1);
  // With the first flag true the call just counts: capacity 0 and elements of width 4 are
  // accepted, and 3 comes back. The same narrow elements, and a capacity below 3, cause a stop
  // once names are to be stored.
  lsthd2(u, true, true, 0, "MMH", std::span<FixedText<4>>(small), nhead, e);
  EXPECT_EQ(nhead, 3);
  std::vector<FixedText<40>> head(3);
  lsthd2(u, false, true, 3, "MMH", std::span<FixedText<40>>(head), nhead, e);
  EXPECT_EQ(head[0], "INTS");
  EXPECT_EQ(head[2], "DBLS");
  expect_stop([&] { ErrorText e; lsthd2(u, false, true, 3, "MMH", std::span<FixedText<4>>(small), nhead, e); }, 4,
              "E-Strings in HEAD() array may be too short");
  // The capacity report asks for room for every header of the file.
  expect_stop([&] { ErrorText e; lsthd2(u, false, true, 1, "MMHEADERS", std::span<FixedText<40>>(head), nhead, e); },
              4, "MMHEADERS");
  EXPECT_TRUE(said("(Current value is 1 but should be at least 3.)")) << terminal();
  // "4b": only records that do not begin with blanks name headers; the unit is rewound.
  const std::int32_t b = seq_file("list.4b", framed("AAAA") + array_rec(2, 2, 1, ints({1})) +
                                                 array_rec(1, 2, 1, ints({2})) + framed("BBBB") +
                                                 array_rec(1, 0, 0, ""));
  // Moves the unit past AAAA first. If the list were read from the current position it would hold
  // BBBB alone, so the count of 2 shows the rewind before the scan, and the read after it shows
  // the rewind at the end.
  next_record(b);
  lsthd2(b, false, false, 3, "MMH", std::span<FixedText<40>>(head), nhead, e);
  EXPECT_EQ(nhead, 2);
  EXPECT_EQ(head[1], "BBBB");
  EXPECT_EQ(next_record(b), "AAAA");
  // A record cut short by the end of the file ends the run; it does not end the list.
  const std::string whole = framed("AAAA") + framed("BBBB");
  // Drops two bytes from the closing length of the BBBB record. AAAA is still complete, but a list
  // ending there would hide the damage, so a stop is expected.
  const std::int32_t cut = seq_file("cut.4b", whole.substr(0, whole.size() - 2));
  expect_stop([&] { ErrorText e; lsthd2(cut, false, false, 3, "MMH", std::span<FixedText<40>>(head), nhead, e); }, 1,
              "LSTHD2");
}

TEST_F(Queries, SizesOfFourBArrays) {
  // Header ARR1 with an array of 3 records, then ARR2 of one.
  const std::string file = framed("ARR1") + array_rec(3, 5, 2, ints({1, 2})) + array_rec(2, 5, 2, ints({3, 4})) +
                           array_rec(1, 5, 1, ints({5})) + framed("ARR2") + array_rec(1, 1, 1, ints({9}));
  make_file("sizes.4b", file);
  // The same bytes are read through both kinds of access, which must agree on the count and on
  // where the unit ends up.
  for (bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "stream" : "sequential");
    const std::int32_t u = stream ? old_stream("sizes.4b") : old_seq("sizes.4b");
    std::int32_t ndata = 0;
    // Past the name record; noskip leaves the same record next, else the whole array is passed.
    if (stream) {
      // The name record takes 12 bytes, four of text between two 4-byte lengths, so reading 12
      // bytes from position 1 leaves the stream at 13.
      std::byte skip[12];
      fio::read_stream(u, 1, skip);
    } else {
      next_record(u);
    }
    // With noskip the count is read and the unit put back. The second call gets 5 again, which it
    // could not do from the second or third record.
    rhmd1v2(u, true, true, ndata, e);
    EXPECT_EQ(ndata, 5);
    // The four characters that open the record are left in this global, blanks for an array
    // record.
    EXPECT_EQ(kqbas1_variables::tfilpb, "    ");
    rhmd1v2(u, true, false, ndata, e);
    EXPECT_EQ(ndata, 5);
    if (stream) {
      // Records with two integers take 32 bytes (8 for the lengths, 4 blanks, 12 for the three
      // numbers, 8 of data) and the one with a single integer takes 28. The sum, 105, is the first
      // byte of the ARR2 record.
      EXPECT_EQ(fio::stream_position(u), 13 + 32 + 32 + 28);
    } else {
      EXPECT_EQ(next_record(u), "ARR2");
    }
    fio::close(u);
  }
  // Records without the four blanks: the total is still the second number, 3. Looking at it with
  // noskip works, but passing over the array in this form is refused.
  const std::int32_t w = seq_file("work.wk", framed(ints({2, 3, 2, 1, 2})) + framed(ints({1, 3, 1, 3})));
  std::int32_t ndata = 0;
  rhmd1v2(w, false, true, ndata, e);
  EXPECT_EQ(ndata, 3);
  expect_stop([&] { ErrorText e; rhmd1v2(w, false, false, ndata, e); }, 1, "Deprecated feature HAR without blank");
  // The record ends after its blanks, so the three numbers cannot be read and the call must stop
  // instead of returning an old ndata.
  const std::int32_t t = seq_file("trunc.4b", framed("    "));
  expect_stop([&] { ErrorText e; rhmd1v2(t, true, false, ndata, e); }, 1, "Read error");
}

TEST_F(Queries, LookupsOnEitherForm) {
  const std::int32_t h = typed_file();
  bool found = false;
  std::int32_t ndata = 0;
  rhmdv2(h, "ha", "STRS", false, found, ndata, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(ndata, 25);
  // Emptied so that the check below sees the output of the next lookup alone: a header that is
  // allowed to be missing is reported through found and ndata = -1, without a message.
  cap.terminal.clear();
  rhmdv2(h, "ha", "NONE", false, found, ndata, e);
  EXPECT_FALSE(found);
  EXPECT_EQ(ndata, -1);
  EXPECT_TRUE(cap.terminal.empty());
  // The read style is compared with its case, so "HA" is not taken for "ha". It stops with status
  // 4, unlike the missing header below with status 1.
  expect_stop([&] { ErrorText e; rhmdv2(h, "HA", "STRS", false, found, ndata, e); }, 4, "E-Unexpected ReadStyle:HA");
  // A header the file must hold and lacks is a damaged file (an Equations or Environment file cut short,
  // say): the user's error, status 1.
  expect_stop([&] { ErrorText e; rhmdv2(h, "ha", "NONE", true, found, ndata, e); }, 1, "E-Header not found");
  EXPECT_TRUE(said("Header \"NONE\" not found.")) << terminal();

  const std::int32_t b = seq_file("look.4b", framed("ARR1") + array_rec(2, 3, 2, ints({1, 2})) +
                                                 array_rec(1, 3, 1, ints({3})) + framed("ARR2") +
                                                 array_rec(1, 1, 1, ints({9})));
  // The lookup passes over both records of the array, so the unit stands at the next name, ready
  // for a following read.
  rhmdv2(b, "4b", "ARR1", true, found, ndata, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(ndata, 3);
  EXPECT_EQ(next_record(b), "ARR2");
  // The form read from the file itself: a "4b" file without "XXWT", and a header array file with it.
  rhmd1h(b, "ARR2", ndata, e);
  EXPECT_EQ(ndata, 1);
  FixedText<2> ha("ha");
  // Has to come before rhmd1h, which is given no read style and can learn the form of this file
  // from the mark alone.
  kqflwt("wr", h, text_out(ha), e);
  rhmd1h(h, "INTS", ndata, e);
  EXPECT_EQ(ndata, 12);
  EXPECT_FALSE(is_error(e)) << e.view();
}

}  // namespace
