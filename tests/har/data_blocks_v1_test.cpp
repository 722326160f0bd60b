// Version-1 data: the cutting plan's figures, record layouts of the writers, reading back, count failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "base/fio/fio.hpp"
#include "base/output/kq_files_end.hpp"
#include "har/data_blocks_v1_real.hpp"
#include "har/har_unit_stream.hpp"
#include "har/putheaders_v1.hpp"
#include "har/walk.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/scratch_dir.hpp"

using namespace har_test;
using har_walk::flat_view;

namespace {

class V1Blocks : public HarTest {};

// One row of the table: the extents and the write limit go in, the size of each write and one
// slice come out. The length of ext is the true rank, so it is kept unpadded here.
struct Plan {
  std::vector<std::int64_t> ext;
  std::int64_t maxwrt;
  std::vector<std::int32_t> nwrites;
  std::int32_t check_write;                // a write whose slice is checked (1-based)
  std::vector<std::int32_t> st_end;        // its starts and ends, dimensions 1..3
};

TEST_F(V1Blocks, CuttingPlanFigures) {
  // Where whole columns fit they are kept together: for 100 x 100 with a limit of 7996, 79 columns
  // make 7900 values and the other 21 make 2100, so write 2 starts at column 80. A column longer
  // than the limit is cut by itself, and no write crosses into the next column: 20000 x 2 gives
  // 7996, 7996 and 4008 twice, and write 4 opens column 2.
  const std::vector<Plan> table = {
      {{9000}, 7996, {7996, 1004}, 2, {7997, 9000, 1, 1, 1, 1}},
      {{7996}, 7996, {7996}, 1, {1, 7996, 1, 1, 1, 1}},
      {{7997}, 7996, {7996, 1}, 2, {7997, 7997, 1, 1, 1, 1}},
      {{100, 100}, 7996, {7900, 2100}, 2, {1, 100, 80, 100, 1, 1}},
      {{20000, 2}, 7996, {7996, 7996, 4008, 7996, 7996, 4008}, 4, {1, 7996, 2, 2, 1, 1}},
      {{3, 4000, 2}, 7995, {7995, 4005, 7995, 4005}, 2, {1, 3, 2666, 4000, 1, 1}},
      {{5000, 2}, 3996, {3996, 1004, 3996, 1004}, 2, {3997, 5000, 1, 1, 1, 1}},
      {{100, 100}, 3996, {3900, 3900, 2200}, 3, {1, 100, 79, 100, 1, 1}},
      {{1}, 1, {1}, 1, {1, 1, 1, 1, 1, 1}},
  };
  for (const Plan& p : table) {
    FArray<std::int32_t, 2> st;
    FArray<std::int32_t, 1> nw;
    std::int32_t nrec = 0;
    std::vector<std::int64_t> ext = p.ext;
    // The plan covers seven dimensions, so the unused ones get extent 1. The rank passed below
    // still comes from p.ext, not from this padded copy.
    ext.resize(7, 1);
    har_data_write_methods::compute_appropriate_slice(static_cast<std::int32_t>(p.ext.size()), ext, p.maxwrt, st, nw, nrec);
    // This must be an ASSERT: the next loop indexes p.nwrites up to nrec and would run past its
    // end if the plan had more writes than expected.
    ASSERT_EQ(nrec, static_cast<std::int32_t>(p.nwrites.size())) << p.ext[0];
    for (std::int32_t w = 1; w <= nrec; ++w) EXPECT_EQ(nw(w), p.nwrites[static_cast<std::size_t>(w - 1)]) << p.ext[0];
    // Column w of st holds the slice of write w as start and end pairs, so rows 1 and 2 belong to
    // dimension 1, rows 3 and 4 to dimension 2, and so on.
    for (std::int32_t r = 1; r <= 6; ++r) EXPECT_EQ(st(r, p.check_write), p.st_end[static_cast<std::size_t>(r - 1)]) << p.ext[0];
    // Rows 7 to 14 are dimensions 4 to 7, which have extent 1 in every case of the table and so
    // must run from 1 to 1.
    for (std::int32_t r = 7; r <= 14; ++r) EXPECT_EQ(st(r, p.check_write), 1);
  }
  // A scalar: one write of one value.
  FArray<std::int32_t, 2> st;
  FArray<std::int32_t, 1> nw;
  std::int32_t nrec = 0;
  const std::int64_t one[1] = {1};
  har_data_write_methods::compute_appropriate_slice(0, one, 1, st, nw, nrec);
  EXPECT_EQ(nrec, 1);
  EXPECT_EQ(nw(1), 1);
}

TEST_F(V1Blocks, RealArraysFullAndSparse) {
  // A vector of 9000 reals: extents, then two writes; records left 5, 4, 3, 2, 1.
  std::vector<float> v(9000);
  // Each element equals its 1-based position, so a misplaced slice shows up as a wrong value.
  std::iota(v.begin(), v.end(), 1.0f);
  har_io::MemoryStream s;
  auto ix = whole({9000});
  har_data_write_r_r::write_header_r_r_v1(s, flat_view(v.data(), 9000), *ix, 9000, false);
  auto recs = records(s.bytes());
  // One header record plus a pair for each of the two writes, the slice bounds first and the
  // values after them: 1 + 2 * 2 = 5.
  ASSERT_EQ(recs.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(recs[k].at<std::int32_t>(4), static_cast<std::int32_t>(5 - k));
  EXPECT_EQ(recs[0].len, 40);
  EXPECT_EQ(recs[3].at<std::int32_t>(8), 7997);  // second slice: 7997 ... 9000
  EXPECT_EQ(recs[3].at<std::int32_t>(12), 9000);
  // Eight bytes precede the values, the records-left counter being the second four of them; 7996
  // reals of 4 bytes follow.
  EXPECT_EQ(recs[2].len, 8 + 4 * 7996);
  std::vector<double> back(9000);
  // Positions are 1-based. Without going back to the first byte, the read would start where the
  // write ended.
  s.seek(1);
  auto rx = whole({9000});
  har_data_write_r_d::read_header_r_d_v1(s, flat_view(back.data(), 9000), *rx, false);
  EXPECT_EQ(back[8999], 9000.0);

  // Sparse: N = 3997 gives two records of 3996 and 1 entries; integers read back rounded.
  std::vector<double> d(5000, 0.0);
  for (int k = 0; k < 3997; ++k) d[static_cast<std::size_t>(k)] = k % 2 ? 2.5 : -2.5;
  d[4999] = 1.0e-50;  // an entry whose value on file is 0
  har_io::MemoryStream sp;
  auto dx = whole({5000});
  // The count passed in covers the nonzero doubles: 3997 values of 2.5 in size plus the tiny one,
  // 3998 in all. The tiny one still takes an entry although it becomes 0 as a 4-byte real.
  har_data_write_d_r::write_header_d_r_v1(sp, flat_view(d.data(), 5000), *dx, 3998, true);
  recs = records(sp.bytes());
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].len, 96);
  EXPECT_EQ(recs[1].at<std::int32_t>(12), 3996);
  // 3998 entries less the 3996 of the first record leave 2.
  EXPECT_EQ(recs[2].at<std::int32_t>(12), 2);
  // The fill value 9 proves that the reader clears elements that have no entry on file, such as
  // the one with index 4000.
  std::vector<std::int32_t> ints(5000, 9);
  sp.seek(1);
  auto ii = whole({5000});
  har_data_write_r_i::read_header_r_i_v1(sp, flat_view(ints.data(), 5000), *ii, true);
  // Halves round away from zero: -2.5 gives -3 and 2.5 gives 3, where rounding to even would give
  // -2 and 2.
  EXPECT_EQ(ints[0], -3);
  EXPECT_EQ(ints[1], 3);
  EXPECT_EQ(ints[4000], 0);
  EXPECT_EQ(ints[4999], 0);

  // N = 0: the header record and one record without entries; reading sets every element to zero.
  std::vector<float> z(3, 0.0f), zb(3, 5.0f);
  har_io::MemoryStream s0;
  auto zx = whole({3});
  har_data_write_r_r::write_header_r_r_v1(s0, flat_view(z.data(), 3), *zx, 0, true);
  ASSERT_EQ(records(s0.bytes()).size(), 2u);
  EXPECT_EQ(records(s0.bytes())[1].len, 16);
  s0.seek(1);
  har_data_write_r_r::read_header_r_r_v1(s0, flat_view(zb.data(), 3), *zx, true);
  EXPECT_EQ(zb, z);

  // A zero extent: the empty form; integers of 16,777,217 become 16,777,216.
  har_io::MemoryStream se;
  auto ex = whole({0, 4});
  har_data_write_r_r::write_header_r_r_v1(se, FArrayView<float, 1>(), *ex, 0, false);
  recs = records(se.bytes());
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[1].at<std::int32_t>(12), 0);  // end of dimension 1 = its extent
  // Only the eight bytes that come before the values remain, since there are no values to write.
  EXPECT_EQ(recs[2].len, 8);
  // 16,777,217 is 2^24 + 1, the first positive integer a 4-byte real cannot hold; it lies midway
  // between two reals and goes to the even one.
  std::vector<std::int32_t> big{16777217};
  har_io::MemoryStream sb;
  auto bx = whole({1});
  har_data_write_i_r::write_header_i_r_v1(sb, flat_view(big.data(), 1), *bx, 1, false);
  EXPECT_EQ(records(sb.bytes())[2].at<float>(8), 16777216.0f);
  // NaN and values beyond the 32-bit range, such as 3.0e9 against a maximum of 2,147,483,647, must
  // map to the lowest integer. A plain C++ cast of such values is undefined, so callers depend on
  // this fixed result.
  EXPECT_EQ(har_blocks::nint_v1(std::nanf("")), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(har_blocks::nint_v1(3.0e9f), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(har_blocks::nint_v1(2.4f), 2);
}

// Blocks whose last record read still announces more records: a destination smaller than the header.
TEST_F(V1Blocks, FewerElementsThanTheHeaderStops) {
  // A 1 x 1 matrix record: the counter 2 announces one more record, but its single value already
  // fills the one-element destination. The last record must carry 1.
  const auto m = cat({Rec().text("    ").i4(2).i4(1).i4(1).i4(1).i4(1).i4(1).i4(1).f4(1).framed()});
  std::vector<float> one(1);
  expect_damaged(
      [&] {
        har_io::MemoryStream ms(m);
        auto ox = whole({1});
        putheaders_v1::read_header_2r(ms, flat_view(one.data(), 1), *ox, 0);
      },
      "Nrec /= 0 at end of write");
  // The string form of the same conflict: the counter is 2 while the one string of 12 characters
  // is already complete.
  const auto st = Rec().text("    ").i4(2).i4(1).i4(1).text("ABCDEFGHIJKL").framed();
  std::vector<m_str::str> out(1);
  expect_damaged(
      [&] {
        har_io::MemoryStream ss(st);
        auto sx = whole({1});
        std::int64_t mrl = 0;
        putheaders_v1::read_header_1c_s(ss, flat_view(out.data(), 1), *sx, 12, mrl);
      },
      "IREC > 1, not all data read");
}

TEST_F(V1Blocks, MatrixAndStringRecords) {
  // 5000 x 2: runs of 3996 and 1004 rows; records left 4, 3, 2, 1.
  std::vector<float> a(10000);
  // Values count up from 0, so the last of the 10000 is 9999.
  std::iota(a.begin(), a.end(), 0.0f);
  header_info_types::header_info_ptr h;
  header_info_types::header_info_init(h);
  header_info_types::set_header_info(h, "r", std::nullopt, std::nullopt, std::vector<std::int32_t>{5000, 2});
  header_info_types::set_header_data(h, false, {.rdat = flat_view(a.data(), 10000), .data_dim = std::vector<std::int32_t>{5000, 2}});
  har_io::MemoryStream s;
  std::int64_t mrl = -1;
  putheaders_v1::write_header_2r(s, *h, mrl);
  auto recs = records(s.bytes());
  ASSERT_EQ(recs.size(), 4u);
  // The longest record has 32 bytes before its values: 32 + 4 * 3996 = 16016. Starting mrl at -1
  // shows that the writer sets it.
  EXPECT_EQ(mrl, 16016);
  // Bytes 16 to 23 hold the first and last row of the run. The second record finishes column 1,
  // rows 3997 to 5000, before column 2 begins.
  EXPECT_EQ(recs[1].at<std::int32_t>(16), 3997);
  EXPECT_EQ(recs[1].at<std::int32_t>(20), 5000);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(recs[k].at<std::int32_t>(4), static_cast<std::int32_t>(4 - k));
  std::vector<double> back(10000);
  s.seek(1);
  auto bx = whole({5000, 2});
  putheaders_v1::read_header_2r_d(s, flat_view(back.data(), 10000), *bx, mrl);
  EXPECT_EQ(back[9999], 9999.0);

  // 3000 strings of length 12: 2499 and 501 a record; read back into str without trailing blanks.
  std::vector<m_str::str> names(3000);
  for (int k = 0; k < 3000; ++k) names[static_cast<std::size_t>(k)] = m_str::str_from_int(k);
  header_info_types::header_info_ptr c;
  header_info_types::header_info_init(c);
  header_info_types::set_header_data(c, false, {.strdat = flat_view(names.data(), 3000), .data_dim = std::vector<std::int32_t>{3000}});
  har_io::MemoryStream cs;
  putheaders_v1::write_header_1c_s(cs, *c, 12);
  recs = records(cs.bytes());
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].at<std::int32_t>(12), 2499);
  EXPECT_EQ(recs[1].at<std::int32_t>(12), 501);
  // The character form stores the strings end to end, 12 characters each, so string n starts at
  // offset 12 * (n - 1).
  std::vector<char> chars(12 * 3000);
  cs.seek(1);
  auto cx = whole({12, 3000});
  std::int64_t crl = 0;
  putheaders_v1::read_header_1c(cs, flat_view(chars.data(), 12 * 3000), *cx, crl);
  // The strings are numbered from 0, so the 3000th is "2999", padded with blanks to the full 12
  // characters.
  EXPECT_EQ(std::string(chars.data() + 12 * 2999, 12), "2999        ");
  // The reader reports the longest record it met, here the first: 16 + 2499 * 12 = 30004 bytes.
  EXPECT_EQ(crl, 16 + 2499 * 12);

  // No strings: one record of length 16, read without storing anything.
  header_info_types::header_info_ptr e;
  header_info_types::header_info_init(e);
  header_info_types::set_header_data(e, false, {.strdat = FArrayView<m_str::str, 1>(), .data_dim = std::vector<std::int32_t>{0}});
  har_io::MemoryStream es;
  putheaders_v1::write_header_1c_s(es, *e, 12);
  ASSERT_EQ(records(es.bytes()).size(), 1u);
  EXPECT_EQ(records(es.bytes())[0].len, 16);
}

// A walk that disagrees with the matrix on file ends the run with a failure status, and the new
// file being written is not left under its name.
TEST_F(V1Blocks, CountFailureEndsTheRunAndDropsTheNewFile) {
  ScratchDir dir;
  const std::string name = dir.file("new.har");
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = fio::Status::new_file;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(71, spec), 0);
  // The unit has to be registered before the failing write, because the check at the end expects
  // the stop to remove this file by itself.
  termination_types::add_file_handle(71, "new header array file", "keep", name, true);
  std::vector<float> a(5, 1.0f);
  header_info_types::header_info_ptr h;
  header_info_types::header_info_init(h);
  header_info_types::set_header_info(h, "r", std::nullopt, std::nullopt, std::vector<std::int32_t>{2, 2});
  // The data fields are filled in directly so that the walk can differ from the 2 x 2 shape in the
  // header info: five values are supplied where the matrix has room for four.
  h->in_data.r_dat = flat_view(a.data(), 5);
  h->in_data.index = whole({5});  // five values for a 2 x 2 matrix
  h->in_data.thisdata = 'r';
  har_io::UnitStream s(71);
  std::int64_t mrl = 0;
  try {
    putheaders_v1::write_header_2r(s, *h, mrl);
    // Reached only if the writer returns normally; the test then fails here instead of passing
    // without having seen a stop.
    ADD_FAILURE() << "no stop";
  } catch (const RunEnd& end) {
    EXPECT_NE(end.status, 0);
    EXPECT_NE(terminal().find("BAD 2R Count"), std::string::npos) << terminal();
  }
  EXPECT_FALSE(fio::inquire_file(name).exists);
  fio::testing::reset();
}

}  // namespace
