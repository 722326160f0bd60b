// Character and string data blocks: record bytes, round trips, padding, limits and damaged blocks.
#include <gtest/gtest.h>

#include "har/data_blocks_char.hpp"
#include "har/nonzero_counts.hpp"
#include "har/walk.hpp"
#include "tests/har/har_test_bytes.hpp"

using namespace har_test;
using har_io::MemoryStream;
using har_walk::flat_view;
using m_str::str;

namespace {

// The write helpers return a block's exact bytes and the read helpers turn such bytes back into
// strings, all through memory streams. A test can therefore compare a block with a hand-built Rec,
// or hand the output of one writer to the reader of the other string kind.
class CharBlocks : public HarTest {
 protected:
  // Writes fixed-length strings (all of length slen) and returns the bytes.
  std::vector<std::byte> write_c(std::string chars, std::int32_t slen, bool sparse) {
    // The string count follows from the total size, with zero length handled apart to avoid
    // dividing by zero. Integer division drops a remainder, so chars must hold a whole number of
    // strings: 12 characters of length 4 give n = 3.
    const std::int32_t n = slen == 0 ? 0 : static_cast<std::int32_t>(chars.size()) / slen;
    auto ix = whole({slen, n});
    std::int64_t nz = 0;
    // The count of non-blank strings must come from the same characters and walk as the write,
    // because a sparse write given a wrong count stops the run.
    har_data_write_c_c::compute_sparsity_c(flat_view(chars.data(), static_cast<std::int64_t>(chars.size())), *ix, nz);
    MemoryStream s;
    har_data_write_c_c::write_header_c_c(s, flat_view(chars.data(), static_cast<std::int64_t>(chars.size())), *ix, nz, sparse);
    return s.bytes();
  }
  std::string read_c(const std::vector<std::byte>& bytes, std::int32_t slen, std::int32_t n, bool sparse, std::int32_t max_len) {
    // The question marks make an untouched position visible: blanks that a sparse block leaves out
    // must be put there by the reader, not merely left over from the buffer.
    std::string out(static_cast<std::size_t>(slen * n), '?');
    auto ix = whole({slen, n});
    MemoryStream s(bytes);
    // max_len is separate from slen because the target strings may be longer than those on file,
    // as when strings of 4 are read into elements of 6.
    har_data_write_c_c::read_header_c_c(s, flat_view(out.data(), static_cast<std::int64_t>(out.size())), *ix, sparse, max_len);
    return out;
  }
  std::vector<std::byte> write_s(std::vector<str> v, bool sparse) {
    auto ix = whole({static_cast<std::int32_t>(v.size())});
    std::int64_t nz = 0;
    std::int32_t ml = 0;
    // This pass yields two results the write needs: nz, the number of non-empty strings, and ml,
    // the string length handed to the writer.
    har_data_write_s_c::compute_sparsity_s(flat_view(v.data(), static_cast<std::int64_t>(v.size())), *ix, nz, ml);
    MemoryStream s;
    har_data_write_s_c::write_header_s_c(s, flat_view(v.data(), static_cast<std::int64_t>(v.size())), *ix, nz, sparse, ml);
    return s.bytes();
  }
  std::vector<std::string> read_s(const std::vector<std::byte>& bytes, std::int32_t n, bool sparse) {
    // Prefilled with a question mark so that an empty string in the result proves the reader
    // assigned it.
    std::vector<str> out(static_cast<std::size_t>(n), str("?"));
    auto ix = whole({n});
    MemoryStream s(bytes);
    har_data_write_s_c::read_header_c_s(s, flat_view(out.data(), n), *ix, sparse, 12);
    std::vector<std::string> got;
    for (const str& e : out) got.emplace_back(e.view());
    return got;
  }
};

// The three strings cover trailing blanks, nothing but blanks, and a leading blank, which has to
// survive because only the trailing ones are cut.
const std::string kThree = std::string("AB  ") + "    " + " C  ";

TEST_F(CharBlocks, FixedStringsFullAndSparseBytes) {
  const std::string three = kThree;
  // A full block stores the blank string as a length of 0 with no text, so the position of the
  // later strings is kept without ordinals.
  EXPECT_EQ(write_c(three, 4, false), Rec().head(1, 3, 1).i4(2).text("AB").i4(0).i4(2).text(" C").framed());
  // The head takes 32 bytes, the three lengths 12 and the texts 2 + 0 + 2, which makes 48.
  EXPECT_EQ(records(write_c(three, 4, false))[0].len, 48);
  // The sparse form drops the blank string, so the count is 2. Both ordinals, counted from 1, come
  // before the first length and text.
  EXPECT_EQ(write_c(three, 4, true), Rec().head(1, 2, 1).i8(1).i8(3).i4(2).text("AB").i4(2).text(" C").framed());
  EXPECT_EQ(read_c(write_c(three, 4, false), 4, 3, false, 4), three);
  EXPECT_EQ(read_c(write_c(three, 4, true), 4, 3, true, 4), three);
  // Into longer strings: padded; into str elements: without trailing blanks.
  EXPECT_EQ(read_c(write_c(three, 4, false), 6, 3, false, 4), std::string("AB    ") + "      " + " C    ");
  // Fixed-length and str blocks share one layout, so what write_c produced can be read into str
  // elements. The cut trailing blanks are not restored there, since a str carries its own length.
  EXPECT_EQ(read_s(write_c(three, 4, false), 3, false), (std::vector<std::string>{"AB", "", " C"}));
  EXPECT_EQ(read_s(write_c(three, 4, true), 3, true), (std::vector<std::string>{"AB", "", " C"}));
}

TEST_F(CharBlocks, StringArrays) {
  const std::vector<str> v{str("AB"), str(""), str("   ")};
  // Unlike a fixed-length string, a str of three blanks keeps its length of 3. Only the empty
  // string has length 0, and so only that one is missing from the sparse block below.
  EXPECT_EQ(write_s(v, false), Rec().head(1, 3, 1).i4(2).text("AB").i4(0).i4(3).text("   ").framed());
  EXPECT_EQ(write_s(v, true), Rec().head(1, 2, 1).i8(1).i8(3).i4(2).text("AB").i4(3).text("   ").framed());
  EXPECT_EQ(read_s(write_s(v, false), 3, false), (std::vector<std::string>{"AB", "", "   "}));
  EXPECT_EQ(read_s(write_s(v, true), 3, true), (std::vector<std::string>{"AB", "", "   "}));
  // All empty: string length 0 on file, read without failure.
  const std::vector<str> empty(3, str(""));
  // With no entry to store, the maximum length handed to the writer comes from empty strings
  // alone. Reader and writer must both cope with that, in the sparse and the full form.
  EXPECT_EQ(read_s(write_s(empty, true), 3, true), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(read_s(write_s(empty, false), 3, false), (std::vector<std::string>{"", "", ""}));
}

TEST_F(CharBlocks, RecordsAtTheLimits) {
  std::string many;
  // The names are numbered so that strings swapped or lost at the record boundary show up. Each
  // has 9 characters and 3 trailing blanks, 12 in all.
  for (int k = 0; k < 2000; ++k) many += "NAME" + std::to_string(10000 + k) + "   ";
  ASSERT_EQ(many.size(), 2000u * 12);
  const auto recs = records(write_c(many, 12, false));
  ASSERT_EQ(recs.size(), 2u);
  // The second field of the head counts the records still due, this one included, so the first of
  // two says 2.
  EXPECT_EQ(recs[0].at<std::int64_t>(8), 2);
  // The first record takes 1874 strings and the second the other 126, whose first ordinal is
  // therefore 1875.
  EXPECT_EQ(recs[0].at<std::int64_t>(16), 1874);
  EXPECT_EQ(recs[1].at<std::int64_t>(16), 126);
  EXPECT_EQ(recs[1].at<std::int64_t>(24), 1875);
  EXPECT_EQ(read_c(write_c(many, 12, false), 12, 2000, false, 12), many);
  EXPECT_EQ(read_c(write_c(many, 12, true), 12, 2000, true, 12), many);
  // A string longer than the limit goes into a record of its own.
  std::string huge(40000, 'x');
  huge += std::string(40000, 'y');
  const auto big = records(write_c(huge, 40000, false));
  ASSERT_EQ(big.size(), 2u);
  // One string per record: 32 bytes of head, 4 of length and the 40000 characters.
  EXPECT_EQ(big[0].len, 36 + 40000);
  // All blank, sparse: one empty record.
  const auto blank = write_c(std::string(12, ' '), 4, true);
  // A block without entries still needs its one record, with a count of 0, or a reader would find
  // nothing to read.
  EXPECT_EQ(blank, Rec().head(1, 0, 1).framed());
  EXPECT_EQ(read_c(blank, 4, 3, true, 4), std::string(12, ' '));
}

TEST_F(CharBlocks, EmptyTargetReadsNothing) {
  MemoryStream s(Rec().head(1, 0, 1).framed());
  std::string none;
  auto ix = whole({4, 0});
  har_data_write_c_c::read_header_c_c(s, flat_view(none.data(), 0), *ix, false, 4);
  // Stream positions count from 1, so this shows that not one byte was taken, although a valid
  // empty record was waiting.
  EXPECT_EQ(s.position(), 1);
  EXPECT_FALSE(ix->at_end && ix->nitertot != 0);
}


TEST_F(CharBlocks, DamagedBlocksGiveTheirMessage) {
  // In the cases of records still due, the head announces 2 records while the first already
  // completes the array. The full reader then reports the record count, whereas the sparse reader,
  // whose entry at ordinal 3 is the last of 3 strings, reports unused data.
  const Damage cases[] = {
      {"sparse ordinal past the strings", Rec().head(1, 1, 1).i8(4).i4(1).text("A").framed(), true, "E-Sparse positions out of order or out of range"},
      {"sparse ordinals backwards", Rec().head(1, 2, 1).i8(2).i8(1).i4(1).text("A").i4(1).text("B").framed(), true, "E-Sparse positions out of order or out of range"},
      {"string length past the record", Rec().head(1, 1, 1).i4(9).text("AB").framed(), false, "E-Record length does not match its counts"},
      {"negative string length", Rec().head(1, 1, 1).i4(-1).framed(), false, "E-Record length does not match its counts"},
      {"count beyond the record", Rec().head(1, 4, 1).i4(1).text("A").framed(), false, "E-Record length does not match its counts"},
      {"bytes left over", Rec().head(1, 1, 1).i4(1).text("AB").framed(), false, "E-Record length does not match its counts"},
      {"fewer strings than the array", Rec().head(1, 2, 1).i4(1).text("A").i4(1).text("B").framed(), false, "E-Data block holds fewer values than the array"},
      {"record of no strings", Rec().head(1, 0, 1).framed(), false, "E-Data block holds fewer values than the array"},
      {"records still due", Rec().head(2, 3, 1).i4(1).text("A").i4(1).text("B").i4(1).text("C").framed(), false, "E-Nrec /= 0 at end of write"},
      {"sparse records still due", Rec().head(2, 1, 1).i8(3).i4(1).text("A").framed(), true, "E-Not all data_used"},
      {"trailing length differs", Rec().head(1, 0, 1).framed(32, 33), false, "E-Record length mismatch"},
      {"non-blank lead", Rec().text("x       ").i8(1).i8(0).i8(1).framed(), true, "E-Nonblank at start of record"},
  };
  for (const Damage& c : cases) {
    // Both readers get the same bytes and must give the same message, so a change to the checks in
    // one has to be matched in the other.
    expect_damaged([&] { read_c(c.bytes, 4, 3, c.sparse, 4); }, c.message, c.what);
    expect_damaged([&] { read_s(c.bytes, 3, c.sparse); }, c.message, std::string(c.what) + " (str)");
  }
}

TEST_F(CharBlocks, WriterChecksTheCount) {
  std::string chars = kThree;
  auto ix = whole({4, 3});
  MemoryStream s;
  // kThree has two non-blank strings but the writer is told 3, so its total does not match and it
  // must stop.
  expect_stop([&] { har_data_write_c_c::write_header_c_c(s, flat_view(chars.data(), 12), *ix, 3, true); }, 4,
              "E-Total output /= WriteSize");
}

}  // namespace
