// Tests of header positioning on "4b" files and of the write-type and blank-count records: files of
// both forms written by this program under every version setting open again as what they are.
#include "har/header_position.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "har/new_file_close.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"
#include "tests/har/record_files.hpp"

namespace {

using har_test::array_rec;
using har_test::framed;
using har_test::ints;

class Position : public har_test::RecordFiles {
 protected:
  FixedText<4> tfilpb;
  ErrorText e;
  // Headers AAAA, BBBB (an array of 2 records) and CCCC.
  std::string three_headers() {
    return framed("AAAA") + array_rec(1, 1, 1, ints({1})) + framed("BBBB") + array_rec(2, 2, 1, ints({2})) +
           array_rec(1, 2, 1, ints({3})) + framed("CCCC") + array_rec(1, 1, 1, ints({4}));
  }
  std::string next_record(std::int32_t u) {
    std::vector<std::byte> rec;
    return fio::read_record(u, rec) == 0 ? har_test::bytes_text(rec) : "<none>";
  }
  std::string write_type_of(std::int32_t u) {
    FixedText<2> wt("??");
    ErrorText err;
    kqflwt("rd", u, text_out(wt), err);
    return wt.str();
  }
};

TEST_F(Position, FindingHeadersFromAnyPosition) {
  const std::int32_t u = seq_file("three.4b", three_headers());
  bool found = false;
  // From the start, then for a header behind the position (second pass), then past the last header.
  psfils(u, "BBBB", text_out(tfilpb), found, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(next_record(u), array_rec(2, 2, 1, ints({2})).substr(4, 20));
  psfils(u, "AAAA", text_out(tfilpb), found, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(tfilpb, "AAAA");
  EXPECT_EQ(next_record(u), array_rec(1, 1, 1, ints({1})).substr(4, 20));
  psfils(u, "CCCC", text_out(tfilpb), found, e);
  next_record(u);  // the unit stands past the last header, at the end of the file
  psfils(u, "CCCC", text_out(tfilpb), found, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(next_record(u), array_rec(1, 1, 1, ints({4})).substr(4, 20));
  // A missing header: not found, the unit rewound.
  psfils(u, "ZZZZ", text_out(tfilpb), found, e);
  EXPECT_FALSE(found);
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(next_record(u), "AAAA");

  // posfil stops on a missing header, naming the unit and the header.
  expect_stop([&] { ErrorText e; posfil(u, "NROW", text_out(tfilpb), e); }, 1, "E-Header \"NROW\" not found");
  EXPECT_TRUE(said(" %% While searching unit number " + std::to_string(u) + ",")) << terminal();
  EXPECT_TRUE(said("  unable to find header 'NROW'.")) << terminal();
  EXPECT_TRUE(said("three.4b")) << terminal();
  // The search line gives the name without its trailing blanks, the stop text as it is.
  expect_stop([&] { ErrorText e; posfil(u, "AB  ", text_out(tfilpb), e); }, 1, "E-Header \"AB  \" not found");
  EXPECT_TRUE(said("  unable to find header 'AB'.")) << terminal();
  expect_stop([&] { ErrorText e; psfils(u, "ABCDE", text_out(tfilpb), found, e); }, 4,
              "CHAR and TMPCH not the same length");
}

TEST_F(Position, FilesThisProgramWroteOpenAgainAsWhatTheyAre) {
  // Header array files under every version setting, XXWT among other headers; "4b" files.
  struct Case {
    const char* what;
    char v3;
    bool ha;
  } cases[] = {
      {"ha, version if needed", 'y', true},
      {"ha, version 3 always", 'a', true},
      {"ha, version 1", 'n', true},
      {"4b", 'y', false},
  };
  kqrun::kqrcon(13) = 'y';  // header echo on: XXWT is still written without its echo line
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kqbas1_variables::writehav3char = c.v3;
    const std::string name = std::string("made_") + c.v3 + (c.ha ? ".har" : ".4b");
    const std::vector<std::int32_t> v{1, 2, 3};
    ErrorText err;
    if (c.ha) {
      const std::int32_t u = har_file(name, "new");
      putiv(u, "ONE ", v, 3, 1, 3, 1, "first", err);
      cap.terminal.clear();
      FixedText<2> ha("ha");
      kqflwt("wr", u, text_out(ha), err);
      EXPECT_FALSE(said("written")) << terminal();
      putiv(u, "TWO ", v, 3, 1, 3, 1, "second", err);
      clnwhf(u, "keep", err);
      // Under "a" the header is in version 3, otherwise in version 1.
      const std::string bytes = file_bytes(name);
      const std::size_t at = bytes.find("XXWT");
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(bytes.substr(at + 12, 6), c.v3 == 'a' ? "    V4" : "    1C");
    } else {
      const std::int32_t u = new_unit();
      bool ok = false;
      opflpn(u, name, "new", "unformatted", ok, err);
      records_4b::write_text_record("TEST", u, "ONE ", err);
      wr1i1b(u, 3, v, 1, 3, 8000, "    ", err);
      FixedText<2> b4("4b");
      kqflwt("wr", u, text_out(b4), err);
      fio::close(u);
    }
    ASSERT_FALSE(is_error(err)) << err.view();
    // The opener's check of an old binary file of unstated kind.
    const std::int32_t r = new_unit();
    bool ok = false;
    opflpn(r, name, "old", "unformatted", ok, err);
    ASSERT_TRUE(ok);
    EXPECT_EQ(kqbas1_procedures::getkqishafile(r), c.ha);
    EXPECT_EQ(fio::inquire_unit(r).access, c.ha ? "STREAM" : "SEQUENTIAL");
    EXPECT_EQ(write_type_of(r), c.ha ? "ha" : "4b");
    // The file is left rewound.
    if (!c.ha) {
      EXPECT_EQ(next_record(r), "ONE ");
    }
    // The stream reading of the same file gives the same.
    EXPECT_EQ(write_type_of(old_stream(name)), c.ha ? "ha" : "4b");
  }
}

TEST_F(Position, WriteTypeOfHandMadeFiles) {
  const std::string lname(70, ' ');
  auto v1_xxwt = [&](const std::string& value) {
    return framed("XXWT") + framed("    1CFULL" + lname + ints({2, 1, 2})) + array_rec(1, 1, 1, value);
  };
  std::string six;
  for (const char* h : {"H1  ", "H2  ", "H3  ", "H4  ", "H5  ", "H6  "}) six += framed(h) + array_rec(1, 1, 1, ints({1}));
  struct Case {
    const char* what;
    std::string bytes;
    const char* type;
  } cases[] = {
      {"version-1 XXWT first", v1_xxwt("ha"), "ha"},
      {"the 4b layout holding ha", framed("XXWT") + array_rec(1, 1, 1, "ha"), "ha"},
      {"XXWT the sixth header", six.substr(0, six.size() - 40) + v1_xxwt("ha"), "ha"},
      {"XXWT the seventh header", six + v1_xxwt("ha"), "4b"},
      {"no XXWT", six, "4b"},
      {"empty file", "", "4b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_file("hand.bin", c.bytes);
    for (bool stream : {true, false}) {
      const std::int32_t u = stream ? old_stream("hand.bin") : old_seq("hand.bin");
      EXPECT_EQ(write_type_of(u), c.type) << (stream ? "stream" : "sequential");
      if (stream) {
        EXPECT_EQ(fio::stream_position(u), 1);
      } else if (!c.bytes.empty()) {
        EXPECT_EQ(next_record(u).substr(0, 2), std::string(c.bytes.substr(4, 2)));
      }
      fio::close(u);
    }
  }
  // Damaged or unexpected.
  make_file("zz.bin", v1_xxwt("zz"));
  const std::int32_t z = old_stream("zz.bin");
  FixedText<2> wt;
  // A write type or a string length the file holds but no writer gives is a damaged file.
  expect_stop([&] { ErrorText e; kqflwt("rd", z, text_out(wt), e); }, 1, "E-Damaged Header Array file: XXWT zz");
  for (const std::int32_t length : {0, -1, 1025, 2147483647}) {
    const std::string name = "len" + std::to_string(length) + ".bin";
    make_file(name, framed("XXWT") + framed("    1CFULL" + lname + ints({2, 1, length})) + array_rec(1, 1, 1, "ha"));
    const std::int32_t l = old_stream(name);
    expect_stop([&] { ErrorText e; kqflwt("rd", l, text_out(wt), e); }, 1,
                "E-Damaged Header Array file: XXWT " + std::to_string(length));
  }
  // The counts of the value record, and a record of neither layout, are the file's.
  struct DamagedValue {
    const char* what;
    std::string bytes;
    std::string stream_stop, seq_stop;
  } damaged[] = {
      {"4b layout, KREC 2", framed("XXWT") + array_rec(2, 1, 1, "ha"), "E-Damaged \"4b\" file: KREC 2",
       "E-Damaged \"4b\" file: KREC 2"},
      {"4b layout, NTOT 0", framed("XXWT") + array_rec(1, 0, 1, "ha"), "E-Damaged \"4b\" file: NTOT 0",
       "E-Damaged \"4b\" file: NTOT 0"},
      {"4b layout, NHERE -1", framed("XXWT") + array_rec(1, 1, -1, "ha"), "E-Damaged \"4b\" file: NHERE -1",
       "E-Damaged \"4b\" file: NHERE -1"},
      {"neither layout", framed("XXWT") + framed("ha"), "E-Damaged Header Array file: XXWT 2 bytes long",
       "E-Damaged Header Array file: XXWT 2 bytes long"},
      {"version 1, more values than the file holds",
       framed("XXWT") + framed("    1CFULL" + lname + ints({2, 1, 2})) + array_rec(1, 2147483647, 1, "ha"),
       "E-Damaged Header Array file: NTOT 2147483647", "E-Damaged \"4b\" file: NTOT 2147483647"},
      // The descriptor has one value: a count of two is the file's damage, not too little room in the
      // program (it ended as an internal error).
      {"version 1, two values where the descriptor has one",
       framed("XXWT") + framed("    1CFULL" + lname + ints({2, 1, 2})) + array_rec(1, 2, 1, "ha"),
       "E-Damaged Header Array file: NTOT 2", "E-Damaged \"4b\" file: NTOT 2"},
  };
  for (const DamagedValue& d : damaged) {
    SCOPED_TRACE(d.what);
    make_file("value.bin", d.bytes);
    const std::int32_t s = old_stream("value.bin");
    expect_stop([&] { ErrorText e; kqflwt("rd", s, text_out(wt), e); }, 1, d.stream_stop);
    const std::int32_t q = old_seq("value.bin");
    expect_stop([&] { ErrorText e; kqflwt("rd", q, text_out(wt), e); }, 1, d.seq_stop);
  }
  // Byte counts round a record that do not pair off are the file's damage (one changed count of an
  // Environment or Equations file ended the run as an internal error, status 4).
  const struct {
    const char* what;
    std::string bytes;
  } framing[] = {
      {"descriptor's trailing count", framed("XXWT") + har_test::le32(92) + "    1CFULL" + lname + ints({2, 1, 2}) +
                                          har_test::le32(91)},
      {"name's trailing count", har_test::le32(4) + "XXWT" + har_test::le32(5) + v1_xxwt("ha").substr(12)},
      {"negative leading count", har_test::le32(-4) + "XXWT" + har_test::le32(4) + v1_xxwt("ha").substr(12)},
  };
  for (const auto& f : framing) {
    make_file("mismatch.bin", f.bytes);
    const std::int32_t m = old_stream("mismatch.bin");
    expect_stop([&] { ErrorText e; kqflwt("rd", m, text_out(wt), e); }, 1, "Mismatch in records length", f.what);
    fio::close(m);
  }
  expect_stop([&] { ErrorText e; kqflwt("xx", z, text_out(wt), e); }, 4, "E-Unexpected ACTION:xx");
  const std::int32_t h = har_file("odd.har", "new");
  FixedText<2> odd("zz");
  expect_stop([&] { ErrorText e; kqflwt("wr", h, text_out(odd), e); }, 4, "E-Unexpected WriteType:zz");
}

TEST_F(Position, NumberOfBlanks) {
  ErrorText err;
  std::int32_t n = 0;
  // A header array file: written, read back; without XXNB the answer is 4.
  const std::int32_t h = har_file("nb.har", "new");
  kqflnb("rd", h, n, err);
  EXPECT_EQ(n, 4);
  n = 7;
  kqflnb("wr", h, n, err);
  n = 0;
  kqflnb("rd", h, n, err);
  EXPECT_EQ(n, 7);
  // A "4b" file: a name record and an integer record.
  const std::int32_t b = new_seq("nb.4b");
  n = 4;
  kqflnb("wr", b, n, err);
  fio::close(b);
  EXPECT_EQ(contents("nb.4b"), (std::vector<std::string>{"XXNB", "    " + ints({1, 1, 1, 4})}));
  const std::int32_t r = old_seq("nb.4b");
  n = 0;
  kqflnb("rd", r, n, err);
  EXPECT_EQ(n, 4);
  EXPECT_FALSE(is_error(err));
  expect_stop([&] { ErrorText e; kqflnb("xx", r, n, e); }, 4, "E-Unexpected ACTION:xx");
}

}  // namespace
