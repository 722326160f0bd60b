// Tests of the "4b" array records: the bytes written, record splitting, reading back, damaged records
// with their messages, skipping arrays on sequential and stream units, and character records read
// from stream units.
#include "har/records_4b.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "tests/har/record_files.hpp"

namespace {

using har_test::array_rec;
using har_test::framed;
using har_test::ints;
using har_test::le32;

// Writes, damages, reads and skips "4b" array records, and compares bytes, counts and stop
// messages. A record holds a 4-character fill, KREC, the total, NHERE and the values; KREC counts
// down to 1 at the last record of an array. The wr routines split an array into such records, the
// r1 readers and xmrcbd join them again, and skarb passes over whole arrays. A file written by a
// test is closed before it is read back. Member e collects the errors of calls meant to succeed,
// while calls meant to stop get a local text.
class Records4b : public har_test::RecordFiles {
 protected:
  FixedText<4> tfilpb;
  ErrorText e;
  // The NHERE of every record of a file.
  static std::vector<std::int32_t> nheres(const std::string& name, std::size_t lfill = 4) {
    std::vector<std::int32_t> out;
    for (const std::string& c : contents(name)) {
      std::int32_t v = 0;
      // NHERE follows the fill, KREC and the total, so it lies at offset 12 with a fill and at 8
      // in a work record. Every record of the file must hold at least lfill + 12 bytes.
      std::memcpy(&v, c.data() + lfill + 8, 4);
      out.push_back(v);
    }
    return out;
  }
};

// The fill and six integers take 4 + 6 * 4 = 28 bytes, the length that frames the record. The
// numbers ahead of the values are KREC 1, total 3 and NHERE 3.
TEST_F(Records4b, ThreeIntegersMakeOneRecordOfTheLayout) {
  const std::int32_t u = new_seq("three.4b");
  const std::vector<std::int32_t> v{5, 6, 7};
  wr1i1b(u, 3, v, 1, 3, 8000, "    ", e);
  fio::close(u);
  EXPECT_EQ(file_bytes("three.4b"), framed("    " + ints({1, 3, 3, 5, 6, 7})));
  EXPECT_EQ(le32(28), file_bytes("three.4b").substr(0, 4));
  // A work record is the same without the fill string.
  const std::int32_t w = new_seq("three.wk");
  wr1i1(w, 3, v, 1, 3, 8000, e);
  fio::close(w);
  EXPECT_EQ(file_bytes("three.wk"), framed(ints({1, 3, 3, 5, 6, 7})));
}

// The fill, KREC, total and NHERE take four words of MRECL, so 8000 leaves room for 7996 values
// and 20000 split into 7996 + 7996 + 4008. With 10, six values just fill a record and a seventh
// opens another. An empty array still gets one record, with NHERE 0, from which the reader returns
// a total of 0.
TEST_F(Records4b, ArraysAreSplitIntoRecordsAndReadBack) {
  struct Case {
    const char* what;
    std::int32_t total, mrecl;
    std::vector<std::int32_t> nhere;
  } cases[] = {
      {"20000 values", 20000, 8000, {7996, 7996, 4008}},
      {"MAXWRT values", 6, 10, {6}},
      {"MAXWRT + 1 values", 7, 10, {6, 1}},
      {"empty", 0, 8000, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two elements more than the total leave one spare place on each side of the values, which
    // start at position 2.
    std::vector<std::int32_t> iv(static_cast<std::size_t>(c.total) + 2);
    std::iota(iv.begin(), iv.end(), -3);
    std::vector<float> rv(iv.begin(), iv.end());
    // Halves of integers this small are exact in a float, so the round trip can be compared for
    // equality.
    for (float& x : rv) x *= 0.5f;
    // Both from position 2 of the caller's array.
    const std::int32_t u = new_seq("a.4b");
    wr1i1b(u, c.total + 2, iv, 2, c.total, c.mrecl, "    ", e);
    wr1r1b(u, c.total + 2, rv, 2, c.total, c.mrecl, "    ", e);
    fio::close(u);
    std::vector<std::int32_t> both = c.nhere;
    both.insert(both.end(), c.nhere.begin(), c.nhere.end());
    EXPECT_EQ(nheres("a.4b"), both);
    const std::int32_t r = old_seq("a.4b");
    std::vector<std::int32_t> ib(iv.size(), 99);
    std::vector<float> rb(rv.size(), 99.0f);
    std::int32_t total = -1;
    r1i1bd(r, static_cast<std::int32_t>(ib.size()), "MMI", ib, 2, total, "    ", text_out(tfilpb), e);
    EXPECT_EQ(total, c.total);
    // Putting back -1 makes the second total come from r1r1bd, which goes on where r1i1bd left the
    // unit, at the real array.
    total = -1;
    r1r1bd(r, static_cast<std::int32_t>(rb.size()), "MMR", rb, 2, total, "    ", text_out(tfilpb), e);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(ib.front(), 99);  // before the start: untouched
    EXPECT_EQ(ib.back(), c.total == 0 ? 99 : ib.back());
    for (std::int32_t k = 2; k <= c.total + 1; ++k) {
      ASSERT_EQ(ib[static_cast<std::size_t>(k - 1)], iv[static_cast<std::size_t>(k - 1)]) << k;
      ASSERT_EQ(rb[static_cast<std::size_t>(k - 1)], rv[static_cast<std::size_t>(k - 1)]) << k;
    }
    EXPECT_FALSE(is_error(e)) << e.view();
    fio::close(r);
  }
}

TEST_F(Records4b, StringsAndWorkRecordsRoundTrip) {
  std::vector<FixedText<12>> s(5000);
  for (std::size_t k = 0; k < s.size(); ++k) s[k] = "EL" + std::to_string(k + 1);
  const std::int32_t u = new_seq("s.4b");
  wr1c1b(u, 5000, std::span<const FixedText<12>>(s), 1, 5000, 30000, "    ", e);
  fio::close(u);
  EXPECT_EQ(nheres("s.4b"), (std::vector<std::int32_t>{2499, 2499, 2}));
  const std::int32_t r = old_seq("s.4b");
  std::vector<FixedText<12>> back(5000);
  std::int32_t total = 0;
  r1c1bd(r, 5000, "MMEL", std::span<FixedText<12>>(back), 1, total, "    ", text_out(tfilpb), e);
  EXPECT_EQ(total, 5000);
  EXPECT_EQ(back[4999], "EL5000");
  // The first record holds 2499 strings, so element 2500 is the first of the second record and
  // would show a slip at the boundary.
  EXPECT_EQ(back[2499], "EL2500");
  // Work records hold MRECL - 3 values.
  std::vector<float> w(10, 1.5f);
  const std::int32_t wu = new_seq("w.wk");
  wr1r1(wu, 10, w, 1, 10, 7, e);
  fio::close(wu);
  EXPECT_EQ(nheres("w.wk", 0), (std::vector<std::int32_t>{4, 4, 2}));
}

// KREC must fall by one from record to record, so 3 followed by 1 is a gap and the message names
// the 1. Where the values fall short, KREC 1 closes the array with 3 of 4 values. Three integers
// need 12 bytes, which the 6 characters of the wrong type cannot fill.
TEST_F(Records4b, DamagedRecordsEachGiveTheirMessage) {
  const std::string v3 = ints({5, 6, 7});
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t dimarr;
    int status;
    const char* message;
  } cases[] = {
      {"fill not blank", array_rec(1, 3, 3, v3, "ABCD"), 10, 4, "E--TYPE: 2  POSITION: 225"},
      // The counts of the records are the file's: when they disagree the file is damaged.
      {"record missing between", array_rec(3, 6, 2, ints({1, 2})) + array_rec(1, 6, 2, ints({5, 6})), 10, 1,
       "(E-Damaged \"4b\" file: KREC 1)"},
      {"NHERE above TOTAL", array_rec(1, 2, 3, v3), 10, 1, "(E-Damaged \"4b\" file: NHERE 3)"},
      {"NHERE negative", array_rec(1, 2, -1, ""), 10, 1, "(E-Damaged \"4b\" file: NHERE -1)"},
      {"TOTAL negative", array_rec(1, -2, 0, ""), 10, 1, "(E-Damaged \"4b\" file: NTOT -2)"},
      {"TOTAL changes", array_rec(2, 4, 2, ints({1, 2})) + array_rec(1, 5, 2, ints({3, 4})), 10, 1,
       "(E-Damaged \"4b\" file: NTOT 5)"},
      {"values short of TOTAL", array_rec(1, 4, 3, v3), 10, 1, "(E-Damaged \"4b\" file: NHERE total 3)"},
      // A TOTAL past what the whole file can hold is the file's, not a room too small.
      {"TOTAL past the file", array_rec(1, 100000000, 3, v3), 10, 1, "(E-Damaged \"4b\" file: NTOT 100000000)"},
      // A record shorter than the values it announces, or than its counts: a failed read.
      {"record too short for NHERE", array_rec(1, 3, 3, ints({5, 6})), 10, 1, "Read error"},
      {"record too short for counts", framed("    " + le32(1)), 10, 1, "Read error"},
      // Strings of 2 characters read as integers: the record is too short.
      {"wrong type", array_rec(1, 3, 3, "aabbcc"), 10, 1, "Read error"},
      {"file ends inside the array", array_rec(2, 6, 3, v3), 10, 1, "END OF FILE"},
      {"array too long for the caller", array_rec(1, 3, 3, v3), 2, 4, "E-Parameter value problem"},
  };
  for (const Case& c : cases) {
    // The array has 12 elements but the reader is told of 10, or of 2 in the last case, so the
    // remaining ones keep their -9 unless it stores past the size it was given.
    std::vector<std::int32_t> arr(12, -9);
    const std::int32_t u = seq_file("bad.4b", c.bytes);
    std::int32_t total = 0;
    ErrorText err;
    expect_stop([&] { ErrorText e; r1i1bd(u, c.dimarr, "MMHERE", arr, 1, total, "    ", text_out(tfilpb), err); }, c.status,
                c.message, c.what);
    // Nothing is ever stored beyond the capacity.
    for (std::size_t k = static_cast<std::size_t>(c.dimarr); k < arr.size(); ++k) EXPECT_EQ(arr[k], -9) << c.what;
    fio::close(u);
  }
  // The capacity report names the size parameter; rd1i1b, with none, reports the file's count.
  const std::int32_t u = seq_file("big.4b", array_rec(1, 3, 3, v3) + array_rec(1, 3, 3, v3));
  std::vector<std::int32_t> arr(3);
  std::int32_t total = 0;
  expect_stop([&] { ErrorText e; r1i1bd(u, 2, "MMHERE", arr, 1, total, "    ", text_out(tfilpb), e); }, 4, "MMHERE");
  expect_stop([&] { ErrorText e; rd1i1b(u, 2, arr, 1, total, "    ", text_out(tfilpb), e); }, 1,
              "(E-Damaged \"4b\" file: NTOT 3)");
}

// The array has 3 elements: position 0 lies before it, 3 values from position 2 would need a
// fourth element, -1 is no count, and a record length of 4 is used up by the fill and the three
// counts.
TEST_F(Records4b, WriterChecks) {
  const std::int32_t u = new_seq("w.4b");
  const std::vector<std::int32_t> v{1, 2, 3};
  expect_stop([&] { ErrorText e; wr1i1b(u, 3, v, 0, 3, 8000, "    ", e); }, 4, "E--TYPE: 1  POSITION: 110");
  expect_stop([&] { ErrorText e; wr1i1b(u, 3, v, 2, 3, 8000, "    ", e); }, 4, "E--TYPE: 1  POSITION: 140");
  expect_stop([&] { ErrorText e; wr1i1b(u, 3, v, 1, -1, 8000, "    ", e); }, 4, "E--TYPE: 1  POSITION: 130");
  expect_stop([&] { ErrorText e; wr1i1b(u, 3, v, 1, 3, 4, "    ", e); }, 4, "E--TYPE: 1  POSITION: 150");
  // Armed only after the argument checks, so that the last call, whose arguments are valid, gets
  // as far as the write and stops with status 1 instead of 4.
  fio::testing::fail_operations(fio::testing::Op::write, 1);
  expect_stop([&] { ErrorText e; wr1i1b(u, 3, v, 1, 3, 8000, "    ", e); }, 1, "WRITE");
}

TEST_F(Records4b, SkippingArraysOnSequentialAndStreamUnits) {
  // Arrays of 3 and 1 records, then the name record of the next header.
  const std::string file = array_rec(3, 5, 2, ints({1, 2})) + array_rec(2, 5, 2, ints({3, 4})) +
                           array_rec(1, 5, 1, ints({5})) + array_rec(1, 1, 1, ints({9})) + framed("NEXT");
  make_file("skip.4b", file);
  const std::int32_t s = old_seq("skip.4b");
  // The 2 counts arrays, not records: four records are passed over here, three of the first array
  // and one of the second.
  skarb(s, 2, "    ", text_out(tfilpb), e);
  std::vector<std::byte> rec;
  ASSERT_EQ(fio::read_record(s, rec), 0);
  EXPECT_EQ(har_test::bytes_text(rec), "NEXT");
  const std::int32_t t = old_stream("skip.4b");
  skarb(t, 2, "    ", text_out(tfilpb), e);
  // The framed NEXT takes 4 + 4 + 4 = 12 bytes and positions count from 1, so its start is size -
  // 12 + 1.
  EXPECT_EQ(fio::stream_position(t), static_cast<std::int64_t>(file.size()) - 11);
  // A run of 8-byte counters on a stream unit: counter -1, then 3, 2, 1.
  auto wide = [](std::int64_t k) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &k, 8);
    return framed("    " + s);
  };
  // The record with -1 only announces the wide counters; the count of records to skip is taken
  // from the next one, here 3.
  make_file("wide.har", framed("    " + le32(-1)) + wide(3) + wide(2) + wide(1) + framed("NEXT"));
  const std::int32_t w = old_stream("wide.har");
  skarb(w, 1, "    ", text_out(tfilpb), e);
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(fio::stream_position(w), static_cast<std::int64_t>(file_bytes("wide.har").size()) - 11);

  struct Case {
    const char* what;
    std::string bytes;
    bool stream;
    int status;
    const char* message;
  } cases[] = {
      {"fill", array_rec(1, 1, 1, ints({1}), "ZZZZ"), false, 1, "Header Corrupted: Non blank at start:ZZZZ"},
      {"version 3 on 4b", framed("    " + le32(-1)), false, 4, "E-V3-Header not allowed on 4B file"},
      {"negative", array_rec(-4, 1, 1, ints({1})), true, 4, "E-Unexpected negative NREC"},
      {"wide count", framed("    " + le32(-1)) + wide(0), true, 4, "E-Expect NRECI8 to be at least 1"},
      {"wide gap", framed("    " + le32(-1)) + wide(3) + wide(1), true, 4, "E-Expect KRECI8 to decrease by 1 [1]"},
      {"end", array_rec(3, 5, 2, ints({1, 2})), false, 1, "END OF FILE"},
  };
  for (const Case& c : cases) {
    make_file("bad.4b", c.bytes);
    // The kind of unit matters for the same bytes: a leading -1 is refused on a sequential unit
    // but starts the 8-byte counters on a stream unit.
    const std::int32_t u = c.stream ? old_stream("bad.4b") : old_seq("bad.4b");
    expect_stop([&] { ErrorText e; skarb(u, 1, "    ", text_out(tfilpb), e); }, c.status, c.message, c.what);
    fio::close(u);
  }
}

TEST_F(Records4b, CharacterRecordsFromAStreamUnit) {
  // Two records of strings of 3 characters, read into elements of 5.
  const std::string good = array_rec(2, 3, 2, "abcdef") + array_rec(1, 3, 1, "ghi") + framed("NEXT");
  make_file("c.har", good);
  const std::int32_t u = old_stream("c.har");
  // The # marks show what is stored: three characters an element from element 2 on, with element 1
  // and the last two characters of the others untouched.
  std::vector<FixedText<5>> arr(4, FixedText<5>("#####"));
  std::int32_t total = 0;
  xmrcbd(u, 4, "MMC", std::span<FixedText<5>>(arr), 2, 3, total, "    ", text_out(tfilpb), e);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(arr[0], "#####");
  EXPECT_EQ(arr[1], "abc##");  // the rest of each element is left as it was
  EXPECT_EQ(arr[3], "ghi##");
  EXPECT_EQ(fio::stream_position(u), static_cast<std::int64_t>(good.size()) - 11);

  // Three strings of 3 characters need 9 where the record holds 3, KREC 3 followed by 1 lacks
  // record 2, and KREC 1 with two values ends an array of three too early. All these stops have
  // status 1.
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t lentoread;
    const char* message;
  } cases[] = {
      {"lengths differ", "\x1e" + std::string(3, '\0') + std::string("    ") + ints({1, 1, 1}) + "abc" + le32(31) +
                             framed("NEXT"),
       3, "Header Corrupted: record length do not match [1]"},
      {"values beyond the record", array_rec(1, 3, 3, "abc"), 3, "Header Corrupted: record length do not match [1]"},
      {"records missing", array_rec(3, 3, 1, "abc") + array_rec(1, 3, 1, "def"), 3, "Header Corrupted: Records missing"},
      {"fill", array_rec(1, 1, 1, "abc", "xxxx"), 3, "Header Corrupted: Non blanks at start"},
      {"short of total", array_rec(1, 3, 2, "abcdef"), 3, "Header Corrupted: Not enough data in Header"},
      {"end", array_rec(2, 3, 1, "abc"), 3, "E--END OF FILE DURING READ"},
      {"too many characters", array_rec(1, 1, 1, "abcdef"), 6, "E-ATTEMPT TO READ TOO MANY CHARACTERS"},
  };
  for (const Case& c : cases) {
    make_file("bad.har", c.bytes);
    const std::int32_t b = old_stream("bad.har");
    std::vector<FixedText<5>> into(4);
    expect_stop([&] { ErrorText e; xmrcbd(b, 4, "MMC", std::span<FixedText<5>>(into), 1, c.lentoread, total, "    ",
                             text_out(tfilpb), e); },
                1, c.message, c.what);
    // Six characters do not fit elements of 5, and this is refused before the unit is read.
    if (c.lentoread == 6) {
      EXPECT_TRUE(said("LENTOREAD = 6")) << terminal();
      EXPECT_EQ(fio::stream_position(b), 1);  // nothing read
    }
    fio::close(b);
  }
}

}  // namespace
