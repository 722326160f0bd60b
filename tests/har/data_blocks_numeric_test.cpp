// Version-3 numeric data blocks: round trips of every type pair, the record layout at the limits,
// rounding, parts of arrays, and damaged blocks each with its message.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

#include "base/core/farray.hpp"
#include "har/data_blocks_numeric.hpp"
#include "har/nonzero_counts.hpp"
#include "har/walk.hpp"
#include "base/fio/fio.hpp"
#include "har/har_unit_stream.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/scratch_dir.hpp"

using namespace har_test;
using har_io::MemoryStream;
using har_walk::flat_view;

namespace {

// T is the type in memory; the type on file shows only in the routine's name. The names run from
// source to destination: write_header_i_r stores integers as reals, read_header_r_d brings reals
// on file into doubles.
template <typename T>
using Writer = void (*)(har_io::ByteStream&, const FArrayView<T, 1>&, indexing_types::indexer&, std::int64_t, bool);
template <typename T>
using Reader = void (*)(har_io::ByteStream&, const FArrayView<T, 1>&, indexing_types::indexer&, bool);

// Must agree with the writer's own idea of an entry, or a sparse write stops on the count. The
// comparison counts NaN, which differs from zero, and leaves out -0.0, which equals it.
template <typename T>
std::int64_t nonzeros(const std::vector<T>& v) {
  std::int64_t n = 0;
  for (T x : v)
    if (x != T{}) ++n;
  return n;
}

// Writes v (full or sparse) through w, returns the bytes.
template <typename M>
std::vector<std::byte> write_block(Writer<M> w, std::vector<M> v, bool sparse) {
  // v is a copy, so the view can point at elements that are not const even when the caller's
  // vector is.
  MemoryStream s;
  auto ix = whole({static_cast<std::int32_t>(v.size())});
  w(s, flat_view(v.data(), static_cast<std::int64_t>(v.size())), *ix, nonzeros(v), sparse);
  // The writer has to leave the walk back at its start so that the same indexer can serve a
  // following read. At the start, at_end holds only for an empty walk.
  EXPECT_EQ(ix->at_end, v.empty());
  EXPECT_EQ(ix->offset, 1);
  return s.bytes();
}

// Reads bytes through r into n elements (prefilled with fill), checks that the whole block was used.
template <typename T>
std::vector<T> read_block(Reader<T> r, const std::vector<std::byte>& bytes, std::size_t n, bool sparse, T fill = T{}) {
  MemoryStream s(bytes);
  std::vector<T> out(n, fill);
  // The walk is flat whatever shape the data was written from, because a block holds values in
  // walk order and not the array's dimensions.
  auto ix = whole({static_cast<std::int32_t>(n)});
  r(s, flat_view(out.data(), static_cast<std::int64_t>(n)), *ix, sparse);
  // An empty target makes the reader return without touching the stream, so the block's one empty
  // record stays unread and the check would fail for n = 0.
  if (n > 0) {
    EXPECT_EQ(s.remaining(), 0);
  }
  return out;
}

// Values with zeros among them, exactly representable in every type.
template <typename T>
std::vector<T> sample(std::size_t n) {
  std::vector<T> v(n);
  // The values lie between -400 and 599, whole numbers that integer, single and double all hold
  // exactly, so a conversion cannot blur the comparison. The start is -400, 0, -398, -397, 0.
  for (std::size_t k = 0; k < n; ++k) v[k] = k % 3 == 1 ? T{} : static_cast<T>(static_cast<std::int32_t>(k % 1000) - 400);
  return v;
}

// M is the type the writer takes and B the type the reader fills. B is given explicitly where they
// differ, and the expected values are then the written ones cast to B.
template <typename M, typename F, typename B = M>
void round_trip(Writer<M> w, Reader<B> r, const char* what) {
  // 7996 values just fill one full record, 7997 spill a single value into a second, and 20000 need
  // three. 0 and 1 cover the empty block and the smallest one with data.
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{7996}, std::size_t{7997},
                        std::size_t{20000}}) {
    for (bool sparse : {false, true}) {
      const std::vector<M> v = sample<M>(n);
      const std::vector<std::byte> bytes = write_block(w, v, sparse);
      // The fill of 9 is not zero, so a sparse reader that skipped the elements without an entry,
      // instead of clearing them, would be caught.
      const std::vector<B> back = read_block(r, bytes, n, sparse, static_cast<B>(9));
      std::vector<B> want(n);
      for (std::size_t k = 0; k < n; ++k) want[k] = static_cast<B>(v[k]);
      EXPECT_EQ(back, want) << what << " n=" << n << " sparse=" << sparse;
    }
  }
}

class NumericBlocks : public HarTest {};

TEST_F(NumericBlocks, EveryWriterAndReaderRoundTrips) {
  // The type on file has to be the same in both routines of a pair: the second letter of the
  // writer's name and the first of the reader's. A mismatch would read the bytes as another type.
  round_trip<std::int32_t, std::int32_t>(har_data_write_i_i::write_header_i_i, har_data_write_i_i::read_header_i_i, "i_i");
  round_trip<std::int32_t, float, float>(har_data_write_i_r::write_header_i_r, har_data_write_r_r::read_header_r_r, "i_r");
  round_trip<std::int32_t, double, double>(har_data_write_i_d::write_header_i_d, har_data_write_d_d::read_header_d_d, "i_d");
  round_trip<float, float>(har_data_write_r_r::write_header_r_r, har_data_write_r_r::read_header_r_r, "r_r");
  round_trip<float, double, double>(har_data_write_r_d::write_header_r_d, har_data_write_d_d::read_header_d_d, "r_d");
  round_trip<double, float, float>(har_data_write_d_r::write_header_d_r, har_data_write_r_r::read_header_r_r, "d_r");
  round_trip<double, double>(har_data_write_d_d::write_header_d_d, har_data_write_d_d::read_header_d_d, "d_d");
  // Readers into other memory types.
  round_trip<float, float, double>(har_data_write_r_r::write_header_r_r, har_data_write_r_d::read_header_r_d, "r into d");
  round_trip<float, float, std::int32_t>(har_data_write_r_r::write_header_r_r, har_data_write_r_i::read_header_r_i, "r into i");
  round_trip<double, double, float>(har_data_write_d_d::write_header_d_d, har_data_write_d_r::read_header_d_r, "d into r");
  round_trip<double, double, std::int32_t>(har_data_write_d_d::write_header_d_d, har_data_write_d_i::read_header_d_i, "d into i");
  round_trip<std::int32_t, std::int32_t, float>(har_data_write_i_i::write_header_i_i, har_data_write_i_r::read_header_i_r, "i into r");
  round_trip<std::int32_t, std::int32_t, double>(har_data_write_i_i::write_header_i_i, har_data_write_i_d::read_header_i_d, "i into d");
}

// What the tests need of a record's head: its length in bytes, the records still due including
// itself, the number of values in it and the ordinal of the first one.
struct Layout {
  std::int32_t len;
  std::int64_t nrec, n, first;
};
std::vector<Layout> layout(const std::vector<std::byte>& bytes) {
  std::vector<Layout> out;
  // The offsets count from the start of the record's contents, after the leading length. Bytes 0
  // to 7 are the blank lead field, which is why the first number sits at 8.
  for (const Framed& f : records(bytes)) out.push_back({f.len, f.at<std::int64_t>(8), f.at<std::int64_t>(16), f.at<std::int64_t>(24)});
  return out;
}
// Comparing vectors of Layout finds this through the argument's namespace, so it has to stay in
// the same namespace as the type.
bool operator==(const Layout& a, const Layout& b) {
  return a.len == b.len && a.nrec == b.nrec && a.n == b.n && a.first == b.first;
}
// GoogleTest looks this up by name and argument type to print a failed comparison; without it the
// report would show raw bytes.
void PrintTo(const Layout& l, std::ostream* os) { *os << "{" << l.len << "," << l.nrec << "," << l.n << "," << l.first << "}"; }

// The lengths follow from a head of 32 bytes. Full records hold up to 7996 values: 32 + 7996 * 4 =
// 32016 in single, 32 + 7996 * 8 = 64000 in double. Sparse ones hold up to 3996, each with an
// 8-byte position: 32 + 3996 * 12 = 47984, and 32 + 3996 * 16 = 63968 in double.
TEST_F(NumericBlocks, RecordsAreCutAtTheLimits) {
  std::vector<float> ones(7997, 1.0f);
  std::vector<float> f7996(ones.begin(), ones.end() - 1);
  EXPECT_EQ(layout(write_block(har_data_write_r_r::write_header_r_r, f7996, false)), (std::vector<Layout>{{32016, 1, 7996, 1}}));
  // The value that no longer fits gets a record of 32 + 4 bytes, and the first record now
  // announces 2 records due.
  EXPECT_EQ(layout(write_block(har_data_write_r_r::write_header_r_r, ones, false)),
            (std::vector<Layout>{{32016, 2, 7996, 1}, {36, 1, 1, 7997}}));
  std::vector<double> d7996(7996, 2.0);
  EXPECT_EQ(layout(write_block(har_data_write_d_d::write_header_d_d, d7996, false)), (std::vector<Layout>{{64000, 1, 7996, 1}}));
  std::vector<float> s3996(3996, 1.0f), s3997(3997, 1.0f);
  EXPECT_EQ(layout(write_block(har_data_write_r_r::write_header_r_r, s3996, true)), (std::vector<Layout>{{47984, 1, 3996, 1}}));
  EXPECT_EQ(layout(write_block(har_data_write_r_d::write_header_r_d, s3996, true)), (std::vector<Layout>{{63968, 1, 3996, 1}}));
  EXPECT_EQ(layout(write_block(har_data_write_r_r::write_header_r_r, s3997, true)),
            (std::vector<Layout>{{47984, 2, 3996, 1}, {44, 1, 1, 3997}}));
  // Empty blocks: one record of no values.
  EXPECT_EQ(layout(write_block(har_data_write_r_r::write_header_r_r, std::vector<float>(10, 0.0f), true)),
            (std::vector<Layout>{{32, 1, 0, 1}}));
  // An empty array in full form gives the same single record as an all-zero array in sparse form.
  EXPECT_EQ(layout(write_block(har_data_write_r_r::write_header_r_r, std::vector<float>{}, false)),
            (std::vector<Layout>{{32, 1, 0, 1}}));
}

TEST_F(NumericBlocks, SparseRecordBytes) {
  const std::vector<std::byte> got =
      write_block(har_data_write_r_r::write_header_r_r, std::vector<float>{0, 5, 0, 0, 7}, true);
  // The positions stand together ahead of the values instead of alternating with them: 2 and 5,
  // then 5.0 and 7.0. That makes 32 + 2 * 8 + 2 * 4 = 56 bytes.
  const std::vector<std::byte> want = Rec().head(1, 2, 1).i8(2).i8(5).f4(5.0f).f4(7.0f).framed();
  EXPECT_EQ(got, want);
  EXPECT_EQ(records(got)[0].len, 56);
}

TEST_F(NumericBlocks, NanIsAnEntryAndNegativeZeroIsNot) {
  const std::vector<float> v{std::numeric_limits<float>::quiet_NaN(), -0.0f, 1.0f};
  const std::vector<std::byte> got = write_block(har_data_write_r_r::write_header_r_r, v, true);
  const Framed f = records(got).at(0);
  // Two entries remain of three values. Their positions, at bytes 32 and 40, are 1 for the NaN and
  // 3 for the 1.0, so the negative zero in the middle was left out.
  EXPECT_EQ(f.at<std::int64_t>(16), 2);
  EXPECT_EQ(f.at<std::int64_t>(32), 1);
  EXPECT_EQ(f.at<std::int64_t>(40), 3);
}

TEST_F(NumericBlocks, RoundingOnWriteAndRead) {
  // Double to single: 1e-50 stays an entry with value 0, 1e300 becomes infinity.
  const Framed d = records(write_block(har_data_write_d_r::write_header_d_r, std::vector<double>{1.0e-50, 1.0e300}, true)).at(0);
  // What counts as an entry is decided on the double, before it is converted. Deciding afterwards
  // would lose 1e-50, and the count would no longer match the one passed in.
  EXPECT_EQ(d.at<std::int64_t>(16), 2);
  // Two positions of 8 bytes follow the head, so the values start at 32 + 16 = 48.
  EXPECT_EQ(d.at<float>(48), 0.0f);
  EXPECT_EQ(d.at<float>(52), std::numeric_limits<float>::infinity());
  // 16777217 is 2 to the 24th plus 1, the first whole number a single cannot hold. It lies midway
  // between two singles and goes to the even one, 16777216.
  const Framed i = records(write_block(har_data_write_i_r::write_header_i_r, std::vector<std::int32_t>{16777217}, false)).at(0);
  EXPECT_EQ(i.at<float>(32), 16777216.0f);
  // Readers into integers: halves away from zero, doubles through the nearest single first.
  const auto rblock = Rec().head(1, 4, 1).f4(2.5f).f4(-2.5f).f4(0.5f).f4(1.4999999f).framed();
  EXPECT_EQ(read_block(har_data_write_r_i::read_header_r_i, rblock, 4, false), (std::vector<std::int32_t>{3, -3, 1, 1}));
  const auto dblock = Rec().head(1, 3, 1).f8(16777217.0).f8(16777219.0).f8(2.5).framed();
  // Rounding to single first shows in the results: above 2 to the 24th singles are 2 apart, so
  // 16777217 becomes 16777216 and 16777219 becomes 16777220. Rounding the double directly would
  // have kept both.
  EXPECT_EQ(read_block(har_data_write_d_i::read_header_d_i, dblock, 3, false), (std::vector<std::int32_t>{16777216, 16777220, 3}));
  const auto iblock = Rec().head(1, 1, 1).i4(16777217).framed();
  EXPECT_EQ(read_block(har_data_write_i_r::read_header_i_r, iblock, 1, false), (std::vector<float>{16777216.0f}));
  // A plain cast of these two values to an integer would be undefined, so nint has to settle them
  // itself: NaN gives 0, and a value too large gives the largest integer.
  EXPECT_EQ(har_blocks::nint(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(har_blocks::nint(1.0e20f), std::numeric_limits<std::int32_t>::max());
}

TEST_F(NumericBlocks, PartOfAnArray) {
  // A 3 x 4 array; the walk covers rows 2-3 of columns 2-4.
  std::vector<float> a(12);
  // Filled column by column, so column 2 holds 4, 5, 6. The part is then 5, 6, 8, 9, 11, 12, at
  // indices 4, 5, 7, 8, 10 and 11 of the vector.
  std::iota(a.begin(), a.end(), 1.0f);
  indexing_types::indexer_ptr ix;
  // Extents, starting subscripts counted from 1, and the number of elements taken along each
  // dimension.
  const std::vector<std::int32_t> dims{3, 4}, off{2, 2}, cnt{2, 3};
  indexing_types::indexer_init(ix, dims, off, cnt);
  std::int64_t nz = 0;
  har_data_write_r_r::compute_sparsity_r(flat_view(a.data(), 12), *ix, nz);
  // The count covers the six elements of the walk, not the twelve of the array.
  EXPECT_EQ(nz, 6);
  for (bool sparse : {false, true}) {
    MemoryStream s;
    a[4] = 0.0f;  // element (2,2): position 1 of the part
    // 5 and not the 6 counted above, because the element at index 4 has just been set to zero. A
    // sparse write with the old count would stop.
    har_data_write_r_r::write_header_r_r(s, flat_view(a.data(), 12), *ix, 5, sparse);
    if (sparse) {
      const Framed f = records(s.bytes()).at(0);
      EXPECT_EQ(f.at<std::int64_t>(16), 5);
      EXPECT_EQ(f.at<std::int64_t>(32), 2);  // ordinals count within the part
    }
    // Read back into another array through the same walk: only the part changes.
    std::vector<float> b(12, -1.0f);
    // Writing left the stream at its end, so it has to go back to the first byte before the same
    // block can be read.
    s.seek(1);
    // The same indexer is used without a reset, which works only because the writer returned it to
    // its start.
    har_data_write_r_r::read_header_r_r(s, flat_view(b.data(), 12), *ix, sparse);
    // Untouched elements keep -1, while the zero of the part is stored even in the sparse pass,
    // where the block has no entry for it.
    const std::vector<float> want{-1, -1, -1, -1, 0, 6, -1, 8, 9, -1, 11, 12};
    EXPECT_EQ(b, want) << sparse;
    a[4] = 5.0f;
  }
}

TEST_F(NumericBlocks, BlockOverThreeRecordsIntoAMatrix) {
  std::vector<float> v(20000);
  std::iota(v.begin(), v.end(), 1.0f);
  const std::vector<std::byte> bytes = write_block(har_data_write_r_r::write_header_r_r, v, false);
  EXPECT_EQ(layout(bytes).size(), 3u);
  MemoryStream s(bytes);
  FArray<float, 2> m(100, 200);
  auto ix = whole({100, 200});
  // Columns have 100 elements, so the record limit of 7996 falls inside column 80 and the reader
  // has to go on in mid-column with the next record.
  har_data_write_r_r::read_header_r_r(s, flat_view(m.data(), 20000), *ix, false);
  EXPECT_EQ(m(1, 1), 1.0f);
  EXPECT_EQ(m(100, 200), 20000.0f);
  // Element (37, 81) is number 80 * 100 + 37 = 8037 in column order. It comes from the second
  // record, so a slip at the boundary would show here.
  EXPECT_EQ(m(37, 81), 8037.0f);
}

TEST_F(NumericBlocks, StridedTarget) {
  // Every second element of a longer vector.
  std::vector<double> store(10, -1.0);
  // The view has 5 elements with a stride of 2, at indices 0, 2, 4, 6 and 8 of the store.
  FArrayView<double, 1> view(store.data(), farray_detail::Layout<1>{{1}, {5}, {2}});
  const auto block = Rec().head(1, 2, 1).i8(2).i8(4).f8(3.0).f8(4.0).framed();
  MemoryStream s(block);
  auto ix = whole({5});
  har_data_write_d_d::read_header_d_d(s, view, *ix, true);
  // Positions 2 and 4 of the walk land at indices 2 and 6. The other elements of the view are
  // cleared, and the gaps between them keep -1, so the reader may not clear the memory as one
  // contiguous stretch.
  EXPECT_EQ(store, (std::vector<double>{0, -1, 3, -1, 0, -1, 4, -1, 0, -1}));
}

TEST_F(NumericBlocks, EmptyTargetReadsNothing) {
  MemoryStream s(Rec().head(1, 0, 1).framed());
  std::vector<float> none;
  // One extent of zero makes the whole walk empty, whatever the other extent is.
  auto ix = whole({0, 3});
  har_data_write_r_r::read_header_r_r(s, flat_view(none.data(), 0), *ix, false);
  // Still at the first byte: the reader leaves the record alone, and a caller that wants to get
  // past it cannot count on this call.
  EXPECT_EQ(s.position(), 1);
}

TEST_F(NumericBlocks, ReadingTwiceGivesTheSame) {
  const auto block = Rec().head(1, 1, 1).i8(2).f4(7.0f).framed();
  std::vector<float> a(3, 5.0f);
  auto ix = whole({3});
  // Indexer and target are shared by both passes and only the stream is new. The second pass works
  // only if the first left the walk at its start, and the zeros show that the initial 5s were
  // cleared.
  for (int pass = 0; pass < 2; ++pass) {
    MemoryStream s(block);
    har_data_write_r_r::read_header_r_r(s, flat_view(a.data(), 3), *ix, true);
    EXPECT_EQ(a, (std::vector<float>{0, 7, 0}));
  }
}

TEST_F(NumericBlocks, WriterCountChecks) {
  // A nonzero count larger than the array's: the entries are written, then the run stops.
  std::vector<float> v{1, 0, 2};
  auto ix = whole({3});
  MemoryStream s;
  // The array has two nonzero values but 3 are announced. The total is checked after the output,
  // so the record is already in the stream when the run stops.
  expect_stop([&] { har_data_write_r_r::write_header_r_r(s, flat_view(v.data(), 3), *ix, 3, true); }, 4,
              "E-Total output /= WriteSize", "nnon_zero too large");
  // 32 + 2 * 12 = 56 bytes, with the true count of 2 in the head and not the one passed in.
  EXPECT_EQ(layout(s.bytes()), (std::vector<Layout>{{56, 1, 2, 1}}));
  // A failed write.
  MemoryStream f;
  f.fail_write(1);
  // A new walk, because after a stop nothing here relies on where the old one was left.
  ix = whole({3});
  expect_stop([&] { har_data_write_r_r::write_header_r_r(f, flat_view(v.data(), 3), *ix, 2, false); }, 4, "E-Error in write",
              "write failure");
}


TEST_F(NumericBlocks, DamagedBlocksGiveTheirMessage) {
  // Kept unframed so that the cases can put different length fields around the same 32 + 16 = 48
  // bytes.
  const Rec full4 = Rec().head(1, 4, 1).f4(1).f4(2).f4(3).f4(4);
  std::vector<std::byte> nonblank = full4.framed();
  // Skips the 4-byte leading length and hits the fourth character of the lead field, which must be
  // blank.
  nonblank[4 + 3] = std::byte{'x'};
  const std::vector<std::byte> good = full4.framed();
  // Four elements are read in these cases. Cutting 6 bytes removes the trailing length and half of
  // the last value. Sparse positions must rise strictly and stay within 1 to 4, and the order is
  // also checked from one record to the next, as the case with 3 and then 2 shows. An entry at
  // position 4 completes the walk, so a further record announced after it is an error of its own.
  const Damage cases[] = {
      {"trailing length differs", full4.framed(48, 49), false, "E-Record length mismatch"},
      {"truncated record", std::vector<std::byte>(good.begin(), good.end() - 6), false, "E-End of file during read"},
      {"nothing at all", {}, false, "E-End of file during read"},
      {"huge leading length", full4.framed(0x7fffffff, 48), false, "E-End of file during read"},
      {"negative leading length", full4.framed(-48, -48), false, "E-Record length out of range"},
      {"non-blank lead field", nonblank, false, "E-Nonblank at start of record"},
      {"record shorter than its head", Rec().text("        ").i8(1).framed(), false, "E-Record length does not match its counts"},
      {"count beyond the record", Rec().head(1, 5, 1).f4(1).f4(2).f4(3).f4(4).framed(), false, "E-Record length does not match its counts"},
      {"negative count", Rec().head(1, -1, 1).framed(), false, "E-Record length does not match its counts"},
      {"count short of the record", Rec().head(1, 3, 1).f4(1).f4(2).f4(3).f4(4).framed(), false, "E-Record length does not match its counts"},
      {"too few values, last record", Rec().head(1, 3, 1).f4(1).f4(2).f4(3).framed(), false, "E-Data block holds fewer values than the array"},
      {"record of no values", Rec().head(1, 0, 1).framed(), false, "E-Data block holds fewer values than the array"},
      {"more records than read", cat({Rec().head(2, 4, 1).f4(1).f4(2).f4(3).f4(4).framed(), Rec().head(1, 1, 5).f4(5).framed()}), false,
       "E-Nrec /= 0 at end of write"},
      {"sparse positions backwards", Rec().head(1, 2, 1).i8(3).i8(2).f4(1).f4(2).framed(), true, "E-Sparse positions out of order or out of range"},
      {"sparse position repeated", Rec().head(1, 2, 1).i8(2).i8(2).f4(1).f4(2).framed(), true, "E-Sparse positions out of order or out of range"},
      {"sparse position past the walk", Rec().head(1, 1, 1).i8(5).f4(1).framed(), true, "E-Sparse positions out of order or out of range"},
      {"sparse position zero", Rec().head(1, 1, 1).i8(0).f4(1).framed(), true, "E-Sparse positions out of order or out of range"},
      {"sparse position huge", Rec().head(1, 1, 1).i8(INT64_MAX).f4(1).framed(), true, "E-Sparse positions out of order or out of range"},
      {"sparse count beyond the record", Rec().head(1, 2, 1).i8(1).f4(1).framed(), true, "E-Record length does not match its counts"},
      {"sparse positions out of order across records",
       cat({Rec().head(2, 1, 1).i8(3).f4(1).framed(), Rec().head(1, 1, 2).i8(2).f4(2).framed()}), true,
       "E-Sparse positions out of order or out of range"},
      {"sparse block with records still due", Rec().head(2, 1, 1).i8(4).f4(1).framed(), true, "E-Not all data_used"},
      {"sparse empty record not last", Rec().head(2, 0, 1).framed(), true, "E-Nrec /= 0 at end of write"},
  };
  for (const Damage& c : cases) {
    std::vector<float> out(4, 0.0f);
    expect_damaged(
        [&] {
          MemoryStream s(c.bytes);
          // Stream, walk and target are made anew for each case, since a damaged block may stop
          // the reader halfway.
          auto ix = whole({4});
          har_data_write_r_r::read_header_r_r(s, flat_view(out.data(), 4), *ix, c.sparse);
        },
        c.message, c.what);
  }
}

TEST_F(NumericBlocks, ReportNamesTheFileTheHeaderAndTheRoutine) {
  std::vector<float> out(1);
  auto ix = whole({1});
  // The contents are 32 + 4 = 36 bytes, so the leading length is right and only the trailing 40
  // provokes the report.
  MemoryStream s(Rec().head(1, 1, 1).f4(1).framed(36, 40));
  expect_stop([&] { har_data_write_r_r::read_header_r_r(s, flat_view(out.data(), 1), *ix, false); }, 1,
              " %%Error-Encountered error while reading file \"/tmp/test.har\" at header \"ABCD\"");
  // The first read has consumed its stream and stopped, so the next line of the report is checked
  // with a fresh copy of the same damage.
  MemoryStream s2(Rec().head(1, 1, 1).f4(1).framed(36, 40));
  ix = whole({1});
  expect_stop([&] { har_data_write_r_r::read_header_r_r(s2, flat_view(out.data(), 1), *ix, false); }, 1,
              "         This happened in routine read_header_r_r_full at line ");
  // Values left over in the block's last record are no error; a whole record left over is.
  MemoryStream s4(Rec().head(1, 2, 1).f4(1).f4(2).framed());
  ix = whole({1});
  // The record holds two values for a target of one, yet the read ends normally because no further
  // record is announced.
  har_data_write_r_r::read_header_r_r(s4, flat_view(out.data(), 1), *ix, false);
  EXPECT_EQ(out[0], 1.0f);
  // The same surplus value, now in a record of its own. The first record fills the target while
  // its head still says 2 records due, and that is what stops the run.
  MemoryStream s3(cat({Rec().head(2, 1, 1).f4(1).framed(), Rec().head(1, 1, 2).f4(2).framed()}));
  ix = whole({1});
  expect_stop([&] { har_data_write_r_r::read_header_r_r(s3, flat_view(out.data(), 1), *ix, false); }, 1,
              "(ERROR RETURN FROM ROUTINE:read_Headerr_r)");
}

}  // namespace

namespace {

// The records of a full real block of the values given, built field by field (at most 7996 a record).
std::vector<std::byte> full_real_records(const std::vector<float>& v) {
  // Builds the expected bytes without the writer under test, so that an error in the writer cannot
  // hide in the expectation.
  const std::int64_t n = static_cast<std::int64_t>(v.size()), per = 7996;
  // Rounds up: 24000 values give 23999 / 7996 + 1 = 4 records, the last with 24000 - 3 * 7996 = 12
  // values. For no values the division truncates to 0, which leaves one empty record.
  const std::int64_t nrec = (n - 1) / per + 1;
  std::vector<std::byte> out;
  for (std::int64_t r = 0; r < nrec; ++r) {
    const std::int64_t first = r * per, c = std::min(per, n - first);
    Rec rec;
    // The records due count down to 1, and the first ordinal counts from 1 while the index into v
    // counts from 0.
    rec.head(nrec - r, c, first + 1);
    for (std::int64_t k = 0; k < c; ++k) rec.f4(v[static_cast<std::size_t>(first + k)]);
    const std::vector<std::byte> f = rec.framed();
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

// Long runs of values that need no conversion go out straight from the array: the same records,
// whether the walk is one run or runs that records straddle, in memory and through a file.
TEST_F(NumericBlocks, LongRunsWrittenFromTheArray) {
  std::vector<float> a(1200 * 20);
  // No value is zero, and all are exact in single. The pattern repeats after 977 elements, out of
  // step with the columns of 1200, so a run taken from the wrong column gives different bytes.
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<float>(k % 977) + 0.5f;
  struct Case {
    const char* what;
    std::vector<std::int32_t> dims, start, count;
  } cases[] = {{"one run", {1200, 20}, {1, 1}, {1200, 20}}, {"runs of 1200", {1200, 20}, {1, 3}, {1200, 15}}};
  for (const Case& c : cases) {
    std::vector<float> part;
    // Picks the expected values by plain subscripts: the first is i = 1, j = 3 at index 2 * 1200 =
    // 2400 in the second case.
    for (std::int32_t j = c.start[1]; j < c.start[1] + c.count[1]; ++j)
      for (std::int32_t i = 1; i <= 1200; ++i) part.push_back(a[static_cast<std::size_t>(i - 1 + (j - 1) * 1200)]);
    indexing_types::indexer_ptr ix;
    indexing_types::indexer_init(ix, c.dims, c.start, c.count);
    MemoryStream s;
    // A nonzero count of 0 is passed although no value is zero; the full form does not stop over
    // it as the sparse form would.
    har_data_write_r_r::write_header_r_r(s, flat_view(a.data(), static_cast<std::int64_t>(a.size())), *ix, 0, false);
    EXPECT_EQ(s.bytes(), full_real_records(part)) << c.what;
    // Compared with the walk's own starting offset and not with 1, because a walk over part of an
    // array need not begin at the first element.
    EXPECT_EQ(ix->offset, ix->initial_offset) << c.what;
    EXPECT_EQ(read_block(har_data_write_r_r::read_header_r_r, s.bytes(), part.size(), false), part) << c.what;
  }
  // Through a file of the record I/O layer, after a few bytes already buffered.
  ScratchDir dir;
  const std::string name = dir.file("gathered.bin");
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = fio::Status::replace;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(61, spec), 0);
  {
    // The inner block ends the stream object before the unit it writes to is closed.
    har_io::UnitStream u(61);
    const std::vector<std::byte> lead{std::byte{'a'}, std::byte{'b'}};
    // Two bytes put in ahead of the block must come out ahead of it, even if the long runs that
    // follow take another path to the file than small writes.
    ASSERT_EQ(u.write(lead), 0);
    auto ix = whole({static_cast<std::int32_t>(a.size())});
    har_data_write_r_r::write_header_r_r(u, flat_view(a.data(), static_cast<std::int64_t>(a.size())), *ix, 0, false);
    // Positions count from 1, so after the two lead bytes the block begins at 3.
    EXPECT_EQ(u.position(), 3 + static_cast<std::int64_t>(full_real_records(a).size()));
  }
  ASSERT_EQ(fio::close(61), 0);
  const std::vector<std::byte> want = full_real_records(a);
  // Read back only after the close, so that bytes still held in a buffer have reached the file.
  EXPECT_EQ(file_bytes(name), "ab" + std::string(reinterpret_cast<const char*>(want.data()), want.size()));
  // A gathered write that fails is the block's write error.
  ASSERT_EQ(fio::open(61, spec), 0);
  // Armed after the open, so that the failure meets the block's output and not the preparation.
  fio::testing::fail_operations(fio::testing::Op::write, 1);
  expect_stop(
      [&] {
        har_io::UnitStream u(61);
        auto ix = whole({static_cast<std::int32_t>(a.size())});
        har_data_write_r_r::write_header_r_r(u, flat_view(a.data(), static_cast<std::int64_t>(a.size())), *ix, 0, false);
      },
      4, "E-Error in write", "failed gathered write");
  // Confirms that the stop came from the injected failure. The count is taken before the reset
  // below.
  EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::write), 1);
  // The injection is state outside this test, so it is cleared here to keep it from reaching later
  // ones.
  fio::testing::reset();
}

}  // namespace
